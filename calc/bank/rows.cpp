// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bank/rows.h"

#include <algorithm>
#include <map>

#include "calc/core/money.h"

namespace calc {
inline namespace CALC_ABI {

using namespace bankcells;

// By what a heading means, not by the first word it holds: 剩余应还本金 is
// the balance though it holds 本金, 期初本金余额 the balance before the
// payment, 下期期初本金 the balance after it, 本期应还总额 the payment.
std::optional<BankColumn> bankHeading(std::string_view cell)
{
    std::string s;
    for (char c : cell)
        if (!isBlank(c))
            s += c;
    const auto has = [&s](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&s](const char* w) { return s.find(w) != std::string::npos; });
    };
    if (s.empty() || s.size() > 40)
        return std::nullopt;
    const bool interest = has({"利息", "还息", "付息"});
    if (has({"剩余期数", "剩余还款期数", "剩余利息"}))  // not a balance of principal
        return std::nullopt;
    if (has({"下期期初", "下期本金"}))
        return BankColumn::Balance;
    if (!interest && has({"期初"}) && has({"余额", "本金"}))
        return BankColumn::BalanceBefore;
    if (!interest && has({"剩余", "期末", "余额", "未还本金"}))
        return BankColumn::Balance;
    if (has({"月供", "应还金额", "还款金额", "本息合计", "应还本息", "还款额", "本息", "应还总额", "还款总额"}))
        return BankColumn::Payment;
    if (has({"本金", "还本"}))
        return BankColumn::Principal;
    if (interest)
        return BankColumn::Interest;
    if (has({"日期", "还款日"}))
        return BankColumn::Date;
    if (has({"期数", "期次", "序号", "期号"}) || s == "期")
        return BankColumn::Period;
    return std::nullopt;
}

