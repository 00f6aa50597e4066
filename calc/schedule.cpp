// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/schedule.h"

#include <algorithm>

#include "calc/cents.h"
#include "calc/errors.h"
#include "calc/format.h"
#include "calc/plans.h"

namespace calc {
inline namespace CALC_ABI {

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
        s.payment_ = equalPaymentAt(loan, in.Periods, s.rate_.monthly);
        s.exactInterest_ = equalTotalInterest(f, equalTotalRepayment(in, f, s.payment_));
        if (!s.tabulated())
            return;
        const auto n = static_cast<std::size_t>(s.periods_);
        if (s.mode_ == ScheduleMode::Exact) {
            s.balances_.resize(n + 1);
            s.balances_[0] = s.loan_;
            for (std::size_t k = 1; k <= n; ++k) {
                const double interest = storeDouble(Extended(s.balances_[k - 1]) * Extended(s.rate_.monthly));
                const double principal = storeDouble(Extended(s.payment_) - Extended(interest));
                s.balances_[k] = storeDouble(Extended(s.balances_[k - 1]) - Extended(principal));
            }
            return;
        }
        s.paymentCents_ = toCents(s.payment_);
        s.balanceCents_.resize(n + 1);
        s.balanceCents_[0] = s.loanCents_;
        for (std::size_t k = 1; k <= n; ++k) {
            const std::int64_t interest = interestCents(s.balanceCents_[k - 1], s.rate_);
            const std::int64_t principal = k == n ? s.balanceCents_[k - 1] : s.paymentCents_ - interest;
            s.balanceCents_[k] = s.balanceCents_[k - 1] - principal;
            s.interestCents_ = checkedAdd(s.interestCents_, interest);
        }
    }

