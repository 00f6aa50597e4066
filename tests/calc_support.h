// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loan read from the four box texts, as the loan library's tests start,
// and a 方案 read and built for it.

#include <gtest/gtest.h>

#include "calc/loan.h"
#include "calc/scenario.h"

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

// A plan under the 方案, which must fit and compute.
inline calc::ScenarioOutcome scenario(calc::Plan plan, calc::ScheduleMode mode, const Loan& l,
                                      const calc::ScenarioTexts& texts)
{
    calc::ScenarioOutcome out = calc::buildPlan(plan, mode, l.inputs, l.figures, terms(texts, l), ".");
    EXPECT_FALSE(out.notice) << *out.notice;
    EXPECT_FALSE(out.error) << *out.error;
    EXPECT_TRUE(out.schedule);
    return out;
}