namespace {

// A heading line: two cells or more that name columns, none an amount.
std::optional<std::vector<std::optional<BankColumn>>> headingLine(const TextLine& line)
{
    std::vector<std::optional<BankColumn>> map;
    int named = 0;
    std::vector<BankColumn> seen;
    for (const std::string& cell : line.cells) {
        if (readBankAmount(cell))
            return std::nullopt;
        std::optional<BankColumn> c = bankHeading(cell);
        if (c && std::find(seen.begin(), seen.end(), *c) != seen.end())
            c.reset();
        if (c) {
            seen.push_back(*c);
            ++named;
        }
        map.push_back(c);
    }
    if (named < 2)
        return std::nullopt;
    return map;
}

using ColumnMap = std::vector<std::optional<BankColumn>>;

std::string cellShown(const std::string& cell)
{
    if (cell.size() <= 40)
        return cell;
    std::size_t kept = 40;  // whole characters
    while (kept > 0 && (static_cast<unsigned char>(cell[kept]) & 0xC0) == 0x80)
        --kept;
    return cell.substr(0, kept) + "…";
}

constexpr const char* kNoFigures = "不是还款计划的一行（没有金额）";

// Less than any bank takes as a prepayment: a balance that falls by so
// little more than its principal from the period before was misread.
constexpr std::int64_t kSmallestPrepaymentCents = 1000'00;

// A picture's figures, held to their rows' arithmetic. Where 月供 is not
// 本金 + 利息, or 本金 or 利息 is below zero (the third made from the other
// two shows a misread one so), one of the three was misread.
//
// A balance plus every principal paid up to it is the loan less what was
// prepaid: it never rises, and falls only by a prepayment. So where that
// level leaves and comes back to the same figure, the balances in between
// were misread (the shortest such run first: of the same slip in rows 1, 3
// and 4 of five, row 2 is the one confirmed); a fall by less than any
// prepayment was misread, as was a rise, or its principal was, or the
// balance before it was, where nothing confirms that one. A balance that no
// period beside it nor the level of another confirms has nothing to confirm
// it. Levels are compared within runs of consecutive periods only: a
// missing row's principal is not known.
void markUnconfirmed(BankSchedule& s)
{
    const bool sum = s.holds(BankColumn::Payment) && s.holds(BankColumn::Principal) && s.holds(BankColumn::Interest);
    const std::size_t n = s.rows.size();
    for (BankRow& row : s.rows)
        if (sum && (row.payment != row.principal + row.interest || row.principal < 0 || row.interest < 0))
            row.unconfirmed |= kUnconfirmedPayment | kUnconfirmedPrincipal | kUnconfirmedInterest;

    const auto next = [&s](std::size_t a, std::size_t b) {
        return s.rows[b].period == s.rows[a].period + 1 || s.rows[b].prepaymentLine;
    };
    std::vector<std::optional<std::int64_t>> level(n);
    std::vector<std::size_t> run(n);
    std::int64_t paid = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && !next(i - 1, i)) {
            paid = 0;
            run[i] = run[i - 1] + 1;
        } else if (i > 0) {
            run[i] = run[i - 1];
        }
        paid += s.rows[i].principal;
        if (s.rows[i].balance)
            level[i] = *s.rows[i].balance + paid;
    }

    // The rows of one level, one after another, in each run.
    struct Stretch {
        std::int64_t level;
        std::vector<std::size_t> rows;  // those merged into it included
    };
    std::vector<bool> misread(n), levelShared(n);  // shared: another row of the stretch has it too
    for (std::size_t from = 0; from < n;) {
        std::size_t to = from;
        while (to < n && run[to] == run[from])
            ++to;
        std::vector<Stretch> stretches;
        for (std::size_t i = from; i < to; ++i) {
            if (!level[i])
                continue;
            if (stretches.empty() || stretches.back().level != *level[i])
                stretches.push_back({*level[i], {}});
            stretches.back().rows.push_back(i);
        }
        for (;;) {
            std::size_t pick = 0;
            const auto around = [&](std::size_t k) {
                return stretches[k - 1].rows.size() + stretches[k + 1].rows.size();
            };
            for (std::size_t k = 1; k + 1 < stretches.size(); ++k) {
                if (stretches[k - 1].level != stretches[k + 1].level)
                    continue;
                if (pick == 0 || stretches[k].rows.size() < stretches[pick].rows.size() ||
                    (stretches[k].rows.size() == stretches[pick].rows.size() && around(k) > around(pick)))
                    pick = k;
            }
            if (pick == 0)
                break;
            for (std::size_t i : stretches[pick].rows)
                misread[i] = true;
            Stretch& before = stretches[pick - 1];
            const Stretch& after = stretches[pick + 1];
            before.rows.insert(before.rows.end(), after.rows.begin(), after.rows.end());
            stretches.erase(stretches.begin() + static_cast<std::ptrdiff_t>(pick),
                            stretches.begin() + static_cast<std::ptrdiff_t>(pick) + 2);
        }
        for (const Stretch& st : stretches)
            for (std::size_t i : st.rows)
                levelShared[i] = st.rows.size() > 1;
        from = to;
    }

    const auto trusted = [&](std::size_t i) { return level[i].has_value() && !misread[i]; };
    const auto besides = [&](std::size_t a, std::size_t b) { return run[a] == run[b] && trusted(a) && trusted(b); };
    // The fall beyond the principal from the row before, both trusted.
    std::vector<std::optional<std::int64_t>> extra(n);
    for (std::size_t i = 1; i < n; ++i)
        if (besides(i - 1, i))
            extra[i] = *level[i - 1] - *level[i];
    for (std::size_t i = 0; i < n; ++i) {
        BankRow& row = s.rows[i];
        if (misread[i]) {
            row.unconfirmed |= kUnconfirmedBalance;
            continue;
        }
        if (!row.balance)
            continue;
        if (n > 1 && !levelShared[i] && !(i > 0 && besides(i - 1, i)) && !(i + 1 < n && besides(i, i + 1)))
            row.unconfirmed |= kUnconfirmedBalance;
        if (!extra[i] || *extra[i] == 0)
            continue;
        if (*extra[i] > 0 && *extra[i] < kSmallestPrepaymentCents)
            row.unconfirmed |= kUnconfirmedBalance;
        if (*extra[i] < 0) {
            row.unconfirmed |= kUnconfirmedPrincipal | kUnconfirmedBalance;
            // Or the balance before it was read too low, unless the period
            // before that confirms it.
            if (!(i >= 2 && besides(i - 2, i - 1) && extra[i - 1] && *extra[i - 1] == 0))
                s.rows[i - 1].unconfirmed |= kUnconfirmedBalance;
        }
    }
}

