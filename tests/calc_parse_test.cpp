// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "calc/core/errors.h"
#include "calc/core/parse.h"

namespace {

// Expected outcome: a value, or the message of the error.
struct DecimalCase {
    const char* text;
    const char* sep;
    // An empty value means the row expects an error; when a value is set, the error text is
    // ignored, because expected() looks at the value first.
    std::optional<double> value;
    // Null stands for the invalid-text message built from the row's own text, so rows name a
    // message here only when they expect a different one, such as the overflow of "1e309".
    const char* error = nullptr;
};

// Turns a returned number or a caught CalcError into one string, so a single EXPECT_EQ covers
// success, failure and the wrong message alike. Exceptions of other types pass through and fail
// the test.
std::string outcome(const std::function<double()>& parse)
{
    try {
        const double v = parse();
        char buf[64];
        // Seventeen significant digits tell any two different doubles apart, so comparing strings
        // is as strict as comparing values. It is stricter for zero: 0.0 == -0.0 holds, but "-."
        // must give "-0 (neg)" and "." must give "0".
        std::snprintf(buf, sizeof buf, "%.17g%s", v, std::signbit(v) ? " (neg)" : "");
        return buf;
    } catch (const calc::CalcError& e) {
        return "error: " + e.message();
    }
}

// Builds the wanted string by running the wanted result through outcome(), so both sides of a
// comparison share one number format and one error prefix.
std::string expected(std::optional<double> value, const std::string& error)
{
    return outcome([&]() -> double {
        if (value)
            return *value;
        // Caught inside outcome(), which adds the same "error: " prefix that a real parse failure
        // gets.
        throw calc::CalcError(error);
    });
}

class DecimalRuleTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalRuleTest, Parses)
{
    const DecimalCase& c = GetParam();
    // The message quotes the text exactly as typed, blanks included, so the row "   " expects all
    // three of them back.
    const std::string error = c.error ? c.error : calc::invalidFloatMessage(c.text);
    EXPECT_EQ(outcome([&] { return calc::parseDecimal(c.text, c.sep); }), expected(c.value, error));
}

const std::string kThousandZeros(1000, '0');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DecimalRuleTest, testing::Values(
    DecimalCase{"8888.88", ".", 8888.88},
    DecimalCase{"15210.66", ".", 15210.66},
    DecimalCase{"66.6", ".", 66.6},
    DecimalCase{".", ".", 0.0},
    DecimalCase{"-.", ".", -0.0},
    DecimalCase{"5.", ".", 5.0},
    DecimalCase{".5", ".", 0.5},
    DecimalCase{"1e", ".", 1.0},
    DecimalCase{"1E+", ".", 1.0},
    DecimalCase{"2e3", ".", 2000.0},
    DecimalCase{"25E-2", ".", 0.25},
    DecimalCase{"+3", ".", 3.0},
    DecimalCase{"   12", ".", 12.0},
    DecimalCase{"12   ", ".", 12.0},
    DecimalCase{"007.50", ".", 7.5},
    DecimalCase{"3.14159265358979323846264338327950288419716939937510", ".", 3.141592653589793},
    DecimalCase{"1e-400", ".", 0.0},
    DecimalCase{"1e-99999999999999", ".", 0.0},
    DecimalCase{"1,5", ",", 1.5},
    DecimalCase{",", ",", 0.0},
    // Invalid texts: the message names the whole text.
    DecimalCase{"1.2.3", ".", std::nullopt},
    DecimalCase{"1,000", ".", std::nullopt},
    DecimalCase{"1.5", ",", std::nullopt},
    DecimalCase{"12a", ".", std::nullopt},
    DecimalCase{"0x10", ".", std::nullopt},
    DecimalCase{"-", ".", std::nullopt},
    DecimalCase{"   ", ".", std::nullopt},
    DecimalCase{"\t5", ".", std::nullopt},
    DecimalCase{"5\n", ".", std::nullopt},
    DecimalCase{"1 2", ".", std::nullopt},
    DecimalCase{"--1", ".", std::nullopt},
    DecimalCase{"１２", ".", std::nullopt},
    // Beyond the extended range: invalid; inside it but beyond double: overflow.
    DecimalCase{"1e5000", ".", std::nullopt},
    DecimalCase{"1e999999999999999999999", ".", std::nullopt},
    DecimalCase{"1e309", ".", std::nullopt, calc::kOverflow},
    // The edge of the extended range itself (largest about 1.1897e4932).
    DecimalCase{"1.1897e4932", ".", std::nullopt, calc::kOverflow},
    DecimalCase{"1.1898e4932", ".", std::nullopt},
    DecimalCase{"-2e400", ".", std::nullopt, calc::kOverflow},
    DecimalCase{"1.7976931348623157e308", ".", 1.7976931348623157e308}));
