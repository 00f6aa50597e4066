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
#include <string>
#include <vector>

#include "calc/cents.h"
#include "calc/extended.h"
#include "calc/format.h"
#include "calc/money.h"
#include "calc/plans.h"
#include "calc/scenario.h"
#include "calc/schedule.h"
#include "calc/text.h"

namespace calc {
inline namespace CALC_ABI {
namespace amortise {

// A rate from a period on.
struct PartRate {
    std::int64_t from = 1;
    Rate rate;
};

struct LoanPart {
    Plan plan = Plan::EqualInstalment;
    std::int32_t periods = 0;
    Rate rate;
    double loan = 0;  // yuan
    std::int64_t loanCents = 0;
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;
    std::vector<PartRate> changes;  // by period, one each
};

// One prepayment as it reaches a part, in the rule's units.
template <typename Amount>
struct PartPayment {
    std::int32_t after = 0;
    Amount amount = 0;
    bool payOff = false;  // the whole balance, whatever it is
};

// What a part did with each prepayment, in paying order.
template <typename Amount>
struct PartResult {
    std::vector<Amount> available;  // the part's balance just before it
    std::vector<Amount> left;  // what exceeded the part, for the next part
    std::vector<Amount> taken;  // what the part took of it
    std::vector<PartRate> rates;  // in force, from period 1
};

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
    static Schedule schedule(Plan plan, Amount loan, const Rate& rate, std::vector<Row> rows)
    {
        return Schedule::fromExactRows(plan, loan, rate, std::move(rows));
    }
    static Row add(const Row& x, const Row& y)
    {
        return {plus(x.payment, y.payment), plus(x.principal, y.principal), plus(x.interest, y.interest),
                plus(x.balance, y.balance), plus(x.prepayment, y.prepayment)};
    }

    // Period k's payment on balance; with shortened, the period whose
    // principal covers the balance repays it and ends the loan.
    Row pay(std::int64_t k, Amount& balance, bool shortened, bool& ended)
    {
        const std::int64_t n = p_.periods;
        Row row;
        if (p_.plan == Plan::EqualInstalment) {
            row.interest = storeDouble(Extended(balance) * rate_);
            row.principal = storeDouble(Extended(payment_) - Extended(row.interest));
            if (shortened && k < n && covers(row.principal, balance)) {
                row.principal = balance;
                row.payment = storeDouble(Extended(balance) + Extended(row.interest));
                balance = 0;
                ended = true;
            } else {
                row.payment = payment_;
                balance = storeDouble(Extended(balance) - Extended(row.principal));
            }
        } else {
            // Period j of a segment pays principalBase + (base − (j − 1) × principal) × rate.
            const std::int64_t j = k - segmentStart_;
            const Extended before = Extended(base_) - Extended(j - 1) * Extended(principal_);
            row.interest = storeDouble(before * rate_);
            if (shortened && k < n && covers(principal_, before)) {
                row.principal = storeDouble(before);
                row.payment = storeDouble(before + before * rate_);
                balance = 0;
                ended = true;
            } else {
                row.principal = principal_;
                row.payment = storeDouble(principalBase_ + before * rate_);
                balance = storeDouble(Extended(base_) - Extended(j) * Extended(principal_));
            }
        }
        if (k == n) {  // what is left is a rounding residue, or the payment never repaid it
            if (Extended(balance) > -kHalfCent && Extended(balance) < kHalfCent)
                balance = 0;
            ended = true;
        }
        return row;
    }

    // After a prepayment after period k left balance.
    void reamortise(Amount balance, std::int64_t k)
    {
        if (p_.effect == PrepaymentEffect::LowerPayment) {
            const auto remaining = static_cast<std::int32_t>(p_.periods - k);
            if (p_.plan == Plan::EqualInstalment) {
                payment_ = equalPaymentAt(Extended(balance), remaining, current_.monthly);
            } else {
                principalBase_ = divide(Extended(balance), Extended(remaining));
                principal_ = storeDouble(principalBase_);
            }
        }
        base_ = balance;
        segmentStart_ = k;
    }

    const Rate& rate() const { return current_; }
    // From period k + 1 at rate, the loan ending in period end.
    void reprice(Amount balance, std::int64_t k, const Rate& rate, std::int64_t end)
    {
        current_ = rate;
        rate_ = Extended(rate.monthly);
        if (p_.plan == Plan::EqualInstalment)
            payment_ = equalPaymentAt(Extended(balance), static_cast<std::int32_t>(end - k), rate.monthly);
    }

private:
    LoanPart p_;
    Rate current_;
    Extended rate_;
    double payment_ = 0;  // 等额法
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
            payment_ = toCents(equalPaymentAt(Extended(p.loan), p.periods, p.rate.monthly));
        else
            principal_ = roundHalfAway(divide(Extended(p.loanCents), Extended(p.periods)));
    }

    static Amount loanOf(const LoanPart& p) { return p.loanCents; }
    static Amount fromCents(std::int64_t cents) { return cents; }
    static bool covers(Amount paid, Amount balance) { return paid >= balance; }
    static bool significant(Amount left) { return left >= 1; }
    static Amount plus(Amount a, Amount b) { return a + b; }
    static Amount minus(Amount a, Amount b) { return a - b; }
    static Money money(Amount a) { return Money::cents(a); }
    static std::string text(Amount a, const std::string& sep) { return formatCents(a, sep); }
    static Schedule schedule(Plan plan, Amount loan, const Rate& rate, std::vector<Row> rows)
    {
        return Schedule::fromCentsRows(plan, loan, rate, std::move(rows));
    }
    static Row add(const Row& x, const Row& y)
    {
        return {x.payment + y.payment, x.principal + y.principal, x.interest + y.interest, x.balance + y.balance,
                x.prepayment + y.prepayment};
    }

    Row pay(std::int64_t k, Amount& balance, bool shortened, bool& ended)
    {
        const bool equal = p_.plan == Plan::EqualInstalment;
        Row row;
        row.interest = interestCents(balance, current_);
        const std::int64_t regular = equal ? payment_ - row.interest : principal_;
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
        balance -= row.principal;
        row.payment = row.principal + row.interest;
        return row;
    }

    void reamortise(Amount balance, std::int64_t k)
    {
        if (p_.effect != PrepaymentEffect::LowerPayment)
            return;
        const auto remaining = static_cast<std::int32_t>(p_.periods - k);
        // The payment is computed on the balance in cents as a number.
        if (p_.plan == Plan::EqualInstalment)
            payment_ = roundHalfAway(Extended(equalPaymentAt(Extended(balance), remaining, current_.monthly)));
        else
            principal_ = roundHalfAway(divide(Extended(balance), Extended(remaining)));
    }

    const Rate& rate() const { return current_; }
    void reprice(Amount balance, std::int64_t k, const Rate& rate, std::int64_t end)
    {
        current_ = rate;
        end_ = end;  // the payment rounded to the cent leaves cents there
        if (p_.plan == Plan::EqualInstalment)
            payment_ = roundHalfAway(
                Extended(equalPaymentAt(Extended(balance), static_cast<std::int32_t>(end - k), rate.monthly)));
    }

private:
    LoanPart p_;
    Rate current_;
    std::int64_t end_ = 0;  // none until a rate change
    std::int64_t payment_ = 0;  // 等额法
    std::int64_t principal_ = 0;  // 递减法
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
    Rule rule(p);
    Amount balance = Rule::loanOf(p);
    bool ended = false;
    bool shortened = false;
    std::size_t next = 0;
    std::size_t nextRate = 0;
    result.rates.push_back({1, p.rate});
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
    for (std::int64_t k = 1; k <= p.periods && !ended; ++k) {
        for (; nextRate < p.changes.size() && p.changes[nextRate].from <= k; ++nextRate) {
            const Rate& r = p.changes[nextRate].rate;
            if (p.changes[nextRate].from < k || sameRate(r, rule.rate()))
                continue;
            rule.reprice(balance, k - 1, r, endBefore(k));
            result.rates.push_back({k, r});
        }
        typename Rule::Row row = rule.pay(k, balance, shortened, ended);
        bool paid = false;
        for (; next < pays.size() && pays[next].after == k; ++next) {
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
            }
        }
        if (paid && !ended) {
            if (p.effect == PrepaymentEffect::ShortenTerm)
                shortened = true;
            rule.reamortise(balance, k);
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
