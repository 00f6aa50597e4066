// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/compare.h"

#include <algorithm>
#include <limits>

#include "calc/format.h"
#include "calc/summary.h"

namespace calc {
inline namespace CALC_ABI {

ScenarioEvaluation evaluateScenario(const LoanTexts& loan, const ScenarioTexts& scenario, ScheduleMode mode,
                                    const std::string& sep)
{
    ScenarioEvaluation e;
    e.firstMonth = scenario.firstMonth;
    const LoanReading reading = readLoan(loan, e.inputs, sep);
    if (reading.notice || reading.error) {
        e.notice = reading.notice;
        e.error = reading.error;
        return e;
    }
    e.loanRead = true;
    e.figures = reading.figures;
    std::string notice;
    if (!readScenarioTerms(scenario, e.inputs, e.figures, sep, e.terms, notice)) {
        e.notice = notice;
        return e;
    }
    e.termsRead = true;
    e.plans = buildPlans(mode, e.inputs, e.figures, e.terms, sep);
    if (const ScenarioOutcome* refused = refusedByBoth(e.plans))
        e.notice = refused->notice;
    return e;
}

std::optional<std::int64_t> shownCents(const std::string& text, const std::string& sep)
{
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    at += negative;
    const std::size_t point = text.find(sep, at);
    if (sep.empty() || point == std::string::npos || point == at || text.size() != point + sep.size() + 2)
        return std::nullopt;
    const std::string digits = text.substr(at, point - at) + text.substr(point + sep.size());
    std::int64_t cents = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || cents > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10)
            return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    return negative ? -cents : cents;
}

namespace {

constexpr const char* kNone = "—";

// A figure as shown, and the number it is compared by: its cents, or its
// periods.
struct Figure {
    std::string text = kNone;
    std::optional<std::int64_t> value;
};

Figure money(const std::string& text, const std::string& sep)
{
    return {text, shownCents(text, sep)};
}

Figure planFigure(const ScenarioEvaluation& e, const ScenarioOutcome& o, ComparedItem item, const std::string& sep)
{
    if (e.notice || e.error || o.notice || o.error || !o.schedule)
        return {};
    const Schedule& s = *o.schedule;
    const bool rows = s.tabulated() && s.periods() >= 1;
    switch (item) {
    case ComparedItem::FirstPayment: return rows ? money(s.rowTexts(1, sep)[1], sep) : Figure{};
    case ComparedItem::HighestPayment: {
        if (!rows)
            return {};
        std::int64_t highest = 1;
        if (s.mode() == ScheduleMode::Exact) {
            double top = s.row(1).payment;
            for (std::int64_t k = 2; k <= s.periods(); ++k)
                if (const double p = s.row(k).payment; p > top)
                    top = p, highest = k;
        } else {
            std::int64_t top = s.centsRow(1).payment;
            for (std::int64_t k = 2; k <= s.periods(); ++k)
                if (const std::int64_t p = s.centsRow(k).payment; p > top)
                    top = p, highest = k;
        }
        return money(s.rowTexts(highest, sep)[1], sep);
    }
    case ComparedItem::TotalInterest: return s.hasTotals() ? money(s.totalTexts(sep)[2], sep) : Figure{};
    case ComparedItem::TotalRepayment: return s.hasTotals() ? money(s.totalTexts(sep)[0], sep) : Figure{};
    case ComparedItem::Prepayments:
        return money(s.hasPrepayments() ? s.prepaymentTotalTexts(sep)[2] : Money{s.mode()}.text(sep), sep);
    case ComparedItem::LastPeriod: {
        if (s.periods() < 1)
            return {};
        std::string text = "第" + std::to_string(s.periods()) + "期";
        if (e.firstMonth)
            text += "（" + paymentMonth(*e.firstMonth, s.periods()) + "）";
        return {text, s.periods()};
    }
    case ComparedItem::InterestSaved:
        return money(o.comparison ? o.comparison->interestSaved.text(sep) : Money{s.mode()}.text(sep), sep);
    default: return {};
    }
}

Figure loanFigure(const ScenarioEvaluation& e, ComparedItem item, const std::string& sep)
{
    if (!e.loanRead)
        return {};
    switch (item) {
    case ComparedItem::LoanAmount: return money(FormatAmount(Extended(e.figures.LoanAmount), sep), sep);
    case ComparedItem::Periods: return {std::to_string(e.inputs.Periods) + "期", e.inputs.Periods};
    case ComparedItem::Rate: {
        if (!e.termsRead)
            return {};
        const ScenarioTerms& t = e.terms;
        std::string text = t.combined ? "商业贷款 " + t.rateText + "；" + t.providentRateText : t.rateText;
        if (!t.rateChanges.empty())
            text += "；利率调整" + std::to_string(t.rateChanges.size()) + "次";
        return {text, std::nullopt};
    }
    default: return {};
    }
}

// Overflow gives no difference rather than a wrong one.
std::optional<std::int64_t> minus(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    if ((b > 0 && a < kMin + b) || (b < 0 && a > kMax + b))
        return std::nullopt;
    return a - b;
}

std::string differenceText(std::int64_t d, bool periods, const std::string& sep)
{
    const std::string sign = d > 0 ? "+" : "";
    return periods ? sign + std::to_string(d) + "期" : sign + formatCents(d, sep);
}

// The direction in which a row's value is better, or none.
int better(ComparedItem item)
{
    switch (item) {
    case ComparedItem::FirstPayment:
    case ComparedItem::HighestPayment:
    case ComparedItem::TotalInterest:
    case ComparedItem::TotalRepayment:
    case ComparedItem::LastPeriod: return -1;
    case ComparedItem::InterestSaved: return 1;
    default: return 0;
    }
}

ComparedRow rowOf(std::string label, std::optional<Plan> plan, ComparedItem item, const std::vector<Figure>& figures,
                  const std::string& sep)
{
    ComparedRow row{std::move(label), plan, item, {}};
    const bool periods = item == ComparedItem::Periods || item == ComparedItem::LastPeriod;
    std::vector<std::int64_t> values;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        ComparedCell cell{figures[i].text, {}, false};
        if (figures[i].value)
            values.push_back(*figures[i].value);
        if (i > 0 && figures[0].value && figures[i].value)
            if (const auto d = minus(*figures[i].value, *figures[0].value))
                cell.difference = differenceText(*d, periods, sep);
        row.cells.push_back(std::move(cell));
    }
    const int direction = better(item);
    if (direction != 0 && values.size() >= 2) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        if (*low != *high) {
            const std::int64_t best = direction < 0 ? *low : *high;
            for (std::size_t i = 0; i < figures.size(); ++i)
                row.cells[i].best = figures[i].value == best;
        }
    }
    return row;
}

