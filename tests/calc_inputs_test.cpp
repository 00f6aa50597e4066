// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "calc/core/errors.h"
#include "calc/core/loan.h"

namespace {

using calc::LoanTexts;
using calc::TLoanInputs;

// Sentinel record: a failed check must leave it exactly as it was.
const TLoanInputs kBefore{1.5, 2.5, 3, 4};

// Exact equality is intended, doubles included: an untouched field must still hold the sentinel's
// value, and a parsed one the same double as the literal.
bool same(const TLoanInputs& a, const TLoanInputs& b)
{
    return a.UnitPrice == b.UnitPrice && a.Area == b.Area && a.Ratio == b.Ratio && a.Periods == b.Periods;
}

struct CheckCase {
    LoanTexts texts;
    const char* notice;  // nullptr: the checks pass
};

class CheckOrderTest : public testing::TestWithParam<CheckCase> {};

// Several boxes may be wrong at once, and the notice must be that of the first in order: a ratio
// of 10 with no periods gives the ratio's notice. A failed check returns false rather than
// throwing.
TEST_P(CheckOrderTest, FirstFailedCheckGivesItsNotice)
{
    const CheckCase& c = GetParam();
    TLoanInputs inputs = kBefore;
    std::string notice;
    const bool ok = calc::ReadLoanInputs(c.texts, inputs, ".", notice);
    if (c.notice) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(notice, c.notice);
        EXPECT_TRUE(same(inputs, kBefore));
    } else {
        // Only acceptance is tested here; the stored values are compared in StoresParsedValues.
        EXPECT_TRUE(ok) << notice;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CheckOrderTest, testing::Values(
    CheckCase{{"", "", "", ""}, calc::kNoUnitPrice},
    CheckCase{{"5000", "", "", ""}, calc::kNoArea},
    CheckCase{{"5000", "100", "", ""}, calc::kNoRatio},
    CheckCase{{"5000", "100", "10", ""}, calc::kRatioTooLarge},
    CheckCase{{"5000", "100", "2147483647", "240"}, calc::kRatioTooLarge},
    CheckCase{{"5000", "100", "7", ""}, calc::kNoPeriods},
    // A text of blanks is not empty: it passes its own check.
    CheckCase{{" ", " ", " 9", ""}, calc::kNoPeriods},
    CheckCase{{"5000", "100", "9", "240"}, nullptr},
    CheckCase{{"5000", "100", "09", "0"}, nullptr},
    CheckCase{{"5000", "100", " 7", "240"}, nullptr},
    CheckCase{{"5000", "100", "-5", "240"}, nullptr}));
// clang-format on

TEST(ReadLoanInputs, StoresParsedValues)
{
    TLoanInputs inputs;
    std::string notice;
    // A leading zero does not change the ratio, and a $ marks hexadecimal: $F0 is 15 × 16 = 240.
    ASSERT_TRUE(calc::ReadLoanInputs({"8888.88", "89.5", "09", "$F0"}, inputs, ".", notice));
    EXPECT_TRUE(same(inputs, {8888.88, 89.5, 9, 240}));
}

struct ConversionCase {
    LoanTexts texts;
    std::string message;
    TLoanInputs after;  // fields parsed before the failing one hold new values
};

class ConversionErrorTest : public testing::TestWithParam<ConversionCase> {};

// A text that passes the checks but cannot be converted throws instead of returning false, and
// nothing is rolled back.
TEST_P(ConversionErrorTest, ThrowsWithWholeTextAndKeepsEarlierFields)
{
    const ConversionCase& c = GetParam();
    TLoanInputs inputs = kBefore;
    std::string notice;
    try {
        calc::ReadLoanInputs(c.texts, inputs, ".", notice);
        // Reached only if nothing was thrown, so a silent success cannot pass the test.
        FAIL() << "no error";
    } catch (const calc::CalcError& e) {
        EXPECT_EQ(e.message(), c.message);
    }
    // Fields are stored one by one, so the record shows how far reading got. With 12x as periods
    // the first three are new and periods keeps the sentinel's 4. With a bad area only the price
    // is new: the ratio, though already parsed at its check, is still 3.
    EXPECT_TRUE(same(inputs, c.after));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ConversionErrorTest, testing::Values(
    // The ratio is parsed at its check, before the periods box is looked at.
    ConversionCase{{"5000", "100", "7 ", ""}, "'7 ' is not a valid integer value", kBefore},
    ConversionCase{{" ", "100", "7", "240"}, "' ' is not a valid floating point value", kBefore},
    ConversionCase{{"1.2.3", "100", "7", "240"}, "'1.2.3' is not a valid floating point value", kBefore},
    ConversionCase{{"123", " 1.2.3 ", "7", "240"}, "' 1.2.3 ' is not a valid floating point value",
                   {123, 2.5, 3, 4}},
    ConversionCase{{"123", "45", "7", "12x"}, "'12x' is not a valid integer value", {123, 45, 7, 4}},
    ConversionCase{{"123", "1e400", "7", "1"}, calc::kOverflow, {123, 2.5, 3, 4}}));
// clang-format on

}  // namespace
