// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's summary: the loan, the rate (each part's, for a
// combined loan), what prepayments save, and in whole cents how far the
// interest lies from the main window's. A pure function of the plans'
// outcomes; every figure in it comes from them or from the inputs.

#include <array>
#include <optional>
#include <string>

#include "calc/calendar.h"
#include "calc/inputs.h"
#include "calc/scenario.h"

namespace calc {
inline namespace CALC_ABI {

// "等额法" or "递减法".
const char* planName(Plan plan);

// plans: 等额法's and 递减法's outcome under terms, in one mode.
std::string scheduleSummary(const TLoanInputs& inputs, const TLoanFigures& figures, const ScenarioTerms& terms,
                            std::optional<YearMonth> firstMonth, const std::array<ScenarioOutcome, 2>& plans,
                            const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
