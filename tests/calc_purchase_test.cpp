// SPDX-License-Identifier: GPL-3.0-or-later
// 购房成本: the taxes and fees of a purchase by hand, what an income carries
// against the main window's own payment, the loan's real rate, and
// prepaying against investing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "calc/core/format.h"
#include "calc/core/plans.h"
#include "calc/purchase/purchase.h"
#include "calc_support.h"

namespace {

using calc::Extended;
using calc::Holding;
using calc::HomeCount;
using calc::HomeKind;

calc::PurchaseCost cost(const calc::LoanTexts& loan, const calc::PurchaseTexts& t, const calc::ScenarioTexts& s = {},
                        calc::ScheduleMode mode = calc::ScheduleMode::Exact)
{
    return calc::purchaseCost(calc::evaluate(loan, s, mode, "."), t, ".");
}

std::string line(const calc::PurchaseCost& c, const std::string& name)
{
    for (const calc::CostLine& l : c.lines)
        if (l.name == name)
            return calc::formatCents(l.cents, ".");
    return "none";
}

// 契税 at 140 and 140.01 ㎡ (10,000 yuan a ㎡) for each home count, of a
// 新房's price without the developer's 增值税: 1,400,000 less 1,400,000 × 9 ÷
// 109 = 115,596.33 is 1,284,403.67, 1 % of it 12,844.04; with the developer's
// rate 0 the price itself.
struct DeedCase {
    const char* area;
    HomeCount count;
    const char* developerRate;
    const char* deed;
};

class DeedTest : public testing::TestWithParam<DeedCase> {};

TEST_P(DeedTest, FollowsTheRuleSinceDecember2024)
{
    calc::PurchaseTexts t;
    t.count = GetParam().count;
    t.developerVatRate = GetParam().developerRate;
    const calc::PurchaseCost c = cost({"10000", GetParam().area, "7", "360"}, t);
    ASSERT_FALSE(c.notice) << *c.notice;
    EXPECT_EQ(line(c, "契税"), GetParam().deed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Areas, DeedTest, testing::Values(
    DeedCase{"140", HomeCount::First, "0", "14000.00"},
    DeedCase{"140.01", HomeCount::First, "0", "21001.50"},
    DeedCase{"140", HomeCount::Second, "0", "14000.00"},
    DeedCase{"140.01", HomeCount::Second, "0", "28002.00"},
    DeedCase{"140", HomeCount::ThirdOrMore, "0", "42000.00"},
    DeedCase{"140.01", HomeCount::ThirdOrMore, "0", "42003.00"},
    DeedCase{"140", HomeCount::First, "9", "12844.04"},
    DeedCase{"140.01", HomeCount::First, "9", "19267.43"},
    DeedCase{"140.01", HomeCount::Second, "9", "25689.91"},
    DeedCase{"140", HomeCount::ThirdOrMore, "9", "38532.11"}));
// clang-format on

// A 计税价格 typed takes the price's place in the taxes (the 中介费 stays of
// the price), and the two fees a purchase pays are lines of their own.
TEST(TaxBase, TheTaxesAreOfIt)
{
    calc::PurchaseTexts t;
    t.kind = HomeKind::Resale;
    t.holding = Holding::UnderTwoYears;
    t.taxBase = "1545000";  // 1,545,000 × 3 ÷ 103 = 45,000.00
    t.agencyRate = "1";
    t.registrationFee = "80";
    t.transactionFee = "420";
    const calc::PurchaseCost c = cost({"10000", "140", "7", "360"}, t);
    ASSERT_FALSE(c.notice) << *c.notice;
    EXPECT_EQ(line(c, "增值税"), "45000.00");
    EXPECT_EQ(line(c, "契税"), "15000.00");  // 1 % of 1,500,000
    EXPECT_EQ(line(c, "个人所得税"), "15000.00");  // 核定 1 % of 1,500,000
    EXPECT_EQ(line(c, "中介费"), "14000.00");
    EXPECT_EQ(line(c, "不动产登记费"), "80.00");
    EXPECT_EQ(line(c, "交易手续费"), "420.00");
    t.taxBase = "0";
    EXPECT_EQ(cost({"10000", "140", "7", "360"}, t).notice, "计税价格必须大于0");
}

// A 二手房 of 1,400,000 yuan: held one year, two years, five years and the
// seller's only home; with and without the seller's own price.
struct ResaleCase {
    const char* what;
    Holding holding;
    bool onlyHome;
    const char* sellerPrice;
    const char* vat;
    const char* city;
    const char* deed;
    const char* incomeTax;
};

class ResaleTest : public testing::TestWithParam<ResaleCase> {};

TEST_P(ResaleTest, TaxesByHand)
{
    const ResaleCase& r = GetParam();
    calc::PurchaseTexts t;
    t.kind = HomeKind::Resale;
    t.holding = r.holding;
    t.onlyHome = r.onlyHome;
    t.sellerPrice = r.sellerPrice;
    const calc::PurchaseCost c = cost({"10000", "140", "7", "360"}, t);
    ASSERT_FALSE(c.notice) << *c.notice;
    EXPECT_EQ(line(c, "增值税"), r.vat);
    EXPECT_EQ(line(c, "城市维护建设税"), r.city);
    EXPECT_EQ(line(c, "契税"), r.deed);
    EXPECT_EQ(line(c, "个人所得税"), r.incomeTax);
    // The buyer bears them all, by default; the cash is the down payment too.
    std::int64_t all = 0;
    for (const calc::CostLine& l : c.lines)
        all += l.cents;
    EXPECT_EQ(c.taxesAndFees, all);
    EXPECT_EQ(c.cash, 42000000 + all);
}

// 1,400,000 × 3 ÷ 103 = 40,776.70; 7 % of it 2,854.37; 契税 of the price
// without it, 1 %: 13,592.23, and so the 个税 核定 (the 转让收入 is the price
// without its 增值税); by the gain, 20 % of 1,359,223.30 less the
// surcharges 4,893.20 less 1,000,000: 70,866.02.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Holdings, ResaleTest, testing::Values(
    ResaleCase{"OneYear", Holding::UnderTwoYears, false, "", "40776.70", "2854.37", "13592.23", "13592.23"},
    ResaleCase{"OneYearGain", Holding::UnderTwoYears, false, "1000000", "40776.70", "2854.37", "13592.23", "70866.02"},
    ResaleCase{"TwoYears", Holding::TwoToFiveYears, false, "", "0.00", "none", "14000.00", "14000.00"},
    ResaleCase{"FiveNotOnly", Holding::FiveYearsOrMore, false, "", "0.00", "none", "14000.00", "14000.00"},
    ResaleCase{"FiveOnly", Holding::FiveYearsOrMore, true, "1000000", "0.00", "none", "14000.00", "0.00"}),
    [](const testing::TestParamInfo<ResaleCase>& i) { return std::string(i.param.what); });
