#pragma once
// The one number type every loan formula is evaluated in: the 80-bit extended
// format (64-bit significand, round to nearest even). Values become double only
// at the store points, each through storeDouble(), which is also where overflow
// is detected: the hardware runs with every exception masked, so the code
// itself has to notice what the original program would have trapped.

#include <cstdint>
#include <limits>

#include "calc/errors.h"

namespace calc {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::radix == 2,
              "Extended must be the x87 80-bit format");

// Rounds to double once; a finite value beyond the double range is the
// floating-point overflow error.
double storeDouble(Extended value);

// a ÷ b with the division faults of the original: x ÷ 0 is division by zero,
// 0 ÷ 0 is an invalid operation.
Extended divide(Extended a, Extended b);

// Truncation toward zero to a signed 64-bit integer; outside that range the
// invalid-operation error.
std::int64_t truncToInt64(double value);

bool isFinite(Extended value);

// value = (negative ? -1 : 1) * mantissa * 2^exponent, exactly. Zero has a
// zero mantissa. Only for finite values.
struct Decomposed {
    bool negative;
    std::uint64_t mantissa;
    int exponent;
};
Decomposed decompose(Extended value);

}  // namespace calc
