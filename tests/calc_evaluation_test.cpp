// SPDX-License-Identifier: GPL-3.0-or-later
// One 方案 evaluated from its texts: where it stops, what it says, and that
// what it shows is what its parts compute.
#include <gtest/gtest.h>

#include "calc/scenario/evaluation.h"
#include "calc/scenario/fields.h"
#include "calc_support.h"

namespace {

// One row of the stage table. An empty optional means the evaluation must hold nothing there, not
// that the check is skipped. The refusal and the summary are given only by their opening words,
// while the loan's notice and error must match in full. The field counts only in a row that
// expects a refusal.
struct StageCase {
    const char* name;
    calc::LoanTexts loan;
    calc::ScenarioTexts panel;
    std::optional<std::string> notice;  // the loan's
    std::optional<std::string> error;
    std::optional<std::string> refusal;  // how the 方案's notice begins
    calc::ScenarioField field;
    bool built;
    const char* summaryStart;
};

class EvaluationStageTest : public testing::TestWithParam<StageCase> {};

// Each row runs in both modes against the same expected texts, so a row belongs here only if exact
// and cent arithmetic stop at the same stage with the same opening words.
TEST_P(EvaluationStageTest, StopsWhereItsTextsDo)
{
    const StageCase& c = GetParam();
    for (ScheduleMode mode : {Exact, Cents}) {
        const calc::Evaluation e = calc::evaluate(c.loan, c.panel, mode, ".");
        EXPECT_EQ(e.notice, c.notice);
        EXPECT_EQ(e.error, c.error);
        // Fatal on a mismatch, because the block below dereferences the row's refusal once the
        // evaluation has one.
        ASSERT_EQ(e.refusal.has_value(), c.refusal.has_value());
        if (e.refusal) {
            // With a start position of 0, rfind can match only at the very beginning, so this is a
            // prefix test; the streamed notice shows the full text on failure.
            EXPECT_EQ(e.refusal->notice.rfind(*c.refusal, 0), 0u) << e.refusal->notice;
            EXPECT_EQ(e.refusal->field, c.field);
        }
        EXPECT_EQ(e.built(), c.built);
        EXPECT_EQ(e.summary.rfind(c.summaryStart, 0), 0u) << e.summary;
        // Nothing to show unless built.
        for (std::size_t p = 0; p < 2; ++p)
            EXPECT_EQ(e.shown(p, calc::LoanShare::Whole) != nullptr, c.built);
    }
}

// Gives a 方案 with a single prepayment, so the refusals in the table name index 0, which the
// notices print as 第1笔.
calc::ScenarioTexts prepaying(const char* after, const char* amount)
{
    calc::ScenarioTexts t = annual("12");
    t.prepayments = {{after, amount}};
    return t;
}

using F = calc::ScenarioField;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Stages, EvaluationStageTest, testing::Values(
    StageCase{"LoanNotice", {"", "100", "7", "240"}, {}, "没有输入单价", std::nullopt, std::nullopt, {}, false, ""},
    StageCase{"LoanError", {"1.2.3", "100", "7", "240"}, {}, std::nullopt,
              "'1.2.3' is not a valid floating point value", std::nullopt, {}, false, ""},
    // A loan of no periods, pasted or from a file: no schedule is built for it.
    StageCase{"NoPeriods", {".", "1", "7", "-1"}, annual("0"), "按揭期数小于1，没有逐期明细", std::nullopt, std::nullopt, {},
              false, "单价 0 元/平方米，面积 1 平方米，按揭 7 成，-1 期；贷款总额 0.00 元；按揭期数小于1，没有逐期明细。"},
    StageCase{"ZeroPeriods", {"5000", "100", "7", "0"}, {}, "按揭期数小于1，没有逐期明细", std::nullopt, std::nullopt, {},
              false, "单价 5000"},
    StageCase{"FieldRefused", kSmall, prepaying("12", "1000"), std::nullopt, std::nullopt,
              "第1笔提前还款的期数必须在1到11之间", F{F::PrepaymentPeriod, 0}, false,
              "单价 2000 元/平方米，面积 100 平方米，按揭 6 成，12 期；贷款总额 120000.00 元；方案未应用："},
    StageCase{"RefusedByBoth", kSmall, prepaying("2", "200000"), std::nullopt, std::nullopt,
              "等额法：第1笔提前还款的金额200000.00元大于第2期后的剩余本金", F{F::PrepaymentAmount, 0}, false,
              "单价 2000"},
    StageCase{"Built", kSmall, prepaying("2", "1000"), std::nullopt, std::nullopt, std::nullopt, {}, true,
              "等额法（等额本息）月供 10661.85 元（末期 "}),
    [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(Evaluation, ThePlanATermDoesNotFitSaysSoAndTheOtherShows)
{
    // 100,000 after period 2: the 递减法 balance is exactly 100,000.00, the
    // 等额法 balance above it.
    const calc::Evaluation e = calc::evaluate(kSmall, prepaying("2", "100000.01"), Cents, ".");
    // One plan that takes the 方案 is enough for the evaluation to count as built. The loan is
    // 120000 over 12 periods at 12%: the 递减法 repays 10000 a period and has 100000.00 left after
    // period 2, one cent too little, while the 等额法 still owes about 100981.68.
    ASSERT_TRUE(e.built());
    EXPECT_TRUE(e.plans[0].built());
    ASSERT_TRUE(e.plans[1].refused());
    EXPECT_EQ(calc::planMessage(e.plans[1], calc::LoanShare::Whole, "."),
              "递减法：第1笔提前还款的金额100000.01元大于第2期后的剩余本金100000.00元，这种还款方式未应用此方案。");
    // Figures exist only for a plan that was built, so both slots are tested before slot 0 is
    // dereferenced.
    EXPECT_FALSE(e.planFigures[1]);
    ASSERT_TRUE(e.planFigures[0]);
    // The headline figures are the schedule's own.
    const calc::PlanFigures& f = *e.planFigures[0];
    const calc::Schedule& s = built(e.plans[0]).schedule;
    EXPECT_EQ(f.periods, s.periods());
    EXPECT_EQ(text(*f.firstPayment), text(s.row(1).payment));
    // The last row is found by the schedule's own period count, not by the loan's 12, since a
    // prepayment may change the count.
    EXPECT_EQ(text(*f.lastPayment), text(s.row(s.periods()).payment));
    EXPECT_EQ(text(f.totals->interest), text(s.totals().interest));
    EXPECT_EQ(text(f.prepaid), "100000.01");
    EXPECT_EQ(text(f.interestSaved), text(built(e.plans[0]).comparison->interestSaved));
}

// The period a repricing year gives, with the loan's real term.
TEST(RepricingLabel, NamesThePeriodOrSaysItIsOutside)
{
    using B = calc::RepricingBasis;
    // The term defaults to 360 periods, and a first month of nullopt leaves the loan undated.
    const auto label = [](B basis, const char* year, std::optional<calc::YearMonth> first, std::int32_t periods = 360) {
        calc::ScenarioTexts t;
        t.repricing = basis;
        t.firstMonth = first;
        t.rateChanges = {{year, "3.3"}};
        return calc::repricingLabel(t, 0, periods, ".");
    };
    const calc::YearMonth first{2027, 1};
    // With period 1 in January 2027, January 2028 is 12 months on, hence period 13. By the same
    // count 2056 gives 29 × 12 + 1 = 349, still inside 360, and 2060 gives 397, past the end.
    // January 2027 is period 1 itself and is reported as outside too.
    EXPECT_EQ(label(B::EveryJanuary, "2028", first), "第13期起");
    EXPECT_EQ(label(B::EveryJanuary, "2056", first), "第349期起");
    EXPECT_EQ(label(B::EveryJanuary, "2060", first), "不在还款期内");
    EXPECT_EQ(label(B::EveryJanuary, "2027", first), "不在还款期内");
    EXPECT_EQ(label(B::EveryAnniversary, "2027", first), "第13期起");
    // The last three have nothing to place in the term: a year that does not parse, no first month
    // to count from, and a basis whose text is already a period.
    EXPECT_EQ(label(B::EveryJanuary, "20x8", first), "");
    EXPECT_EQ(label(B::EveryJanuary, "2028", std::nullopt), "");
    EXPECT_EQ(label(B::ByPeriod, "13", first), "");
    // A dated loan: the period that holds the date, and the date.
    calc::ScenarioTexts dated;
    // Made on 10 March and paid on the 20th, the loan falls due first on 20 April 2027, so period
    // 10 ends on 20 January 2028 and holds 1 January. The anniversary, 10 March 2028, lies in
    // period 12, which ends on 20 March.
    dated.loanDate = calc::Date{2027, 3, 10};
    dated.payDay = "20";
    dated.repricing = B::EveryJanuary;
    dated.rateChanges = {{"2028", "3.3"}};
    EXPECT_EQ(calc::repricingLabel(dated, 0, 240, "."), "第10期起（2028-01-01）");
    dated.repricing = B::EveryAnniversary;
    EXPECT_EQ(calc::repricingLabel(dated, 0, 240, "."), "第12期起（2028-03-10）");
    // The 240th payment falls in March 2047, so an anniversary in 2048 comes after the loan has
    // ended.
    dated.rateChanges[0].start = "2048";
    EXPECT_EQ(calc::repricingLabel(dated, 0, 240, "."), "不在还款期内");
}

// The labels beside the dates say what the 方案 will make of them: a
// 还款日 the reader takes gives the hint and the repricing period, one it
// refuses gives neither.
TEST(DateLabels, FollowTheReader)
{
    struct Case {
        const char* payDay;
        const char* firstDays;  // the hint; empty where the reader refuses
        const char* repricing;
    };
    // Full-width digits and surrounding blanks read like plain digits. From 10 March to 20 April
    // is 41 days, to 5 April 26; with either 还款日, 1 January 2028 stays in period 10.
    const Case cases[] = {
        {"20", "按日期41天", "第10期起（2028-01-01）"},
        {"２０", "按日期41天", "第10期起（2028-01-01）"},
        {" 20 ", "按日期41天", "第10期起（2028-01-01）"},
        {"５", "按日期26天", "第10期起（2028-01-01）"},
        {"32", "", ""},
        {"2x", "", ""},
        {"", "", ""},
    };
    const Loan l = loan(kUsual);
    for (const Case& c : cases) {
        calc::ScenarioTexts t;
        t.loanDate = calc::Date{2027, 3, 10};
        t.payDay = c.payDay;
        t.rules.days = calc::DayCount::Actual;
        t.repricing = calc::RepricingBasis::EveryJanuary;
        t.rateChanges = {{"２０２８", "3.3"}};
        calc::ScenarioTerms read;
        std::string notice;
        const bool reads = calc::readScenarioTerms(t, l.inputs, l.figures, ".", read, notice);
        // The expected hint doubles as the verdict: its first character is non-zero exactly when
        // the row expects the reader to accept the 还款日.
        EXPECT_EQ(reads, *c.firstDays != 0) << c.payDay << ": " << notice;
        EXPECT_EQ(calc::firstDaysLabel(t, "."), c.firstDays) << c.payDay;
        EXPECT_EQ(calc::repricingLabel(t, 0, 240, "."), c.repricing) << c.payDay;
        const std::optional<calc::Date> first = calc::firstDueOf(t, ".");
        // Fatal, because the first due date is dereferenced below; the labels' date and the
        // reader's must be the same.
        ASSERT_EQ(first.has_value(), reads) << c.payDay;
        if (reads) {
            EXPECT_EQ(*first, read.dates->firstDue) << c.payDay;
            EXPECT_EQ(read.rateChanges.at(0).fromPeriod, 10) << c.payDay;
        }
    }
}

// The names the notices give are the names screen readers read: one table.
TEST(FieldNames, FollowTheChoices)
{
    calc::ScenarioTexts t = lpr("3.5", "-30");
    t.combined = true;
    // The third member marks the second change as one to the 公积金 part of a combined loan, which is
    // why its rate has a different name from the first one's.
    t.rateChanges = {{"13", "3.3"}, {"25", "2.85", true}};
    EXPECT_EQ(calc::fieldName(t, {F::RateChangeRate, 0}), "第1次利率调整的LPR");
    EXPECT_EQ(calc::fieldName(t, {F::RateChangeRate, 1}), "第2次利率调整的公积金贷款年利率");
    EXPECT_EQ(calc::rateChangeLabel(t, 1), "年利率");
    EXPECT_EQ(calc::fieldName(t, {F::RateChangeStart, 0}), "第1次利率调整的期数");
    t.repricing = calc::RepricingBasis::EveryJanuary;
    // The same box holds a period or a year depending on the repricing basis, and its name
    // follows.
    EXPECT_EQ(calc::fieldName(t, {F::RateChangeStart, 0}), "第1次利率调整的年份");
    EXPECT_EQ(calc::fieldName(t, {F::PrepaymentEvery, 2}), "第3笔提前还款的间隔期数");
    // And the notice uses it.
    t.rateChanges[1].rate = "x";
    std::string notice;
    calc::ScenarioTerms terms;
    const Loan l = loan(kUsual);
    // The basis is now yearly, so the starts become years and the other boxes get readable texts;
    // that leaves the “x” as the text to be refused.
    t.firstMonth = calc::YearMonth{2027, 1};
    t.rateChanges[0].start = "2028";
    t.rateChanges[1].start = "2029";
    t.providentAmount = "100000";
    t.providentRate = "3.1";
    EXPECT_FALSE(calc::readScenarioTerms(t, l.inputs, l.figures, ".", terms, notice));
    EXPECT_EQ(notice, calc::fieldName(t, {F::RateChangeRate, 1}) + "“x”不是有效的数");
    EXPECT_EQ(calc::defaultRateLabel(), "月利率 4.2‰");
    // The yearly rate is twelve times the monthly one: 12 × 4.2‰ = 5.04%.
    EXPECT_EQ(calc::defaultRateText(), "月利率 4.2‰，年利率 5.04%");
}

}  // namespace
