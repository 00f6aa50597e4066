// SPDX-License-Identifier: GPL-3.0-or-later
// 方案对比: the figures of several 方案 side by side, the best of each row and
// the difference to the first column.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/scenario/compare.h"
#include "calc_support.h"

namespace {

// Each row as one line: "label: text (difference) ★ | …".
std::string render(const calc::ScenarioComparison& c)
{
    std::string out;
    for (const calc::ComparedRow& row : c.rows) {
        out += row.label + ":";
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const calc::ComparedCell& cell = row.cells[i];
            out += (i ? " | " : " ") + cell.text;
            if (!cell.difference.empty())
                out += " (" + cell.difference + ")";
            if (cell.best)
                out += " ★";
        }
        out += "\n";
    }
    for (const std::string& note : c.notes)
        out += "说明: " + note + "\n";
    return out;
}

struct Column {
    calc::LoanTexts loan;
    calc::ScenarioTexts panel;
};

struct CompareCase {
    const char* name;
    std::vector<Column> columns;
    ScheduleMode mode;
    const char* separator;
    const char* table;
};

class CompareTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareTest, RanksAndTakesDifferences)
{
    const CompareCase& c = GetParam();
    std::vector<calc::Evaluation> columns;
    for (const Column& column : c.columns)
        columns.push_back(calc::evaluate(column.loan, column.panel, c.mode, c.separator));
    EXPECT_EQ(render(calc::compareScenarios(columns, c.separator)), c.table);
}

