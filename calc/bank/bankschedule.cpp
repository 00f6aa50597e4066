// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bank/bankschedule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "calc/core/money.h"
#include "calc/schedule/text.h"

namespace calc {
// Turns a bank's repayment table into rows and compares them with a computed schedule. Text goes
// through splitTable into cells, and readBankSchedule picks the column map, by headings or by
// arithmetic, and reads the rows. implyScenario works back from those rows to the loan, plan,
// rates, prepayments and dates, and impliedLoanTexts and impliedScenarioTexts write these as
// inputs for an evaluation. bankFaults and reconcile then take the rows together with that implied
// scenario. Amounts are whole cents in 64-bit integers, rates are basis points, and a value that
// cannot be read is an empty optional with a reason kept for the user.
inline namespace CALC_ABI {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string trimmed(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

bool startsWith(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}
bool endsWith(std::string_view s, std::string_view p)
{
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits only, as a number below 10^9; none otherwise.
std::optional<std::int64_t> digitsValue(std::string_view s)
{
    // Nine digits at most keep the value inside int64, and also inside int for the callers that
    // use std::stoi. Leading zeros are accepted, so 007 gives 7.
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (!isDigit(c))
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::vector<std::string> splitAt(std::string_view line, char sep)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the final cell is pushed too. Empty
    // cells are kept: a, tab, tab, b gives three cells, and each later cell stays under its own
    // column.
    for (std::size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == sep) {
            cells.push_back(trimmed(line.substr(start, i - start)));
            start = i + 1;
        }
    return cells;
}

std::vector<std::string> splitBlanks(std::string_view line)
{
    // A run of blanks is one separator, so an empty cell disappears and the line comes out shorter
    // than its heading. rowOf makes up for this by comparing the cell count with the number of
    // named columns.
    std::vector<std::string> cells;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            cells.emplace_back(line.substr(start, i - start));
    }
    return cells;
}

std::vector<std::string> splitCsv(std::string_view line)
{
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and the index skips
            // the second. Commas inside quotes belong to the cell, so "1,234.56" in quotes stays
            // one amount.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.push_back(trimmed(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(trimmed(cell));
    return cells;
}

std::vector<std::string> splitLine(std::string_view line)
{
    // A tab decides at once, because a copied spreadsheet row uses tabs and its cells may hold
    // both blanks and commas.
    if (line.find('\t') != std::string_view::npos)
        return splitAt(line, '\t');
    std::vector<std::string> blanks = splitBlanks(line);
    // Commas may separate cells or group thousands. In 1 5,000.00 4,000.00 the blanks give three
    // cells and none ends in a comma, so blanks separate. In 1, 5000.00, 4000.00 cells end in
    // commas, and 1,5000.00,4000.00 has no blank at all, so both go to splitCsv.
    const bool commaEnded =
        std::any_of(blanks.begin(), blanks.end(), [](const std::string& c) { return endsWith(c, ","); });
    if ((blanks.size() >= 3 && !commaEnded) || line.find(',') == std::string_view::npos)
        return blanks;
    return splitCsv(line);
}

std::optional<std::int64_t> readPeriod(std::string_view cell)
{
    // Accepts 3, 第3, 3期 and 第3期 alike. Zero and numbers above kMaxScenarioPeriods are refused, so
    // any period read here starts at 1.
    std::string s = trimmed(cell);
    std::string_view v = s;
    if (startsWith(v, "第"))
        v.remove_prefix(std::string_view("第").size());
    if (endsWith(v, "期"))
        v.remove_suffix(std::string_view("期").size());
    const std::optional<std::int64_t> n = digitsValue(v);
    if (!n || *n < 1 || *n > kMaxScenarioPeriods)
        return std::nullopt;
    return n;
}

}  // namespace

// The longer words first, as 剩余本金 holds 本金.
std::optional<BankColumn> bankHeading(std::string_view cell)
{
    // Blanks inside the cell are dropped before matching, so a heading spaced out as 本 金 still
    // matches 本金.
    std::string s;
    for (char c : cell)
        if (!isBlank(c))
            s += c;
    const auto has = [&s](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&s](const char* w) { return s.find(w) != std::string::npos; });
    };
    // The limit is in bytes, and a Chinese character takes three in UTF-8, so about thirteen
    // characters fit. Longer cells are treated as sentences, which could mention 本金 or 利息 without
    // naming a column.
    if (s.empty() || s.size() > 40)
        return std::nullopt;
    if (has({"剩余本金", "贷款余额", "本金余额", "剩余贷款", "余额", "剩余未还"}))
        return BankColumn::Balance;
    if (has({"月供", "应还金额", "还款金额", "本息合计", "应还本息", "还款额", "本息"}))
        return BankColumn::Payment;
    if (has({"本金"}))
        return BankColumn::Principal;
    if (has({"利息"}))
        return BankColumn::Interest;
    if (has({"日期", "还款日"}))
        return BankColumn::Date;
    // 期 by itself must be the whole cell. As a substring it would also match titles and phrases
    // that merely contain the character.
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
        // One amount anywhere rules the line out, which keeps data rows from being taken for
        // headings even when a text cell in them holds a column word.
        if (readBankAmount(cell))
            return std::nullopt;
        std::optional<BankColumn> c = bankHeading(cell);
        // A column named twice keeps its first place and the second stays unnamed. rowOf would
        // otherwise overwrite the first figure with the later one.
        if (c && std::find(seen.begin(), seen.end(), *c) != seen.end())
            c.reset();
        if (c) {
            seen.push_back(*c);
            ++named;
        }
        // Unnamed columns are pushed as empty entries too, so an index in the map equals the cell
        // index in a full line.
        map.push_back(c);
    }
    if (named < 2)
        return std::nullopt;
    return map;
}

using ColumnMap = std::vector<std::optional<BankColumn>>;

