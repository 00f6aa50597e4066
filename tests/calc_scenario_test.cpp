// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "calc/core/loan.h"
#include "calc/core/parse.h"
#include "calc/scenario/fields.h"
#include "calc/scenario/scenario.h"
#include "calc/schedule/schedule.h"
#include "calc_support.h"

namespace {

const calc::Rate kZeroRate{0, 0, 1};

// The double nearest to a decimal written out to 40 digits: an independent
// rounding of the quotient.
double nearest(const char* decimal)
{
    return std::strtod(decimal, nullptr);
}

// The monthly rate is the double nearest to the annual per cent ÷ 1200.
struct RateCase {
    calc::RateKind kind;
    const char* first;  // 年利率 or LPR
    const char* basisPoints;
    double monthly;
};

class MonthlyRateTest : public testing::TestWithParam<RateCase> {};

TEST_P(MonthlyRateTest, NearestDouble)
{
    const RateCase& c = GetParam();
    calc::ScenarioTexts texts;
    texts.rateKind = c.kind;
    texts.annualRate = texts.lpr = c.first;
    texts.basisPoints = c.basisPoints;
    EXPECT_EQ(terms(texts, loan(kUsual)).rate.monthly, c.monthly);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rates, MonthlyRateTest, testing::Values(
    RateCase{calc::RateKind::Default, "",     "",    calc::MonthlyRate},
    RateCase{calc::RateKind::Annual,  "5.04", "",    calc::MonthlyRate},
    RateCase{calc::RateKind::Annual,  "4.9",  "",    nearest("0.004083333333333333333333333333333333333333")},
    RateCase{calc::RateKind::Annual,  "3.1",  "",    nearest("0.002583333333333333333333333333333333333333")},
    RateCase{calc::RateKind::Annual,  "0",    "",    0.0},
    RateCase{calc::RateKind::Annual,  "36",   "",    0.03},
    RateCase{calc::RateKind::Lpr,     "3.95", "-30", nearest("0.003041666666666666666666666666666666666666")},
    RateCase{calc::RateKind::Lpr,     "4.2",  "84",  calc::MonthlyRate},
    RateCase{calc::RateKind::Lpr,     "3.5",  "2.5", nearest("0.002937500000000000000000000000000000000000")},
    // Twelve digits, the most a rate's text takes.
    RateCase{calc::RateKind::Annual,  "1.23456789012", "", nearest("0.0010288065751")},
    // A quotient that binary holds exactly (2^-16): nothing is left to round.
    RateCase{calc::RateKind::Annual,  "0.018310546875", "", 0x1p-16},
    // Just below and above it: the remainder rounds to the nearer double.
    RateCase{calc::RateKind::Annual,  "0.018310546874", "", nearest("0.000015258789061666666666666666666666667")},
    RateCase{calc::RateKind::Annual,  "0.018310546876", "", nearest("0.000015258789063333333333333333333333333")}));
// clang-format on

// 年利率 5.04 is the default rate: every row and total is the plain schedule's.
class DefaultRateTest : public testing::TestWithParam<std::tuple<calc::LoanTexts, Plan, ScheduleMode>> {};

TEST_P(DefaultRateTest, SameRowsAsThePlainSchedule)
{
    const auto& [texts, plan, mode] = GetParam();
    const Loan l = loan(texts);
    const calc::Schedule plain = *calc::buildSchedule(plan, mode, l.inputs, l.figures).schedule;
    const calc::ScenarioOutcome out =
        calc::buildPlanRowByRow(plan, mode, l.inputs, l.figures, terms(annual("5.04"), l), ".");
    ASSERT_TRUE(out.built());
    const calc::Schedule& s = built(out).schedule;
    ASSERT_EQ(s.periods(), plain.periods());
    for (std::int64_t k = 1; k <= s.periods(); ++k)
        ASSERT_EQ(rowTexts(s, k), rowTexts(plain, k)) << k;
    if (mode == Cents) {
        EXPECT_EQ(totalTexts(s), totalTexts(plain));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Loans, DefaultRateTest, testing::Combine(
    testing::Values(kUsual, kSmall, calc::LoanTexts{"8888.88", "89.5", "7", "360"},
                    calc::LoanTexts{"5000", "100", "0", "12"}, calc::LoanTexts{"5000", "100", "-5", "24"}),
    testing::Values(Equal, Decreasing), testing::Values(Exact, Cents)));
// clang-format on

// At 0 % there is no interest and the payment is the loan in equal parts.
TEST(ZeroRate, EqualPartsNoInterest)
{
    const Loan l = loan(kUsual);
    for (Plan plan : {Equal, Decreasing}) {
        const calc::ScheduleOutcome exact = calc::buildSchedule(plan, Exact, l.inputs, l.figures, kZeroRate);
        ASSERT_TRUE(exact.schedule) << *exact.error;
        EXPECT_EQ(rowTexts(*exact.schedule, 1),
                  (std::array<std::string, 5>{"1", "1458.33", "1458.33", "0.00", "348541.67"}));
        EXPECT_EQ(totalTexts(*exact.schedule)[2], "0.00");
        const calc::Schedule cents = *calc::buildSchedule(plan, Cents, l.inputs, l.figures, kZeroRate).schedule;
        // 239 × 1458.33 = 348540.87: the last month repays 1459.13.
        EXPECT_EQ(rowTexts(cents, 240), (std::array<std::string, 5>{"240", "1459.13", "1459.13", "0.00", "0.00"}));
        EXPECT_EQ(totalTexts(cents), (std::array<std::string, 3>{"350000.00", "350000.00", "0.00"}));
        // And with a prepayment, through the 方案.
        calc::ScenarioTexts texts = annual("0");
        texts.prepayments = {{"120", "100000"}};
        const calc::ScenarioOutcome s = scenario(plan, Cents, l, texts);
        EXPECT_EQ(totalTexts(built(s).schedule)[2], "0.00");
        // 350000 − 120 × 1458.33 − 100000 = 75000.40 at 1458.33 a month: 52 more months.
        EXPECT_EQ(built(s).schedule.periods(), 172);
    }
}

// A combined loan: each part is the plain schedule of its amount at its
// rate, and the rows are their sums.
TEST(CombinedLoan, PartsAddUp)
{
    const Loan l = loan(kUsual);
    calc::ScenarioTexts texts = annual("4.9");
    texts.combined = true;
    texts.providentAmount = "100000";
    texts.providentRate = "3.1";
    const calc::ScenarioTerms t = terms(texts, l);
    for (Plan plan : {Equal, Decreasing}) {
        const calc::ScenarioOutcome s = scenario(plan, Cents, l, texts);
        ASSERT_TRUE(built(s).commercial && built(s).provident);
        calc::TLoanFigures commercialLoan{250000, 250000};
        calc::TLoanFigures providentLoan{100000, 100000};
        const calc::Schedule commercial = *calc::buildSchedule(plan, Cents, l.inputs, commercialLoan, t.rate).schedule;
        const calc::Schedule provident =
            *calc::buildSchedule(plan, Cents, l.inputs, providentLoan, t.providentRate).schedule;
        for (std::int64_t k = 1; k <= 240; ++k) {
            ASSERT_EQ(rowTexts(built(s).commercial->schedule, k), rowTexts(commercial, k)) << k;
            ASSERT_EQ(rowTexts(built(s).provident->schedule, k), rowTexts(provident, k)) << k;
            const calc::ScheduleRow a = commercial.row(k), b = provident.row(k), sum = built(s).schedule.row(k);
            ASSERT_EQ(sum.payment.wholeCents(), a.payment.wholeCents() + b.payment.wholeCents());
            ASSERT_EQ(sum.balance.wholeCents(), a.balance.wholeCents() + b.balance.wholeCents());
        }
        EXPECT_EQ(built(s).schedule.totals().interest.wholeCents(),
                  commercial.totals().interest.wholeCents() + provident.totals().interest.wholeCents());
    }
}

// One prepayment of 30,000 after month 2 of 120,000 over 12 months at 12 %
// a year (1 % a month). 递减法 by hand: principal 10,000 a month, interest
// 1 % of the balance, 7,800 in all without the prepayment.
//   缩短年限: 70,000 left at 10,000 a month ends in month 9; interest
//     1,200 + 1,100 + 700 + 600 + … + 100 = 5,100.
//   减少月供: 70,000 over 10 months is 7,000 a month; interest
//     1,200 + 1,100 + 70 × (10 + 9 + … + 1) = 6,150; month 3 pays 7,700.
struct PrepaymentCase {
    Plan plan;
    PrepaymentEffect effect;
    std::int64_t periods;
    const char* interestSaved;
    const char* paymentAfter;  // month 3's payment
};

class DecreasingPrepaymentTest : public testing::TestWithParam<std::tuple<PrepaymentCase, ScheduleMode>> {};

TEST_P(DecreasingPrepaymentTest, ByHand)
{
    const auto& [c, mode] = GetParam();
    calc::ScenarioTexts texts = annual("12");
    texts.prepayments = {{"2", "30000"}};
    texts.effect = c.effect;
    const calc::ScenarioOutcome s = scenario(c.plan, mode, loan(kSmall), texts);
    EXPECT_EQ(built(s).schedule.periods(), c.periods);
    EXPECT_EQ(built(s).comparison->baselinePeriods, 12);
    EXPECT_EQ(text(built(s).comparison->baselineInterest), "7800.00");
    EXPECT_EQ(text(built(s).comparison->interestSaved), c.interestSaved);
    EXPECT_EQ(prepaymentText(built(s).schedule, 2), "30000.00");
    EXPECT_EQ(rowTexts(built(s).schedule, 2)[4], "70000.00");
    EXPECT_EQ(rowTexts(built(s).schedule, built(s).schedule.periods())[4], "0.00");
    EXPECT_EQ(text(built(s).comparison->payment), c.paymentAfter);
    EXPECT_EQ(text(built(s).comparison->baselinePayment), "11000.00");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Loan120000, DecreasingPrepaymentTest, testing::Combine(testing::Values(
    PrepaymentCase{Decreasing, Shorten, 9,  "2700.00", "10700.00"},
    PrepaymentCase{Decreasing, Lower,   12, "1650.00", "7700.00"}),
    testing::Values(Exact, Cents)));
// clang-format on

// 等额法 in whole cents against a plain re-computation: the annuity from
// the closed formula, the balance month by month.
struct Reference {
    std::int64_t periods = 0;
    std::int64_t interest = 0;
    std::int64_t paymentAfter = 0;
};

std::int64_t annuityCents(std::int64_t balance, int months, double rate)
{
    return std::llround(balance * rate / (1 - std::pow(1 + rate, -months)));
}

// Interest as a bank forms it: balance × numerator ÷ denominator, halves up.
std::int64_t bankInterest(std::int64_t balance, const calc::Rate& rate)
{
    return (2 * balance * rate.numerator + rate.denominator) / (2 * rate.denominator);
}

Reference referenceEqual(std::int64_t loan, int n, const calc::Rate& exact, int after, std::int64_t extra,
                         PrepaymentEffect effect)
{
    Reference r;
    const double rate = exact.monthly;
    std::int64_t payment = annuityCents(loan, n, rate);
    std::int64_t balance = loan;
    bool shortened = false;
    for (int k = 1; k <= n && balance > 0; ++k) {
        const std::int64_t interest = bankInterest(balance, exact);
        std::int64_t principal = payment - interest;
        if (k == n || (shortened && principal >= balance))
            principal = balance;
        if (k == after + 1)
            r.paymentAfter = principal + interest;
        balance -= principal;
        r.interest += interest;
        r.periods = k;
        if (k == after) {
            balance -= extra;
            if (effect == Lower)
                payment = annuityCents(balance, n - k, rate);
            else
                shortened = true;
        }
    }
    return r;
}

TEST(EqualPrepayment, AgainstAPlainRecomputation)
{
    const Loan l = loan(kUsual);
    for (PrepaymentEffect effect : {Shorten, Lower}) {
        calc::ScenarioTexts texts = annual("4.9");
        texts.prepayments = {{"36", "50000"}};
        texts.effect = effect;
        const calc::ScenarioOutcome s = scenario(Equal, Cents, l, texts);
        const calc::Rate rate = terms(texts, l).rate;
        const Reference with = referenceEqual(35'000'000, 240, rate, 36, 5'000'000, effect);
        const Reference without = referenceEqual(35'000'000, 240, rate, 0, 0, effect);
        EXPECT_EQ(built(s).schedule.periods(), with.periods);
        EXPECT_EQ(built(s).comparison->baselinePeriods, 240);
        EXPECT_EQ(built(s).schedule.totals().interest.wholeCents(), with.interest);
        EXPECT_EQ(text(built(s).comparison->interestSaved), calc::formatCents(without.interest - with.interest, "."));
        EXPECT_EQ(text(built(s).comparison->payment), calc::formatCents(with.paymentAfter, "."));
        if (effect == Shorten)
            EXPECT_EQ(text(built(s).comparison->payment), text(built(s).comparison->baselinePayment));
        else
            EXPECT_LT(with.paymentAfter, without.paymentAfter);
    }
}

// A prepayment of the whole balance ends the loan in that month, typed as
// the balance or as 还清.
TEST(WholeBalance, EndsTheLoan)
{
    for (Plan plan : {Equal, Decreasing}) {
        for (ScheduleMode mode : {Exact, Cents}) {
            for (bool payOff : {false, true}) {
                const Loan l = loan(kSmall);
                calc::ScenarioTexts texts = annual("12");
                const calc::ScenarioOutcome plain = scenario(plan, mode, l, texts);
                texts.prepayments = {{"2", payOff ? "" : rowTexts(built(plain).schedule, 2)[4], payOff}};
                const calc::ScenarioOutcome s = scenario(plan, mode, l, texts);
                EXPECT_EQ(built(s).schedule.periods(), 2);
                EXPECT_EQ(rowTexts(built(s).schedule, 2)[4], "0.00");
                EXPECT_EQ(prepaymentText(built(s).schedule, 2), rowTexts(built(plain).schedule, 2)[4]);
                EXPECT_EQ(built(s).comparison->paymentPeriod, 0);
            }
        }
    }
}

// 还清 in a combined loan repays both parts, whichever goes first; a
// prepayment goes to the part chosen first, what exceeds it to the other.
TEST(CombinedPrepayment, GoesToThePartChosenFirst)
{
    const Loan l = loan(kUsual);
    for (calc::PrepaymentOrder order :
         {calc::PrepaymentOrder::CommercialFirst, calc::PrepaymentOrder::ProvidentFirst}) {
        calc::ScenarioTexts texts;
        texts.combined = true;
        texts.providentAmount = "100000";
        texts.providentRate = "3.1";
        texts.order = order;
        texts.prepayments = {{"12", "50000"}};
        const calc::ScenarioOutcome s = scenario(Equal, Cents, l, texts);
        const bool providentFirst = order == calc::PrepaymentOrder::ProvidentFirst;
        ASSERT_EQ(built(s).splits.size(), 1u);
        EXPECT_EQ(text(built(s).splits[0].commercial), providentFirst ? "0.00" : "50000.00");
        EXPECT_EQ(text(built(s).splits[0].provident), providentFirst ? "50000.00" : "0.00");
        EXPECT_EQ(built(s).commercial->schedule.periods() < 240, !providentFirst);
        EXPECT_EQ(built(s).provident->schedule.periods() < 240, providentFirst);
        texts.prepayments.clear();
        const calc::ScenarioOutcome without = scenario(Equal, Cents, l, texts);
        texts.prepayments = {{"12", "", true}};
        const calc::ScenarioOutcome off = scenario(Equal, Cents, l, texts);
        EXPECT_EQ(built(off).schedule.periods(), 12);
        EXPECT_EQ(rowTexts(built(off).schedule, 12)[4], "0.00");
        EXPECT_EQ(prepaymentText(built(off).schedule, 12), rowTexts(built(without).schedule, 12)[4]);
        EXPECT_EQ(text(built(off).splits[0].commercial), rowTexts(built(without).commercial->schedule, 12)[4]);
        EXPECT_EQ(text(built(off).splits[0].provident), rowTexts(built(without).provident->schedule, 12)[4]);
    }
}

// A prepayment of 等额法's whole balance exceeds 递减法's, which is lower by
// then: 等额法 takes it, 递减法 alone refuses it.
TEST(PrepaymentAboveBalance, RefusedByThePlanItExceedsOnly)
{
    const Loan l = loan(kUsual);
    const calc::Schedule equal = *calc::buildSchedule(Equal, Cents, l.inputs, l.figures).schedule;
    calc::ScenarioTexts texts;
    texts.prepayments = {{"36", rowTexts(equal, 36)[4]}};
    const calc::ScenarioTerms t = terms(texts, l);
    const calc::ScenarioOutcome e = calc::buildPlan(Equal, Cents, l.inputs, l.figures, t, ".");
    const calc::ScenarioOutcome d = calc::buildPlan(Decreasing, Cents, l.inputs, l.figures, t, ".");
    ASSERT_TRUE(e.built());
    EXPECT_EQ(built(e).schedule.periods(), 36);
    EXPECT_FALSE(d.built());
    ASSERT_TRUE(noticeOf(d));
    EXPECT_EQ(noticeOf(d)->rfind("递减法：第1笔提前还款的金额", 0), 0u) << *noticeOf(d);
}

// In whole cents every scenario adds up: the balance ends at 0.00, the
// principal and the prepayments repay the loan to the cent, each payment is
// its principal plus its interest.
class ScenarioInvariantsTest : public testing::TestWithParam<std::tuple<Plan, PrepaymentEffect, bool>> {};

TEST_P(ScenarioInvariantsTest, AddUpExactly)
{
    const auto& [plan, effect, combined] = GetParam();
    const Loan l = loan({"8888.88", "89.5", "7", "360"});
    calc::ScenarioTexts texts;
    texts.rateKind = calc::RateKind::Lpr;
    texts.lpr = "3.45";
    texts.basisPoints = "-20";
    texts.combined = combined;
    texts.providentAmount = "123456.78";
    texts.providentRate = "2.85";
    texts.prepayments = {{"100", "50000"}, {"12", "20000.01"}, {"100", "3333.33"}};
    texts.effect = effect;
    const calc::ScenarioOutcome s = scenario(plan, Cents, l, texts);
    std::vector<const calc::Schedule*> all{&built(s).schedule};
    if (combined)
        all.insert(all.end(), {&built(s).commercial->schedule, &built(s).provident->schedule});
    for (const calc::Schedule* schedule : all) {
        std::int64_t balance = schedule->row(1).balance.wholeCents() + schedule->row(1).principal.wholeCents() +
                               schedule->row(1).prepayment.wholeCents();
        const std::int64_t loanCents = balance;
        std::int64_t repaid = 0, interest = 0;
        for (std::int64_t k = 1; k <= schedule->periods(); ++k) {
            const calc::ScheduleRow r = schedule->row(k);
            const std::int64_t principal = r.principal.wholeCents(), prepaid = r.prepayment.wholeCents();
            ASSERT_EQ(r.payment.wholeCents(), principal + r.interest.wholeCents()) << k;
            balance -= principal + prepaid;
            ASSERT_EQ(r.balance.wholeCents(), balance) << k;
            repaid += principal + prepaid;
            interest += r.interest.wholeCents();
        }
        EXPECT_EQ(balance, 0);
        EXPECT_EQ(repaid, loanCents);
        EXPECT_EQ(interest, schedule->totals().interest.wholeCents());
    }
    EXPECT_LT(built(s).schedule.totals().interest.wholeCents(), built(s).comparison->baselineInterest.wholeCents());
    // The prepayments go to the commercial part: in a combined loan only it
    // ends earlier.
    const calc::Schedule& prepaid = combined ? built(s).commercial->schedule : built(s).schedule;
    EXPECT_EQ(prepaid.periods() < 360, effect == Shorten);
    EXPECT_EQ(built(s).schedule.periods(), combined ? 360 : prepaid.periods());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioInvariantsTest,
                         testing::Combine(testing::Values(Equal, Decreasing), testing::Values(Shorten, Lower),
                                          testing::Bool()));

// Every field that fails names itself, and nothing is read from it.
struct NoticeCase {
    calc::ScenarioTexts texts;
    const char* notice;
};

class ScenarioNoticeTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(ScenarioNoticeTest, NamesTheField)
{
    const Loan l = loan(kUsual);
    calc::ScenarioTerms t;
    t.rate.monthly = 0.5;
    std::string notice;
    EXPECT_FALSE(calc::readScenarioTerms(GetParam().texts, l.inputs, l.figures, ".", t, notice));
    EXPECT_EQ(notice, GetParam().notice);
    EXPECT_EQ(t.rate.monthly, 0.5);
}

using T = calc::ScenarioTexts;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, ScenarioNoticeTest, testing::Values(
    NoticeCase{annual(""),       "没有输入年利率"},
    NoticeCase{annual("4,9"),    "年利率“4,9”不是有效的数"},
    NoticeCase{annual("1e1"),    "年利率“1e1”不是有效的数"},
    NoticeCase{annual("1.234567890123"),  "年利率“1.234567890123”不是有效的数"},
    NoticeCase{annual("0.0000000000001"), "年利率“0.0000000000001”不是有效的数"},
    NoticeCase{annual("36.01"),  "年利率必须在0%到36%之间"},
    NoticeCase{annual("４．９ｘ"),  "年利率“４．９ｘ”（读作“4.9ｘ”）不是有效的数"},
    NoticeCase{with([](T& t) { t.prepayments = {{"12", "1,00"}}; }),
               "第1笔提前还款的金额“1,00”不是有效的数"},
    NoticeCase{annual("-0.5"),   "年利率必须在0%到36%之间"},
    NoticeCase{with([](T& t) { t.rateKind = calc::RateKind::Lpr; t.lpr = "3.45"; }), "没有输入基点"},
    NoticeCase{with([](T& t) { t.rateKind = calc::RateKind::Lpr; t.lpr = "3.45"; t.basisPoints = "-400"; }),
               "LPR加基点必须在0%到36%之间"},
    NoticeCase{with([](T& t) { t.combined = true; t.providentRate = "3.1"; }), "没有输入公积金贷款金额"},
    NoticeCase{with([](T& t) { t.combined = true; t.providentAmount = "十万"; }), "公积金贷款金额“十万”不是有效的数"},
    NoticeCase{with([](T& t) { t.combined = true; t.providentAmount = "350000.01"; }),
               "公积金贷款金额必须大于0且不超过贷款总额350000.00元"},
    NoticeCase{with([](T& t) { t.combined = true; t.providentAmount = "0"; }),
               "公积金贷款金额必须大于0且不超过贷款总额350000.00元"},
    NoticeCase{with([](T& t) { t.combined = true; t.providentAmount = "1"; }), "没有输入公积金贷款年利率"},
    NoticeCase{with([](T& t) { t.combined = true; t.providentAmount = "1"; t.providentRate = "40"; }),
               "公积金贷款年利率必须在0%到36%之间"},
    NoticeCase{with([](T& t) { t.prepayments = {{"", "1"}}; }),       "没有输入第1笔提前还款的期数"},
    NoticeCase{with([](T& t) { t.prepayments = {{"12", "1"}, {"1.5", "1"}}; }),
               "第2笔提前还款的期数“1.5”不是有效的整数"},
    NoticeCase{with([](T& t) { t.prepayments = {{"0", "1"}}; }),      "第1笔提前还款的期数必须在1到239之间"},
    NoticeCase{with([](T& t) { t.prepayments = {{"240", "1"}}; }),    "第1笔提前还款的期数必须在1到239之间"},
    NoticeCase{with([](T& t) { t.prepayments = {{"12", ""}}; }),      "没有输入第1笔提前还款的金额"},
    NoticeCase{with([](T& t) { t.prepayments = {{"12", "-100"}}; }),  "第1笔提前还款的金额必须大于0"}));
// clang-format on

// What a buyer types from a bank's page reads as the number it shows:
// full-width forms, thousands separators, a unit after it.
struct AsNumberCase {
    const char* typed;
    const char* sep;
    const char* read;
};

class AsNumberTest : public testing::TestWithParam<AsNumberCase> {};

TEST_P(AsNumberTest, ReadsAsTheNumberShown)
{
    EXPECT_EQ(calc::readAsNumber(GetParam().typed, GetParam().sep), GetParam().read);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Typed, AsNumberTest, testing::Values(
    AsNumberCase{"１２３４５．６", ".", "12345.6"},
    AsNumberCase{"－３０", ".", "-30"},
    AsNumberCase{"1,234,567.89", ".", "1234567.89"},
    AsNumberCase{"1，234", ".", "1234"},
    AsNumberCase{" 4.9 % ", ".", "4.9"},
    AsNumberCase{"　50000元", ".", "50000"},
    AsNumberCase{"4,9", ".", "4,9"},          // not a group of three: left for the notice
    AsNumberCase{"1,2345", ".", "1,2345"},
    AsNumberCase{",123", ".", ",123"},
    AsNumberCase{"4,9", ",", "4,9"},          // the decimal separator itself
    AsNumberCase{"1,234", ",", "1,234"},
    AsNumberCase{"%", ".", "%"}));
// clang-format on

// The panel's fields read so: a 方案 typed from a bank's page is the one typed plainly.
TEST(AsNumber, APlanTypedFromABanksPageIsThePlainOne)
{
    const Loan l = loan(kUsual);
    calc::ScenarioTexts plain = annual("3.5");
    plain.prepayments = {{"12", "50000"}};
    calc::ScenarioTexts page = annual("３．５％");
    page.prepayments = {{"１２", "50,000元"}};
    for (ScheduleMode mode : {Exact, Cents})
        EXPECT_EQ(built(scenario(Equal, mode, l, page)).schedule.totals().interest,
                  built(scenario(Equal, mode, l, plain)).schedule.totals().interest);
}

// An amount above the balance at that point is refused, naming the plan and
// the balance; the decreasing plan owes less, so it refuses first.
TEST(PrepaymentAboveBalance, Refused)
{
    const Loan l = loan(kSmall);
    calc::ScenarioTexts texts = annual("12");
    texts.prepayments = {{"2", "100000.01"}};
    const calc::ScenarioTerms t = terms(texts, l);
    for (ScheduleMode mode : {Exact, Cents}) {
        const calc::ScenarioOutcome d = calc::buildPlan(Decreasing, mode, l.inputs, l.figures, t, ".");
        EXPECT_FALSE(d.built());
        EXPECT_EQ(noticeOf(d), "递减法：第1笔提前还款的金额100000.01元大于第2期后的剩余本金100000.00元");
        EXPECT_TRUE(calc::buildPlan(Equal, mode, l.inputs, l.figures, t, ".").built());
    }
}

// A 方案 kept whole stops at its longest term with a notice, not a vast table.
TEST(ScenarioTerm, TooLongIsRefused)
{
    const Loan l = loan({"5000", "100", "7", "100001"});
    calc::ScenarioTexts texts = annual("4.9");
    texts.prepayments = {{"12", "1000"}};
    const calc::ScenarioOutcome out = calc::buildPlan(Equal, Cents, l.inputs, l.figures, terms(texts, l), ".");
    EXPECT_FALSE(out.built());
    EXPECT_EQ(noticeOf(out), "组合贷款和提前还款最多计算100000期");
}

struct MonthCase {
    int year, month;
    std::int64_t k;
    const char* text;
};

class PaymentMonthTest : public testing::TestWithParam<MonthCase> {};

TEST_P(PaymentMonthTest, YearMonth)
{
    const MonthCase& c = GetParam();
    EXPECT_EQ(calc::paymentMonth({c.year, c.month}, c.k), c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Months, PaymentMonthTest, testing::Values(
    MonthCase{2027, 1,  1,   "2027-01"},
    MonthCase{2027, 11, 3,   "2028-01"},
    MonthCase{2026, 12, 13,  "2027-12"},
    MonthCase{2027, 1,  360, "2056-12"}));
// clang-format on

}  // namespace

namespace {

// Whole cents at a half-cent tie: the exact product of the balance and the
// rate's decimal is k + ½ cents, and a bank rounds it up. The double nearest
// to the rate lies just below or above it, so a product formed with it would
// go either way.
struct TieCase {
    const char* name;
    calc::LoanTexts loan;
    calc::ScenarioTexts panel;
    // The period whose balance before it is the tie, and the part it is in.
    std::int64_t period;
    calc::LoanShare share;
    const char* interest;
};

class HalfCentTieTest : public testing::TestWithParam<std::tuple<TieCase, Plan>> {};

TEST_P(HalfCentTieTest, RoundsUpAsABankDoes)
{
    const auto& [c, plan] = GetParam();
    const Loan l = loan(c.loan);
    calc::ScenarioTexts texts = c.panel;
    if (c.share == calc::LoanShare::Whole) {
        // Prepay down to 1,187,025.00 after period 1: 1,187,025.00 × 0.0042 = 4,985.505.
        const calc::Schedule plain = *calc::buildSchedule(plan, Cents, l.inputs, l.figures).schedule;
        const std::int64_t after = plain.row(1).balance.wholeCents();
        texts.prepayments = {{"1", calc::formatCents(after - 118'702'500, ".")}};
    }
    const calc::ScenarioOutcome s = scenario(plan, Cents, l, texts);
    const calc::ScenarioTerms t = terms(texts, l);
    const calc::Schedule& shown = *s.shown(c.share);
    const calc::Rate& rate = c.share == calc::LoanShare::Provident ? t.providentRate : t.rate;
    const std::int64_t before = c.period == 1
                                    ? shown.row(1).balance.wholeCents() + shown.row(1).principal.wholeCents() +
                                          shown.row(1).prepayment.wholeCents()
                                    : shown.row(c.period - 1).balance.wholeCents();
    EXPECT_EQ(rowTexts(shown, c.period)[3], c.interest);
    EXPECT_EQ(shown.row(c.period).interest.wholeCents(), bankInterest(before, rate));
}

using T = calc::ScenarioTexts;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Ties, HalfCentTieTest, testing::Combine(testing::Values(
    // 7,522.80 × 5 % ÷ 12 = 31.345.
    TieCase{"TypedRate", {"5000", "100", "7", "240"},
            with([](T& t) { t.combined = true; t.providentAmount = "7522.80"; t.providentRate = "5"; }),
            1, calc::LoanShare::Provident, "31.35"},
    // LPR 4.2 % + 84 基点 is 5.04 %, the default rate, written as its own decimal.
    TieCase{"LprRate", {"5000", "300", "9", "240"},
            with([](T& t) { t.rateKind = calc::RateKind::Lpr; t.lpr = "4.2"; t.basisPoints = "84"; t.combined = true;
                            t.providentAmount = "1187025"; t.providentRate = "5.04"; }),
            1, calc::LoanShare::Provident, "4985.51"},
    TieCase{"DefaultRate", {"5000", "300", "8", "360"}, {}, 2, calc::LoanShare::Whole, "4985.51"}),
    testing::Values(Equal, Decreasing)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Equal ? "Equal" : "Decreasing");
    });
