// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/core/extended.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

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
    // The type's own fields, normalised: value = bits × 2^(exponent − 63),
    // the top bit set (frexp and ldexp round through the arithmetic).
    const auto& backend = value.backend();
    using Bits = std::decay_t<decltype(backend.bits())>;
    d.mantissa = boost::multiprecision::number<Bits>(backend.bits()).convert_to<std::uint64_t>();
    d.exponent = backend.exponent() - 63;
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
    // The x87 format's fields (little-endian): the 64-bit significand with
    // its integer bit, then the sign and the 15-bit biased exponent. A
    // subnormal's significand is shifted up so that its top bit is set, as
    // for every other value.
    static_assert(sizeof(Extended) >= 10);
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t significand = 0;
    std::uint16_t top = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&top, bytes + 8, sizeof top);
    Decomposed d{(top >> 15) != 0, significand, 0};
    if (significand == 0)
        return d;
    const int biased = top & 0x7fff;
    const int shift = std::countl_zero(significand);
    d.mantissa = significand << shift;
    d.exponent = (biased == 0 ? 1 : biased) - 16383 - 63 - shift;
    return d;
}

#endif

}  // namespace CALC_ABI
}  // namespace calc