std::string cellShown(const std::string& cell)
{
    return cell.size() > 40 ? cell.substr(0, 40) + "…" : cell;
}

// One line as a row under the map; the reason where it is not one.
std::optional<BankRow> rowOf(const TextLine& line, const ColumnMap& map, std::string& reason)
{
    // The number of named columns is needed below to recognise a line whose blank cells were lost.
    const std::size_t mapped =
        static_cast<std::size_t>(std::count_if(map.begin(), map.end(), [](const auto& c) { return c.has_value(); }));
    // A title, a page's header or footer: no figure at all.
    if (std::none_of(line.cells.begin(), line.cells.end(), [](const std::string& c) {
            return readBankAmount(c).has_value() || readBankDate(c).has_value();
        })) {
        reason = "不是还款计划的一行（没有金额）";
        return std::nullopt;
    }
    ColumnMap use = map;
    // With headings for period, an unnamed column, payment, principal and interest, the map has
    // five entries and four names. A line of five cells is read by position, a line of four is
    // read as the four named columns in order, and any other count is refused, since its figures
    // could fall under the wrong headings.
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
            // A missing date does not reject the row, but a single row without one makes
            // BankSchedule::dated false, and the whole schedule is then handled as undated.
            if (cell.empty())
                continue;
            row.date = readBankDate(cell);
            if (!row.date) {
                reason = "“" + name + "”不是日期：" + cellShown(cell);
                return std::nullopt;
            }
            continue;
        }
        // An empty cell or a dash means the figure was not given, which differs from 0.00. It
        // stays unset, so it can be derived from the other two or, for the balance, left out of
        // the comparison.
        if (cell.empty() || cell == "-" || cell == "--")
            continue;
        const std::optional<std::int64_t> a = readBankAmount(cell);
        if (!a) {
            reason = "“" + name + "”不是金额：" + cellShown(cell);
            return std::nullopt;
        }
        switch (*use[i]) {
        case BankColumn::Payment: payment = a; break;
        case BankColumn::Principal: principal = a; break;
        case BankColumn::Interest: interest = a; break;
        case BankColumn::Balance: row.balance = a; break;
        default: break;
        }
    }
    // Each has_value counts as 0 or 1. Two of the three figures are needed because the third
    // follows from payment = principal + interest; with one there is nothing to derive from.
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
    // Zero marks a row without a period column. readBankSchedule numbers such rows itself before
    // it sorts them.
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
    // Date is tested first because 20240120 also reads as a plain amount. A small whole number
    // such as 12 can be both an amount and a period, and mapByArithmetic settles that by its
    // column.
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
    // Counts how many sampled lines have each width. Fewer than three cells cannot hold payment,
    // principal and interest, so such lines are not counted.
    std::map<std::size_t, int> counts;
    for (std::size_t i = 0; i < lines.size() && i < kSampled; ++i)
        if (lines[i].cells.size() >= 3 && lines[i].cells.size() <= kMostColumns)
            ++counts[lines[i].cells.size()];
    if (counts.empty())
        return std::nullopt;
    // std::max_element returns the first of equal counts and the map is ordered by width, so a tie
    // goes to the narrower layout.
    const std::size_t width =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<const TextLine*> sample;
    for (std::size_t i = 0; i < lines.size() && i < kSampled; ++i)
        if (lines[i].cells.size() == width)
            sample.push_back(&lines[i]);
    const std::size_t n = sample.size();
    ColumnMap map(width);
    std::vector<std::size_t> amountCols;
    // A column gets its kind when at least nine tenths of the sampled lines agree: of 20 lines, 18
    // must. That leaves room for a totals line or a stray footer of the same width. A period
    // column is looked for only in first place, and once found it takes no part in the sums below.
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
                // Requiring a < b tries each pair of addends once, and the payment column may not
                // be one of its own addends.
                if (p == a || p == b || a >= b)
                    continue;
                std::size_t fits = 0;
                for (const TextLine* l : sample) {
                    const auto vp = value(l, p), va = value(l, a), vb = value(l, b);
                    // A payment of zero does not count as a fit; otherwise columns filled with
                    // zeros would satisfy the sum in every row.
                    fits += vp && va && vb && *vp == *va + *vb && *vp != 0;
                }
                if (fits * 10 < n * 9)
                    continue;
                // The balance chain tells the principal; else the larger addend at the end.
                std::optional<std::size_t> principal, balance;
                // The sum alone cannot tell principal from interest. For each remaining amount
                // column and each addend, this counts how often the previous value less the addend
                // gives the next value. The column that behaves this way is the balance, and the
                // addend is the principal.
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
                        // Eight links in ten are enough because a prepayment breaks the chain
                        // where it falls: the balance then drops by more than the principal. The
                        // first pair that passes is kept, and a single row has no link to test.
                        if (n >= 2 && chain * 10 >= (n - 1) * 8 && !principal) {
                            principal = q;
                            balance = c;
                        }
                    }
                }
                if (!principal) {
                    // Without a balance column the last sampled row decides, since interest
                    // shrinks as the loan is paid down. Equal or unreadable values leave the left
                    // addend as principal.
                    const auto va = value(sample.back(), a), vb = value(sample.back(), b);
                    principal = (va && vb && *vb > *va) ? b : a;
                }
                map[p] = BankColumn::Payment;
                map[*principal] = BankColumn::Principal;
                map[*principal == a ? b : a] = BankColumn::Interest;
                if (balance)
                    map[*balance] = BankColumn::Balance;
                // The first fitting set of columns ends the search, so the result depends on
                // column order from left to right. Amount columns not used by then stay unnamed.
                return map;
            }
    return std::nullopt;
}

std::string bpText(int bp)
{
    return percentText(DecimalRate{bp, 2}, ".") + "%";
}

}  // namespace

