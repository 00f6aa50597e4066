// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/schedule/rate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace calc {
inline namespace CALC_ABI {

namespace {

std::int64_t powerOfTen(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Past this a rate field is out of range whatever is added to it; below it
// every sum fits 64 bits.
constexpr std::int64_t kMaxFieldPercent = 10'000;

bool fieldInBounds(DecimalRate r)
{
    const std::int64_t magnitude = r.mantissa < 0 ? -r.mantissa : r.mantissa;
    return magnitude / powerOfTen(r.scale) < kMaxFieldPercent;
}

// a + b exactly, at the finer of the two scales; both within bounds.
DecimalRate sum(DecimalRate a, DecimalRate b)
{
    const int scale = std::max(a.scale, b.scale);
    return {a.mantissa * powerOfTen(scale - a.scale) + b.mantissa * powerOfTen(scale - b.scale), scale};
}

}  // namespace

std::optional<DecimalRate> parseRate(const std::string& text, const std::string& sep)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    DecimalRate rate;
    int digits = 0;
    bool point = false;
    bool any = false;
    while (i < text.size()) {
        if (!point && !sep.empty() && text.compare(i, sep.size(), sep) == 0) {
            point = true;
            i += sep.size();
            continue;
        }
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        any = true;
        if (rate.mantissa != 0 || c != '0')
            ++digits;
        if (digits > kMaxRateDigits || (point && rate.scale >= kMaxRateDigits))
            return std::nullopt;
        rate.mantissa = rate.mantissa * 10 + (c - '0');
        if (point)
            ++rate.scale;
        ++i;
    }
    if (!any)
        return std::nullopt;
    if (negative)
        rate.mantissa = -rate.mantissa;
    return rate;
}

DecimalRate addRates(DecimalRate a, DecimalRate b)
{
    return sum(a, b);
}

std::string percentText(DecimalRate rate, const std::string& sep)
{
    const bool negative = rate.mantissa < 0;
    std::string digits = std::to_string(negative ? -rate.mantissa : rate.mantissa);
    if (static_cast<int>(digits.size()) <= rate.scale)
        digits.insert(0, static_cast<std::size_t>(rate.scale) - digits.size() + 1, '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(rate.scale));
    std::string fraction = digits.substr(whole.size());
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return (negative ? "-" : "") + whole + (fraction.empty() ? "" : sep + fraction);
}

DecimalRate basisPointsAsPercent(DecimalRate bp)
{
    return {bp.mantissa, bp.scale + 2};
}

bool rateInRange(DecimalRate a, DecimalRate b)
{
    if (!fieldInBounds(a) || !fieldInBounds(b))
        return false;
    const DecimalRate s = sum(a, b);
    return s.mantissa >= 0 && s.mantissa <= kMaxAnnualPercent * powerOfTen(s.scale);
}

double monthlyRateOf(DecimalRate annual, DecimalRate added)
{
    if (!rateInRange(annual, added))
        return 0;
    const DecimalRate s = sum(annual, added);
    if (s.mantissa == 0)
        return 0;
    // mantissa ÷ (1200 × 10^scale) < 1, by long division in binary: 54
    // significant bits and a sticky remainder, then rounded to 53 bits, ties
    // to even. The remainder stays below the divisor (< 2^57), so doubling it
    // fits 64 bits. An exact tie cannot come from a rate in range (the
    // quotient would need 54 significant bits over a denominator of at most
    // 2^16), but the rounding is written whole.
    const auto divisor = static_cast<std::uint64_t>(powerOfTen(s.scale)) * 1200;
    auto remainder = static_cast<std::uint64_t>(s.mantissa);
    std::uint64_t quotient = 0;
    int bits = 0;
    int exponent = 0;
    while (bits < 54) {
        remainder <<= 1;
        --exponent;
        std::uint64_t bit = 0;
        if (remainder >= divisor) {
            remainder -= divisor;
            bit = 1;
        }
        if (quotient == 0 && bit == 0)
            continue;
        quotient = quotient << 1 | bit;
        ++bits;
    }
    std::uint64_t mantissa = quotient >> 1;
    if ((quotient & 1) != 0 && (remainder != 0 || (mantissa & 1) != 0))
        ++mantissa;
    return std::ldexp(static_cast<double>(mantissa), exponent + 1);
}

Rate rateOf(DecimalRate annual, DecimalRate added)
{
    if (!rateInRange(annual, added))
        return {0, 0, 1};
    const DecimalRate s = sum(annual, added);
    return {monthlyRateOf(annual, added), s.mantissa, powerOfTen(s.scale) * 1200};
}

DecimalRate annualPercent(const Rate& rate)
{
    // denominator = 1200 × 10^s: the numerator is the per cent's mantissa.
    std::int64_t d = rate.denominator;
    std::int64_t numerator = rate.numerator;
    if (d % 1200 == 0)
        d /= 1200;
    else
        numerator *= 1200;  // a monthly decimal: × 12 × 100
    int scale = 0;
    while (d > 1 && d % 10 == 0) {
        d /= 10;
        ++scale;
    }
    return {numerator, scale};
}

bool sameRate(const Rate& a, const Rate& b)
{
    if (a.monthly != b.monthly)
        return false;
    const std::int64_t ga = std::gcd(a.numerator, a.denominator);
    const std::int64_t gb = std::gcd(b.numerator, b.denominator);
    if (ga == 0 || gb == 0)
        return ga == gb;
    return a.numerator / ga == b.numerator / gb && a.denominator / ga == b.denominator / gb;
}

std::string defaultRateLabel()
{
    // Per mille: the exact value's numerator, three places less to the right.
    const Rate monthly;
    int scale = 0;
    for (std::int64_t d = monthly.denominator; d > 1; d /= 10)
        ++scale;
    return "月利率 " + percentText({monthly.numerator, scale - 3}, ".") + "‰";
}

std::string defaultRateText()
{
    return defaultRateLabel() + "，年利率 " + percentText(annualPercent(Rate{}), ".") + "%";
}

}  // namespace CALC_ABI
}  // namespace calc
