// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/summary.h"

#include <charconv>
#include <vector>

#include "calc/format.h"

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
        if (!o.schedule || !o.comparison)
            continue;
        const Comparison& c = *o.comparison;
        const std::int64_t last = o.schedule->periods();
        std::string lastText = "最后一期为第" + std::to_string(last) + "期";
        if (firstMonth)
            lastText += "（" + paymentMonth(*firstMonth, last) + "）";
        std::string change;
        if (terms.effect == PrepaymentEffect::ShortenTerm && o.commercial) {
            // The prepayments go to the commercial part; the provident part
            // runs its term, so the loan's own end may not move.
            change = "商业贷款缩短" + std::to_string(o.commercial->periodsSaved) + "期，于第" +
                     std::to_string(o.commercial->schedule.periods()) + "期还清";
            if (o.provident->periodsSaved > 0)
                change += "，公积金贷款缩短" + std::to_string(o.provident->periodsSaved) + "期";
        } else if (terms.effect == PrepaymentEffect::ShortenTerm) {
            change = "缩短" + std::to_string(c.periodsSaved) + "期";
        } else if (c.paymentPeriod > 0) {
            change = "第" + std::to_string(c.paymentPeriod) + "期月供由" + c.baselinePayment.text(sep) + "元减为" +
                     c.payment.text(sep) + "元";
        }
        std::vector<std::string> parts{std::string(planName(o.plan)) + "节省利息" + c.interestSaved.text(sep) + "元"};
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

const char* planName(Plan plan)
{
    return plan == Plan::EqualInstalment ? "等额法" : "递减法";
}

std::string scheduleSummary(const TLoanInputs& inputs, const TLoanFigures& figures, const ScenarioTerms& terms,
                            std::optional<YearMonth> firstMonth, const std::array<ScenarioOutcome, 2>& plans,
                            const std::string& sep)
{
    std::string text = "单价 " + shortest(inputs.UnitPrice, sep) + " 元/平方米，面积 " + shortest(inputs.Area, sep) +
                       " 平方米，按揭 " + std::to_string(inputs.Ratio) + " 成，" + std::to_string(inputs.Periods) +
                       " 期；贷款总额 " + FormatAmount(Extended(figures.LoanAmount), sep) + " 元；";
    const ScenarioOutcome* combined = nullptr;
    for (const ScenarioOutcome& o : plans)
        if (!combined && o.commercial)
            combined = &o;
    if (terms.combined && combined) {
        text += "商业贷款 " + combined->commercial->loan.text(sep) + " 元，" + terms.rateText + "；公积金贷款 " +
                combined->provident->loan.text(sep) + " 元，" + terms.providentRateText + "。";
    } else {
        text += terms.rateText + "。";
    }
    text += comparisonText(terms, firstMonth, plans, sep);
    if (!terms.isDefault())
        return text;
    // Whole cents: how far each plan's interest lies from the main window's.
    std::vector<std::string> differences;
    for (const ScenarioOutcome& o : plans) {
        if (o.mode != ScheduleMode::WholeCents || !o.schedule || !o.schedule->hasTotals())
            continue;
        const std::optional<double> mainWindow = o.schedule->mainWindowInterest();
        if (!mainWindow)
            continue;
        differences.push_back(std::string(planName(o.plan)) + "利息合计 " +
                              FormatAmount(o.schedule->totalInterest(), sep) + "（主窗口 " +
                              FormatAmount(*mainWindow, sep) + "）");
    }
    if (!differences.empty())
        text += "逐期取整到分：" + join(differences, "，") + "。";
    return text;
}

}  // namespace CALC_ABI
}  // namespace calc