const calc::ScenarioTexts kAt12 = annual("12");
using T = calc::ScenarioTexts;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tables, CompareTest, testing::Values(
    // The prepayment's figures are the summary's (2793.27 and 2700.00
    // saved, three periods sooner); in whole cents the last 等额法 payment
    // takes the cents the rounding left, so it is the highest. A 方案 that
    // does not fit, and a loan the checks refuse, show their notices and
    // take no part in the ranking.
    CompareCase{"WholeCentsWithRefusals",
        {{kSmall, kAt12},
         {kSmall, with([](T& t) { t = annual("12"); t.prepayments = {{"2", "30000"}};
                                  t.firstMonth = calc::YearMonth{2027, 11}; })},
         {kSmall, with([](T& t) { t = annual("12"); t.prepayments = {{"2", "999999"}}; })},
         {{"2000", "100", "10", "12"}, kAt12}},
        Cents, ".",
        "贷款总额: 120000.00 | 120000.00 (0.00) | 120000.00 (0.00) | —\n"
        "按揭期数: 12期 | 12期 (0期) | 12期 (0期) | —\n"
        "利率: 年利率 12% | 年利率 12% | 年利率 12% | —\n"
        "等额法（等额本息） 首月月供: 10661.85 | 10661.85 (0.00) | — | —\n"
        "等额法（等额本息） 最高月供: 10661.91 | 10661.85 (-0.06) ★ | — | —\n"
        "等额法（等额本息） 利息合计: 7942.26 | 5148.99 (-2793.27) ★ | — | —\n"
        "等额法（等额本息） 还款合计: 127942.26 | 125148.99 (-2793.27) ★ | — | —\n"
        "等额法（等额本息） 提前还款合计: 0.00 | 30000.00 (+30000.00) | — | —\n"
        "等额法（等额本息） 最后一期: 第12期 | 第9期（2028-07） (-3期) | — | —\n"
        "等额法（等额本息） 节省利息: 0.00 | 2793.27 (+2793.27) | — | —\n"
        "递减法（等额本金） 首月月供: 11200.00 | 11200.00 (0.00) | — | —\n"
        "递减法（等额本金） 最高月供: 11200.00 | 11200.00 (0.00) | — | —\n"
        "递减法（等额本金） 利息合计: 7800.00 | 5100.00 (-2700.00) ★ | — | —\n"
        "递减法（等额本金） 还款合计: 127800.00 | 125100.00 (-2700.00) ★ | — | —\n"
        "递减法（等额本金） 提前还款合计: 0.00 | 30000.00 (+30000.00) | — | —\n"
        "递减法（等额本金） 最后一期: 第12期 | 第9期（2028-07） (-3期) | — | —\n"
        "递减法（等额本金） 节省利息: 0.00 | 2700.00 (+2700.00) | — | —\n"
        "说明: \n"
        "说明: \n"
        "说明: 等额法：第1笔提前还款的金额999999.00元大于第2期后的剩余本金100981.68元\n"
        "说明: 按揭成数>9,你搞错了吧?\n"},
    // A first column without figures gives no differences; the others
    // still rank. A shorter term pays more each month and less in all.
    CompareCase{"FirstColumnRefusedShorterTerm",
        {{kSmall, with([](T& t) { t = annual(""); })}, {kSmall, kAt12}, {{"2000", "100", "6", "6"}, kAt12}},
        Exact, ".",
        "贷款总额: 120000.00 | 120000.00 (0.00) | 120000.00 (0.00)\n"
        "按揭期数: 12期 | 12期 (0期) | 6期 (-6期)\n"
        "利率: — | 年利率 12% | 年利率 12%\n"
        "等额法（等额本息） 首月月供: — | 10661.85 ★ | 20705.80\n"
        "等额法（等额本息） 最高月供: — | 10661.85 ★ | 20705.80\n"
        "等额法（等额本息） 利息合计: — | 7942.26 | 4234.82 ★\n"
        "等额法（等额本息） 还款合计: — | 127942.26 | 124234.82 ★\n"
        "等额法（等额本息） 提前还款合计: — | 0.00 | 0.00\n"
        "等额法（等额本息） 最后一期: — | 第12期 | 第6期\n"
        "等额法（等额本息） 节省利息: — | 0.00 | 0.00\n"
        "递减法（等额本金） 首月月供: — | 11200.00 ★ | 21200.00\n"
        "递减法（等额本金） 最高月供: — | 11200.00 ★ | 21200.00\n"
        "递减法（等额本金） 利息合计: — | 7800.00 | 4200.00 ★\n"
        "递减法（等额本金） 还款合计: — | 127800.00 | 124200.00 ★\n"
        "递减法（等额本金） 提前还款合计: — | 0.00 | 0.00\n"
        "递减法（等额本金） 最后一期: — | 第12期 | 第6期\n"
        "递减法（等额本金） 节省利息: — | 0.00 | 0.00\n"
        "说明: 没有输入年利率\n"
        "说明: \n"
        "说明: \n"},
    // The locale's separator in the figures and the differences; a
    // combined loan names both rates. By hand, in decimal: 5330.927 +
    // 5084.355 a month, 3900.00 + 1007.50 of interest in 递减法.
    CompareCase{"DecimalCommaCombined",
        {{{"2000", "100", "6", "12"}, with([](T& t) { t = annual("12"); })},
         {{"2000", "100", "6", "12"}, with([](T& t) { t = annual("12"); t.combined = true;
                                                     t.providentAmount = "60000"; t.providentRate = "3,1"; })}},
        Exact, ",",
        "贷款总额: 120000,00 | 120000,00 (0,00)\n"
        "按揭期数: 12期 | 12期 (0期)\n"
        "利率: 年利率 12% | 商业贷款 年利率 12%；公积金年利率 3,1%\n"
        "等额法（等额本息） 首月月供: 10661,85 | 10415,28 (-246,57) ★\n"
        "等额法（等额本息） 最高月供: 10661,85 | 10415,28 (-246,57) ★\n"
        "等额法（等额本息） 利息合计: 7942,26 | 4983,39 (-2958,87) ★\n"
        "等额法（等额本息） 还款合计: 127942,26 | 124983,39 (-2958,87) ★\n"
        "等额法（等额本息） 提前还款合计: 0,00 | 0,00 (0,00)\n"
        "等额法（等额本息） 最后一期: 第12期 | 第12期 (0期)\n"
        "等额法（等额本息） 节省利息: 0,00 | 0,00 (0,00)\n"
        "递减法（等额本金） 首月月供: 11200,00 | 10755,00 (-445,00) ★\n"
        "递减法（等额本金） 最高月供: 11200,00 | 10755,00 (-445,00) ★\n"
        "递减法（等额本金） 利息合计: 7800,00 | 4907,50 (-2892,50) ★\n"
        "递减法（等额本金） 还款合计: 127800,00 | 124907,50 (-2892,50) ★\n"
        "递减法（等额本金） 提前还款合计: 0,00 | 0,00 (0,00)\n"
        "递减法（等额本金） 最后一期: 第12期 | 第12期 (0期)\n"
        "递减法（等额本金） 节省利息: 0,00 | 0,00 (0,00)\n"
        "说明: \n"
        "说明: \n"}),
    [](const testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });
// clang-format on

// The differences are those of the figures as shown: two exact figures that
// differ by less than a cent but show a cent apart differ by 0.01.
TEST(CompareShown, CentsAsTheTextShowsThem)
{
    struct Case {
        calc::Money amount;
        std::optional<std::int64_t> cents;
    };
    using calc::Money;
    // clang-format off
    const Case cases[] = {
        {Money::exact(-1234.05), -123405}, {Money::exact(0.0), 0}, {Money::exact(-0.001), 0},
        {Money::exact(0.125), 13}, {Money::exact(2.675), 267}, {Money::exact(1000.005), 100001},
        {Money::exact(1.5e18), std::nullopt}, {Money::exact(9.9e15), 990000000000000000},
        {Money::cents(INT64_MAX), INT64_MAX}, {Money::cents(-5), -5},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.amount.shownCents(), c.cents) << calc::formatMoney(c.amount, ".");
}

// Equal figures rank nobody: a mark would say one 方案 is better.
TEST(CompareBest, NoneWhereAllAreEqual)
{
    const calc::Evaluation e = calc::evaluate(kSmall, kAt12, Exact, ".");
    const calc::ScenarioComparison c = calc::compareScenarios({e, e}, ".");
    for (const calc::ComparedRow& row : c.rows)
        for (const calc::ComparedCell& cell : row.cells)
            EXPECT_FALSE(cell.best) << row.label;
    // One column ranks nothing either.
    for (const calc::ComparedRow& row : calc::compareScenarios({e}, ".").rows)
        EXPECT_FALSE(row.cells[0].best) << row.label;
}

// The last word names the least 利息合计 of each plan and by how much it
// beats the second; a tie says so; one column gives none.
TEST(CompareVerdict, NamesTheLeastInterestAndItsLead)
{
    const calc::Evaluation at12 = calc::evaluate(kSmall, kAt12, Exact, ".");
    const calc::Evaluation at10 = calc::evaluate(kSmall, annual("10"), Exact, ".");
    const calc::Evaluation refused = calc::evaluate(kSmall, annual(""), Exact, ".");
    EXPECT_EQ(calc::comparisonVerdict(calc::compareScenarios({at12, refused, at10}, "."), {"甲", "乙", "丙"}, "."),
              "等额法（等额本息）利息合计最少：丙，比第二少的甲少 1343.38 元；"
              "递减法（等额本金）利息合计最少：丙，比第二少的甲少 1300.00 元。");
    EXPECT_EQ(calc::comparisonVerdict(calc::compareScenarios({at12, at12}, "."), {"甲", "乙"}, "."),
              "等额法（等额本息）利息合计最少：甲与乙相同；递减法（等额本金）利息合计最少：甲与乙相同。");
    EXPECT_EQ(calc::comparisonVerdict(calc::compareScenarios({at12, refused}, "."), {"甲", "乙"}, "."), "");
}

}  // namespace
