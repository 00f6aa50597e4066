// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The month-by-month schedule of either plan, for the schedule window, its
// chart and its files. A schedule is a view on the plan: a row is computed
// when it is asked for, and only what a row cannot be computed without
// (the equal-instalment balances) is kept, so a table asks for row k alone.
// Its figures are named (ScheduleRow, ScheduleTotals) and in its mode's
// Money; calc/text.h writes them.
//
// The rate is MonthlyRate unless the schedule window's 方案 sets another; at
// a rate of 0 the 等额法 payment is LoanAmount ÷ Periods (no growth to divide
// by). Schedules with a combined loan or prepayments are built row by row
// by calc/scenario.h and kept whole.
//
// Exact mode: the main window's figures, period by period, each stored as
// double as the plans store values.
//   等额法: Payment as Edit8. Balance₀ = LoanAmount; for k = 1…Periods
//     Interestₖ ← Balanceₖ₋₁ × MonthlyRate, Principalₖ ← Payment − Interestₖ,
//     Balanceₖ ← Balanceₖ₋₁ − Principalₖ. Row k: Payment, Principalₖ,
//     Interestₖ, Balanceₖ.
//   递减法: Principal ← LoanAmount ÷ Periods; Paymentₖ, Interestₖ and
//     Balanceₖ ← LoanAmount − k × Principal, each one extended expression.
//   Totals are the main window's: 利息合计 is Edit9 or Edit14, 还款合计 the
//   loan plus it. The last balance is a rounding residue and shows 0.00.
//
// Whole-cent mode (逐期取整到分), as banks state a schedule: every amount in
// integer cents, so the balance ends at exactly 0.00 and the columns add up.
//   Rounding to a cent: the value in cents, formed in extended precision,
//   to the nearest integer, halves away from zero.
//   Interestₖ = that rounding of Balanceₖ₋₁ (cents) × MonthlyRate.
//   等额法: the payment is Edit8's value rounded to the cent; Principalₖ =
//     payment − Interestₖ; the last period repays the whole remaining
//     balance, its payment is that principal plus its interest.
//   递减法: Principal = LoanAmount ÷ Periods rounded to the cent, but in the
//     last period the remaining balance, and never more than a positive
//     balance (a principal rounded up would otherwise drive a long schedule
//     below zero); Paymentₖ = Principal + Interestₖ.
//
// A schedule has rows only from one period on: a loan of no periods gets
// none (calc/evaluation.h refuses it before any schedule is built).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/core/inputs.h"
#include "calc/core/money.h"
#include "calc/schedule/calendar.h"
#include "calc/schedule/rate.h"

