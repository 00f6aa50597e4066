// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One 方案 from the typed texts to everything a window or a file shows of it,
// in one mode:
//   the loan's four texts → readLoan (a check's notice or a conversion
//   error ends it; so does a loan of no periods, which has no schedule)
//   → the panel's texts → readScenarioTerms (the first field that fails)
//   → both plans (buildPlans) → refused when neither takes it
//   → each plan's headline figures, the summary.
// The schedule window shows one Evaluation, 方案对比 sets several side by
// side, the differential fuzzer holds both number types' against each other.

#include <array>
#include <optional>
#include <string>

#include "calc/core/loan.h"
#include "calc/core/money.h"
#include "calc/scenario/scenario.h"
#include "calc/scenario/summary.h"

namespace calc {
inline namespace CALC_ABI {

// What a plan states of itself under a 方案, for the whole loan: what the
// summary and the comparison name.
struct PlanFigures {
    std::int64_t periods = 0;  // the last period
    // From the rows, where the schedule is tabulated.
    std::optional<Money> firstPayment, lastPayment, highestPayment, lowestPayment;
    std::optional<ScheduleTotals> totals;
    Money prepaid;  // 提前还款合计: zero without prepayments
    Money interestSaved;  // against the same loan without prepayments: zero without any
};

// Why a 方案 is not applied to a loan, and the panel's field that says so.
struct Refusal {
    std::string notice;
    ScenarioField field;
};

struct Evaluation {
    ScheduleMode mode = ScheduleMode::Exact;
    LoanTexts loanTexts;
    ScenarioTexts texts;  // the panel's, as typed
    // The loan: a check's notice (or a term without periods), or its
    // conversion error; else read, with its inputs and figures.
    std::optional<std::string> notice;
    std::optional<std::string> error;
    bool loanRead = false;
    TLoanInputs inputs;
    TLoanFigures figures;
    // The 方案 does not fit the loan: a field fails, or neither plan takes it.
    std::optional<Refusal> refusal;
    bool termsRead = false;
    ScenarioTerms terms;
    // 等额法, 递减法: built when nothing above stops it, with their figures.
    std::array<ScenarioOutcome, 2> plans;
    std::array<std::optional<PlanFigures>, 2> planFigures;
    // The schedule window's summary, once the loan is read.
    std::string summary;
    // A fault of the library's own stopped it (then also refused, with
    // faultNotice): what failed. The fuzzers treat it as a finding.
    std::optional<std::string> fault;

    bool built() const { return loanRead && !notice && !refusal; }
    const Schedule* shown(std::size_t plan, LoanShare share) const
    {
        return built() ? plans[plan].shown(share) : nullptr;
    }
};

// The notice of a fault that stopped an evaluation, naming what failed.
std::string faultNotice(const std::string& what);

Evaluation evaluate(const LoanTexts& loan, const ScenarioTexts& scenario, ScheduleMode mode,
                    const std::string& decimalSeparator);
// The same for a loan the main window has read already.
Evaluation evaluate(const Loan& loan, const ScenarioTexts& scenario, ScheduleMode mode,
                    const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
