// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One part of a 方案 (the whole loan, or one part of a combined loan) paid
// period by period, with its prepayments and the re-amortisation after them,
// and the rate changes, as calc/scenario.h states the rules. The frame is written once; a number
// rule says how each amount is formed and when a remainder counts as repaid:
//   ExactRule  extended precision stored as double; less than half a cent
//              left is repaid;
//   CentsRule  integer cents; interest rounded to the cent, halves away
//              from zero; nothing left is repaid.
// Internal to the loan library.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/core/extended.h"
#include "calc/core/format.h"
#include "calc/core/money.h"
#include "calc/core/plans.h"
#include "calc/scenario/scenario.h"
#include "calc/schedule/cents.h"
#include "calc/schedule/schedule.h"
#include "calc/schedule/text.h"

namespace calc {
inline namespace CALC_ABI {
namespace amortise {

// A rate from a period on; oldDays: of that period at the old rate (a
// repricing date inside it).
struct PartRate {
    std::int64_t from = 1;
    Rate rate;
    std::int32_t oldDays = 0;
    // When a prepayment after the period before re-amortised the payment:
    // the payment at the old rate after it.
    std::optional<Money> afterPrepayment;
    // The period keeps the payment its bill stated; the next is formed from
    // the balance that bill planned.
    bool billIssued = false;
};

struct LoanPart {
    Plan plan = Plan::EqualInstalment;
    std::int32_t periods = 0;
    Rate rate;
    double loan = 0;  // yuan
    std::int64_t loanCents = 0;
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;
    std::vector<PartRate> changes;  // by period, one each
    // A dated loan: the first period's days (0: a whole month like the rest).
    std::int32_t firstDays = 0;
    FirstPayment firstPayment = FirstPayment::ByDays;
    BankRules rules;
};

// How one period's interest is charged: a whole month at one rate (月利率),
// or by days (日利率 = 年利率 ÷ 360): the first period's own days, a
// repricing date inside it (the days before it at the old rate), the days
// already charged with a dated prepayment in it.
struct PeriodDays {
    std::int32_t span = 0;  // its days; 0: the 30 of a whole month
    std::int32_t oldDays = 0;
    std::optional<Rate> oldRate;
    std::int32_t from = 0;
    // The days before a dated prepayment that this period's interest
    // charges too (提前还款的当期利息 计入下一期); a period has at most 92.
    std::int16_t deferredDays = 0;
    // 等额法's first payment by its days: its principal the regular one.
    bool firstByDays = false;

    bool whole() const { return span == 0 && !oldRate && from == 0; }
    std::int32_t days() const { return span > 0 ? span : 30; }
    // The days of [from, to) at the old rate and at the period's.
    std::pair<std::int32_t, std::int32_t> split(std::int32_t from, std::int32_t to) const
    {
        const std::int32_t old = oldRate ? std::max(0, std::min(to, oldDays) - from) : 0;
        return {old, std::max(0, to - from - old)};
    }
};

// One prepayment as it reaches a part, in the rule's units; a dated one
// falls days into the period after after, on date.
template <typename Amount>
struct PartPayment {
    std::int32_t after = 0;
    Amount amount = 0;
    bool payOff = false;  // the whole balance, whatever it is
    std::int32_t days = 0;
    std::optional<Date> date;  // with days > 0 only
};

// What a dated prepayment paid of a part, and over which days its interest
// accrued (at the old rate, and at the rate in force).
template <typename Amount>
struct PartLine {
    std::optional<Date> date;  // the payment's, as typed; none for one on a due date
    std::int32_t after = 0;
    Amount principal = 0;
    Amount interest = 0;  // accrued since the period began
    Amount balance = 0;  // after it
    std::int32_t oldDays = 0, days = 0;
    std::optional<Rate> oldRate;
    Rate rate;
    bool deferred = false;  // its interest charged at the next due date
};

// What a part did with each prepayment, in paying order.
template <typename Amount>
struct PartResult {
    std::vector<Amount> available;  // the part's balance just before it (a dated one's with its interest)
    std::vector<Amount> left;  // what exceeded the part, for the next part
    std::vector<Amount> taken;  // what the part took of it
    std::vector<Amount> accrued;  // a dated one: the interest it paid first
    std::vector<PartLine<Amount>> lines;  // a dated one's line
    std::vector<PartRate> rates;  // in force, from period 1
    std::vector<PeriodDays> days;  // how each row's interest was charged
};

// The payment whose n payments, the first at the end of a period that owes
// own interest, repay balance: A = (P + I) ÷ (annuity factor × (1 + r)),
// the annuity of P + I over n, discounted one period. With I = P × r it is
// the annuity of P.
inline double paymentWithOwn(Extended balance, Extended own, std::int32_t n, double rate)
{
    return storeDouble(divide(Extended(equalPaymentAt(balance + own, n, rate)), 1 + Extended(rate)));
}

class ExactRule {
public:
    using Amount = double;
    using Row = ExactRow;
    static constexpr double kHalfCent = 0.005;

    explicit ExactRule(const LoanPart& p) : p_(p), current_(p.rate), rate_(p.rate.monthly), base_(p.loan)
    {
        if (p.plan == Plan::EqualInstalment) {
            payment_ = equalPaymentAt(Extended(p.loan), p.periods, p.rate.monthly);
        } else {
            principalBase_ = divide(Extended(p.loan), Extended(p.periods));
            principal_ = storeDouble(principalBase_);
        }
    }

    static Amount loanOf(const LoanPart& p) { return p.loan; }
    static Amount fromCents(std::int64_t cents) { return centsToYuan(cents); }
    static bool covers(Extended paid, Extended balance) { return paid >= balance - kHalfCent; }
    // What exceeds the parts counts from half a cent on.
    static bool significant(Amount left) { return left >= kHalfCent; }
    static Amount plus(Amount a, Amount b) { return storeDouble(Extended(a) + Extended(b)); }
    static Amount minus(Amount a, Amount b) { return storeDouble(Extended(a) - Extended(b)); }
    static Money money(Amount a) { return Money::exact(a); }
    static std::string text(Amount a, const std::string& sep) { return FormatAmount(a, sep); }
    static Schedule schedule(Plan plan, Amount loan, const Rate& rate, std::vector<Row> rows,
                             std::vector<DatedLine<Amount>> lines = {})
    {
        return Schedule::fromExactRows(plan, loan, rate, std::move(rows), std::move(lines));
    }
    static Row add(const Row& x, const Row& y)
    {
        return {plus(x.payment, y.payment), plus(x.principal, y.principal), plus(x.interest, y.interest),
                plus(x.balance, y.balance), plus(x.prepayment, y.prepayment)};
    }

    // The interest of balance over days [from, to) of a period, by days
    // (charged: a whole-cent rule's carry moves on).
    Amount interestOver(Amount balance, const PeriodDays& d, std::int32_t from, std::int32_t to, bool) const
    {
        return storeDouble(dayInterest(Extended(balance), d, from, to));
    }
    Amount interestOver(Amount balance, const PeriodDays& d, std::int32_t from, std::int32_t to) const
    {
        return interestOver(balance, d, from, to, false);
    }
    // A whole month's interest at rate, not charged.
    Amount monthInterest(Amount balance, const Rate& rate) const
    {
        return storeDouble(Extended(balance) * Extended(rate.monthly));
    }

    // Period k's payment on balance; with shortened, the period whose
    // principal covers the balance repays it and ends the loan. extra:
    // interest of the period charged already (a prepayment's days), within
    // the payment.
    Row pay(std::int64_t k, Amount& balance, bool shortened, bool& ended, const PeriodDays& d = {}, Amount extra = 0)
    {
        const std::int64_t n = p_.periods;
        Row row;
        if (p_.plan == Plan::EqualInstalment) {
            row.interest =
                d.whole() ? storeDouble(Extended(balance) * rate_) : interestOver(balance, d, d.from, d.days());
            if (extra != 0)
                row.interest = plus(row.interest, extra);
            // By its days, the first payment's principal is the regular one.
            const double regular = d.firstByDays ? storeDouble(Extended(balance) * rate_) : row.interest;
            row.principal = storeDouble(Extended(payment_) - Extended(regular));
            // After 缩短年限 the kept payment is not the annuity's: the last
            // period of the term repays what is left, more or less. A payment
            // formed again (a repricing inside a period charges days at the
            // old rate), or a dated loan's (a short first period paid as the
            // others repays more), can reach the balance early too: it
            // repays it there.
            if ((shortened || reformed_ || p_.firstDays > 0) && (k == n || covers(row.principal, balance))) {
                row.principal = balance;
                row.payment = storeDouble(Extended(balance) + Extended(row.interest));
                balance = 0;
                ended = true;
            } else {
                row.payment = d.firstByDays ? storeDouble(Extended(row.principal) + Extended(row.interest)) : payment_;
                balance = storeDouble(Extended(balance) - Extended(row.principal));
            }
        } else {
            // Period j of a segment pays principalBase + (base − (j − 1) × principal) × rate.
            const std::int64_t j = k - segmentStart_;
            const Extended before = Extended(base_) - Extended(j - 1) * Extended(principal_);
            Extended interest = d.whole() ? before * rate_ : dayInterest(before, d, d.from, d.days());
            if (extra != 0)
                interest += Extended(extra);
            row.interest = storeDouble(interest);
            if (shortened && (k == n || covers(principal_, before))) {
                row.principal = storeDouble(before);
                row.payment = storeDouble(before + interest);
                balance = 0;
                ended = true;
            } else {
                row.principal = principal_;
                row.payment = storeDouble(principalBase_ + interest);
                balance = storeDouble(Extended(base_) - Extended(j) * Extended(principal_));
            }
        }
        if (k == n) {  // what is left is a rounding residue, or the payment never repaid it
            // A dated loan's periods are not the annuity's: its last repays
            // what is left, in whole cents and exactly.
            if (p_.firstDays > 0 && balance != 0) {
                row.principal = storeDouble(Extended(row.principal) + Extended(balance));
                row.payment = storeDouble(Extended(row.principal) + Extended(row.interest));
                balance = 0;
            }
            if (Extended(balance) > -kHalfCent && Extended(balance) < kHalfCent)
                balance = 0;
            ended = true;
        }
        return row;
    }

    // What period k would pay at the rate in force, a whole month.
    Amount nextPayment(Amount, std::int64_t k) const
    {
        if (p_.plan == Plan::EqualInstalment)
            return payment_;
        const Extended before = Extended(base_) - Extended(k - segmentStart_ - 1) * Extended(principal_);
        return storeDouble(principalBase_ + before * rate_);
    }

    // After a prepayment after period k left balance; own: the interest of
    // period k + 1 when the prepayment fell inside it.
    void reamortise(Amount balance, std::int64_t k, std::optional<Amount> own = std::nullopt)
    {
        if (p_.effect == PrepaymentEffect::LowerPayment) {
            reformed_ = true;
            const auto remaining = static_cast<std::int32_t>(p_.periods - k);
            if (p_.plan == Plan::EqualInstalment) {
                payment_ = own ? paymentWithOwn(Extended(balance), Extended(*own), remaining, current_.monthly)
                               : equalPaymentAt(Extended(balance), remaining, current_.monthly);
            } else {
                principalBase_ = divide(Extended(balance), Extended(remaining));
                principal_ = storeDouble(principalBase_);
            }
        }
        base_ = balance;
        segmentStart_ = k;
    }

    const Rate& rate() const { return current_; }
    // The interest from now on is at rate, the loan ending in period end.
    void setRate(const Rate& rate, std::int64_t)
    {
        current_ = rate;
        rate_ = Extended(rate.monthly);
        reformed_ = true;
    }
    // 等额法's payment from period k + 1 on repays balance by period end;
    // own: with period k + 1's own interest.
    void formPayment(Amount balance, std::int64_t k, std::int64_t end, std::optional<Amount> own = std::nullopt)
    {
        if (p_.plan != Plan::EqualInstalment)
            return;
        const auto n = static_cast<std::int32_t>(end - k);
        payment_ = own ? paymentWithOwn(Extended(balance), Extended(*own), n, current_.monthly)
                       : equalPaymentAt(Extended(balance), n, current_.monthly);
    }
    // From period k + 1 at rate, the loan ending in period end.
    void reprice(Amount balance, std::int64_t k, const Rate& rate, std::int64_t end,
                 std::optional<Amount> own = std::nullopt)
    {
        setRate(rate, end);
        formPayment(balance, k, end, own);
    }
    Amount payment() const { return payment_; }

private:
    // balance × Σ(monthly rate × days) ÷ 30: 日利率 = 年利率 ÷ 360.
    Extended dayInterest(Extended balance, const PeriodDays& d, std::int32_t from, std::int32_t to) const
    {
        const auto [old, days] = d.split(from, to);
        Extended sum = rate_ * Extended(days);
        if (old > 0)
            sum += Extended(d.oldRate->monthly) * Extended(old);
        return balance * sum / 30;
    }

    LoanPart p_;
    Rate current_;
    Extended rate_;
    double payment_ = 0;  // 等额法
    bool reformed_ = false;  // the payment formed again after a prepayment or a repricing
    // 递减法: the segment since the last prepayment.
    double base_;
    std::int64_t segmentStart_ = 0;
    Extended principalBase_ = 0;
    double principal_ = 0;
};

class CentsRule {
public:
    using Amount = std::int64_t;
    using Row = CentsRow;

    explicit CentsRule(const LoanPart& p) : p_(p), current_(p.rate)
    {
        if (p.plan == Plan::EqualInstalment)
            payment_ = toPaymentCents(Extended(equalPaymentAt(Extended(p.loan), p.periods, p.rate.monthly)) * 100);
        else
            principal_ = toPaymentCents(divide(Extended(p.loanCents), Extended(p.periods)));
    }

    static Amount loanOf(const LoanPart& p) { return p.loanCents; }
    static Amount fromCents(std::int64_t cents) { return cents; }
    static bool covers(Amount paid, Amount balance) { return paid >= balance; }
    static bool significant(Amount left) { return left >= 1; }
    static Amount plus(Amount a, Amount b) { return a + b; }
    static Amount minus(Amount a, Amount b) { return a - b; }
    static Money money(Amount a) { return Money::cents(a); }
    static std::string text(Amount a, const std::string& sep) { return formatCents(a, sep); }
    static Schedule schedule(Plan plan, Amount loan, const Rate& rate, std::vector<Row> rows,
                             std::vector<DatedLine<Amount>> lines = {})
    {
        return Schedule::fromCentsRows(plan, loan, rate, std::move(rows), std::move(lines));
    }
    static Row add(const Row& x, const Row& y)
    {
        return {x.payment + y.payment, x.principal + y.principal, x.interest + y.interest, x.balance + y.balance,
                x.prepayment + y.prepayment};
    }

    // The interest of balance over days [from, to) of a period, by days:
    // balance × Σ(annual per cent × days) ÷ 36000 in integers, to the cent
    // by the rule; charge: the carried remainder moves on.
    Amount interestOver(Amount balance, const PeriodDays& d, std::int32_t from, std::int32_t to, bool charge)
    {
        return over(balance, d, from, to, charge ? &carry_ : nullptr);
    }
    Amount interestOver(Amount balance, const PeriodDays& d, std::int32_t from, std::int32_t to) const
    {
        return over(balance, d, from, to, nullptr);
    }
    Amount monthInterest(Amount balance, const Rate& rate) const
    {
        return cents(balance, rate.numerator, rate.denominator, nullptr);
    }

    Row pay(std::int64_t k, Amount& balance, bool shortened, bool& ended, const PeriodDays& d = {}, Amount extra = 0)
    {
        const bool equal = p_.plan == Plan::EqualInstalment;
        Row row;
        row.interest = d.whole() ? cents(balance, current_.numerator, current_.denominator, &carry_)
                                 : interestOver(balance, d, d.from, d.days(), true);
        row.interest = checkedAdd(row.interest, extra);
        // By its days, the first payment's principal is the regular one.
        const std::int64_t regular =
            equal ? payment_ - (d.firstByDays ? monthInterest(balance, current_) : row.interest) : principal_;
        // The last period (of the term, or the end a rate change aimed at)
        // repays what is left. No period repays more than is left: a 等额法
        // principal that reaches the balance (缩短年限, or a payment rounded
        // up after 减少月供) repays it and ends the part; a 递减法 principal
        // past the balance repays just the balance.
        const bool reaches =
            equal ? p_.loanCents > 0 && covers(regular, balance) : shortened && covers(regular, balance);
        const bool last = k == p_.periods || k == end_ || reaches;
        if (last || (!equal && p_.loanCents > 0 && regular > balance))
            row.principal = balance;
        else
            row.principal = regular;
        ended = last;
        // A balance that grows (interest past the payment) fails rather
        // than wraps.
        balance = checkedAdd(balance, row.principal == INT64_MIN ? INT64_MAX : -row.principal);
        row.payment = checkedAdd(row.principal, row.interest);
        return row;
    }

    Amount nextPayment(Amount balance, std::int64_t) const
    {
        const bool equal = p_.plan == Plan::EqualInstalment;
        return equal ? payment_ : std::min(principal_, balance) + monthInterest(balance, current_);
    }

    void reamortise(Amount balance, std::int64_t k, std::optional<Amount> own = std::nullopt)
    {
        if (p_.effect != PrepaymentEffect::LowerPayment)
            return;
        const auto remaining = static_cast<std::int32_t>(p_.periods - k);
        // The payment is computed on the balance in cents as a number.
        if (p_.plan == Plan::EqualInstalment)
            payment_ = toPaymentCents(
                Extended(own ? paymentWithOwn(Extended(balance), Extended(*own), remaining, current_.monthly)
                             : equalPaymentAt(Extended(balance), remaining, current_.monthly)));
        else
            principal_ = toPaymentCents(divide(Extended(balance), Extended(remaining)));
    }

    const Rate& rate() const { return current_; }
    void setRate(const Rate& rate, std::int64_t end)
    {
        current_ = rate;
        end_ = end;  // the payment rounded to the cent leaves cents there
    }
    void formPayment(Amount balance, std::int64_t k, std::int64_t end, std::optional<Amount> own = std::nullopt)
    {
        if (p_.plan != Plan::EqualInstalment)
            return;
        const auto n = static_cast<std::int32_t>(end - k);
        payment_ = toPaymentCents(Extended(own ? paymentWithOwn(Extended(balance), Extended(*own), n, current_.monthly)
                                               : equalPaymentAt(Extended(balance), n, current_.monthly)));
    }
    void reprice(Amount balance, std::int64_t k, const Rate& rate, std::int64_t end,
                 std::optional<Amount> own = std::nullopt)
    {
        setRate(rate, end);
        formPayment(balance, k, end, own);
    }
    Amount payment() const { return payment_; }

private:
    // Every rate's exact value is a fraction of this (36000 × 10^14: the
    // annual per cent's scale is at most 14), so the carried remainder
    // of one period's interest adds to the next's.
    static constexpr std::uint64_t kCarryDenominator = 3'600'000'000'000'000'000ULL;

    Amount over(Amount balance, const PeriodDays& d, std::int32_t from, std::int32_t to, std::uint64_t* carry) const
    {
        const auto [old, days] = d.split(from, to);
        const DecimalRate now = annualPercent(current_);
        DecimalRate sum{now.mantissa * days, now.scale};
        if (old > 0) {
            const DecimalRate before = annualPercent(*d.oldRate);
            sum = addRates(sum, {before.mantissa * old, before.scale});
        }
        std::int64_t denominator = 36000;
        for (int i = 0; i < sum.scale; ++i)
            denominator *= 10;
        return cents(balance, sum.mantissa, denominator, carry);
    }

    // A payment (or 递减法's principal) in cents, by the rule.
    std::int64_t toPaymentCents(Extended cents) const
    {
        return p_.rules.payment == PaymentRounding::Up ? roundUp(cents) : roundHalfAway(cents);
    }

    // balance × numerator ÷ denominator, to the cent by the rule; charged:
    // the remainder carried on, into *carry.
    std::int64_t cents(std::int64_t balance, std::int64_t numerator, std::int64_t denominator,
                       std::uint64_t* carry) const
    {
        switch (p_.rules.interest) {
        case InterestRounding::HalfAway: return interestCents(balance, Rate{0, numerator, denominator});
        case InterestRounding::Truncate:
            return numerator == 0 ? 0 : wideDivide(wideMul(balance, numerator), denominator, false);
        case InterestRounding::TruncateCarry: break;
        }
        const auto d = static_cast<std::uint64_t>(denominator);
        const std::uint64_t scale = kCarryDenominator / d;
        if (numerator < 0 || kCarryDenominator % d != 0 ||
            static_cast<std::uint64_t>(numerator) > kCarryDenominator / scale)
            return numerator == 0 ? 0 : wideDivide(wideMul(balance, numerator), denominator, false);
        WideProduct exact = wideMul(balance, static_cast<std::int64_t>(static_cast<std::uint64_t>(numerator) * scale));
        exact = wideAdd(exact, carry_);
        std::uint64_t remainder = 0;
        const std::uint64_t q = wideDivMod(exact, kCarryDenominator, remainder);
        if (carry)
            *carry = remainder;
        // A balance below zero carries its remainder as one above it would:
        // what is charged so far is what accrued, truncated toward zero.
        return exact.negative ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
    }

    LoanPart p_;
    Rate current_;
    std::int64_t end_ = 0;  // none until a rate change
    std::int64_t payment_ = 0;  // 等额法
    std::int64_t principal_ = 0;  // 递减法
    std::uint64_t carry_ = 0;  // ÷ kCarryDenominator cents, below one cent
};

// Pays part p period by period, with pays (in paying order) after their
// periods; appends its rows.
template <typename Rule>
PartResult<typename Rule::Amount> runPart(const LoanPart& p,
                                          const std::vector<PartPayment<typename Rule::Amount>>& pays,
                                          std::vector<typename Rule::Row>& rows)
{
    using Amount = typename Rule::Amount;
    PartResult<Amount> result;
    result.available.assign(pays.size(), 0);
    result.left.assign(pays.size(), 0);
    result.taken.assign(pays.size(), 0);
    result.accrued.assign(pays.size(), 0);
    result.lines.assign(pays.size(), {});
    for (std::size_t i = 0; i < pays.size(); ++i) {
        result.lines[i].date = pays[i].date;
        result.lines[i].after = pays[i].after;
    }
    Rule rule(p);
    Amount balance = Rule::loanOf(p);
    bool ended = false;
    bool shortened = false;
    std::size_t next = 0;
    std::size_t nextRate = 0;
    std::int64_t prepaidAfter = -1;  // the last period a prepayment followed
    Amount carried = 0;  // interest a dated share did not cover, due at the next due date
    Amount deferred = 0;  // a prepayment's days' interest, charged within the next payment
    bool prepaidOnce = false;
    result.rates.push_back({1, p.rate, 0, std::nullopt});
    rows.reserve(rows.size() + static_cast<std::size_t>(std::max(0, p.periods)));
    result.days.reserve(static_cast<std::size_t>(std::max(0, p.periods)));
    // Where the loan ends as it stands before period k: the term, or after
    // 缩短年限 where the kept payment repays it.
    const auto endBefore = [&](std::int64_t k) {
        if (!shortened || p.plan != Plan::EqualInstalment)
            return static_cast<std::int64_t>(p.periods);
        Rule ahead = rule;
        Amount left = balance;
        bool done = false;
        std::int64_t j = k;
        for (; j < p.periods; ++j) {
            ahead.pay(j, left, true, done);
            if (done)
                break;
        }
        return j;
    };
    // After a prepayment left balance: 缩短年限 keeps the payment, 减少月供
    // spreads balance over the periods after period k.
    // own: a split period's own interest, which the payment formed repays.
    const auto afterPrepayment = [&](std::int64_t k, std::optional<Amount> own) {
        if (p.effect == PrepaymentEffect::ShortenTerm)
            shortened = true;
        rule.reamortise(balance, k, own);
    };
    for (std::int64_t k = 1; k <= p.periods && !ended; ++k) {
        PeriodDays days;
        if (k == 1 && p.firstDays > 0) {
            days.span = p.firstDays;
            days.firstByDays = p.plan == Plan::EqualInstalment && p.firstPayment == FirstPayment::ByDays;
        }
        // A change whose period's bill was issued before it: that bill's
        // payment, and the interest it planned at the old rate.
        std::optional<Amount> plannedInterest;
        for (; nextRate < p.changes.size() && p.changes[nextRate].from <= k; ++nextRate) {
            const PartRate& change = p.changes[nextRate];
            if (change.from < k || sameRate(change.rate, rule.rate()))
                continue;
            if (change.oldDays > 0) {  // the repricing date falls inside the period
                days.oldRate = rule.rate();
                days.oldDays = change.oldDays;
            }
            std::optional<Money> prepaidPayment;
            if (prepaidAfter == k - 1)
                prepaidPayment = Rule::money(rule.nextPayment(balance, k));
            const std::int64_t end = endBefore(k);
            if (change.billIssued && p.plan == Plan::EqualInstalment) {
                plannedInterest = rule.monthInterest(balance, rule.rate());
                rule.setRate(change.rate, end);
            } else {
                // Formed with the split period's own interest, where the rules say so.
                const bool own =
                    change.oldDays > 0 && (p.rules.atRepricing == SplitPayment::WithOwnInterest ||
                                           (p.rules.atRepricing == SplitPayment::OwnAfterPrepayment && prepaidOnce));
                rule.setRate(change.rate, end);
                std::optional<Amount> periodInterest;
                if (own)
                    periodInterest = rule.interestOver(balance, days, days.from, days.days());
                rule.formPayment(balance, k - 1, end, periodInterest);
            }
            result.rates.push_back({k, change.rate, change.oldDays, prepaidPayment, change.billIssued});
        }
        // Prepayments on a date inside the period: each pays the interest
        // accrued on the balance since the period began (or the last such
        // date), then principal; the period's own interest runs from there.
        bool paid = false;
        for (; next < pays.size() && pays[next].after == k - 1 && pays[next].days > 0 && !ended; ++next) {
            const PartPayment<Amount>& pay = pays[next];
            const std::int32_t on = std::min(pay.days, days.days());
            const Amount interest = rule.interestOver(balance, days, days.from, on);
            PartLine<Amount>& line = result.lines[next];
            std::tie(line.oldDays, line.days) = days.split(days.from, on);
            line.oldRate = days.oldRate;
            line.rate = rule.rate();
            const Amount owed = Rule::plus(balance, interest);
            result.available[next] = owed;
            result.accrued[next] = interest;
            // A part paid nothing keeps its days: its period is charged whole.
            if (balance == 0 || (pay.amount == 0 && !pay.payOff)) {
                result.left[next] = pay.amount;
                line.balance = balance;
                continue;
            }
            rule.interestOver(balance, days, days.from, on, true);  // charged: interest, its carry moved on
            days.from = on;
            line.interest = interest;
            prepaidOnce = true;
            if (p.rules.prepaymentInterest == PrepaymentInterest::NextDue && !pay.payOff &&
                !Rule::covers(pay.amount, balance)) {
                // All principal; the days' interest is charged within the
                // next payment.
                deferred = Rule::plus(deferred, interest);
                days.deferredDays = static_cast<std::int16_t>(on);
                line.deferred = true;
                line.interest = 0;
                line.principal = pay.amount;
                result.taken[next] = pay.amount;
                result.accrued[next] = 0;
                balance = Rule::minus(balance, pay.amount);
                line.balance = balance;
                paid = true;
                continue;
            }
            if (!pay.payOff && pay.amount < interest) {
                // A share short of the part's interest pays interest only;
                // the rest of it is charged at the next due date.
                line.interest = pay.amount;
                result.taken[next] = pay.amount;
                carried = Rule::plus(carried, Rule::minus(interest, pay.amount));
                line.balance = balance;
                continue;
            }
            if (pay.payOff || Rule::covers(pay.amount, owed)) {
                line.principal = balance;
                result.taken[next] = owed;
                if (!pay.payOff)
                    result.left[next] = std::max(Amount(0), Rule::minus(pay.amount, owed));
                balance = 0;
                ended = true;
            } else {
                line.principal = Rule::minus(pay.amount, interest);
                result.taken[next] = pay.amount;
                balance = Rule::minus(balance, line.principal);
                paid = true;
            }
            line.balance = balance;
        }
        if (ended)
            break;
        if (paid) {
            // The payment formed here repays the new balance and this
            // period's own interest, for the days left of it.
            if (p.rules.afterPrepayment == SplitPayment::OnBalance)
                afterPrepayment(k - 1, std::nullopt);
            else
                afterPrepayment(k - 1, Rule::plus(deferred, rule.interestOver(balance, days, days.from, days.days())));
        }
        const Amount before = balance;
        typename Rule::Row row = rule.pay(k, balance, shortened, ended, days, deferred);
        deferred = 0;
        if (plannedInterest && !ended) {
            // The issued bill planned its interest at the old rate: the next
            // payment repays the balance it planned.
            const Amount planned = Rule::minus(before, Rule::minus(row.payment, *plannedInterest));
            rule.formPayment(planned, k, endBefore(k + 1));
        }
        if (carried != 0) {
            row.interest = Rule::plus(row.interest, carried);
            row.payment = Rule::plus(row.payment, carried);
            carried = 0;
        }
        result.days.push_back(days);
        paid = false;
        for (; next < pays.size() && pays[next].after == k && pays[next].days == 0; ++next) {
            const Amount amount = pays[next].amount;
            result.available[next] = balance;
            if (balance == 0 || (amount == 0 && !pays[next].payOff)) {  // nothing to pay, or nothing passed on
                result.left[next] = amount;
            } else if (pays[next].payOff || Rule::covers(amount, balance)) {
                row.prepayment = Rule::plus(row.prepayment, balance);
                result.taken[next] = balance;
                if (!pays[next].payOff)
                    result.left[next] = std::max(Amount(0), Rule::minus(amount, balance));
                balance = 0;
                ended = true;
            } else {
                row.prepayment = Rule::plus(row.prepayment, amount);
                result.taken[next] = amount;
                balance = Rule::minus(balance, amount);
                paid = true;
                prepaidOnce = true;
            }
        }
        if (paid && !ended) {
            afterPrepayment(k, std::nullopt);
            prepaidAfter = k;
        }
        row.balance = balance;
        rows.push_back(row);
    }
    // Prepayments after the part ended pass on whole.
    for (; next < pays.size(); ++next)
        result.left[next] = pays[next].amount;
    return result;
}

}  // namespace amortise
}  // namespace CALC_ABI
}  // namespace calc
