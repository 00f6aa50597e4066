// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/schedule/lpr.h"

#include <algorithm>

namespace calc {
// Holds the published loan prime rates and provident fund rates as fixed tables and picks the one
// that applies. A lookup takes the latest publication before a date, lets the user's entries
// override the table, and gives none where the date lies too far past the last known publication.
inline namespace CALC_ABI {

namespace {

constexpr DecimalRate percent(std::int64_t hundredths)
{
    return {hundredths, 2};
}

}  // namespace

const std::vector<LprFixing>& publishedLpr()
{
    // Must stay oldest first: lprBefore keeps the last match in its loop.
    static const std::vector<LprFixing> table{
        {{2019, 8, 20}, percent(425), percent(485)},  {{2019, 9, 20}, percent(420), percent(485)},
        {{2019, 11, 20}, percent(415), percent(480)}, {{2020, 2, 20}, percent(405), percent(475)},
        {{2020, 4, 20}, percent(385), percent(465)},  {{2021, 12, 20}, percent(380), percent(465)},
        {{2022, 1, 20}, percent(370), percent(460)},  {{2022, 5, 20}, percent(370), percent(445)},
        {{2022, 8, 22}, percent(365), percent(430)},  {{2023, 6, 20}, percent(355), percent(420)},
        {{2023, 8, 21}, percent(345), percent(420)},  {{2024, 2, 20}, percent(345), percent(395)},
        {{2024, 7, 22}, percent(335), percent(385)},  {{2024, 10, 21}, percent(310), percent(360)},
        {{2025, 5, 20}, percent(300), percent(350)},
    };
    return table;
}

Date lprCheckedOn()
{
    // Moving this date on without adding the changes published up to it would make lprBefore
    // return an outdated rate as known.
    return {2026, 10, 20};
}

std::optional<DecimalRate> lprBefore(Date on, bool overFiveYears, const std::vector<LprFixing>& added)
{
    const std::vector<LprFixing>& table = publishedLpr();
    const LprFixing* latest = nullptr;
    for (const LprFixing& f : table)
        if (f.date < on)
            latest = &f;
    // The user's months count where they are the latest before the date.
    for (const LprFixing& f : added)
        if (f.date < on && (!latest || !(f.date < latest->date)))
            latest = &f;
    if (!latest)
        return std::nullopt;
    // Past the next publication after the last check (on the 20th, or the
    // next working day) the LPR is not known, unless the user added it.
    Date known = lprCheckedOn();
    for (const LprFixing& f : added)
        known = std::max(known, f.date);
    // Without added months the limit is 2026-11-20, itself still answered; from the next day on
    // there is none.
    if (addMonths(known, 1, 20) < on)
        return std::nullopt;
    return overFiveYears ? latest->fiveYear : latest->oneYear;
}

const std::vector<Date>& nationalAdjustments()
{
    static const std::vector<Date> dates{{2023, 9, 25}, {2024, 10, 25}};
    return dates;
}

Date providentRatesSince()
{
    return {2025, 5, 8};
}

DecimalRate providentRate(bool overFiveYears, bool secondHome)
{
    // Three decimals, which percent() cannot hold: 3075 at scale 3 is 3.075 %.
    if (secondHome)
        return overFiveYears ? DecimalRate{3075, 3} : DecimalRate{2525, 3};
    return overFiveYears ? percent(260) : percent(210);
}

}  // namespace CALC_ABI
}  // namespace calc
