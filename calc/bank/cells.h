// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 对账's cells: a bank's text split into lines of cells, and the amounts and
// dates banks write in them.
//
// The text (UTF-8; full-width digits, signs, ¥ and the ideographic
// space read as their ASCII forms) is split into lines of cells: a line with
// a tab at its tabs; else at runs of blanks when that gives three cells or
// more, none ending in a comma; else as CSV (quotes kept together).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/schedule/calendar.h"

namespace calc {
inline namespace CALC_ABI {

// The most lines read, and the most rows a schedule may have.
inline constexpr std::size_t kMaxBankLines = 20'000;
inline constexpr std::size_t kMaxBankRows = 2'000;

struct TextLine {
    std::size_t line = 0;  // from 1, in the text (a file: its line, sheet row or PDF line)
    std::vector<std::string> cells;
    std::string text;  // as it stood, for the list of lines not read
};

// The text's lines, split into cells as above; blank lines are left out.
std::vector<TextLine> splitTable(std::string_view text);

// An amount as banks write it, in cents; none for anything else.
std::optional<std::int64_t> readBankAmount(std::string_view cell);
// An amount as a scan's reading gives it: as above, or with the mark of a
// thousands group misread: a semicolon for its comma ("3;330.02"), a comma
// and a point together ("1,.590.45"), a blank inside it ("591,01 2.29").
std::optional<std::int64_t> readScannedAmount(std::string_view cell);
// 2027-01-15, 2027/1/15, 2027.01.15, 2027年1月15日, 20270115, within the
// program's years.
std::optional<Date> readBankDate(std::string_view cell);
// "2027-01", "2027/1", "2027年1月": a month without its day, as a table dates
// its rows under a first payment month (the program's own export does).
bool isBankMonth(std::string_view cell);

// Cents as "1234.56", "-0.01".
std::string bankCents(std::int64_t cents);

// Helpers the row reader shares.
namespace bankcells {
bool isBlank(char c);
std::string trimmed(std::string_view s);
bool startsWith(std::string_view s, std::string_view p);
bool endsWith(std::string_view s, std::string_view p);
bool isDigit(char c);
// Digits only, as a number below 10^9; none otherwise.
std::optional<std::int64_t> digitsValue(std::string_view s);
// "12", "第12期", "12期", "12/360", "第12/360期": a period of a schedule.
std::optional<std::int64_t> readPeriod(std::string_view cell);
}  // namespace bankcells

}  // namespace CALC_ABI
}  // namespace calc
