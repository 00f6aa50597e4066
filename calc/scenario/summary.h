// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window's summary: the loan, the rate (each part's, for a
// combined loan), what prepayments save, and in whole cents how far the
// interest lies from the main window's. A pure function of the plans'
// outcomes; every figure in it comes from them or from the inputs.

#include <array>
#include <optional>
#include <string>

#include "calc/core/inputs.h"
#include "calc/scenario/scenario.h"
#include "calc/schedule/calendar.h"

namespace calc {
inline namespace CALC_ABI {

// Said of a loan whose term has no period.
inline const char kTermWithoutPeriods[] = "按揭期数小于1，没有逐期明细";

// A plan's error as its tab states it: what happened and what to change,
// with the error report's own text in brackets.
std::string planErrorText(const std::string& error);

// Exact mode: "按此月供，期满时仍欠本金 X 元" where the payments leave the
// loan unpaid; empty otherwise.
std::string unpaidText(const Schedule& schedule, const std::string& decimalSeparator);

// plans: 等额法's and 递减法's outcome under terms, in one mode. A plan the
// 方案 does not fit (its notice) is named with the reason.
std::string scheduleSummary(const TLoanInputs& inputs, const TLoanFigures& figures, const ScenarioTerms& terms,
                            std::optional<YearMonth> firstMonth, const std::array<ScenarioOutcome, 2>& plans,
                            const std::string& decimalSeparator);

// "方案未应用：<notice>": the applied 方案 no longer fits the loan.
std::string notAppliedText(const std::string& notice);
// "<notice>，这种还款方式未应用此方案": one plan cannot take the 方案.
std::string refusedByPlanText(const std::string& notice);

// The summary while the applied 方案 no longer fits the loan: the loan, and
// why the 方案 is not applied.
std::string notAppliedSummary(const TLoanInputs& inputs, const TLoanFigures& figures, const std::string& notice,
                              const std::string& decimalSeparator);
// The summary of a loan without a schedule: the loan, and why.
std::string loanOnlySummary(const TLoanInputs& inputs, const TLoanFigures& figures, const std::string& notice,
                            const std::string& decimalSeparator);

// What a plan's tab says above (or instead of) its table for share: why
// there is no table (an error, a 方案 it cannot take, a term beyond
// tabulating), or a balance left unpaid; empty when nothing.
std::string planMessage(const ScenarioOutcome& outcome, LoanShare share, const std::string& decimalSeparator);
// The totals under a plan's table: "还款合计：…　　利息合计：…" (and
// "　　提前还款合计：…"); empty where the schedule has none.
std::string totalsLine(const Schedule& schedule, const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
