// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-cent arithmetic shared by the schedules and the 方案: amounts to the
// cent, interest on a balance to the cent, sums that fail rather than wrap.

#include <cstdint>
#include <limits>

#include "calc/errors.h"
#include "calc/extended.h"

namespace calc {
inline namespace CALC_ABI {

// An amount in yuan to the cent: in extended precision, halves away from zero.
inline std::int64_t toCents(Extended yuan)
{
    return roundHalfAway(yuan * 100);
}

// Interest on a balance in cents, to the cent.
inline std::int64_t interestCents(std::int64_t balanceCents, double rate)
{
    return roundHalfAway(Extended(balanceCents) * Extended(rate));
}

// A sum of cents; beyond 64 bits the overflow error.
inline std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    if ((b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) ||
        (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b))
        throw CalcError(kOverflow);
    return a + b;
}

}  // namespace CALC_ABI
}  // namespace calc
