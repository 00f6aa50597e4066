// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/scenario/fields.h"

#include <algorithm>

#include "calc/core/errors.h"
#include "calc/core/parse.h"
#include "calc/scenario/fieldtable.h"

namespace calc {
// Puts the typed 方案's fields and rows into the words that notices and labels show. Fields outside
// the lists get their names from the field table, walked by a small visitor; a row's fields are
// named from the row's number and a suffix, as the table gives them no name. The period and day
// labels go through the same date functions as the reading of the terms (loanDates, repricingDate,
// repricingPeriod), and stay empty while what they need does not read. Between calls only the
// newest field version is kept, computed once.
inline namespace CALC_ABI {

std::string prepaymentRowName(std::size_t row)
{
    return "第" + std::to_string(row + 1) + "笔提前还款";
}

std::string rateChangeRowName(std::size_t row)
{
    return "第" + std::to_string(row + 1) + "次利率调整";
}

namespace {

// The tick on a row counts only while the loan is combined, so one left set after combined is
// cleared has no effect. A row past the list's end is simply not provident, which lets the callers
// pass a row number unchecked.
bool providentRow(const ScenarioTexts& texts, std::size_t row)
{
    return texts.combined && row < texts.rateChanges.size() && texts.rateChanges[row].provident;
}

// A change of the LPR 方案's 基点.
bool spreadRow(const ScenarioTexts& texts, std::size_t row)
{
    return texts.rateKind == RateKind::Lpr && row < texts.rateChanges.size() && texts.rateChanges[row].basisPoints;
}

}  // namespace

std::string rateChangeRateName(const ScenarioTexts& texts, std::size_t row)
{
    // The provident test comes first: a row with both ticks set takes the provident part's rate,
    // and that part has no LPR or 基点.
    if (providentRow(texts, row))
        return "公积金贷款年利率";
    if (spreadRow(texts, row))
        return "基点";
    return texts.rateKind == RateKind::Lpr ? "LPR" : "年利率";
}

std::string rateChangeLabel(const ScenarioTexts& texts, std::size_t row)
{
    if (spreadRow(texts, row) && !providentRow(texts, row))
        return "基点";
    return texts.rateKind == RateKind::Lpr && !providentRow(texts, row) ? "LPR" : "年利率";
}

// Rows are compared by label, not by rate kind, so a change that keeps the meaning stays silent: a
// provident row reads 年利率 before and after. Only rows that both lists have are compared, and empty
// rates are passed over.
std::optional<std::string> rateKindNotice(const ScenarioTexts& before, const ScenarioTexts& after)
{
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.rateChanges.size() && i < before.rateChanges.size(); ++i)
        if (!after.rateChanges[i].rate.empty() && rateChangeLabel(before, i) != rateChangeLabel(after, i))
            changed.push_back(i);
    if (changed.empty())
        return std::nullopt;
    const std::size_t first = changed.front();
    std::string text = rateChangeRowName(first) + "的“" + after.rateChanges[first].rate + "”";
    // The count includes the row already named: three changed rows give the first one's text
    // followed by "等3个利率". The old and new meaning quoted below are the first row's.
    if (changed.size() > 1)
        text += "等" + std::to_string(changed.size()) + "个利率";
    return text + "原是" + rateChangeLabel(before, first) + "，现在是" + rateChangeLabel(after, first) + "，请检查";
}

namespace {

// Finds one field's name in the table.
struct NameOf : IgnoreFields {
    ScenarioField::Kind kind;
    std::string name;
    void take(const FieldInfo& f)
    {
        // The first match stays. Lists, ticks and choices fall to IgnoreFields, so a kind found
        // only in a row leaves the name empty.
        if (f.field == kind && name.empty())
            name = f.name;
    }
    template <typename T>
    void text(T&, const FieldInfo& f)
    {
        take(f);
    }
    template <typename T>
    void date(T&, const FieldInfo& f)
    {
        take(f);
    }
};

// The latest version any field of the table was added in.
struct NewestSince {
    int since = 1;
    void take(const FieldInfo& f) { since = std::max(since, f.since); }
    template <typename T>
    void text(T&, const FieldInfo& f)
    {
        take(f);
    }
    template <typename T>
    void flag(T&, const FieldInfo& f)
    {
        take(f);
    }
    template <typename T>
    void choice(T&, const FieldInfo& f)
    {
        take(f);
    }
    template <typename T>
    void month(T&, const FieldInfo& f)
    {
        take(f);
    }
    template <typename T>
    void date(T&, const FieldInfo& f)
    {
        take(f);
    }
    template <typename Rows, typename VisitRow>
    void rows(Rows&, const FieldInfo& f, VisitRow visitRow)
    {
        take(f);
        // The visited texts hold no rows, so an empty row is made here to walk the list's columns.
        // Without it a version raised only by a column would be missed.
        typename Rows::value_type row;
        visitRow(*this, row);
    }
};

}  // namespace

int newestFieldVersion()
{
    // The table is fixed at build time, so it is walked on the first call only.
    static const int newest = [] {
        NewestSince find;
        const ScenarioTexts none;
        visitScenarioFields(find, none);
        return find.since;
    }();
    return newest;
}

std::string scalarFieldName(ScenarioField::Kind kind)
{
    NameOf find{{}, kind, {}};
    const ScenarioTexts none;
    visitScenarioFields(find, none);
    return find.name;
}

std::string fieldName(const ScenarioTexts& texts, const ScenarioField& field)
{
    using F = ScenarioField;
    // Each field of a row needs its own case: the default looks in the table, which would give an
    // empty name for it.
    switch (field.kind) {
    case F::PrepaymentPeriod: return prepaymentRowName(field.row) + "的期数";
    case F::PrepaymentAmount: return prepaymentRowName(field.row) + "的金额";
    case F::PrepaymentEvery: return prepaymentRowName(field.row) + "的间隔期数";
    case F::PrepaymentTimes: return prepaymentRowName(field.row) + "的次数";
    case F::PrepaymentDate: return prepaymentRowName(field.row) + "的日期";
    case F::RateChangeStart:
        return rateChangeRowName(field.row) + (texts.repricing == RepricingBasis::ByPeriod ? "的期数" : "的年份");
    case F::RateChangeRate: return rateChangeRowName(field.row) + "的" + rateChangeRateName(texts, field.row);
    case F::RateChangeDate: return rateChangeRowName(field.row) + "的日期";
    default: return scalarFieldName(field.kind);
    }
}

std::optional<Date> firstDueOf(const ScenarioTexts& texts, const std::string& sep)
{
    const std::optional<LoanDates> dates = loanDates(texts, sep).dates;
    return dates ? std::optional(dates->firstDue) : std::nullopt;
}

std::string repricingLabel(const ScenarioTexts& texts, std::size_t row, std::int32_t periods, const std::string& sep)
{
    const RepricingBasis basis = texts.repricing;
    // An empty label means there is nothing to say yet; a date or year that reads but falls
    // outside the loan is said in words.
    if (row >= texts.rateChanges.size())
        return {};
    // A change on a date of its own: the period that holds it.
    if (texts.loanDate && !texts.rateChanges[row].date.empty()) {
        // A date of the row's own goes before the repricing basis, as it does when the terms are
        // read.
        const std::optional<LoanDates> dates = loanDates(texts, sep).dates;
        const std::optional<Date> on = readDate(texts.rateChanges[row].date);
        if (!dates || !on)
            return {};
        const std::int64_t k = dates->periodOf(*on);
        if (k < 1 || k > periods)
            return "不在还款期内";
        return "第" + std::to_string(k) + "期起";
    }
    if (basis == RepricingBasis::ByPeriod)
        return {};
    const std::string typed = readAsNumber(texts.rateChanges[row].start, sep);
    if (typed.empty())
        return {};
    std::int32_t year = 0;
    try {
        // A year still being typed may not be a whole number; the label then stays empty, and the
        // notice is left to the reading of the terms.
        year = parseInteger(typed);
    } catch (const CalcError&) {
        return {};
    }
    if (texts.loanDate) {
        const std::optional<LoanDates> dates = loanDates(texts, sep).dates;
        if (!dates)
            return {};
        const std::optional<RepricingDate> on = repricingDate(basis, *dates, year, texts.rules.days);
        if (!on || !on->within(periods))
            return "不在还款期内";
        return "第" + std::to_string(on->period) + "期起（" + dateText(on->on) + "）";
    }
    if (!texts.firstMonth)
        return {};
    // With a first month of 2027-03, repricing each January and the year 2028, this gives period
    // 11: March 2027 is period 1, January 2028 is ten months on.
    const std::optional<std::int32_t> k = repricingPeriod(basis, *texts.firstMonth, year, periods);
    return k ? "第" + std::to_string(*k) + "期起" : "不在还款期内";
}

std::string dateNotice(const std::string& name, const std::string& typed)
{
    return typed.empty() ? "没有输入" + name : name + "“" + typed + "”不是有效的日期（如2027-03-10）";
}

std::string firstDaysLabel(const ScenarioTexts& texts, const std::string& sep)
{
    const std::optional<Date> first = firstDueOf(texts, sep);
    if (!first)
        return {};
    // loanDate can be read here without a test: a first due date exists only when loanDates found
    // one. From March 10 to April 20 is 41 days by the calendar and 40 by 30/360.
    const std::string days = std::to_string(countDays(texts.rules.days, *texts.loanDate, *first));
    return (texts.rules.days == DayCount::Thirty360 ? "按30/360计" : "按日期") + days + "天";
}

std::string anniversaryLabel(const ScenarioTexts& texts)
{
    std::string label = "每满一年重定价";
    if (texts.loanDate)
        label += "（" + std::to_string(texts.loanDate->month) + "月" + std::to_string(texts.loanDate->day) + "日）";
    return label;
}

}  // namespace CALC_ABI
}  // namespace calc
