// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bank/bank.h"

#include <array>
#include <cmath>
#include <functional>

#include "calc/core/loan.h"
#include "calc/schedule/text.h"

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

namespace {

// The bank's rows held against a 方案 evaluated in whole cents, in the
// bank's plan; none where it is not built.
std::optional<Reconciliation> heldAgainst(const BankSchedule& bank, const ImpliedScenario& implied,
                                          const LoanTexts& loan, const ScenarioTexts& texts,
                                          const std::string& decimalSeparator)
{
    const Evaluation e = evaluate(loan, texts, ScheduleMode::WholeCents, decimalSeparator);
    const Schedule* s = e.shown(implied.plan == Plan::EqualInstalment ? 0 : 1, LoanShare::Whole);
    if (!s)
        return std::nullopt;
    return reconcile(bank, implied, *s);
}

// How many of the bank's rows a 方案 gives to the cent; -1 where it is not built.
std::int64_t rowsGiven(const BankSchedule& bank, const ImpliedScenario& implied, const LoanTexts& loan,
                       const ScenarioTexts& texts, const std::string& decimalSeparator)
{
    const std::optional<Reconciliation> held = heldAgainst(bank, implied, loan, texts, decimalSeparator);
    return held ? held->same : -1;
}

// How many of the bank's rows the implied 方案 gives to the cent.
std::int64_t rowsGiven(const BankSchedule& bank, const ImpliedScenario& implied)
{
    std::string note;
    return rowsGiven(bank, implied, impliedLoanTexts(implied, note), impliedScenarioTexts(implied), ".");
}

// One of the bank's rules: its choices (a new 方案's first), their names,
// and how choice i is set.
struct RuleChoice {
    const char* what;
    std::vector<const char*> names;
    std::function<void(BankRules&, int)> set;
};

// Choice i of member is values[i].
template <typename Enum>
std::function<void(BankRules&, int)> field(Enum BankRules::*member, std::vector<Enum> values)
{
    return [member, values](BankRules& r, int i) { r.*member = values[static_cast<std::size_t>(i)]; };
}

// The rules the bank's figures follow: of the rules that matter for these
// rows, the choices giving most rows kept (the first choice of each rule on
// a tie: a new 方案's, but for the days the dates' own); a rule whose other
// choices give as many rows is left open.
void findRules(const BankSchedule& bank, ImpliedScenario& implied)
{
    const bool dated = bank.dated();
    const bool datedPrepayment = std::any_of(implied.prepayments.begin(), implied.prepayments.end(),
                                             [](const ImpliedPrepayment& p) { return p.date.has_value(); });
    const bool lower =
        std::any_of(implied.prepayments.begin(), implied.prepayments.end(),
                    [](const ImpliedPrepayment& p) { return p.date && p.effect == PrepaymentEffect::LowerPayment; });
    const bool split = implied.plan == Plan::EqualInstalment &&
                       std::any_of(implied.rateChanges.begin(), implied.rateChanges.end(),
                                   [](const ImpliedRateChange& c) { return c.oldDays > 0 && !c.billIssued; });
    std::vector<RuleChoice> rules;
    using S = SplitPayment;
    if (dated)
        // Where both give every row, the dates' own days: the 放款日 as dated.
        rules.push_back(
            {"计息天数", {"实际天数", "30/360"}, field(&BankRules::days, {DayCount::Actual, DayCount::Thirty360})});
    rules.push_back({"利息",
                     {"四舍五入", "截尾", "截尾并结转"},
                     field(&BankRules::interest,
                           {InterestRounding::HalfAway, InterestRounding::Truncate, InterestRounding::TruncateCarry})});
    rules.push_back({"月供",
                     {"四舍五入", "向上取分"},
                     field(&BankRules::payment, {PaymentRounding::HalfAway, PaymentRounding::Up})});
    if (datedPrepayment)
        rules.push_back(
            {"提前还款的利息",
             {"随提前还款先付", "计入下一期"},
             field(&BankRules::prepaymentInterest, {PrepaymentInterest::PaidFirst, PrepaymentInterest::NextDue})});
    if (lower)
        rules.push_back({"提前还款后的月供",
                         {"计入当期利息", "按剩余本金"},
                         field(&BankRules::afterPrepayment, {S::WithOwnInterest, S::OnBalance})});
    if (split)
        rules.push_back({"重定价当期的月供",
                         {"按剩余本金", "计入当期利息", "首次提前还款后计入当期利息"},
                         field(&BankRules::atRepricing, {S::OnBalance, S::WithOwnInterest, S::OwnAfterPrepayment})});
    // The dates found depend on how days are counted.
    std::array<ImpliedScenario, 2> byDays{implyScenario(bank, DayCount::Thirty360),
                                          implyScenario(bank, DayCount::Actual)};
    const auto given = [&](const std::vector<int>& choice) {
        BankRules r;
        for (std::size_t k = 0; k < rules.size(); ++k)
            rules[k].set(r, choice[k]);
        ImpliedScenario tried = byDays[r.days == DayCount::Thirty360 ? 0 : 1];
        tried.rules = r;
        return rowsGiven(bank, tried);
    };
    // A rule shows from the first row it forms on, and a row that differs
    // makes the rows after it differ too: one rule at a time, each choice
    // tried with the others as found so far, until none gives more rows.
    std::vector<int> chosen(rules.size(), 0);
    std::int64_t best = given(chosen);
    for (int pass = 0; pass < 4; ++pass) {
        bool better = false;
        for (std::size_t k = 0; k < rules.size(); ++k)
            for (int c = 0; c < static_cast<int>(rules[k].names.size()); ++c) {
                if (c == chosen[k])
                    continue;
                std::vector<int> tried = chosen;
                tried[k] = c;
                if (const std::int64_t rows = given(tried); rows > best) {
                    best = rows;
                    chosen = tried;
                    better = true;
                }
            }
        if (!better)
            break;
    }
    // A rule is open where another choice, the rest as found, gives as many.
    std::vector<bool> open(rules.size(), false);
    for (std::size_t k = 0; k < rules.size(); ++k)
        for (int c = 0; c < static_cast<int>(rules[k].names.size()) && !open[k]; ++c) {
            std::vector<int> tried = chosen;
            tried[k] = c;
            open[k] = c != chosen[k] && given(tried) == best;
        }
    BankRules found;
    for (std::size_t k = 0; k < rules.size(); ++k)
        rules[k].set(found, chosen[k]);
    implied = byDays[found.days == DayCount::Thirty360 ? 0 : 1];
    implied.rules = found;
    std::string said, unsure;
    for (std::size_t k = 0; k < rules.size(); ++k) {
        const std::string name = std::string(rules[k].what == std::string("计息天数") ? "" : rules[k].what) +
                                 rules[k].names[static_cast<std::size_t>(chosen[k])];
        if (!open[k]) {
            said += (said.empty() ? "" : "，") + name;
        } else {
            unsure += (unsure.empty() ? "" : "、") + std::string(rules[k].what);
            implied.openRules.push_back(rules[k].what);
        }
    }
    std::string line = "银行的规则：" + (said.empty() ? std::string("无法确定") : said);
    if (!unsure.empty())
        line += "（" + unsure + "未能由各期确定）";
    implied.lines.push_back(line);
}

}  // namespace