// One line as a row under the map; the reason where it is not one.
std::optional<BankRow> rowOf(const TextLine& line, const ColumnMap& map, bool recognised, std::string& reason)
{
    const std::size_t mapped =
        static_cast<std::size_t>(std::count_if(map.begin(), map.end(), [](const auto& c) { return c.has_value(); }));
    // A title, a page's header or footer: no figure at all.
    if (std::none_of(line.cells.begin(), line.cells.end(), [](const std::string& c) {
            return readBankAmount(c).has_value() || readBankDate(c).has_value();
        })) {
        reason = kNoFigures;
        return std::nullopt;
    }
    ColumnMap use = map;
    if (line.cells.size() != map.size()) {
        // A copy that lost its empty cells still holds the named columns in order.
        if (line.cells.size() != mapped) {
            reason = "有 " + std::to_string(line.cells.size()) + " 列，表格有 " + std::to_string(map.size()) + " 列";
            return std::nullopt;
        }
        use.clear();
        for (const auto& c : map)
            if (c)
                use.push_back(c);
    }
    BankRow row;
    row.line = line.line;
    std::optional<std::int64_t> payment, principal, interest;
    bool period = false;
    for (std::size_t i = 0; i < use.size(); ++i) {
        if (!use[i])
            continue;
        const std::string& cell = line.cells[i];
        const std::string name = bankColumnName(*use[i]);
        if (*use[i] == BankColumn::Period) {
            // A prepayment's own line, as the program's export writes it: paid
            // on its date, after the period before it.
            if (cell.find("提前还款") != std::string::npos || cell.find("提前还本") != std::string::npos) {
                row.prepaymentLine = true;
                continue;
            }
            const std::optional<std::int64_t> p = readPeriod(cell);
            if (!p) {
                reason = "“" + name + "”不是期数：" + cellShown(cell);
                return std::nullopt;
            }
            row.period = *p;
            period = true;
            continue;
        }
        if (*use[i] == BankColumn::Date) {
            if (cell.empty() || isBankMonth(cell))  // a month alone dates no day
                continue;
            row.date = readBankDate(cell);
            if (!row.date) {
                reason = "“" + name + "”不是日期：" + cellShown(cell);
                return std::nullopt;
            }
            continue;
        }
        if (cell.empty() || cell == "-" || cell == "--")
            continue;
        const std::optional<std::int64_t> a = recognised ? readScannedAmount(cell) : readBankAmount(cell);
        if (!a) {
            reason = "“" + name + "”不是金额：" + cellShown(cell);
            return std::nullopt;
        }
        switch (*use[i]) {
        case BankColumn::Payment: payment = a; break;
        case BankColumn::Principal: principal = a; break;
        case BankColumn::Interest: interest = a; break;
        case BankColumn::Balance: row.balance = a; break;
        case BankColumn::BalanceBefore: row.balanceBefore = a; break;
        default: break;
        }
    }
    const int known = payment.has_value() + principal.has_value() + interest.has_value();
    if (known < 2) {
        reason = "月供、本金、利息至少要有两项";
        return std::nullopt;
    }
    // The third from the other two; a bank's own sum is checked later.
    if (!payment)
        payment = *principal + *interest;
    else if (!principal)
        principal = *payment - *interest;
    else if (!interest)
        interest = *payment - *principal;
    row.payment = *payment;
    row.principal = *principal;
    row.interest = *interest;
    if (row.prepaymentLine && !row.date) {
        reason = "提前还款一行没有日期";
        return std::nullopt;
    }
    if (!period)
        row.period = 0;
    return row;
}

