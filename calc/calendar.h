// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The month of each payment, once the first payment's month is known.

#include <cstdint>
#include <string>

#include "calc/errors.h"  // CALC_ABI

namespace calc {
inline namespace CALC_ABI {

struct YearMonth {
    int year = 0;
    int month = 1;  // 1…12
    bool operator==(const YearMonth&) const = default;
};

// The year-month of payment k (k = 1 is first) as the 还款日期 column shows
// it: "2027-03".
std::string paymentMonth(YearMonth first, std::int64_t k);

}  // namespace CALC_ABI
}  // namespace calc
