// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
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

// The exact decimal conversion against glibc's correctly rounded printf.
TEST(Decimal18, AgreesWithCorrectlyRoundedPrintf)
{
    std::mt19937_64 rng(20261216);
    std::uniform_int_distribution<int> exponent(-1100, 1100);
    for (int i = 0; i < 50000; ++i) {
        const long double value =
            std::ldexp(static_cast<long double>(rng() | 1ull << 63) / 0x1p64L, exponent(rng)) * (i % 2 ? -1 : 1);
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
    }
}

}  // namespace
