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
// Rows rank only what a buyer wants less of: the payments, 利息合计 and
// 还款合计. There the lowest value is marked in every column that has it,
// where at least two columns have a value and they are not all the same. The
// others do not rank: a larger saving against a 方案's own baseline, or an
// earlier last period, is no better offer.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/scenario/evaluation.h"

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
    std::optional<std::int64_t> value;  // what it is compared by: cents, or periods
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

// The comparison's last word, per plan, by 利息合计: "等额法（等额本息）利息
// 合计最少：招行，比第二少的建行少 12345.67 元". names: the columns'. Empty
// where fewer than two columns have the figure.
std::string comparisonVerdict(const ScenarioComparison& comparison, const std::vector<std::string>& names,
                              const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
