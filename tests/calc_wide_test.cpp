// SPDX-License-Identifier: GPL-3.0-or-later
// Products beyond 64 bits, divided back: exact, halves away from zero, and
// saturated where the quotient does not fit.
#include <gtest/gtest.h>

#include <limits>

#include "calc/core/wide.h"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

struct DivideCase {
    std::int64_t a, b, d;
    std::int64_t rounded, truncated;
};

// clang-format off
const DivideCase kCases[] = {
    {7, 3, 2, 11, 10},                           // 10.5: the half goes away from zero
    {-7, 3, 2, -11, -10},
    {7, -3, 4, -5, -5},                          // -5.25
    {kMax, kMax, kMax, kMax, kMax},              // (2^63 − 1)² ÷ (2^63 − 1)
    {kMax, 2, 4, kMax / 2 + 1, kMax / 2},        // past 64 bits and back
    {999'999'999'999'999, 90'000, 100'000, 899'999'999'999'999, 899'999'999'999'999},  // the product past 64 bits
    {999'999'999'999'999, 1'000'000, 3, kMax, kMax},  // the quotient too: saturated
    {0, kMax, 7, 0, 0},
};
// clang-format on

TEST(WideTest, DividesTheWholeProduct)
{
    for (const DivideCase& c : kCases) {
        EXPECT_EQ(calc::wideDivide(calc::wideMul(c.a, c.b), c.d, true), c.rounded) << c.a << " × " << c.b;
        EXPECT_EQ(calc::wideDivide(calc::wideMul(c.a, c.b), c.d, false), c.truncated) << c.a << " × " << c.b;
    }
}

TEST(WideTest, ComparesProducts)
{
    EXPECT_LT(calc::wideCompare(calc::wideMul(kMax, 2), calc::wideMul(kMax, 3)), 0);
    EXPECT_GT(calc::wideCompare(calc::wideMul(kMax, -2), calc::wideMul(kMax, -3)), 0);
    EXPECT_LT(calc::wideCompare(calc::wideMul(-1, 1), calc::wideMul(0, 5)), 0);
    EXPECT_EQ(calc::wideCompare(calc::wideMul(-6, 0), calc::wideMul(0, 5)), 0);
    EXPECT_EQ(calc::wideCompare(calc::wideMul(6, 4), calc::wideMul(3, 8)), 0);
}

}  // namespace
