// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 方案 both benchmark programs time.

#include <string>
#include <utility>
#include <vector>

#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"

// LPR 3.5 % − 30 基点 with 30 rate changes (a new LPR each year from period 7
// on, within 360 months) and a prepayment repeated 10 times.
inline calc::ScenarioTexts rateChangeScenario()
{
    calc::ScenarioTexts texts;
    texts.rateKind = calc::RateKind::Lpr;
    texts.lpr = "3.5";
    texts.basisPoints = "-30";
    for (int i = 0; i < 30; ++i)
        texts.rateChanges.push_back({std::to_string(7 + 12 * i), i % 2 ? "3.1" : "3.3"});
    texts.prepayments = {{"12", "10000", false, "12", "10"}};
    return texts;
}

// A loan dated as a bank keeps it: LPR 3.5 % − 30 基点, drawn on loanDate,
// paid on payDay, repriced every 1 January.
inline calc::ScenarioTexts datedLpr(calc::Date loanDate, const char* payDay)
{
    calc::ScenarioTexts texts;
    texts.rateKind = calc::RateKind::Lpr;
    texts.lpr = "3.5";
    texts.basisPoints = "-30";
    texts.loanDate = loanDate;
    texts.payDay = payDay;
    texts.repricing = calc::RepricingBasis::EveryJanuary;
    return texts;
}

// The same loan dated: drawn 2027-03-10, paid on the 20th, repriced from
// 2028 (30 times), and 20,000 prepaid on the 5th of June each year for ten
// years, 减少月供.
inline calc::ScenarioTexts datedScenario()
{
    calc::ScenarioTexts texts = datedLpr({2027, 3, 10}, "20");
    for (int i = 0; i < 30; ++i)
        texts.rateChanges.push_back({std::to_string(2028 + i), i % 2 ? "3.1" : "3.3"});
    texts.prepayments = {{"", "20000", false, "12", "10", "2028-06-05"}};
    texts.effect = calc::PrepaymentEffect::LowerPayment;
    return texts;
}

// Four 30-year offers a buyer compares: the 方案 above on a 1,750,000 loan,
// a plain LPR loan, a combined loan with a prepayment, and the same with
// 减少月供.
inline std::vector<std::pair<calc::LoanTexts, calc::ScenarioTexts>> fourOffers()
{
    const calc::LoanTexts loan{"25000", "100", "7", "360"};
    calc::ScenarioTexts plain;
    plain.rateKind = calc::RateKind::Lpr;
    plain.lpr = "3.5";
    plain.basisPoints = "-20";
    calc::ScenarioTexts combined = plain;
    combined.combined = true;
    combined.providentAmount = "600000";
    combined.providentRate = "2.85";
    combined.prepayments = {{"36", "100000"}};
    calc::ScenarioTexts lower = combined;
    lower.effect = calc::PrepaymentEffect::LowerPayment;
    return {{loan, rateChangeScenario()}, {loan, plain}, {loan, combined}, {loan, lower}};
}
