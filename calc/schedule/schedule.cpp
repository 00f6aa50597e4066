// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/schedule/schedule.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "calc/core/errors.h"
#include "calc/core/plans.h"
#include "calc/schedule/cents.h"

namespace calc {
// Builds repayment schedules for two plans in two modes, exact doubles or whole cents, and answers
// questions about them row by row. buildSchedule has ScheduleBuilder fill a Schedule's private
// fields, while fromExactRows and fromCentsRows take rows already worked out and add up their
// totals. The alternative held in rows_ decides how exactRow and centsRow later produce a row: by
// a lookup in kept rows, from stored balances, or by a formula in k. The public row, payment and
// line check their index first, then wrap the figures as Money of the schedule's mode.
inline namespace CALC_ABI {

using namespace schedulerows;

struct ScheduleBuilder {
    static Schedule build(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                          const Rate& rate)
    {
        // The plan functions below read mode_, rate_, periods_ and loan_ or loanCents_ from s, so
        // these fields are set before either is called.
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

    // Walks the balance forward one period at a time, since each balance depends on the one before
    // it. exactInterest_ comes from the total formulas in both modes, because mainWindowInterest
    // returns it for a whole-cent schedule too.
    static void equalInstalment(Schedule& s, const TLoanInputs& in, const TLoanFigures& f)
    {
        const Extended loan = Extended(f.LoanAmount);
        const double payment = equalPaymentAt(loan, in.Periods, s.rate_.monthly);
        s.exactInterest_ = equalTotalInterest(f, equalTotalRepayment(in, f, payment));
        // A negative period count is raised to 0 before the cast, which would otherwise turn it
        // into a huge unsigned size.
        const auto n = static_cast<std::size_t>(std::max<std::int64_t>(s.periods_, 0));
        if (s.mode_ == ScheduleMode::Exact) {
            schedulerows::EqualExact rows{payment, {}};
            // Beyond the tabulation limit the balances stay empty and only the payment is kept;
            // checkRow then refuses every row, so nothing indexes the empty vector.
            if (s.tabulated()) {
                rows.balances.resize(n + 1);
                rows.balances[0] = s.loan_;
                for (std::size_t k = 1; k <= n; ++k) {
                    // Each step goes through storeDouble, as in exactRow, which recomputes
                    // interest and principal from balances[k - 1] with these same expressions.
                    // Changing the rounding in one place alone would make the rows disagree with
                    // the stored balances.
                    const double interest = storeDouble(Extended(rows.balances[k - 1]) * Extended(s.rate_.monthly));
                    const double principal = storeDouble(Extended(payment) - Extended(interest));
                    rows.balances[k] = storeDouble(Extended(rows.balances[k - 1]) - Extended(principal));
                }
            }
            s.rows_ = std::move(rows);
            return;
        }
        // The payment is rounded to cents once, before the walk. For 10000 cents over 2 periods at
        // 1% a month it is 5075: period 1 has interest 100 and principal 4975, leaving 5025;
        // period 2 has interest 50 and repays the remaining 5025.
        schedulerows::EqualCents rows{toCents(payment), {}};
        if (s.tabulated()) {
            rows.balances.resize(n + 1);
            rows.balances[0] = s.loanCents_;
            for (std::size_t k = 1; k <= n; ++k) {
                const std::int64_t before = rows.balances[k - 1];
                const std::int64_t interest = interestCents(before, s.rate_);
                const std::int64_t regular = checkedSubtract(rows.payment, interest);
                // The last period repays what is left, and so does one whose
                // principal reaches it: no period repays more. A payment
                // below the interest grows the balance, up to the overflow.
                const bool last = k == n || (s.loanCents_ > 0 && regular >= before);
                rows.balances[k] = last ? 0 : checkedSubtract(before, regular);
                s.interestCents_ = checkedAdd(s.interestCents_, interest);
                // The balances and periods_ are cut together, so that balances holds periods_ + 1
                // entries and checkRow's upper limit matches what centsRow can index.
                if (last) {
                    static_cast<void>(checkedAdd(before, interest));  // its payment, as its row states it
                    rows.balances.resize(k + 1);
                    s.periods_ = static_cast<std::int64_t>(k);
                    break;
                }
            }
        }
        s.rows_ = std::move(rows);
    }

    // Needs no stored balances: with a constant principal, the balance before any period follows
    // from k alone, so rows_ keeps just that principal.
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
        // Rounding leaves a difference for the last period to absorb: 10000 cents over 3 periods
        // gives 3333, 3333 and then 3334. This must be assigned before the loop below, because
        // centsRow reads rows_.
        s.rows_ = schedulerows::DecreasingCents{roundHalfAway(divide(Extended(s.loanCents_), Extended(s.periods_)))};
        // Without tabulation the interest is never summed and interestCents_ stays 0; totals()
        // refuses such a schedule through hasTotals().
        if (!s.tabulated())
            return;
        for (std::int64_t k = 1; k <= s.periods_; ++k)
            s.interestCents_ = checkedAdd(s.interestCents_, s.centsRow(k).interest);
    }
};

// Turns a CalcError into its message and leaves schedule empty, so a caller finds exactly one of
// the two set. Exceptions of other types pass through to the caller.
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

namespace {

// Where the dated lines stand among rows rows: before the row of the period
// they fall in (after the period before it).
template <typename Line>
std::vector<std::int64_t> lineOrder(std::size_t rows, const std::vector<Line>& lines)
{
    std::vector<std::int64_t> order;
    // An empty order means rows only; lineCount and line test for it and fall back to the row
    // numbers.
    if (lines.empty())
        return order;
    std::size_t next = 0;
    // Runs to k == rows inclusive so that lines dated after the last row are placed too. With 3
    // rows and two lines after period 1 the order is 1, -1, -2, 2, 3. The lines must be sorted by
    // after: next moves past a line only when k equals its after, so one out of order would keep
    // itself and all later ones out of the result.
    for (std::size_t k = 0; k <= rows; ++k) {
        for (; next < lines.size() && lines[next].after == static_cast<std::int64_t>(k); ++next)
            order.push_back(-static_cast<std::int64_t>(next) - 1);
        if (k < rows)
            order.push_back(static_cast<std::int64_t>(k) + 1);
    }
    return order;
}

}  // namespace

Schedule Schedule::fromExactRows(Plan plan, double loan, const Rate& rate, std::vector<ExactRow> rows,
                                 std::vector<DatedLine<double>> lines)
{
    Schedule s;
    s.plan_ = plan;
    s.mode_ = ScheduleMode::Exact;
    s.rate_ = rate;
    s.periods_ = static_cast<std::int64_t>(rows.size());
    s.loan_ = loan;
    // The sums are kept in extended precision and rounded to double once, after the loops, not at
    // each addition.
    Extended interest = 0;
    Extended prepaid = 0;
    Extended rowPrepaid = 0;
    for (const ExactRow& r : rows) {
        interest += Extended(r.interest);
        rowPrepaid += Extended(r.prepayment);
        s.hasPrepayments_ = s.hasPrepayments_ || r.prepayment != 0;
    }
    prepaid = rowPrepaid;
    for (const DatedLine<double>& l : lines) {
        interest += Extended(l.interest);
        // A dated line's interest counts twice on purpose: in the interest total and as part of
        // what was prepaid. A line with principal 1000 and interest 5 adds 5 to the one and 1005
        // to the other.
        prepaid += Extended(l.principal) + Extended(l.interest);
        s.hasPrepayments_ = true;
    }
    s.exactInterest_ = storeDouble(interest);
    s.exactPrepaid_ = storeDouble(prepaid);
    s.exactRowPrepaid_ = storeDouble(rowPrepaid);
    // lineOrder needs the size of rows and the contents of lines, so it runs before both are moved
    // into rows_.
    s.lineRows_ = lineOrder(rows.size(), lines);
    s.rows_ = schedulerows::ExactRows{std::move(rows), std::move(lines)};
    return s;
}

Schedule Schedule::fromCentsRows(Plan plan, std::int64_t loanCents, const Rate& rate, std::vector<CentsRow> rows,
                                 std::vector<DatedLine<std::int64_t>> lines)
{
    Schedule s;
    s.plan_ = plan;
    s.mode_ = ScheduleMode::WholeCents;
    s.rate_ = rate;
    s.periods_ = static_cast<std::int64_t>(rows.size());
    s.loanCents_ = loanCents;
    for (const CentsRow& r : rows) {
        // Every sum is checked, so totals beyond 64 bits raise an error here instead of wrapping.
        // Nothing in this function catches it; it reaches the caller.
        s.interestCents_ = checkedAdd(s.interestCents_, r.interest);
        s.rowPrepaidCents_ = checkedAdd(s.rowPrepaidCents_, r.prepayment);
        s.hasPrepayments_ = s.hasPrepayments_ || r.prepayment != 0;
    }
    s.prepaidCents_ = s.rowPrepaidCents_;
    for (const DatedLine<std::int64_t>& l : lines) {
        s.interestCents_ = checkedAdd(s.interestCents_, l.interest);
        s.prepaidCents_ = checkedAdd(s.prepaidCents_, checkedAdd(l.principal, l.interest));
        s.hasPrepayments_ = true;
    }
    s.paymentsCents_ = checkedAdd(s.loanCents_, s.interestCents_);
    s.lineRows_ = lineOrder(rows.size(), lines);
    s.rows_ = schedulerows::CentsRows{std::move(rows), std::move(lines)};
    return s;
}

// exactRow and centsRow index with k - 1 unchecked and rely on this test. A schedule with only a
// prepayment line counts as tabulated but has periods_ 0, so every k is refused.
void Schedule::checkRow(std::int64_t k) const
{
    if (!tabulated() || k < 1 || k > periods_)
        throw std::out_of_range("row " + std::to_string(k) + " of a schedule of " + std::to_string(periods_) +
                                (tabulated() ? " periods" : " periods that is not tabulated"));
}

ExactRow Schedule::exactRow(std::int64_t k) const
{
    // Kept rows are returned exactly as given, including the last balance; the clearing of the
    // residue below applies to computed rows.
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
        // The narrowing cast loses nothing, since checkRow has limited periods_ to
        // kMaxTabulatedPeriods.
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
        // Taking the difference of two balances covers all cases at once: a regular period, the
        // last one that repays everything, and a payment below the interest, where the principal
        // is negative.
        c.principal = equal->balances[i - 1] - equal->balances[i];
        c.balance = equal->balances[i];
    } else {
        const std::int64_t principal = std::get<DecreasingCents>(rows_).principal;
        std::int64_t before = loanCents_ - (k - 1) * principal;
        // A principal rounded up can pass the loan before the term ends. For 5 cents over 9
        // periods it is 1 cent, so period 7 would start from 5 - 6 = -1; it starts from 0 and pays
        // nothing.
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
    ScheduleRow row;
    row.period = k;
    if (dates_)
        row.date = dates_->due(k);
    // charges_ may be shorter than the schedule, or empty; rows past its end simply carry no
    // charge.
    if (static_cast<std::size_t>(k) <= charges_.size())
        row.charge = charges_[static_cast<std::size_t>(k - 1)];
    if (mode_ == ScheduleMode::Exact) {
        const ExactRow r = exactRow(k);
        row.payment = Money::exact(r.payment);
        row.principal = Money::exact(r.principal);
        row.interest = Money::exact(r.interest);
        row.prepayment = Money::exact(r.prepayment);
        row.balance = Money::exact(r.balance);
        return row;
    }
    const CentsRow c = centsRow(k);
    row.payment = Money::cents(c.payment);
    row.principal = Money::cents(c.principal);
    row.interest = Money::cents(c.interest);
    row.prepayment = Money::cents(c.prepayment);
    row.balance = Money::cents(c.balance);
    return row;
}

Money Schedule::payment(std::int64_t k) const
{
    checkRow(k);
    return mode_ == ScheduleMode::Exact ? Money::exact(exactRow(k).payment) : Money::cents(centsRow(k).payment);
}

std::int64_t Schedule::lineCount() const
{
    return lineRows_.empty() ? (tabulated() ? periods_ : 0) : static_cast<std::int64_t>(lineRows_.size());
}

ScheduleRow Schedule::line(std::int64_t i) const
{
    if (i < 0 || i >= lineCount())
        throw std::out_of_range("line " + std::to_string(i) + " of " + std::to_string(lineCount()));
    if (lineRows_.empty())
        return row(i + 1);
    const std::int64_t at = lineRows_[static_cast<std::size_t>(i)];
    if (at > 0)
        return row(at);
    // Undoes lineOrder's encoding: -1 is lines[0], -3 is lines[2]. The offset of one keeps the
    // first line distinct from a row number.
    const auto j = static_cast<std::size_t>(-at - 1);
    ScheduleRow line;
    line.prepaymentLine = true;
    // Shared by both modes: l is a line in doubles or in cents, and money wraps its amounts to
    // match. The zero payment goes through money as well, so it carries the schedule's mode.
    const auto fill = [&line](const auto& l, auto money) {
        line.period = l.after + 1;
        line.date = l.date;
        line.charge = l.charge;
        line.payment = money(0);
        line.principal = money(l.principal);
        line.interest = money(l.interest);
        line.balance = money(l.balance);
    };
    if (const auto* exact = std::get_if<ExactRows>(&rows_)) {
        const DatedLine<double>& l = exact->lines[j];
        fill(l, [](double y) { return Money::exact(y); });
        line.prepayment = Money::exact(Extended(l.principal) + Extended(l.interest));
    } else {
        const DatedLine<std::int64_t>& l = std::get<CentsRows>(rows_).lines[j];
        fill(l, [](std::int64_t c) { return Money::cents(c); });
        line.prepayment = Money::cents(l.principal + l.interest);
    }
    return line;
}

bool Schedule::hasDayCharges() const
{
    // An entry in charges_ can be empty, so each is tested. A dated line always holds a DayCharge,
    // so having any line at all is enough below.
    if (std::any_of(charges_.begin(), charges_.end(), [](const auto& c) { return c.has_value(); }))
        return true;
    if (const auto* exact = std::get_if<ExactRows>(&rows_))
        return !exact->lines.empty();
    if (const auto* cents = std::get_if<CentsRows>(&rows_))
        return !cents->lines.empty();
    return false;
}

ScheduleTotals Schedule::totals() const
{
    if (!hasTotals())
        throw std::logic_error("the totals of a whole-cent schedule that is not tabulated");
    if (mode_ == ScheduleMode::Exact) {
        const Extended loan = Extended(loan_);
        const Extended interest = Extended(exactInterest_);
        const Extended prepaid = Extended(exactPrepaid_);
        // Only row prepayments leave the principal column, because a dated line shows its
        // principal there. For a loan of 10000 with interest 300, a row prepayment of 1000 and a
        // line of 2000 plus 5, the results are 10300 repaid, 3005 prepaid, 7295 regular repayment
        // and 9000 regular principal.
        return {Money::exact(loan + interest),
                Money::exact(loan),
                Money::exact(interest),
                Money::exact(prepaid),
                Money::exact(loan + interest - prepaid),
                Money::exact(loan - Extended(exactRowPrepaid_))};
    }
    return {Money::cents(paymentsCents_),
            Money::cents(loanCents_),
            Money::cents(interestCents_),
            Money::cents(prepaidCents_),
            Money::cents(paymentsCents_ - prepaidCents_),
            Money::cents(loanCents_ - rowPrepaidCents_)};
}

std::optional<double> Schedule::mainWindowInterest() const
{
    // For kept rows exactInterest_ is the sum of the rows, or unset in whole cents, not the
    // formula's figure, so none is given.
    if (std::holds_alternative<ExactRows>(rows_) || std::holds_alternative<CentsRows>(rows_))
        return std::nullopt;
    return exactInterest_;
}

std::optional<Money> Schedule::unpaidBalance() const
{
    // For kept rows periods_ equals the row count, so this also keeps rows.back() from being
    // called on an empty vector.
    if (mode_ != ScheduleMode::Exact || periods_ < 1)
        return std::nullopt;
    double last = 0;
    if (const auto* whole = std::get_if<ExactRows>(&rows_))
        last = whole->rows.back().balance;
    else if (const auto* decreasing = std::get_if<DecreasingExact>(&rows_))
        last = decreasingBalance(Extended(loan_), decreasing->principal, periods_);
    else if (const auto* equal = std::get_if<EqualExact>(&rows_); !equal->balances.empty())
        last = equal->balances.back();
    // The size is compared without its sign, but the signed value is returned: -0.02 is reported
    // as -0.02, and 0.004 as none. An equal-instalment schedule without balances leaves last at 0
    // and gives none.
    const Extended magnitude = last < 0 ? -Extended(last) : Extended(last);
    if (!(magnitude >= Extended(0.005)))
        return std::nullopt;
    return Money::exact(last);
}

const RateStep* Schedule::rateStep(std::int64_t k) const
{
    const RateStep* step = nullptr;
    // The last match wins, so the steps must be in ascending order of from: with steps from 1, 13
    // and 25, period 20 gets the one from 13. The pointer refers into rateSteps_ and is no longer
    // valid once setRateSteps replaces them.
    for (const RateStep& s : rateSteps_)
        if (s.from <= k)
            step = &s;
    return step;
}

const char* planName(Plan plan)
{
    return plan == Plan::EqualInstalment ? "等额法" : "递减法";
}

std::string planFullName(Plan plan)
{
    return std::string(planName(plan)) + (plan == Plan::EqualInstalment ? "（等额本息）" : "（等额本金）");
}

}  // namespace CALC_ABI
}  // namespace calc
