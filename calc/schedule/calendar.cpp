// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/schedule/calendar.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace calc {
// Converts dates to and from text and does the date arithmetic behind a loan's due dates. Text is
// read either in one strict form or in the looser forms people type, and both readers give a date
// only if the calendar has it. Month steps go through a running month count and are then held to
// the month's last day, while day steps go through a serial day number. LoanDates forms due dates
// from the first one and reverses that to find the period a date falls in.
inline namespace CALC_ABI {

namespace {

std::chrono::sys_days daysOf(Date d)
{
    using namespace std::chrono;
    return sys_days{year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)}};
}

}  // namespace

std::string paymentMonth(YearMonth first, std::int64_t k)
{
    // Months are counted from zero, so the carry into a new year is plain division: 2026-11 with k
    // = 3 gives 24312 + 10 + 2 = 24324, which is year 2027, month 1.
    const std::int64_t index = std::int64_t(first.year) * 12 + (first.month - 1) + (k - 1);
    const std::int64_t month = index % 12 + 1;
    return std::to_string(index / 12) + (month < 10 ? "-0" : "-") + std::to_string(month);
}

std::optional<Date> parseDate(const std::string& text)
{
    // Four digits, "-", two, "-", two.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // A character that is no digit gives -1, which the range checks below turn away.
    const auto number = [&text](std::size_t from, std::size_t count) {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 0 || m < 1 || m > 12 || d < 1)
        return std::nullopt;
    using namespace std::chrono;
    if (!year_month_day{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}.ok())
        return std::nullopt;
    return Date{y, m, d};
}

namespace {

std::optional<Date> realDate(int y, int m, int d)
{
    using namespace std::chrono;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    if (!year_month_day{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}.ok())
        return std::nullopt;
    return Date{y, m, d};
}

}  // namespace

std::optional<Date> readDate(const std::string& typed)
{
    // Runs of digits, full-width ones (U+FF10…FF19, EF BC 90…99) as ASCII;
    // anything between them is a separator, but only the ones dates take.
    std::vector<std::string> numbers{""};
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c >= '0' && c <= '9') {
            numbers.back() += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c == 0xEF && i + 2 < typed.size() && static_cast<unsigned char>(typed[i + 1]) == 0xBC &&
            static_cast<unsigned char>(typed[i + 2]) >= 0x90 && static_cast<unsigned char>(typed[i + 2]) <= 0x99) {
            numbers.back() += static_cast<char>('0' + (static_cast<unsigned char>(typed[i + 2]) - 0x90));
            i += 3;
            continue;
        }
        // The bytes to skip: one for an ASCII separator, the whole UTF-8 sequence for a wide one,
        // so the next pass starts on a character boundary.
        std::size_t length = 1;
        bool separator = c == '-' || c == '/' || c == '.' || c == ' ';
        for (const char* wide : {"年", "月", "日", "－", "／", "．", "　", "号"})
            if (typed.compare(i, std::strlen(wide), wide) == 0) {
                length = std::strlen(wide);
                separator = true;
            }
        if (!separator)
            return std::nullopt;
        // A new run opens only after a filled one, so leading or repeated separators leave no
        // empty entries between the numbers.
        if (!numbers.back().empty())
            numbers.emplace_back();
        i += length;
    }
    // A closing separator opens a run that stays empty: "2027年3月10日" leaves 2027, 3, 10 and an
    // empty string, dropped here so that the count is three.
    if (numbers.back().empty())
        numbers.pop_back();
    const auto value = [](const std::string& digits) { return digits.size() > 4 ? -1 : std::stoi(digits); };
    if (numbers.size() == 1 && numbers[0].size() == 8)
        return realDate(std::stoi(numbers[0].substr(0, 4)), std::stoi(numbers[0].substr(4, 2)),
                        std::stoi(numbers[0].substr(6, 2)));
    if (numbers.size() != 3 || numbers[0].size() != 4 || numbers[1].size() > 2 || numbers[2].size() > 2)
        return std::nullopt;
    return realDate(value(numbers[0]), value(numbers[1]), value(numbers[2]));
}

std::string dateText(Date d)
{
    const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    std::string year = std::to_string(d.year);
    // Padded to four digits, the length parseDate requires.
    if (year.size() < 4)
        year.insert(0, 4 - year.size(), '0');
    return year + "-" + two(d.month) + "-" + two(d.day);
}

std::int64_t daysBetween(Date a, Date b)
{
    return (daysOf(b) - daysOf(a)).count();
}

std::int64_t days360(Date a, Date b)
{
    // 2021-12-27 to 2022-01-01 is 360 × 1 + 30 × (1 − 12) + (1 − 27) = 4.
    return 360 * (std::int64_t(b.year) - a.year) + 30 * (b.month - a.month) +
           (std::min(b.day, 30) - std::min(a.day, 30));
}

Date addDays(Date date, std::int64_t days)
{
    const std::chrono::year_month_day ymd(daysOf(date) + std::chrono::days(days));
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

Date dayOfMonth(int y, int m, int d)
{
    using namespace std::chrono;
    const year_month_day_last last{year{y} / month{static_cast<unsigned>(m)} / std::chrono::last};
    const int lastDay = static_cast<int>(static_cast<unsigned>(last.day()));
    return {y, m, d < lastDay ? d : lastDay};
}

Date addMonths(Date date, std::int64_t months, int day)
{
    const std::int64_t index = std::int64_t(date.year) * 12 + (date.month - 1) + months;
    // Rounds down for a negative index too, so the month stays in 1…12: index -1 gives year -1 and
    // month 12, where plain division would give year 0.
    const auto y = static_cast<int>(index >= 0 ? index / 12 : -((-index + 11) / 12));
    const auto m = static_cast<int>(index - std::int64_t(y) * 12) + 1;
    return dayOfMonth(y, m, day);
}

Date anniversary(Date date, int y)
{
    return dayOfMonth(y, date.month, date.day);
}

Date LoanDates::due(std::int64_t k) const
{
    if (k <= 0)
        return loanDate;
    // The first due date stands as given, even off payDay. Later ones count from its month with
    // payDay itself, so a short month does not shift the rest: payDay 31 gives 28 February, then
    // 31 March.
    return k == 1 ? firstDue : addMonths(firstDue, k - 1, payDay);
}

std::int64_t LoanDates::periodOf(Date date) const
{
    if (date < loanDate)
        return 0;
    if (date < firstDue)
        return 1;
    // Months from the first due date, then the one step the day may need.
    std::int64_t k = (std::int64_t(date.year) - firstDue.year) * 12 + (date.month - firstDue.month) + 1;
    while (k > 1 && date < due(k - 1))
        --k;
    // A date on a due date belongs to the next period. With due dates on the 10th from 2027-03-10,
    // 2027-04-20 starts at k = 2, is past 04-10, and ends at 3.
    while (!(date < due(k)))
        ++k;
    return k;
}

}  // namespace CALC_ABI
}  // namespace calc