namespace {

// A cause is said when the 方案 changed that way gives the bank's row that
// first differed; one the 方案 cannot be changed to (another loan, a term,
// a date, the bank's own rounding found from its figures) stands as found.
void keepTrueCauses(BankReconciliation& r, const Evaluation& ours, const std::string& decimalSeparator)
{
    Reconciliation& c = r.comparison;
    const auto gives = [&](const ScenarioTexts& changed) {
        const std::optional<Reconciliation> again =
            heldAgainst(r.bank, r.implied, ours.loanTexts, changed, decimalSeparator);
        return again && std::none_of(again->rows.begin(), again->rows.end(), [&](const RowComparison& row) {
                   return row.period == c.firstDiffering && row.differs();
               });
    };
    std::vector<BankCause> kept;
    for (const BankCause& cause : c.causes) {
        ScenarioTexts changed = ours.texts;
        bool testable = true;
        switch (cause.kind) {
        case BankCause::Kind::FirstDays: changed.firstDays = std::to_string(cause.days); break;
        case BankCause::Kind::Rate:
            testable = changed.repricing == RepricingBasis::ByPeriod && changed.rateKind != RateKind::Lpr;
            changed.rateChanges.emplace_back(std::to_string(cause.period),
                                             percentText(DecimalRate{cause.basisPoints, 2}, decimalSeparator));
            break;
        case BankCause::Kind::PrepaymentEffect: changed.effect = cause.effect; break;
        default: testable = false; break;
        }
        if (!testable || gives(changed))
            kept.push_back(cause);
    }
    if (kept.size() == c.causes.size())
        return;
    c.causes = std::move(kept);
    const auto row = std::find_if(c.rows.begin(), c.rows.end(),
                                  [&](const RowComparison& x) { return x.period == c.firstDiffering && x.differs(); });
    if (row != c.rows.end())
        c.firstDifference = firstDifferenceText(*row, c.causes);
}

}  // namespace

