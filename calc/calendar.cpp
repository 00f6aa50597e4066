// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/calendar.h"

namespace calc {
inline namespace CALC_ABI {

std::string paymentMonth(YearMonth first, std::int64_t k)
{
    const std::int64_t index = std::int64_t(first.year) * 12 + (first.month - 1) + (k - 1);
    const std::int64_t month = index % 12 + 1;
    return std::to_string(index / 12) + (month < 10 ? "-0" : "-") + std::to_string(month);
}

}  // namespace CALC_ABI
}  // namespace calc
