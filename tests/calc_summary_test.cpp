// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include <gtest/gtest.h>

#include "calc/scenario/scenario.h"
#include "calc/scenario/summary.h"
#include "calc_support.h"

namespace {

// A loan, a panel and a mode, and the summary the window shows for them.
struct SummaryCase {
    // Becomes the last part of the test's name through the generator at the end of the value list,
    // so it must be unique in the suite and hold only letters, digits or underscores.
    const char* name;
    // Unit price, area, loan share in tenths and number of periods: 5000 × 100 × 7/10 gives the
    // 350000.00 stated for the first case.
    calc::LoanTexts loan;
    calc::ScenarioTexts panel;
    ScheduleMode mode;
    // Used both to read the typed numbers and to write the summary, so a case with "," needs
    // commas in its inputs and in its expected text.
    const char* separator;
    // Compared as a whole, so a change of wording or punctuation in the summary fails every case
    // that shows that sentence.
    const char* summary;
};

class SummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, StatesTheOutcomes)
{
    const SummaryCase& c = GetParam();
    // Shared by all the steps below; the loan has to be read first, because the panel's terms and
    // both plans are worked out from these inputs and from the figures of that reading.
    calc::TLoanInputs inputs;
    const calc::LoanReading reading = calc::readLoan(c.loan, inputs, c.separator);
    ASSERT_FALSE(reading.notice || reading.error);
    calc::ScenarioTerms terms;
    std::string notice;
    ASSERT_TRUE(calc::readScenarioTerms(c.panel, inputs, reading.figures, c.separator, terms, notice)) << notice;
    // Slot 0 holds the equal-instalment plan and slot 1 the decreasing one, the order in which the
    // summary takes them.
    std::array<calc::ScenarioOutcome, 2> plans;
    // A plan that fails is kept and not asserted on: at 169351 periods the equal-instalment plan
    // has no result, and the expected summary speaks of the decreasing plan alone.
    for (Plan plan : {Plan::EqualInstalment, Plan::Decreasing})
        plans[plan == Plan::EqualInstalment ? 0 : 1] =
            calc::buildPlan(plan, c.mode, inputs, reading.figures, terms, c.separator);
    EXPECT_EQ(calc::scheduleSummary(inputs, reading.figures, terms, c.panel.firstMonth, plans, c.separator), c.summary);
}

