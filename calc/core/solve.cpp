// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/core/solve.h"

#include <cmath>

namespace calc {
inline namespace CALC_ABI {

long double annuityPayment(long double loan, long double rate, long double periods)
{
    return rate == 0 ? loan / periods : loan * rate / (1 - std::pow(1 + rate, -periods));
}

long double annuityLoan(long double payment, long double rate, long double periods)
{
    return rate == 0 ? payment * periods : payment * (1 - std::pow(1 + rate, -periods)) / rate;
}

std::optional<long double> annuityPeriods(long double loan, long double payment, long double rate)
{
    if (payment <= 0 || loan < 0)
        return std::nullopt;
    if (rate == 0)
        return loan / payment;
    const long double left = 1 - loan * rate / payment;
    if (!(left > 0))
        return std::nullopt;
    return -std::log(left) / std::log(1 + rate);
}

std::optional<long double> annuityRate(long double loan, long double payment, long double periods, long double highest)
{
    if (payment * periods < loan)
        return std::nullopt;
    if (payment * periods == loan)
        return 0.0L;
    if (annuityPayment(loan, highest, periods) < payment)
        return std::nullopt;
    // The payment rises with the rate.
    return bisect([&](long double r) { return annuityPayment(loan, r, periods) - payment; }, 0, highest, 200, true);
}

}  // namespace CALC_ABI
}  // namespace calc