std::string narrowWidth(std::string_view text)
{
    // Works on UTF-8 bytes. It has to run before cells are split, because the separators, digits
    // and blanks tested later are ASCII. Sequences not handled below are copied byte by byte and
    // so come out unchanged.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        if (i + 2 < text.size() && u(0) == 0xEF && (u(1) == 0xBC || u(1) == 0xBD)) {
            // U+FF01…U+FF5E: the ASCII forms, two rows of the block.
            const unsigned cp = 0xFF00 + ((u(1) & 0x03) << 6) + (u(2) & 0x3F);
            // The full-width digit one is EF BC 91: the low bits give U+FF11, and 0xFF11 - 0xFF01
            // + 0x21 is 0x31, the ASCII 1. Code points outside the range fall through to the later
            // cases. Adding 2 here and 1 in the loop passes all three bytes.
            if (cp >= 0xFF01 && cp <= 0xFF5E) {
                out += static_cast<char>(cp - 0xFF01 + 0x21);
                i += 2;
                continue;
            }
        }
        // The full-width yen sign becomes U+00A5, the one form that readBankAmount strips as a
        // prefix.
        if (i + 2 < text.size() && u(0) == 0xEF && u(1) == 0xBF && u(2) == 0xA5) {  // ￥
            out += "\xC2\xA5";
            i += 2;
            continue;
        }
        if (i + 2 < text.size() && u(0) == 0xE3 && u(1) == 0x80 && u(2) == 0x80) {  // U+3000
            out += ' ';
            i += 2;
            continue;
        }
        if (i + 1 < text.size() && u(0) == 0xC2 && u(1) == 0xA0) {  // no-break space
            out += ' ';
            i += 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::vector<TextLine> splitTable(std::string_view text)
{
    // The narrowed text is local to this function, so every TextLine must own copies of its cells
    // and text; a view into it would dangle after the return.
    const std::string narrow = narrowWidth(text);
    std::vector<TextLine> lines;
    std::size_t start = 0, number = 0;
    std::string_view all = narrow;
    // A UTF-8 byte order mark is skipped, as it would otherwise stick to the first cell and keep
    // it from being read as a number or date.
    if (startsWith(all, "\xEF\xBB\xBF"))
        start = 3;
    while (start <= all.size() && lines.size() < kMaxBankLines) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        // Counts every line, blank ones included, so the number reported for an unread line
        // matches the pasted text. The limit kMaxBankLines applies only to the lines stored.
        ++number;
        std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!trimmed(line).empty())
            lines.push_back(
                {number, splitLine(line), std::string(line.substr(0, std::min<std::size_t>(line.size(), 200)))});
        if (end == all.size())
            break;
        start = end + 1;
    }
    return lines;
}

std::optional<std::int64_t> readBankAmount(std::string_view cell)
{
    // Reads one cell as cents without any floating point. For -¥1,234.5元 the sign, the yen sign
    // and 元 are removed, the digits become 12345 with one decimal, and the missing decimal is
    // filled by a factor of 10: -123450 cents.
    std::string s = trimmed(cell);
    std::string_view v = s;
    bool negative = false;
    const auto dropPrefix = [&v](std::string_view p) {
        if (startsWith(v, p)) {
            v.remove_prefix(p.size());
            return true;
        }
        return false;
    };
    if (dropPrefix("-"))
        negative = true;
    for (std::string_view p : {"\xC2\xA5", "RMB", "CNY", "$"})
        if (dropPrefix(p))
            break;
    // The minus may stand before or after the currency sign. It is taken only once, so a second
    // minus remains in the text and the cell is refused.
    if (!negative && dropPrefix("-"))
        negative = true;
    if (endsWith(v, "元"))
        v.remove_suffix(std::string_view("元").size());
    std::string digits;
    std::size_t decimals = 0;
    bool point = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (isDigit(c)) {
            digits += c;
            // Adds one for each digit after the point, since point counts as 0 before it and 1
            // after.
            decimals += point;
        } else if (c == '.' && !point && !digits.empty()) {
            // A comma passes only before the point and between two digits. A cell that ends in a
            // comma is therefore not an amount.
            point = true;
        } else if (c == ',' && !point && i > 0 && isDigit(v[i - 1]) && i + 1 < v.size() && isDigit(v[i + 1])) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    // Refuses 5. and 5.123 rather than rounding them: a figure with more than two decimals is not
    // in whole cents, and comparing a rounded one would report differences the bank never printed.
    if (digits.empty() || decimals > 2 || (point && decimals == 0))
        return std::nullopt;
    const std::size_t whole = digits.size() - decimals;
    // Thirteen whole digits and two decimals stay below 10^15, so the loop below cannot overflow
    // int64 before the kMaxTypedCents limit is tested.
    if (whole > 13)
        return std::nullopt;
    std::int64_t cents = 0;
    for (char c : digits)
        cents = cents * 10 + (c - '0');
    for (std::size_t i = decimals; i < 2; ++i)
        cents *= 10;
    if (cents > kMaxTypedCents)
        return std::nullopt;
    return negative ? -cents : cents;
}

