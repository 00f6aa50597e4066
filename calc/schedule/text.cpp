// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/schedule/text.h"

#include "calc/core/format.h"

namespace calc {
// Turns schedule figures into the text of a table: amounts, rates, day counts, column titles,
// cells and the totals line. ScheduleColumns::of decides from the schedule which optional columns
// apply, and columns() lists them in display order. cellText and totalText then take one column at
// a time together with that same ScheduleColumns, since its flags also change what some cells say.
// The decimal separator is passed down to each function that writes an amount or a rate.
inline namespace CALC_ABI {

std::string formatCents(std::int64_t cents, const std::string& sep)
{
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose positive
    // counterpart does not fit in a signed one.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const auto fraction = static_cast<unsigned>(magnitude % 100);
    // The sign comes from the flag, because the whole part can be 0: -5 cents with \".\" gives
    // -0.05. The fraction is written digit by digit to keep its leading zero.
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += sep;
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return text;
}

std::string formatMoney(const Money& amount, const std::string& sep)
{
    // The mode is read from the amount itself, so no schedule is needed here.
    return amount.mode() == ScheduleMode::Exact ? FormatAmount(amount.exactYuan(), sep)
                                                : formatCents(amount.wholeCents(), sep);
}

std::string rateText(const Schedule& schedule, std::int64_t k, const std::string& sep)
{
    const RateStep* step = schedule.rateStep(k);
    // Without rate steps, or before the first of them, the text is empty.
    if (!step)
        return {};
    std::string text = percentText(step->rate, sep) + "%";
    if (step->provident)
        text += "/" + percentText(*step->provident, sep) + "%";
    return text;
}

ScheduleColumns ScheduleColumns::of(const Schedule& schedule, std::optional<YearMonth> firstMonth)
{
    const bool dated = schedule.dates().has_value();
    // A dated loan drops firstMonth, because its rows bring their own due dates; the two are never
    // both set in the result.
    return {dated ? std::nullopt : firstMonth, dated, schedule.hasDayCharges(), schedule.hasRateChanges(),
            schedule.hasPrepayments()};
}

std::string daysSpoken(const std::optional<DayCharge>& charge, const std::string& sep)
{
    if (!charge)
        return "整月计息";
    std::string text = "按日计息：";
    // The parts follow the order in which the days were charged: before a prepayment, at the old
    // rate, at the current rate. The first two appear only when they have days.
    if (charge->earlierDays > 0)
        text += "提前还款前" + std::to_string(charge->earlierDays) + "天按原剩余本金、";
    if (charge->oldRate && charge->oldDays > 0)
        text += std::to_string(charge->oldDays) + "天按原年利率" + percentText(*charge->oldRate, sep) + "%、";
    text += std::to_string(charge->days) + "天按年利率" + percentText(charge->rate, sep) + "%，日利率为年利率÷360";
    if (charge->deferred)
        text += "；这些天的利息在下一还款日收取";
    return text;
}

std::string daysText(const std::optional<DayCharge>& charge)
{
    if (!charge)
        return {};
    std::string text = charge->earlierDays > 0 ? std::to_string(charge->earlierDays) + "+" : std::string();
    // With 5 earlier days, 10 at the old rate and 16 at the current one the text is 5+10+16;
    // without an old rate it is 5+16.
    if (charge->oldRate && charge->oldDays > 0)
        return text + std::to_string(charge->oldDays) + "+" + std::to_string(charge->days);
    return text + std::to_string(charge->days);
}

std::vector<Column> ScheduleColumns::columns() const
{
    std::vector<Column> c{Column::Period};
    // Either source of dates brings in the column: a first month to count from, or the due dates
    // of a dated loan.
    if (firstMonth || dated)
        c.push_back(Column::Date);
    if (days)
        c.push_back(Column::Days);
    if (rates)
        c.push_back(Column::Rate);
    c.insert(c.end(), {Column::Payment, Column::Principal, Column::Interest});
    if (prepayments)
        c.push_back(Column::Prepayment);
    c.push_back(Column::Balance);
    return c;
}

const char* columnTitle(Column column)
{
    switch (column) {
    case Column::Period: return "期数";
    case Column::Date: return "还款日期";
    case Column::Days: return "计息天数";
    case Column::Rate: return "年利率";
    case Column::Payment: return "月供";
    case Column::Principal: return "本金";
    case Column::Interest: return "利息";
    case Column::Prepayment: return "提前还款";
    case Column::Balance: return "剩余本金";
    }
    return "";
}

std::string cellText(const Schedule& schedule, const ScheduleRow& row, Column column, const ScheduleColumns& columns,
                     const std::string& sep)
{
    switch (column) {
    case Column::Period: return row.prepaymentLine ? "提前还款" : std::to_string(row.period);
    case Column::Date:
        // A date on the row takes precedence; the month counted from firstMonth is used only when
        // there is none, and without either the cell is blank.
        if (row.date)
            return dateText(*row.date);
        return columns.firstMonth ? paymentMonth(*columns.firstMonth, row.period) : std::string();
    case Column::Days: return daysText(row.charge);
    case Column::Rate:
        // A period a repricing date splits: the old rate's days, then the new one's.
        if (row.charge && row.charge->oldRate && row.charge->oldDays > 0 && schedule.rateStep(row.period) &&
            !schedule.rateStep(row.period)->provident)
            return percentText(*row.charge->oldRate, sep) + "%→" + percentText(row.charge->rate, sep) + "%";
        // Reached by ordinary periods, and also by a split period of a combined loan: the charge
        // holds a single pair of rates, while rateText can show both parts.
        return rateText(schedule, row.period, sep);
    // A prepayment line's payment is a zero that stands for none, so the cell stays blank.
    case Column::Payment: return row.prepaymentLine ? std::string() : formatMoney(row.payment, sep);
    case Column::Principal: return formatMoney(row.principal, sep);
    case Column::Interest: return formatMoney(row.interest, sep);
    case Column::Prepayment: return formatMoney(row.prepayment, sep);
    case Column::Balance: return formatMoney(row.balance, sep);
    }
    return {};
}

std::string totalText(const ScheduleTotals& totals, Column column, const ScheduleColumns& columns,
                      const std::string& sep)
{
    switch (column) {
    case Column::Period: return "合计";
    // When the prepayment column is shown, this cell and the principal below leave out what that
    // column already counts, so each total matches the cells above it.
    case Column::Payment: return formatMoney(columns.prepayments ? totals.regularRepayment : totals.repayment, sep);
    case Column::Principal: return formatMoney(columns.prepayments ? totals.regularPrincipal : totals.principal, sep);
    case Column::Interest: return formatMoney(totals.interest, sep);
    case Column::Prepayment: return formatMoney(totals.prepaid, sep);
    // The date, days, rate and balance columns have no meaningful sum and stay blank.
    default: return {};
    }
}

}  // namespace CALC_ABI
}  // namespace calc
