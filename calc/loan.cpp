// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/loan.h"

#include "calc/errors.h"
#include "calc/format.h"
#include "calc/parse.h"

namespace calc {
inline namespace CALC_ABI {

bool ReadLoanInputs(const LoanTexts& texts, TLoanInputs& inputs, const std::string& sep, std::string& notice)
{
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
    const double borrowed = storeDouble(Extended(in.Ratio) * Extended(f.TotalPrice) / 10);
    const std::int64_t t = truncToInt64(borrowed);
    f.LoanAmount = t - t % 1000;
    return f;
}

namespace {

// Shared frame of both plans: read, compute the common figures, write the
// first three boxes, then the plan's own steps. Errors stop the run and keep
// what was written.
template <typename Steps>
PlanOutcome runPlan(const LoanTexts& texts, TLoanInputs& inputs, const std::string& sep, int firstBox, Steps steps)
{
    PlanOutcome out;
    try {
        std::string notice;
        if (!ReadLoanInputs(texts, inputs, sep, notice)) {
            out.notice = notice;
            return out;
        }
        const TLoanFigures f = ComputeLoanFigures(inputs);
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
        const Extended rate = MonthlyRate;
        const Extended loan = Extended(f.LoanAmount);
        double growth = 1.0;
        for (std::int32_t i = 0; i < in.Periods; ++i)
            growth = storeDouble((1 + rate) * Extended(growth));
        const Extended g = growth;
        const double payment = storeDouble((loan * rate) * divide(g, g - 1));
        write(8, payment);
        const double totalRepayment = storeDouble(Extended(in.Periods) * Extended(payment) + f.DownPayment());
        write(10, totalRepayment);
        const double totalInterest = storeDouble((Extended(totalRepayment) - loan) - f.DownPayment());
        write(9, totalInterest);
    });
}

PlanOutcome decreasingPlan(const LoanTexts& texts, TLoanInputs& inputs, const std::string& sep)
{
    return runPlan(texts, inputs, sep, 11, [](const TLoanInputs& in, const TLoanFigures& f, auto write) {
        const Extended periods = Extended(in.Periods);
        const Extended loan = Extended(f.LoanAmount);
        const double firstPayment = storeDouble(divide(loan, periods) + loan * Extended(MonthlyRate));
        const double lastPayment = storeDouble(divide(loan, periods));
        write(16, firstPayment);
        write(17, lastPayment);
        const double decrease = storeDouble(divide(Extended(firstPayment) - Extended(lastPayment), periods));
        write(18, decrease);
        // 1 + 2 + ... + Periods, in 64 bits so that long plans do not wrap.
        const std::int64_t n = in.Periods > 0 ? in.Periods : 0;
        const std::int64_t periodSum = n * (n + 1) / 2;
        const double totalInterest = storeDouble(Extended(periodSum) * Extended(decrease));
        write(14, totalInterest);
        const double totalRepayment = storeDouble((loan + Extended(totalInterest)) + f.DownPayment());
        write(15, totalRepayment);
    });
}

}  // namespace CALC_ABI
}  // namespace calc