// clang-format on

// 个人所得税 by the gain: the 转让收入 (the price without its 增值税) less the
// surcharges, the original price and the costs the rule deducts, 20 % of it;
// none at a loss, every other figure still there.
struct IncomeTaxCase {
    const char* what;
    const char* area;  // at 10,000 yuan a ㎡
    Holding holding;
    const char* sellerPrice;
    const char* deedTax;
    const char* renovation;
    const char* interest;
    const char* incomeTax;
    const char* rule;
};

class IncomeTaxTest : public testing::TestWithParam<IncomeTaxCase> {};

TEST_P(IncomeTaxTest, OfTheGainAfterItsDeductions)
{
    const IncomeTaxCase& r = GetParam();
    calc::PurchaseTexts t;
    t.kind = HomeKind::Resale;
    t.holding = r.holding;
    t.sellerPrice = r.sellerPrice;
    t.originalDeedTax = r.deedTax;
    t.renovation = r.renovation;
    t.sellerInterest = r.interest;
    const calc::PurchaseCost c = cost({"10000", r.area, "7", "360"}, t);
    ASSERT_FALSE(c.notice) << *c.notice;
    EXPECT_EQ(line(c, "个人所得税"), r.incomeTax);
    const auto tax = std::find_if(c.lines.begin(), c.lines.end(), [](const auto& l) { return l.name == "个人所得税"; });
    ASSERT_NE(tax, c.lines.end());
    EXPECT_EQ(tax->rule, r.rule);
    EXPECT_NE(line(c, "契税"), "none");
    EXPECT_FALSE(c.plans[0].line.empty());
}

// 3,600,000 × 3 ÷ 103 = 104,854.37, its surcharges 12,582.53 (each to the cent): 20 % of
// 3,600,000 − 104,854.37 − 12,582.53 − 2,600,000 is 176,512.62.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Sales, IncomeTaxTest, testing::Values(
    IncomeTaxCase{"Gain", "140", Holding::UnderTwoYears, "1000000", "", "", "", "70866.02",
                  "所得的 20%（成交价减增值税及附加、原购价，354330.10 元）"},
    IncomeTaxCase{"LargerGain", "360", Holding::UnderTwoYears, "2600000", "", "", "", "176512.62",
                  "所得的 20%（成交价减增值税及附加、原购价，882563.10 元）"},
    IncomeTaxCase{"Deductions", "140", Holding::UnderTwoYears, "1000000", "10000", "50000", "20000", "54866.02",
                  "所得的 20%（成交价减增值税及附加、原购价、原契税、装修费用、贷款利息，274330.10 元）"},
    IncomeTaxCase{"TwoYears", "140", Holding::TwoToFiveYears, "1000000", "", "", "", "80000.00",
                  "所得的 20%（成交价减原购价，400000.00 元）"},
    IncomeTaxCase{"Loss", "140", Holding::UnderTwoYears, "1500000", "", "", "", "0.00",
                  "所得的 20%：成交价减增值税及附加、原购价后没有所得，不征"}),
    [](const testing::TestParamInfo<IncomeTaxCase>& i) { return std::string(i.param.what); });