std::optional<Date> readBankDate(std::string_view cell)
{
    std::string s = trimmed(cell);
    int y = 0, m = 0, d = 0;
    // Eight digits in a row are read as year, month and day: 20240120 gives 2024, 1 and 20. The
    // range checks further down apply to this form as well.
    if (s.size() == 8 && digitsValue(s)) {
        y = std::stoi(s.substr(0, 4));
        m = std::stoi(s.substr(4, 2));
        d = std::stoi(s.substr(6, 2));
    } else {
        // Three runs of digits between -, /, . or 年 月 日.
        std::vector<std::string> parts;
        std::string part;
        std::string_view v = s;
        // Collects digits until a separator, then stores the run. 2024年1月20日 gives 2024, 1 and 20
        // with the last run closed by 日, while 2024-1-20 leaves its last run to be added after the
        // loop. Two separators together, or one at the start, find an empty run and end the
        // attempt.
        while (!v.empty()) {
            if (isDigit(v.front())) {
                part += v.front();
                v.remove_prefix(1);
                continue;
            }
            if (part.empty())
                return std::nullopt;
            parts.push_back(part);
            part.clear();
            bool known = false;
            for (std::string_view sep : {"-", "/", ".", "年", "月", "日"})
                if (startsWith(v, sep)) {
                    v.remove_prefix(sep.size());
                    known = true;
                    break;
                }
            // Anything other than digits and the listed separators, such as a blank before a time
            // of day, makes the cell no date.
            if (!known)
                return std::nullopt;
        }
        if (!part.empty())
            parts.push_back(part);
        // The year must come first with four digits, so 20/01/2024 is refused instead of guessed
        // at. The length limits also keep std::stoi within range.
        if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() > 2 || parts[2].size() > 2)
            return std::nullopt;
        y = std::stoi(parts[0]);
        m = std::stoi(parts[1]);
        d = std::stoi(parts[2]);
    }
    if (y < kEarliestYear || y > kLatestYear || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    // The day must come back from dayOfMonth unchanged, which is how a day the month lacks, such
    // as 30 February, is refused.
    if (dayOfMonth(y, m, d).day != d)
        return std::nullopt;
    return Date{y, m, d};
}

const char* bankColumnName(BankColumn column)
{
    switch (column) {
    case BankColumn::Period: return "期数";
    case BankColumn::Date: return "还款日期";
    case BankColumn::Payment: return "月供";
    case BankColumn::Principal: return "本金";
    case BankColumn::Interest: return "利息";
    case BankColumn::Balance: return "剩余本金";
    }
    return "";
}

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

std::string bankCents(std::int64_t cents)
{
    return formatCents(cents, ".");
}

bool BankSchedule::dated() const
{
    // implyScenario dereferences row dates once this is true, so it has to hold for every row and
    // not just for most.
    return read() && std::all_of(rows.begin(), rows.end(), [](const BankRow& x) { return x.date.has_value(); });
}

BankSchedule readBankSchedule(const std::vector<TextLine>& lines)
{
    BankSchedule out;
    std::optional<ColumnMap> map;
    std::size_t headingAt = 0;
    // The line naming the most columns: a legend or a title can name two.
    const auto named = [](const ColumnMap& m) {
        return std::count_if(m.begin(), m.end(), [](const auto& c) { return c.has_value(); });
    };
    // Remembers each line that looks like a heading, including those not chosen as the map, so
    // that none of them is later reported as an unreadable row.
    std::vector<bool> heading(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::optional<ColumnMap> m = headingLine(lines[i])) {
            heading[i] = true;
            // Only a strictly larger number of names replaces the map, so of equal headings the
            // first one counts and the rows start right after it.
            if (!map || named(*m) > named(*map)) {
                map = std::move(m);
                headingAt = i;
            }
        }
    out.byHeading = map.has_value();
    if (map) {
        // Columns named by their headings must still hold a row's figures.
        const auto has = [&map](BankColumn c) { return std::find(map->begin(), map->end(), c) != map->end(); };
        // rowOf refuses a row with fewer than two of these three figures, so stopping here gives
        // one clear notice instead of a complaint for every line.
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
            out.unread.push_back({l.line, l.text, "超过 " + std::to_string(kMaxBankRows) + " 行，未读取"});
            continue;
        }
        std::string reason;
        std::optional<BankRow> row = rowOf(l, *map, reason);
        if (!row) {
            out.unread.push_back({l.line, l.text, reason});
            continue;
        }
        // Counts accepted rows, not lines, so a skipped title or footer leaves no gap that
        // bankFaults would report as missing periods.
        if (!periods)
            row->period = static_cast<std::int64_t>(rows.size()) + 1;
        rows.push_back(*row);
    }
    // Stable sorting keeps rows of the same period in pasted order, so the first of them is kept
    // below and the later ones are reported as repeated.
    std::stable_sort(rows.begin(), rows.end(), [](const BankRow& a, const BankRow& b) { return a.period < b.period; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Looking at out.rows.back() is valid because the row at index 0 is always pushed.
        // Distinct, rising periods are what the gap test in bankFaults and the lookups by period
        // in implyScenario rely on.
        if (i > 0 && rows[i].period == out.rows.back().period) {
            const auto it =
                std::find_if(lines.begin(), lines.end(), [&](const TextLine& t) { return t.line == rows[i].line; });
            out.unread.push_back({rows[i].line, it != lines.end() ? it->text : std::string(),
                                  "第 " + std::to_string(rows[i].period) + " 期重复"});
            continue;
        }
        out.rows.push_back(rows[i]);
    }
    // Unread lines were added in two passes, first while reading and then for repeated periods, so
    // they are put back in the order of the text.
    std::sort(out.unread.begin(), out.unread.end(),
              [](const UnreadLine& a, const UnreadLine& b) { return a.line < b.line; });
    if (out.rows.empty() && out.notice.empty())
        out.notice = "找到了表格的各列，但没有一行能读作还款计划";
    return out;
}

namespace {

// The 年利率 a period's interest gives on the balance before it, in basis
// points, and how far its cents leave it open.
struct RowRate {
    // Kept as a fraction of a basis point, because the distance to a whole one is what shows
    // whether a row lies entirely at one rate.
    double bp = 0;
    double slack = 0;
    bool known = false;
};

RowRate rowRate(std::int64_t interest, std::int64_t before, double days)
{
    RowRate r;
    // A balance of zero would divide by zero below, and a negative interest gives no rate. The
    // result keeps known false, so callers pass over the row.
    if (before <= 0 || interest < 0)
        return r;
    // bp = interest × 360 × 10000 ÷ (before × days).
    const double scale = 3'600'000.0 / (static_cast<double>(before) * days);
    // For 1,000,000.00 yuan over 30 days with 2,583.33 interest, scale is 3,600,000 / (100,000,000
    // × 30) = 0.0012 and bp is 258,333 × 0.0012 = 309.9996. Half a cent is worth 0.0006, so 310
    // agrees. On a balance of 1,000.00 half a cent is worth 0.6 basis points, too coarse to fix a
    // rate.
    r.bp = static_cast<double>(interest) * scale;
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
    // Call it only for a known rate: the limit set in rowRate is what keeps the result within int.
    return static_cast<int>(std::llround(r.bp));
}

}  // namespace