    static void decreasing(Schedule& s, const TLoanInputs& in, const TLoanFigures& f)
    {
        const Extended loan = Extended(f.LoanAmount);
        const double firstPayment = decreasingPayment(loan, in.Periods, 0.0, 1, s.rate_.monthly);
        s.principal_ = decreasingPrincipal(loan, in.Periods);
        s.exactInterest_ =
            decreasingTotalInterest(in.Periods, decreasingDecrease(firstPayment, s.principal_, in.Periods));
        if (s.mode_ == ScheduleMode::Exact || !s.tabulated() || s.periods_ < 1)
            return;
        s.principalCents_ = roundHalfAway(divide(Extended(s.loanCents_), Extended(s.periods_)));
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

Schedule Schedule::keptWhole(Plan plan, ScheduleMode mode, const Rate& rate, std::int64_t periods)
{
    Schedule s;
    s.plan_ = plan;
    s.mode_ = mode;
    s.whole_ = true;
    s.rate_ = rate;
    s.periods_ = periods;
    return s;
}

Schedule Schedule::fromExactRows(Plan plan, double loan, const Rate& rate, std::vector<ScheduleRow> rows)
{
    Schedule s = keptWhole(plan, ScheduleMode::Exact, rate, static_cast<std::int64_t>(rows.size()));
    s.loan_ = loan;
    Extended interest = 0;
    for (const ScheduleRow& r : rows) {
        interest += Extended(r.interest);
        s.hasPrepayments_ = s.hasPrepayments_ || r.prepayment != 0;
    }
    s.exactInterest_ = storeDouble(interest);
    s.rows_ = std::move(rows);
    return s;
}

Schedule Schedule::fromCentsRows(Plan plan, std::int64_t loanCents, const Rate& rate, std::vector<CentsRow> rows)
{
    Schedule s = keptWhole(plan, ScheduleMode::WholeCents, rate, static_cast<std::int64_t>(rows.size()));
    s.loanCents_ = loanCents;
    for (const CentsRow& r : rows) {
        s.interestCents_ = checkedAdd(s.interestCents_, r.interest);
        s.hasPrepayments_ = s.hasPrepayments_ || r.prepayment != 0;
    }
    s.paymentsCents_ = checkedAdd(s.loanCents_, s.interestCents_);
    s.centsRows_ = std::move(rows);
    return s;
}

ScheduleRow Schedule::row(std::int64_t k) const
{
    if (whole_ && mode_ == ScheduleMode::Exact)
        return rows_[static_cast<std::size_t>(k - 1)];
    ScheduleRow r;
    r.period = k;
    if (mode_ == ScheduleMode::Exact) {
        if (plan_ == Plan::EqualInstalment) {
            const auto i = static_cast<std::size_t>(k);
            r.payment = payment_;
            r.interest = storeDouble(Extended(balances_[i - 1]) * Extended(rate_.monthly));
            r.principal = storeDouble(Extended(payment_) - Extended(r.interest));
            r.balance = balances_[i];
        } else {
            const Extended loan = Extended(loan_);
            const auto n = static_cast<std::int32_t>(periods_);
            r.payment = decreasingPayment(loan, n, principal_, k, rate_.monthly);
            r.principal = principal_;
            r.interest = decreasingInterest(loan, principal_, k, rate_.monthly);
            r.balance = decreasingBalance(loan, principal_, k);
        }
        // What is left after the last period is a rounding residue, unless
        // the payments never repaid it.
        if (k == periods_ && !unpaidBalance())
            r.balance = 0;
        return r;
    }
    const CentsRow c = centsRow(k);
    r.payment = static_cast<double>(c.payment) / 100;
    r.principal = static_cast<double>(c.principal) / 100;
    r.interest = static_cast<double>(c.interest) / 100;
    r.balance = static_cast<double>(c.balance) / 100;
    r.prepayment = static_cast<double>(c.prepayment) / 100;
    return r;
}

CentsRow Schedule::centsRow(std::int64_t k) const
{
    if (whole_)
        return centsRows_[static_cast<std::size_t>(k - 1)];
    CentsRow c;
    if (plan_ == Plan::EqualInstalment) {
        const auto i = static_cast<std::size_t>(k);
        c.interest = interestCents(balanceCents_[i - 1], rate_);
        c.principal = balanceCents_[i - 1] - balanceCents_[i];
        c.balance = balanceCents_[i];
    } else {
        std::int64_t before = loanCents_ - (k - 1) * principalCents_;
        if (loanCents_ > 0)
            before = std::max<std::int64_t>(0, before);
        c.interest = interestCents(before, rate_);
        c.principal = k == periods_ || (loanCents_ > 0 && principalCents_ > before) ? before : principalCents_;
        c.balance = before - c.principal;
    }
    c.payment = c.principal + c.interest;
    return c;
}

std::array<std::string, 5> Schedule::rowTexts(std::int64_t k, const std::string& sep) const
{
    std::array<std::string, 5> texts{std::to_string(k)};
    const auto fill = [&texts](const auto& row, const auto& format) {
        texts[1] = format(row.payment);
        texts[2] = format(row.principal);
        texts[3] = format(row.interest);
        texts[4] = format(row.balance);
    };
    if (mode_ == ScheduleMode::Exact)
        fill(row(k), [&sep](double value) { return FormatAmount(value, sep); });
    else  // the cents themselves: exact whatever their size
        fill(centsRow(k), [&sep](std::int64_t cents) { return formatCents(cents, sep); });
    return texts;
}

std::string Schedule::prepaymentText(std::int64_t k, const std::string& sep) const
{
    if (mode_ == ScheduleMode::Exact)
        return FormatAmount(row(k).prepayment, sep);
    return formatCents(centsRow(k).prepayment, sep);
}

std::array<std::string, 3> Schedule::totalTexts(const std::string& sep) const
{
    if (mode_ == ScheduleMode::Exact) {
        return {FormatAmount(Extended(loan_) + Extended(exactInterest_), sep), FormatAmount(loan_, sep),
                FormatAmount(exactInterest_, sep)};
    }
    return {formatCents(paymentsCents_, sep), formatCents(loanCents_, sep), formatCents(interestCents_, sep)};
}

std::array<std::string, 3> Schedule::prepaymentTotalTexts(const std::string& sep) const
{
    if (mode_ == ScheduleMode::Exact) {
        Extended prepaid = 0;
        for (const ScheduleRow& r : rows_)
            prepaid += Extended(r.prepayment);
        const double total = storeDouble(prepaid);
        return {FormatAmount(Extended(loan_) + Extended(exactInterest_) - Extended(total), sep),
                FormatAmount(Extended(loan_) - Extended(total), sep), FormatAmount(total, sep)};
    }
    std::int64_t prepaid = 0;
    for (const CentsRow& r : centsRows_)
        prepaid += r.prepayment;
    return {formatCents(paymentsCents_ - prepaid, sep), formatCents(loanCents_ - prepaid, sep),
            formatCents(prepaid, sep)};
}

std::optional<double> Schedule::unpaidBalance() const
{
    if (mode_ != ScheduleMode::Exact || periods_ < 1)
        return std::nullopt;
    double last = 0;
    if (whole_)
        last = rows_.back().balance;
    else if (plan_ == Plan::Decreasing)
        last = decreasingBalance(Extended(loan_), principal_, periods_);
    else if (tabulated())
        last = balances_.back();
    const Extended magnitude = last < 0 ? -Extended(last) : Extended(last);
    if (!(magnitude >= Extended(0.005)))
        return std::nullopt;
    return last;
}

double Schedule::totalInterest() const
{
    return mode_ == ScheduleMode::Exact ? exactInterest_ : static_cast<double>(interestCents_) / 100;
}

const char* planName(Plan plan)
{
    return plan == Plan::EqualInstalment ? "等额法" : "递减法";
}

std::string Money::text(const std::string& sep) const
{
    return mode == ScheduleMode::Exact ? FormatAmount(yuan, sep) : formatCents(cents, sep);
}

std::string formatCents(std::int64_t cents, const std::string& sep)
{
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2)
        fraction.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + sep + fraction;
}

std::string Schedule::rateText(std::int64_t k, const std::string& sep) const
{
    const RateStep* step = nullptr;
    for (const RateStep& s : rateSteps_)
        if (s.from <= k)
            step = &s;
    if (!step)
        return {};
    std::string text = percentText(step->rate, sep) + "%";
    if (step->provident)
        text += "/" + percentText(*step->provident, sep) + "%";
    return text;
}

}  // namespace CALC_ABI
}  // namespace calc
