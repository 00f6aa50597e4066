// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of a schedule's figures, made at the edge from the named figures:
// each amount by one formatter (FormatAmount in exact mode, the cents
// themselves in whole-cent mode), and the columns the table, the CSV file and
// the pages share.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/core/money.h"
#include "calc/schedule/calendar.h"
#include "calc/schedule/schedule.h"

namespace calc {
inline namespace CALC_ABI {

// An amount as every table and summary shows it: "1234.05", the locale's
// separator.
std::string formatMoney(const Money& amount, const std::string& decimalSeparator);
// Cents as shown: "-1234.05".
std::string formatCents(std::int64_t cents, const std::string& decimalSeparator);

// 年利率 of row k as the table shows it: "3.3%" ("3.3%/3.1%" for a combined
// loan's parts); empty without rate steps.
std::string rateText(const Schedule& schedule, std::int64_t k, const std::string& decimalSeparator);

// A table's columns: the five every schedule has, with 还款日期 when a first
// payment month is given or the loan is dated (the full date), 计息天数 when
// any line's interest is by days, 年利率 when the rate changes, 提前还款 when
// the schedule has prepayments.
enum class Column { Period, Date, Days, Rate, Payment, Principal, Interest, Prepayment, Balance };

struct ScheduleColumns {
    std::optional<YearMonth> firstMonth;  // dates the rows
    bool dated = false;  // full dates
    bool days = false;
    bool rates = false;
    bool prepayments = false;

    // The columns a schedule is shown with under a first month.
    static ScheduleColumns of(const Schedule& schedule, std::optional<YearMonth> firstMonth);
    // 期数, [还款日期], [计息天数], [年利率], 月供, 本金, 利息, [提前还款], 剩余本金.
    std::vector<Column> columns() const;
    bool operator==(const ScheduleColumns&) const = default;
};

// 计息天数 as the table shows it: "41", "12+18" (at the old rate and the
// new); empty for a whole month.
std::string daysText(const std::optional<DayCharge>& charge);
// The same as a screen reader and the tool tip say it:
// "按日计息：12天按原年利率3.6%、18天按年利率3.3%，日利率为年利率÷360".
std::string daysSpoken(const std::optional<DayCharge>& charge, const std::string& separator);
// What the 计息天数 column holds, for its heading's tool tip.
inline constexpr const char* kDaysColumnHelp =
    "计息天数：本期按日计息的天数（日利率为年利率÷360），空白为整月按月利率计息；"
    "“12+18”为重定价日前按原利率12天、之后按新利率18天";

// "期数", "还款日期", …
const char* columnTitle(Column column);
// What row shows under column.
std::string cellText(const Schedule& schedule, const ScheduleRow& row, Column column, const ScheduleColumns& columns,
                     const std::string& decimalSeparator);
// The totals line: "合计" under 期数, each total under its column (with
// prepayments the columns' own sums), nothing under the others.
std::string totalText(const ScheduleTotals& totals, Column column, const ScheduleColumns& columns,
                      const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
