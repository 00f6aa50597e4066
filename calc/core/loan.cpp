// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/core/loan.h"

#include "calc/core/errors.h"
#include "calc/core/format.h"
#include "calc/core/parse.h"
#include "calc/core/plans.h"

namespace calc {
// Turns the four typed texts into loan figures, then into the texts of the result boxes. Both
// plans go through runPlan, which has readLoan do the checks, the parse and the common figures,
// writes three boxes and hands over to the plan's own lambda. The total price and the borrowed sum
// pass through storeDouble, so later steps work from the stored double and not from the wider
// product. A CalcError becomes text in the result; other exceptions go on to the caller.
inline namespace CALC_ABI {

bool ReadLoanInputs(const LoanTexts& texts, TLoanInputs& inputs, const std::string& sep, std::string& notice)
{
    // The ratio is already parsed within this chain, for its upper bound, so a ratio that is no
    // integer throws before a missing period count is noticed.
    const char* failed = nullptr;
    if (texts.unitPrice.empty())
        failed = kNoUnitPrice;
    else if (texts.area.empty())
        failed = kNoArea;
    else if (texts.ratio.empty())
        failed = kNoRatio;
    else if (parseInteger(texts.ratio) > 9)
        failed = kRatioTooLarge;
    else if (texts.periods.empty())
        failed = kNoPeriods;
    if (failed) {
        notice = failed;
        return false;
    }
    inputs.UnitPrice = parseDecimal(texts.unitPrice, sep);
    inputs.Area = parseDecimal(texts.area, sep);
    inputs.Ratio = parseInteger(texts.ratio);
    inputs.Periods = parseInteger(texts.periods);
    return true;
}

TLoanFigures ComputeLoanFigures(const TLoanInputs& in)
{
    TLoanFigures f;
    f.TotalPrice = storeDouble(Extended(in.UnitPrice) * Extended(in.Area));
    // With 5000 per square metre and 87.5 square metres the price is 437500; ratio 7 borrows
    // 306250, cut to 306000 below, which leaves a down payment of 131500.
    const double borrowed = storeDouble(Extended(in.Ratio) * Extended(f.TotalPrice) / 10);
    const std::int64_t t = truncToInt64(borrowed);
    f.LoanAmount = t - t % 1000;
    return f;
}

LoanReading readLoan(const LoanTexts& texts, TLoanInputs& inputs, const std::string& sep)
{
    LoanReading out;
    try {
        std::string notice;
        if (!ReadLoanInputs(texts, inputs, sep, notice)) {
            out.notice = notice;
            return out;
        }
        out.figures = ComputeLoanFigures(inputs);
    } catch (const CalcError& e) {
        out.error = e.message();
    }
    return out;
}

namespace {

// Shared frame of both plans: read and compute the common figures, write the
// first three boxes, then the plan's own steps. Errors stop the run and keep
// what was written.
template <typename Steps>
PlanOutcome runPlan(const LoanTexts& texts, TLoanInputs& inputs, const std::string& sep, int firstBox, Steps steps)
{
    PlanOutcome out;
    const LoanReading reading = readLoan(texts, inputs, sep);
    out.notice = reading.notice;
    out.error = reading.error;
    // Here figures is still unset and boxes empty, which tells the caller that nothing was
    // computed.
    if (out.notice || out.error)
        return out;
    try {
        const TLoanFigures& f = reading.figures;
        // Set before the first box is written, so the figures stay available when a later box or
        // plan step fails.
        out.figures = f;
        // The text is made before the entry is appended, so a box whose formatting throws is not
        // added at all.
        const auto write = [&](int box, Extended value) { out.boxes.push_back({box, FormatAmount(value, sep)}); };
        write(firstBox, f.TotalPrice);
        write(firstBox + 1, Extended(f.LoanAmount));
        write(firstBox + 2, f.DownPayment());
        steps(inputs, f, write);
    } catch (const CalcError& e) {
        out.error = e.message();
    }
    return out;
}

}  // namespace

PlanOutcome equalInstalmentPlan(const LoanTexts& texts, TLoanInputs& inputs, const std::string& sep)
{
    return runPlan(texts, inputs, sep, 5, [](const TLoanInputs& in, const TLoanFigures& f, auto write) {
        const double payment = equalPayment(Extended(f.LoanAmount), equalGrowth(in.Periods));
        write(8, payment);
        // The interest is derived from this total, so box 10 comes before box 9 and stays written
        // if the interest fails.
        const double totalRepayment = equalTotalRepayment(in, f, payment);
        write(10, totalRepayment);
        write(9, equalTotalInterest(f, totalRepayment));
    });
}

PlanOutcome decreasingPlan(const LoanTexts& texts, TLoanInputs& inputs, const std::string& sep)
{
    return runPlan(texts, inputs, sep, 11, [](const TLoanInputs& in, const TLoanFigures& f, auto write) {
        const Extended loan = Extended(f.LoanAmount);
        // The first payment divides before the principal is stored, so a
        // zero period count fails on the first payment's box.
        const double firstPayment = decreasingPayment(loan, in.Periods, 0.0, 1);
        // Computed before box 16 is written: an error here leaves only boxes 11 to 13.
        const double principal = decreasingPrincipal(loan, in.Periods);
        write(16, firstPayment);
        // The last month's payment: its principal and the interest on it.
        write(17, decreasingPayment(loan, in.Periods, principal, in.Periods));
        const double decrease = decreasingDecrease(firstPayment, principal, in.Periods);
        write(18, decrease);
        const double totalInterest = decreasingTotalInterest(in.Periods, decrease);
        write(14, totalInterest);
        // Loan, interest and down payment are added in extended precision and rounded to double
        // once, at the end.
        write(15, storeDouble((loan + Extended(totalInterest)) + f.DownPayment()));
    });
}

}  // namespace CALC_ABI
}  // namespace calc
