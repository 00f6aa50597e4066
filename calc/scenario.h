// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 方案: the schedule of a loan at another rate, as a combined loan, with
// prepayments, compared with the same loan without them. The schedule's
// conventions hold (calc/schedule.h): in exact mode every amount is formed in
// extended precision and stored as double; in whole-cent mode every amount
// is integer cents and interest is the balance times the rate rounded to the
// cent, halves away from zero.
//
// Rate. An annual rate in per cent is read exactly from its decimal text
// (LPR + 基点 ÷ 100); the monthly rate is the double nearest to it ÷ 1200,
// rounded once from the exact quotient (ties to even), so 5.04 gives
// MonthlyRate.
//
// Combined loan (组合贷款). The provident part (公积金) is its amount, the
// commercial part LoanAmount less it (exact: one extended subtraction stored;
// cents: the difference of the cents). Each part runs alone by the rules
// below, over the same term, at its own rate; the combined row of a period is
// the sum of the parts' rows (exact: one extended addition stored per
// column), a part that has ended adding nothing.
//
// Prepayments (提前还款). "After period k, X yuan" (cents mode: X rounded to
// the cent) is paid after row k's regular payment; row k shows it and the
// balance after it. In a combined loan it goes to the commercial part first,
// what exceeds that part's balance to the provident part. An amount that
// leaves less than half a cent of a part (cents mode: nothing) repays that
// part whole, and the part ends at row k. An amount above the balance of the
// whole loan at that point is refused with a notice, before anything is
// shown. Several prepayments after the same period are paid in list order.
//
// After a prepayment that leaves a balance B after period k, in a loan of n
// periods:
//   减少月供 (lower payment, same end):
//     等额法: the payment becomes the annuity of B over n − k periods by the
//       same formula as the loan's (the growth loop of n − k periods; at a
//       rate of 0, B ÷ (n − k)); cents mode: that payment computed on B in
//       cents as a number, stored as double, rounded to the cent.
//     递减法: the monthly principal becomes B ÷ (n − k), stored (cents mode:
//       rounded to the cent); from period k + 1 on, period j after k pays
//       B ÷ (n − k) + (B − (j − 1) × principal) × rate in one expression, as
//       the loan's first periods do with LoanAmount ÷ Periods.
//   缩短年限 (same payment, earlier end): the payment (递减法: the monthly
//     principal, and B becomes the new base of the interest expression) is
//     kept. The loan ends in the first period whose regular principal is at
//     least the balance before it, less half a cent in exact mode: that
//     period repays the whole balance, and pays it plus its interest.
// In either case the last period of the term, n, repays what is left, as the
// schedule without prepayments does (exact mode: the balance after it is a
// rounding residue and shows 0.00).
//
// With the default rate, no provident part and no prepayment, every row is
// that of buildSchedule (tested, and checked by the differential fuzzer).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/loan.h"
#include "calc/schedule.h"

namespace calc {
inline namespace CALC_ABI {

enum class RateKind { Default, Annual, Lpr };
enum class PrepaymentEffect { ShortenTerm, LowerPayment };

// The panel's fields as typed.
struct PrepaymentTexts {
    std::string afterPeriod;
    std::string amount;
};
struct ScenarioTexts {
    RateKind rateKind = RateKind::Default;
    std::string annualRate;  // 年利率, per cent
    std::string lpr;  // LPR, per cent
    std::string basisPoints;  // 基点, may be negative
    bool combined = false;
    std::string providentAmount;  // yuan
    std::string providentRate;  // per cent a year
    std::vector<PrepaymentTexts> prepayments;
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;
    bool hasFirstMonth = false;
    int firstYear = 0;
    int firstMonth = 1;  // 1…12
};

struct Prepayment {
    std::int32_t afterPeriod = 0;
    double amount = 0;  // yuan
};

// The panel's values once read.
struct ScenarioTerms {
    double monthlyRate = MonthlyRate;  // the loan's, or its commercial part's
    std::string rateText = "月利率 4.2‰，年利率 5.04%";  // as the summary names it
    bool combined = false;
    double providentAmount = 0;
    double providentRate = 0;
    std::string providentRateText;
    std::vector<Prepayment> prepayments;
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;
    // The default: the plain schedule of buildSchedule.
    bool isDefault() const { return monthlyRate == MonthlyRate && !combined && prepayments.empty(); }
};

// Longest term a 方案 with a combined loan or prepayments is computed for:
// its rows are kept whole.
inline constexpr std::int32_t kMaxScenarioPeriods = 100'000;

// An annual rate in per cent, exactly: mantissa × 10^−scale.
struct DecimalRate {
    std::int64_t mantissa = 0;
    int scale = 0;
};
// Digits with at most one decimal separator, an optional sign; at most 12
// digits in all. Nothing else (no exponent, no blanks inside).
std::optional<DecimalRate> parseRate(const std::string& text, const std::string& decimalSeparator);
// The double nearest to (a + b) ÷ 1200 per cent, rounded once; 0 outside
// 0 % to 36 %.
double monthlyRateOf(DecimalRate annual, DecimalRate added = {});

// Reads and checks the panel's fields for a loan of this amount and term: on
// the first field that fails, its notice (naming the field) and false.
bool readScenarioTerms(const ScenarioTexts& texts, const TLoanInputs& inputs, const TLoanFigures& figures,
                       const std::string& decimalSeparator, ScenarioTerms& terms, std::string& notice);

// One plan under a 方案.
struct Scenario {
    Schedule schedule;  // the loan as a whole: what the table shows
    std::optional<Schedule> commercial;  // combined loans: each part alone
    std::optional<Schedule> provident;
    // The same loan without prepayments, for the comparison.
    std::int64_t baselinePeriods = 0;
    std::string baselineInterestText;
    std::string interestSavedText;  // baseline less this interest
    // 减少月供: the payment of the period after the last prepayment, before
    // and after (0 when the loan ended with it).
    std::int64_t paymentPeriod = 0;
    std::string baselinePaymentText;
    std::string paymentText;
};

struct ScenarioOutcome {
    std::optional<Scenario> scenario;
    std::optional<std::string> notice;  // a prepayment above the balance, a term too long
    std::optional<std::string> error;  // as buildSchedule's
};

// The texts in it and in its notice use decimalSeparator.
ScenarioOutcome buildScenario(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                              const ScenarioTerms& terms, const std::string& decimalSeparator);

// The year-month of payment k as the 还款日期 column shows it: "2027-03".
std::string paymentMonth(int firstYear, int firstMonth, std::int64_t k);

}  // namespace CALC_ABI
}  // namespace calc
