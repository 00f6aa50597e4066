// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/core/parse.h"

#include <string>
#include <utility>

#include "calc/core/errors.h"
#include "calc/core/extended.h"

namespace calc {
// Converts typed text to numbers and tidies text before such a conversion. parseDecimal and
// parseInteger scan from left to right, must use up the whole text, and otherwise throw a
// CalcError whose message is built from the text as given. readAsNumber is the lenient step: it
// calls narrowWidth, then drops blanks, a unit and thousands separators, and returns text that is
// still unchecked. Neither parser calls it, so a caller that wants the leniency applies it first.
// The bytes are handled as UTF-8.
inline namespace CALC_ABI {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Past this many significant digits the extended sum no longer changes in
// any way that survives the store to double; later integer digits only scale.
constexpr int kMaxSignificantDigits = 40;
// Beyond this a power of ten is outside the extended range either way.
constexpr std::int64_t kMaxDecimalExponent = 5000;

// Squares the base once per bit of n and multiplies in those whose bit is set: for n = 5 that is
// 10 × 10^4. Zero gives 1.
Extended powerOfTen(std::int64_t n)
{
    Extended result = 1;
    Extended base = 10;
    while (n > 0) {
        if (n & 1)
            result *= base;
        n >>= 1;
        // The squaring after the last bit would go unused and could overflow for nothing: at n =
        // 4096 the base is already 10^4096.
        if (n > 0)
            base *= base;
    }
    return result;
}

}  // namespace

// Gathers the digits as one integer and applies the decimal point and the exponent together at the
// end: 12.34 is the value 1234 with shift -2, hence 1234 / 100.
double parseDecimal(const std::string& text, const std::string& sep)
{
    const auto invalid = [&] { return CalcError(invalidFloatMessage(text)); };
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t bodyStart = i;

    Extended value = 0;
    std::int64_t shift = 0;  // decimal exponent contributed by the digits
    int significant = 0;
    const auto addDigit = [&](char c, bool fraction) {
        const int d = c - '0';
        // Past the limit an integer digit still counts as a factor of ten, while a fraction digit
        // changes nothing and is dropped.
        if (significant >= kMaxSignificantDigits) {
            if (!fraction)
                ++shift;
            return;
        }
        value = value * 10 + d;
        if (fraction)
            --shift;
        // Leading zeros do not use up the limit, so a long run of them after the separator costs
        // no precision.
        if (significant > 0 || d != 0)
            ++significant;
    };

    while (i < n && isDigit(text[i]))
        addDigit(text[i++], false);
    if (!sep.empty() && text.compare(i, sep.size(), sep) == 0) {
        i += sep.size();
        while (i < n && isDigit(text[i]))
            addDigit(text[i++], true);
    }
    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        while (i < n && isDigit(text[i])) {
            // Stops counting but keeps consuming digits, so a very long exponent cannot overflow
            // and is still judged by the range tests below.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (expNegative)
            exponent = -exponent;
    }
    // Nothing but blanks or a sign was found; empty text ends here too.
    if (i == bodyStart)
        throw invalid();
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        throw invalid();

    const std::int64_t scale = exponent + shift;
    Extended result = value;
    // Zero skips the scaling, so 0e9999 is 0 and not an error. A negative scale divides by a
    // positive power, because negative powers of ten have no exact binary form.
    if (value != 0 && scale > 0) {
        if (scale > kMaxDecimalExponent)
            throw invalid();
        result = value * powerOfTen(scale);
        if (!isFinite(result))
            throw invalid();
    } else if (value != 0 && scale < 0) {
        // Underflow passes silently: far below the double range is zero.
        result = -scale > kMaxDecimalExponent ? 0 : value / powerOfTen(-scale);
    }
    return storeDouble(negative ? -result : result);
}

// Accepts leading blanks, a sign, then decimal digits or hexadecimal ones after $, x or 0x. Unlike
// parseDecimal it rejects trailing blanks.
std::int32_t parseInteger(const std::string& text)
{
    const auto invalid = [&] { return CalcError(invalidIntegerMessage(text)); };
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    // Taken after the prefix, so a lone $ or 0x counts as having no digits and is rejected below.
    const std::size_t digitsStart = i;
    std::uint64_t magnitude = 0;
    if (hex) {
        for (; i < n && hexValue(text[i]) >= 0; ++i) {
            magnitude = magnitude * 16 + static_cast<unsigned>(hexValue(text[i]));
            // Testing after each digit keeps magnitude far from the 64-bit limit, however long the
            // text is.
            if (magnitude > 0xFFFFFFFFu)
                throw invalid();
        }
    } else {
        for (; i < n && isDigit(text[i]); ++i) {
            magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
            // The bound is one above the largest positive value, because -2147483648 is valid; the
            // same magnitude without the minus sign is rejected further down.
            if (magnitude > 2147483648u)
                throw invalid();
        }
    }
    if (i == digitsStart || i != n)
        throw invalid();

    if (hex) {
        // Any 32-bit pattern: $FFFFFFFF is -1.
        std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        // Negates modulo 2^32, so -$1 becomes the pattern FFFFFFFF, which is -1.
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }
    if (!negative && magnitude > 2147483647u)
        throw invalid();
    // Negated in 64 bits because 2147483648 does not fit a 32-bit integer before the sign is
    // applied.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

// Replaces full-width forms by their narrow ones. With numbersOnly just digits, signs, point,
// percent and comma are changed, along with the wide blank U+3000; letters and other symbols stay
// as they are.
std::string narrowWidth(std::string_view text, bool numbersOnly)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        // The bytes EF BC 95 give cp FF15, the full-width 5, and FF15 - FF01 + 21 is hex 35, the
        // ASCII 5.
        if (i + 2 < text.size() && u(0) == 0xEF && (u(1) == 0xBC || u(1) == 0xBD)) {
            // U+FF01…U+FF5E: the ASCII forms, two rows of the block.
            const unsigned cp = 0xFF00 + ((u(1) & 0x03) << 6) + (u(2) & 0x3F);
            const char ascii = static_cast<char>(cp - 0xFF01 + 0x21);
            const bool number = std::string_view("0123456789+-.%,").find(ascii) != std::string_view::npos;
            if (cp >= 0xFF01 && cp <= 0xFF5E && (number || !numbersOnly)) {
                out += ascii;
                // Two here and one from the loop step over the three bytes of the character.
                i += 2;
                continue;
            }
        }
        if (!numbersOnly && i + 2 < text.size() && u(0) == 0xEF && u(1) == 0xBF && u(2) == 0xA5) {  // ￥
            out += "\xC2\xA5";
            i += 2;
            continue;
        }
        if (i + 2 < text.size() && u(0) == 0xE3 && u(1) == 0x80 && u(2) == 0x80) {  // U+3000
            out += ' ';
            i += 2;
            continue;
        }
        if (!numbersOnly && i + 1 < text.size() && u(0) == 0xC2 && u(1) == 0xA0) {  // no-break space
            out += ' ';
            i += 1;
            continue;
        }
        // Other characters are copied byte by byte; their continuation bytes cannot match the lead
        // bytes tested above.
        out += text[i];
    }
    return out;
}

