// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bank/bank.h"

namespace calc {
inline namespace CALC_ABI {

std::optional<Evaluation> inWholeCents(const Evaluation& shown, const std::string& sep)
{
    if (!shown.built())
        return std::nullopt;
    if (shown.mode == ScheduleMode::WholeCents)
        return shown;
    return evaluate(Loan{shown.loanTexts, shown.inputs, shown.figures}, shown.texts, ScheduleMode::WholeCents, sep);
}

BankReconciliation reconcileBank(std::string_view text, const std::optional<Evaluation>& ours)
{
    BankReconciliation r;
    r.bank = readBankText(text);
    if (!r.read())
        return r;
    r.implied = implyScenario(r.bank);
    r.faults = bankFaults(r.bank, r.implied);
    compareBank(r, ours);
    return r;
}

void compareBank(BankReconciliation& r, const std::optional<Evaluation>& ours)
{
    r.comparison = {};
    r.summary.clear();
    if (!r.read())
        return;
    if (ours && ours->built()) {
        const std::size_t plan = r.implied.plan == Plan::EqualInstalment ? 0 : 1;
        if (const Schedule* s = ours->shown(plan, LoanShare::Whole))
            r.comparison = reconcile(r.bank, r.implied, *s);
    }
    if (r.comparison.rows.empty()) {
        r.summary = "还款明细里还没有可比较的方案：请先计算贷款，再对账。";
    } else {
        r.summary = "与本方案的" + planFullName(r.implied.plan) + "逐期比较（按整分）。" + r.comparison.summary + "。";
        if (!r.comparison.firstDifference.empty())
            r.summary += r.comparison.firstDifference + "。";
    }
    if (!r.faults.empty())
        r.summary += "银行数据本身有 " + std::to_string(r.faults.size()) + " 处问题，见“数据问题”。";
}

}  // namespace CALC_ABI
}  // namespace calc