namespace calc {
inline namespace CALC_ABI {

enum class Plan { EqualInstalment, Decreasing };

// "等额法" or "递减法".
const char* planName(Plan plan);
// With the name banks and buyers give it: "等额法（等额本息）", "递减法（等额本金）".
std::string planFullName(Plan plan);

// Longer schedules (over 83,000 years) are not tabulated, charted or
// exported; their totals are still given.
inline constexpr std::int64_t kMaxTabulatedPeriods = 1'000'000;

// How a row's interest was charged where not a whole month at one rate: by
// days (日利率 = 年利率 ÷ 360), its days at the rate in force and, before a
// repricing date inside the period, at the old rate.
// Kept by the thousand (a row each): its small members side by side.
struct DayCharge {
    std::int32_t oldDays = 0;
    std::int32_t days = 0;
    // On a period's row, the days before a prepayment it charges too; a
    // prepayment line whose days' interest waits for the next due date.
    std::int16_t earlierDays = 0;
    bool deferred = false;
    std::optional<DecimalRate> oldRate;
    DecimalRate rate;
};

// One line as the table shows it, in the schedule's mode: a period's row, or
// a prepayment paid on a date between due dates (the prepayment line).
struct ScheduleRow {
    std::int64_t period = 0;  // a prepayment line: the period it falls in
    bool prepaymentLine = false;
    std::optional<Date> date;  // a dated loan's due date, or the line's date
    std::optional<DayCharge> charge;  // interest by days
    Money payment;  // none on a prepayment line: zero
    Money principal;
    Money interest;
    // A row: extra principal paid after the period; a prepayment line: all
    // it paid, its interest and principal.
    Money prepayment;
    Money balance;  // after the payment and any prepayment
};

// The totals under the table.
struct ScheduleTotals {
    Money repayment;  // 还款合计: the loan and its interest
    Money principal;  // 本金合计: the loan
    Money interest;  // 利息合计
    Money prepaid;  // 提前还款合计
    // The 月供 and 本金 columns' own sums, the prepayments apart (a dated
    // prepayment's interest and principal are its line's).
    Money regularRepayment;
    Money regularPrincipal;
};

// The annual rate in force from a period on; a combined loan's whole table
// gives each part's (commercial, then provident).
struct RateStep {
    std::int64_t from = 1;
    DecimalRate rate;
    std::optional<DecimalRate> provident;
    // A prepayment after the period before re-amortised the payment first:
    // the payment period from would have had at the old rate after it.
    std::optional<Money> afterPrepayment;
};

// The rows a 方案 builds one by one (calc/amortise.h), in each mode's units.
struct ExactRow {
    double payment = 0, principal = 0, interest = 0, balance = 0, prepayment = 0;  // yuan
};
struct CentsRow {
    std::int64_t payment = 0, principal = 0, interest = 0, balance = 0, prepayment = 0;
};
// A prepayment on a date, after period after.
template <typename Amount>
struct DatedLine {
    std::int64_t after = 0;
    Date date;
    DayCharge charge;
    Amount principal = 0, interest = 0, balance = 0;
};

// What the rows of each kind of schedule are made from: the lazy schedules
// of buildSchedule keep what their rows need; a 方案's are kept whole.
namespace schedulerows {
struct EqualExact {
    double payment = 0;
    std::vector<double> balances;  // Balance₀…Balanceₙ, when tabulated
};
struct DecreasingExact {
    double principal = 0;
};
struct EqualCents {
    std::int64_t payment = 0;
    std::vector<std::int64_t> balances;  // Balance₀…Balanceₙ
};
struct DecreasingCents {
    std::int64_t principal = 0;  // all but the last period
};
struct ExactRows {
    std::vector<ExactRow> rows;
    std::vector<DatedLine<double>> lines;
};
struct CentsRows {
    std::vector<CentsRow> rows;
    std::vector<DatedLine<std::int64_t>> lines;
};
}  // namespace schedulerows

class Schedule {
public:
    // A schedule kept whole, from its rows in paying order (the 方案 builds
    // them): loan is the amount they repay.
    static Schedule fromExactRows(Plan plan, double loan, const Rate& rate, std::vector<ExactRow> rows,
                                  std::vector<DatedLine<double>> lines = {});
    static Schedule fromCentsRows(Plan plan, std::int64_t loanCents, const Rate& rate, std::vector<CentsRow> rows,
                                  std::vector<DatedLine<std::int64_t>> lines = {});

    Plan plan() const { return plan_; }
    ScheduleMode mode() const { return mode_; }
    // The periods with a payment: fewer than the loan's term when prepayments
    // end it early.
    std::int64_t periods() const { return periods_; }
    // Whether its lines can be asked for: at least one, and not beyond
    // kMaxTabulatedPeriods. A loan repaid on a date inside its first period
    // has no period's row, only that payoff's line.
    bool tabulated() const { return (periods_ >= 1 || !lineRows_.empty()) && periods_ <= kMaxTabulatedPeriods; }
    const Rate& rate() const { return rate_; }
    // Whether any row has a prepayment: then the table shows a 提前还款 column.
    bool hasPrepayments() const { return hasPrepayments_; }
    // Whether the rate changes during the loan: then the table shows a
    // 年利率 column.
    bool hasRateChanges() const { return rateSteps_.size() > 1; }
    const std::vector<RateStep>& rateSteps() const { return rateSteps_; }
    // The 方案 that built the schedule names the rates in force, from period 1.
    void setRateSteps(std::vector<RateStep> steps) { rateSteps_ = std::move(steps); }
    // The rate in force in period k; none without rate steps.
    const RateStep* rateStep(std::int64_t k) const;

    // A dated loan's due dates, and how each period's interest was charged
    // where not by a whole month.
    const std::optional<LoanDates>& dates() const { return dates_; }
    void setDates(const LoanDates& dates) { dates_ = dates; }
    void setCharges(std::vector<std::optional<DayCharge>> charges) { charges_ = std::move(charges); }
    // Whether any line's interest is by days: then the table shows 计息天数.
    bool hasDayCharges() const;

    // Row k, 1 ≤ k ≤ periods(), of a tabulated schedule; checked.
    ScheduleRow row(std::int64_t k) const;
    // Its payment alone, as row(k) has it: what a scan of the payments needs.
    Money payment(std::int64_t k) const;
    // The table's lines: each period's row, after the prepayment lines dated
    // inside that period; line i, 0 ≤ i < lineCount(), checked.
    std::int64_t lineCount() const;
    ScheduleRow line(std::int64_t i) const;

    // Whether it has totals: exact mode always; whole cents when tabulated
    // (they are the rows' sums).
    bool hasTotals() const { return mode_ == ScheduleMode::Exact || tabulated(); }
    // Checked: hasTotals().
    ScheduleTotals totals() const;
    // 利息合计 as the main window's formulas give it (Edit9 or Edit14 at
    // MonthlyRate), in either mode; none for a schedule built from rows.
    std::optional<double> mainWindowInterest() const;
    // Exact mode: what the payments leave unpaid at the end, where that is
    // half a cent or more (a payment that no more than covers the interest);
    // below that the last balance is a rounding residue and shows 0.00.
    std::optional<Money> unpaidBalance() const;

private:
    friend struct ScheduleBuilder;
    using Rows = std::variant<schedulerows::EqualExact, schedulerows::DecreasingExact, schedulerows::EqualCents,
                              schedulerows::DecreasingCents, schedulerows::ExactRows, schedulerows::CentsRows>;

    void checkRow(std::int64_t k) const;
    CentsRow centsRow(std::int64_t k) const;
    ExactRow exactRow(std::int64_t k) const;

    Plan plan_ = Plan::EqualInstalment;
    ScheduleMode mode_ = ScheduleMode::Exact;
    std::int64_t periods_ = 0;
    double loan_ = 0;  // LoanAmount
    std::int64_t loanCents_ = 0;
    Rate rate_;
    Rows rows_;
    bool hasPrepayments_ = false;
    std::vector<RateStep> rateSteps_;
    std::optional<LoanDates> dates_;
    std::vector<std::optional<DayCharge>> charges_;  // by period, when kept whole
    // Where the prepayment lines stand among the rows: line i is row
    // lineRows_[i], or prepayment line −lineRows_[i] − 1.
    std::vector<std::int64_t> lineRows_;
    // Totals: exact mode's interest (for a lazy schedule the main window's,
    // in either mode), whole cents' interest and prepayments.
    double exactInterest_ = 0;
    double exactPrepaid_ = 0;
    double exactRowPrepaid_ = 0;  // in the rows' 提前还款 column
    std::int64_t interestCents_ = 0;
    std::int64_t prepaidCents_ = 0;
    std::int64_t rowPrepaidCents_ = 0;
    std::int64_t paymentsCents_ = 0;
};

// A plan's schedule, or the error that stops the plan for these inputs,
// with its message as the error report shows it (no full stop).
struct ScheduleOutcome {
    std::optional<Schedule> schedule;
    std::optional<std::string> error;
};

ScheduleOutcome buildSchedule(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                              const Rate& rate = Rate{});

}  // namespace CALC_ABI
}  // namespace calc
