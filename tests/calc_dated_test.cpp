// SPDX-License-Identifier: GPL-3.0-or-later
// A dated loan as a bank keeps it: the first period by its days, a repricing
// date inside a period, a prepayment on a date between due dates.
#include <gtest/gtest.h>

#include "calc/calendar.h"
#include "calc/cents.h"
#include "calc/evaluation.h"
#include "calc/text.h"
#include "calc_support.h"

namespace {

// 600,000 yuan over 240 periods at 3.6 %, drawn 2027-03-10, paid on the 20th.
const calc::LoanTexts kDatedLoan{"10000", "100", "6", "240"};

calc::ScenarioTexts dated()
{
    calc::ScenarioTexts t = annual("3.6");
    t.loanDate = calc::Date{2027, 3, 10};
    t.payDay = "20";
    return t;
}

// A line of the schedule (a period's row, or the prepayment line dated in
// it) as the table shows it.
struct LineCase {
    const char* name;
    Plan plan;
    void (*edit)(calc::ScenarioTexts&);
    std::int64_t period;
    bool prepaymentLine;
    const char* date;
    const char* days;
    const char* payment;  // a prepayment line: all it paid
    const char* principal;
    const char* interest;
};

class DatedLineTest : public testing::TestWithParam<std::tuple<LineCase, ScheduleMode>> {};

TEST_P(DatedLineTest, AsTheBankStatesIt)
{
    const auto& [c, mode] = GetParam();
    calc::ScenarioTexts texts = dated();
    c.edit(texts);
    const calc::Evaluation e = calc::evaluate(kDatedLoan, texts, mode, ".");
    ASSERT_TRUE(e.built()) << (e.refusal ? e.refusal->notice : "");
    const calc::Schedule& s = *e.shown(c.plan == Equal ? 0 : 1, calc::LoanShare::Whole);
    std::optional<calc::ScheduleRow> found;
    for (std::int64_t i = 0; i < s.lineCount(); ++i) {
        const calc::ScheduleRow r = s.line(i);
        if (r.period == c.period && r.prepaymentLine == c.prepaymentLine)
            found = r;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(calc::dateText(*found->date), c.date);
    EXPECT_EQ(calc::daysText(found->charge), c.days);
    EXPECT_EQ(text(c.prepaymentLine ? found->prepayment : found->payment), c.payment);
    EXPECT_EQ(text(found->principal), c.principal);
    EXPECT_EQ(text(found->interest), c.interest);
}

void none(calc::ScenarioTexts&) {}
void sameAsOthers(calc::ScenarioTexts& t)
{
    t.firstPayment = calc::FirstPayment::SameAsOthers;
}
void repricedIn2028(calc::ScenarioTexts& t)
{
    t.repricing = calc::RepricingBasis::EveryJanuary;
    t.rateChanges = {{"2028", "3.3"}};
}
void prepaidOnADate(calc::ScenarioTexts& t)
{
    t.prepayments = {{"", "100000", false, "", "", "2029-06-05"}};
    t.effect = Lower;
}

// The figures worked by hand: 600,000 × 0.036 ÷ 360 × 41 = 2,460.00 for the
// first period's 41 days; 12 days at 3.6 % and 18 at 3.3 % on 584,417.93;
// 16 days accrued on 535,000.00 before the prepayment, 14 after it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(WorkedByHand, DatedLineTest, testing::Combine(testing::Values(
    LineCase{"DecreasingFirst",  Decreasing, none, 1, false, "2027-04-20", "41", "4960.00", "2500.00", "2460.00"},
    LineCase{"DecreasingSecond", Decreasing, none, 2, false, "2027-05-20", "",   "4292.50", "2500.00", "1792.50"},
    LineCase{"EqualByDays",      Equal, none,         1, false, "2027-04-20", "41", "4170.67", "1710.67", "2460.00"},
    LineCase{"EqualAfter",       Equal, none,         2, false, "2027-05-20", "",   "3510.67", "1715.80", "1794.87"},
    LineCase{"EqualSameAsOthers", Equal, sameAsOthers, 1, false, "2027-04-20", "41", "3510.67", "1050.67", "2460.00"},
    LineCase{"SplitPeriod",      Equal, repricedIn2028, 10, false, "2028-01-20", "12+18", "3421.40", "1755.81",
             "1665.59"},
    LineCase{"PrepaymentLine",   Decreasing, prepaidOnADate, 27, true, "2029-06-05", "16", "100000.00", "99144.00",
             "856.00"},
    LineCase{"AfterPrepayment",  Decreasing, prepaidOnADate, 27, false, "2029-06-20", "14", "2646.91", "2036.71",
             "610.20"}),
    testing::Values(Cents, Exact)),
    [](const testing::TestParamInfo<std::tuple<LineCase, ScheduleMode>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Cents ? "Cents" : "Exact");
    });
// clang-format on

