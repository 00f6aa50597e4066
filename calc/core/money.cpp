// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/core/money.h"

#include <stdexcept>

#include "calc/core/format.h"

namespace calc {
// Reads typed amounts into integer cents and implements the checked access and comparison of
// Money. readAmount works on the decimal digits alone, without floating point, so a half cent is
// seen exactly as typed. Money holds a field for each mode, and mode_ decides which one counts;
// expect guards the accessors that are valid in one mode only.
inline namespace CALC_ABI {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits of kMaxTypedCents.
constexpr std::int64_t kMaxCentsDigits = 15;

}  // namespace

// Collects the significant digits and a power of ten, then cuts the digit string at the cent. For
// 2.675 the digits are 2675 and the scale -3; shift is -1 and whole 3, so 267 is taken and the
// next digit, 5, rounds it up to 268.
TypedAmount readAmount(const std::string& text, const std::string& sep)
{
    if (text.empty())
        return {TypedAmount::Empty, 0};
    const TypedAmount invalid{TypedAmount::Invalid, 0};
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t bodyStart = i;

    // The significant digits, and the power of ten they are scaled by.
    std::string digits;
    std::int64_t scale = 0;
    const auto take = [&](char c, bool fraction) {
        // Leading zeros are not kept, but those after the separator still lower the scale: 0.05
        // gives digits 5 and scale -2.
        if (!digits.empty() || c != '0')
            digits += c;
        if (fraction)
            --scale;
    };
    while (i < n && isDigit(text[i]))
        take(text[i++], false);
    if (!sep.empty() && text.compare(i, sep.size(), sep) == 0) {
        i += sep.size();
        while (i < n && isDigit(text[i]))
            take(text[i++], true);
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        std::int64_t exponent = 0;
        while (i < n && isDigit(text[i])) {
            // Further exponent digits are consumed but no longer counted, which keeps the sum
            // within 64 bits.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        scale += expNegative ? -exponent : exponent;
    }
    if (i == bodyStart)
        return invalid;
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return invalid;
    // Zero whatever the exponent, so 0e99 is not taken for a large amount.
    if (digits.empty())
        return {TypedAmount::Read, 0};

    // The value in cents: digits × 10^(scale + 2), halves away from zero.
    const std::int64_t shift = scale + 2;
    const auto count = static_cast<std::int64_t>(digits.size());
    const std::int64_t whole = count + shift;  // digits before the cents' point
    // Checked before the loop below, which bounds both its length and the size of cents.
    if (whole > kMaxCentsDigits)
        return {TypedAmount::TooLarge, 0};
    std::int64_t cents = 0;
    for (std::int64_t d = 0; d < whole; ++d)
        cents = cents * 10 + (d < count ? digits[static_cast<std::size_t>(d)] - '0' : 0);
    // When whole is 0 the first digit decides, so 0.005 becomes one cent; when it is negative the
    // amount is below a tenth of a cent and stays 0.
    if (whole >= 0 && whole < count && digits[static_cast<std::size_t>(whole)] >= '5')
        ++cents;
    // Rounding up can still pass the limit: 9999999999999.995 has 15 whole digits but becomes
    // 10^15 cents.
    if (cents > kMaxTypedCents)
        return {TypedAmount::TooLarge, 0};
    return {TypedAmount::Read, negative ? -cents : cents};
}

double centsToYuan(std::int64_t cents)
{
    return storeDouble(Extended(cents) / 100);
}

void Money::expect(ScheduleMode mode) const
{
    if (mode_ != mode)
        throw std::logic_error(mode == ScheduleMode::Exact ? "an exact amount asked of whole cents"
                                                           : "whole cents asked of an exact amount");
}

Extended Money::exactYuan() const
{
    expect(ScheduleMode::Exact);
    return exact_;
}

std::int64_t Money::wholeCents() const
{
    expect(ScheduleMode::WholeCents);
    return cents_;
}

double Money::yuan() const
{
    if (mode_ == ScheduleMode::Exact)
        return static_cast<double>(exact_);
    return static_cast<double>(cents_) / 100;
}

std::optional<std::int64_t> Money::shownCents() const
{
    if (mode_ == ScheduleMode::WholeCents)
        return cents_;
    return shownHundredths(exact_);
}

bool Money::operator<(const Money& other) const
{
    // Throws std::logic_error when the modes differ, since yuan and cents have no common order
    // here.
    other.expect(mode_);
    return mode_ == ScheduleMode::Exact ? exact_ < other.exact_ : cents_ < other.cents_;
}

bool Money::operator==(const Money& other) const
{
    // Unlike the ordering, this accepts mixed modes and calls them unequal, even for two zeros.
    return mode_ == other.mode_ && (mode_ == ScheduleMode::Exact ? exact_ == other.exact_ : cents_ == other.cents_);
}

}  // namespace CALC_ABI
}  // namespace calc
