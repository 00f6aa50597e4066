// SPDX-License-Identifier: GPL-3.0-or-later
// Rate changes, repricing by date and repeated prepayments.
#include <optional>

#include <gtest/gtest.h>

#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"
#include "calc/scenario/summary.h"
#include "calc/schedule/schedule.h"
#include "calc_support.h"

namespace {

std::string payment(const calc::Schedule& s, std::int64_t k)
{
    return rowTexts(s, k)[1];
}

// 120,000 over 12 months at 12 % a year, 6 % from period 7, worked by hand
// (whole cents, halves up):
//   等额法: 10,661.85 a month; the balance after 6 periods is 61,790.56, its
//     annuity over 6 periods at 0.5 % is 10,479.40; the last period repays
//     10,427.24 and pays 10,479.38.
//   递减法: 10,000 of principal a month; period 6 pays 10,700, period 7
//     60,000 × 0.5 % more, 10,300; interest 5,700 + 1,050.
//   With 30,000 repaid after period 6:
//     减少月供: the annuity of 31,790.56 over 6 periods at 0.5 %, 5,391.53;
//     缩短年限: at 1 % the kept payment would end the loan in period 10, so
//       the annuity over periods 7…10 at 0.5 %, 8,047.23, period 10 repaying
//       the rest (8,047.24).
struct ByHandCase {
    Plan plan;
    ScheduleMode mode;
    std::optional<PrepaymentEffect> prepaid;  // 30,000 after period 6
    std::int64_t periods;
    const char* payment6;
    const char* payment7;
    const char* lastPayment;
    const char* centsInterest;
};

class RateChangeByHandTest : public testing::TestWithParam<ByHandCase> {};

TEST_P(RateChangeByHandTest, NewPaymentFromThePeriodOn)
{
    const ByHandCase& c = GetParam();
    const ScheduleMode mode = c.mode;
    calc::ScenarioTexts texts = annual("12");
    texts.rateChanges = {{"7", "6"}};
    if (c.prepaid) {
        texts.prepayments = {{"6", "30000"}};
        texts.effect = *c.prepaid;
    }
    const calc::ScenarioOutcome s = scenario(c.plan, mode, loan(kSmall), texts);
    const calc::Schedule& rows = built(s).schedule;
    EXPECT_EQ(rows.periods(), c.periods);
    EXPECT_EQ(payment(rows, 6), c.payment6);
    EXPECT_EQ(payment(rows, 7), c.payment7);
    EXPECT_EQ(payment(rows, rows.periods()), c.lastPayment);
    EXPECT_EQ(rowTexts(rows, rows.periods())[4], "0.00");
    EXPECT_TRUE(rows.hasRateChanges());
    EXPECT_EQ(calc::rateText(rows, 6, "."), "12%");
    EXPECT_EQ(calc::rateText(rows, 7, "."), "6%");
    if (mode == Cents) {
        EXPECT_EQ(calc::formatCents(rows.totals().interest.wholeCents(), "."), c.centsInterest);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Loan120000, RateChangeByHandTest, testing::Values(
    ByHandCase{Equal,      Cents, std::nullopt, 12, "10661.85", "10479.40", "10479.38", "6847.48"},
    ByHandCase{Equal,      Cents, Lower,        12, "10661.85", "5391.53",  "5391.55",  "6320.30"},
    ByHandCase{Equal,      Cents, Shorten,      10, "10661.85", "8047.23",  "8047.24",  "6160.03"},
    ByHandCase{Decreasing, Cents, std::nullopt, 12, "10700.00", "10300.00", "10050.00", "6750.00"},
    // Exact mode re-amortises the exact balance (61,790.5596…): a cent less.
    ByHandCase{Equal,      Exact, std::nullopt, 12, "10661.85", "10479.39", "10479.39", ""},
    ByHandCase{Equal,      Exact, Lower,        12, "10661.85", "5391.53",  "5391.53",  ""},
    ByHandCase{Equal,      Exact, Shorten,      10, "10661.85", "8047.23",  "8047.23",  ""},
    ByHandCase{Decreasing, Exact, std::nullopt, 12, "10700.00", "10300.00", "10050.00", ""}));
// clang-format on

// A change to the rate in force, or a change after the loan has ended,
// changes nothing, row for row.
TEST(RateChange, ToTheSameRateChangesNothing)
{
    const Loan l = loan(kUsual);
    for (Plan plan : {Equal, Decreasing})
        for (ScheduleMode mode : {Exact, Cents})
            for (PrepaymentEffect effect : {Shorten, Lower}) {
                calc::ScenarioTexts plain = annual("4.9");
                plain.prepayments = {{"24", "100000"}};
                plain.effect = effect;
                calc::ScenarioTexts same = plain;
                same.rateChanges = {{"25", "4.90"}, {"100", "4.9"}};
                const calc::Schedule a = built(scenario(plan, mode, l, plain)).schedule;
                const calc::Schedule b = built(scenario(plan, mode, l, same)).schedule;
                ASSERT_EQ(a.periods(), b.periods());
                EXPECT_FALSE(b.hasRateChanges());
                for (std::int64_t k = 1; k <= a.periods(); ++k)
                    ASSERT_EQ(rowTexts(a, k), rowTexts(b, k)) << k;
            }
}

// Two changes from the same period: the buyer is asked which one holds.
TEST(RateChange, TwoChangesFromTheSamePeriodAreRefused)
{
    const Loan l = loan(kSmall);
    calc::ScenarioTexts twice = annual("12");
    twice.rateChanges = {{"7", "3"}, {"7", "6"}};
    calc::ScenarioTerms t;
    std::string notice;
    EXPECT_FALSE(calc::readScenarioTerms(twice, l.inputs, l.figures, ".", t, notice));
    EXPECT_EQ(notice, "第2次利率调整与第1次利率调整都从第7期起，请删去其中一次");
}

// LPR changes keep the 基点; a combined loan's changes go to the part they
// name, and the other part runs as without them.
TEST(RateChange, EachPartItsOwn)
{
    const Loan l = loan(kUsual);
    calc::ScenarioTexts base = lpr("3.5", "-30");
    base.combined = true;
    base.providentAmount = "100000";
    base.providentRate = "3.1";
    calc::ScenarioTexts changed = base;
    changed.rateChanges = {{"13", "3.3"}, {"25", "2.85", true}};
    const calc::ScenarioTerms t = terms(changed, l);
    ASSERT_EQ(t.rateChanges.size(), 2u);
    EXPECT_EQ(calc::percentText(calc::annualPercent(t.rateChanges[0].rate), "."), "3");  // 3.3 − 0.3
    for (ScheduleMode mode : {Exact, Cents}) {
        const calc::ScenarioOutcome a = scenario(Equal, mode, l, base);
        const calc::ScenarioOutcome b = scenario(Equal, mode, l, changed);
        EXPECT_EQ(calc::rateText(built(b).schedule, 12, "."), "3.2%/3.1%");
        EXPECT_EQ(calc::rateText(built(b).schedule, 13, "."), "3%/3.1%");
        EXPECT_EQ(calc::rateText(built(b).schedule, 25, "."), "3%/2.85%");
        EXPECT_EQ(calc::rateText(built(b).commercial->schedule, 25, "."), "3%");
        EXPECT_EQ(calc::rateText(built(b).provident->schedule, 24, "."), "3.1%");
        for (std::int64_t k = 1; k <= 24; ++k)
            ASSERT_EQ(rowTexts(built(a).provident->schedule, k), rowTexts(built(b).provident->schedule, k)) << k;
        EXPECT_NE(payment(built(a).provident->schedule, 25), payment(built(b).provident->schedule, 25));
        EXPECT_NE(payment(built(a).commercial->schedule, 13), payment(built(b).commercial->schedule, 13));
    }
}

// The saving is measured against the same rate path without prepayments.
TEST(RateChange, ComparisonKeepsTheRatePath)
{
    const Loan l = loan(kUsual);
    calc::ScenarioTexts without = annual("4.9");
    without.rateChanges = {{"13", "3.9"}};
    calc::ScenarioTexts with = without;
    with.prepayments = {{"24", "50000"}};
    for (ScheduleMode mode : {Exact, Cents}) {
        const calc::ScenarioOutcome a = scenario(Equal, mode, l, without);
        const calc::ScenarioOutcome b = scenario(Equal, mode, l, with);
        EXPECT_EQ(text(built(b).comparison->baselineInterest), text(built(a).schedule.totals().interest));
    }
}

// A row repeated every N periods m times is the same as m rows typed.
TEST(RepeatedPrepayment, SameAsTypedRows)
{
    const Loan l = loan(kUsual);
    calc::ScenarioTexts repeated = annual("4.9");
    repeated.prepayments = {{"12", "10000", false, "12", "5"}, {"100", "1000"}};
    calc::ScenarioTexts typed = annual("4.9");
    typed.prepayments = {{"12", "10000"}, {"24", "10000"}, {"36", "10000"},
                         {"48", "10000"}, {"60", "10000"}, {"100", "1000"}};
    const calc::ScenarioTerms t = terms(repeated, l);
    ASSERT_EQ(t.prepayments.size(), 6u);
    EXPECT_EQ(calc::prepaymentName(t.prepayments[4]), "第1笔提前还款第5次");
    EXPECT_EQ(calc::prepaymentName(t.prepayments[5]), "第2笔提前还款");
    for (Plan plan : {Equal, Decreasing})
        for (ScheduleMode mode : {Exact, Cents}) {
            const calc::Schedule a = built(scenario(plan, mode, l, repeated)).schedule;
            const calc::Schedule b = built(scenario(plan, mode, l, typed)).schedule;
            ASSERT_EQ(a.periods(), b.periods());
            for (std::int64_t k = 1; k <= a.periods(); ++k) {
                ASSERT_EQ(rowTexts(a, k), rowTexts(b, k)) << k;
                ASSERT_EQ(prepaymentText(a, k), prepaymentText(b, k)) << k;
            }
        }
}

// An occurrence above the balance is named with its row and its turn.
TEST(RepeatedPrepayment, RefusedOccurrenceNamed)
{
    const Loan l = loan(kSmall);
    calc::ScenarioTexts texts = annual("12");
    texts.prepayments = {{"2", "25000", false, "2", "3"}};
    const calc::ScenarioOutcome out = calc::buildPlan(Decreasing, Cents, l.inputs, l.figures, terms(texts, l), ".");
    // 10,000 of principal a month: 75,000 left after period 2, 30,000 after
    // period 4, 10,000 after period 6.
    ASSERT_TRUE(noticeOf(out));
    EXPECT_EQ(*noticeOf(out), "递减法：第1笔提前还款第3次的金额25000.00元大于第6期后的剩余本金10000.00元");
    EXPECT_EQ(out.refused()->field, (calc::ScenarioField{calc::ScenarioField::PrepaymentAmount, 0}));
}

// Repricing dates to periods, across year boundaries and the term's end.
struct RepricingCase {
    calc::RepricingBasis basis;
    calc::YearMonth first;
    std::int32_t year;
    std::int32_t periods;
    std::optional<std::int32_t> period;
};

class RepricingTest : public testing::TestWithParam<RepricingCase> {};

TEST_P(RepricingTest, FirstPaymentAfterTheDate)
{
    const RepricingCase& c = GetParam();
    EXPECT_EQ(calc::repricingPeriod(c.basis, c.first, c.year, c.periods), c.period);
}

constexpr auto January = calc::RepricingBasis::EveryJanuary;
constexpr auto Anniversary = calc::RepricingBasis::EveryAnniversary;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Dates, RepricingTest, testing::Values(
    RepricingCase{January,     {2027, 1},  2028, 360, 13},
    RepricingCase{January,     {2027, 1},  2029, 360, 25},
    RepricingCase{January,     {2027, 1},  2027, 360, std::nullopt},  // the loan's own first rate
    RepricingCase{January,     {2026, 12}, 2027, 360, 2},
    RepricingCase{January,     {2026, 11}, 2027, 360, 3},
    RepricingCase{January,     {2027, 1},  2029, 24,  std::nullopt},  // past the term
    RepricingCase{January,     {2027, 1},  2028, 13,  13},
    RepricingCase{Anniversary, {2027, 1},  2027, 360, 13},            // drawn in December 2026
    RepricingCase{Anniversary, {2027, 3},  2028, 360, 13},
    RepricingCase{Anniversary, {2027, 3},  2030, 360, 37},
    RepricingCase{Anniversary, {2027, 3},  2027, 360, std::nullopt}));
// clang-format on

// The years the panel gives turn into the periods of the worked example.
TEST(Repricing, YearsBecomePeriods)
{
    const Loan l = loan(kUsual);
    calc::ScenarioTexts texts = lpr("3.5", "-30");
    texts.repricing = January;
    texts.firstMonth = calc::YearMonth{2027, 1};
    texts.rateChanges = {{"2029", "3.1"}, {"2028", "3.3"}};
    const calc::ScenarioTerms t = terms(texts, l);
    ASSERT_EQ(t.rateChanges.size(), 2u);
    EXPECT_EQ(t.rateChanges[0].fromPeriod, 13);
    EXPECT_EQ(t.rateChanges[1].fromPeriod, 25);
}

// Every field that fails names itself.
struct NoticeCase {
    calc::ScenarioTexts texts;
    const char* notice;
    calc::ScenarioField field;
};

class RateChangeNoticeTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(RateChangeNoticeTest, NamesTheField)
{
    const Loan l = loan(kUsual);
    calc::ScenarioTerms t;
    std::string notice;
    calc::ScenarioField field;
    EXPECT_FALSE(calc::readScenarioTerms(GetParam().texts, l.inputs, l.figures, ".", t, notice, &field));
    EXPECT_EQ(notice, GetParam().notice);
    EXPECT_EQ(field, GetParam().field);
}

using T = calc::ScenarioTexts;
using F = calc::ScenarioField;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, RateChangeNoticeTest, testing::Values(
    NoticeCase{with([](T& t) { t.rateChanges = {{"", "4"}}; }), "没有输入第1次利率调整的期数", {F::RateChangeStart, 0}},
    NoticeCase{with([](T& t) { t.rateChanges = {{"13", "4"}, {"1", "4"}}; }),
               "第2次利率调整的期数必须在2到240之间", {F::RateChangeStart, 1}},
    NoticeCase{with([](T& t) { t.rateChanges = {{"241", "4"}}; }),
               "第1次利率调整的期数必须在2到240之间", {F::RateChangeStart, 0}},
    NoticeCase{with([](T& t) { t.rateChanges = {{"13", ""}}; }), "没有输入第1次利率调整的年利率", {F::RateChangeRate, 0}},
    NoticeCase{with([](T& t) { t.rateChanges = {{"13", "37"}}; }),
               "第1次利率调整的年利率必须在0%到36%之间", {F::RateChangeRate, 0}},
    NoticeCase{with([](T& t) { t.rateKind = calc::RateKind::Lpr; t.lpr = "3.5"; t.basisPoints = "-30";
                               t.rateChanges = {{"13", "0.2"}}; }),
               "第1次利率调整的LPR加基点必须在0%到36%之间", {F::RateChangeRate, 0}},
    NoticeCase{with([](T& t) { t.repricing = January; t.rateChanges = {{"2028", "4"}}; }),
               "按日期重定价需要先选定首次还款年月", {F::RateChangeStart, 0}},
    NoticeCase{with([](T& t) { t.repricing = January; t.firstMonth = calc::YearMonth{2027, 1};
                               t.rateChanges = {{"2027", "4"}}; }),
               "第1次利率调整的年份2027不在2028年到2046年之间", {F::RateChangeStart, 0}},
    NoticeCase{with([](T& t) { t.prepayments = {{"12", "1", false, "12", ""}}; }),
               "没有输入第1笔提前还款的次数", {F::PrepaymentTimes, 0}},
    NoticeCase{with([](T& t) { t.prepayments = {{"12", "1", false, "", "3"}}; }),
               "没有输入第1笔提前还款的间隔期数", {F::PrepaymentEvery, 0}},
    NoticeCase{with([](T& t) { t.prepayments = {{"12", "1", false, "0", "3"}}; }),
               "第1笔提前还款的间隔期数必须在1到239之间", {F::PrepaymentEvery, 0}},
    NoticeCase{with([](T& t) { t.prepayments = {{"12", "1", false, "12", "20"}}; }),
               "第1笔提前还款的次数必须在1到19之间（最后一次须在第239期或之前）", {F::PrepaymentTimes, 0}}));
// clang-format on

// The summary names each change and the payment before and after it.
TEST(RateChangeSummary, NamesEachChange)
{
    const Loan l = loan(kSmall);
    calc::ScenarioTexts texts = annual("12");
    texts.rateChanges = {{"7", "6"}};
    const calc::ScenarioTerms t = terms(texts, l);
    const std::array<calc::ScenarioOutcome, 2> plans{scenario(Equal, Cents, l, texts),
                                                     scenario(Decreasing, Cents, l, texts)};
    const std::string summary = calc::scheduleSummary(l.inputs, l.figures, t, std::nullopt, plans, ".");
    EXPECT_NE(summary.find("利率调整：等额法：第7期起年利率 6%，月供由 10661.85 元变为 10479.40 元。"
                           "递减法：第7期起年利率 6%，月供由 10700.00 元变为 10300.00 元。"),
              std::string::npos)
        << summary;
}

}  // namespace