ImpliedScenario implyScenario(const BankSchedule& bank)
{
    ImpliedScenario s;
    const std::vector<BankRow>& r = bank.rows;
    if (r.empty())
        return s;
    const std::size_t n = r.size();
    // The balance column is used only if every row has one. With any gap, the balances are all
    // rebuilt from the principals, and then no prepayment can be seen.
    const bool balances = std::all_of(r.begin(), r.end(), [](const BankRow& x) { return x.balance.has_value(); });
    std::int64_t principals = 0;
    for (const BankRow& x : r)
        principals += x.principal;
    // The balance after the first payment plus its principal is the amount before it. It follows
    // that the first row never shows an extra fall in the loop below. Without balances, the loan
    // is the sum of the principals listed.
    s.loanCents = balances ? *r[0].balance + r[0].principal : principals;
    std::vector<std::int64_t> after(n), before(n);
    for (std::size_t i = 0; i < n; ++i) {
        before[i] = i == 0 ? s.loanCents : after[i - 1];
        after[i] = balances ? *r[i].balance : before[i] - r[i].principal;
    }
    // Takes the last period number rather than the row count, so rows missing from the middle do
    // not shorten the term.
    s.periods = r.back().period;
    const bool dated = bank.dated();

    // Prepayments: a balance that falls by more than the principal.
    std::vector<bool> prepaidBefore(n + 1, false);
    for (std::size_t i = 0; i < n; ++i) {
        // With 900,000.00 before, 2,000.00 of principal and 798,000.00 after, 100,000.00 is left
        // unexplained and becomes a prepayment after this period.
        const std::int64_t extra = before[i] - r[i].principal - after[i];
        if (balances && extra > 0 && after[i] >= 0) {
            ImpliedPrepayment p;
            p.afterPeriod = r[i].period;
            p.cents = extra;
            s.prepayments.push_back(p);
            // Marks the following row, whose interest may be split between the balances before and
            // after the prepayment. The rate search skips it, as it could pass for a rate change.
            // The extra element of the vector covers a mark made from the last row.
            prepaidBefore[i + 1] = true;
        }
    }

    // The plan: the figure most rows repeat.
    std::size_t samePayment = 0, samePrincipal = 0;
    // The first and last rows are left out, since odd days and final cents often make them differ.
    // Three rows or fewer give no comparison, and a tie, zero to zero included, is read as equal
    // instalments. The plan must be settled before the effects below, which test a different
    // figure for each plan.
    for (std::size_t i = 2; i + 1 < n; ++i) {
        samePayment += r[i].payment == r[i - 1].payment;
        samePrincipal += r[i].principal == r[i - 1].principal;
    }
    s.plan = samePrincipal > samePayment ? Plan::Decreasing : Plan::EqualInstalment;
    for (ImpliedPrepayment& p : s.prepayments) {
        const auto it = std::find_if(r.begin(), r.end(), [&](const BankRow& x) { return x.period == p.afterPeriod; });
        const std::size_t i = static_cast<std::size_t>(it - r.begin());
        // Compares the rows on either side of the prepayment, not its own row. A drop of more than
        // one cent means the payment was lowered; a single cent may be rounding. At either end of
        // the table there is no such pair, and the effect keeps its default.
        if (i + 1 < n && i >= 1) {
            const bool lower = s.plan == Plan::EqualInstalment ? r[i + 1].payment + 1 < r[i - 1].payment
                                                               : r[i + 1].principal + 1 < r[i - 1].principal;
            p.effect = lower ? PrepaymentEffect::LowerPayment : PrepaymentEffect::ShortenTerm;
        }
    }

    // Rates, whole periods from the first one that is not by days.
    const std::size_t firstWhole = dated ? 1 : 0;
    std::vector<RowRate> rates(n);
    for (std::size_t i = 0; i < n; ++i)
        rates[i] = rowRate(r[i].interest, before[i], 30);
    // The first rate: the first row whose cents fix it to the basis point.
    std::optional<int> current;
    // Declared outside the loop because the search for later changes goes on from the row that
    // fixed the first rate. A slack below 0.5 needs a balance above 1,200.00 yuan, so small final
    // balances do not set a rate.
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
            // Unclear rows, rows that fit the current rate and rows right after a prepayment are
            // no evidence of a change.
            if (!rates[i].known || agrees(rates[i], *current) || prepaidBefore[i])
                continue;
            // A new rate that the next row confirms; this row wholly at it, or
            // by days partly at the old one.
            std::optional<int> next;
            // Looks at most two rows ahead for a rate that is fixed to the basis point, enough to
            // get past one row that tells nothing.
            for (std::size_t j = i + 1; j < n && j <= i + 2; ++j)
                if (rates[j].known && rates[j].slack < 0.5) {
                    next = nearestBp(rates[j]);
                    break;
                }
            // The row lies wholly at a new rate if its own figure is a whole basis point within
            // its cents and the following row, where one tells, has the same rate. The change is
            // then dated to the previous due date, where this period begins.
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
                // The row's rate is the average of the old and new rates by days, solved here for
                // the old days. From 400 to 310 with a row at 337: 30 × (310 - 337) / (310 - 400)
                // = 9 days at the old rate, and 9 × 400 + 21 × 310 over 30 is 337 again.
                const double a = 30.0 * (*next - rates[i].bp) / (*next - *current);
                const long long days = std::llround(a);
                // Zero or thirty days would mean no split inside the period, and values outside
                // that range mean the row is no mixture of these two rates.
                if (days > 0 && days < 30) {
                    ImpliedRateChange c;
                    c.fromPeriod = r[i].period;
                    c.basisPoints = *next;
                    c.oldDays = static_cast<int>(days);
                    c.date = addDays(*r[i - 1].date, days);
                    s.rateChanges.push_back(c);
                    current = next;
                    ++i;  // the next row confirmed it
                    continue;
                }
            }
            // Catches a row that fits the confirmed rate but whose own cents are too coarse to fix
            // it. A row that matches none of the three cases leaves the current rate as it was.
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
        // The most frequent day is used because short months move a due date: a payment day of 31
        // shows as 30 or less in several months. On a tie the earlier day is taken.
        s.payDay =
            std::max_element(days.begin(), days.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        s.firstDue = r[0].date;
        if (s.rateFound && s.loanCents > 0 && s.basisPoints > 0) {
            // rowRate solved for days instead of the rate. With a loan of 1,000,000.00 at 310
            // basis points, a first interest of 3,444.44 gives 344,444 × 3,600,000 / (100,000,000
            // × 310), or about 40 days. The loan date is the first due date less those days.
            const double d =
                static_cast<double>(r[0].interest) * 3'600'000.0 / (static_cast<double>(s.loanCents) * s.basisPoints);
            const long long days0 = std::llround(d);
            if (days0 >= 1 && days0 <= kMaxFirstDays) {
                s.firstDays = static_cast<int>(days0);
                s.loanDate = addDays(*s.firstDue, -days0);
            }
        }
    }

    // These lines are shown to the user in this order. findRules adds its own line after them, and
    // compareBank looks for that line at the very end, so nothing may be appended behind it.
    s.lines.push_back("贷款 " + bankCents(s.loanCents) + " 元（首期剩余本金加首期本金）");
    s.lines.push_back(planFullName(s.plan) + "，共 " + std::to_string(s.periods) + " 期");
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
            line += "（重定价日 " + dateText(*c.date) + "，本期 " + std::to_string(c.oldDays) + " 天按原利率）";
        s.lines.push_back(line);
    }
    for (const ImpliedPrepayment& p : s.prepayments)
        s.lines.push_back("第" + std::to_string(p.afterPeriod) + "期后提前还款 " + bankCents(p.cents) + " 元，" +
                          (p.effect == PrepaymentEffect::LowerPayment ? "减少月供" : "缩短年限"));
    return s;
}