// clang-format on

TEST(DecimalRule, ThousandsOfDigits)
{
    // The digits alone make 1e1000, far beyond a double, and the exponent brings them back to 1.
    // Rounding to double before applying the exponent would overflow here.
    EXPECT_EQ(calc::parseDecimal("1" + kThousandZeros + "e-1000", "."), 1.0);
    // This is 1e-1001, below the smallest positive double, so it becomes zero and is not an error.
    EXPECT_EQ(calc::parseDecimal("0." + kThousandZeros + "1", "."), 0.0);
    // 1e6000 lies past even the extended range, so the text counts as invalid, as "1e5000" does,
    // and the message must carry all 6001 characters.
    const std::string huge = "1" + std::string(6000, '0');
    EXPECT_EQ(outcome([&] { return calc::parseDecimal(huge, "."); }),
              expected(std::nullopt, calc::invalidFloatMessage(huge)));
}

struct IntegerCase {
    const char* text;
    // Empty means the text is refused. Numbers out of range get the same invalid-integer message
    // as malformed text: "2147483648" is refused just like "$G".
    std::optional<std::int32_t> value;
};

class IntegerRuleTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerRuleTest, Parses)
{
    const IntegerCase& c = GetParam();
    // A double holds every 32-bit integer exactly, so the cast lets integers share outcome()
    // without two different results looking alike.
    const auto run = [&] { return static_cast<double>(calc::parseInteger(c.text)); };
    const std::optional<double> value = c.value ? std::optional<double>(*c.value) : std::nullopt;
    EXPECT_EQ(outcome(run), expected(value, calc::invalidIntegerMessage(c.text)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, IntegerRuleTest, testing::Values(
    IntegerCase{"7", 7},
    IntegerCase{"09", 9},
    IntegerCase{"   7", 7},
    IntegerCase{"+7", 7},
    IntegerCase{"-5", -5},
    IntegerCase{"2147483647", 2147483647},
    IntegerCase{"-2147483648", -2147483647 - 1},
    IntegerCase{"$FF", 255},
    IntegerCase{"$ffffffff", -1},
    IntegerCase{"x10", 16},
    IntegerCase{"X10", 16},
    IntegerCase{"0x10", 16},
    IntegerCase{"0X7FFFFFFF", 2147483647},
    IntegerCase{"-$1", -1},
    IntegerCase{"$00000000FF", 255},
    IntegerCase{"7 ", std::nullopt},
    IntegerCase{"", std::nullopt},
    IntegerCase{"   ", std::nullopt},
    IntegerCase{"-", std::nullopt},
    IntegerCase{"2147483648", std::nullopt},
    IntegerCase{"-2147483649", std::nullopt},
    IntegerCase{"99999999999999999999999", std::nullopt},
    IntegerCase{"$100000000", std::nullopt},
    IntegerCase{"$", std::nullopt},
    IntegerCase{"0x", std::nullopt},
    IntegerCase{"$G", std::nullopt},
    IntegerCase{"1.0", std::nullopt},
    IntegerCase{"1e3", std::nullopt},
    IntegerCase{"\t7", std::nullopt}));
// clang-format on

}  // namespace
