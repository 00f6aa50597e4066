// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loan read from the four box texts, as the loan library's tests start,
// and a 方案 read and built for it.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"
#include "calc/schedule/text.h"

struct Loan {
    calc::TLoanInputs inputs;
    calc::TLoanFigures figures;
};

// The texts must pass the checks and the parse.
inline Loan loan(const calc::LoanTexts& texts)
{
    Loan l;
    const calc::LoanReading reading = calc::readLoan(texts, l.inputs, ".");
    EXPECT_FALSE(reading.notice);
    EXPECT_FALSE(reading.error);
    l.figures = reading.figures;
    return l;
}

// Short names for the tables of cases.
using calc::Plan;
using calc::PrepaymentEffect;
using calc::ScheduleMode;
inline constexpr Plan Equal = Plan::EqualInstalment;
inline constexpr Plan Decreasing = Plan::Decreasing;
inline constexpr ScheduleMode Exact = ScheduleMode::Exact;
inline constexpr ScheduleMode Cents = ScheduleMode::WholeCents;
inline constexpr PrepaymentEffect Shorten = PrepaymentEffect::ShortenTerm;
inline constexpr PrepaymentEffect Lower = PrepaymentEffect::LowerPayment;

// 120,000 yuan over 12 months: small enough to check by hand.
inline const calc::LoanTexts kSmall{"2000", "100", "6", "12"};
inline const calc::LoanTexts kUsual{"5000", "100", "7", "240"};

// The panel's texts must pass the checks.
inline calc::ScenarioTerms terms(const calc::ScenarioTexts& texts, const Loan& l)
{
    calc::ScenarioTerms t;
    std::string notice;
    EXPECT_TRUE(calc::readScenarioTerms(texts, l.inputs, l.figures, ".", t, notice)) << notice;
    return t;
}

inline calc::ScenarioTexts annual(const std::string& percent)
{
    calc::ScenarioTexts t;
    t.rateKind = calc::RateKind::Annual;
    t.annualRate = percent;
    return t;
}

inline calc::ScenarioTexts lpr(const std::string& percent, const std::string& basisPoints)
{
    calc::ScenarioTexts t;
    t.rateKind = calc::RateKind::Lpr;
    t.lpr = percent;
    t.basisPoints = basisPoints;
    return t;
}

// The default texts as edit leaves them, for a table of cases.
inline calc::ScenarioTexts with(void (*edit)(calc::ScenarioTexts&))
{
    calc::ScenarioTexts t;
    edit(t);
    return t;
}

// Row k's texts as the table shows them: 期数, 月供, 本金, 利息, 剩余本金.
inline std::array<std::string, 5> rowTexts(const calc::Schedule& s, std::int64_t k, const std::string& sep = ".")
{
    const calc::ScheduleRow r = s.row(k);
    return {std::to_string(k), calc::formatMoney(r.payment, sep), calc::formatMoney(r.principal, sep),
            calc::formatMoney(r.interest, sep), calc::formatMoney(r.balance, sep)};
}
// 还款合计, 本金合计, 利息合计.
inline std::array<std::string, 3> totalTexts(const calc::Schedule& s, const std::string& sep = ".")
{
    const calc::ScheduleTotals t = s.totals();
    return {calc::formatMoney(t.repayment, sep), calc::formatMoney(t.principal, sep),
            calc::formatMoney(t.interest, sep)};
}
inline std::string prepaymentText(const calc::Schedule& s, std::int64_t k)
{
    return calc::formatMoney(s.row(k).prepayment, ".");
}

inline std::string text(const calc::Money& m)
{
    return calc::formatMoney(m, ".");
}
// Why a plan is refused, or why it failed; none when it is not.
inline std::optional<std::string> noticeOf(const calc::ScenarioOutcome& o)
{
    return o.refused() ? std::optional<std::string>(o.refused()->notice) : std::nullopt;
}
inline std::optional<std::string> errorOf(const calc::ScenarioOutcome& o)
{
    return o.failed() ? std::optional<std::string>(o.failed()->error) : std::nullopt;
}

// What a plan built: it must be built.
inline const calc::PlanBuilt& built(const calc::ScenarioOutcome& out)
{
    static const calc::PlanBuilt none;
    if (const calc::PlanRefused* r = out.refused())
        ADD_FAILURE() << "refused: " << r->notice;
    if (const calc::PlanFailed* f = out.failed())
        ADD_FAILURE() << "failed: " << f->error;
    return out.built() ? *out.built() : none;
}

// A plan under the 方案, which must fit and compute.
inline calc::ScenarioOutcome scenario(calc::Plan plan, calc::ScheduleMode mode, const Loan& l,
                                      const calc::ScenarioTexts& texts)
{
    calc::ScenarioOutcome out = calc::buildPlan(plan, mode, l.inputs, l.figures, terms(texts, l), ".");
    built(out);
    return out;
}