std::string readAsNumber(const std::string& text, const std::string& sep)
{
    // Full-width digits and signs as ASCII, and the minus sign − as -.
    const std::string narrow = narrowWidth(text, true);
    std::string out;
    for (std::size_t i = 0; i < narrow.size();) {
        if (narrow.compare(i, 3, "−") == 0) {
            out += '-';
            i += 3;
        } else {
            out += narrow[i++];
        }
    }
    // Blanks around it, and a unit after it.
    const auto trim = [](std::string& s) {
        // Repeats until a pass removes nothing, since taking off a tab can expose another space.
        for (bool more = true; more;) {
            more = false;
            for (const char* blank : {" ", "\t"}) {
                const std::size_t n = std::char_traits<char>::length(blank);
                while (s.size() >= n && s.compare(0, n, blank) == 0)
                    s.erase(0, n), more = true;
                while (s.size() >= n && s.compare(s.size() - n, n, blank) == 0)
                    s.erase(s.size() - n), more = true;
            }
        }
    };
    trim(out);
    for (const char* unit : {"%", "元"}) {
        const std::size_t n = std::char_traits<char>::length(unit);
        // Requires something before the unit, so a lone % is kept. Only one unit is removed, and
        // the second trim drops a blank that stood before it, as in "5 %".
        if (out.size() > n && out.compare(out.size() - n, n, unit) == 0) {
            out.erase(out.size() - n);
            trim(out);
            break;
        }
    }
    // Thousands separators: between a digit and a group of exactly three.
    if (sep != ",") {
        const auto groupAt = [&out](std::size_t at) {
            for (std::size_t k = 0; k < 3; ++k)
                if (at + k >= out.size() || !isDigit(out[at + k]))
                    return false;
            return at + 3 == out.size() || !isDigit(out[at + 3]);
        };
        std::string grouped;
        for (std::size_t i = 0; i < out.size();) {
            // 1,234,567 becomes 1234567, while 1,23 and 1,2345 keep their commas because no group
            // of exactly three digits follows. The digit before is looked up in grouped, the text
            // already copied.
            if (out[i] == ',' && !grouped.empty() && isDigit(grouped.back()) && groupAt(i + 1)) {
                ++i;
                continue;
            }
            grouped += out[i++];
        }
        out = grouped;
    }
    return out;
}

}  // namespace CALC_ABI
}  // namespace calc
