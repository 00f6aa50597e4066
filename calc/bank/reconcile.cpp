// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bank/reconcile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calc/schedule/cents.h"
#include "calc/schedule/text.h"

namespace calc {
inline namespace CALC_ABI {

const char* bankFigureName(BankFigure figure)
{
    switch (figure) {
    case BankFigure::Payment: return "月供";
    case BankFigure::Principal: return "本金";
    case BankFigure::Interest: return "利息";
    case BankFigure::Balance: return "剩余本金";
    }
    return "";
}

std::string differenceText(const RowComparison& row)
{
    std::string s = "第" + std::to_string(row.period) + "期：";
    if (!row.ours)
        return s + "方案没有这一期";
    std::string parts;
    const auto add = [&parts](const std::string& p) { parts += (parts.empty() ? "" : "；") + p; };
    if (row.dateDiffers)
        add("还款日期 银行 " + (row.bankDate ? dateText(*row.bankDate) : std::string("—")) + "，方案 " +
            (row.ourDate ? dateText(*row.ourDate) : std::string("—")));
    for (const FigureDifference& d : row.differences)
        add(std::string(bankFigureName(d.figure)) + " 银行 " + bankCents(d.bank) + " 元，方案 " + bankCents(d.ours) +
            " 元，相差 " + bankCents(d.difference()) + " 元");
    return s + (parts.empty() ? "一致" : parts);
}

namespace {

// Whole-cent interest of balance × bp ÷ 120000 by each rule.
enum class Rounding { HalfUp, Truncate, HalfEven };

std::int64_t rounded(std::int64_t balance, int bp, Rounding rule)
{
    const std::int64_t num = balance * bp;
    const std::int64_t q = num / 120'000, rem = num % 120'000;
    switch (rule) {
    case Rounding::HalfUp: return interestCents(balance, Rate{0, bp, 120'000});  // as the schedules round
    case Rounding::Truncate: return q;
    case Rounding::HalfEven: return q + (rem > 60'000 || (rem == 60'000 && q % 2 != 0) ? 1 : 0);
    }
    return q;
}

}  // namespace

std::vector<std::string> bankFaults(const BankSchedule& bank, const ImpliedScenario& implied)
{
    std::vector<std::string> faults;
    const std::vector<BankRow>& r = bank.rows;
    std::int64_t before = implied.loanCents;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const BankRow& b = r[i];
        const std::string at = "第" + std::to_string(b.period) + "期：";
        if (b.payment != b.principal + b.interest)
            faults.push_back(at + "月供 " + bankCents(b.payment) + " 元不等于本金 " + bankCents(b.principal) +
                             " 元加利息 " + bankCents(b.interest) + " 元");
        if (b.balance && i > 0 && *b.balance > before - b.principal)
            faults.push_back(at + "剩余本金 " + bankCents(*b.balance) + " 元，上期剩余本金减本期本金应为 " +
                             bankCents(before - b.principal) + " 元");
        if (i > 0 && b.period > r[i - 1].period + 1)
            faults.push_back("缺少第" + std::to_string(r[i - 1].period + 1) + "期" +
                             (b.period > r[i - 1].period + 2 ? "至第" + std::to_string(b.period - 1) + "期" : ""));
        if (b.principal < 0 || b.interest < 0)
            faults.push_back(at + (b.principal < 0 ? "本金" : "利息") + "为负数");
        before = b.balance ? *b.balance : before - b.principal;
    }
    if (!r.empty() && r.back().balance && *r.back().balance != 0)
        faults.push_back("最后一行（第" + std::to_string(r.back().period) + "期）的剩余本金为 " +
                         bankCents(*r.back().balance) + " 元，没有还清（只复制了一部分行时可不理会）");
    return faults;
}

namespace {
BankCause causeOf(BankCause::Kind kind, std::string text)
{
    BankCause c;
    c.kind = kind;
    c.text = std::move(text);
    return c;
}
}  // namespace

std::string firstDifferenceText(const RowComparison& row, const std::vector<BankCause>& causes)
{
    std::string text = "第一处不同在" + differenceText(row);
    for (std::size_t i = 0; i < causes.size(); ++i)
        text += (i == 0 ? "。可能的原因：" : "；") + causes[i].text;
    return text;
}

namespace {

// A figure of a row that holds the four by the same names: the bank's rows
// and the comparison's.
template <typename Row>
std::optional<std::int64_t> figureOf(const Row& row, BankFigure figure)
{
    switch (figure) {
    case BankFigure::Payment: return row.payment;
    case BankFigure::Principal: return row.principal;
    case BankFigure::Interest: return row.interest;
    case BankFigure::Balance: break;
    }
    return row.balance;
}

}  // namespace

std::optional<std::int64_t> bankFigureValue(const BankRow& row, BankFigure figure)
{
    return figureOf(row, figure);
}

std::optional<std::int64_t> ourFigureValue(const RowComparison& row, BankFigure figure)
{
    if (!row.ours)
        return std::nullopt;
    return figureOf(row, figure);
}

bool bankFigureUnconfirmed(const BankRow& row, BankFigure figure)
{
    switch (figure) {
    case BankFigure::Payment: return (row.unconfirmed & kUnconfirmedPayment) != 0;
    case BankFigure::Principal: return (row.unconfirmed & kUnconfirmedPrincipal) != 0;
    case BankFigure::Interest: return (row.unconfirmed & kUnconfirmedInterest) != 0;
    case BankFigure::Balance: break;
    }
    return (row.unconfirmed & kUnconfirmedBalance) != 0;
}

bool bankFigureRead(const BankSchedule& bank, BankFigure figure)
{
    switch (figure) {
    case BankFigure::Payment: return bank.holds(BankColumn::Payment);
    case BankFigure::Principal: return bank.holds(BankColumn::Principal);
    case BankFigure::Interest: return bank.holds(BankColumn::Interest);
    case BankFigure::Balance: break;
    }
    return bank.holds(BankColumn::Balance);
}

Reconciliation reconcile(const BankSchedule& bank, const ImpliedScenario& implied, const Schedule& ours)
{
    Reconciliation out;
    const std::int64_t last = ours.tabulated() ? ours.periods() : 0;
    // Our prepayment lines by date, for the bank's.
    std::vector<std::pair<Date, std::int64_t>> ourLines;
    for (std::int64_t i = 0; ours.tabulated() && i < ours.lineCount(); ++i)
        if (const ScheduleRow l = ours.line(i); l.prepaymentLine && l.date)
            ourLines.emplace_back(*l.date, i);
    std::int64_t bankInterest = 0, ourInterest = 0;
    for (std::size_t i = 0; i < bank.rows.size(); ++i) {
        const BankRow& b = bank.rows[i];
        RowComparison c;
        c.bankRow = i;
        c.period = b.period;
        c.bankDate = b.date;
        const auto line = std::find_if(ourLines.begin(), ourLines.end(),
                                       [&b](const auto& l) { return b.date && l.first == *b.date; });
        if (b.prepaymentLine ? line == ourLines.end() : b.period < 1 || b.period > last) {
            c.ours = false;
        } else {
            ScheduleRow o = b.prepaymentLine ? ours.line(line->second) : ours.row(b.period);
            if (b.prepaymentLine)
                o.payment = o.prepayment;  // what the line paid
            c.ourDate = o.date;
            c.payment = o.payment.wholeCents();
            c.principal = o.principal.wholeCents();
            c.interest = o.interest.wholeCents();
            c.balance = o.balance.wholeCents();
            // Each figure the bank's table states and a picture's arithmetic
            // does not put in doubt.
            for (const BankFigure f : kBankFigures) {
                const std::optional<std::int64_t> bankValue = bankFigureValue(b, f), ourValue = ourFigureValue(c, f);
                if (bankFigureUnconfirmed(b, f))
                    ++out.unconfirmed;
                else if (bankFigureRead(bank, f) && bankValue && *bankValue != *ourValue)
                    c.differences.push_back({f, *bankValue, *ourValue});
            }
            c.dateDiffers = b.date && o.date && *b.date != *o.date;
            // A misread interest is in neither total, as it is not compared.
            if (!bankFigureUnconfirmed(b, BankFigure::Interest)) {
                bankInterest += b.interest;
                ourInterest += c.interest;
            }
        }
        for (const FigureDifference& d : c.differences)
            out.largest = std::max(out.largest, std::abs(d.difference()));
        (c.differs() ? out.differing : out.same) += 1;
        out.rows.push_back(std::move(c));
    }
    out.interestDifference = bankInterest - ourInterest;
    out.summary = "共 " + std::to_string(out.rows.size()) + " 期：" + std::to_string(out.same) + " 期一致，" +
                  std::to_string(out.differing) + " 期不同，最大相差 " + bankCents(out.largest) + " 元；利息合计相差 " +
                  bankCents(out.interestDifference) + " 元";
    // The figures a column of its own gave, where one was missing.
    std::string missing, compared;
    for (const BankFigure f : {BankFigure::Payment, BankFigure::Principal, BankFigure::Interest, BankFigure::Balance}) {
        std::string& list = bankFigureRead(bank, f) ? compared : missing;
        list += (list.empty() ? "“" : "、“") + std::string(bankFigureName(f)) + "”";
    }
    if (!missing.empty() && !bank.rows.empty())
        out.summary += "（银行的还款计划没有" + missing + "一列，只比较了" + compared + "）";
    if (out.unconfirmed > 0)
        out.summary +=
            "（从图片识别的数字中有 " + std::to_string(out.unconfirmed) + " 个不合各期的算术，标为“需核对”，未比较）";

    // The rounding rules that give every whole period's interest from the
    // bank's own balance and rate.
    const std::vector<BankRow>& r = bank.rows;
    const bool dated = bank.dated();
    if (implied.rateFound && !r.empty()) {
        const std::pair<Rounding, const char*> rules[] = {
            {Rounding::HalfUp, "四舍五入"}, {Rounding::Truncate, "截尾"}, {Rounding::HalfEven, "四舍六入五成双"}};
        for (const auto& [rule, name] : rules) {
            bool all = true;
            std::size_t checked = 0;
            int bp = implied.basisPoints;
            std::size_t change = 0;
            std::int64_t before = implied.loanCents;
            for (std::size_t i = 0; i < r.size() && all; ++i) {
                if (r[i].prepaymentLine) {
                    before = r[i].balance ? *r[i].balance : before - r[i].principal;
                    continue;
                }
                bool whole = !(dated && i == 0);
                while (change < implied.rateChanges.size() && implied.rateChanges[change].fromPeriod <= r[i].period) {
                    whole = whole && implied.rateChanges[change].oldDays == 0;
                    bp = implied.rateChanges[change].basisPoints;
                    ++change;
                }
                const bool prepaid =
                    std::any_of(implied.prepayments.begin(), implied.prepayments.end(),
                                [&](const ImpliedPrepayment& p) { return p.afterPeriod + 1 == r[i].period; });
                if (whole && !prepaid && before > 0 && before < 10'000'000'000'000 && bp > 0 && bp < 100'000) {
                    all = rounded(before, bp, rule) == r[i].interest;
                    ++checked;
                }
                before = r[i].balance ? *r[i].balance : before - r[i].principal;
            }
            if (all && checked > 0)
                out.roundings.push_back(name);
        }
    }

    // The first differing row and its likely cause.
    const auto first =
        std::find_if(out.rows.begin(), out.rows.end(), [](const RowComparison& c) { return c.differs(); });
    if (first == out.rows.end())
        return out;
    const RowComparison& c = *first;
    const BankRow& b = r[c.bankRow];
    out.firstDiffering = c.period;
    const auto differs = [&c](BankFigure f) {
        return std::any_of(c.differences.begin(), c.differences.end(),
                           [f](const FigureDifference& d) { return d.figure == f; });
    };
    const bool onlyCents = std::all_of(c.differences.begin(), c.differences.end(),
                                       [](const FigureDifference& d) { return std::abs(d.difference()) <= 1; });
    const auto say = [&out](BankCause cause) { out.causes.push_back(std::move(cause)); };
    // Another loan explains every figure after it: said first, and alone.
    const ScheduleRow ourFirst = last > 0 ? ours.row(1) : ScheduleRow{};
    const std::int64_t ourLoan =
        ourFirst.balance.wholeCents() + ourFirst.principal.wholeCents() + ourFirst.prepayment.wholeCents();
    if (last > 0 && bankFigureRead(bank, BankFigure::Balance) && r.front().period == 1 && !r.front().prepaymentLine &&
        implied.loanCents != ourLoan) {
        say(causeOf(BankCause::Kind::Loan,
                    "贷款金额不同：银行 " + bankCents(implied.loanCents) + " 元，方案 " + bankCents(ourLoan) + " 元"));
    } else if (!c.ours) {
        say(causeOf(BankCause::Kind::Term, "方案只有 " + std::to_string(last) + " 期，银行的还款计划还有第" +
                                               std::to_string(c.period) + "期"));
    } else if (c.dateDiffers) {
        say(causeOf(BankCause::Kind::Date,
                    "还款日期不同：银行 " + dateText(*c.bankDate) + "，方案 " + dateText(*c.ourDate)));
    } else if (differs(BankFigure::Interest) && c.bankRow == 0 && c.period == 1 && ours.row(1).charge &&
               c.interest > 0) {
        const std::int32_t ourDays = ours.row(1).charge->days;
        const long long bankDays =
            std::llround(static_cast<double>(b.interest) * ourDays / static_cast<double>(c.interest));
        if (bankDays != ourDays && bankDays > 0 && bankDays < 1000) {
            BankCause cause =
                causeOf(BankCause::Kind::FirstDays, "首期计息天数不同：银行的首期利息合 " + std::to_string(bankDays) +
                                                        " 天，方案按 " + std::to_string(ourDays) + " 天计息");
            cause.days = static_cast<std::int32_t>(bankDays);
            say(std::move(cause));
        }
    }
    // A first period or a repriced one, charged by its days, tells no
    // monthly rate.
    const std::optional<DayCharge> charge = c.ours ? ours.row(c.period).charge : std::nullopt;
    const bool byDays = charge && (c.period == 1 || charge->oldRate);
    if (out.causes.empty() && differs(BankFigure::Interest) && c.ours && !onlyCents) {
        // Another rate from this row on: the bank's rate against the 方案's, and
        // the periods each changes from.
        const ScheduleRow o = ours.row(c.period);
        const std::int64_t ourBefore = o.balance.wholeCents() + o.principal.wholeCents() + o.prepayment.wholeCents();
        const RowRate ourRate = rowRate(c.interest, ourBefore, 30);
        const auto bankChange =
            std::find_if(implied.rateChanges.begin(), implied.rateChanges.end(),
                         [&](const ImpliedRateChange& x) { return std::llabs(x.fromPeriod - c.period) <= 1; });
        std::optional<std::int64_t> ourChange;
        for (const RateStep& step : ours.rateSteps())
            if (step.from > 1 && std::llabs(step.from - c.period) <= 3)
                ourChange = step.from;
        if (bankChange != implied.rateChanges.end() && ourChange && *ourChange != bankChange->fromPeriod) {
            const std::int64_t late = bankChange->fromPeriod - *ourChange;
            say(causeOf(BankCause::Kind::RepricingPeriod,
                        "利率调整的期数不同：银行自第" + std::to_string(bankChange->fromPeriod) + "期起按年利率 " +
                            bpText(bankChange->basisPoints) + "，方案自第" + std::to_string(*ourChange) + "期起（银行" +
                            (late > 0 ? "晚了 " : "早了 ") + std::to_string(std::llabs(late)) + " 期）"));
        } else if (ourRate.known && !byDays) {
            const ImpliedRateChange* now = nullptr;
            for (const ImpliedRateChange& x : implied.rateChanges)
                if (x.fromPeriod <= c.period)
                    now = &x;
            const int bankBp = now ? now->basisPoints : implied.basisPoints;
            if (implied.rateFound && !agrees(ourRate, bankBp)) {
                BankCause cause =
                    causeOf(BankCause::Kind::Rate, "自第" + std::to_string(c.period) + "期起利率不同：银行按年利率 " +
                                                       bpText(bankBp) + "，方案按 " + bpText(nearestBp(ourRate)));
                cause.period = c.period;
                cause.basisPoints = bankBp;
                say(std::move(cause));
            }
        }
    }
    if (out.causes.empty() && c.ours) {
        // A prepayment both made, whose effect the bank applied otherwise:
        // the effect each gave, from the payments (递减法: principals)
        // either side of it.
        for (const ImpliedPrepayment& p : implied.prepayments) {
            const std::int64_t k = p.afterPeriod;
            if (c.period <= k || c.period > k + 2 || k < 2 || k + 1 > last || ours.row(k).prepayment.wholeCents() <= 0)
                continue;
            const auto figure = [&](std::int64_t period) {
                const ScheduleRow o = ours.row(period);
                return (implied.plan == Plan::EqualInstalment ? o.payment : o.principal).wholeCents();
            };
            const PrepaymentEffect ourEffect =
                figure(k + 1) + 1 < figure(k - 1) ? PrepaymentEffect::LowerPayment : PrepaymentEffect::ShortenTerm;
            const auto name = [](PrepaymentEffect e) {
                return e == PrepaymentEffect::LowerPayment ? "减少月供" : "缩短年限";
            };
            if (ourEffect != p.effect) {
                BankCause cause =
                    causeOf(BankCause::Kind::PrepaymentEffect, "提前还款后的处理不同：第" + std::to_string(k) +
                                                                   "期后提前还款 " + bankCents(p.cents) + " 元，银行" +
                                                                   name(p.effect) + "，方案" + name(ourEffect));
                cause.effect = p.effect;
                say(std::move(cause));
            }
        }
    }
    if (out.causes.empty() && c.ours && differs(BankFigure::Balance) && !differs(BankFigure::Principal))
        say(causeOf(BankCause::Kind::Balance, "提前还款处理不同：第" + std::to_string(c.period) + "期后银行剩余本金 " +
                                                  bankCents(*b.balance) + " 元，方案 " + bankCents(*c.balance) +
                                                  " 元"));
    // The bank's own rounding, where its figures show it: with any other cause.
    const bool halfUp = std::find(out.roundings.begin(), out.roundings.end(), "四舍五入") != out.roundings.end();
    const bool loan = !out.causes.empty() && out.causes.front().kind == BankCause::Kind::Loan;
    if (!out.roundings.empty() && !halfUp && !loan) {
        BankCause cause =
            causeOf(BankCause::Kind::Rounding, "舍入方式不同：银行的利息按“" + out.roundings.front() +
                                                   "”计算，按此规则每期利息都与银行一致（方案按四舍五入）");
        cause.rounding = out.roundings.front();
        say(std::move(cause));
    }
    if (out.causes.empty() && onlyCents)
        say(causeOf(BankCause::Kind::Cents, "相差 0.01 元，像是舍入不同"));
    out.firstDifference = firstDifferenceText(c, out.causes);
    return out;
}

}  // namespace CALC_ABI
}  // namespace calc