struct CellKinds {
    bool period = false, date = false, amount = false;
};

CellKinds kindOf(const std::string& cell)
{
    CellKinds k;
    k.date = readBankDate(cell).has_value();
    k.amount = !k.date && readBankAmount(cell).has_value();
    k.period = !k.date && readPeriod(cell).has_value() && cell.find_first_of(".,") == std::string::npos;
    return k;
}

// Without headings: the map that the figures of the most common layout give.
std::optional<ColumnMap> mapByArithmetic(const std::vector<TextLine>& lines)
{
    // A bank's table has a few columns; the first lines tell its layout.
    constexpr std::size_t kMostColumns = 40, kSampled = 400;
    std::map<std::size_t, int> counts;
    for (std::size_t i = 0; i < lines.size() && i < kSampled; ++i)
        if (lines[i].cells.size() >= 3 && lines[i].cells.size() <= kMostColumns)
            ++counts[lines[i].cells.size()];
    if (counts.empty())
        return std::nullopt;
    const std::size_t width =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<const TextLine*> sample;
    for (std::size_t i = 0; i < lines.size() && i < kSampled; ++i)
        if (lines[i].cells.size() == width)
            sample.push_back(&lines[i]);
    const std::size_t n = sample.size();
    ColumnMap map(width);
    std::vector<std::size_t> amountCols;
    for (std::size_t c = 0; c < width; ++c) {
        std::size_t dates = 0, amounts = 0, periods = 0;
        for (const TextLine* l : sample) {
            const CellKinds k = kindOf(l->cells[c]);
            dates += k.date;
            amounts += k.amount;
            periods += k.period;
        }
        if (dates * 10 >= n * 9)
            map[c] = BankColumn::Date;
        else if (c == 0 && periods * 10 >= n * 9)
            map[c] = BankColumn::Period;
        else if (amounts * 10 >= n * 9)
            amountCols.push_back(c);
    }
    if (amountCols.size() < 3)
        return std::nullopt;
    const auto value = [](const TextLine* l, std::size_t c) { return readBankAmount(l->cells[c]); };
    // 月供 = 本金 + 利息 in nine rows of ten.
    for (std::size_t p : amountCols)
        for (std::size_t a : amountCols)
            for (std::size_t b : amountCols) {
                if (p == a || p == b || a >= b)
                    continue;
                std::size_t fits = 0;
                for (const TextLine* l : sample) {
                    const auto vp = value(l, p), va = value(l, a), vb = value(l, b);
                    fits += vp && va && vb && *vp == *va + *vb && *vp != 0;
                }
                if (fits * 10 < n * 9)
                    continue;
                // The balance chain tells the principal; else the larger addend at the end.
                std::optional<std::size_t> principal, balance;
                for (std::size_t c : amountCols) {
                    if (c == p || c == a || c == b)
                        continue;
                    for (std::size_t q : {a, b}) {
                        std::size_t chain = 0;
                        for (std::size_t i = 1; i < n; ++i) {
                            const auto before = value(sample[i - 1], c), after = value(sample[i], c),
                                       pr = value(sample[i], q);
                            chain += before && after && pr && *before - *pr == *after;
                        }
                        if (n >= 2 && chain * 10 >= (n - 1) * 8 && !principal) {
                            principal = q;
                            balance = c;
                        }
                    }
                }
                if (!principal) {
                    const auto va = value(sample.back(), a), vb = value(sample.back(), b);
                    principal = (va && vb && *vb > *va) ? b : a;
                }
                map[p] = BankColumn::Payment;
                map[*principal] = BankColumn::Principal;
                map[*principal == a ? b : a] = BankColumn::Interest;
                if (balance)
                    map[*balance] = BankColumn::Balance;
                return map;
            }
    return std::nullopt;
}

}  // namespace