// The books of a dated schedule in whole cents: each payment its principal
// and interest (a prepayment line: all it paid), each balance the one before
// less what repaid principal, each interest the balance times its days and
// rates to the cent, nothing below zero, 0.00 at the end.
class DatedBooksTest : public testing::TestWithParam<std::tuple<void (*)(calc::ScenarioTexts&), Plan>> {};

TEST_P(DatedBooksTest, AddUp)
{
    const auto& [edit, plan] = GetParam();
    calc::ScenarioTexts texts = dated();
    edit(texts);
    const calc::Evaluation e = calc::evaluate(kDatedLoan, texts, Cents, ".");
    ASSERT_TRUE(e.built()) << (e.refusal ? e.refusal->notice : "");
    const calc::PlanBuilt& b = built(e.plans[plan == Equal ? 0 : 1]);
    std::vector<std::pair<const calc::Schedule*, std::int64_t>> parts{{&b.schedule, 60'000'000}};
    if (b.commercial)
        parts = {{&b.commercial->schedule, b.commercial->loan.wholeCents()},
                 {&b.provident->schedule, b.provident->loan.wholeCents()}};
    for (const auto& [s, loanCents] : parts) {
        std::int64_t balance = loanCents;
        for (std::int64_t i = 0; i < s->lineCount(); ++i) {
            const calc::ScheduleRow r = s->line(i);
            const std::int64_t paid = (r.prepaymentLine ? r.prepayment : r.payment).wholeCents();
            ASSERT_EQ(paid, r.principal.wholeCents() + r.interest.wholeCents()) << i;
            // The interest by the row's days and rates, or the month's.
            const calc::RateStep* step = s->rateStep(r.period);
            calc::Rate rate = step ? calc::rateOf(step->rate) : s->rate();
            std::int64_t expected = calc::interestCents(balance, rate);
            if (r.charge) {
                calc::DecimalRate sum{r.charge->rate.mantissa * r.charge->days, r.charge->rate.scale};
                if (r.charge->oldRate)
                    sum = calc::addRates(sum,
                                         {r.charge->oldRate->mantissa * r.charge->oldDays, r.charge->oldRate->scale});
                std::int64_t d = 36000;
                for (int k = 0; k < sum.scale; ++k)
                    d *= 10;
                expected = calc::interestCents(balance, {0, sum.mantissa, d});
            }
            ASSERT_EQ(r.interest.wholeCents(), expected) << i;
            balance -= r.principal.wholeCents() + (r.prepaymentLine ? 0 : r.prepayment.wholeCents());
            ASSERT_EQ(r.balance.wholeCents(), balance) << i;
            for (const calc::Money& m : {r.payment, r.principal, r.interest, r.prepayment, r.balance})
                ASSERT_FALSE(m.isNegative()) << i;
        }
        EXPECT_EQ(balance, 0);
    }
}

void combinedAndPrepaid(calc::ScenarioTexts& t)
{
    t.combined = true;
    t.providentAmount = "200000";
    t.providentRate = "2.85";
    t.repricing = calc::RepricingBasis::EveryAnniversary;
    t.rateChanges = {{"2029", "3.1"}, {"2031", "2.6", true}};
    t.prepayments = {{"", "150000", false, "", "", "2027-08-05"}, {"", "", true, "", "", "2040-02-29"}};
}
void repeatedOnDates(calc::ScenarioTexts& t)
{
    t.payDay = "10";
    t.firstDue = calc::Date{2027, 5, 10};
    t.firstDays = "62";
    t.prepayments = {{"", "20000", false, "12", "5", "2028-01-31"}};
    t.repricing = calc::RepricingBasis::EveryJanuary;
    t.rateChanges = {{"2030", "4.1"}};
}

INSTANTIATE_TEST_SUITE_P(Schedules, DatedBooksTest,
                         testing::Combine(testing::Values(none, sameAsOthers, repricedIn2028, prepaidOnADate,
                                                          combinedAndPrepaid, repeatedOnDates),
                                          testing::Values(Equal, Decreasing)));

// Each new field refused with a notice that names it.
struct DateNotice {
    void (*edit)(calc::ScenarioTexts&);
    const char* notice;
    calc::ScenarioField field;
};

class DatedNoticeTest : public testing::TestWithParam<DateNotice> {};

TEST_P(DatedNoticeTest, NamesTheField)
{
    calc::ScenarioTexts texts = dated();
    GetParam().edit(texts);
    const calc::Evaluation e = calc::evaluate(kDatedLoan, texts, Cents, ".");
    ASSERT_TRUE(e.refusal);
    EXPECT_EQ(e.refusal->notice, GetParam().notice);
    EXPECT_EQ(e.refusal->field, GetParam().field);
}

