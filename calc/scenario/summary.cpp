// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/scenario/summary.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "calc/core/errors.h"
#include "calc/core/format.h"
#include "calc/schedule/text.h"

namespace calc {
inline namespace CALC_ABI {

namespace {

// The shortest text that reads back as the same double: 5000, 89.5, 8888.88.
std::string shortest(double value, const std::string& sep)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, sep);
    return text;
}

std::string join(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? separator : "") + parts[i];
    return out;
}

// With prepayments: per plan, the interest saved, how the term or the
// payment changed, and the last period.
std::string comparisonText(const ScenarioTerms& terms, std::optional<YearMonth> firstMonth,
                           const std::array<ScenarioOutcome, 2>& plans, const std::string& sep)
{
    if (terms.prepayments.empty())
        return {};
    std::vector<std::string> lines;
    for (const ScenarioOutcome& o : plans) {
        const PlanBuilt* built = o.built();
        if (!built || !built->comparison)
            continue;
        const Comparison& c = *built->comparison;
        const std::int64_t last = built->schedule.periods();
        std::string lastText = "最后一期为第" + std::to_string(last) + "期";
        if (firstMonth)
            lastText += "（" + paymentMonth(*firstMonth, last) + "）";
        // Repaid on a date before the first due date: no period, one payoff.
        if (last == 0 && built->schedule.lineCount() > 0) {
            const ScheduleRow payoff = built->schedule.line(0);
            lastText = "于" + dateText(*payoff.date) + "一次还清，本金 " + formatMoney(payoff.principal, sep) +
                       " 元、利息 " + formatMoney(payoff.interest, sep) + " 元";
        }
        // When a part (or the loan) is repaid, and how much sooner.
        const auto payoff = [&](const char* name, const ScenarioPart& part) {
            const std::int64_t end = part.schedule.periods();
            std::string text = name;
            if (part.periodsSaved > 0)
                text += "缩短" + std::to_string(part.periodsSaved) + "期，";
            text += "于第" + std::to_string(end) + "期";
            if (firstMonth)
                text += "（" + paymentMonth(*firstMonth, end) + "）";
            return text + "还清";
        };
        std::string change;
        if (built->commercial) {
            // Each part ends on its own: the loan's end may not move.
            change = payoff("商业贷款", *built->commercial) + "，" + payoff("公积金贷款", *built->provident);
            if (terms.effect == PrepaymentEffect::LowerPayment && c.paymentPeriod > 0)
                change += "，第" + std::to_string(c.paymentPeriod) + "期月供由 " + formatMoney(c.baselinePayment, sep) +
                          " 元减为 " + formatMoney(c.payment, sep) + " 元";
        } else if (terms.effect == PrepaymentEffect::ShortenTerm) {
            if (c.periodsSaved > 0)
                change = "缩短" + std::to_string(c.periodsSaved) + "期";
        } else if (c.paymentPeriod > 0) {
            change = "第" + std::to_string(c.paymentPeriod) + "期月供由 " + formatMoney(c.baselinePayment, sep) +
                     " 元减为 " + formatMoney(c.payment, sep) + " 元";
        }
        std::vector<std::string> parts{std::string(planName(o.plan)) + "节省利息 " + formatMoney(c.interestSaved, sep) +
                                       " 元"};
        // A combined loan: what each prepayment paid to each part.
        for (std::size_t i = 0; i < built->splits.size(); ++i) {
            const PrepaymentSplit& split = built->splits[i];
            std::vector<std::string> paid;
            if (!split.commercial.isZero())
                paid.push_back("商业贷款 " + formatMoney(split.commercial, sep) + " 元");
            if (!split.provident.isZero())
                paid.push_back("公积金贷款 " + formatMoney(split.provident, sep) + " 元");
            const std::string which = prepaymentName(terms.prepayments[i]);
            parts.push_back(paid.empty() ? which + "时已还清" : which + "还" + join(paid, "、"));
        }
        if (!change.empty())
            parts.push_back(change);
        parts.push_back(lastText);
        lines.push_back(join(parts, "，"));
    }
    if (lines.empty())
        return {};
    return "与不提前还款相比：" + join(lines, "；") + "。";
}

}  // namespace

std::string planErrorText(const std::string& error)
{
    std::string what;
    if (error == kOverflow)
        what = "数值超出了可计算的范围，不能列出这种还款方式的明细。请减少按揭期数或贷款金额";
    else if (error == kDivisionByZero)
        what = "计算中出现了除以零，不能列出这种还款方式的明细。请检查按揭期数";
    else if (error == kInvalidOperation)
        what = "计算结果无效，不能列出这种还款方式的明细。请检查单价、面积和按揭成数";
    else
        what = "不能计算这种还款方式的明细";
    return what + "。（" + error + ".）";
}

