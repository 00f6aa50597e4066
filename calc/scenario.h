// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 方案: the schedule of a loan at another rate, as a combined loan, with
// prepayments, compared with the same loan without them. The schedule's
// conventions hold (calc/schedule.h): in exact mode every amount is formed in
// extended precision and stored as double; in whole-cent mode every amount
// is integer cents and interest is the balance times the rate rounded to the
// cent, halves away from zero.
//
// One entry, buildPlan, gives everything a plan shows under a 方案: its
// schedule, each part's, and the comparison with the loan without
// prepayments, as numbers; calc/summary.h states them.
//
// Rate: calc/rate.h. A 方案 with only another rate is the plain schedule at
// that rate, computed lazily like buildSchedule's, at any term.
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

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/calendar.h"
#include "calc/inputs.h"
#include "calc/rate.h"
#include "calc/schedule.h"

namespace calc {
inline namespace CALC_ABI {

enum class RateKind { Default, Annual, Lpr };
enum class PrepaymentEffect { ShortenTerm, LowerPayment };
// Which part of a combined loan a prepayment goes to first.
enum class PrepaymentOrder { CommercialFirst, ProvidentFirst };

// The panel's fields as typed.
struct PrepaymentTexts {
    std::string afterPeriod;
    std::string amount;
    bool payOff = false;  // 还清: the amount is not read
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
    PrepaymentOrder order = PrepaymentOrder::CommercialFirst;
    std::optional<YearMonth> firstMonth;  // 首次还款年月, when given
};

struct Prepayment {
    std::int32_t afterPeriod = 0;
    double amount = 0;  // yuan
    bool payOff = false;  // the whole balance of each part
};

// The panel's values once read.
struct ScenarioTerms {
    Rate rate;  // the loan's, or its commercial part's
    std::string rateText = "月利率 4.2‰，年利率 5.04%";  // as the summary names it
    bool combined = false;
    double providentAmount = 0;
    Rate providentRate{0, 0, 1};
    std::string providentRateText;
    std::vector<Prepayment> prepayments;
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;
    PrepaymentOrder order = PrepaymentOrder::CommercialFirst;

    // A combined loan or prepayments: the rows are built one by one and kept.
    bool keptWhole() const { return combined || !prepayments.empty(); }
    // The default: the plain schedule of buildSchedule.
    bool isDefault() const { return rate.monthly == MonthlyRate && !keptWhole(); }
};

// Longest term a 方案 kept whole is computed for.
inline constexpr std::int32_t kMaxScenarioPeriods = 100'000;

// A field of the panel, as a notice names it; row is the prepayment's place
// in the list.
struct ScenarioField {
    enum Kind {
        None,
        AnnualRate,
        Lpr,
        BasisPoints,
        ProvidentAmount,
        ProvidentRate,
        PrepaymentPeriod,
        PrepaymentAmount
    };
    Kind kind = None;
    std::size_t row = 0;
    bool operator==(const ScenarioField&) const = default;
};

// Reads and checks the panel's fields for a loan of this amount and term: on
// the first field that fails, its notice (naming the field) and false, and
// the field itself in where.
bool readScenarioTerms(const ScenarioTexts& texts, const TLoanInputs& inputs, const TLoanFigures& figures,
                       const std::string& decimalSeparator, ScenarioTerms& terms, std::string& notice,
                       ScenarioField* where = nullptr);

// Which part of a combined loan a table shows.
enum class LoanShare { Whole, Commercial, Provident };

// One part of a combined loan.
struct ScenarioPart {
    Schedule schedule;
    Money loan;  // the part's amount
    // With prepayments: the periods it ends before its term.
    std::int64_t periodsSaved = 0;
};

// With prepayments: the same loan without them.
struct Comparison {
    std::int64_t baselinePeriods = 0;
    Money baselineInterest;
    Money interestSaved;  // baseline interest less this interest
    std::int64_t periodsSaved = 0;  // of the whole loan
    // The period after the last prepayment (0 when either loan ended by
    // then) and its payment without and with the prepayments.
    std::int64_t paymentPeriod = 0;
    Money baselinePayment;
    Money payment;
};

// What one prepayment of a combined loan paid to each part.
struct PrepaymentSplit {
    Money commercial;
    Money provident;
};

// One plan under a 方案.
struct ScenarioOutcome {
    Plan plan = Plan::EqualInstalment;
    ScheduleMode mode = ScheduleMode::Exact;
    // The 方案 does not fit this loan (a prepayment above the balance, a
    // term too long): nothing else is set.
    std::optional<std::string> notice;
    ScenarioField noticeField;  // the prepayment it is about
    // The plan stops for these inputs, as buildSchedule's.
    std::optional<std::string> error;
    std::optional<Schedule> schedule;  // the loan as a whole
    std::optional<ScenarioPart> commercial;  // a combined loan's parts
    std::optional<ScenarioPart> provident;
    std::optional<Comparison> comparison;
    // A combined loan's prepayments, as listed.
    std::vector<PrepaymentSplit> splits;

    // The schedule a table shows for share (the whole loan where there are
    // no parts); null when the plan failed.
    const Schedule* shown(LoanShare share) const;
};

// The plan under the terms. The notice's amounts use decimalSeparator.
ScenarioOutcome buildPlan(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                          const ScenarioTerms& terms, const std::string& decimalSeparator);

// The same with every row built one by one, as for a 方案 kept whole, even
// where the terms need no more than the lazy schedule: the tests and the
// fuzzer hold it against buildSchedule.
ScenarioOutcome buildPlanRowByRow(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                                  const ScenarioTerms& terms, const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