BankReconciliation reconcileBank(std::string_view text, const std::optional<Evaluation>& ours,
                                 const std::string& decimalSeparator, bool recognised)
{
    BankReconciliation r;
    r.bank = readBankText(text, recognised);
    if (!r.read())
        return r;
    r.implied = implyScenario(r.bank);
    if (r.implied.rateFound)
        findRules(r.bank, r.implied);
    r.faults = bankFaults(r.bank, r.implied);
    compareBank(r, ours, decimalSeparator);
    return r;
}

void compareBank(BankReconciliation& r, const std::optional<Evaluation>& ours, const std::string& decimalSeparator)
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
    if (ours && ours->built() && !r.comparison.causes.empty())
        keepTrueCauses(r, *ours, decimalSeparator);
    if (r.comparison.rows.empty()) {
        r.summary = "还款明细里还没有可比较的方案：请先计算贷款，再对账。";
    } else {
        r.summary = "与本方案的" + planFullName(r.implied.plan) + "逐期比较（按整分）。" + r.comparison.summary + "。";
        if (!r.comparison.firstDifference.empty())
            r.summary += r.comparison.firstDifference + "。";
    }
    if (!r.implied.lines.empty() && r.implied.lines.back().starts_with("银行的规则："))
        r.summary += r.implied.lines.back() + "。";
    if (!r.faults.empty())
        r.summary += "银行数据本身有 " + std::to_string(r.faults.size()) + " 处问题，见“数据问题”。";
}

ImpliedSetting impliedSetting(const BankReconciliation& r, const std::optional<Evaluation>& ours,
                              const std::string& decimalSeparator)
{
    ImpliedSetting out;
    out.loan = impliedLoanTexts(r.implied, out.note);
    out.scenario = impliedScenarioTexts(r.implied);
    out.agreeingNow = r.comparison.same;
    if (ours && ours->loanRead) {
        // The same loan: the buyer's boxes, the term the bank's.
        TLoanInputs in;
        const LoanReading implied = readLoan(out.loan, in, decimalSeparator);
        const std::int64_t lent = implied.figures.LoanAmount;
        if (!implied.notice && !implied.error && ours->figures.LoanAmount == lent) {
            out.loan = {ours->loanTexts.unitPrice, ours->loanTexts.area, ours->loanTexts.ratio, out.loan.periods};
        } else if (!implied.notice && !implied.error && ours->inputs.Area > 0 && ours->inputs.Ratio > 0) {
            // Another loan on the same 面积 and 成, where a 单价 of whole yuan
            // or cents gives it.
            const double unit = static_cast<double>(lent) * 10 / (ours->inputs.Area * ours->inputs.Ratio);
            for (const int decimals : {0, 2}) {
                const std::string text = decimals == 0 ? std::to_string(std::llround(unit))
                                                       : formatCents(std::llround(unit * 100), decimalSeparator);
                LoanTexts kept{text, ours->loanTexts.area, ours->loanTexts.ratio, out.loan.periods};
                TLoanInputs keptIn;
                const LoanReading k = readLoan(kept, keptIn, decimalSeparator);
                if (!k.notice && !k.error && k.figures.LoanAmount == lent) {
                    out.loan = kept;
                    break;
                }
            }
        }
        // The 放款日 as typed, and the bank's first period as its 首期天数.
        const ScenarioTexts& typed = ours->texts;
        if (typed.loanDate && out.scenario.loanDate && *typed.loanDate != *out.scenario.loanDate &&
            typed.payDay == out.scenario.payDay && r.implied.firstDays > 0) {
            out.scenario.loanDate = typed.loanDate;
            out.scenario.firstDays = std::to_string(r.implied.firstDays);
        }
    }
    const auto agreeing = [&](const ScenarioTexts& texts) {
        return rowsGiven(r.bank, r.implied, out.loan, texts, decimalSeparator);
    };
    out.agreeing = agreeing(out.scenario);
    // The rate as the buyer typed it (LPR + 基点, its repricings), where it
    // gives the bank's rows as well as the rate the figures imply.
    if (ours && ours->loanRead) {
        ScenarioTexts typedRate = out.scenario;
        const ScenarioTexts& typed = ours->texts;
        typedRate.rateKind = typed.rateKind;
        typedRate.annualRate = typed.annualRate;
        typedRate.lpr = typed.lpr;
        typedRate.basisPoints = typed.basisPoints;
        typedRate.rateChanges = typed.rateChanges;
        typedRate.repricing = typed.repricing;
        if (!(typedRate == out.scenario)) {
            const std::int64_t asTyped = agreeing(typedRate);
            if (asTyped >= out.agreeing) {
                out.scenario = std::move(typedRate);
                out.agreeing = asTyped;
            }
        }
    }
    return out;
}

}  // namespace CALC_ABI
}  // namespace calc
