// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bank/implied.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "calc/schedule/text.h"

namespace calc {
// Works back from a bank's schedule to the loan behind it: amount, plan, rate and its changes,
// prepayments, dates and term. implyScenario does this in steps that lean on one another:
// prepayments come before the plan and the rates, the first rate before its changes, and the rate
// before loan date and term. A row's rate from rowRate carries a slack, as interest is rounded to
// the cent, and agrees tests a whole basis point against it. Two further functions turn the result
// into texts for the loan and scenario entries.
inline namespace CALC_ABI {

std::string bpText(int bp)
{
    return percentText(DecimalRate{bp, 2}, ".") + "%";
}

RowRate rowRate(std::int64_t interest, std::int64_t before, double days)
{
    RowRate r;
    if (before <= 0 || interest < 0)
        return r;
    // bp = interest × 360 × 10000 ÷ (before × days).
    const double scale = 3'600'000.0 / (static_cast<double>(before) * days);
    r.bp = static_cast<double>(interest) * scale;
    // Half a cent of interest, in basis points. On 1,000,000.00 over 30 days one cent is 0.0012
    // bp, so the rate is sharp; on 1,000.00 it is 1.2 bp, and a slack of 0.6 may leave more than
    // one rate possible.
    r.slack = 0.5 * scale + 1e-9;
    // Beyond 1000 % a year no rate is meant: such a row tells none.
    r.known = r.bp <= 100'000;
    return r;
}

bool agrees(const RowRate& r, int bp)
{
    return r.known && std::fabs(r.bp - bp) <= r.slack + 1e-6;
}

int nearestBp(const RowRate& r)
{
    return static_cast<int>(std::llround(r.bp));
}

namespace {

// The date days after date as 30E/360 counts them (a month 30 days).
Date addDays30(Date date, std::int64_t days)
{
    // Months run as one count, January as 0, so carrying past December needs no case of its own.
    // The 31st is taken as the 30th.
    std::int64_t months = std::int64_t(date.year) * 12 + (date.month - 1);
    std::int64_t day = std::min(date.day, 30) + days;
    while (day > 30) {
        day -= 30;
        ++months;
    }
    // Days may be negative, as for the loan date: 20 days before 2027-01-15 is day -5, which
    // becomes 25 in December 2026.
    while (day < 1) {
        day += 30;
        --months;
    }
    return dayOfMonth(static_cast<int>(months / 12), static_cast<int>(months % 12) + 1, static_cast<int>(day));
}

Date addDaysBy(DayCount rule, Date date, std::int64_t days)
{
    return rule == DayCount::Thirty360 ? addDays30(date, days) : addDays(date, days);
}

}  // namespace

ImpliedScenario implyScenario(const BankSchedule& bank, DayCount dayCount)
{
    ImpliedScenario s;
    s.rules.days = dayCount;
    if (bank.rows.empty())
        return s;
    const bool balances =
        std::all_of(bank.rows.begin(), bank.rows.end(), [](const BankRow& x) { return x.balance.has_value(); });
    // The periods' rows; a prepayment line between two is a prepayment on
    // its date, the balance after it the next row's before.
    std::vector<BankRow> r;
    std::vector<std::int64_t> after, before;
    std::vector<bool> prepaidBefore;
    std::int64_t principals = 0;
    for (const BankRow& x : bank.rows)
        principals += x.principal;
    const BankRow& first = bank.rows.front();
    s.loanCents = balances ? *first.balance + first.principal : principals;
    std::int64_t last = s.loanCents;
    bool lineBefore = false;
    for (const BankRow& x : bank.rows) {
        const std::int64_t balance = balances ? *x.balance : last - x.principal;
        if (x.prepaymentLine && !r.empty()) {
            ImpliedPrepayment p;
            p.afterPeriod = x.period;
            p.cents = x.payment;
            p.date = x.date;
            s.prepayments.push_back(p);
            lineBefore = true;
        } else {
            r.push_back(x);
            before.push_back(last);
            after.push_back(balance);
            prepaidBefore.push_back(lineBefore);
            lineBefore = false;
        }
        last = balance;
    }
    const std::size_t n = r.size();
    prepaidBefore.push_back(false);
    s.periods = r.back().period;
    const bool dated = bank.dated();

    // A row after missing periods: its balance before is its own balance
    // and principal, not the last row's (the missing rows' principal is no
    // prepayment).
    for (std::size_t i = 1; i < n; ++i)
        if (balances && r[i].period > r[i - 1].period + 1 && !prepaidBefore[i])
            before[i] = after[i] + r[i].principal;
    // Prepayments: a balance that falls by more than the principal, unless
    // it falls back from a balance the row before overstated (a slip in the
    // bank's figures, named as such).
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t extra = before[i] - r[i].principal - after[i];
        const bool fallsBack = i > 0 && before[i - 1] - r[i - 1].principal - after[i - 1] == -extra;
        if (balances && extra > 0 && after[i] >= 0 && !fallsBack) {
            ImpliedPrepayment p;
            p.afterPeriod = r[i].period;
            p.cents = extra;
            s.prepayments.push_back(p);
            // The next row's interest is on the balance after it, unless the
            // prepayment fell inside the period (a dated schedule's).
            prepaidBefore[i + 1] = dated;
        }
    }
    // Those found from the balance among the prepayment lines', by period.
    std::stable_sort(
        s.prepayments.begin(), s.prepayments.end(),
        [](const ImpliedPrepayment& a, const ImpliedPrepayment& b) { return a.afterPeriod < b.afterPeriod; });

    // The plan: the figure most rows repeat.
    std::size_t samePayment = 0, samePrincipal = 0;
    for (std::size_t i = 2; i + 1 < n; ++i) {
        samePayment += r[i].payment == r[i - 1].payment;
        samePrincipal += r[i].principal == r[i - 1].principal;
    }
    s.plan = samePrincipal > samePayment ? Plan::Decreasing : Plan::EqualInstalment;

    // Rates, whole periods from the first one that is not by days.
    const std::size_t firstWhole = dated ? 1 : 0;
    std::vector<RowRate> rates(n);
    for (std::size_t i = 0; i < n; ++i)
        rates[i] = rowRate(r[i].interest, before[i], 30);
    // The first rate: the first row whose cents fix it to the basis point.
    std::optional<int> current;
    std::size_t i = firstWhole;
    for (; i < n; ++i)
        if (rates[i].known && rates[i].slack < 0.5) {
            current = nearestBp(rates[i]);
            break;
        }
    if (current) {
        s.basisPoints = *current;
        s.rateFound = true;
        for (++i; i < n; ++i) {
            if (!rates[i].known || agrees(rates[i], *current) || prepaidBefore[i])
                continue;
            // A new rate that the next row confirms; this row wholly at it, or
            // by days partly at the old one.
            std::optional<int> next;
            for (std::size_t j = i + 1; j < n && j <= i + 2; ++j)
                if (rates[j].known && rates[j].slack < 0.5) {
                    next = nearestBp(rates[j]);
                    break;
                }
            if (agrees(rates[i], nearestBp(rates[i])) && rates[i].slack < 0.5 && (!next || agrees(rates[i], *next))) {
                const int bp = nearestBp(rates[i]);
                ImpliedRateChange c;
                c.fromPeriod = r[i].period;
                c.basisPoints = bp;
                if (dated)
                    c.date = r[i - 1].date;
                s.rateChanges.push_back(c);
                current = bp;
                continue;
            }
            if (next && *next != *current && dated) {
                const double a = 30.0 * (*next - rates[i].bp) / (*next - *current);
                const long long days = std::llround(a);
                if (days > 0 && days < 30) {
                    ImpliedRateChange c;
                    c.fromPeriod = r[i].period;
                    c.basisPoints = *next;
                    c.oldDays = static_cast<int>(days);
                    c.date = addDaysBy(dayCount, *r[i - 1].date, days);
                    // The payment stayed in its period and changed in the
                    // next: its bill was issued before the change.
                    c.billIssued = s.plan == Plan::EqualInstalment && r[i].payment == r[i - 1].payment && i + 1 < n &&
                                   r[i + 1].payment != r[i].payment;
                    s.rateChanges.push_back(c);
                    current = next;
                    ++i;  // the next row confirmed it
                    continue;
                }
            }
            if (next && agrees(rates[i], *next)) {
                ImpliedRateChange c;
                c.fromPeriod = r[i].period;
                c.basisPoints = *next;
                s.rateChanges.push_back(c);
                current = next;
            }
        }
    }

    if (dated) {
        std::map<int, int> days;
        for (const BankRow& x : r)
            ++days[x.date->day];
        s.payDay =
            std::max_element(days.begin(), days.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        s.firstDue = r[0].date;
        if (s.rateFound && s.loanCents > 0 && s.basisPoints > 0) {
            const double d =
                static_cast<double>(r[0].interest) * 3'600'000.0 / (static_cast<double>(s.loanCents) * s.basisPoints);
            const long long days0 = std::llround(d);
            if (days0 >= 1 && days0 <= kMaxFirstDays) {
                s.firstDays = static_cast<int>(days0);
                s.loanDate = addDaysBy(dayCount, *s.firstDue, -days0);
            }
        }
    }

    // A part of a loan (the rows up to today): the term its payment gives.
    // A loan that ended early by its prepayments (缩短年限) has its own term too.
    if (balances && (after.back() > 0 || !s.prepayments.empty()) && s.rateFound && n >= 2) {
        const std::size_t k = dated ? 1 : 0;  // the first whole period
        std::optional<double> term;
        if (s.plan == Plan::EqualInstalment) {
            // A = B r ÷ (1 − (1 + r)^−m): m = −ln(1 − B r ÷ A) ÷ ln(1 + r).
            const double rate = s.basisPoints / 120'000.0;
            const double share = static_cast<double>(before[k]) * rate / static_cast<double>(r[k].payment);
            if (rate > 0 && share > 0 && share < 1)
                term = -std::log(1 - share) / std::log(1 + rate);
        } else if (r[k].principal > 0) {
            term = static_cast<double>(before[k]) / static_cast<double>(r[k].principal);
        }
        if (term && *term < kMaxScenarioPeriods) {
            const std::int64_t periods = static_cast<std::int64_t>(std::llround(*term)) + r[k].period - 1;
            if (periods > s.periods) {
                s.periods = periods;
                s.termFromPayment = true;
            }
        }
    }

    // Each prepayment's effect, from the rows after it. 等额法: 减少月供 when
    // the next payment is the balance's annuity over the rest of the term
    // at the next row's rate (a repricing then lowers the payment too, so
    // a lower payment alone does not tell); 递减法: a lower principal.
    for (ImpliedPrepayment& p : s.prepayments) {
        const auto it = std::find_if(r.begin(), r.end(), [&](const BankRow& x) { return x.period == p.afterPeriod; });
        const std::size_t k = static_cast<std::size_t>(it - r.begin());
        if (k + 1 >= n || k < 1)
            continue;
        bool lower = s.plan == Plan::EqualInstalment ? r[k + 1].payment + 1 < r[k - 1].payment
                                                     : r[k + 1].principal + 1 < r[k - 1].principal;
        const std::int64_t left = s.periods - r[k].period;
        if (s.plan == Plan::EqualInstalment && balances && !dated && left > 0 && rates[k + 1].known &&
            rates[k + 1].slack < 0.5) {
            const double rate = nearestBp(rates[k + 1]) / 120'000.0;
            const auto b = static_cast<double>(after[k]);
            const double annuity = rate > 0 ? b * rate / (1 - std::pow(1 + rate, -static_cast<double>(left)))
                                            : b / static_cast<double>(left);
            lower = std::fabs(annuity - static_cast<double>(r[k + 1].payment)) <= 2 + 1e-5 * annuity;
        }
        p.effect = lower ? PrepaymentEffect::LowerPayment : PrepaymentEffect::ShortenTerm;
    }

    s.lines.push_back("贷款 " + bankCents(s.loanCents) + " 元" +
                      (balances ? "（首期剩余本金加首期本金）" : "（各期本金之和）"));
    s.lines.push_back(planFullName(s.plan) + "，共 " + std::to_string(s.periods) + " 期" +
                      (s.termFromPayment ? "（由月供、利率和剩余本金得出；银行的还款计划只到第" +
                                               std::to_string(r.back().period) + "期）"
                                         : ""));
    if (s.rateFound)
        s.lines.push_back("年利率 " + bpText(s.basisPoints) + "（利息 ÷ 上期剩余本金 × 12）");
    else
        s.lines.push_back("年利率无法确定：没有一期的利息能定到 0.01%");
    if (s.loanDate)
        s.lines.push_back("放款日 " + dateText(*s.loanDate) + "，每月 " + std::to_string(s.payDay) + " 日还款，首期 " +
                          std::to_string(s.firstDays) + " 天（由首期利息得出）");
    else if (dated)
        s.lines.push_back("每月 " + std::to_string(s.payDay) + " 日还款");
    for (const ImpliedRateChange& c : s.rateChanges) {
        std::string line = "第" + std::to_string(c.fromPeriod) + "期起年利率 " + bpText(c.basisPoints);
        if (c.oldDays > 0 && c.date)
            line += "（" + dateText(*c.date) + "起，本期 " + std::to_string(c.oldDays) + " 天按原利率" +
                    (c.billIssued ? "，当期账单已出、月供不变" : "") + "）";
        s.lines.push_back(line);
    }
    for (const ImpliedPrepayment& p : s.prepayments)
        s.lines.push_back((p.date ? dateText(*p.date) : "第" + std::to_string(p.afterPeriod) + "期后") + "提前还款 " +
                          bankCents(p.cents) + " 元，" +
                          (p.effect == PrepaymentEffect::LowerPayment ? "减少月供" : "缩短年限"));
    return s;
}

LoanTexts impliedLoanTexts(const ImpliedScenario& implied, std::string& note)
{
    // 单价 × 100 ㎡ × 5 成 = 单价 × 50: whole thousands of yuan are exact.
    const std::int64_t yuan = implied.loanCents / 100;
    // Rounded to the nearest thousand, halves up: 1,234,567 yuan becomes 1,235,000 and a unit
    // price of 24,700.
    const std::int64_t thousands = (yuan + 500) / 1000 * 1000;
    note.clear();
    // Compared in cents, so that cents dropped by the division to yuan also raise the note.
    if (thousands * 100 != implied.loanCents)
        note = "主窗口按整千元计算贷款：贷款 " + bankCents(implied.loanCents) + " 元按 " + std::to_string(thousands) +
               " 元设置，各期会因此不同";
    const std::int64_t unit = thousands / 50;
    return {std::to_string(unit), "100", "5", std::to_string(implied.periods)};
}

ScenarioTexts impliedScenarioTexts(const ImpliedScenario& implied)
{
    ScenarioTexts t;
    t.rules = implied.rules;
    const auto rate = [](int bp) { return percentText(DecimalRate{bp, 2}, "."); };
    if (implied.rateFound) {
        t.rateKind = RateKind::Annual;
        t.annualRate = rate(implied.basisPoints);
    }
    // Repricing inside a period is said by its date: every 1 January, or on
    // the anniversary of the 放款日, where every change falls on one of them.
    const auto onJanuary = [](const ImpliedRateChange& c) { return c.date && c.date->month == 1 && c.date->day == 1; };
    const auto onAnniversary = [&implied](const ImpliedRateChange& c) {
        return c.date && implied.loanDate && anniversary(*implied.loanDate, c.date->year) == *c.date;
    };
    const bool byDays = std::any_of(implied.rateChanges.begin(), implied.rateChanges.end(),
                                    [](const ImpliedRateChange& c) { return c.oldDays > 0; });
    // The basis most changes fall on; any other date is a change of its own.
    const auto count = [&](auto on) {
        return std::count_if(implied.rateChanges.begin(), implied.rateChanges.end(), on);
    };
    // A yearly basis is set when some change splits a period, the loan date is known and at least
    // one change falls on 1 January or the anniversary; January wins a tie.
    if (byDays && implied.loanDate && std::max(count(onJanuary), count(onAnniversary)) > 0)
        t.repricing =
            count(onJanuary) >= count(onAnniversary) ? RepricingBasis::EveryJanuary : RepricingBasis::EveryAnniversary;
    for (const ImpliedRateChange& c : implied.rateChanges) {
        const bool onBasis = t.repricing == RepricingBasis::EveryJanuary ? onJanuary(c) : onAnniversary(c);
        RateChangeTexts row(std::to_string(c.fromPeriod), rate(c.basisPoints));
        if (t.repricing != RepricingBasis::ByPeriod) {
            row.start = onBasis ? std::to_string(c.date->year) : "";
            if (!onBasis)
                row.date = dateText(*c.date);
        }
        row.billIssued = c.billIssued;
        t.rateChanges.push_back(row);
    }
    // A prepayment is given by date or by period, never both: the date needs a loan date beside
    // it.
    for (const ImpliedPrepayment& p : implied.prepayments)
        t.prepayments.emplace_back(p.date && implied.loanDate ? std::string() : std::to_string(p.afterPeriod),
                                   bankCents(p.cents), false, "", "",
                                   p.date && implied.loanDate ? dateText(*p.date) : std::string());
    // One effect stands for all prepayments here; implyScenario sorts the list by period, so it is
    // the earliest one's.
    if (!implied.prepayments.empty())
        t.effect = implied.prepayments.front().effect;
    if (implied.loanDate && implied.firstDue) {
        t.loanDate = implied.loanDate;
        t.payDay = std::to_string(implied.payDay);
        // The first due date is written out just where it departs from the next month's pay day:
        // for a loan of 2027-01-10 with pay day 20, 2027-02-20 is usual, while 2027-03-20 is set.
        const Date usual = addMonths(*implied.loanDate, 1, implied.payDay);
        if (usual != *implied.firstDue)
            t.firstDue = implied.firstDue;
        t.firstMonth = YearMonth{implied.firstDue->year, implied.firstDue->month};
    }
    return t;
}
}  // namespace CALC_ABI
}  // namespace calc
