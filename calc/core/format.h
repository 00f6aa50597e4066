// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of every result box: pattern "0.00".

#include <cstdint>
#include <optional>
#include <string>

#include "calc/core/extended.h"

namespace calc {
inline namespace CALC_ABI {

// The value to 18 significant digits (ties to even), that decimal to two
// places (halves away from zero); no minus sign on a zero result; from 10^18
// on the general form with 15 digits (1.5E18).
std::string FormatAmount(Extended value, const std::string& decimalSeparator);

// The hundredths FormatAmount shows for value, as a number; none where it
// shows the general form, or past 18 digits.
std::optional<std::int64_t> shownHundredths(Extended value);

// The exact value rounded to 18 significant decimal digits, ties to even:
// value = 0.<digits> * 10^exponent. Zero gives empty digits.
struct Decimal18 {
    bool negative = false;
    std::string digits;  // exactly 18 digits, the first non-zero; or empty
    int exponent = 0;
};
Decimal18 toDecimal18(Extended value);
// The same by writing the exact decimal out in full, as toDecimal18 does
// where 128 bits cannot hold its digits: for the test that the two agree.
Decimal18 toDecimal18LongHand(Extended value);

}  // namespace CALC_ABI
}  // namespace calc
