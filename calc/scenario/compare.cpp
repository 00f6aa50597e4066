// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/scenario/compare.h"

#include <algorithm>
#include <limits>

#include "calc/core/format.h"
#include "calc/scenario/summary.h"
#include "calc/schedule/text.h"

namespace calc {
// Lays evaluated columns side by side as table rows, then sums the table up in a sentence. For
// each row, compareScenarios takes one Figure per column from loanFigure or planFigure and hands
// them to rowOf, which measures against column 0 and ranks. comparisonVerdict works from the
// finished table alone, so its names must follow the same column order. A missing number stays an
// empty optional from Figure to cell, and differences, ranking and verdict all pass over it.
inline namespace CALC_ABI {

namespace {

constexpr const char* kNone = "—";

// A figure as shown, and the number it is compared by: its cents, or its
// periods.
struct Figure {
    // The default Figure is the dash without a value. Text without a value, as for the rate, is
    // displayed but takes no part in differences or ranking.
    std::string text = kNone;
    std::optional<std::int64_t> value;
};

Figure money(const Money& amount, const std::string& sep)
{
    return {formatMoney(amount, sep), amount.shownCents()};
}

Figure money(const std::optional<Money>& amount, const std::string& sep)
{
    return amount ? money(*amount, sep) : Figure{};
}

// p indexes planFigures and must mean the same plan as in evaluate: 0 for equal instalments, 1 for
// decreasing. A plan that was refused or failed has no entry there, so its cells show the dash.
Figure planFigure(const Evaluation& e, std::size_t p, ComparedItem item, const std::string& sep)
{
    if (!e.built() || !e.planFigures[p])
        return {};
    const PlanFigures& f = *e.planFigures[p];
    switch (item) {
    case ComparedItem::FirstPayment: return money(f.firstPayment, sep);
    case ComparedItem::HighestPayment: return money(f.highestPayment, sep);
    case ComparedItem::TotalInterest: return f.totals ? money(f.totals->interest, sep) : Figure{};
    case ComparedItem::TotalRepayment: return f.totals ? money(f.totals->repayment, sep) : Figure{};
    case ComparedItem::Prepayments: return money(f.prepaid, sep);
    // With 120 periods the text is 第120期, followed by the month in brackets when a first month is
    // set; the value is 120, so differences count periods.
    case ComparedItem::LastPeriod: {
        if (f.periods < 1)
            return {};
        std::string text = "第" + std::to_string(f.periods) + "期";
        if (e.texts.firstMonth)
            text += "（" + paymentMonth(*e.texts.firstMonth, f.periods) + "）";
        return {text, f.periods};
    }
    case ComparedItem::InterestSaved: return money(f.interestSaved, sep);
    default: return {};
    }
}

// Needs only a loan that was read, so a column whose 方案 was refused still shows amount and
// periods. The rate also waits for termsRead, because its text comes from the terms.
Figure loanFigure(const Evaluation& e, ComparedItem item, const std::string& sep)
{
    if (!e.loanRead)
        return {};
    switch (item) {
    case ComparedItem::LoanAmount: return money(Money::exact(Extended(e.figures.LoanAmount)), sep);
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
    // Each bound is computed where it cannot overflow: kMin + b with b positive, kMax + b with b
    // negative. For a = 0 and b = kMin, kMax + b is -1, 0 exceeds it, and there is no result.
    if ((b > 0 && a < kMin + b) || (b < 0 && a > kMax + b))
        return std::nullopt;
    return a - b;
}

std::string differenceText(std::int64_t d, bool periods, const std::string& sep)
{
    // Only the plus is added here, as a negative number brings its own minus: 10567 cents gives
    // +105.67, -120 periods gives -120期.
    const std::string sign = d > 0 ? "+" : "";
    return periods ? sign + std::to_string(d) + "期" : sign + formatCents(d, sep);
}

// The direction in which a row's value is better, or none.
int better(ComparedItem item)
{
    // -1 means lower is better, 0 leaves the row unranked; rowOf would take a positive value as
    // higher is better.
    switch (item) {
    case ComparedItem::FirstPayment:
    case ComparedItem::HighestPayment:
    case ComparedItem::TotalInterest:
    case ComparedItem::TotalRepayment: return -1;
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
        ComparedCell cell{figures[i].text, {}, false, figures[i].value};
        if (figures[i].value)
            values.push_back(*figures[i].value);
        // Column 0 is the baseline: if it has no value, the whole row goes without differences,
        // though its other columns can still be ranked.
        if (i > 0 && figures[0].value && figures[i].value)
            if (const auto d = minus(*figures[i].value, *figures[0].value))
                cell.difference = differenceText(*d, periods, sep);
        row.cells.push_back(std::move(cell));
    }
    const int direction = better(item);
    // Values 500, none, 300, 300 give low 300 and high 500, so the last two columns are marked;
    // the empty one never equals a number. With 300 and 300 nothing is marked.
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

std::string noteOf(const Evaluation& e, const std::string& sep)
{
    if (e.notice)
        return *e.notice;
    if (e.error)
        return planErrorText(*e.error);
    if (e.refusal)
        return e.refusal->notice;
    std::string note;
    // evaluate sets a notice, error or refusal whenever it stops early, so this loop sees finished
    // plans. Each must be refused, failed or built, since the last branch dereferences built()
    // unchecked.
    for (const ScenarioOutcome& o : e.plans) {
        std::string what;
        if (const PlanRefused* refused = o.refused())
            what = refusedByPlanText(refused->notice);
        else if (const PlanFailed* failed = o.failed())
            what = planErrorText(failed->error);
        else
            what = unpaidText(o.built()->schedule, sep);
        if (!what.empty())
            note += (note.empty() ? "" : "；") + std::string(planName(o.plan)) + "：" + what;
    }
    return note;
}

}  // namespace

ScenarioComparison compareScenarios(const std::vector<Evaluation>& columns, const std::string& sep)
{
    // The row set is fixed, 3 for the loan and 7 for each of two plans, so even an empty list of
    // columns gives 17 rows, without cells.
    ScenarioComparison out;
    const auto loanRow = [&](const char* label, ComparedItem item) {
        std::vector<Figure> figures;
        for (const Evaluation& e : columns)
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
            for (const Evaluation& e : columns)
                figures.push_back(planFigure(e, p, item, sep));
            out.rows.push_back(rowOf(planFullName(plan) + " " + name, plan, item, figures, sep));
        }
    }
    // A note is pushed even when empty, so notes[c] belongs to column c.
    for (const Evaluation& e : columns)
        out.notes.push_back(noteOf(e, sep));
    return out;
}

std::string comparisonVerdict(const ScenarioComparison& comparison, const std::vector<std::string>& names,
                              const std::string& sep)
{
    std::vector<std::string> parts;
    for (const ComparedRow& row : comparison.rows) {
        if (row.item != ComparedItem::TotalInterest || !row.plan)
            continue;
        std::vector<std::size_t> order;
        // order holds column indices, not values, so that it can reach both cells and names;
        // columns without a figure or a name are left out.
        for (std::size_t c = 0; c < row.cells.size() && c < names.size(); ++c)
            if (row.cells[c].value)
                order.push_back(c);
        if (order.size() < 2)
            continue;
        // Stable, so among equal figures the leftmost column is named first. Cents 90000, 70000,
        // 75000 order the columns as 1, 2, 0, and the gap is 5000, shown as 50.00.
        std::stable_sort(order.begin(), order.end(),
                         [&row](std::size_t a, std::size_t b) { return *row.cells[a].value < *row.cells[b].value; });
        const ComparedCell& least = row.cells[order[0]];
        const ComparedCell& second = row.cells[order[1]];
        const std::string what = planFullName(*row.plan) + "利息合计";
        const std::optional<std::int64_t> gap = minus(*second.value, *least.value);
        if (!gap)
            continue;
        if (*gap == 0)
            parts.push_back(what + "最少：" + names[order[0]] + "与" + names[order[1]] + "相同");
        else
            parts.push_back(what + "最少：" + names[order[0]] + "，比第二少的" + names[order[1]] + "少 " +
                            formatCents(*gap, sep) + " 元");
    }
    if (parts.empty())
        return {};
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "；") + p;
    return out + "。";
}

}  // namespace CALC_ABI
}  // namespace calc