using F = calc::ScenarioField;
using T = calc::ScenarioTexts;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, DatedNoticeTest, testing::Values(
    DateNotice{[](T& t) { t.loanDate = calc::Date{1989, 12, 31}; }, "放款日必须在1990年到2100年之间", {F::LoanDate}},
    DateNotice{[](T& t) { t.loanDate = calc::Date{2101, 1, 1}; }, "放款日必须在1990年到2100年之间", {F::LoanDate}},
    DateNotice{[](T& t) { t.payDay = "0"; }, "每月还款日必须在1到31之间", {F::PayDay}},
    DateNotice{[](T& t) { t.payDay = "32"; }, "每月还款日必须在1到31之间", {F::PayDay}},
    DateNotice{[](T& t) { t.payDay = ""; }, "没有输入每月还款日", {F::PayDay}},
    DateNotice{[](T& t) { t.firstDue = calc::Date{2027, 3, 10}; },
               "首次还款日必须在放款日之后，且不晚于2027-05-10", {F::FirstDue}},
    DateNotice{[](T& t) { t.firstDue = calc::Date{2027, 5, 11}; },
               "首次还款日必须在放款日之后，且不晚于2027-05-10", {F::FirstDue}},
    DateNotice{[](T& t) { t.firstDays = "0"; }, "首期天数必须在1到92之间", {F::FirstDays}},
    DateNotice{[](T& t) { t.prepayments = {{"", "1000", false, "", "", "2027-03-10"}}; },
               "第1笔提前还款的日期必须在放款日2027-03-10之后、最后一期2047-03-20之前", {F::PrepaymentDate, 0}},
    DateNotice{[](T& t) { t.prepayments = {{"", "1000", false, "", "", "2047-03-20"}}; },
               "第1笔提前还款的日期必须在放款日2027-03-10之后、最后一期2047-03-20之前", {F::PrepaymentDate, 0}},
    DateNotice{[](T& t) { t.prepayments = {{"", "1000", false, "", "", "2029-6-5"}}; },
               "第1笔提前还款的日期“2029-6-5”不是有效的日期（如2029-06-05）", {F::PrepaymentDate, 0}},
    DateNotice{[](T& t) { t.loanDate.reset(); t.prepayments = {{"", "1000", false, "", "", "2029-06-05"}}; },
               "第1笔提前还款的日期需要先填写放款日", {F::PrepaymentDate, 0}},
    // Less than the interest accrued by its date pays no principal.
    DateNotice{[](T& t) { t.prepayments = {{"", "800", false, "", "", "2029-06-05"}}; },
               "等额法：第1笔提前还款的金额800.00元不足以支付2029-06-05前已计的利息886.10元", {F::PrepaymentAmount, 0}},
    DateNotice{[](T& t) { t.repricing = calc::RepricingBasis::EveryJanuary; t.rateChanges = {{"2048", "3"}}; },
               "第1次利率调整的年份2048不在2027年到2047年的还款期内", {F::RateChangeStart, 0}}));
// clang-format on

// A prepayment on a due date is one after that period, as typed.
TEST(DatedPrepayment, OnADueDateIsAfterThatPeriod)
{
    calc::ScenarioTexts onDate = dated();
    onDate.prepayments = {{"", "50000", false, "", "", "2028-03-20"}};
    calc::ScenarioTexts after = dated();
    after.prepayments = {{"12", "50000"}};
    for (ScheduleMode mode : {Exact, Cents}) {
        const calc::Evaluation a = calc::evaluate(kDatedLoan, onDate, mode, ".");
        const calc::Evaluation b = calc::evaluate(kDatedLoan, after, mode, ".");
        const calc::Schedule& x = *a.shown(0, calc::LoanShare::Whole);
        const calc::Schedule& y = *b.shown(0, calc::LoanShare::Whole);
        ASSERT_EQ(x.lineCount(), y.lineCount());
        for (std::int64_t i = 0; i < x.lineCount(); ++i)
            ASSERT_EQ(rowTexts(x, i + 1), rowTexts(y, i + 1)) << i;
    }
}

// Due dates as a bank keeps them: a month without the 还款日 pays on its last.
TEST(DueDates, TheLastDayWhereTheMonthHasNoneOfIts)
{
    const calc::LoanDates d{{2027, 12, 31}, 31, calc::addMonths({2027, 12, 31}, 1, 31)};
    EXPECT_EQ(calc::dateText(d.due(1)), "2028-01-31");
    EXPECT_EQ(calc::dateText(d.due(2)), "2028-02-29");
    EXPECT_EQ(calc::dateText(d.due(3)), "2028-03-31");
    EXPECT_EQ(calc::dateText(d.due(14)), "2029-02-28");
    EXPECT_EQ(d.periodOf({2028, 2, 29}), 3);
    EXPECT_EQ(d.periodOf({2028, 2, 28}), 2);
    EXPECT_EQ(calc::daysBetween({2027, 3, 10}, {2027, 4, 20}), 41);
    EXPECT_EQ(calc::dateText(calc::addDays({2027, 3, 10}, 41)), "2027-04-20");
    EXPECT_EQ(calc::dateText(calc::addDays({2028, 2, 28}, 1)), "2028-02-29");
    EXPECT_EQ(calc::dateText(calc::addDays({2027, 1, 5}, -41)), "2026-11-25");
    EXPECT_EQ(calc::dateText(calc::anniversary({2028, 2, 29}, 2029)), "2029-02-28");
}

}  // namespace
