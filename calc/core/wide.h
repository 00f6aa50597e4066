// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Products of two 64-bit integers held whole, in two 64-bit halves: not
// every target has a 128-bit type (32-bit x86, 32-bit Windows), and the
// program's own build needs no library for it.

#include <cstdint>
#include <limits>

#include "calc/core/errors.h"  // CALC_ABI

namespace calc {
inline namespace CALC_ABI {

struct WideProduct {
    bool negative = false;
    std::uint64_t hi = 0, lo = 0;  // the magnitude, hi × 2^64 + lo
};

inline std::uint64_t magnitude(std::int64_t v)
{
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// x × y = hi × 2^64 + lo, from four 32-bit products.
inline void multiplyWide(std::uint64_t x, std::uint64_t y, std::uint64_t& hi, std::uint64_t& lo)
{
    constexpr std::uint64_t kLow = 0xFFFF'FFFF;
    const std::uint64_t ll = (x & kLow) * (y & kLow), lh = (x & kLow) * (y >> 32);
    const std::uint64_t hl = (x >> 32) * (y & kLow), hh = (x >> 32) * (y >> 32);
    const std::uint64_t mid = (ll >> 32) + (lh & kLow) + (hl & kLow);
    lo = (mid << 32) | (ll & kLow);
    hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
}

inline WideProduct wideMul(std::int64_t a, std::int64_t b)
{
    WideProduct p;
    multiplyWide(magnitude(a), magnitude(b), p.hi, p.lo);
    p.negative = (a < 0) != (b < 0) && (p.hi != 0 || p.lo != 0);
    return p;
}

// −1, 0 or 1 as x is below, equal to or above y.
inline int wideCompare(const WideProduct& x, const WideProduct& y)
{
    if (x.negative != y.negative)
        return x.negative ? -1 : 1;
    const int byMagnitude = x.hi != y.hi ? (x.hi < y.hi ? -1 : 1) : x.lo != y.lo ? (x.lo < y.lo ? -1 : 1) : 0;
    return x.negative ? -byMagnitude : byMagnitude;
}

// The magnitude of x ÷ d, d > 0, by long division: the quotient in two
// halves and the remainder.
inline void wideLongDivide(const WideProduct& x, std::uint64_t d, std::uint64_t& qHi, std::uint64_t& qLo,
                           std::uint64_t& r)
{
    qHi = qLo = r = 0;
    for (int i = 127; i >= 0; --i) {
        const std::uint64_t bit = i >= 64 ? (x.hi >> (i - 64)) & 1 : (x.lo >> i) & 1;
        r = (r << 1) | bit;  // r < d < 2^63: no overflow
        qHi = (qHi << 1) | (qLo >> 63);
        qLo <<= 1;
        if (r >= d) {
            r -= d;
            qLo |= 1;
        }
    }
}

// x ÷ d, d > 0, truncated or rounded half away from zero; a quotient beyond
// 64 bits saturates.
inline std::int64_t wideDivide(const WideProduct& x, std::int64_t d, bool round)
{
    const auto divisor = static_cast<std::uint64_t>(d);
    std::uint64_t qHi = 0, qLo = 0, r = 0;
    wideLongDivide(x, divisor, qHi, qLo, r);
    if (round && r >= divisor - r && ++qLo == 0)
        ++qHi;
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (qHi != 0 || qLo > kMost)
        return x.negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return x.negative ? -static_cast<std::int64_t>(qLo) : static_cast<std::int64_t>(qLo);
}

// x + y for a magnitude x; y ≥ 0.
inline WideProduct wideAdd(WideProduct x, std::uint64_t y)
{
    const std::uint64_t lo = x.lo + y;
    x.hi += lo < x.lo ? 1 : 0;
    x.lo = lo;
    return x;
}

// The magnitude of x ÷ d, d > 0, truncated, and its remainder; the quotient
// beyond 64 bits saturates.
inline std::uint64_t wideDivMod(const WideProduct& x, std::uint64_t d, std::uint64_t& remainder)
{
    std::uint64_t qHi = 0, qLo = 0;
    wideLongDivide(x, d, qHi, qLo, remainder);
    return qHi != 0 ? std::numeric_limits<std::uint64_t>::max() : qLo;
}

}  // namespace CALC_ABI
}  // namespace calc
