// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/scenario/evaluation.h"

#include <exception>

namespace calc {
// Takes a loan and a 方案 from text to plans, figures and summary, stopping at the first stage that
// cannot go on. The overload for loan texts reads the loan and passes it to the one for a Loan,
// which reads the terms, builds the plans and condenses each built one with figuresOf. loanRead
// and termsRead record how far it came, and a notice, error or refusal says why it stopped.
inline namespace CALC_ABI {

namespace {

PlanFigures figuresOf(const PlanBuilt& built, ScheduleMode mode)
{
    const Schedule& s = built.schedule;
    PlanFigures f;
    f.periods = s.periods();
    // Without a table of payments, or with no period in it, the four payment figures keep their
    // defaults; prepaid and interestSaved are set either way.
    if (s.tabulated() && s.periods() >= 1) {
        // The first of equal payments is the one named.
        Money first = s.payment(1);
        // Starting all three from payment 1 covers a one-period schedule, where the loop never
        // runs. Payments 500, 480, 510, 490 end as highest 510, lowest 480, last 490.
        Money highest = first, lowest = first, last = first;
        for (std::int64_t k = 2; k <= s.periods(); ++k) {
            last = s.payment(k);
            if (highest < last)
                highest = last;
            if (last < lowest)
                lowest = last;
        }
        f.firstPayment = first;
        f.lastPayment = last;
        f.highestPayment = highest;
        f.lowestPayment = lowest;
    }
    f.prepaid = Money::zero(mode);
    if (s.hasTotals()) {
        f.totals = s.totals();
        f.prepaid = f.totals->prepaid;
    }
    f.interestSaved = built.comparison ? built.comparison->interestSaved : Money::zero(mode);
    return f;
}

}  // namespace

Evaluation evaluate(const LoanTexts& loan, const ScenarioTexts& scenario, ScheduleMode mode, const std::string& sep)
{
    TLoanInputs inputs;
    const LoanReading reading = readLoan(loan, inputs, sep);
    // An unreadable loan returns with both texts kept but loanRead not set and no summary written.
    if (reading.notice || reading.error) {
        Evaluation e;
        e.mode = mode;
        e.loanTexts = loan;
        e.texts = scenario;
        e.notice = reading.notice;
        e.error = reading.error;
        return e;
    }
    return evaluate(Loan{loan, inputs, reading.figures}, scenario, mode, sep);
}

Evaluation evaluate(const Loan& loan, const ScenarioTexts& scenario, ScheduleMode mode, const std::string& sep)
{
    Evaluation e;
    e.mode = mode;
    e.loanTexts = loan.texts;
    e.texts = scenario;
    e.loanRead = true;
    e.inputs = loan.inputs;
    e.figures = loan.figures;
    // Labels both plans before the early returns below, so that a stopped evaluation still says
    // which plan each entry is for.
    for (std::size_t i = 0; i < e.plans.size(); ++i) {
        e.plans[i].plan = i == 0 ? Plan::EqualInstalment : Plan::Decreasing;
        e.plans[i].mode = mode;
    }
    // No schedule, 方案 or comparison without a period to pay in.
    if (e.inputs.Periods < 1) {
        e.notice = kTermWithoutPeriods;
        e.summary = loanOnlySummary(e.inputs, e.figures, *e.notice, sep);
        return e;
    }
    Refusal refusal;
    if (!readScenarioTerms(scenario, e.inputs, e.figures, sep, e.terms, refusal.notice, &refusal.field)) {
        e.refusal = std::move(refusal);
        e.summary = notAppliedSummary(e.inputs, e.figures, e.refusal->notice, sep);
        return e;
    }
    e.termsRead = true;
    // A fault of the library's own must not reach a window as an exception
    // (nor leave half a result): the 方案 is not applied, and the notice
    // names what failed.
    try {
        e.plans = buildPlans(mode, e.inputs, e.figures, e.terms, sep);
        // Only a refusal by both plans refuses the whole 方案. If one refuses, that stays in its own
        // outcome and the other still gets its figures.
        if (const PlanRefused* refused = refusedByBoth(e.plans)) {
            e.refusal = Refusal{refused->notice, refused->field};
            e.summary = notAppliedSummary(e.inputs, e.figures, e.refusal->notice, sep);
            return e;
        }
        for (std::size_t i = 0; i < e.plans.size(); ++i)
            if (const PlanBuilt* built = e.plans[i].built())
                e.planFigures[i] = figuresOf(*built, mode);
        e.summary = scheduleSummary(e.inputs, e.figures, e.terms, scenario.firstMonth, e.plans, sep);
    } catch (const std::exception& error) {
        e.fault = error.what();
        // The exception may come after plans or some figures were stored, so both are cleared and
        // the labels set again. termsRead stays true, as the terms themselves were read.
        e.plans = {};
        e.planFigures = {};
        for (std::size_t i = 0; i < e.plans.size(); ++i) {
            e.plans[i].plan = i == 0 ? Plan::EqualInstalment : Plan::Decreasing;
            e.plans[i].mode = mode;
        }
        e.refusal = Refusal{faultNotice(*e.fault), {}};
        e.summary = notAppliedSummary(e.inputs, e.figures, e.refusal->notice, sep);
    }
    return e;
}

std::string faultNotice(const std::string& what)
{
    return "计算此方案时出错，不能列出明细（" + what + "）";
}

}  // namespace CALC_ABI
}  // namespace calc
