// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The month-by-month schedule of either plan, for the schedule window, its
// chart and its files. A schedule is a view on the plan: a row is computed
// when it is asked for, and only what a row cannot be computed without
// (the equal-instalment balances) is kept, so a table asks for row k alone.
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

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/inputs.h"
#include "calc/rate.h"

namespace calc {
inline namespace CALC_ABI {

enum class Plan { EqualInstalment, Decreasing };
enum class ScheduleMode { Exact, WholeCents };

// "等额法" or "递减法".
const char* planName(Plan plan);

// Longer schedules (over 83,000 years) are not tabulated, charted or
// exported; their totals are still given.
inline constexpr std::int64_t kMaxTabulatedPeriods = 1'000'000;

// One row's amounts in yuan, as the chart draws them; the table's texts come
// from Schedule::rowTexts, exact in either mode.
struct ScheduleRow {
    std::int64_t period = 0;
    double payment = 0;
    double principal = 0;
    double interest = 0;
    double balance = 0;  // after the payment and any prepayment
    double prepayment = 0;  // extra principal paid after this period
};

// An amount as a schedule's mode states it: exact mode's yuan in extended
// precision (FormatAmount), whole-cent mode's integer cents.
struct Money {
    ScheduleMode mode = ScheduleMode::Exact;
    Extended yuan = 0;
    std::int64_t cents = 0;

    static Money ofYuan(Extended yuan) { return {ScheduleMode::Exact, yuan, 0}; }
    static Money ofCents(std::int64_t cents) { return {ScheduleMode::WholeCents, 0, cents}; }
    std::string text(const std::string& decimalSeparator) const;
    bool isZero() const { return mode == ScheduleMode::Exact ? yuan == 0 : cents == 0; }
};

// The annual rate in force from a period on; a combined loan's whole table
// gives each part's (commercial, then provident).
struct RateStep {
    std::int64_t from = 1;
    DecimalRate rate;
    std::optional<DecimalRate> provident;
};

// A whole-cent row: every amount integer cents.
struct CentsRow {
    std::int64_t payment = 0, principal = 0, interest = 0, balance = 0, prepayment = 0;
};

class Schedule {
public:
    // A schedule kept whole, from its rows in paying order (the 方案 builds
    // them): exact mode's in yuan, whole-cent mode's in cents; loan is the
    // amount they repay.
    static Schedule fromExactRows(Plan plan, double loan, const Rate& rate, std::vector<ScheduleRow> rows);
    static Schedule fromCentsRows(Plan plan, std::int64_t loanCents, const Rate& rate, std::vector<CentsRow> rows);

    Plan plan() const { return plan_; }
    ScheduleMode mode() const { return mode_; }
    // The periods with a payment: fewer than the loan's term when prepayments
    // end it early.
    std::int64_t periods() const { return periods_; }
    bool tabulated() const { return periods_ <= kMaxTabulatedPeriods; }
    const Rate& rate() const { return rate_; }
    // Whether any row has a prepayment: then the table shows a 提前还款 column.
    bool hasPrepayments() const { return hasPrepayments_; }
    // Whether the rate changes during the loan: then the table shows a
    // 年利率 column.
    bool hasRateChanges() const { return rateSteps_.size() > 1; }
    const std::vector<RateStep>& rateSteps() const { return rateSteps_; }
    // The 方案 that built the schedule names the rates in force, from period 1.
    void setRateSteps(std::vector<RateStep> steps) { rateSteps_ = std::move(steps); }
    // 年利率 of row k as the table shows it: "3.3%" ("3.3%/3.1%" for a
    // combined loan's parts).
    std::string rateText(std::int64_t k, const std::string& decimalSeparator) const;

    // Row k, 1 ≤ k ≤ periods(); only for a tabulated schedule.
    ScheduleRow row(std::int64_t k) const;
    // The same in cents; whole-cent mode only.
    CentsRow centsRow(std::int64_t k) const;
    // 期数, 月供, 本金, 利息, 剩余本金 as the table shows them.
    std::array<std::string, 5> rowTexts(std::int64_t k, const std::string& decimalSeparator) const;
    // 提前还款 of row k as the table shows it.
    std::string prepaymentText(std::int64_t k, const std::string& decimalSeparator) const;

    // 还款合计, 本金合计, 利息合计.
    std::array<std::string, 3> totalTexts(const std::string& decimalSeparator) const;
    // With prepayments: the totals of the 月供, 本金 and 提前还款 columns
    // (the regular payments and principal, and the prepayments).
    std::array<std::string, 3> prepaymentTotalTexts(const std::string& decimalSeparator) const;
    // 利息合计 in yuan; in whole-cent mode exact to the cent.
    double totalInterest() const;
    // 利息合计 as the main window's formulas give it (Edit9 or Edit14 at
    // MonthlyRate), in either mode; none for a schedule built from rows.
    std::optional<double> mainWindowInterest() const
    {
        return whole_ ? std::nullopt : std::optional<double>(exactInterest_);
    }
    // 利息合计 in cents, whole-cent mode only.
    std::int64_t totalInterestCents() const { return interestCents_; }
    // Exact mode: what the payments leave unpaid at the end, where that is
    // half a cent or more (a payment that no more than covers the interest);
    // below that the last balance is a rounding residue and shows 0.00.
    std::optional<double> unpaidBalance() const;
    // Whole-cent mode: whether its totals were formed (not beyond the
    // tabulated length); exact mode always has them.
    bool hasTotals() const { return mode_ == ScheduleMode::Exact || tabulated(); }

private:
    friend struct ScheduleBuilder;
    // The frame of a schedule built from rows.
    static Schedule keptWhole(Plan plan, ScheduleMode mode, const Rate& rate, std::int64_t periods);

    Plan plan_ = Plan::EqualInstalment;
    ScheduleMode mode_ = ScheduleMode::Exact;
    std::int64_t periods_ = 0;
    double loan_ = 0;  // LoanAmount
    Rate rate_;
    // Exact mode.
    double payment_ = 0;  // 等额法: every payment
    double principal_ = 0;  // 递减法: every principal
    std::vector<double> balances_;  // 等额法: Balance₀…Balanceₙ
    // Whole-cent mode.
    std::int64_t loanCents_ = 0;
    std::int64_t paymentCents_ = 0;  // 等额法
    std::int64_t principalCents_ = 0;  // 递减法, all but the last period
    std::vector<std::int64_t> balanceCents_;  // 等额法: Balance₀…Balanceₙ
    // A schedule kept whole (calc/scenario.h): every row, in its mode.
    bool whole_ = false;
    bool hasPrepayments_ = false;
    std::vector<ScheduleRow> rows_;
    std::vector<CentsRow> centsRows_;
    std::vector<RateStep> rateSteps_;
    // Totals. Exact mode's interest; for a plain schedule in either mode
    // the main window's.
    double exactInterest_ = 0;
    std::int64_t paymentsCents_ = 0;
    std::int64_t interestCents_ = 0;
};

// A plan's schedule, or the error that stops the plan for these inputs,
// with its message as the error report shows it (no full stop).
struct ScheduleOutcome {
    std::optional<Schedule> schedule;
    std::optional<std::string> error;
};

ScheduleOutcome buildSchedule(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                              const Rate& rate = Rate{});

// Cents as the table shows them: "-1234.05" with the locale's separator.
std::string formatCents(std::int64_t cents, const std::string& decimalSeparator);

}  // namespace CALC_ABI
}  // namespace calc