// clang-format on

// The largest loan an income of 30,000 carries at 50 %: at the main window's
// own 4.2‰ its payment, by the main window's formula, is the limit to the
// cent, and a cent more passes it.
TEST(Affordability, TheLargestLoanPaysTheLimitToTheCent)
{
    calc::PurchaseTexts t;
    t.income = "30000";
    const calc::PurchaseCost c = cost({"25000", "100", "7", "360"}, t);
    ASSERT_FALSE(c.notice);
    const calc::PlanCost& equal = c.plans[0];
    ASSERT_TRUE(equal.largestLoan);
    const auto payment = [](std::int64_t cents) {
        return calc::FormatAmount(Extended(calc::equalPaymentAt(Extended(cents) / 100, 360, calc::MonthlyRate)), ".");
    };
    EXPECT_EQ(payment(*equal.largestLoan), "15000.00");
    EXPECT_NE(payment(*equal.largestLoan + 1), "15000.00");
    // 递减法: its first payment, L ÷ 360 + L × 0.0042.
    const calc::PlanCost& decreasing = c.plans[1];
    ASSERT_TRUE(decreasing.largestLoan);
    const long double l = *decreasing.largestLoan / 100.0L;
    EXPECT_LE(l / 360 + l * 0.0042L, 15000.005L);
    EXPECT_GT((l + 0.01L) / 360 + (l + 0.01L) * 0.0042L, 15000.005L);
    // The ratio of each plan's highest payment; 7 成 gives the price.
    EXPECT_EQ(equal.ratio, "31.46%");  // 9437.03 ÷ 30000
    EXPECT_TRUE(equal.withinLimit);
    EXPECT_EQ(*equal.impliedPrice, *equal.largestLoan * 10 / 7 + (*equal.largestLoan * 10 % 7 * 2 >= 7 ? 1 : 0));
}

// 实际年化利率: without fees, the 方案's rate; with 6,000 paid at drawdown on
// 600,000 at 3.6 % over 240 months, the rate computed apart (3.71 %, 3.78 %
// compounded).
TEST(RealRate, WithAndWithoutFees)
{
    calc::ScenarioTexts s;
    s.rateKind = calc::RateKind::Annual;
    s.annualRate = "3.6";
    for (calc::ScheduleMode mode : {calc::ScheduleMode::Exact, calc::ScheduleMode::WholeCents}) {
        calc::PurchaseTexts t;
        calc::PurchaseCost c = cost({"10000", "100", "6", "240"}, t, s, mode);
        ASSERT_FALSE(c.notice);
        EXPECT_EQ(c.plans[0].nominalRate, "3.60%");
        EXPECT_EQ(c.plans[1].nominalRate, "3.60%");
        t.lenderFee = "6000";
        c = cost({"10000", "100", "6", "240"}, t, s, mode);
        EXPECT_EQ(c.plans[0].nominalRate, "3.71%");
        EXPECT_EQ(c.plans[0].compoundRate, "3.78%");
    }
    // No sign change: no rate.
    EXPECT_EQ(calc::internalRate({{0, -1}, {1, -1}}), std::nullopt);
}

// 反推利率: the 月供 a 3.6 % loan pays gives 3.6 % back, per plan.
TEST(ImpliedRate, FromTheQuotedPayment)
{
    calc::PurchaseTexts t;
    t.quotedPayment = "3510.67";
    calc::PurchaseCost c = cost({"10000", "100", "6", "240"}, t);
    EXPECT_EQ(c.plans[0].impliedRate, "3.60%");
    t.quotedPayment = "4300";  // 递减法's first: 2500 + 600000 × 0.003
    c = cost({"10000", "100", "6", "240"}, t);
    EXPECT_EQ(c.plans[1].impliedRate, "3.60%");
    t.quotedPayment = "2000";
    c = cost({"10000", "100", "6", "240"}, t);
    EXPECT_EQ(c.plans[0].impliedRate, "月供 2000.00 元 在240期内还不清贷款");
    // Far above the loan, far above 100 % a month: 900,000 a month on
    // 600,000 is 150 % a month (as a spreadsheet's RATE gives it).
    t.quotedPayment = "900000";
    c = cost({"10000", "100", "6", "360"}, t);
    EXPECT_EQ(c.plans[0].impliedRate, "1800.00%");
    EXPECT_EQ(c.plans[1].impliedRate, "1796.67%");
}

