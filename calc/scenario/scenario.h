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
// Repeated prepayments (每 N 期，共 m 次): a row after period k repeats
// after k + N, k + 2N, … m times in all; each occurrence is a prepayment of
// its own, as if listed in its place, and the summary names it "第r笔提前还款
// 第i次".
//
// Rate changes (利率调整). "From period k, rate r" (1 < k ≤ the term): with
// 年利率 the new annual rate, with LPR the new LPR plus the 方案's 基点. In a
// combined loan a change names its part: the commercial part's follows the
// rate kind, the provident part's is its 年利率. Two changes of a part from
// the same period are refused (one would be ignored). A change to the rate already in
// force changes nothing. A change after the part has ended is ignored. From
// period k on:
//   the new rate applies to the interest of period k and after;
//   等额法: the payment becomes the annuity of the balance after period
//     k − 1 over the periods from k to the loan's end as it then stands: the
//     term, or, after 缩短年限 prepayments, the period in which the kept
//     payment would repay it at the rate until then (found by paying ahead
//     by the same rule). The loan's formula as above; cents mode rounded to
//     the cent as after a 减少月供 prepayment, and the period it aimed at
//     repays what is left (the cents the rounding leaves). With 缩短年限
//     this is the payment kept from then on.
//   递减法: the monthly principal stays; the interest follows the new rate.
// A prepayment after period k − 1 is paid first (with its re-amortisation
// at the old rate); the change from period k then re-amortises at the new
// rate. Each schedule names the rates in force (Schedule::rateSteps). The
// comparison's loan without prepayments has the same rate changes.
//
// Repricing by date (重定价): with the first payment month F, a row gives a
// year Y and the rate from that year's repricing:
//   每年1月1日重定价: from the payment in January of Y (the first after
//     1 January), period months(F → January Y) + 1;
//   每满一年重定价: on the loan's anniversary, the loan drawn a month before
//     F: from period 12 × (Y − year of the draw) + 1.
// The period must lie within 1 < k ≤ the term, as when typed.
//
// A dated loan (放款日), as banks keep it. Both modes, each with its own
// number rule; in whole cents every interest is the balance in cents times
// the exact decimal rate and days, rounded half away from zero in integers.
//   Dates: the 放款日 and a 每月还款日 (1–31; a month without that day pays
//     on its last day). The first due date is the 还款日 of the month after
//     the 放款日, unless another 首次还款日 is set (after the 放款日, at most
//     two months later); due date k is the 还款日 k − 1 months after the
//     first. The months of the 首次还款年月 are then those of the due dates.
//   The first period charges the loan × 年利率 ÷ 360 × its days (from the
//     放款日, counted, to the first due date, not counted; the 首期天数 typed
//     takes their place where the bank counts otherwise). 递减法: its payment
//     is the monthly principal and that interest. 等额法: 按实际天数, its
//     principal is the regular one (payment − loan × monthly rate) and its
//     payment that principal and the days' interest; 与其他期相同, its payment
//     the regular one and its principal what the interest leaves. The last
//     period of the term repays what is left.
//   Whole periods after the first charge the balance × 年利率 ÷ 12.
//   Repricing by date: on 1 January of the year, or on the anniversary of
//     the 放款日 (29 February: the 28th). The period that holds the date
//     charges the balance × (old rate × a + new rate × (30 − a)) ÷ 360, a
//     the days from its start (the previous due date, counted) to the date
//     (not counted), at most 30; in the first period its own days take the
//     place of 30. 等额法's payment is re-amortised at the new rate from that
//     period, 递减法 keeps its principal. A date that is a due date starts the
//     next period at the new rate whole.
//   A prepayment on a date between due dates first pays the interest
//     accrued on the balance since the last due date (or the last such
//     prepayment: balance × rate ÷ 360 × days, the date not counted), the
//     rest principal; an amount no larger than that interest is refused. It
//     is a line of its own in the table. The period's interest at the next
//     due date is then the new balance's for the days left of the 30 (the
//     first period's own). 减少月供 re-amortises from that period (递减法: the
//     new balance ÷ the periods left from it), 缩短年限 keeps the payment;
//     还清 repays the balance and the accrued interest. A prepayment on a
//     due date is one after that period.
//   A combined loan's parts keep the same dates, each at its own rate.
//
// With the default rate, no provident part and no prepayment, every row is
// that of buildSchedule (tested, and checked by the differential fuzzer).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calc/core/inputs.h"
#include "calc/core/money.h"
#include "calc/schedule/calendar.h"
#include "calc/schedule/rate.h"
#include "calc/schedule/schedule.h"

