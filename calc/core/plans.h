// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formulas of the two plans, each evaluated in extended precision and
// stored as double where the plan stores a value. The main window's boxes and
// the schedules both come from here, so that their figures agree to the bit.
// Each throws CalcError where the plan stops (division by zero, overflow).

#include <cstdint>

#include "calc/core/extended.h"
#include "calc/core/inputs.h"

namespace calc {
inline namespace CALC_ABI {

// 等额法 (equal instalments).
// Growth = (1 + MonthlyRate)^Periods, one stored multiplication per period;
// at most 0 periods leave it 1.
double equalGrowth(std::int32_t periods, Extended rate = MonthlyRate);
// Payment = (loan × rate) × (Growth ÷ (Growth − 1)): Edit8.
double equalPayment(Extended loan, double growth, Extended rate = MonthlyRate);
// The payment over periods at a monthly rate: equalPayment of that growth, or
// at a rate of 0 (no growth) loan ÷ periods.
double equalPaymentAt(Extended loan, std::int32_t periods, double rate);
// Periods × Payment + the down payment: Edit10.
double equalTotalRepayment(const TLoanInputs& inputs, const TLoanFigures& figures, double payment);
// All payments less the loan: Edit9.
double equalTotalInterest(const TLoanFigures& figures, double totalRepayment);

// 递减法 (decreasing payments).
// Loan ÷ Periods: every period's principal.
double decreasingPrincipal(Extended loan, std::int32_t periods);
// Payment of period k: loan ÷ Periods + (loan − (k − 1) × Principal) × rate
// (Edit16 for k = 1, Edit17 for k = Periods).
double decreasingPayment(Extended loan, std::int32_t periods, double principal, std::int64_t k,
                         Extended rate = MonthlyRate);
// Interest of period k: (loan − (k − 1) × Principal) × rate.
double decreasingInterest(Extended loan, double principal, std::int64_t k, Extended rate = MonthlyRate);
// Balance after period k: loan − k × Principal.
double decreasingBalance(Extended loan, double principal, std::int64_t k);
// (FirstPayment − Principal) ÷ Periods: Edit18.
double decreasingDecrease(double firstPayment, double principal, std::int32_t periods);
// (1 + 2 + … + Periods) × Decrease, the sum in 64 bits: Edit14.
double decreasingTotalInterest(std::int32_t periods, double decrease);

}  // namespace CALC_ABI
}  // namespace calc
