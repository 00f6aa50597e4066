// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan prime rate (贷款市场报价利率) as published since the reform of
// 2019-08-20, and the provident fund's rates: what a dated 方案 suggests
// for each repricing, the user's own months added to the table.

#include <optional>
#include <vector>

#include "calc/schedule/calendar.h"
#include "calc/schedule/rate.h"

namespace calc {
inline namespace CALC_ABI {

// A publication: from date on, the 1-year and the 5-year LPR, per cent.
struct LprFixing {
    Date date;
    DecimalRate oneYear;
    DecimalRate fiveYear;
};

// Every change published, oldest first.
const std::vector<LprFixing>& publishedLpr();
// The last publication the table was checked against: after it, the user
// types the LPR.
Date lprCheckedOn();

// The LPR in force before on (the latest published before it), the 5-year
// one for a loan over five years; added: the user's own months, merged in
// (a month of its own wins). None before the table or after the month it
// was last checked, unless the user added one there.
std::optional<DecimalRate> lprBefore(Date on, bool overFiveYears, const std::vector<LprFixing>& added = {});

// The national adjustments of existing first-home loans' rates: on each
// date the 基点 of a loan changed (the bank's letter says to what).
const std::vector<Date>& nationalAdjustments();

// The provident fund's rates in force since 2025-05-08: first home 2.1 %
// up to five years, 2.6 % over; a second home 2.525 % and 3.075 %.
Date providentRatesSince();
DecimalRate providentRate(bool overFiveYears, bool secondHome = false);

}  // namespace CALC_ABI
}  // namespace calc
