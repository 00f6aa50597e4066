// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <set>

#include <gtest/gtest.h>

#include "calc/core/errors.h"
#include "calc/core/loan.h"

namespace {

using calc::BoxText;
using calc::LoanTexts;
using calc::PlanOutcome;

using Plan = PlanOutcome (*)(const LoanTexts&, calc::TLoanInputs&, const std::string&);

// Gives each call its own TLoanInputs and discards it afterwards, so no state passes from one run
// to the next and the tests judge a plan by its returned outcome alone.
PlanOutcome run(Plan plan, const LoanTexts& texts, const std::string& sep = ".")
{
    calc::TLoanInputs inputs;
    return plan(texts, inputs, sep);
}

}  // namespace

namespace calc {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in BoxText's own
// namespace, which is why the unnamed namespace is closed around it. A failed comparison then
// prints "Edit6=350000.00".
void PrintTo(const BoxText& b, std::ostream* os)
{
    *os << "Edit" << b.box << "=" << b.text;
}
}  // namespace calc

namespace {

// Pairs the texts with box numbers in writing order. A list shorter than the order describes a
// plan that stopped early: three texts with kEqualOrder give boxes 5, 6 and 7 and nothing more.
std::vector<BoxText> boxes(std::initializer_list<int> order, std::vector<std::string> texts)
{
    std::vector<BoxText> out;
    auto it = texts.begin();
    for (int box : order) {
        if (it == texts.end())
            break;
        out.push_back({box, *it++});
    }
    return out;
}

// Writing orders.
const std::initializer_list<int> kEqualOrder{5, 6, 7, 8, 10, 9};
// Boxes 14 and 15 come last, after 16 to 18. The order counts, since the outcome is compared as a
// vector, position by position.
const std::initializer_list<int> kDecreasingOrder{11, 12, 13, 16, 17, 18, 14, 15};

struct PlanCase {
    LoanTexts texts;
    std::vector<std::string> shown;  // in writing order
};

class EqualInstalmentTest : public testing::TestWithParam<PlanCase> {};

TEST_P(EqualInstalmentTest, BoxTexts)
{
    const PlanOutcome out = run(calc::equalInstalmentPlan, GetParam().texts);
    EXPECT_FALSE(out.notice);
    // The streamed part is evaluated only when the check fails, which is exactly when there is an
    // error to dereference.
    EXPECT_FALSE(out.error) << *out.error;
    // Compares the number of boxes, their order and their texts at once, so a missing or extra box
    // fails as well.
    EXPECT_EQ(out.boxes, boxes(kEqualOrder, GetParam().shown));
}

// Edit5, Edit6, Edit7, Edit8, Edit10, Edit9.
// clang-format off
INSTANTIATE_TEST_SUITE_P(WorkedExamples, EqualInstalmentTest, testing::Values(
    PlanCase{{"5000", "100", "7", "240"}, {"500000.00", "350000.00", "150000.00", "2317.59", "706220.64", "206220.64"}},
    PlanCase{{"5000", "100", "7", "12"}, {"500000.00", "350000.00", "150000.00", "29969.03", "509628.42", "9628.42"}},
    PlanCase{{"5000", "100", "7", "1"}, {"500000.00", "350000.00", "150000.00", "351470.00", "501470.00", "1470.00"}},
    PlanCase{{"5000", "100", "9", "240"}, {"500000.00", "450000.00", "50000.00", "2979.75", "765140.82", "265140.82"}},
    PlanCase{{"5000", "100", "0", "12"}, {"500000.00", "0.00", "500000.00", "0.00", "500000.00", "0.00"}},
    PlanCase{{"8888.88", "89.5", "7", "240"}, {"795554.76", "556000.00", "239554.76", "3681.65", "1123150.97", "327596.21"}},
    // The double product lies just below 832500: the loan is 665000, not 666000.
    PlanCase{{"12500", "66.6", "8", "240"}, {"832500.00", "665000.00", "167500.00", "4403.41", "1224319.21", "391819.21"}},
    // A pasted negative ratio passes its check.
    PlanCase{{"5000", "100", "-5", "1"}, {"500000.00", "-250000.00", "750000.00", "-251050.00", "498950.00", "-1050.00"}},
    // The last period count whose growth still fits a double.
    PlanCase{{"5000", "100", "7", "169350"}, {"500000.00", "350000.00", "150000.00", "1470.00", "249094500.00", "248594500.00"}}));
// clang-format on

class DecreasingTest : public testing::TestWithParam<PlanCase> {};

// The figures of a row can be checked by hand. For 350000 over 240 periods, each repays 1458.33;
// the first adds 350000 × 0.0042 = 1470, giving 2928.33. The decrease is 1470 ÷ 240 = 6.125, and
// the interest is 6.125 × (1 + ... + 240) = 6.125 × 28920 = 177135.
TEST_P(DecreasingTest, BoxTexts)
{
    const PlanOutcome out = run(calc::decreasingPlan, GetParam().texts);
    EXPECT_FALSE(out.notice);
    EXPECT_FALSE(out.error) << *out.error;
    EXPECT_EQ(out.boxes, boxes(kDecreasingOrder, GetParam().shown));
}

// Edit11, Edit12, Edit13, Edit16, Edit17, Edit18, Edit14, Edit15.
// clang-format off
INSTANTIATE_TEST_SUITE_P(WorkedExamples, DecreasingTest, testing::Values(
    // The decrease is 6.125 exactly, but its double lies just below.
    PlanCase{{"5000", "100", "7", "240"}, {"500000.00", "350000.00", "150000.00", "2928.33", "1464.46", "6.12", "177135.00", "677135.00"}},
    PlanCase{{"5000", "100", "7", "12"}, {"500000.00", "350000.00", "150000.00", "30636.67", "29289.17", "122.50", "9555.00", "509555.00"}},
    PlanCase{{"5000", "100", "7", "1"}, {"500000.00", "350000.00", "150000.00", "351470.00", "351470.00", "1470.00", "1470.00", "501470.00"}},
    PlanCase{{"5000", "100", "9", "240"}, {"500000.00", "450000.00", "50000.00", "3765.00", "1882.88", "7.88", "227745.00", "727745.00"}},
    PlanCase{{"5000", "100", "0", "12"}, {"500000.00", "0.00", "500000.00", "0.00", "0.00", "0.00", "0.00", "500000.00"}},
    PlanCase{{"8888.88", "89.5", "7", "240"}, {"795554.76", "556000.00", "239554.76", "4651.87", "2326.40", "9.73", "281391.60", "1076946.36"}},
    PlanCase{{"5000", "100", "7", "-12"}, {"500000.00", "350000.00", "150000.00", "-27696.67", "-29289.17", "-122.50", "0.00", "500000.00"}}));
// clang-format on

// Extended intermediates: plain double would show a decrease of 3.32.
TEST(ExtendedPrecision, DecreaseOfThreeThirtyThree)
{
    // 15210.66 × 63 = 958271.58, a tenth of it is 95827.158, and the cut to whole thousands leaves
    // 95000. The decrease is 95000 ÷ 120 × 0.0042 = 3.325, a tie, so the slightest error below it
    // changes the last digit shown.
    const PlanOutcome out = run(calc::decreasingPlan, {"15210.66", "63", "1", "120"});
    // An assertion rather than an expectation: if the plan stopped early, the index below would
    // read past the end of the vector.
    ASSERT_EQ(out.boxes.size(), 8u);
    EXPECT_EQ(out.boxes[5], (BoxText{18, "3.33"}));
}

TEST(LocaleSeparator, CommaInAndOut)
{
    // The same loan as the 8888.88 row of the worked examples, so the figures must match it digit
    // for digit and differ only in the separator.
    const PlanOutcome out = run(calc::equalInstalmentPlan, {"8888,88", "89,5", "7", "240"}, ",");
    EXPECT_EQ(out.boxes,
              boxes(kEqualOrder, {"795554,76", "556000,00", "239554,76", "3681,65", "1123150,97", "327596,21"}));
    // Once the comma is the separator, a point is refused instead of being taken as a second
    // spelling. The ratio is written without a separator so that the unit price is the only text
    // at fault.
    EXPECT_EQ(*run(calc::equalInstalmentPlan, {"8888.88", "89", "7", "240"}, ",").error,
              "'8888.88' is not a valid floating point value");
}

// The two figures that 32-bit integers would wrap.
TEST(WideIntegers, PeriodSumBeyond32Bits)
{
    // 1 + ... + 70000 = 2,450,035,000 does not fit 32 bits.
    const PlanOutcome out = run(calc::decreasingPlan, {"5000", "100", "7", "70000"});
    // The decrease is 5 × 0.0042 = 0.021, and 0.021 × 2,450,035,000 = 51,450,735. A sum wrapped to
    // 32 bits would be negative and spoil both totals, while the first five boxes would not show
    // it.
    EXPECT_EQ(out.boxes, boxes(kDecreasingOrder, {"500000.00", "350000.00", "150000.00", "1475.00", "5.02", "0.02",
                                                  "51450735.00", "51950735.00"}));
}

TEST(WideIntegers, LoanAmountBeyond32Bits)
{
    // Borrowed 2,147,483,900 is the largest that 32 bits hold after the cut...
    EXPECT_EQ(run(calc::equalInstalmentPlan, {"2147483900", "1", "5", "1"}).boxes[1], (BoxText{6, "1073741000.00"}));
    // Half of 4294967800 is 2147483900, which is above the 32-bit limit of 2147483647; cut to
    // whole thousands it is 2147483000, just below.
    EXPECT_EQ(run(calc::equalInstalmentPlan, {"4294967800", "1", "5", "1"}).boxes[1], (BoxText{6, "2147483000.00"}));
    // ...and these are the true figures where a 32-bit amount would wrap.
    EXPECT_EQ(run(calc::equalInstalmentPlan, {"1000000000", "3", "9", "1"}).boxes[1], (BoxText{6, "2700000000.00"}));
    // The same amount below zero, through the other plan, whose loan box is 12 instead of 6.
    EXPECT_EQ(run(calc::decreasingPlan, {"-1000000000", "3", "9", "1"}).boxes[1], (BoxText{12, "-2700000000.00"}));
    // 9e18 still fits a signed 64-bit integer, whose limit is about 9.22e18. Ten times as much is
    // refused as an invalid operation in the error cases below. An amount of this size is shown in
    // exponent form.
    EXPECT_EQ(run(calc::equalInstalmentPlan, {"1e18", "10", "9", "1"}).boxes[1], (BoxText{6, "9E18"}));
}

struct ErrorCase {
    // Also selects the writing order that the test expects, so a row does not have to name it.
    Plan plan;
    LoanTexts texts;
    std::vector<std::string> shown;  // boxes written before the error
    std::string error;
};

class PlanErrorTest : public testing::TestWithParam<ErrorCase> {};

// A plan that fails keeps what it had already written. Both the message and the boxes filled
// before it are checked, so moving a calculation ahead of a write, or behind it, shows up here.
TEST_P(PlanErrorTest, StopsAfterTheBoxesAlreadyWritten)
{
    const ErrorCase& c = GetParam();
    const PlanOutcome out = run(c.plan, c.texts);
    EXPECT_FALSE(out.notice);
    // An outcome without an error compares unequal to any string, so a plan that wrongly succeeds
    // fails here too.
    EXPECT_EQ(out.error, c.error);
    // With an empty list of texts this expects no boxes at all, as for failures in parsing or in
    // the common figures.
    EXPECT_EQ(out.boxes, boxes(c.plan == calc::equalInstalmentPlan ? kEqualOrder : kDecreasingOrder, c.shown));
}

// Price, loan and down payment for 5000 × 100 at ratio 7. They are the first three boxes of both
// orders, so one list serves both plans when the failure comes after them.
const std::vector<std::string> kCommon{"500000.00", "350000.00", "150000.00"};
// With ratio 0 nothing is borrowed and the down payment is the whole price. Over zero periods the
// two plans then report different errors, as the rows below show.
const std::vector<std::string> kNoLoan{"500000.00", "0.00", "500000.00"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PlanErrorTest, testing::Values(
    ErrorCase{calc::equalInstalmentPlan, {"5000", "100", "7", "0"}, kCommon, calc::kDivisionByZero},
    ErrorCase{calc::equalInstalmentPlan, {"5000", "100", "0", "0"}, kNoLoan, calc::kDivisionByZero},
    ErrorCase{calc::equalInstalmentPlan, {"5000", "100", "7", "-12"}, kCommon, calc::kDivisionByZero},
    ErrorCase{calc::equalInstalmentPlan, {"5000", "100", "7", "169351"}, kCommon, calc::kOverflow},
    ErrorCase{calc::equalInstalmentPlan, {"5000", "100", "7", "2147483647"}, kCommon, calc::kOverflow},
    ErrorCase{calc::decreasingPlan, {"5000", "100", "7", "0"}, kCommon, calc::kDivisionByZero},
    ErrorCase{calc::decreasingPlan, {"5000", "100", "0", "0"}, kNoLoan, calc::kInvalidOperation},
    // Failures before any box: the common figures and the parse.
    ErrorCase{calc::equalInstalmentPlan, {"1e200", "1e200", "7", "1"}, {}, calc::kOverflow},
    ErrorCase{calc::decreasingPlan, {"1e19", "10", "9", "1"}, {}, calc::kInvalidOperation},
    ErrorCase{calc::decreasingPlan, {"-1e19", "10", "9", "1"}, {}, calc::kInvalidOperation},
    ErrorCase{calc::decreasingPlan, {"1e400", "1", "7", "1"}, {}, calc::kOverflow},
    ErrorCase{calc::decreasingPlan, {"5000", "100", "7", "1.5"}, {}, "'1.5' is not a valid integer value"}));
// clang-format on

TEST(PlanNotice, NothingWritten)
{
    // With all four texts blank, the notice must be the one about the unit price, and a notice
    // comes without boxes and without an error.
    const PlanOutcome out = run(calc::decreasingPlan, {"", "", "", ""});
    EXPECT_EQ(out.notice, calc::kNoUnitPrice);
    EXPECT_TRUE(out.boxes.empty());
    EXPECT_FALSE(out.error);
}

}  // namespace