namespace {

// Dated rows without their own periods: those on the 还款日 are the
// periods, the others prepayments after the period before.
void numberByDueDates(std::vector<BankRow>& rows)
{
    if (rows.size() < 3 || !std::all_of(rows.begin(), rows.end(), [](const BankRow& r) { return r.date.has_value(); }))
        return;
    std::map<int, std::size_t> days;
    for (const BankRow& r : rows)
        ++days[r.date->day];
    const int payDay =
        std::max_element(days.begin(), days.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const auto due = [payDay](Date d) { return d == dayOfMonth(d.year, d.month, payDay); };
    // Only where most rows keep the day: else the dates say nothing of it.
    if (days[payDay] * 2 <= rows.size())
        return;
    std::int64_t period = 0;
    for (BankRow& r : rows) {
        // The first row may fall on another day (a first due date set apart).
        if (due(*r.date) || period == 0) {
            r.period = ++period;
        } else {
            r.period = period;
            r.prepaymentLine = true;
        }
    }
}

}  // namespace

const char* bankColumnName(BankColumn column)
{
    switch (column) {
    case BankColumn::Period: return "期数";
    case BankColumn::Date: return "还款日期";
    case BankColumn::Payment: return "月供";
    case BankColumn::Principal: return "本金";
    case BankColumn::Interest: return "利息";
    case BankColumn::Balance: return "剩余本金";
    case BankColumn::BalanceBefore: return "期初本金";
    }
    return "";
}

bool BankSchedule::dated() const
{
    return read() && std::all_of(rows.begin(), rows.end(), [](const BankRow& x) { return x.date.has_value(); });
}

bool BankSchedule::holds(BankColumn column) const
{
    const auto in = [this](BankColumn c) { return std::find(columns.begin(), columns.end(), c) != columns.end(); };
    return in(column) || (column == BankColumn::Balance && in(BankColumn::BalanceBefore));
}

const UnreadLine* BankSchedule::firstRejectedRow() const
{
    const auto it = std::find_if(unread.begin(), unread.end(), [](const UnreadLine& u) { return u.rejectedRow; });
    return it == unread.end() ? nullptr : &*it;
}

namespace {

BankSchedule readUnderHeadings(const std::vector<TextLine>& lines, bool recognised)
{
    BankSchedule out;
    std::optional<ColumnMap> map;
    std::size_t headingAt = 0;
    // The line naming the most columns: a legend or a title can name two.
    const auto named = [](const ColumnMap& m) {
        return std::count_if(m.begin(), m.end(), [](const auto& c) { return c.has_value(); });
    };
    std::vector<bool> heading(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::optional<ColumnMap> m = headingLine(lines[i])) {
            heading[i] = true;
            if (!map || named(*m) > named(*map)) {
                map = std::move(m);
                headingAt = i;
            }
        }
    out.byHeading = map.has_value();
    if (map) {
        // Columns named by their headings must still hold a row's figures.
        const auto has = [&map](BankColumn c) { return std::find(map->begin(), map->end(), c) != map->end(); };
        if (has(BankColumn::Payment) + has(BankColumn::Principal) + has(BankColumn::Interest) < 2) {
            out.notice = "表格的标题里没有月供、本金、利息中的两项，无法对账";
            return out;
        }
    } else {
        map = mapByArithmetic(lines);
        if (!map) {
            out.notice = lines.empty() ? "没有可读的内容"
                                       : "无法识别还款计划的各列：没有“月供”“本金”“利息”这样的标题，"
                                         "各列的数字也不符合“月供 = 本金 + 利息”";
            for (const TextLine& l : lines)
                out.unread.push_back({l.line, l.text, "未能识别为还款计划的一行"});
            if (out.unread.size() > 200)
                out.unread.resize(200);
            return out;
        }
    }
    for (const auto& c : *map)
        if (c)
            out.columns.push_back(*c);
    const bool periods = std::find(map->begin(), map->end(), BankColumn::Period) != map->end();
    std::vector<BankRow> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& l = lines[i];
        if (out.byHeading && i < headingAt) {
            out.unread.push_back({l.line, l.text, "在表格的标题之前"});
            continue;
        }
        // The heading, or one repeated, as on each page of a PDF.
        if (heading[i])
            continue;
        if (rows.size() >= kMaxBankRows) {
            out.unread.push_back({l.line, l.text, "超过 " + std::to_string(kMaxBankRows) + " 行，未读取", true});
            continue;
        }
        std::string reason;
        std::optional<BankRow> row = rowOf(l, *map, recognised, reason);
        if (!row) {
            out.unread.push_back({l.line, l.text, reason, reason != kNoFigures});
            continue;
        }
        if (!periods)
            row->period = static_cast<std::int64_t>(rows.size()) + 1;
        else if (row->prepaymentLine)
            row->period = rows.empty() ? 0 : rows.back().period;
        rows.push_back(*row);
    }
    if (!periods)
        numberByDueDates(rows);
    std::stable_sort(rows.begin(), rows.end(), [](const BankRow& a, const BankRow& b) { return a.period < b.period; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].period == out.rows.back().period && !rows[i].prepaymentLine) {
            const auto it =
                std::find_if(lines.begin(), lines.end(), [&](const TextLine& t) { return t.line == rows[i].line; });
            out.unread.push_back({rows[i].line, it != lines.end() ? it->text : std::string(),
                                  "第 " + std::to_string(rows[i].period) + " 期重复", true});
            continue;
        }
        out.rows.push_back(rows[i]);
    }
    // A balance before each payment: the balance after it is the next
    // period's before (a prepayment included), the last one's its own
    // before less its principal.
    if (std::find(out.columns.begin(), out.columns.end(), BankColumn::Balance) == out.columns.end())
        for (std::size_t i = 0; i < out.rows.size(); ++i) {
            BankRow& row = out.rows[i];
            if (!row.balanceBefore)
                continue;
            const BankRow* next = i + 1 < out.rows.size() ? &out.rows[i + 1] : nullptr;
            if (next && next->balanceBefore && !next->prepaymentLine && next->period == row.period + 1)
                row.balance = *next->balanceBefore;
            else
                row.balance = *row.balanceBefore - row.principal;
        }
    out.recognised = recognised;
    if (recognised)
        markUnconfirmed(out);
    std::sort(out.unread.begin(), out.unread.end(),
              [](const UnreadLine& a, const UnreadLine& b) { return a.line < b.line; });
    if (out.rows.empty() && out.notice.empty())
        out.notice = "找到了表格的各列，但没有一行能读作还款计划";
    return out;
}