using T = calc::ScenarioTexts;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Outcomes, SummaryTest, testing::Values(
    SummaryCase{"Default", {"5000", "100", "7", "240"}, {}, ScheduleMode::Exact, ".",
        "等额法（等额本息）月供 2317.59 元；递减法（等额本金）首月 2928.33 元、末月 1464.46 元。"
        "单价 5000 元/平方米，面积 100 平方米，按揭 7 成，240 期；"
        "贷款总额 350000.00 元；月利率 4.2‰，年利率 5.04%。"},
    SummaryCase{"WholeCentsAgainstTheMainWindow", {"5000", "100", "7", "240"}, {}, ScheduleMode::WholeCents, ".",
        "等额法（等额本息）月供 2317.59 元（末期 2316.03 元）；递减法（等额本金）首月 2928.33 元、末月 1465.26 元。"
        "单价 5000 元/平方米，面积 100 平方米，按揭 7 成，240 期；"
        "贷款总额 350000.00 元；月利率 4.2‰，年利率 5.04%。"
        "逐期取整到分：等额法利息合计 206220.04（主窗口 206220.64），递减法利息合计 177135.60（主窗口 177135.00）。"},
    SummaryCase{"OnePlanFailed", {"5000", "100", "7", "169351"}, {}, ScheduleMode::WholeCents, ".",
        "递减法（等额本金）首月 1472.07 元、末月 0.00 元。"
        "单价 5000 元/平方米，面积 100 平方米，按揭 7 成，169351 期；"
        "贷款总额 350000.00 元；月利率 4.2‰，年利率 5.04%。"
        "逐期取整到分：递减法利息合计 124276097.48（主窗口 124473720.00）。"},
    SummaryCase{"DecimalComma", {"8888,88", "89,5", "7", "360"},
        with([](T& t) { t.rateKind = calc::RateKind::Annual; t.annualRate = "4,9"; }), ScheduleMode::Exact, ",",
        "等额法（等额本息）月供 2950,84 元；递减法（等额本金）首月 3814,78 元、末月 1550,75 元。"
        "单价 8888,88 元/平方米，面积 89,5 平方米，按揭 7 成，360 期；"
        "贷款总额 556000,00 元；年利率 4,9%。"},
    SummaryCase{"LowerPayment", {"2000", "100", "6", "12"},
        with([](T& t) { t.rateKind = calc::RateKind::Annual; t.annualRate = "12"; t.prepayments = {{"2", "30000"}};
                         // The term stays at 12 and the instalment falls. Decreasing plan at 1% a
                         // month: 100000 is left after period 2, less 30000 is 70000, over 10
                         // periods 7000 each, so period 3 pays 7000 + 700 = 7700.00 where it would
                         // have paid 11000.00.
                         t.effect = calc::PrepaymentEffect::LowerPayment; }), ScheduleMode::Exact, ".",
        "等额法（等额本息）首月月供 10661.85 元，各期在 7494.39 元至 10661.85 元之间；递减法（等额本金）首月 11200.00 元、末月 7070.00 元。"
        "单价 2000 元/平方米，面积 100 平方米，按揭 6 成，12 期；"
        "贷款总额 120000.00 元；年利率 12%。"
        "与不提前还款相比：等额法节省利息 1674.62 元，第3期月供由 10661.85 元减为 7494.39 元，最后一期为第12期；"
        "递减法节省利息 1650.00 元，第3期月供由 11000.00 元减为 7700.00 元，最后一期为第12期。"},
    SummaryCase{"ShortenTermWithItsMonth", {"2000", "100", "6", "12"},
        with([](T& t) { t.rateKind = calc::RateKind::Annual; t.annualRate = "12"; t.prepayments = {{"2", "30000"}};
                         // With the effect left at its default the term shrinks instead: the
                         // remaining 70000 at 10000 a period takes periods 3 to 9, three fewer
                         // than 12. Period 1 is 2027-11, which makes period 9 2028-07.
                         t.firstMonth = calc::YearMonth{2027, 11}; }), ScheduleMode::WholeCents, ".",
        "等额法（等额本息）月供 10661.85 元（末期 9854.19 元）；递减法（等额本金）首月 11200.00 元、末月 10100.00 元。"
        "单价 2000 元/平方米，面积 100 平方米，按揭 6 成，12 期；"
        "贷款总额 120000.00 元；年利率 12%。"
        "与不提前还款相比：等额法节省利息 2793.27 元，缩短3期，最后一期为第9期（2028-07）；"
        "递减法节省利息 2700.00 元，缩短3期，最后一期为第9期（2028-07）。"},
    SummaryCase{"CombinedLoan", {"5000", "100", "7", "240"},
        with([](T& t) { t.combined = true; t.providentAmount = "100000"; t.providentRate = "0"; }),
        ScheduleMode::Exact, ".",
        "等额法（等额本息）月供 2072.09 元；递减法（等额本金）首月 2508.33 元、末月 1462.71 元。"
        "单价 5000 元/平方米，面积 100 平方米，按揭 7 成，240 期；"
        "贷款总额 350000.00 元；商业贷款 250000.00 元，月利率 4.2‰，年利率 5.04%；"
        "公积金贷款 100000.00 元，公积金年利率 0%。"},
    SummaryCase{"CombinedLoanShortened", {"5000", "100", "7", "240"},
        with([](T& t) { t.rateKind = calc::RateKind::Lpr; t.lpr = "3.45"; t.basisPoints = "30"; t.combined = true;
                         // The whole prepayment goes to the commercial part. In the decreasing
                         // plan that part repays 250000 / 240 = 1041.67 a period, so 100000
                         // removes 96 periods and it ends at 144, while the provident part still
                         // runs to 240.
                         t.providentAmount = "100000"; t.providentRate = "3.1"; t.prepayments = {{"12", "100000"}}; }),
        ScheduleMode::WholeCents, ".",
        "等额法（等额本息）首月月供 2041.84 元，各期在 558.59 元至 2041.84 元之间；递减法（等额本金）首月 2497.92 元、末月 416.94 元。"
        "单价 5000 元/平方米，面积 100 平方米，按揭 7 成，240 期；"
        "贷款总额 350000.00 元；商业贷款 250000.00 元，LPR 3.45% + 30基点 = 3.75%；"
        "公积金贷款 100000.00 元，公积金年利率 3.1%。"
        "与不提前还款相比：等额法节省利息 69722.80 元，第1笔提前还款还商业贷款 100000.00 元，商业贷款缩短114期，于第126期还清，公积金贷款于第240期还清，最后一期为第240期；"
        "递减法节省利息 56406.05 元，第1笔提前还款还商业贷款 100000.00 元，商业贷款缩短96期，于第144期还清，公积金贷款于第240期还清，最后一期为第240期。"},
    SummaryCase{"ProvidentFirstThenPaidOff", {"5000", "100", "7", "240"},
        with([](T& t) { t.combined = true; t.providentAmount = "100000"; t.providentRate = "3.1";
                         // Turns the default order round, so the 30000 at period 12 reduces the
                         // provident part and leaves the commercial one as it was.
                         t.order = calc::PrepaymentOrder::ProvidentFirst;
                         // An entry with true and no amount pays off whatever both parts still
                         // owe. That happens at period 24, so the entry for period 36 finds
                         // nothing left and is reported as such.
                         t.prepayments = {{"12", "30000"}, {"24", "", true}, {"36", "", true}}; }),
        ScheduleMode::WholeCents, ".",
        "等额法（等额本息）月供 2215.04 元；递减法（等额本金）首月 2766.67 元、末月 2563.79 元。"
        "单价 5000 元/平方米，面积 100 平方米，按揭 7 成，240 期；"
        "贷款总额 350000.00 元；商业贷款 250000.00 元，月利率 4.2‰，年利率 5.04%；"
        "公积金贷款 100000.00 元，公积金年利率 3.1%。"
        "与不提前还款相比：等额法节省利息 152094.11 元，第1笔提前还款还公积金贷款 30000.00 元，第2笔提前还款还商业贷款 234746.01 元、公积金贷款 61606.83 元，第3笔提前还款时已还清，商业贷款缩短216期，于第24期还清，公积金贷款缩短216期，于第24期还清，最后一期为第24期；"
        "递减法节省利息 128687.97 元，第1笔提前还款还公积金贷款 30000.00 元，第2笔提前还款还商业贷款 224999.92 元、公积金贷款 59999.92 元，第3笔提前还款时已还清，商业贷款缩短216期，于第24期还清，公积金贷款缩短216期，于第24期还清，最后一期为第24期。"}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace

namespace {

// 2,700,000 over 100,000 periods: the main window's payment, 11,340.00, is
// the interest, so the balance never falls. The last row shows what is
// owed, not 0.00, and the summary says so; a usual loan's last balance is a
// rounding residue and shows 0.00.
TEST(UnpaidBalance, ShownInTheLastRowAndSaid)
{
    const Loan owing = loan({"10000", "300", "9", "100000"});
    const calc::ScenarioTerms standard;
    // Both ways of building the plan must give the same last row and the same unpaid text.
    for (const calc::ScenarioOutcome& o :
         {calc::buildPlan(Plan::EqualInstalment, ScheduleMode::Exact, owing.inputs, owing.figures, standard, "."),
          calc::buildPlanRowByRow(Plan::EqualInstalment, ScheduleMode::Exact, owing.inputs, owing.figures, standard,
                                  ".")}) {
        ASSERT_TRUE(o.built());
        EXPECT_EQ(rowTexts(built(o).schedule, 100000),
                  (std::array<std::string, 5>{"100000", "11340.00", "0.00", "11340.00", "2700000.00"}));
        EXPECT_EQ(calc::unpaidText(built(o).schedule, "."), "按此月供，期满时仍欠本金 2700000.00 元");
    }
    // The decreasing plan repays 2700000 / 100000 = 27 of principal each period and so reaches
    // zero, which is why the summary may mention a debt for the equal-instalment plan only.
    const std::array<calc::ScenarioOutcome, 2> plans{
        calc::buildPlan(Plan::EqualInstalment, ScheduleMode::Exact, owing.inputs, owing.figures, standard, "."),
        calc::buildPlan(Plan::Decreasing, ScheduleMode::Exact, owing.inputs, owing.figures, standard, ".")};
    const std::string summary = calc::scheduleSummary(owing.inputs, owing.figures, standard, std::nullopt, plans, ".");
    EXPECT_NE(summary.find("等额法按此月供，期满时仍欠本金 2700000.00 元。"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("递减法按此月供"), std::string::npos) << summary;

    const Loan usual = loan({"5000", "100", "7", "240"});
    // The counterpart: in neither mode may an ordinary loan count as unpaid, even where exact
    // arithmetic leaves a tiny remainder.
    for (ScheduleMode mode : {ScheduleMode::Exact, ScheduleMode::WholeCents}) {
        const calc::Schedule s =
            *calc::buildSchedule(Plan::EqualInstalment, mode, usual.inputs, usual.figures).schedule;
        EXPECT_FALSE(s.unpaidBalance());
        EXPECT_EQ(rowTexts(s, 240)[4], "0.00");
    }
}

}  // namespace
