// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 方案 both benchmark programs time.

#include <string>

#include "calc/scenario.h"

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