LoanTexts impliedLoanTexts(const ImpliedScenario& implied, std::string& note)
{
    // 单价 × 100 ㎡ × 5 成 = 单价 × 50: whole thousands of yuan are exact.
    const std::int64_t yuan = implied.loanCents / 100;
    // Rounds to the nearest thousand: 1,234,567 yuan becomes 1,235,000, and the unit price below
    // 24,700, which times 50 is 1,235,000 again. A multiple of 1,000 always divides by 50 without
    // remainder.
    const std::int64_t thousands = (yuan + 500) / 1000 * 1000;
    note.clear();
    // Compared in cents, so a loan that is off by even one cent is noted.
    if (thousands * 100 != implied.loanCents)
        note = "主窗口按整千元计算贷款：贷款 " + bankCents(implied.loanCents) + " 元按 " + std::to_string(thousands) +
               " 元设置，各期会因此不同";
    const std::int64_t unit = thousands / 50;
    return {std::to_string(unit), "100", "5", std::to_string(implied.periods)};
}

ScenarioTexts impliedScenarioTexts(const ImpliedScenario& implied)
{
    ScenarioTexts t;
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
    // Only a change inside a period needs a repricing rule by date. Changes that start with a
    // period are fully described by its number.
    const bool byDays = std::any_of(implied.rateChanges.begin(), implied.rateChanges.end(),
                                    [](const ImpliedRateChange& c) { return c.oldDays > 0; });
    if (byDays && implied.loanDate) {
        // One rule must suit all changes, because the scenario has a single repricing setting.
        // January is tried first and wins if both fit; if neither does, the setting stays at its
        // default.
        if (std::all_of(implied.rateChanges.begin(), implied.rateChanges.end(), onJanuary))
            t.repricing = RepricingBasis::EveryJanuary;
        else if (std::all_of(implied.rateChanges.begin(), implied.rateChanges.end(), onAnniversary))
            t.repricing = RepricingBasis::EveryAnniversary;
    }
    // Reading c.date->year is valid here because the setting leaves ByPeriod only after every
    // change was found to have a date.
    for (const ImpliedRateChange& c : implied.rateChanges)
        t.rateChanges.emplace_back(t.repricing == RepricingBasis::ByPeriod ? std::to_string(c.fromPeriod)
                                                                           : std::to_string(c.date->year),
                                   rate(c.basisPoints));
    for (const ImpliedPrepayment& p : implied.prepayments)
        t.prepayments.emplace_back(std::to_string(p.afterPeriod), bankCents(p.cents));
    // The scenario texts hold one effect for all prepayments, so the first one decides.
    if (!implied.prepayments.empty())
        t.effect = implied.prepayments.front().effect;
    if (implied.loanDate && implied.firstDue) {
        t.loanDate = implied.loanDate;
        t.payDay = std::to_string(implied.payDay);
        // The usual first due date is the payment day one month after the loan date. It is written
        // out only when the bank's differs, which leaves the ordinary case to the scenario's own
        // rule.
        const Date usual = addMonths(*implied.loanDate, 1, implied.payDay);
        if (usual != *implied.firstDue)
            t.firstDue = implied.firstDue;
        t.firstMonth = YearMonth{implied.firstDue->year, implied.firstDue->month};
    }
    return t;
}

