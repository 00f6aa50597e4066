// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/plans.h"

namespace calc {
inline namespace CALC_ABI {

double equalGrowth(std::int32_t periods, Extended rate)
{
    double growth = 1.0;
    for (std::int32_t i = 0; i < periods; ++i)
        growth = storeDouble((1 + rate) * Extended(growth));
    return growth;
}

double equalPayment(Extended loan, double growth, Extended rate)
{
    const Extended g = growth;
    return storeDouble((loan * rate) * divide(g, g - 1));
}

double equalPaymentAt(Extended loan, std::int32_t periods, double rate)
{
    if (rate == 0)
        return storeDouble(divide(loan, Extended(periods)));
    return equalPayment(loan, equalGrowth(periods, rate), rate);
}

double equalTotalRepayment(const TLoanInputs& in, const TLoanFigures& f, double payment)
{
    return storeDouble(Extended(in.Periods) * Extended(payment) + f.DownPayment());
}

double equalTotalInterest(const TLoanFigures& f, double totalRepayment)
{
    return storeDouble((Extended(totalRepayment) - Extended(f.LoanAmount)) - f.DownPayment());
}

double decreasingPrincipal(Extended loan, std::int32_t periods)
{
    return storeDouble(divide(loan, Extended(periods)));
}

double decreasingPayment(Extended loan, std::int32_t periods, double principal, std::int64_t k, Extended rate)
{
    return storeDouble(divide(loan, Extended(periods)) + (loan - Extended(k - 1) * Extended(principal)) * rate);
}

double decreasingInterest(Extended loan, double principal, std::int64_t k, Extended rate)
{
    return storeDouble((loan - Extended(k - 1) * Extended(principal)) * rate);
}

double decreasingBalance(Extended loan, double principal, std::int64_t k)
{
    return storeDouble(loan - Extended(k) * Extended(principal));
}

double decreasingDecrease(double firstPayment, double principal, std::int32_t periods)
{
    return storeDouble(divide(Extended(firstPayment) - Extended(principal), Extended(periods)));
}

double decreasingTotalInterest(std::int32_t periods, double decrease)
{
    // 1 + 2 + ... + Periods, in 64 bits so that long plans do not wrap.
    const std::int64_t n = periods > 0 ? periods : 0;
    const std::int64_t periodSum = n * (n + 1) / 2;
    return storeDouble(Extended(periodSum) * Extended(decrease));
}

}  // namespace CALC_ABI
}  // namespace calc
