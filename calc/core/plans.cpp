// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/core/plans.h"

#include <array>
#include <vector>

namespace calc {
inline namespace CALC_ABI {

double equalGrowth(std::int32_t periods, Extended rate)
{
    // A loan whose rate changes asks for the growth again at every change,
    // for each number rule and for the comparison without prepayments: the
    // powers of (1 + rate) are kept for a few rates, each formed by the same
    // loop (so the same to the bit), up to the longest 方案 term.
    constexpr std::int32_t kMostKept = 100'000;
    struct Powers {
        Extended rate = 0;
        std::vector<double> growth;
    };
    thread_local std::array<Powers, 4> kept;
    thread_local std::size_t replace = 0;
    if (periods <= 0)
        return 1.0;
    if (periods > kMostKept) {
        double growth = 1.0;
        for (std::int32_t i = 0; i < periods; ++i)
            growth = storeDouble((1 + rate) * Extended(growth));
        return growth;
    }
    Powers* powers = nullptr;
    for (Powers& p : kept)
        if (!p.growth.empty() && p.rate == rate)
            powers = &p;
    if (!powers) {
        powers = &kept[replace++ % kept.size()];
        powers->rate = rate;
        powers->growth.assign(1, 1.0);
    }
    std::vector<double>& growth = powers->growth;
    while (growth.size() <= static_cast<std::size_t>(periods))
        growth.push_back(storeDouble((1 + rate) * Extended(growth.back())));
    return growth[static_cast<std::size_t>(periods)];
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