std::string differenceText(const RowComparison& row)
{
    std::string s = "第" + std::to_string(row.period) + "期：";
    // Without a row on our side there are no figures to list, and the zeros in the record must not
    // be shown as differences.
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
    // The product fits int64 only because reconcile limits the balance to below 10^13 cents and
    // the rate to below 100,000 basis points, which together stay under 10^18.
    const std::int64_t num = balance * bp;
    // The divisor is 12 months × 10,000, so a remainder of 60,000 is exactly half a cent. A
    // product of 300,000 gives 2 and a half: HalfUp returns 3, Truncate 2 and HalfEven 2. With
    // 180,000, or 1 and a half, HalfEven goes up to 2.
    const std::int64_t q = num / 120'000, rem = num % 120'000;
    switch (rule) {
    case Rounding::HalfUp: return q + (rem >= 60'000 ? 1 : 0);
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
    // Holds the balance before the row at hand, starting from the implied loan.
    std::int64_t before = implied.loanCents;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const BankRow& b = r[i];
        const std::string at = "第" + std::to_string(b.period) + "期：";
        if (b.payment != b.principal + b.interest)
            faults.push_back(at + "月供 " + bankCents(b.payment) + " 元不等于本金 " + bankCents(b.principal) +
                             " 元加利息 " + bankCents(b.interest) + " 元");
        // Only a balance that is too high is a fault, as one that is too low was read as a
        // prepayment by implyScenario. The first row is left out because the loan itself may be
        // derived from it.
        if (b.balance && i > 0 && *b.balance > before - b.principal)
            faults.push_back(at + "剩余本金 " + bankCents(*b.balance) + " 元，上期剩余本金减本期本金应为 " +
                             bankCents(before - b.principal) + " 元");
        // Rows 5 and 8 side by side report 6 to 7 as missing; rows 5 and 7 report 6 alone.
        if (i > 0 && b.period > r[i - 1].period + 1)
            faults.push_back("缺少第" + std::to_string(r[i - 1].period + 1) + "期" +
                             (b.period > r[i - 1].period + 2 ? "至第" + std::to_string(b.period - 1) + "期" : ""));
        if (b.principal < 0 || b.interest < 0)
            faults.push_back(at + (b.principal < 0 ? "本金" : "利息") + "为负数");
        // Goes on from the bank's printed balance, so one wrong balance is reported once and not
        // again in each later row.
        before = b.balance ? *b.balance : before - b.principal;
    }
    if (!r.empty() && r.back().balance && *r.back().balance != 0)
        faults.push_back("最后一行（第" + std::to_string(r.back().period) + "期）的剩余本金为 " +
                         bankCents(*r.back().balance) + " 元，没有还清（只复制了一部分行时可不理会）");
    return faults;
}

Reconciliation reconcile(const BankSchedule& bank, const ImpliedScenario& implied, const Schedule& ours)
{
    Reconciliation out;
    // A schedule that is not tabulated counts as having no periods, so every bank row is marked as
    // absent from ours and ours.row is not called in this loop.
    const std::int64_t last = ours.tabulated() ? ours.periods() : 0;
    std::int64_t bankInterest = 0, ourInterest = 0;
    for (std::size_t i = 0; i < bank.rows.size(); ++i) {
        const BankRow& b = bank.rows[i];
        RowComparison c;
        c.bankRow = i;
        c.period = b.period;
        c.bankDate = b.date;
        if (b.period < 1 || b.period > last) {
            c.ours = false;
        } else {
            // Valid only for periods from 1 to last, which the branch above ensures. Our figures
            // are taken as whole cents so that they can be tested for equality with the bank's.
            // The count of rows that agree is also what findRules uses to rank its choices of
            // rules.
            const ScheduleRow o = ours.row(b.period);
            c.ourDate = o.date;
            c.payment = o.payment.wholeCents();
            c.principal = o.principal.wholeCents();
            c.interest = o.interest.wholeCents();
            c.balance = o.balance.wholeCents();
            const auto cmp = [&c](BankFigure f, std::int64_t bankValue, std::int64_t ourValue) {
                if (bankValue != ourValue)
                    c.differences.push_back({f, bankValue, ourValue});
            };
            cmp(BankFigure::Payment, b.payment, c.payment);
            cmp(BankFigure::Principal, b.principal, c.principal);
            cmp(BankFigure::Interest, b.interest, c.interest);
            // A bank that prints no balance is not counted as differing on it. Dates are treated
            // alike: both sides must have one.
            if (b.balance)
                cmp(BankFigure::Balance, *b.balance, *c.balance);
            c.dateDiffers = b.date && o.date && *b.date != *o.date;
            // The totals cover only periods present on both sides, so extra bank rows do not
            // distort the interest difference.
            bankInterest += b.interest;
            ourInterest += c.interest;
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
                // The first row of a dated schedule may span something other than 30 days, so its
                // interest cannot test a monthly rounding rule.
                bool whole = !(dated && i == 0);
                // Applies each change that has started by this period, even if its own row is
                // missing. A row with days at the old rate mixes two rates and is not tested, but
                // its new rate holds for the rows after it.
                while (change < implied.rateChanges.size() && implied.rateChanges[change].fromPeriod <= r[i].period) {
                    whole = whole && implied.rateChanges[change].oldDays == 0;
                    bp = implied.rateChanges[change].basisPoints;
                    ++change;
                }
                const bool prepaid =
                    std::any_of(implied.prepayments.begin(), implied.prepayments.end(),
                                [&](const ImpliedPrepayment& p) { return p.afterPeriod + 1 == r[i].period; });
                // Rows right after a prepayment are skipped for their mixed balance. The upper
                // limits keep the product in rounded within int64.
                if (whole && !prepaid && before > 0 && before < 10'000'000'000'000 && bp > 0 && bp < 100'000) {
                    all = rounded(before, bp, rule) == r[i].interest;
                    ++checked;
                }
                before = r[i].balance ? *r[i].balance : before - r[i].principal;
            }
            // At least one row must have been tested, or a rule would be listed without evidence.
            // Several rules may pass together when no row has a fraction that tells them apart.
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
    // The first differing row is explained by the tests below in order: a missing period, dates,
    // days of the first period, rate, prepayment, rounding. Each later test runs only while the
    // cause is still empty, so the more specific reason wins.
    const BankRow& b = r[c.bankRow];
    std::string cause;
    const auto differs = [&c](BankFigure f) {
        return std::any_of(c.differences.begin(), c.differences.end(),
                           [f](const FigureDifference& d) { return d.figure == f; });
    };
    // Also true when no figure differs at all, as for a missing row or a date; those cases already
    // have their cause before this flag matters.
    const bool onlyCents = std::all_of(c.differences.begin(), c.differences.end(),
                                       [](const FigureDifference& d) { return std::abs(d.difference()) <= 1; });
    if (!c.ours) {
        cause = "方案只有 " + std::to_string(last) + " 期，银行的还款计划还有第" + std::to_string(c.period) + "期";
    } else if (c.dateDiffers) {
        cause = "还款日期不同：银行 " + dateText(*c.bankDate) + "，方案 " + dateText(*c.ourDate);
    } else if (differs(BankFigure::Interest) && c.bankRow == 0 && c.period == 1 && ours.row(1).charge &&
               c.interest > 0) {
        const std::int32_t ourDays = ours.row(1).charge->days;
        // At the same rate and balance, interest grows in proportion to days. If we charge
        // 2,583.33 for 30 days and the bank 3,444.44, the bank counted 40. Equal day counts leave
        // the cause empty, so the rate test below can still apply.
        const long long bankDays =
            std::llround(static_cast<double>(b.interest) * ourDays / static_cast<double>(c.interest));
        if (bankDays != ourDays)
            cause = "首期计息天数不同：银行的首期利息合 " + std::to_string(bankDays) + " 天，方案按 " +
                    std::to_string(ourDays) + " 天计息";
    }
    if (cause.empty() && differs(BankFigure::Interest) && c.ours && !onlyCents) {
        // Another rate from this row on: the bank's rate against the 方案's, and
        // the periods each changes from.
        const ScheduleRow o = ours.row(c.period);
        // Adds back what this period took off to get the balance its interest was charged on.
        // Leaving out the prepayment would make our rate look too high.
        const std::int64_t ourBefore = o.balance.wholeCents() + o.principal.wholeCents() + o.prepayment.wholeCents();
        const RowRate ourRate = rowRate(c.interest, ourBefore, 30);
        const auto bankChange =
            std::find_if(implied.rateChanges.begin(), implied.rateChanges.end(),
                         [&](const ImpliedRateChange& x) { return std::llabs(x.fromPeriod - c.period) <= 1; });
        std::optional<std::int64_t> ourChange;
        // The step from period 1 is the starting rate and no change. If several steps lie within
        // three periods, the last one is used.
        for (const RateStep& step : ours.rateSteps())
            if (step.from > 1 && std::llabs(step.from - c.period) <= 3)
                ourChange = step.from;
        if (bankChange != implied.rateChanges.end() && ourChange && *ourChange != bankChange->fromPeriod) {
            // A bank change from period 14 against ours from period 13 gives 1, reported as one
            // period late; a negative value is reported as early.
            const std::int64_t late = bankChange->fromPeriod - *ourChange;
            cause = "利率调整的期数不同：银行自第" + std::to_string(bankChange->fromPeriod) + "期起按年利率 " +
                    bpText(bankChange->basisPoints) + "，方案自第" + std::to_string(*ourChange) + "期起（银行" +
                    (late > 0 ? "晚了 " : "早了 ") + std::to_string(std::llabs(late)) + " 期）";
        } else if (ourRate.known) {
            const ImpliedRateChange* now = nullptr;
            // Changes are stored in rising period order, so the last one that passes is the rate
            // in force for this row. With none, the starting rate applies.
            for (const ImpliedRateChange& x : implied.rateChanges)
                if (x.fromPeriod <= c.period)
                    now = &x;
            const int bankBp = now ? now->basisPoints : implied.basisPoints;
            if (implied.rateFound && !agrees(ourRate, bankBp))
                cause = "自第" + std::to_string(c.period) + "期起利率不同：银行按年利率 " + bpText(bankBp) +
                        "，方案按 " + bpText(nearestBp(ourRate));
        }
    }
    // With equal principal, a different balance must come from something else taken off the loan.
    // Both balances are set here, since a balance difference is recorded only when the bank gave
    // one.
    if (cause.empty() && differs(BankFigure::Balance) && !differs(BankFigure::Principal)) {
        cause = "提前还款处理不同：第" + std::to_string(c.period) + "期后银行剩余本金 " + bankCents(*b.balance) +
                " 元，方案 " + bankCents(*c.balance) + " 元";
    }
    if (cause.empty() && onlyCents) {
        // The bank's rounding is named as the cause only if half-up fails to explain its interest
        // while another rule does. Otherwise the cent is described without naming a rule.
        const bool halfUp = std::find(out.roundings.begin(), out.roundings.end(), "四舍五入") != out.roundings.end();
        if (!out.roundings.empty() && !halfUp)
            cause = "舍入方式不同：银行的利息按“" + out.roundings.front() +
                    "”计算，按此规则每期利息都与银行一致（方案按四舍五入）";
        else
            cause = "相差 0.01 元，像是舍入不同";
    }
    // Ends without a full stop, because compareBank adds one when it builds the summary.
    out.firstDifference = "第一处不同在" + differenceText(c) + (cause.empty() ? "" : "。可能的原因：" + cause);
    return out;
}

}  // namespace CALC_ABI
}  // namespace calc
