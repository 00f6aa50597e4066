// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 方案对比: several 方案 side by side. Each column is a 方案 as saved, the
// loan's four texts and the panel's, evaluated as the schedule window
// evaluates it (calc/evaluation.h), so every figure is the one its own window
// shows. The comparison adds no arithmetic of its own beyond ordering those
// figures and taking the difference of two of them as shown, in whole cents
// (or in periods).
//
// Rows: 贷款总额, 按揭期数, 利率, then for each plan 首月月供, 最高月供,
// 利息合计, 还款合计, 提前还款合计, 最后一期 (with its month when the 方案
// has a first payment month) and 节省利息 (against the same loan without
// prepayments; 0.00 without any). A 方案 with no prepayments pays 0.00 of
// them.
//
// In a row that ranks, the best value is marked in every column that has it
// (the lowest; for 节省利息 the highest), where at least two columns have a
// value and they are not all the same. 贷款总额, 按揭期数 and 提前还款合计
// do not rank: more or less of them is neither better nor worse.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/evaluation.h"

namespace calc {
inline namespace CALC_ABI {

enum class ComparedItem {
    LoanAmount,
    Periods,
    Rate,
    FirstPayment,
    HighestPayment,
    TotalInterest,
    TotalRepayment,
    Prepayments,
    LastPeriod,
    InterestSaved,
};

struct ComparedCell {
    std::string text;  // as the 方案's window states it; "—" where it has none
    // Against the first column, in whole cents ("+105.67", "-0.01", "0.00")
    // or periods ("-120期"); empty in the first column, in rows without
    // one, and where either has no value.
    std::string difference;
    bool best = false;
};

struct ComparedRow {
    std::string label;  // "等额法 首月月供"
    std::optional<Plan> plan;  // none for the loan's rows
    ComparedItem item = ComparedItem::LoanAmount;
    std::vector<ComparedCell> cells;  // one per column
};

struct ScenarioComparison {
    std::vector<ComparedRow> rows;
    // Per column: why it shows no figures, or what its window says besides
    // (a plan the 方案 does not fit, a plan that stops, a balance left
    // unpaid); empty when nothing.
    std::vector<std::string> notes;
};

ScenarioComparison compareScenarios(const std::vector<Evaluation>& columns, const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