namespace calc {
inline namespace CALC_ABI {

enum class RateKind { Default, Annual, Lpr };
enum class PrepaymentEffect { ShortenTerm, LowerPayment };
// Which part of a combined loan a prepayment goes to first.
enum class PrepaymentOrder { CommercialFirst, ProvidentFirst };

// The panel's fields as typed.
struct PrepaymentTexts {
    // Once, unless every and times are given.
    PrepaymentTexts(std::string afterPeriod = {}, std::string amount = {}, bool payOff = false, std::string every = {},
                    std::string times = {}, std::string date = {})
        : afterPeriod(std::move(afterPeriod)), amount(std::move(amount)), payOff(payOff), every(std::move(every)),
          times(std::move(times)), date(std::move(date))
    {
    }
    std::string afterPeriod;
    std::string amount;
    bool payOff = false;  // 还清: the amount is not read
    std::string every;  // 每 N 期; empty: once
    std::string times;  // 共 m 次; empty: once
    std::string date;  // "2029-06-05": paid that day, not after a period; empty: after afterPeriod
    bool operator==(const PrepaymentTexts&) const = default;
};
// How a rate change's first field is read: a period, or a repricing year.
enum class RepricingBasis { ByPeriod, EveryJanuary, EveryAnniversary };
// How a dated loan's first 等额法 payment is formed: by the first period's
// days (its principal the regular one), or as every other (its principal
// what the days' interest leaves).
enum class FirstPayment { ByDays, SameAsOthers };
// The rules a bank forms its figures by, where banks differ; the first of
// each is a new 方案's.
// 计息天数: every part of a period by 30E/360 (a whole period 年利率 ÷ 12), or
// a part by its actual days (the days before a repricing date inside a
// period actual, the rest of its 30 at the new rate; the first period its
// actual days), as version-2 files did.
enum class DayCount { Thirty360, Actual };
// 利息取整 (whole cents): half away from zero; truncated; truncated with the
// remainder carried (the interest charged up to any period is the exact
// interest accrued up to it, truncated).
enum class InterestRounding { HalfAway, Truncate, TruncateCarry };
// 月供取整 (whole cents; 递减法's principal): half away from zero, or up.
enum class PaymentRounding { HalfAway, Up };
// 提前还款的当期利息: a dated prepayment pays the interest accrued first
// (the rest principal), or is all principal and those days are charged at
// the next due date (on the old balance for them, the new one after).
enum class PrepaymentInterest { PaidFirst, NextDue };
// The payment formed in a period split by a date: 按剩余本金 the annuity of
// the balance before it; 计入当期利息 the payment whose payments from that
// period on repay the balance and the period's own interest; or 按剩余本金
// until the first prepayment and 计入当期利息 from it on.
enum class SplitPayment { OnBalance, WithOwnInterest, OwnAfterPrepayment };
struct BankRules {
    DayCount days = DayCount::Thirty360;
    InterestRounding interest = InterestRounding::HalfAway;
    PaymentRounding payment = PaymentRounding::HalfAway;
    PrepaymentInterest prepaymentInterest = PrepaymentInterest::PaidFirst;
    SplitPayment afterPrepayment = SplitPayment::WithOwnInterest;  // OwnAfterPrepayment reads as WithOwnInterest
    SplitPayment atRepricing = SplitPayment::OnBalance;
    bool operator==(const BankRules&) const = default;
};
// The rules version-2 files and settings were computed by.
inline constexpr BankRules kVersion2Rules{DayCount::Actual};

struct RateChangeTexts {
    RateChangeTexts(std::string start = {}, std::string rate = {}, bool provident = false)
        : start(std::move(start)), rate(std::move(rate)), provident(provident)
    {
    }
    std::string start;  // 期数, or 年份 when repricing by date
    std::string rate;  // per cent: 年利率, or LPR with the rate kind LPR; 基点 for a 基点 change
    bool provident = false;  // a combined loan's provident part
    // A dated loan: the change takes effect on this date instead of start's.
    std::string date;
    // With the rate kind LPR: rate is the new 基点, the LPR stays.
    bool basisPoints = false;
    // 当期账单已出: it took effect after its period's bill was issued.
    bool billIssued = false;
    bool operator==(const RateChangeTexts&) const = default;
};
// The panel's fields as typed: the one record of a 方案 that the panel, the
// settings and 方案 files hold.
struct ScenarioTexts {
    RateKind rateKind = RateKind::Default;
    std::string annualRate;  // 年利率, per cent
    std::string lpr;  // LPR, per cent
    std::string basisPoints;  // 基点, may be negative
    bool combined = false;
    std::string providentAmount;  // yuan
    std::string providentRate;  // per cent a year
    std::vector<PrepaymentTexts> prepayments;
    std::vector<RateChangeTexts> rateChanges;
    RepricingBasis repricing = RepricingBasis::ByPeriod;
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;
    PrepaymentOrder order = PrepaymentOrder::CommercialFirst;
    std::optional<YearMonth> firstMonth;  // 首次还款年月, when given
    // A dated loan: the 放款日, the 每月还款日, another 首次还款日 than the
    // 还款日 of the month after the 放款日, and the first period's days as
    // the bank counts them (empty: from the dates).
    std::optional<Date> loanDate;
    std::string payDay;
    std::optional<Date> firstDue;
    std::string firstDays;
    FirstPayment firstPayment = FirstPayment::ByDays;
    BankRules rules;
    bool operator==(const ScenarioTexts&) const = default;
};

struct Prepayment {
    std::int32_t afterPeriod = 0;
    std::int64_t amount = 0;  // cents
    bool payOff = false;  // the whole balance of each part
    std::size_t row = 0;  // its row in the list
    std::int32_t occurrence = 0;  // of a repeated row, from 1; 0: once
    // Paid on a date between due dates: that date, and the days of its
    // period before it (afterPeriod is the period before it).
    std::optional<Date> date;
    std::int32_t days = 0;
};
// "第r笔提前还款", or "第r笔提前还款第i次" for a repeated row.
std::string prepaymentName(const Prepayment& prepayment);

struct RateChange {
    std::int32_t fromPeriod = 0;  // the first period at the new rate
    Rate rate;
    bool provident = false;
    std::size_t row = 0;  // its row in the list
    // A repricing date inside fromPeriod: the days of it at the old rate;
    // 0 when the period is at the new rate whole.
    std::int32_t oldDays = 0;
    std::optional<Date> date;  // the repricing date, for a dated loan
    bool billIssued = false;  // the period keeps the payment its bill stated
};

// The first period at the rate of year's repricing, for a loan whose first
// payment is in first; a period before the second, or past periods, gives
// none.
std::optional<std::int32_t> repricingPeriod(RepricingBasis basis, YearMonth first, std::int32_t year,
                                            std::int32_t periods);
// The first and the last year that give a period (first > last: none).
std::pair<std::int32_t, std::int32_t> repricingYears(RepricingBasis basis, YearMonth first, std::int32_t periods);

// The panel's values once read.
struct ScenarioTerms {
    Rate rate;  // the loan's, or its commercial part's
    std::string rateText = defaultRateText();  // as the summary names it
    bool combined = false;
    std::int64_t providentAmount = 0;  // cents
    Rate providentRate{0, 0, 1};
    std::string providentRateText;
    std::vector<Prepayment> prepayments;  // each occurrence, as listed
    std::vector<RateChange> rateChanges;  // by part and period, one each
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;
    PrepaymentOrder order = PrepaymentOrder::CommercialFirst;
    // A dated loan: its due dates, the first period's days, its first 等额法
    // payment.
    std::optional<LoanDates> dates;
    std::int32_t firstDays = 0;
    FirstPayment firstPayment = FirstPayment::ByDays;
    BankRules rules;

    // A combined loan, prepayments, rate changes or dates: the rows are built
    // one by one and kept.
    // So are the rules' roundings other than half away from zero.
    bool keptWhole() const
    {
        return combined || !prepayments.empty() || !rateChanges.empty() || dates ||
               rules.interest != InterestRounding::HalfAway || rules.payment != PaymentRounding::HalfAway;
    }
    // The default: the plain schedule of buildSchedule.
    bool isDefault() const { return rate.monthly == MonthlyRate && !keptWhole(); }
};

// The most rows of either list a 方案 takes: more than a person can read, and
// more than any loan has.
inline constexpr std::size_t kMaxScenarioRows = 500;

// The most days a first period may be counted as.
inline constexpr std::int32_t kMaxFirstDays = 92;

// Longest term a 方案 kept whole is computed for.
inline constexpr std::int32_t kMaxScenarioPeriods = 100'000;

// A field of the panel, as a notice names it; row is the prepayment's or the
// rate change's place in its list.
struct ScenarioField {
    enum Kind {
        None,
        AnnualRate,
        Lpr,
        BasisPoints,
        ProvidentAmount,
        ProvidentRate,
        PrepaymentPeriod,
        PrepaymentAmount,
        PrepaymentEvery,
        PrepaymentTimes,
        RateChangeStart,
        RateChangeRate,
        LoanDate,
        PayDay,
        FirstDue,
        FirstDays,
        PrepaymentDate,
        RateChangeDate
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

// A dated 方案's calendar, the one rule the reader, the panel's labels and
// the schedules follow: the 放款日 and the 每月还款日 (read as every number
// of the panel is), first due on the 首次还款日 set or on the 还款日 of the
// month after the 放款日. Undated: no dates and no notice; else on the first
// field that fails, its notice and the field.
struct DatesReading {
    std::optional<LoanDates> dates;
    std::string notice;
    ScenarioField field;
};
DatesReading loanDates(const ScenarioTexts& texts, const std::string& decimalSeparator);

// Where year's repricing falls in a dated loan: on 1 January or on the
// 放款日's anniversary, in period, after oldDays of it at the old rate.
struct RepricingDate {
    Date on;
    std::int64_t period = 0;
    std::int64_t oldDays = 0;

    // A period of a loan of periods that the new rate reaches (not the 放款日 itself).
    bool within(std::int32_t periods) const { return period >= 1 && period <= periods && (period > 1 || oldDays > 0); }
};
// None for a year no date has (before 1 or after 9999).
std::optional<RepricingDate> repricingDate(RepricingBasis basis, const LoanDates& dates, std::int32_t year,
                                           DayCount days);

// The days from a (counted) to b (not counted) by the rule.
std::int64_t countDays(DayCount rule, Date a, Date b);

// Above this annual rate, in per cent, a rate is asked to be confirmed: no
// Chinese housing loan has one, a slip of the finger ("35" for "3.5") does.
inline constexpr int kConfirmedAnnualPercent = 20;

// The first rate typed (年利率, LPR, 公积金贷款年利率, a rate change's) above
// kConfirmedAnnualPercent, as "35%"; none when there is none, or it does not
// read as a rate (the notice of the reading says so).
std::optional<std::string> rateToConfirm(const ScenarioTexts& texts, const std::string& decimalSeparator);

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
    // The same loan without the prepayments, as built for the comparison.
    Schedule baseline;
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

// A plan the 方案 does not fit (a prepayment above the balance, a term too
// long): why, and the field that says so.
struct PlanRefused {
    std::string notice;
    ScenarioField field;
};
// The plan stops for these inputs, as buildSchedule's: the error report's
// message.
struct PlanFailed {
    std::string error;
};
struct PlanBuilt {
    Schedule schedule;  // the loan as a whole
    std::optional<ScenarioPart> commercial;  // a combined loan's parts
    std::optional<ScenarioPart> provident;
    std::optional<Comparison> comparison;
    // A combined loan's prepayments, as listed.
    std::vector<PrepaymentSplit> splits;
};

// One plan under a 方案: refused, failed or built.
struct ScenarioOutcome {
    Plan plan = Plan::EqualInstalment;
    ScheduleMode mode = ScheduleMode::Exact;
    std::variant<PlanBuilt, PlanRefused, PlanFailed> result;

    const PlanBuilt* built() const { return std::get_if<PlanBuilt>(&result); }
    const PlanRefused* refused() const { return std::get_if<PlanRefused>(&result); }
    const PlanFailed* failed() const { return std::get_if<PlanFailed>(&result); }
    // The schedule a table shows for share (the whole loan where there are
    // no parts); null unless built.
    const Schedule* shown(LoanShare share) const;
};

// The plan under the terms. The notice's amounts use decimalSeparator.
ScenarioOutcome buildPlan(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                          const ScenarioTerms& terms, const std::string& decimalSeparator);

// Both plans under the terms, 等额法 first, as the schedule window shows them.
std::array<ScenarioOutcome, 2> buildPlans(ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                                          const ScenarioTerms& terms, const std::string& decimalSeparator);

// A 方案 that neither plan takes is refused: the first plan's refusal, which
// names why; null when a plan takes it.
const PlanRefused* refusedByBoth(const std::array<ScenarioOutcome, 2>& plans);

// The same with every row built one by one, as for a 方案 kept whole, even
// where the terms need no more than the lazy schedule: the tests and the
// fuzzer hold it against buildSchedule.
ScenarioOutcome buildPlanRowByRow(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                                  const ScenarioTerms& terms, const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