// The figures read and not marked 需核对.
std::size_t confirmedFigures(const BankSchedule& s)
{
    std::size_t n = 0;
    const std::pair<BankColumn, unsigned> figures[] = {{BankColumn::Payment, kUnconfirmedPayment},
                                                       {BankColumn::Principal, kUnconfirmedPrincipal},
                                                       {BankColumn::Interest, kUnconfirmedInterest},
                                                       {BankColumn::Balance, kUnconfirmedBalance}};
    for (const BankRow& row : s.rows)
        for (const auto& [column, bit] : figures)
            n += s.holds(column) && !(row.unconfirmed & bit);
    return n;
}

}  // namespace

BankSchedule readBankSchedule(const std::vector<TextLine>& lines, bool recognised)
{
    BankSchedule out = readUnderHeadings(lines, recognised);
    // A picture's heading may be misread ("本金" unread, "剩余本金" read as
    // "剩余" and "本金" apart, so the balances stand under 本金): where most
    // rows then do not add up, the columns their figures' own arithmetic
    // gives are read, if they confirm more.
    const auto added = [](const BankRow& r) { return !(r.unconfirmed & kUnconfirmedPrincipal); };
    if (!recognised || !out.byHeading ||
        2 * static_cast<std::size_t>(std::count_if(out.rows.begin(), out.rows.end(), added)) >= out.rows.size())
        return out;
    std::vector<TextLine> body;
    for (const TextLine& l : lines)
        if (!headingLine(l))
            body.push_back(l);
    BankSchedule byFigures = readUnderHeadings(body, recognised);
    return confirmedFigures(byFigures) > confirmedFigures(out) ? byFigures : out;
}
}  // namespace CALC_ABI
}  // namespace calc