std::string unpaidText(const Schedule& schedule, const std::string& sep)
{
    const std::optional<Money> unpaid = schedule.unpaidBalance();
    if (!unpaid)
        return {};
    return "按此月供，期满时仍欠本金 " + formatMoney(*unpaid, sep) + " 元";
}

namespace {

std::string loanText(const TLoanInputs& inputs, const TLoanFigures& figures, const std::string& sep)
{
    return "单价 " + shortest(inputs.UnitPrice, sep) + " 元/平方米，面积 " + shortest(inputs.Area, sep) +
           " 平方米，按揭 " + std::to_string(inputs.Ratio) + " 成，" + std::to_string(inputs.Periods) +
           " 期；贷款总额 " + FormatAmount(Extended(figures.LoanAmount), sep) + " 元；";
}

}  // namespace

std::string notAppliedText(const std::string& notice)
{
    return "方案未应用：" + notice;
}

std::string refusedByPlanText(const std::string& notice)
{
    return notice + "，这种还款方式未应用此方案";
}

std::string notAppliedSummary(const TLoanInputs& inputs, const TLoanFigures& figures, const std::string& notice,
                              const std::string& sep)
{
    return loanText(inputs, figures, sep) + notAppliedText(notice) + "。请修改方案后点“应用”。";
}

std::string loanOnlySummary(const TLoanInputs& inputs, const TLoanFigures& figures, const std::string& notice,
                            const std::string& sep)
{
    return loanText(inputs, figures, sep) + notice + "。";
}

std::string planMessage(const ScenarioOutcome& outcome, LoanShare share, const std::string& sep)
{
    if (const PlanFailed* failed = outcome.failed())
        return planErrorText(failed->error);
    if (const PlanRefused* refused = outcome.refused())  // the other plan takes the 方案, this one cannot
        return refusedByPlanText(refused->notice) + "。";
    const Schedule& shown = *outcome.shown(share);
    if (shown.lineCount() < 1)
        return std::string(kTermWithoutPeriods) + "。";
    if (!shown.tabulated())
        return "超过" + std::to_string(kMaxTabulatedPeriods) + "期的还款明细不逐期列出；合计见上方摘要。";
    const std::string unpaid = unpaidText(shown, sep);
    return unpaid.empty() ? std::string() : unpaid + "。";
}

std::string totalsLine(const Schedule& schedule, const std::string& sep)
{
    if (!schedule.hasTotals())
        return {};
    const ScheduleTotals totals = schedule.totals();
    std::string line =
        "还款合计：" + formatMoney(totals.repayment, sep) + "　　利息合计：" + formatMoney(totals.interest, sep);
    if (schedule.hasPrepayments())
        line += "　　提前还款合计：" + formatMoney(totals.prepaid, sep);
    return line;
}

