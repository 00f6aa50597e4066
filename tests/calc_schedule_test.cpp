// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include <gtest/gtest.h>

#include "calc/core/errors.h"
#include "calc/core/loan.h"
#include "calc/schedule/schedule.h"
#include "calc_support.h"

namespace {

calc::Schedule schedule(Plan plan, ScheduleMode mode, const calc::LoanTexts& texts)
{
    const Loan l = loan(texts);
    calc::ScheduleOutcome out = calc::buildSchedule(plan, mode, l.inputs, l.figures);
    EXPECT_FALSE(out.error) << *out.error;
    return *out.schedule;
}

// Period: payment, principal, interest, balance, as the table shows them.
struct RowCase {
    Plan plan;
    ScheduleMode mode;
    std::int64_t period;
    std::array<std::string, 5> texts;
};

class ScheduleRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(ScheduleRowTest, WorkedRows)
{
    const RowCase& c = GetParam();
    EXPECT_EQ(rowTexts(schedule(c.plan, c.mode, {"5000", "100", "7", "240"}), c.period), c.texts);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Loan350000Over240, ScheduleRowTest, testing::Values(
    RowCase{Equal, Exact, 1, {"1", "2317.59", "847.59", "1470.00", "349152.41"}},
    RowCase{Equal, Exact, 240, {"240", "2317.59", "2307.89", "9.69", "0.00"}},
    RowCase{Equal, Cents, 1, {"1", "2317.59", "847.59", "1470.00", "349152.41"}},
    RowCase{Equal, Cents, 240, {"240", "2316.03", "2306.34", "9.69", "0.00"}},
    RowCase{Decreasing, Exact, 1, {"1", "2928.33", "1458.33", "1470.00", "348541.67"}},
    RowCase{Decreasing, Exact, 240, {"240", "1464.46", "1458.33", "6.13", "0.00"}},
    RowCase{Decreasing, Cents, 1, {"1", "2928.33", "1458.33", "1470.00", "348541.67"}},
    RowCase{Decreasing, Cents, 240, {"240", "1465.26", "1459.13", "6.13", "0.00"}}));
// clang-format on

// Exact mode's totals are the main window's boxes; whole cents say how far
// they lie from them.
struct TotalsCase {
    Plan plan;
    ScheduleMode mode;
    std::array<std::string, 3> totals;  // 还款合计, 本金合计, 利息合计
};

class ScheduleTotalsTest : public testing::TestWithParam<TotalsCase> {};

TEST_P(ScheduleTotalsTest, Totals)
{
    const TotalsCase& c = GetParam();
    EXPECT_EQ(totalTexts(schedule(c.plan, c.mode, {"5000", "100", "7", "240"})), c.totals);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Loan350000Over240, ScheduleTotalsTest, testing::Values(
    TotalsCase{Equal, Exact, {"556220.64", "350000.00", "206220.64"}},
    TotalsCase{Equal, Cents, {"556220.04", "350000.00", "206220.04"}},
    TotalsCase{Decreasing, Exact, {"527135.00", "350000.00", "177135.00"}},
    TotalsCase{Decreasing, Cents, {"527135.60", "350000.00", "177135.60"}}));
// clang-format on

// Exact totals equal what the two buttons write, for every worked loan.
class ExactTotalsTest : public testing::TestWithParam<calc::LoanTexts> {};

TEST_P(ExactTotalsTest, EqualTheMainWindowsInterest)
{
    calc::TLoanInputs inputs;
    const calc::PlanOutcome equal = calc::equalInstalmentPlan(GetParam(), inputs, ".");
    const calc::PlanOutcome decreasing = calc::decreasingPlan(GetParam(), inputs, ".");
    ASSERT_EQ(equal.boxes.size(), 6u);
    ASSERT_EQ(decreasing.boxes.size(), 8u);
    EXPECT_EQ(totalTexts(schedule(Equal, Exact, GetParam()))[2], equal.boxes[5].text);  // Edit9
    EXPECT_EQ(totalTexts(schedule(Decreasing, Exact, GetParam()))[2], decreasing.boxes[6].text);  // Edit14
    // The last row of the decreasing plan is Edit17.
    const calc::Schedule d = schedule(Decreasing, Exact, GetParam());
    EXPECT_EQ(rowTexts(d, d.periods())[1], decreasing.boxes[4].text);
    EXPECT_EQ(rowTexts(d, 1)[1], decreasing.boxes[3].text);  // Edit16
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(WorkedLoans, ExactTotalsTest, testing::Values(
    calc::LoanTexts{"5000", "100", "7", "240"},
    calc::LoanTexts{"5000", "100", "7", "12"},
    calc::LoanTexts{"5000", "100", "7", "1"},
    calc::LoanTexts{"8888.88", "89.5", "7", "240"},
    calc::LoanTexts{"12500", "66.6", "8", "240"},
    calc::LoanTexts{"15210.66", "63", "1", "120"}));
// clang-format on

// Whole cents, as a bank states them: the balance ends at exactly 0.00, the
// principal repaid is the loan to the cent, every payment is its principal
// plus its interest, and the totals are the sums of the rows.
class CentsInvariantsTest : public testing::TestWithParam<std::tuple<calc::LoanTexts, Plan>> {};

std::int64_t cents(const calc::Money& m)
{
    return m.wholeCents();
}

TEST_P(CentsInvariantsTest, AddUpExactly)
{
    const auto& [texts, plan] = GetParam();
    const Loan l = loan(texts);
    const calc::Schedule s = *calc::buildSchedule(plan, Cents, l.inputs, l.figures).schedule;
    std::int64_t principal = 0, interest = 0, payments = 0;
    std::int64_t balance = l.figures.LoanAmount * 100;
    for (std::int64_t k = 1; k <= s.periods(); ++k) {
        const calc::ScheduleRow r = s.row(k);
        ASSERT_EQ(cents(r.payment), cents(r.principal) + cents(r.interest)) << k;
        balance -= cents(r.principal);
        ASSERT_EQ(cents(r.balance), balance) << k;
        principal += cents(r.principal);
        interest += cents(r.interest);
        payments += cents(r.payment);
    }
    EXPECT_EQ(balance, 0);
    EXPECT_EQ(principal, l.figures.LoanAmount * 100);
    EXPECT_EQ(totalTexts(s),
              (std::array<std::string, 3>{calc::formatCents(payments, "."), calc::formatCents(principal, "."),
                                          calc::formatCents(interest, ".")}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Loans, CentsInvariantsTest, testing::Combine(
    testing::Values(calc::LoanTexts{"5000", "100", "7", "240"},
                    calc::LoanTexts{"5000", "100", "7", "1"},
                    calc::LoanTexts{"5000", "100", "0", "12"},   // no loan: an all-zero schedule
                    calc::LoanTexts{"8888.88", "89.5", "7", "360"},
                    calc::LoanTexts{"5000", "100", "-5", "24"},  // a pasted negative ratio
                    calc::LoanTexts{"5000", "100", "7", "169350"}),
    testing::Values(Equal, Decreasing)));
// clang-format on

// Where a plan stops, its schedule does too, with the plan's error.
struct FailureCase {
    Plan plan;
    const char* periods;
    std::string error;
};

class ScheduleFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ScheduleFailureTest, SameErrorAsThePlan)
{
    const Loan l = loan({"5000", "100", "7", GetParam().periods});
    for (ScheduleMode mode : {Exact, Cents}) {
        const calc::ScheduleOutcome out = calc::buildSchedule(GetParam().plan, mode, l.inputs, l.figures);
        EXPECT_FALSE(out.schedule);
        EXPECT_EQ(out.error, GetParam().error);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ScheduleFailureTest, testing::Values(
    FailureCase{Equal, "0", calc::kDivisionByZero},
    FailureCase{Equal, "-12", calc::kDivisionByZero},
    FailureCase{Equal, "169351", calc::kOverflow},
    FailureCase{Decreasing, "0", calc::kDivisionByZero}));
// clang-format on

// A pasted loan so large that its whole-cent totals pass 64 bits ends in the
// overflow error, not in a wrapped sum (found by the fuzzer).
TEST(HugeLoan, CentsTotalsBeyond64BitsOverflow)
{
    const Loan l = loan({"5000111111111111.", "009", "7", "07000"});
    const calc::ScheduleOutcome cents = calc::buildSchedule(Equal, Cents, l.inputs, l.figures);
    EXPECT_EQ(cents.error, calc::kOverflow);
    EXPECT_TRUE(calc::buildSchedule(Equal, Exact, l.inputs, l.figures).schedule);
}

// The decreasing plan has no period limit: past a million periods nothing is
// tabulated, but the exact totals stand.
TEST(LongSchedule, NotTabulatedButTotalled)
{
    const calc::Schedule s = schedule(Decreasing, Exact, {"5000", "100", "7", "2147483647"});
    EXPECT_FALSE(s.tabulated());
    EXPECT_TRUE(s.hasTotals());
    calc::TLoanInputs inputs;
    const calc::PlanOutcome plan = calc::decreasingPlan({"5000", "100", "7", "2147483647"}, inputs, ".");
    EXPECT_EQ(totalTexts(s)[2], plan.boxes[6].text);
    EXPECT_FALSE(schedule(Decreasing, Cents, {"5000", "100", "7", "2147483647"}).hasTotals());
    EXPECT_TRUE(schedule(Decreasing, Exact, {"5000", "100", "7", "1000000"}).tabulated());
}

struct CentsTextCase {
    std::int64_t cents;
    const char* sep;
    const char* text;
};

class FormatCentsTest : public testing::TestWithParam<CentsTextCase> {};

TEST_P(FormatCentsTest, TwoDecimals)
{
    EXPECT_EQ(calc::formatCents(GetParam().cents, GetParam().sep), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, FormatCentsTest, testing::Values(
    CentsTextCase{0, ".", "0.00"},
    CentsTextCase{5, ".", "0.05"},
    CentsTextCase{-5, ".", "-0.05"},
    CentsTextCase{123456, ",", "1234,56"},
    CentsTextCase{INT64_MIN, ".", "-92233720368547758.08"}));
// clang-format on

}  // namespace