// clang-format on

// 20,000 over 360 months at 5 %: a bank's schedule, and an independent
// library's, come to 18,653.27 of interest.
TEST(HalfCentTie, AWholeLoanComesOutAtTheBanksCent)
{
    const Loan l = loan({"2500", "10", "8", "360"});
    const calc::ScenarioOutcome s = scenario(Equal, Cents, l, annual("5"));
    EXPECT_EQ(totalTexts(built(s).schedule)[2], "18653.27");
}

}  // namespace

namespace {

// The summary names LPR, the basis points and the rate they make.
struct RateTextCase {
    const char* lpr;
    const char* basisPoints;
    const char* text;
};

class RateTextTest : public testing::TestWithParam<RateTextCase> {};

TEST_P(RateTextTest, NamesTheEffectiveRate)
{
    calc::ScenarioTexts texts;
    texts.rateKind = calc::RateKind::Lpr;
    texts.lpr = GetParam().lpr;
    texts.basisPoints = GetParam().basisPoints;
    EXPECT_EQ(terms(texts, loan(kUsual)).rateText, GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lpr, RateTextTest, testing::Values(
    RateTextCase{"3.5",  "-30", "LPR 3.5% − 30基点 = 3.2%"},
    RateTextCase{"3.45", "30",  "LPR 3.45% + 30基点 = 3.75%"},
    RateTextCase{"4.2",  "+84", "LPR 4.2% + 84基点 = 5.04%"},
    RateTextCase{"3.5",  "2.5", "LPR 3.5% + 2.5基点 = 3.525%"},
    RateTextCase{"0.3",  "-30", "LPR 0.3% − 30基点 = 0%"}));
// clang-format on

// A prepayment after an earlier one repaid the loan says so, not that it
// exceeds a balance of 0.00.
// A payment re-amortised after 减少月供 and rounded up to the cent can reach
// the balance before the term's last period: that period repays what is
// left and the part ends; no row goes below zero.
TEST(LowerPayment, NoPeriodRepaysMoreThanIsLeft)
{
    const Loan l = loan({"5571", "42.4", "4", "240"});
    calc::ScenarioTexts texts = lpr("2.76", "-60");
    texts.combined = true;
    texts.providentAmount = "41360";
    texts.providentRate = "3.10";
    texts.prepayments = {{"119", "14866"}, {"193", "16233"}};
    texts.effect = Lower;
    const calc::ScenarioOutcome s = scenario(Equal, Cents, l, texts);
    for (const calc::Schedule* part :
         {&built(s).schedule, &built(s).commercial->schedule, &built(s).provident->schedule}) {
        for (std::int64_t k = 1; k <= part->periods(); ++k) {
            const calc::ScheduleRow r = part->row(k);
            for (const calc::Money& m : {r.payment, r.principal, r.interest, r.prepayment, r.balance})
                ASSERT_FALSE(m.isNegative()) << "period " << k;
        }
        EXPECT_EQ(text(part->row(part->periods()).balance), "0.00");
    }
    const calc::Schedule& provident = built(s).provident->schedule;
    EXPECT_EQ(provident.periods(), 239);
    // 0.18 a month on the 7.74 left after period 193: period 239 repays the last 0.12.
    EXPECT_EQ(rowTexts(provident, 239), (std::array<std::string, 5>{"239", "0.12", "0.12", "0.00", "0.00"}));
}

// 缩短年限 keeps a payment that is not the annuity's: the last period of the
// term repays what is left, in exact mode as in whole cents, where a
// prepayment too small to save a period would otherwise leave the loan
// overpaid (a balance below zero said to be owed).
TEST(ShortenTerm, TheLastPeriodRepaysWhatIsLeft)
{
    calc::ScenarioTexts texts = annual("12");
    texts.prepayments = {{"2", "1000"}};
    for (Plan plan : {Equal, Decreasing})
        for (ScheduleMode mode : {Exact, Cents}) {
            const calc::ScenarioOutcome s = scenario(plan, mode, loan(kSmall), texts);
            const calc::Schedule& rows = built(s).schedule;
            ASSERT_EQ(rows.periods(), 12);
            EXPECT_EQ(rowTexts(rows, 12)[4], "0.00");
            EXPECT_FALSE(rows.unpaidBalance());
        }
}

TEST(PrepaymentAfterPayOff, SaysTheLoanIsRepaid)
{
    const Loan l = loan(kSmall);
    calc::ScenarioTexts texts = annual("12");
    texts.prepayments = {{"2", "", true}, {"5", "1000"}};
    for (ScheduleMode mode : {Exact, Cents}) {
        const calc::ScenarioOutcome s = calc::buildPlan(Equal, mode, l.inputs, l.figures, terms(texts, l), ".");
        EXPECT_EQ(noticeOf(s), "等额法：第2笔提前还款在第5期后，贷款已还清");
    }
}

}  // namespace

namespace {

// The rate asked to be confirmed: the first above 20 % that a 方案 takes.
struct ConfirmCase {
    calc::ScenarioTexts texts;
    std::optional<std::string> asked;
};

class RateToConfirmTest : public testing::TestWithParam<ConfirmCase> {};

TEST_P(RateToConfirmTest, IsTheFirstAboveTwentyPerCent)
{
    EXPECT_EQ(calc::rateToConfirm(GetParam().texts, "."), GetParam().asked);
}

using T = calc::ScenarioTexts;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Rates, RateToConfirmTest, testing::Values(
    ConfirmCase{annual("20"), std::nullopt},
    ConfirmCase{annual("20.0001"), "20.0001%"},
    ConfirmCase{annual("３５％"), "35%"},
    ConfirmCase{annual("36.5"), std::nullopt},               // refused by its range instead
    ConfirmCase{annual("abc"), std::nullopt},
    ConfirmCase{with([](T& t) { t.rateKind = calc::RateKind::Lpr; t.lpr = "35"; }), "35%"},
    ConfirmCase{with([](T& t) { t.annualRate = "35"; }), std::nullopt},  // the default rate: the field is not read
    ConfirmCase{with([](T& t) { t.combined = true; t.providentRate = "31"; }), "31%"},
    ConfirmCase{with([](T& t) { t.rateChanges = {{"13", "3"}, {"25", "33"}}; }), "33%"}));
// clang-format on

// A rate change's typed rate that now means another rate is named.
TEST(RateKindNotice, NamesTheRatesThatChangedTheirMeaning)
{
    calc::ScenarioTexts lpr = with([](T& t) {
        t.rateKind = calc::RateKind::Lpr;
        t.rateChanges = {{"13", "3.3"}, {"25", ""}, {"37", "3.1"}};
    });
    calc::ScenarioTexts annualRate = lpr;
    annualRate.rateKind = calc::RateKind::Annual;
    EXPECT_EQ(calc::rateKindNotice(lpr, annualRate), "第1次利率调整的“3.3”等2个利率原是LPR，现在是年利率，请检查");
    EXPECT_EQ(calc::rateKindNotice(annualRate, lpr), "第1次利率调整的“3.3”等2个利率原是年利率，现在是LPR，请检查");
    calc::ScenarioTexts defaultRate = annualRate;
    defaultRate.rateKind = calc::RateKind::Default;
    EXPECT_EQ(calc::rateKindNotice(annualRate, defaultRate), std::nullopt);
    // A 公积金 row keeps its 年利率 whatever the commercial part's kind.
    lpr.combined = annualRate.combined = true;
    for (calc::RateChangeTexts* c : {&lpr.rateChanges[0], &lpr.rateChanges[2]})
        c->provident = true;
    annualRate.rateChanges = lpr.rateChanges;
    EXPECT_EQ(calc::rateKindNotice(lpr, annualRate), std::nullopt);
}

}  // namespace
