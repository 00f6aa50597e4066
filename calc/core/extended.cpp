// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/core/extended.h"

#include <cmath>

namespace calc {
inline namespace CALC_ABI {

double storeDouble(Extended value)
{
    // Through memory: where double arithmetic runs on the x87 stack (32-bit
    // x86), only a store rounds to double.
    volatile double stored = static_cast<double>(value);
    if (std::isinf(stored) && isFinite(value))
        throw CalcError(kOverflow);
    return stored;
}

Extended divide(Extended a, Extended b)
{
    if (b == 0)
        throw CalcError(a == 0 ? kInvalidOperation : kDivisionByZero);
    return a / b;
}

std::int64_t truncToInt64(double value)
{
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (!(value >= -kLimit && value < kLimit))
        throw CalcError(kInvalidOperation);
    return static_cast<std::int64_t>(value);
}

namespace {
constexpr double kRoundLimit = 4611686018427387904.0;  // 2^62
}

#if defined(CALC_EMULATED_EXTENDED)

std::int64_t roundHalfAway(Extended value)
{
    if (!(boost::multiprecision::abs(value) < kRoundLimit))
        throw CalcError(kInvalidOperation);
    return boost::multiprecision::round(value).convert_to<std::int64_t>();
}

std::int64_t roundUp(Extended value)
{
    if (!(boost::multiprecision::abs(value) < kRoundLimit))
        throw CalcError(kInvalidOperation);
    return boost::multiprecision::ceil(value).convert_to<std::int64_t>();
}

bool isFinite(Extended value)
{
    return boost::multiprecision::isfinite(value);
}

Decomposed decompose(Extended value)
{
    Decomposed d{boost::multiprecision::signbit(value) != 0, 0, 0};
    if (value == 0)
        return d;
    int exp = 0;
    const Extended fraction = boost::multiprecision::frexp(boost::multiprecision::abs(value), &exp);
    d.mantissa = boost::multiprecision::ldexp(fraction, 64).convert_to<std::uint64_t>();
    d.exponent = exp - 64;
    return d;
}

#else

std::int64_t roundHalfAway(Extended value)
{
    if (!(std::fabs(value) < kRoundLimit))
        throw CalcError(kInvalidOperation);
    return std::llroundl(value);
}

std::int64_t roundUp(Extended value)
{
    if (!(std::fabs(value) < kRoundLimit))
        throw CalcError(kInvalidOperation);
    return static_cast<std::int64_t>(std::ceil(value));
}

bool isFinite(Extended value)
{
    return std::isfinite(value);
}

Decomposed decompose(Extended value)
{
    Decomposed d{std::signbit(value), 0, 0};
    if (value == 0)
        return d;
    int exp = 0;
    const Extended fraction = std::frexp(std::fabs(value), &exp);  // [0.5, 1)
    d.mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    d.exponent = exp - 64;
    return d;
}

#endif

}  // namespace CALC_ABI
}  // namespace calc
