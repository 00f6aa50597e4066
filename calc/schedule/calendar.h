// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calendar of a loan's payments: the month of each payment once the
// first payment's month is known; and, for a dated loan, the 放款日, the
// 每月还款日 and the due date of each period, as banks keep them (a month
// without the 还款日 pays on its last day).

#include <cstdint>
#include <optional>
#include <string>

#include "calc/core/errors.h"  // CALC_ABI

namespace calc {
inline namespace CALC_ABI {

// The years a 方案's dates may fall in: its 首次还款年月, 放款日,
// 首次还款日 and a prepayment's date; one range, said wherever a date is
// typed or read.
inline constexpr int kEarliestYear = 1990;
inline constexpr int kLatestYear = 2100;

struct YearMonth {
    int year = 0;
    int month = 1;  // 1…12
    bool operator==(const YearMonth&) const = default;
};

// The year-month of payment k (k = 1 is first) as the 还款日期 column shows
// it: "2027-03".
std::string paymentMonth(YearMonth first, std::int64_t k);

struct Date {
    int year = 2000;
    int month = 1;  // 1…12
    int day = 1;  // 1…31, a day the month has
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};

// "2027-03-10", a real date; none for any other text.
std::optional<Date> parseDate(const std::string& text);
// A date as people type it: "2027-03-10", "2027-3-10", "2027/03/10",
// "2027.3.10", "20270310", "2027年3月10日", in full-width digits too; a
// real date only (2026-02-30 is none).
std::optional<Date> readDate(const std::string& typed);
// "2027-03-10".
std::string dateText(Date date);
// Days from a (counted) to b (not counted): 2027-03-10 → 2027-04-20 is 41.
std::int64_t daysBetween(Date a, Date b);
// The days from a to b as banks count by 30E/360: every month 30 days, the
// 31st counted as the 30th. 2021-12-27 → 2022-01-01 is 4.
std::int64_t days360(Date a, Date b);
// The date days after date (negative: before).
Date addDays(Date date, std::int64_t days);
// The day of month in year-month, or the month's last day where it has
// none: 31 in February 2028 is the 29th.
Date dayOfMonth(int year, int month, int day);
// The same day in the month that is months after date's (negative: before),
// or that month's last day.
Date addMonths(Date date, std::int64_t months, int day);
// The date's anniversary in year (29 February: the 28th where there is none).
Date anniversary(Date date, int year);

// A dated loan's calendar: drawn on loanDate, paid on payDay each month,
// first on firstDue.
struct LoanDates {
    Date loanDate;
    int payDay = 1;
    Date firstDue;

    // Due date k (k = 1 is first; 0 is the 放款日).
    Date due(std::int64_t k) const;
    // The period whose span [due(k − 1), due(k)) holds date; 0 before the
    // 放款日.
    std::int64_t periodOf(Date date) const;
};

}  // namespace CALC_ABI
}  // namespace calc