namespace {

// Where a repricing inside a period leaves 等额法's last payment more than
// a cent apart from the one before, why: that period charges its days at
// two rates while the new payment is formed for whole months, and the last
// period settles what is left (banks do the same).
std::string lastPaymentText(const Schedule& s, const std::string& sep)
{
    const std::int64_t n = s.periods();
    if (n < 2)
        return {};
    const Money last = s.payment(n), before = s.payment(n - 1);
    const std::optional<std::int64_t> a = last.shownCents(), b = before.shownCents();
    if (!a || !b || (*a - *b <= 1 && *b - *a <= 1))
        return {};
    bool split = false;
    for (std::int64_t k = 1; k <= n && !split; ++k) {
        const std::optional<DayCharge> charge = s.row(k).charge;
        split = charge && charge->oldRate && charge->oldDays > 0;
    }
    if (!split)
        return {};
    return "；末期 " + formatMoney(last, sep) + " 元与上期 " + formatMoney(before, sep) +
           " 元不同：重定价日所在的期按新旧利率分段计息，月供却按整月算出，余下的本金由末期结清";
}

// What a buyer asks first: each plan's payment (递减法: the first and the
// last), by its bank name too; a payment that changes is named the first
// month's, with the range.
std::string paymentsText(const std::array<ScenarioOutcome, 2>& plans, const std::string& sep)
{
    std::vector<std::string> parts;
    for (const ScenarioOutcome& o : plans) {
        const Schedule* s = o.shown(LoanShare::Whole);
        if (!s || !s->tabulated() || s->periods() < 1)
            continue;
        const Money first = s->payment(1);
        if (o.plan == Plan::Decreasing) {
            parts.push_back(planFullName(o.plan) + "首月 " + formatMoney(first, sep) + " 元、末月 " +
                            formatMoney(s->payment(s->periods()), sep) + " 元");
            continue;
        }
        // The last period repays what is left: a cent or so apart, it is
        // named on its own.
        const std::int64_t n = s->periods();
        Money lowest = first, highest = first;
        for (std::int64_t k = 2; k < n; ++k) {
            const Money m = s->payment(k);
            if (m < lowest)
                lowest = m;
            if (highest < m)
                highest = m;
        }
        const Money last = s->payment(n);
        if (lowest == highest) {
            std::string text = planFullName(o.plan) + "月供 " + formatMoney(first, sep) + " 元";
            if (n > 1 && formatMoney(last, sep) != formatMoney(first, sep))
                text += "（末期 " + formatMoney(last, sep) + " 元）";
            parts.push_back(text);
            continue;
        }
        if (last < lowest)
            lowest = last;
        if (highest < last)
            highest = last;
        parts.push_back(planFullName(o.plan) + "首月月供 " + formatMoney(first, sep) + " 元，各期在 " +
                        formatMoney(lowest, sep) + " 元至 " + formatMoney(highest, sep) + " 元之间" +
                        lastPaymentText(*s, sep));
    }
    return parts.empty() ? std::string() : join(parts, "；") + "。";
}

// Repeated rows: the periods each occurrence falls after.
std::string repeatsText(const ScenarioTerms& terms)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < terms.prepayments.size();) {
        const Prepayment& p = terms.prepayments[i];
        std::size_t end = i + 1;
        while (end < terms.prepayments.size() && terms.prepayments[end].row == p.row)
            ++end;
        if (p.occurrence > 0) {
            std::vector<std::string> periods;
            for (std::size_t j = i; j < end; ++j)
                periods.push_back(std::to_string(terms.prepayments[j].afterPeriod));
            lines.push_back("第" + std::to_string(p.row + 1) + "笔提前还款共" + std::to_string(end - i) + "次，于第" +
                            join(periods, "、") + "期后");
        }
        i = end;
    }
    return lines.empty() ? std::string() : join(lines, "；") + "。";
}

// "第25期" with its month ("第25期（2029-01）") or, for a dated loan, its
// due date.
std::string periodName(std::int64_t k, const ScenarioTerms& terms, std::optional<YearMonth> firstMonth)
{
    std::string name = "第" + std::to_string(k) + "期";
    if (terms.dates)
        name += "（" + dateText(terms.dates->due(k)) + "）";
    else if (firstMonth)
        name += "（" + paymentMonth(*firstMonth, k) + "）";
    return name;
}

// The period a rate change starts, as the panel names it: by its repricing
// date where it has one ("第13期起（2023-05-25）"), else by its month.
std::string changeName(std::int64_t k, const ScenarioTerms& terms, std::optional<YearMonth> firstMonth)
{
    for (const RateChange& c : terms.rateChanges)
        if (c.fromPeriod == k && c.date)
            return "第" + std::to_string(k) + "期起（" + dateText(*c.date) + "）";
    return periodName(k, terms, firstMonth) + "起";
}

// Per plan, each rate change that took effect and the payment before and
// after it; where a prepayment after the period before lowered the payment
// first, each one's share.
std::string rateChangesText(const ScenarioTerms& terms, std::optional<YearMonth> firstMonth,
                            const std::array<ScenarioOutcome, 2>& plans, const std::string& sep)
{
    std::vector<std::string> lines;
    for (const ScenarioOutcome& o : plans) {
        const Schedule* shown = o.shown(LoanShare::Whole);
        if (!shown || !shown->hasRateChanges() || !shown->tabulated())
            continue;
        const Schedule& s = *shown;
        std::vector<std::string> changes;
        for (std::size_t i = 1; i < s.rateSteps().size(); ++i) {
            const RateStep& step = s.rateSteps()[i];
            std::string rate;
            if (step.provident)
                rate = "商业贷款年利率 " + percentText(step.rate, sep) + "%、公积金贷款年利率 " +
                       percentText(*step.provident, sep) + "%";
            else
                rate = "年利率 " + percentText(step.rate, sep) + "%";
            // A change after the loan ended (a payoff inside its period) took no effect.
            if (step.from > s.periods())
                continue;
            // A repricing inside the first period: no payment before it; 等额法's
            // first payment is by its days, the regular one follows.
            if (step.from <= 1) {
                const std::int64_t regular = std::min<std::int64_t>(2, s.periods());
                changes.push_back(changeName(step.from, terms, firstMonth) + rate + "，月供 " +
                                  formatMoney(s.payment(regular), sep) + " 元");
                continue;
            }
            const std::string before = formatMoney(s.payment(step.from - 1), sep);
            const std::string after = formatMoney(s.payment(step.from), sep);
            std::string change = changeName(step.from, terms, firstMonth) + rate;
            if (step.afterPrepayment)
                change += "：第" + std::to_string(step.from - 1) + "期后提前还款使月供由 " + before + " 元变为 " +
                          formatMoney(*step.afterPrepayment, sep) + " 元，利率调整使其变为 " + after + " 元";
            else
                change += "，月供由 " + before + " 元变为 " + after + " 元";
            changes.push_back(change);
        }
        lines.push_back(std::string(planName(o.plan)) + "：" + join(changes, "；"));
    }
    return lines.empty() ? std::string() : "利率调整：" + join(lines, "。") + "。";
}

