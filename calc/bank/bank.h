// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 对账: a bank's own 还款计划 read from what the buyer pastes or opens, the
// 方案 its figures imply, and the two held row by row, as one evaluation:
// from the bank's text and the 方案 shown to everything 对账 shows. Its
// jobs, each a file: cells.h (text to cells, amounts, dates), rows.h (cells
// to the bank's rows), implied.h (the 方案 they imply), reconcile.h (row by
// row, the likely cause, the bank's own faults).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/bank/reconcile.h"
#include "calc/scenario/evaluation.h"

namespace calc {
inline namespace CALC_ABI {

struct BankReconciliation {
    BankSchedule bank;  // its rows, the lines not read, why nothing was read
    ImpliedScenario implied;
    std::vector<std::string> faults;  // of the bank's own figures
    Reconciliation comparison;  // no rows without a 方案 to hold them against
    // What 对账 says of it all, above its table.
    std::string summary;
    bool read() const { return bank.read(); }
};

// Banks keep whole cents: the 方案 shown, in whole cents (evaluated again
// where it shows the exact figures); none where it is not built.
std::optional<Evaluation> inWholeCents(const Evaluation& shown, const std::string& decimalSeparator);

// The bank's text read and held against ours (inWholeCents's; none: no 方案
// yet).
// recognised: the text was read from a picture (its figures may be misread).
// decimalSeparator: the one ours was evaluated with, to try its causes on it.
BankReconciliation reconcileBank(std::string_view text, const std::optional<Evaluation>& ours,
                                 const std::string& decimalSeparator, bool recognised = false);
// The same reading held against another 方案.
void compareBank(BankReconciliation& reconciliation, const std::optional<Evaluation>& ours,
                 const std::string& decimalSeparator);

// What 按此设置方案 sets: the implied 方案, made the buyer's where that
// changes no figure — the loan's boxes as typed for the same loan (a
// different loan keeps its 面积 and 成 where a 单价 gives it), the 放款日 as
// typed with the bank's first period as its 首期天数, the rate as typed
// (LPR + 基点) where it gives as many of the bank's rows — and how many of
// the bank's rows it gives, beside how many the 方案 shown gives.
struct ImpliedSetting {
    LoanTexts loan;
    ScenarioTexts scenario;
    std::string note;  // a loan the main window cannot lend to the cent
    std::int64_t agreeing = 0;  // the bank's rows the setting gives
    std::int64_t agreeingNow = 0;  // those the 方案 shown gives
    bool worse() const { return agreeing < agreeingNow; }
};
ImpliedSetting impliedSetting(const BankReconciliation& reconciliation, const std::optional<Evaluation>& ours,
                              const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
