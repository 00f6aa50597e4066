// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/schedule.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "calc/cents.h"
#include "calc/errors.h"
#include "calc/plans.h"

namespace calc {
inline namespace CALC_ABI {

using namespace schedulerows;

struct ScheduleBuilder {
    static Schedule build(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                          const Rate& rate)
    {
        Schedule s;
        s.plan_ = plan;
        s.mode_ = mode;
        s.rate_ = rate;
        s.periods_ = inputs.Periods;
        s.loan_ = static_cast<double>(figures.LoanAmount);
        if (mode == ScheduleMode::WholeCents)
            s.loanCents_ = toCents(Extended(figures.LoanAmount));
        if (plan == Plan::EqualInstalment)
            equalInstalment(s, inputs, figures);
        else
            decreasing(s, inputs, figures);
        // 还款合计 in cents: beyond 64 bits it is the overflow error.
        if (mode == ScheduleMode::WholeCents)
            s.paymentsCents_ = checkedAdd(s.loanCents_, s.interestCents_);
        return s;
    }

    static void equalInstalment(Schedule& s, const TLoanInputs& in, const TLoanFigures& f)
    {
        const Extended loan = Extended(f.LoanAmount);
        const double payment = equalPaymentAt(loan, in.Periods, s.rate_.monthly);
        s.exactInterest_ = equalTotalInterest(f, equalTotalRepayment(in, f, payment));
        const auto n = static_cast<std::size_t>(std::max<std::int64_t>(s.periods_, 0));
        if (s.mode_ == ScheduleMode::Exact) {
            schedulerows::EqualExact rows{payment, {}};
            if (s.tabulated()) {
                rows.balances.resize(n + 1);
                rows.balances[0] = s.loan_;
                for (std::size_t k = 1; k <= n; ++k) {
                    const double interest = storeDouble(Extended(rows.balances[k - 1]) * Extended(s.rate_.monthly));
                    const double principal = storeDouble(Extended(payment) - Extended(interest));
                    rows.balances[k] = storeDouble(Extended(rows.balances[k - 1]) - Extended(principal));
                }
            }
            s.rows_ = std::move(rows);
            return;
        }
        schedulerows::EqualCents rows{toCents(payment), {}};
        if (s.tabulated()) {
            rows.balances.resize(n + 1);
            rows.balances[0] = s.loanCents_;
            for (std::size_t k = 1; k <= n; ++k) {
                const std::int64_t before = rows.balances[k - 1];
                const std::int64_t interest = interestCents(before, s.rate_);
                const std::int64_t regular = rows.payment - interest;
                // The last period repays what is left, and so does one whose
                // principal reaches it: no period repays more.
                const bool last = k == n || (s.loanCents_ > 0 && regular >= before);
                rows.balances[k] = last ? 0 : before - regular;
                s.interestCents_ = checkedAdd(s.interestCents_, interest);
                if (last) {
                    rows.balances.resize(k + 1);
                    s.periods_ = static_cast<std::int64_t>(k);
                    break;
                }
            }
        }
        s.rows_ = std::move(rows);
    }

    static void decreasing(Schedule& s, const TLoanInputs& in, const TLoanFigures& f)
    {
        const Extended loan = Extended(f.LoanAmount);
        const double firstPayment = decreasingPayment(loan, in.Periods, 0.0, 1, s.rate_.monthly);
        const double principal = decreasingPrincipal(loan, in.Periods);
        s.exactInterest_ = decreasingTotalInterest(in.Periods, decreasingDecrease(firstPayment, principal, in.Periods));
        if (s.mode_ == ScheduleMode::Exact) {
            s.rows_ = schedulerows::DecreasingExact{principal};
            return;
        }
        s.rows_ = schedulerows::DecreasingCents{roundHalfAway(divide(Extended(s.loanCents_), Extended(s.periods_)))};
        if (!s.tabulated())
            return;
        for (std::int64_t k = 1; k <= s.periods_; ++k)
            s.interestCents_ = checkedAdd(s.interestCents_, s.centsRow(k).interest);
    }
};

ScheduleOutcome buildSchedule(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                              const Rate& rate)
{
    ScheduleOutcome out;
    try {
        out.schedule = ScheduleBuilder::build(plan, mode, inputs, figures, rate);
    } catch (const CalcError& e) {
        out.error = e.message();
    }
    return out;
}

Schedule Schedule::fromExactRows(Plan plan, double loan, const Rate& rate, std::vector<ExactRow> rows)
{
    Schedule s;
    s.plan_ = plan;
    s.mode_ = ScheduleMode::Exact;
    s.rate_ = rate;
    s.periods_ = static_cast<std::int64_t>(rows.size());
    s.loan_ = loan;
    Extended interest = 0;
    Extended prepaid = 0;
    for (const ExactRow& r : rows) {
        interest += Extended(r.interest);
        prepaid += Extended(r.prepayment);
        s.hasPrepayments_ = s.hasPrepayments_ || r.prepayment != 0;
    }
    s.exactInterest_ = storeDouble(interest);
    s.exactPrepaid_ = storeDouble(prepaid);
    s.rows_ = schedulerows::ExactRows{std::move(rows)};
    return s;
}

Schedule Schedule::fromCentsRows(Plan plan, std::int64_t loanCents, const Rate& rate, std::vector<CentsRow> rows)
{
    Schedule s;
    s.plan_ = plan;
    s.mode_ = ScheduleMode::WholeCents;
    s.rate_ = rate;
    s.periods_ = static_cast<std::int64_t>(rows.size());
    s.loanCents_ = loanCents;
    for (const CentsRow& r : rows) {
        s.interestCents_ = checkedAdd(s.interestCents_, r.interest);
        s.prepaidCents_ = checkedAdd(s.prepaidCents_, r.prepayment);
        s.hasPrepayments_ = s.hasPrepayments_ || r.prepayment != 0;
    }
    s.paymentsCents_ = checkedAdd(s.loanCents_, s.interestCents_);
    s.rows_ = schedulerows::CentsRows{std::move(rows)};
    return s;
}

void Schedule::checkRow(std::int64_t k) const
{
    if (!tabulated() || k < 1 || k > periods_)
        throw std::out_of_range("row " + std::to_string(k) + " of a schedule of " + std::to_string(periods_) +
                                (tabulated() ? " periods" : " periods that is not tabulated"));
}

ExactRow Schedule::exactRow(std::int64_t k) const
{
    if (const auto* whole = std::get_if<ExactRows>(&rows_))
        return whole->rows[static_cast<std::size_t>(k - 1)];
    ExactRow r;
    if (const auto* equal = std::get_if<EqualExact>(&rows_)) {
        const auto i = static_cast<std::size_t>(k);
        r.payment = equal->payment;
        r.interest = storeDouble(Extended(equal->balances[i - 1]) * Extended(rate_.monthly));
        r.principal = storeDouble(Extended(equal->payment) - Extended(r.interest));
        r.balance = equal->balances[i];
    } else {
        const double principal = std::get<DecreasingExact>(rows_).principal;
        const Extended loan = Extended(loan_);
        const auto n = static_cast<std::int32_t>(periods_);
        r.payment = decreasingPayment(loan, n, principal, k, rate_.monthly);
        r.principal = principal;
        r.interest = decreasingInterest(loan, principal, k, rate_.monthly);
        r.balance = decreasingBalance(loan, principal, k);
    }
    // What is left after the last period is a rounding residue, unless the
    // payments never repaid it.
    if (k == periods_ && !unpaidBalance())
        r.balance = 0;
    return r;
}

CentsRow Schedule::centsRow(std::int64_t k) const
{
    if (const auto* whole = std::get_if<CentsRows>(&rows_))
        return whole->rows[static_cast<std::size_t>(k - 1)];
    CentsRow c;
    if (const auto* equal = std::get_if<EqualCents>(&rows_)) {
        const auto i = static_cast<std::size_t>(k);
        c.interest = interestCents(equal->balances[i - 1], rate_);
        c.principal = equal->balances[i - 1] - equal->balances[i];
        c.balance = equal->balances[i];
    } else {
        const std::int64_t principal = std::get<DecreasingCents>(rows_).principal;
        std::int64_t before = loanCents_ - (k - 1) * principal;
        if (loanCents_ > 0)
            before = std::max<std::int64_t>(0, before);
        c.interest = interestCents(before, rate_);
        c.principal = k == periods_ || (loanCents_ > 0 && principal > before) ? before : principal;
        c.balance = before - c.principal;
    }
    c.payment = c.principal + c.interest;
    return c;
}

ScheduleRow Schedule::row(std::int64_t k) const
{
    checkRow(k);
    if (mode_ == ScheduleMode::Exact) {
        const ExactRow r = exactRow(k);
        return {k,
                Money::exact(r.payment),
                Money::exact(r.principal),
                Money::exact(r.interest),
                Money::exact(r.prepayment),
                Money::exact(r.balance)};
    }
    const CentsRow c = centsRow(k);
    return {k,
            Money::cents(c.payment),
            Money::cents(c.principal),
            Money::cents(c.interest),
            Money::cents(c.prepayment),
            Money::cents(c.balance)};
}

ScheduleTotals Schedule::totals() const
{
    if (!hasTotals())
        throw std::logic_error("the totals of a whole-cent schedule that is not tabulated");
    if (mode_ == ScheduleMode::Exact) {
        const Extended loan = Extended(loan_);
        const Extended interest = Extended(exactInterest_);
        const Extended prepaid = Extended(exactPrepaid_);
        return {Money::exact(loan + interest),
                Money::exact(loan),
                Money::exact(interest),
                Money::exact(prepaid),
                Money::exact(loan + interest - prepaid),
                Money::exact(loan - prepaid)};
    }
    return {Money::cents(paymentsCents_),
            Money::cents(loanCents_),
            Money::cents(interestCents_),
            Money::cents(prepaidCents_),
            Money::cents(paymentsCents_ - prepaidCents_),
            Money::cents(loanCents_ - prepaidCents_)};
}

std::optional<double> Schedule::mainWindowInterest() const
{
    if (std::holds_alternative<ExactRows>(rows_) || std::holds_alternative<CentsRows>(rows_))
        return std::nullopt;
    return exactInterest_;
}

std::optional<Money> Schedule::unpaidBalance() const
{
    if (mode_ != ScheduleMode::Exact || periods_ < 1)
        return std::nullopt;
    double last = 0;
    if (const auto* whole = std::get_if<ExactRows>(&rows_))
        last = whole->rows.back().balance;
    else if (const auto* decreasing = std::get_if<DecreasingExact>(&rows_))
        last = decreasingBalance(Extended(loan_), decreasing->principal, periods_);
    else if (const auto* equal = std::get_if<EqualExact>(&rows_); !equal->balances.empty())
        last = equal->balances.back();
    const Extended magnitude = last < 0 ? -Extended(last) : Extended(last);
    if (!(magnitude >= Extended(0.005)))
        return std::nullopt;
    return Money::exact(last);
}

const RateStep* Schedule::rateStep(std::int64_t k) const
{
    const RateStep* step = nullptr;
    for (const RateStep& s : rateSteps_)
        if (s.from <= k)
            step = &s;
    return step;
}

const char* planName(Plan plan)
{
    return plan == Plan::EqualInstalment ? "等额法" : "递减法";
}

}  // namespace CALC_ABI
}  // namespace calc
