// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text-to-number rules of the four input boxes. Both throw CalcError with the
// user's message, naming the whole text.

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/core/errors.h"  // CALC_ABI

namespace calc {
inline namespace CALC_ABI {

// Blanks, sign, digits, the locale's decimal separator, an exponent; the value
// is built in extended precision and stored as double.
double parseDecimal(const std::string& text, const std::string& decimalSeparator);

// Leading blanks, sign, decimal digits in the signed 32-bit range or a
// hexadecimal 32-bit pattern after "$", "x", "X", "0x" or "0X".
std::int32_t parseInteger(const std::string& text);

// The text's ASCII forms of full-width characters (U+FF01…U+FF5E: digits,
// letters, ．，－＋％ and the rest), ￥ as ¥, the ideographic and the no-break
// space as a blank: the one table of them, for every reader of pasted text.
// numbersOnly: only what a number is written with (digits, ＋－．％， and the
// ideographic space), so that what is not a number shows as it was typed.
std::string narrowWidth(std::string_view text, bool numbersOnly = false);

// A 方案 field as a buyer may type or paste it, read as the rules above
// read numbers: full-width digits, signs and full stops as their ASCII
// forms (１２ is 12, －30 is -30), the minus sign − as -, thousands
// separators (50,000 or 50，000, where the decimal separator is not the
// comma) dropped, a trailing % or 元 and blanks around it dropped. The
// main window's four boxes keep their own rules and do not pass here.
std::string readAsNumber(const std::string& text, const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
