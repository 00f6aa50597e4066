// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan's inputs and common figures, shared by the checks (calc/loan.h),
// the plans' formulas (calc/plans.h) and everything built on them.

#include <cstdint>

#include "calc/core/extended.h"

namespace calc {
inline namespace CALC_ABI {

// The interest rate per monthly period.
inline constexpr double MonthlyRate = 0.0042;

// The inputs of the last calculation that got past the checks.
struct TLoanInputs {
    double UnitPrice = 0;  // yuan per square metre
    double Area = 0;  // square metres
    std::int32_t Ratio = 0;  // borrowed share in tenths of the price
    std::int32_t Periods = 0;  // monthly periods
};

struct TLoanFigures {
    double TotalPrice = 0;
    // Whole thousands of yuan. 64 bits, so that huge pasted inputs give the
    // true multiple of 1000 rather than a wrapped one.
    std::int64_t LoanAmount = 0;
    Extended DownPayment() const { return Extended(TotalPrice) - Extended(LoanAmount); }
};

}  // namespace CALC_ABI
}  // namespace calc