namespace {

// Whatever is pasted into a box, a click ends in a notice, one of the errors
// the user is told about, or results.
class BadInputTest : public testing::TestWithParam<std::string> {};

TEST_P(BadInputTest, EndsInANoticeAListedErrorOrResults)
{
    const std::string& bad = GetParam();
    // Here box is an index into the four typed texts, not an Edit number as in BoxText.
    for (int box = 0; box < 4; ++box) {
        // Rebuilt on every pass, so exactly one text is bad and the other three stay valid.
        std::array<std::string, 4> texts{"5000", "100", "7", "240"};
        texts[static_cast<std::size_t>(box)] = bad;
        const LoanTexts loan{texts[0], texts[1], texts[2], texts[3]};
        for (Plan plan : {calc::equalInstalmentPlan, calc::decreasingPlan}) {
            const PlanOutcome out = run(plan, loan);
            if (out.notice) {
                EXPECT_TRUE(out.boxes.empty());
                // A notice is a complete ending, so the checks on errors and results do not apply.
                continue;
            }
            if (out.error) {
                // Both messages quote the bad text, because it may land in a decimal field or in
                // the integer one. A message quoting one of the three valid texts is not in the
                // set and would fail.
                const std::set<std::string> listed{calc::kDivisionByZero, calc::kInvalidOperation, calc::kOverflow,
                                                   calc::invalidFloatMessage(bad), calc::invalidIntegerMessage(bad)};
                EXPECT_TRUE(listed.count(*out.error)) << *out.error;
            }
            // Runs after an error as well, over the boxes written before it. Requiring a digit
            // catches texts such as "inf" or "nan", which a figure out of range could otherwise
            // leave in a box.
            for (const BoxText& b : out.boxes)
                EXPECT_NE(b.text.find_first_of("0123456789"), std::string::npos) << b.text;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pasted, BadInputTest, testing::Values(
    std::string(5000, '9'),
    "0." + std::string(5000, '0') + "1",
    std::string(3000, '1') + "e-2990",
    "1e99999999999999999999999999",
    "-1e-99999999999999999999999999",
    std::string("\x01\x02\x7f", 3),
    std::string("12\0" "3", 4),
    "\xd9\xa1\xd9\xa2",  // Arabic-Indic digits
    "\xef\xbc\x91",      // a full-width digit
    "\xff\xfe",          // not UTF-8 at all
    "-", "+", ".", "e", "-e-", "$", "0x", "$-1", "--5", "+-5",
    "9223372036854775808", "-2147483648", "$80000000"));
// clang-format on

}  // namespace