// A dated loan: its dates, the first period's days and interest, and each
// period a repricing date splits.
std::string datesText(const ScenarioTerms& terms, const std::array<ScenarioOutcome, 2>& plans, const std::string& sep)
{
    if (!terms.dates)
        return {};
    const LoanDates& d = *terms.dates;
    std::string text = "放款日 " + dateText(d.loanDate) + "，每月" + std::to_string(d.payDay) + "日还款；首期 " +
                       std::to_string(terms.firstDays) + " 天（" + dateText(d.loanDate) + "至" + dateText(d.firstDue) +
                       "）";
    const Schedule* s = nullptr;
    for (const ScenarioOutcome& o : plans)
        if (!s && o.shown(LoanShare::Whole) && o.shown(LoanShare::Whole)->tabulated())
            s = o.shown(LoanShare::Whole);
    if (s && s->periods() >= 1)
        text += "，利息 " + formatMoney(s->row(1).interest, sep) + " 元";
    text += "。";
    if (!s)
        return text;
    for (std::int64_t k = 2; k <= s->periods(); ++k) {
        const ScheduleRow row = s->row(k);
        if (!row.charge || !row.charge->oldRate || row.charge->oldDays == 0)
            continue;
        text += "第" + std::to_string(k) + "期（" + dateText(d.due(k - 1)) + "至" + dateText(d.due(k)) + "）" +
                std::to_string(row.charge->oldDays) + " 天按年利率 " + percentText(*row.charge->oldRate, sep) + "%、" +
                std::to_string(row.charge->days) + " 天按 " + percentText(row.charge->rate, sep) + "% 计息。";
    }
    return text;
}

}  // namespace

std::string scheduleSummary(const TLoanInputs& inputs, const TLoanFigures& figures, const ScenarioTerms& terms,
                            std::optional<YearMonth> firstMonth, const std::array<ScenarioOutcome, 2>& plans,
                            const std::string& sep)
{
    std::string text = paymentsText(plans, sep) + loanText(inputs, figures, sep);
    const PlanBuilt* combined = nullptr;
    for (const ScenarioOutcome& o : plans)
        if (!combined && o.built() && o.built()->commercial)
            combined = o.built();
    if (terms.combined && combined) {
        text += "商业贷款 " + formatMoney(combined->commercial->loan, sep) + " 元，" + terms.rateText +
                "；公积金贷款 " + formatMoney(combined->provident->loan, sep) + " 元，" + terms.providentRateText +
                "。";
    } else {
        text += terms.rateText + "。";
    }
    text += datesText(terms, plans, sep);
    text += rateChangesText(terms, firstMonth, plans, sep);
    text += repeatsText(terms);
    for (const ScenarioOutcome& o : plans)
        if (const PlanRefused* refused = o.refused())
            text += refusedByPlanText(refused->notice) + "。";
    text += comparisonText(terms, firstMonth, plans, sep);
    for (const ScenarioOutcome& o : plans) {
        const Schedule* s = o.shown(LoanShare::Whole);
        const std::string unpaid = s ? unpaidText(*s, sep) : std::string();
        if (!unpaid.empty())
            text += std::string(planName(o.plan)) + unpaid + "。";
    }
    if (!terms.isDefault())
        return text;
    // Whole cents: how far each plan's interest lies from the main window's.
    std::vector<std::string> differences;
    for (const ScenarioOutcome& o : plans) {
        const Schedule* s = o.shown(LoanShare::Whole);
        if (o.mode != ScheduleMode::WholeCents || !s || !s->hasTotals())
            continue;
        const std::optional<double> mainWindow = s->mainWindowInterest();
        if (!mainWindow)
            continue;
        differences.push_back(std::string(planName(o.plan)) + "利息合计 " + formatMoney(s->totals().interest, sep) +
                              "（主窗口 " + FormatAmount(*mainWindow, sep) + "）");
    }
    if (!differences.empty())
        text += "逐期取整到分：" + join(differences, "，") + "。";
    return text;
}

}  // namespace CALC_ABI
}  // namespace calc