// Prepaying 100,000 after period 12: at the break-even return both sides
// come out the same to the cent; the 违约金 is taken from the saving.
TEST(PrepayOrInvest, BreakEvenToTheCent)
{
    calc::ScenarioTexts s;
    s.rateKind = calc::RateKind::Annual;
    s.annualRate = "3.6";
    s.prepayments = {{"12", "100000"}};
    calc::PurchaseTexts t;
    for (calc::ScheduleMode mode : {calc::ScheduleMode::Exact, calc::ScheduleMode::WholeCents}) {
        calc::PurchaseCost c = cost({"10000", "100", "6", "240"}, t, s, mode);
        ASSERT_FALSE(c.notice);
        const calc::PlanCost& p = c.plans[0];
        ASSERT_TRUE(p.breakEvenReturn) << p.prepaying;
        EXPECT_NE(p.prepaying.find("收益率高于 " + p.breakEven + " 时理财更划算"), std::string::npos) << p.prepaying;
        char typed[32];
        std::snprintf(typed, sizeof typed, "%.10f", *p.breakEvenReturn * 100);
        t.investReturn = typed;
        c = cost({"10000", "100", "6", "240"}, t, s, mode);
        const std::string& at = c.plans[0].prepaying;
        EXPECT_TRUE(at.find("比理财多 0.00 元") != std::string::npos ||
                    at.find("比理财少 0.00 元") != std::string::npos)
            << at;
        t.investReturn = "2.5";
    }
    // A 2 % 违约金 within the first 3 years: 2,000 off the saving.
    t.penaltyRate = "2";
    t.penaltyYears = "3";
    const calc::PurchaseCost c = cost({"10000", "100", "6", "240"}, t, s);
    EXPECT_EQ(c.plans[0].penalties, 200000);
    const calc::Evaluation e =
        calc::evaluate(calc::LoanTexts{"10000", "100", "6", "240"}, s, calc::ScheduleMode::Exact, ".");
    EXPECT_EQ(*c.plans[0].netSaving, *e.planFigures[0]->interestSaved.shownCents() - 200000);
    EXPECT_NE(c.plans[0].prepaying.find("（违约金 2000.00 元）"), std::string::npos) << c.plans[0].prepaying;
}

// Each field refused names itself.
struct RefusedCase {
    void (*edit)(calc::PurchaseTexts&);
    const char* notice;
};

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, NamesTheField)
{
    calc::PurchaseTexts t;
    GetParam().edit(t);
    const calc::PurchaseCost c = cost({"10000", "100", "7", "360"}, t);
    ASSERT_TRUE(c.notice);
    EXPECT_EQ(*c.notice, GetParam().notice);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, RefusedTest, testing::Values(
    RefusedCase{[](calc::PurchaseTexts& t) { t.income = "0"; }, "月收入必须大于0"},
    RefusedCase{[](calc::PurchaseTexts& t) { t.income = "-1"; }, "月收入不能小于0"},
    RefusedCase{[](calc::PurchaseTexts& t) { t.limit = "120"; }, "月供收入比上限必须在0%到100%之间"},
    RefusedCase{[](calc::PurchaseTexts& t) { t.agencyRate = "abc"; }, "中介费率“abc”不是有效的数"},
    RefusedCase{[](calc::PurchaseTexts& t) { t.kind = HomeKind::Resale; t.vatRate = "-3"; },
                "增值税征收率必须在0%到20%之间"},
    RefusedCase{[](calc::PurchaseTexts& t) { t.kind = HomeKind::Resale; t.renovation = "x"; },
                "装修费用“x”不是有效的数"},
    RefusedCase{[](calc::PurchaseTexts& t) { t.penaltyYears = "1.5"; }, "违约金的年限“1.5”不是有效的整数"}));
// clang-format on

// A price the rules cannot tax, or one past what an amount may be, is said,
// not taxed (the fuzzer found both: a negative 契税, a product past 64 bits).
TEST(PurchaseLimits, APriceNoRuleTaxesIsSaid)
{
    const std::pair<calc::LoanTexts, const char*> cases[] = {
        {{"-10000", "100", "6", "240"}, "房价必须大于0，才能计算购房成本"},
        {{"5000111111111111", "50", "9", "7"}, "房价或贷款超过 9999999999999.99 元，无法计算购房成本"},
    };
    for (const auto& [loan, notice] : cases) {
        const calc::PurchaseCost c = cost(loan, {});
        ASSERT_TRUE(c.notice) << loan.unitPrice;
        EXPECT_EQ(*c.notice, notice);
        EXPECT_TRUE(c.lines.empty());
    }
}

}  // namespace
