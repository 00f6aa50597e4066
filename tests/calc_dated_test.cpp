// SPDX-License-Identifier: GPL-3.0-or-later
// A dated loan as a bank keeps it: the first period by its days, a repricing
// date inside a period, a prepayment on a date between due dates.
#include <gtest/gtest.h>

#include <cstdlib>

#include "calc/scenario/evaluation.h"
#include "calc/schedule/calendar.h"
#include "calc/schedule/cents.h"
#include "calc/schedule/text.h"
#include "calc_support.h"

namespace {

// 600,000 yuan over 240 periods at 3.6 %, drawn 2027-03-10, paid on the 20th.
const calc::LoanTexts kDatedLoan{"10000", "100", "6", "240"};

calc::ScenarioTexts dated()
{
    calc::ScenarioTexts t = annual("3.6");
    t.loanDate = calc::Date{2027, 3, 10};
    t.payDay = "20";
    t.rules.days = calc::DayCount::Actual;  // worked by hand with the dates' days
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
// Drawn in December, repriced on the 1 January inside its first period.
void drawnInDecember(calc::ScenarioTexts& t)
{
    t.loanDate = calc::Date{2027, 12, 10};
    repricedIn2028(t);
}
// A combined loan whose dated prepayment the commercial part takes whole:
// the provident part, paid nothing, keeps its whole month.
void combinedPrepaidOnADate(calc::ScenarioTexts& t)
{
    t.combined = true;
    t.providentAmount = "200000";
    t.providentRate = "3.1";
    prepaidOnADate(t);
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
// What went wrong with real loans, as banks state them in whole cents.
INSTANTIATE_TEST_SUITE_P(RealLoans, DatedLineTest, testing::Combine(testing::Values(
    // 22 days at 3.6 % and 19 at 3.3 % on 600,000.
    LineCase{"DecemberFirst",    Equal, drawnInDecember, 1, false, "2028-01-20", "22+19", "4133.41", "1768.41",
             "2365.00"},
    LineCase{"DecemberSecond",   Equal, drawnInDecember, 2, false, "2028-02-20", "", "3418.41", "1773.27",
             "1645.14"},
    // The commercial part's 14 days after the prepayment, the provident
    // part's whole month: 178,333.42 × 3.1 % ÷ 12 = 460.69.
    LineCase{"CombinedAfterPrepayment", Decreasing, combinedPrepaidOnADate, 27, false, "2029-06-20", "14",
             "2856.19", "2035.37", "820.82"}),
    testing::Values(Cents)),
    [](const testing::TestParamInfo<std::tuple<LineCase, ScheduleMode>>& info) {
        return std::string(std::get<0>(info.param).name);
    });
// clang-format on

// A period a repricing date splits names both rates in the 年利率 column, and
// its days say which went at which.
TEST(DatedColumns, ASplitPeriodNamesBothRates)
{
    calc::ScenarioTexts t = dated();
    repricedIn2028(t);
    const calc::Evaluation e = calc::evaluate(kDatedLoan, t, Cents, ".");
    ASSERT_TRUE(e.built());
    const calc::Schedule& s = *e.shown(0, calc::LoanShare::Whole);
    const calc::ScheduleColumns columns = calc::ScheduleColumns::of(s, std::nullopt);
    EXPECT_EQ(calc::cellText(s, s.row(10), calc::Column::Rate, columns, "."), "3.6%→3.3%");
    EXPECT_EQ(calc::cellText(s, s.row(11), calc::Column::Rate, columns, "."), "3.3%");
    EXPECT_EQ(calc::daysSpoken(s.row(10).charge, "."),
              "按日计息：12天按原年利率3.6%、18天按年利率3.3%，日利率为年利率÷360");
    EXPECT_EQ(calc::daysSpoken(s.row(11).charge, "."), "整月计息");
}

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
    DateNotice{[](T& t) { t.prepayments = {{"", "1000", false, "", "", "2029-02-30"}}; },
               "第1笔提前还款的日期“2029-02-30”不是有效的日期（如2029-06-05）", {F::PrepaymentDate, 0}},
    DateNotice{[](T& t) { t.loanDate.reset(); t.prepayments = {{"", "1000", false, "", "", "2029-06-05"}}; },
               "第1笔提前还款的日期需要先填写放款日", {F::PrepaymentDate, 0}},
    // Less than the interest accrued by its date pays no principal.
    DateNotice{[](T& t) { t.prepayments = {{"", "800", false, "", "", "2029-06-05"}}; },
               "等额法：第1笔提前还款的金额800.00元不足以支付2029-06-05前已计的利息886.10元", {F::PrepaymentAmount, 0}},
    DateNotice{[](T& t) { t.repricing = calc::RepricingBasis::EveryJanuary; t.rateChanges = {{"2048", "3"}}; },
               "第1次利率调整的年份2048不在2027年到2047年的还款期内", {F::RateChangeStart, 0}}));
// clang-format on

// 2,400,000 over 360 at LPR 3.5 % − 30 基点, drawn 2026-01-23, paid on the
// 10th, 2027 repriced to LPR 3.3 % on 1 January, 200,000 prepaid on
// 2028-03-05 (inside period 26) with 减少月供.
const calc::LoanTexts kLargeLoan{"30000", "100", "8", "360"};
calc::ScenarioTexts largeLoanPrepaid()
{
    calc::ScenarioTexts t = lpr("3.5", "-30");
    t.loanDate = calc::Date{2026, 1, 23};
    t.payDay = "10";
    t.rules.days = calc::DayCount::Actual;
    t.repricing = calc::RepricingBasis::EveryJanuary;
    t.rateChanges = {{"2027", "3.3"}};
    t.prepayments = {{"", "200000", false, "", "", "2028-03-05"}};
    t.effect = Lower;
    return t;
}

// The 月供 formed at a period a dated prepayment splits repays the new
// balance and that period's own interest: the loan ends at its last period
// with a payment like the others, never below zero.
TEST(DatedPrepayment, LowerPaymentEndsAtTheLastPeriod)
{
    for (ScheduleMode mode : {Exact, Cents}) {
        const calc::Evaluation e = calc::evaluate(kLargeLoan, largeLoanPrepaid(), mode, ".");
        ASSERT_TRUE(e.built()) << (e.refusal ? e.refusal->notice : "");
        const calc::Schedule& s = *e.shown(0, calc::LoanShare::Whole);
        ASSERT_EQ(s.periods(), 360) << int(mode);
        for (std::int64_t k = 1; k <= 360; ++k)
            ASSERT_FALSE(s.row(k).balance.isNegative()) << k << " " << int(mode);
        // The last payment repays what the rounding left: within a few cents.
        const std::int64_t last = *s.payment(360).shownCents(), usual = *s.payment(359).shownCents();
        EXPECT_LT(std::abs(last - usual), 500) << text(s.payment(360)) << " " << text(s.payment(359));
        EXPECT_EQ(text(s.row(360).balance), "0.00");
    }
}

// 递减法's summary names the first whole period's payment after a dated
// prepayment, not the split period's, which charges only its days left.
TEST(DatedPrepayment, SummaryNamesTheFirstWholePeriod)
{
    const calc::Evaluation e = calc::evaluate(kLargeLoan, largeLoanPrepaid(), Exact, ".");
    ASSERT_TRUE(e.built());
    const calc::Schedule& s = *e.shown(1, calc::LoanShare::Whole);
    EXPECT_EQ(text(s.payment(27)), "11162.28");
    EXPECT_NE(e.summary.find("第27期月供由"), std::string::npos) << e.summary;
    EXPECT_NE(e.summary.find("元减为 11162.28 元"), std::string::npos) << e.summary;
}

// A repricing inside a period leaves the last payment apart from the others,
// as banks' do; the summary says why.
TEST(DatedPrepayment, SummarySaysWhyTheLastPaymentDiffers)
{
    calc::ScenarioTexts t = largeLoanPrepaid();
    t.prepayments.clear();
    const calc::Evaluation e = calc::evaluate(kLargeLoan, t, Exact, ".");
    ASSERT_TRUE(e.built());
    EXPECT_NE(e.summary.find("末期 10811.48 元与上期 10125.01 元不同：重定价日所在的期按新旧利率分段计息，"
                             "月供却按整月算出，余下的本金由末期结清"),
              std::string::npos)
        << e.summary;
}

// Payoffs and repricings that end a loan inside a period, December loans:
// every one evaluates, and its summary asks for no period outside it.
TEST(DatedPrepayment, PayoffInsideARepricedPeriodEvaluates)
{
    const auto payOffIn2030 = [](calc::RepricingBasis basis, const char* start, const char* date) {
        calc::ScenarioTexts t = dated();
        t.repricing = basis;
        t.rateChanges = {{start, "3.3"}};
        t.prepayments = {{"", "", true, "", "", date}};
        return t;
    };
    for (const calc::ScenarioTexts& t : {payOffIn2030(calc::RepricingBasis::EveryJanuary, "2030", "2030-01-10"),
                                         payOffIn2030(calc::RepricingBasis::ByPeriod, "31", "2029-10-05")})
        for (ScheduleMode mode : {Exact, Cents}) {
            const calc::Evaluation e = calc::evaluate(kDatedLoan, t, mode, ".");
            ASSERT_TRUE(e.built()) << (e.refusal ? e.refusal->notice : "");
            const calc::Schedule& s = *e.shown(0, calc::LoanShare::Whole);
            EXPECT_EQ(text(s.line(s.lineCount() - 1).balance), "0.00");
        }
}

// A share of a combined loan's dated prepayment too small for the part's
// accrued interest pays interest only, the rest at the next due date: no
// line of any part is negative, and each part's books still add up.
TEST(DatedPrepayment, AShareShortOfInterestPaysInterestOnly)
{
    calc::ScenarioTexts t = dated();
    combinedPrepaidOnADate(t);
    t.prepayments = {{"", "357337.25", false, "", "", "2029-06-05"}};
    for (ScheduleMode mode : {Exact, Cents})
        for (std::size_t plan : {0u, 1u}) {
            const calc::Evaluation e = calc::evaluate(kDatedLoan, t, mode, ".");
            ASSERT_TRUE(e.built()) << (e.refusal ? e.refusal->notice : "");
            const calc::PlanBuilt& b = built(e.plans[plan]);
            for (const calc::Schedule* s : {&b.schedule, &b.commercial->schedule, &b.provident->schedule}) {
                for (std::int64_t i = 0; i < s->lineCount(); ++i) {
                    const calc::ScheduleRow r = s->line(i);
                    for (const calc::Money& m : {r.payment, r.principal, r.interest, r.prepayment, r.balance})
                        ASSERT_FALSE(m.isNegative()) << plan << " " << i;
                }
                EXPECT_EQ(text(s->line(s->lineCount() - 1).balance), "0.00");
            }
            // What the provident part's share left of its interest is due
            // with its next period: its line and that period's interest
            // together are its whole month's.
            if (mode == Cents && plan == 1) {
                const calc::Schedule& p = b.provident->schedule;
                std::int64_t line = -1;
                for (std::int64_t i = 0; i < p.lineCount(); ++i)
                    if (p.line(i).prepaymentLine)
                        line = i;
                ASSERT_GE(line, 0);
                const calc::ScheduleRow paid = p.line(line), next = p.line(line + 1);
                EXPECT_EQ(paid.principal.wholeCents(), 0);
                const std::int64_t month =
                    calc::interestCents(paid.balance.wholeCents(), calc::rateOf(*calc::parseRate("3.1", ".")));
                EXPECT_LE(std::abs(paid.interest.wholeCents() + next.interest.wholeCents() - month), 1)
                    << text(paid.interest) << " + " << text(next.interest);
            }
        }
}

// 还清 on a date before the first due date: no period's row, one line that
// repays the loan and the days' interest (22 days: 600,000 × 3.6 % ÷ 360 ×
// 22 = 1,320.00), with totals, and a summary that names the day.
TEST(DatedPrepayment, APayoffInsideTheFirstPeriodIsOneLine)
{
    calc::ScenarioTexts t = dated();
    t.prepayments = {{"", "", true, "", "", "2027-04-01"}};
    for (ScheduleMode mode : {Exact, Cents}) {
        const calc::Evaluation e = calc::evaluate(kDatedLoan, t, mode, ".");
        ASSERT_TRUE(e.built()) << (e.refusal ? e.refusal->notice : "");
        for (std::size_t plan : {0u, 1u}) {
            const calc::Schedule& s = *e.shown(plan, calc::LoanShare::Whole);
            ASSERT_TRUE(s.tabulated());
            ASSERT_EQ(s.lineCount(), 1);
            const calc::ScheduleRow payoff = s.line(0);
            EXPECT_EQ(calc::daysText(payoff.charge), "22");
            EXPECT_EQ(text(payoff.prepayment), "601320.00");
            EXPECT_EQ(text(payoff.principal), "600000.00");
            EXPECT_EQ(text(payoff.interest), "1320.00");
            EXPECT_EQ(calc::totalsLine(s, "."), "还款合计：601320.00　　利息合计：1320.00　　提前还款合计：601320.00");
            EXPECT_EQ(calc::planMessage(e.plans[plan], calc::LoanShare::Whole, "."), "");
        }
        EXPECT_NE(e.summary.find("于2027-04-01一次还清，本金 600000.00 元、利息 1320.00 元"), std::string::npos)
            << e.summary;
        EXPECT_EQ(e.summary.find("第0期"), std::string::npos) << e.summary;
    }
}

// What a loan already repaid cannot take, and a repricing year past the
// last due date, each refused with a notice that says why.
TEST(DatedPrepayment, RefusedAsItIs)
{
    calc::ScenarioTexts twice = dated();
    twice.prepayments = {{"", "", true, "", "", "2029-06-05"}, {"", "", true, "", "", "2029-06-10"}};
    calc::ScenarioTexts amount = twice;
    amount.prepayments[1] = {"", "1000", false, "", "", "2029-06-10"};
    for (const calc::ScenarioTexts& t : {twice, amount}) {
        const calc::Evaluation e = calc::evaluate(kDatedLoan, t, Cents, ".");
        ASSERT_TRUE(e.refusal);
        EXPECT_NE(e.refusal->notice.find("贷款已还清"), std::string::npos) << e.refusal->notice;
        EXPECT_EQ(e.refusal->field, (calc::ScenarioField{calc::ScenarioField::PrepaymentAmount, 1}));
    }
    calc::ScenarioTexts late = dated();
    late.payDay = "5";
    late.repricing = calc::RepricingBasis::EveryAnniversary;
    late.rateChanges = {{"2047", "3"}};
    const calc::Evaluation e = calc::evaluate(kDatedLoan, late, Cents, ".");
    ASSERT_TRUE(e.refusal);
    EXPECT_EQ(e.refusal->notice, "第1次利率调整的年份2047的重定价日2047-03-10在最后一期2047-03-05之后");
}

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

// A date as people type it, each form read as the same day; what is no
// day of the calendar, or no date, is none.
TEST(DueDates, ReadAsTyped)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"2027-03-10", "2027-03-10"}, {"20270310", "2027-03-10"},   {"2027/03/10", "2027-03-10"},
        {"2027-3-10", "2027-03-10"},  {"2027.3.10", "2027-03-10"},  {"2027年3月10日", "2027-03-10"},
        {"２０２７－０３－１０", "2027-03-10"}, {" 2027 - 3 - 10 ", "2027-03-10"}, {"2028-02-29", "2028-02-29"},
        {"2026-02-30", ""}, {"2027-13-01", ""}, {"2027-00-10", ""}, {"202703", ""}, {"2027-03", ""},
        {"27-03-10", ""}, {"2027-03-10x", ""}, {"", ""}, {"2027-003-10", ""}, {"202703100", ""},
    };
    // clang-format on
    for (const auto& [typed, read] : cases) {
        const std::optional<calc::Date> d = calc::readDate(typed);
        EXPECT_EQ(d ? calc::dateText(*d) : std::string(), read) << typed;
    }
}

}  // namespace
