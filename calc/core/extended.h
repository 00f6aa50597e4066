// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one number type every loan formula is evaluated in: the 80-bit extended
// format (64-bit significand, x87 exponent range, round to nearest even).
// Values become double only at the store points, each through storeDouble(),
// which is also where overflow is detected: the hardware runs with every
// exception masked, so the code itself notices each overflow, division by
// zero and invalid operation and raises it as the error the user is shown.
//
// Where long double is that format (GCC and Clang on x86) it is used
// directly; elsewhere the build defines CALC_EMULATED_EXTENDED and the same
// format is emulated in software with correctly rounded operations.

#include <cstdint>
#include <limits>

#include "calc/core/errors.h"

#if defined(CALC_EMULATED_EXTENDED)
#include <boost/multiprecision/cpp_bin_float.hpp>
#endif

namespace calc {
inline namespace CALC_ABI {

#if defined(CALC_EMULATED_EXTENDED)
// 64-bit significand and the x87 exponent range (Boost counts the largest
// exponent one lower than <limits> does for long double: the same values).
using Extended = boost::multiprecision::cpp_bin_float_double_extended;
static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16383,
              "Extended must have the x87 80-bit format");
#else
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::radix == 2,
              "long double must be the x87 80-bit format here");
#endif

// Rounds to double once; a finite value beyond the double range is the
// floating-point overflow error.
double storeDouble(Extended value);

// a ÷ b, raising the division faults as errors: x ÷ 0 is division by zero,
// 0 ÷ 0 is an invalid operation.
Extended divide(Extended a, Extended b);

// Truncation toward zero to a signed 64-bit integer; outside that range the
// invalid-operation error.
std::int64_t truncToInt64(double value);

// Rounds to the nearest integer, halves away from zero; outside ±2^62 the
// invalid-operation error.
std::int64_t roundHalfAway(Extended value);
// Rounds up (toward +∞); the same range.
std::int64_t roundUp(Extended value);

bool isFinite(Extended value);

// value = (negative ? -1 : 1) * mantissa * 2^exponent, exactly. Zero has a
// zero mantissa. Only for finite values.
struct Decomposed {
    bool negative;
    std::uint64_t mantissa;
    int exponent;
};
Decomposed decompose(Extended value);

}  // namespace CALC_ABI
}  // namespace calc
