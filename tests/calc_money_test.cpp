// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "calc/core/money.h"
#include "calc/schedule/schedule.h"
#include "calc/schedule/text.h"
#include "calc_support.h"

namespace {

// A typed amount is read from its decimal text to the cent, halves away from
// zero, in both modes: what a buyer types is what both tables use.
struct AmountCase {
    const char* text;
    const char* separator;
    calc::TypedAmount::Status status;
    std::int64_t cents;
    const char* exact;  // the decimal exact mode's double is nearest to
};

class TypedAmountTest : public testing::TestWithParam<AmountCase> {};

TEST_P(TypedAmountTest, ReadToTheCent)
{
    const AmountCase& c = GetParam();
    const calc::TypedAmount read = calc::readAmount(c.text, c.separator);
    EXPECT_EQ(read.status, c.status);
    if (c.status != calc::TypedAmount::Read)
        return;
    EXPECT_EQ(read.cents, c.cents);
    EXPECT_EQ(calc::centsToYuan(read.cents), std::strtod(c.exact, nullptr));
}

using A = calc::TypedAmount;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, TypedAmountTest, testing::Values(
    // Half a cent, written exactly, goes up; no binary fraction lies below it.
    AmountCase{"1000.005", ".", A::Read, 100001, "1000.01"},
    AmountCase{"2.675",    ".", A::Read, 268,    "2.68"},
    AmountCase{"1.005",    ".", A::Read, 101,    "1.01"},
    AmountCase{"0.005",    ".", A::Read, 1,      "0.01"},
    AmountCase{"0.0049999", ".", A::Read, 0,     "0"},
    AmountCase{"-2.675",   ".", A::Read, -268,   "-2.68"},
    AmountCase{"100000",   ".", A::Read, 10000000, "100000"},
    // The main window's decimal rule: blanks, a sign, an exponent, a lone separator.
    AmountCase{" 1e5 ",    ".", A::Read, 10000000, "100000"},
    AmountCase{"+12.3e-1", ".", A::Read, 123,    "1.23"},
    AmountCase{".",        ".", A::Read, 0,      "0"},
    AmountCase{"1,5",      ",", A::Read, 150,    "1.5"},
    AmountCase{"1.5",      ",", A::Invalid, 0,   ""},
    AmountCase{"12a",      ".", A::Invalid, 0,   ""},
    AmountCase{"",         ".", A::Empty, 0,     ""},
    // The largest accepted, and one cent past it (or rounding to it).
    AmountCase{"9999999999999.99",  ".", A::Read, 999999999999999, "9999999999999.99"},
    AmountCase{"10000000000000",    ".", A::TooLarge, 0, ""},
    AmountCase{"9999999999999.995", ".", A::TooLarge, 0, ""},
    AmountCase{"-1e400",            ".", A::TooLarge, 0, ""},
    AmountCase{"1e-400",            ".", A::Read, 0,     "0"}));
// clang-format on

// Asking a figure or a row for what it does not have is a fault of the
// caller, caught where it happens.
TEST(Preconditions, Checked)
{
    EXPECT_THROW(calc::Money::exact(1).wholeCents(), std::logic_error);
    EXPECT_THROW(calc::Money::cents(1).exactYuan(), std::logic_error);
    EXPECT_THROW((void)(calc::Money::cents(1) < calc::Money::exact(2)), std::logic_error);
    const Loan l = loan(kSmall);
    const calc::Schedule s = *calc::buildSchedule(Equal, Cents, l.inputs, l.figures).schedule;
    EXPECT_THROW(s.row(0), std::out_of_range);
    EXPECT_THROW(s.row(13), std::out_of_range);
    EXPECT_EQ(calc::formatMoney(s.row(12).balance, "."), "0.00");
    // A loan of no periods has no rows to ask for.
    calc::TLoanInputs none = l.inputs;
    none.Periods = -1;
    const calc::ScheduleOutcome empty = calc::buildSchedule(Equal, Exact, none, l.figures, calc::Rate{0, 0, 1});
    ASSERT_TRUE(empty.schedule);
    EXPECT_FALSE(empty.schedule->tabulated());
    EXPECT_THROW(empty.schedule->row(1), std::out_of_range);
}

}  // namespace
