// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan calculation, toolkit-free. One calculation runs:
//   four box texts -> checks (a notice ends it) -> parse into TLoanInputs
//   -> TLoanFigures -> a plan's box texts in writing order,
// stopping at the first conversion or floating-point error. The window only
// writes the returned texts and shows the returned notice or error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/core/inputs.h"

namespace calc {
inline namespace CALC_ABI {

// The texts of the four input boxes, Edit1 to Edit4.
struct LoanTexts {
    std::string unitPrice;
    std::string area;
    std::string ratio;
    std::string periods;
    bool operator==(const LoanTexts&) const = default;
};

// The notice texts of the checks, in the order they run.
inline const char kNoUnitPrice[] = "没有输入单价";
inline const char kNoArea[] = "没有输入面积";
inline const char kNoRatio[] = "没有输入按揭成数";
inline const char kRatioTooLarge[] = "按揭成数>9,你搞错了吧?";
inline const char kNoPeriods[] = "没有输入按揭期数";

// Runs the checks; on the first that fails stores its text in notice and
// returns false, leaving inputs untouched. Otherwise parses the four texts
// into inputs field by field (a conversion error thrown midway leaves the
// fields before it updated) and returns true.
bool ReadLoanInputs(const LoanTexts& texts, TLoanInputs& inputs, const std::string& decimalSeparator,
                    std::string& notice);

// Throws CalcError (overflow, or invalid operation for a borrowed sum that no
// 64-bit integer holds).
TLoanFigures ComputeLoanFigures(const TLoanInputs& inputs);

// A loan past the checks: its four texts as typed and what they read as.
struct Loan {
    LoanTexts texts;
    TLoanInputs inputs;
    TLoanFigures figures;
};

// The start every calculation shares: the checks and the parse of the four
// boxes, then the common figures. A notice or an error ends it.
struct LoanReading {
    std::optional<std::string> notice;
    std::optional<std::string> error;
    TLoanFigures figures;
};
LoanReading readLoan(const LoanTexts& texts, TLoanInputs& inputs, const std::string& decimalSeparator);

// One result box's new text; box is the number of the edit box (5 to 18).
struct BoxText {
    int box;
    std::string text;
    bool operator==(const BoxText&) const = default;
};

// What one click produces: either a notice and nothing written, or the boxes
// in writing order, followed by the error that stopped the run, if any.
struct PlanOutcome {
    std::optional<std::string> notice;
    // The common figures, once past the checks and computed: what the
    // schedule window is handed, so the boxes are read once.
    std::optional<TLoanFigures> figures;
    std::vector<BoxText> boxes;
    std::optional<std::string> error;
};

// The equal-instalment plan ("等额法"): Edit5, 6, 7, 8, 10, 9.
PlanOutcome equalInstalmentPlan(const LoanTexts& texts, TLoanInputs& inputs, const std::string& decimalSeparator);

// The decreasing plan ("递减法"): Edit11, 12, 13, 16, 17, 18, 14, 15.
PlanOutcome decreasingPlan(const LoanTexts& texts, TLoanInputs& inputs, const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
