// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The annuity equation, payment = loan × r ÷ (1 − (1 + r)^−n), solved for
// each of its unknowns, and one bracketed root-finder for what has no
// closed form (an internal rate of return, a break-even return). In long
// double: these answer a buyer's questions about a loan (the largest it
// can carry, the rate a quoted payment implies), not the schedules' cents.

#include <optional>

#include "calc/core/errors.h"  // CALC_ABI

namespace calc {
inline namespace CALC_ABI {

// At a rate of 0 a loan is repaid in n equal parts.
long double annuityPayment(long double loan, long double rate, long double periods);
long double annuityLoan(long double payment, long double rate, long double periods);
// None where the payment never repays the loan (not above its interest).
std::optional<long double> annuityPeriods(long double loan, long double payment, long double rate);
// The rate in [0, highest] at which payment repays loan over periods; none
// where no rate there does.
std::optional<long double> annuityRate(long double loan, long double payment, long double periods, long double highest);

// Halves [lo, hi] iterations times towards the root of f, which is below
// zero left of it where rising (above zero where not); the ends are not
// evaluated. The middle of what is left.
template <typename F>
long double bisect(F f, long double lo, long double hi, int iterations, bool rising)
{
    for (int k = 0; k < iterations; ++k) {
        const long double mid = (lo + hi) / 2;
        // Nothing is left to halve: every further step gives this middle
        // again, so it is the answer the full count would give, without
        // evaluating f to no end (a long loan's rate took a tenth of a
        // second in 购房成本).
        if (mid == lo || mid == hi)
            return mid;
        ((f(mid) < 0) == rising ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

}  // namespace CALC_ABI
}  // namespace calc
