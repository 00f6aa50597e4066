// SPDX-License-Identifier: GPL-3.0-or-later
// The annuity equation solved for each unknown gives back the others, and
// the bisection finds a root from either side.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/core/solve.h"

namespace {

struct AnnuityCase {
    long double loan, rate, periods;
    long double payment;  // worked by hand or by a spreadsheet's PMT
};

class AnnuityTest : public testing::TestWithParam<AnnuityCase> {};

TEST_P(AnnuityTest, EachUnknownFromTheOthers)
{
    const AnnuityCase& c = GetParam();
    const long double payment = calc::annuityPayment(c.loan, c.rate, c.periods);
    EXPECT_NEAR(static_cast<double>(payment), static_cast<double>(c.payment), 0.005);
    EXPECT_NEAR(static_cast<double>(calc::annuityLoan(payment, c.rate, c.periods)), static_cast<double>(c.loan), 1e-6);
    const std::optional<long double> periods = calc::annuityPeriods(c.loan, payment, c.rate);
    ASSERT_TRUE(periods);
    EXPECT_NEAR(static_cast<double>(*periods), static_cast<double>(c.periods), 1e-6);
    const std::optional<long double> rate = calc::annuityRate(c.loan, payment, c.periods, 1);
    ASSERT_TRUE(rate);
    EXPECT_NEAR(static_cast<double>(*rate), static_cast<double>(c.rate), 1e-12);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Loans, AnnuityTest, testing::Values(
    AnnuityCase{350000, 0.0042L, 240, 2317.59L},       // the main window's 等额法
    AnnuityCase{1000000, 0.035L / 12, 360, 4490.45L},  // 3.5 % over 30 years
    AnnuityCase{120000, 0, 12, 10000},                 // no interest: equal parts
    AnnuityCase{100000, 0.05L, 24, 7247.09L}));        // 5 % a month
// clang-format on

// What no rate or term gives.
TEST(Annuity, RefusesWhatNeverRepays)
{
    EXPECT_FALSE(calc::annuityRate(120000, 9999, 12, 1));  // less than the loan in all
    EXPECT_EQ(calc::annuityRate(120000, 10000, 12, 1), 0.0L);
    EXPECT_FALSE(calc::annuityRate(600000, 900000, 360, 1));  // above 100 % a month
    EXPECT_FALSE(calc::annuityPeriods(100000, 420, 0.0042L));  // the interest alone
    EXPECT_FALSE(calc::annuityPeriods(100000, 0, 0.0042L));
}

TEST(Bisect, FindsTheRootFromEitherSide)
{
    const long double up = calc::bisect([](long double x) { return x * x - 2; }, 0, 2, 100, true);
    EXPECT_NEAR(static_cast<double>(up), std::sqrt(2.0), 1e-15);
    const long double down = calc::bisect([](long double x) { return 2 - x * x; }, 0, 2, 100, false);
    EXPECT_NEAR(static_cast<double>(down), std::sqrt(2.0), 1e-15);
}

}  // namespace
