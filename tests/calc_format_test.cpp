// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include "calc/core/format.h"

namespace {

struct FormatCase {
    calc::Extended value;
    const char* sep;
    const char* text;
};

class FormatAmountTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatAmountTest, Text)
{
    EXPECT_EQ(calc::FormatAmount(GetParam().value, GetParam().sep), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FormatAmountTest, testing::Values(
    FormatCase{0, ".", "0.00"},
    FormatCase{500000, ".", "500000.00"},
    FormatCase{-29166.666666666668, ".", "-29166.67"},
    // Halves away from zero on the 18-digit decimal, not on the binary value.
    FormatCase{0.125, ".", "0.13"},
    FormatCase{0.005, ".", "0.01"},
    FormatCase{-0.005, ".", "-0.01"},
    FormatCase{1.005, ".", "1.00"},
    FormatCase{2.675, ".", "2.67"},
    FormatCase{99.995, ".", "100.00"},  // the double lies just above; carries
    FormatCase{0.995, ".", "0.99"},     // the double lies just below
    FormatCase{6.1249999999999991, ".", "6.12"},
    // No minus sign on a zero result.
    FormatCase{-0.004, ".", "0.00"},
    FormatCase{-0.0, ".", "0.00"},
    FormatCase{-1e-300, ".", "0.00"},
    FormatCase{1e-10, ".", "0.00"},
    // The 18-digit step rounds a tie to even before the two places are taken.
    FormatCase{123456789012345678.5L, ".", "123456789012345678.00"},
    FormatCase{123456789012345677.5L, ".", "123456789012345678.00"},
    FormatCase{999999999999999999.0L, ".", "999999999999999999.00"},
    // From 10^18 on: general form, 15 digits, unsigned exponent.
    FormatCase{1.5e18, ".", "1.5E18"},
    FormatCase{1e18, ".", "1E18"},
    FormatCase{-1.5e18, ".", "-1.5E18"},
    FormatCase{999999999999999999.9L, ".", "1E18"},
    FormatCase{123456789012345678901.0, ".", "1.23456789012346E20"},
    FormatCase{1.7976931348623157e308, ".", "1.79769313486232E308"},
    // The locale's separator.
    FormatCase{1234.5, ",", "1234,50"},
    FormatCase{-0.0, ",", "0,00"},
    FormatCase{1.5e18, ",", "1,5E18"}));
// clang-format on

// The decimal conversion against glibc's correctly rounded printf, and its
// 128-bit shortcut against the long-hand expansion: over the whole range, over
// the amounts a schedule shows (where the shortcut serves), and on exact ties
// (an odd multiple of 2^-j with 19 digits: the eighteenth digit goes to even).
struct Decimal18Case {
    const char* name;
    long double (*draw)(std::mt19937_64&);
    int count;  // a subnormal's long hand has thousands of digits
};

long double anyExponent(std::mt19937_64& rng)
{
    return std::ldexp(static_cast<long double>(rng() | 1ull << 63) / 0x1p64L,
                      std::uniform_int_distribution<int>(-1100, 1100)(rng));
}

long double subnormal(std::mt19937_64& rng)
{
    // Down to the least the format holds, past where the integer bit is set.
    return std::ldexp(static_cast<long double>(rng() | 1ull << 63) / 0x1p64L,
                      std::uniform_int_distribution<int>(-16444, -16370)(rng));
}

long double amount(std::mt19937_64& rng)
{
    // From a ten-billionth of a yuan to 10^19, on a double's 53 bits or all 64.
    const long double value = std::ldexp(static_cast<long double>(rng() | 1ull << 63) / 0x1p64L,
                                         std::uniform_int_distribution<int>(-34, 64)(rng));
    return rng() % 2 ? static_cast<long double>(static_cast<double>(value)) : value;
}

long double tie(std::mt19937_64& rng)
{
    const int j = std::uniform_int_distribution<int>(1, 26)(rng);
    long double five = 1;
    for (int i = 0; i < j; ++i)
        five *= 5;
    // n × 5^j in [10^18, 10^19): n × 2^-j has 19 digits, the last a 5.
    const auto low = static_cast<std::uint64_t>(std::ceil(1e18L / five));
    const auto high = static_cast<std::uint64_t>(1e19L / five);
    if (high <= low)
        return 0.5L;
    const std::uint64_t n = std::uniform_int_distribution<std::uint64_t>(low, high - 1)(rng) | 1;
    return std::ldexp(static_cast<long double>(n), -j);
}

class Decimal18Test : public testing::TestWithParam<Decimal18Case> {};

TEST_P(Decimal18Test, AgreesWithCorrectlyRoundedPrintfAndTheLongHand)
{
    std::mt19937_64 rng(20261216);
    for (int i = 0; i < GetParam().count; ++i) {
        const long double value = GetParam().draw(rng) * (i % 2 ? -1 : 1);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17Le", value);
        const std::string printed = buf;  // -d.ddddddddddddddddde±x
        const calc::Decimal18 dec = calc::toDecimal18(value);
        const std::size_t mark = printed.find('e');
        std::string digits = printed.substr(0, mark);
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        if (!digits.empty() && digits[0] == '-')
            digits.erase(0, 1);
        ASSERT_EQ(dec.digits, digits) << printed;
        ASSERT_EQ(dec.exponent, std::stoi(printed.substr(mark + 1)) + 1) << printed;
        ASSERT_EQ(dec.negative, value < 0) << printed;
        const calc::Decimal18 longHand = calc::toDecimal18LongHand(value);
        ASSERT_EQ(longHand.digits, dec.digits) << printed;
        ASSERT_EQ(longHand.exponent, dec.exponent) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, Decimal18Test,
                         testing::Values(Decimal18Case{"AnyExponent", anyExponent, 50000},
                                         Decimal18Case{"Subnormal", subnormal, 50},
                                         Decimal18Case{"Amounts", amount, 50000}, Decimal18Case{"Ties", tie, 50000}),
                         [](const testing::TestParamInfo<Decimal18Case>& info) { return info.param.name; });

}  // namespace
