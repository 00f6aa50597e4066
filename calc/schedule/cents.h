// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-cent arithmetic shared by the schedules and the 方案: amounts to the
// cent, interest on a balance to the cent, sums that fail rather than wrap.

#include <cstdint>
#include <limits>

#include "calc/core/errors.h"
#include "calc/core/extended.h"
#include "calc/core/wide.h"
#include "calc/schedule/rate.h"

namespace calc {
inline namespace CALC_ABI {

// An amount in yuan to the cent: in extended precision, halves away from zero.
inline std::int64_t toCents(Extended yuan)
{
    return roundHalfAway(yuan * 100);
}

// Interest on a balance in cents at the rate's exact value, to the cent,
// halves away from zero, as a bank forms it: the product in 128 bits
// (calc/wide.h) divided in integers, so no rounding of the rate enters.
inline std::int64_t interestCents(std::int64_t balanceCents, const Rate& rate)
{
    if (balanceCents == 0 || rate.numerator == 0)
        return 0;
    const bool negative = balanceCents < 0;
    const std::uint64_t b = magnitude(balanceCents);
    const auto n = static_cast<std::uint64_t>(rate.numerator);
    const auto d = static_cast<std::uint64_t>(rate.denominator);
    std::uint64_t hi = 0, lo = 0;
    multiplyWide(b, n, hi, lo);
    std::uint64_t q = 0;
    std::uint64_t r = 0;
    if (hi == 0) {
        q = lo / d;
        r = lo % d;
    } else {
        // The rate is below 1, so the quotient fits 64 bits (hi < d); the
        // denominator is below 2^57, so the remainder doubles within 64 bits.
        r = hi;
        for (int i = 63; i >= 0; --i) {
            r = (r << 1) | ((lo >> i) & 1);
            q <<= 1;
            if (r >= d) {
                r -= d;
                q |= 1;
            }
        }
    }
    if (r >= d - r)  // half a cent or more
        ++q;
    return negative ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
}

// A sum of cents; beyond 64 bits the overflow error.
inline std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    if ((b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) ||
        (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b))
        throw CalcError(kOverflow);
    return a + b;
}

// A difference of cents; beyond 64 bits the overflow error.
inline std::int64_t checkedSubtract(std::int64_t a, std::int64_t b)
{
    if ((b < 0 && a > std::numeric_limits<std::int64_t>::max() + b) ||
        (b > 0 && a < std::numeric_limits<std::int64_t>::min() + b))
        throw CalcError(kOverflow);
    return a - b;
}

}  // namespace CALC_ABI
}  // namespace calc
