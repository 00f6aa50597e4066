// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One side of the differential fuzzer: the whole calculation of one input on
// one build of the loan library, written out as text so that the two sides
// compare as strings.

#include <string>
#include <vector>

// The 方案 panel's lines: flags (rate kind 0/1/2, combined 1, 减少月供 1,
// 先还公积金贷款 1, repricing 0 by period / 1 every January / 2 every
// anniversary, 首期月供 与其他期相同 1), the annual rate or LPR, the basis
// points, the provident amount and rate, then up to nineteen of: a
// prepayment "period;amount" or "period;amount;every;times[;date]" ("!" as
// the amount for 还清), a rate change "@start;rate[;flags[;date]]" (flags: p
// the provident part's, b a 基点 change, i its bill issued), the first
// payment month "#2027-01", a dated loan "~2027-03-10;20[;2027-04-25[;41]]"
// (放款日, 还款日, 首次还款日, 首期天数), or any field of the 方案's table by
// its key in files, "=payDay=２０" or "=interestRounding=carry".
inline constexpr std::size_t kPanelLines = 24;

struct FuzzInput {
    std::vector<std::string> texts;  // Edit1 to Edit4
    std::vector<std::string> panel;
    std::string separator;
    std::vector<double> amounts;  // fed to FormatAmount directly
};

// A schedule's amounts as the texts the user sees, or as their exact values:
// cheaper, and where the values agree so do the texts.
enum class RowForm { Texts, Values };

std::string runHardware(const FuzzInput& input, RowForm form);
std::string runEmulated(const FuzzInput& input, RowForm form);