std::string noteOf(const ScenarioEvaluation& e, const std::string& sep)
{
    if (e.notice)
        return *e.notice;
    if (e.error)
        return planErrorText(*e.error);
    std::string note;
    for (const ScenarioOutcome& o : e.plans) {
        std::string what;
        if (o.notice)
            what = refusedByPlanText(*o.notice);
        else if (o.error)
            what = planErrorText(*o.error);
        else if (o.schedule)
            what = unpaidText(*o.schedule, sep);
        if (!what.empty())
            note += (note.empty() ? "" : "；") + std::string(planName(o.plan)) + "：" + what;
    }
    return note;
}

}  // namespace

ScenarioComparison compareScenarios(const std::vector<ScenarioEvaluation>& columns, const std::string& sep)
{
    ScenarioComparison out;
    const auto loanRow = [&](const char* label, ComparedItem item) {
        std::vector<Figure> figures;
        for (const ScenarioEvaluation& e : columns)
            figures.push_back(loanFigure(e, item, sep));
        out.rows.push_back(rowOf(label, std::nullopt, item, figures, sep));
    };
    loanRow("贷款总额", ComparedItem::LoanAmount);
    loanRow("按揭期数", ComparedItem::Periods);
    loanRow("利率", ComparedItem::Rate);
    static constexpr std::array<std::pair<ComparedItem, const char*>, 7> kPlanItems{{
        {ComparedItem::FirstPayment, "首月月供"},
        {ComparedItem::HighestPayment, "最高月供"},
        {ComparedItem::TotalInterest, "利息合计"},
        {ComparedItem::TotalRepayment, "还款合计"},
        {ComparedItem::Prepayments, "提前还款合计"},
        {ComparedItem::LastPeriod, "最后一期"},
        {ComparedItem::InterestSaved, "节省利息"},
    }};
    for (const Plan plan : {Plan::EqualInstalment, Plan::Decreasing}) {
        const std::size_t p = plan == Plan::EqualInstalment ? 0 : 1;
        for (const auto& [item, name] : kPlanItems) {
            std::vector<Figure> figures;
            for (const ScenarioEvaluation& e : columns)
                figures.push_back(planFigure(e, e.plans[p], item, sep));
            out.rows.push_back(rowOf(std::string(planName(plan)) + " " + name, plan, item, figures, sep));
        }
    }
    for (const ScenarioEvaluation& e : columns)
        out.notes.push_back(noteOf(e, sep));
    return out;
}

}  // namespace CALC_ABI
}  // namespace calc
