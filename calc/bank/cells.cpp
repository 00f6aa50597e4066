// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/bank/cells.h"

#include <algorithm>

#include "calc/core/parse.h"
#include "calc/scenario/scenario.h"
#include "calc/schedule/calendar.h"
#include "calc/schedule/text.h"

namespace calc {
// Turns a bank's pasted or extracted text into numbered lines of trimmed cells, then reads single
// cells as periods, amounts, dates or months. Control in splitTable runs from raw line to narrowed
// line to splitLine, which picks one of three splitters; the readers are separate calls made on a
// cell afterwards. They share no state, and a cell that does not fit gives an empty optional
// rather than a guess or an exception. The amount readers match ASCII signs and digits, so they
// count on the narrowing splitTable does before it splits.
inline namespace CALC_ABI {

namespace bankcells {
bool isBlank(char c)
{
    // Compared one by one, so the bytes of a UTF-8 character, negative where char is signed, never
    // count as blank and no locale matters.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string trimmed(std::string_view s)
{
    // Narrows [b, e) from both ends; a cell of blanks only ends with b == e and gives an empty
    // string. The result is a copy, so it outlives the view passed in.
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

bool startsWith(std::string_view s, std::string_view p)
{
    // substr clamps its length, so an s shorter than p just compares unequal.
    return s.substr(0, p.size()) == p;
}
bool endsWith(std::string_view s, std::string_view p)
{
    // The size test must come first: without it the unsigned subtraction would wrap and substr
    // would throw.
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits only, as a number below 10^9; none otherwise.
std::optional<std::int64_t> digitsValue(std::string_view s)
{
    // Nine digits at most keep the sum below far from overflow. Leading zeros count towards the
    // nine.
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
    // Runs one step past the end so that the last cell is pushed too; the end test comes first, so
    // line[i] is not read there. Empty cells stay, keeping columns in place: "a,,b" at commas
    // gives three cells.
    for (std::size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == sep) {
            cells.push_back(trimmed(line.substr(start, i - start)));
            start = i + 1;
        }
    return cells;
}

std::vector<std::string> splitBlanks(std::string_view line)
{
    std::vector<std::string> cells;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        // Trailing blanks leave start at the end of the line, which must not add an empty cell. An
        // empty column therefore vanishes here, unlike in splitAt.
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
            // A doubled quote inside quotes is one literal quote, and the second is skipped so
            // that it does not close the cell. A quote left open takes in the rest of the line,
            // commas included.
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
    if (line.find('\t') != std::string_view::npos)
        return splitAt(line, '\t');
    std::vector<std::string> blanks = splitBlanks(line);
    const bool commaEnded =
        std::any_of(blanks.begin(), blanks.end(), [](const std::string& c) { return endsWith(c, ","); });
    // "1 2027-01-15 1,234.56" has three blank-separated cells, none ending in a comma, so the
    // comma of the thousands stays inside its amount. "a, b, c" has cells ending in commas and
    // goes to CSV.
    if ((blanks.size() >= 3 && !commaEnded) || line.find(',') == std::string_view::npos)
        return blanks;
    return splitCsv(line);
}

std::optional<std::int64_t> readPeriod(std::string_view cell)
{
    std::string s = trimmed(cell);
    std::string_view v = s;
    if (startsWith(v, "第"))
        v.remove_prefix(std::string_view("第").size());
    if (endsWith(v, "期"))
        v.remove_suffix(std::string_view("期").size());
    // "12/360", as apps write it: the period of the term. A term past a
    // hundred years is a month and a year ("12/2027"), not a term.
    constexpr std::int64_t kMostTerm = 1200;
    std::optional<std::int64_t> term;
    if (const std::size_t slash = v.find('/'); slash != std::string_view::npos) {
        term = digitsValue(v.substr(slash + 1));
        if (!term || *term > kMostTerm)
            return std::nullopt;
        v = v.substr(0, slash);
    }
    const std::optional<std::int64_t> n = digitsValue(v);
    // Periods count from 1 and may not pass the term: "12/360" gives 12, while "0/360" and
    // "361/360" give none.
    if (!n || *n < 1 || *n > kMaxScenarioPeriods || (term && *n > *term))
        return std::nullopt;
    return n;
}
}  // namespace bankcells

using namespace bankcells;

std::string bankCents(std::int64_t cents)
{
    return formatCents(cents, ".");
}

std::vector<TextLine> splitTable(std::string_view text)
{
    std::vector<TextLine> lines;
    std::size_t start = startsWith(text, "\xEF\xBB\xBF") ? 3 : 0, number = 0;
    // The limit counts lines kept, not blank ones, while number counts both, so it still matches
    // the line's place in the text. With <=, a text ending in a newline has one last empty line,
    // which is dropped as blank.
    while (start <= text.size() && lines.size() < kMaxBankLines) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Cells from the line narrowed; the line kept as it stood, to 200
        // bytes of whole characters.
        const std::string narrow = narrowWidth(line);
        if (!trimmed(narrow).empty()) {
            std::size_t kept = std::min<std::size_t>(line.size(), 200);
            // Steps back while the first byte cut off is a UTF-8 continuation byte. With a
            // three-byte character at bytes 199 to 201, kept goes from 200 to 199 and the whole
            // character is left out.
            while (kept > 0 && kept < line.size() && (static_cast<unsigned char>(line[kept]) & 0xC0) == 0x80)
                --kept;
            lines.push_back({number, splitLine(narrow), std::string(line.substr(0, kept))});
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
    return lines;
}

std::optional<std::int64_t> readBankAmount(std::string_view cell)
{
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
    // The sign may stand on either side of the currency mark, "-¥5" or "¥-5", but only once: a
    // second minus stays in v and fails in the loop.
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
            decimals += point;
        } else if (c == '.' && !point && !digits.empty() && i + 4 < v.size() && isDigit(v[i + 1]) &&
                   isDigit(v[i + 2]) && isDigit(v[i + 3]) && v[i + 4] == '.') {
            // A group of thousands with a point before the decimal point
            // ("1.787.98"): a comma a scan's reading took for a point.
            continue;
        } else if (c == '.' && !point && !digits.empty()) {
            // Needs a digit before it, so ".50" is refused. In "1.787.98" the first point was
            // skipped above as a group mark and this one is the second, giving 178798 cents.
            point = true;
        } else if (c == ',' && !point && i > 0 && isDigit(v[i - 1]) && i + 1 < v.size() && isDigit(v[i + 1])) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (digits.empty() || decimals > 2 || (point && decimals == 0))
        return std::nullopt;
    const std::size_t whole = digits.size() - decimals;
    // Thirteen whole digits and two decimals make fifteen, which an int64 holds, so the sum below
    // cannot overflow before the limit is checked.
    if (whole > 13)
        return std::nullopt;
    std::int64_t cents = 0;
    for (char c : digits)
        cents = cents * 10 + (c - '0');
    // Scales to cents by the decimals not written: "12.5" goes from 125 to 1250, "12" from 12 to
    // 1200.
    for (std::size_t i = decimals; i < 2; ++i)
        cents *= 10;
    if (cents > kMaxTypedCents)
        return std::nullopt;
    return negative ? -cents : cents;
}

std::optional<std::int64_t> readScannedAmount(std::string_view cell)
{
    // The strict reading goes first, so a cell that already reads as an amount is never mended.
    if (std::optional<std::int64_t> a = readBankAmount(cell))
        return a;
    const std::string s = trimmed(cell);
    const auto digitsFrom = [&s](std::size_t i) {
        std::size_t n = 0;
        while (i + n < s.size() && isDigit(s[i + n]))
            ++n;
        return n;
    };
    // Where a group's three digits end: the end, or the next mark.
    const auto groupEnds = [&s](std::size_t i) { return i == s.size() || s[i] == '.' || s[i] == ',' || s[i] == ';'; };
    const auto isMark = [](char c) { return c == ',' || c == '.'; };
    std::string mended;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ' ') {
            std::size_t before = 0;
            while (before < i && isDigit(s[i - 1 - before]))
                ++before;
            const std::size_t after = digitsFrom(i + 1);
            // Drops the blank only when the digits around it make one group of three after a
            // comma: in "591,01 2.29", two before and one after, ended by the point, give
            // "591,012.29". Other blanks are copied and make the final reading fail.
            if (before >= 1 && before < i && s[i - 1 - before] == ',' && before + after == 3 &&
                groupEnds(i + 1 + after))
                continue;
        }
        // The width of the misread mark: 1 for a semicolon, 2 for a comma and a point side by side
        // in either order, 0 for nothing to mend. Two equal marks are left as they are.
        const std::size_t mark = c == ';'                                                             ? 1
                                 : isMark(c) && i + 1 < s.size() && isMark(s[i + 1]) && s[i + 1] != c ? 2
                                                                                                      : 0;
        if (mark > 0 && i > 0 && isDigit(s[i - 1]) && digitsFrom(i + mark) == 3 && groupEnds(i + mark + 3)) {
            mended += ',';
            // The loop's own ++i passes one character, so only the rest of the mark is skipped
            // here: "1,.590.45" becomes "1,590.45".
            i += mark - 1;
            continue;
        }
        mended += c;
    }
    // With nothing mended the text is the one readBankAmount already refused, so it is not read
    // again. A mended text must still pass all its rules.
    return mended == s ? std::nullopt : readBankAmount(mended);
}

std::optional<Date> readBankDate(std::string_view cell)
{
    // As a date field reads it, within the program's years.
    const std::optional<Date> date = readDate(trimmed(cell));
    // The date is read first and its year checked after, so both a malformed cell and a year out
    // of range give none.
    if (!date || date->year < kEarliestYear || date->year > kLatestYear)
        return std::nullopt;
    return date;
}

bool isBankMonth(std::string_view cell)
{
    // Its first day, as a date field reads it: the same separators, a year
    // of four digits.
    const std::string month = trimmed(cell);
    // Completes the month with day 1 in its own style, "2027年1月" to "2027年1月1日" and "2027-01" to
    // "2027-01-1", so readBankDate's limits on the year hold here too. The empty test keeps a bare
    // "-1" from being tried as a date.
    return !month.empty() && readBankDate(month + (endsWith(month, "月") ? "1日" : "-1")).has_value();
}

}  // namespace CALC_ABI
}  // namespace calc
