// SPDX-License-Identifier: GPL-3.0-or-later
// 对账: a bank's 还款计划, made from the 方案's own schedule and then altered
// on purpose, read back, its 方案 implied, and held against ours row by row.
#include <gtest/gtest.h>

#include <algorithm>

#include "bank_support.h"
#include "calc/bank/bank.h"
#include "calc/core/parse.h"
#include "calc/scenario/evaluation.h"
#include "calc_support.h"

namespace {

// The dated LPR loan of bank_support.h.
const calc::LoanTexts& kLoan = kBankLoan;

calc::Evaluation evaluated(const calc::LoanTexts& loan, const calc::ScenarioTexts& texts)
{
    calc::Evaluation e = calc::evaluate(loan, texts, Cents, ".");
    EXPECT_TRUE(e.built()) << (e.refusal ? e.refusal->notice : e.notice.value_or(""));
    return e;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class BankFormTest : public testing::TestWithParam<BankForm> {};

TEST_P(BankFormTest, AnUnalteredCopyMatchesEveryRowAndImpliesTheScenario)
{
    const calc::Evaluation ours = evaluated(kLoan, datedLpr());
    const calc::BankSchedule bank = calc::readBankText(bankText(bankLines(ours), GetParam()));
    ASSERT_EQ(bank.rows.size(), 240U) << bank.notice;
    // The title line is said, not taken.
    ASSERT_EQ(bank.unread.size(), 1U);
    EXPECT_EQ(bank.unread[0].line, 1U);

    const calc::ImpliedScenario implied = calc::implyScenario(bank);
    EXPECT_EQ(implied.loanCents, 60'000'000);
    EXPECT_EQ(implied.plan, Equal);
    EXPECT_EQ(implied.periods, 240);
    EXPECT_EQ(implied.basisPoints, 320);
    ASSERT_TRUE(implied.loanDate);
    EXPECT_EQ(calc::dateText(*implied.loanDate), "2027-01-05");
    EXPECT_EQ(implied.payDay, 15);
    EXPECT_EQ(implied.firstDays, 41);
    ASSERT_EQ(implied.rateChanges.size(), 1U);
    EXPECT_EQ(implied.rateChanges[0].fromPeriod, 12);
    EXPECT_EQ(implied.rateChanges[0].basisPoints, 300);
    EXPECT_EQ(implied.rateChanges[0].oldDays, 17);
    EXPECT_EQ(calc::dateText(*implied.rateChanges[0].date), "2028-01-01");

    const calc::Reconciliation r = calc::reconcile(bank, implied, *ours.shown(0, calc::LoanShare::Whole));
    EXPECT_EQ(r.summary, "共 240 期：240 期一致，0 期不同，最大相差 0.00 元；利息合计相差 0.00 元");
    EXPECT_TRUE(r.firstDifference.empty());
    const std::vector<std::string> faults = calc::bankFaults(bank, implied);
    EXPECT_TRUE(faults.empty()) << faults[0];

    // The implied 方案, as the panel and the main window take it, gives the
    // bank's every row again.
    std::string note;
    const calc::Evaluation again =
        evaluated(calc::impliedLoanTexts(implied, note), calc::impliedScenarioTexts(implied));
    EXPECT_TRUE(note.empty());
    const calc::Reconciliation r2 = calc::reconcile(bank, implied, *again.shown(0, calc::LoanShare::Whole));
    EXPECT_EQ(r2.differing, 0) << r2.firstDifference;
}

INSTANTIATE_TEST_SUITE_P(Forms, BankFormTest,
                         testing::Values(BankForm::Tabs, BankForm::Spaces, BankForm::Csv, BankForm::CsvQuoted,
                                         BankForm::NoHeadings, BankForm::PeriodOfTerm, BankForm::ChinesePeriodOfTerm));

// The program's own export under a first payment month dates its rows by
// month: they are read, undated.
TEST(BankScheduleTest, RowsDatedByMonthAreRead)
{
    const calc::Evaluation ours = evaluated(kLoan, annual("4.1"));
    const calc::BankSchedule bank = calc::readBankText(bankText(bankLines(ours), BankForm::MonthDated));
    ASSERT_EQ(bank.rows.size(), 240U) << bank.notice;
    EXPECT_FALSE(bank.rows[0].date);
    const calc::ImpliedScenario implied = calc::implyScenario(bank);
    EXPECT_EQ(calc::reconcile(bank, implied, *ours.shown(0, calc::LoanShare::Whole)).differing, 0);
}

// A line not read is listed as it stood: full-width punctuation and
// spaces kept, a long line cut at a whole character.
TEST(BankScheduleTest, LinesNotReadAreListedAsTheyStood)
{
    const std::string table = bankText(bankLines(evaluated(kLoan, annual("4.1"))), BankForm::Tabs);
    std::string longLine;
    for (int i = 0; i < 70; ++i)
        longLine += "说明";  // 420 bytes
    const calc::BankSchedule bank = calc::readBankText("借款人：张三　（共240期）\r\n" + longLine + "\n" + table);
    ASSERT_EQ(bank.rows.size(), 240U) << bank.notice;
    ASSERT_GE(bank.unread.size(), 2U);
    EXPECT_EQ(bank.unread[0].text, "借款人：张三　（共240期）");
    EXPECT_EQ(bank.unread[1].text, longLine.substr(0, 198));  // 66 characters, not 200 bytes
}

TEST(BankScheduleTest, TheDecreasingPlanAndAPrepaymentAreImplied)
{
    calc::ScenarioTexts texts = annual("4.1");
    texts.prepayments = {{"24", "50000"}};
    texts.effect = Lower;
    const calc::Evaluation ours = evaluated(kLoan, texts);
    const calc::BankSchedule bank = calc::readBankText(bankText(bankLines(ours, 1), BankForm::Tabs));
    const calc::ImpliedScenario implied = calc::implyScenario(bank);
    EXPECT_EQ(implied.plan, Decreasing);
    EXPECT_EQ(implied.basisPoints, 410);
    ASSERT_EQ(implied.prepayments.size(), 1U);
    EXPECT_EQ(implied.prepayments[0].afterPeriod, 24);
    EXPECT_EQ(implied.prepayments[0].cents, 5'000'000);
    EXPECT_EQ(implied.prepayments[0].effect, Lower);
    EXPECT_TRUE(implied.rateChanges.empty());
    std::string note;
    const calc::Evaluation again =
        evaluated(calc::impliedLoanTexts(implied, note), calc::impliedScenarioTexts(implied));
    EXPECT_EQ(calc::reconcile(bank, implied, *again.shown(1, calc::LoanShare::Whole)).differing, 0);
}

// A bank that shortened the term where the 方案 lowers the payment: the
// effect is found from the rows after the prepayment and named, and the
// loan's term is its own, not the bank's last row.
TEST(BankScheduleTest, AnotherPrepaymentEffectIsNamedAndImplied)
{
    calc::ScenarioTexts lower = datedLpr();
    lower.prepayments = {{"24", "100000"}};
    lower.effect = Lower;
    calc::ScenarioTexts shorter = lower;
    shorter.effect = calc::PrepaymentEffect::ShortenTerm;
    const calc::BankSchedule bank = calc::readBankText(bankText(bankLines(evaluated(kLoan, shorter)), BankForm::Tabs));
    ASSERT_TRUE(bank.read()) << bank.notice;
    ASSERT_LT(bank.rows.size(), 240U);
    const calc::ImpliedScenario implied = calc::implyScenario(bank);
    EXPECT_EQ(implied.periods, 240);
    ASSERT_EQ(implied.prepayments.size(), 1U);
    EXPECT_EQ(implied.prepayments[0].afterPeriod, 24);
    EXPECT_EQ(implied.prepayments[0].cents, 10'000'000);
    EXPECT_EQ(implied.prepayments[0].effect, calc::PrepaymentEffect::ShortenTerm);

    const calc::Evaluation ours = evaluated(kLoan, lower);
    const calc::Reconciliation r = calc::reconcile(bank, implied, *ours.shown(0, calc::LoanShare::Whole));
    EXPECT_TRUE(contains(r.firstDifference, "第一处不同在第25期"));
    EXPECT_TRUE(contains(r.firstDifference, "可能的原因：提前还款后的处理不同：第24期后提前还款 100000.00 元，"
                                            "银行缩短年限，方案减少月供"))
        << r.firstDifference;

    std::string note;
    const calc::Evaluation again =
        evaluated(calc::impliedLoanTexts(implied, note), calc::impliedScenarioTexts(implied));
    EXPECT_EQ(calc::reconcile(bank, implied, *again.shown(0, calc::LoanShare::Whole)).differing, 0);
}

// Headings are read by what they mean, not by the first word they hold.
TEST(BankScheduleTest, HeadingsAreReadByWhatTheyMean)
{
    using C = calc::BankColumn;
    const std::pair<const char*, std::optional<C>> cases[] = {
        {"本期应还总额", C::Payment},
        {"还款总额", C::Payment},
        {"剩余应还本金", C::Balance},
        {"期末本金余额", C::Balance},
        {"下期期初本金", C::Balance},
        {"期初本金余额", C::BalanceBefore},
        {"期初余额", C::BalanceBefore},
        {"本期还本", C::Principal},
        {"应还本金", C::Principal},
        {"应还利息", C::Interest},
        {"剩余期数", std::nullopt},
        {"剩余利息", std::nullopt},
        {"期次", C::Period},
        {"应还日期", C::Date},
    };
    for (const auto& [heading, column] : cases)
        EXPECT_EQ(calc::bankHeading(heading), column) << heading;
}

// A table in a bank's own words: the balance before each payment and the
// payment under 本期应还总额. The balance after follows from the next row's
// before; a payment that is not its sum shows.
TEST(BankScheduleTest, ABanksOwnHeadingsReadAndCompare)
{
    const calc::Evaluation ours = evaluated(kLoan, datedLpr());
    std::vector<BankLine> lines = bankLines(ours);
    lines[99].payment += 1;  // the bank's sum slipped
    std::string text = "期次\t应还日期\t期初本金余额\t本期应还总额\t本期还本\t应还利息\n";
    std::int64_t before = 60'000'000;
    for (const BankLine& l : lines) {
        text += std::to_string(l.period) + "\t" + l.date + "\t" + bankAmount(before, false) + "\t" +
                bankAmount(l.payment, false) + "\t" + bankAmount(l.principal, false) + "\t" +
                bankAmount(l.interest, false) + "\n";
        before = l.balance;
    }
    const calc::BankSchedule bank = calc::readBankText(text);
    ASSERT_EQ(bank.rows.size(), 240U) << bank.notice;
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(bank.rows[i].balance, lines[i].balance) << "period " << i + 1;
    const calc::ImpliedScenario implied = calc::implyScenario(bank);
    const calc::Reconciliation r = calc::reconcile(bank, implied, *ours.shown(0, calc::LoanShare::Whole));
    EXPECT_EQ(r.differing, 1) << r.summary;
    EXPECT_TRUE(contains(r.firstDifference, "第100期：月供 银行 ")) << r.firstDifference;
}

// A figure the table has no column of is worked out for the 方案 it
// implies, but not compared, and the summary says what was.
TEST(BankScheduleTest, AFigureWithoutItsColumnIsNotCompared)
{
    const calc::Evaluation ours = evaluated(kLoan, datedLpr());
    std::vector<BankLine> lines = bankLines(ours);
    lines[99].payment += 1;  // no 月供 column shows it
    std::string text = "期数\t还款日期\t本金\t利息\t剩余本金\n";
    for (const BankLine& l : lines)
        text += std::to_string(l.period) + "\t" + l.date + "\t" + bankAmount(l.principal, false) + "\t" +
                bankAmount(l.interest, false) + "\t" + bankAmount(l.balance, false) + "\n";
    const calc::BankSchedule bank = calc::readBankText(text);
    ASSERT_EQ(bank.rows.size(), 240U) << bank.notice;
    EXPECT_FALSE(calc::bankFigureRead(bank, calc::BankFigure::Payment));
    EXPECT_EQ(calc::implyScenario(bank).lines.front(), "贷款 600000.00 元（首期剩余本金加首期本金）");
    const calc::Reconciliation r =
        calc::reconcile(bank, calc::implyScenario(bank), *ours.shown(0, calc::LoanShare::Whole));
    EXPECT_EQ(r.summary, "共 240 期：240 期一致，0 期不同，最大相差 0.00 元；利息合计相差 0.00 元"
                         "（银行的还款计划没有“月供”一列，只比较了“本金”、“利息”、“剩余本金”）");
    // Without a balance column the loan is the principals' sum, and says so.
    std::string noBalance;
    for (const BankLine& l : lines)
        noBalance += std::to_string(l.period) + "\t" + bankAmount(l.principal, false) + "\t" +
                     bankAmount(l.interest, false) + "\n";
    EXPECT_EQ(calc::implyScenario(calc::readBankText("期数\t本金\t利息\n" + noBalance)).lines.front(),
              "贷款 600000.00 元（各期本金之和）");
}

// What 按此设置方案 sets changes only what the bank's figures need: another
// loan keeps the buyer's 面积 and 成, a first period of other days keeps the
// 放款日 and types the days; every row then agrees.
TEST(BankScheduleTest, TheImpliedSettingKeepsWhatTheBuyerTyped)
{
    const calc::Evaluation ours = evaluated(kLoan, datedLpr());  // 10000 × 100 ㎡ × 6 成
    calc::ScenarioTexts thirty = datedLpr();
    thirty.firstDays = "30";
    const struct {
        const char* name;
        calc::LoanTexts bankLoan;
        calc::ScenarioTexts bankTexts;
        calc::LoanTexts loan;
        std::optional<calc::Date> loanDate;
        const char* firstDays;
    } cases[] = {
        {"AnotherLoan",
         {"9000", "100", "6", "240"},
         datedLpr(),
         {"9000", "100", "6", "240"},
         calc::Date{2027, 1, 5},
         ""},
        {"AnotherFirstPeriod", kLoan, thirty, kLoan, calc::Date{2027, 1, 5}, "30"},
    };
    for (const auto& c : cases) {
        const std::string text = bankText(bankLines(evaluated(c.bankLoan, c.bankTexts)), BankForm::Tabs);
        const calc::BankReconciliation r = calc::reconcileBank(text, ours, ".");
        const calc::ImpliedSetting set = calc::impliedSetting(r, ours, ".");
        EXPECT_EQ(set.loan, c.loan) << c.name << " " << set.loan.unitPrice;
        EXPECT_EQ(set.scenario.loanDate, c.loanDate) << c.name;
        EXPECT_EQ(set.scenario.firstDays, c.firstDays) << c.name;
        EXPECT_EQ(set.agreeing, 240) << c.name;
        EXPECT_FALSE(set.worse()) << c.name;
    }
}

// A cause is said when it is true: another loan first and alone; a first
// period of other days without a rate it does not have; several together
// where several hold.
TEST(BankScheduleTest, OnlyTrueCausesAreSaid)
{
    const calc::Evaluation ours = evaluated(kLoan, datedLpr());
    calc::ScenarioTexts thirty = datedLpr();
    thirty.firstDays = "30";
    calc::ScenarioTexts truncated = thirty;
    truncated.rules.interest = calc::InterestRounding::Truncate;
    const struct {
        const char* name;
        calc::LoanTexts loan;
        calc::ScenarioTexts texts;
        std::vector<std::string> said, notSaid;
    } cases[] = {
        {"AnotherLoan",
         {"10000", "100", "4", "240"},
         thirty,
         {"可能的原因：贷款金额不同：银行 400000.00 元，方案 600000.00 元"},
         {"首期计息天数", "利率不同", "；"}},
        {"AFirstPeriodOfOtherDays",
         kLoan,
         thirty,
         {"可能的原因：首期计息天数不同：银行的首期利息合 30 天，方案按 41 天计息"},
         {"利率不同", "；"}},
        {"OtherDaysAndTruncation",
         kLoan,
         truncated,
         {"首期计息天数不同：银行的首期利息合 30 天", "；舍入方式不同：银行的利息按“截尾”计算"},
         {"利率不同"}},
    };
    for (const auto& c : cases) {
        const std::string text = bankText(bankLines(evaluated(c.loan, c.texts)), BankForm::Tabs);
        const calc::BankReconciliation r = calc::reconcileBank(text, ours, ".");
        for (const std::string& part : c.said)
            EXPECT_TRUE(contains(r.comparison.firstDifference, part)) << c.name << ": " << r.comparison.firstDifference;
        const std::string& said = r.comparison.firstDifference;
        const std::string causes = said.substr(std::min(said.size(), said.find("可能的原因：")));
        for (const std::string& part : c.notSaid)
            EXPECT_FALSE(contains(causes, part)) << c.name << ": " << causes;
    }
}

// Figures read from a picture are held to their rows' arithmetic: a
// misread one is marked 需核对 and not compared, where the same slip in a
// bank's own text is a difference.
TEST(BankScheduleTest, AMisreadFigureIsMarkedNotCompared)
{
    const calc::Evaluation ours = evaluated(kLoan, datedLpr());
    std::vector<BankLine> lines = bankLines(ours);
    lines[9].payment += 300'000;  // 3 read for 0
    lines[19].balance -= 3'000;  // a balance that falls and comes back
    lines[29].balance += 100;  // a balance above the last one less the principal, the next back
    lines[39].principal = lines[39].balance;  // the balance read as the principal,
    lines[39].interest = lines[39].payment - lines[39].principal;  // which leaves the interest below zero
    for (std::size_t i : {100, 102, 103})  // the same slip in three balances of five
        lines[i].balance += 540'000'000;
    lines[49].balance -= 3'000;  // a fall no prepayment makes, the row after unread:
    lines.erase(lines.begin() + 50);
    lines.erase(lines.begin() + 60);  // a row with neither period beside it read
    lines.erase(lines.begin() + 61);
    std::string text = bankText(lines, BankForm::Tabs);
    // A row's cells as a reading slipped on them.
    const auto slip = [&text](const BankLine& l, const std::string& cells) {
        const std::string k = std::to_string(l.period) + "\t" + l.date + "\t";
        const std::size_t at = text.find("\n" + k) + 1;
        text.replace(at, text.find('\n', at) - at, k + cells);
    };
    const auto amount = [](std::int64_t cents) { return bankAmount(cents, true); };
    // The balance read as the principal, the interest and the balance
    // unread: the interest made from the other two is below zero.
    const BankLine& shifted = lines[66];
    slip(shifted, amount(shifted.payment) + "\t" + amount(shifted.balance) + "\t\t");
    // A thousands mark misread in each figure but the period's own: read.
    const BankLine& marks = lines[80];
    std::string payment = amount(marks.payment), balance = amount(marks.balance);
    payment[payment.find(',')] = ';';
    balance.insert(balance.find(',') + 3, " ");
    slip(marks, payment + "\t" + amount(marks.principal).insert(1, ".") + "\t" + amount(marks.interest).insert(1, ".") +
                    "\t" + balance);
    const calc::Schedule& s = *ours.shown(0, calc::LoanShare::Whole);
    const calc::BankSchedule scan = calc::readBankText(text, true);
    ASSERT_EQ(scan.rows.size(), 237U);
    const unsigned sum = calc::kUnconfirmedPayment | calc::kUnconfirmedPrincipal | calc::kUnconfirmedInterest;
    EXPECT_EQ(scan.rows[9].unconfirmed, sum);
    EXPECT_EQ(scan.rows[19].unconfirmed, calc::kUnconfirmedBalance);
    EXPECT_EQ(scan.rows[20].unconfirmed, 0U);
    EXPECT_EQ(scan.rows[29].unconfirmed, calc::kUnconfirmedBalance) << "the next confirms its principal";
    EXPECT_EQ(scan.rows[30].unconfirmed, 0U) << "its fall puts the rise before back";
    EXPECT_EQ(scan.rows[39].unconfirmed, sum | calc::kUnconfirmedBalance) << "its balance falls by twice the principal";
    EXPECT_EQ(scan.rows[49].unconfirmed, calc::kUnconfirmedBalance);
    EXPECT_EQ(scan.rows[50].unconfirmed, 0U) << "the row after a gap";
    EXPECT_EQ(scan.rows[60].unconfirmed, calc::kUnconfirmedBalance) << "period " << scan.rows[60].period;
    ASSERT_EQ(scan.rows[66].period, shifted.period);
    EXPECT_EQ(scan.rows[66].unconfirmed, sum);
    for (std::size_t i = 97; i < 106; ++i) {
        const bool slipped = i == 97 || i == 99 || i == 100;  // rows 100, 102, 103 before the erasures
        EXPECT_EQ(scan.rows[i].unconfirmed, slipped ? calc::kUnconfirmedBalance : 0U)
            << "period " << scan.rows[i].period;
    }
    ASSERT_EQ(scan.rows[80].period, marks.period);
    EXPECT_EQ(scan.rows[80].unconfirmed, 0U);
    EXPECT_EQ(scan.rows[80].payment, marks.payment);
    EXPECT_EQ(scan.rows[80].principal, marks.principal);
    EXPECT_EQ(scan.rows[80].interest, marks.interest);
    EXPECT_EQ(scan.rows[80].balance, marks.balance);
    const calc::Reconciliation read = calc::reconcile(scan, calc::implyScenario(scan), s);
    EXPECT_EQ(read.differing, 0) << read.firstDifference;
    EXPECT_EQ(read.unconfirmed, 17);
    EXPECT_TRUE(contains(read.summary, "有 17 个不合各期的算术，标为“需核对”，未比较")) << read.summary;
    EXPECT_EQ(read.interestDifference, 0) << "a misread interest is in neither total";
    // A bank's own text is as it stands: the marks make its line unread.
    const calc::BankSchedule typed = calc::readBankText(text);
    EXPECT_EQ(calc::reconcile(typed, calc::implyScenario(typed), s).differing, 9);
    ASSERT_NE(typed.firstRejectedRow(), nullptr);
    EXPECT_TRUE(contains(typed.firstRejectedRow()->reason, "“月供”不是金额")) << typed.firstRejectedRow()->reason;
}

// A picture's heading misread: 本金 unread, and the balances' 剩余本金 read
// as 本金 alone. The figures' own arithmetic tells the columns; a bank's own
// text keeps its headings.
TEST(BankScheduleTest, AScansMisreadHeadingGivesWayToItsFigures)
{
    const calc::Evaluation ours = evaluated(kLoan, datedLpr());
    const std::vector<BankLine> lines = bankLines(ours);
    std::string text = bankText(lines, BankForm::Tabs);
    const std::string heading = "期数\t还款日期\t月供\t本金\t利息\t剩余本金";
    ASSERT_NE(text.find(heading), std::string::npos);
    text.replace(text.find(heading), heading.size(), "期数\t还款日期\t月供\t”\t利息\t本金");
    const calc::Schedule& s = *ours.shown(0, calc::LoanShare::Whole);
    const auto total = static_cast<std::int64_t>(lines.size());
    const calc::BankSchedule scan = calc::readBankText(text, true);
    const calc::Reconciliation read = calc::reconcile(scan, calc::implyScenario(scan), s);
    EXPECT_EQ(read.same, total) << read.summary;
    EXPECT_EQ(read.unconfirmed, 0);
    const calc::BankSchedule typed = calc::readBankText(text);
    EXPECT_EQ(calc::reconcile(typed, calc::implyScenario(typed), s).differing, total);
}

// A cause is tried on the 方案 as it was typed: with a decimal comma too.
TEST(BankScheduleTest, ACauseIsTriedWithTheDecimalSeparatorTyped)
{
    calc::ScenarioTexts comma = datedLpr();
    comma.lpr = "3,5";
    comma.rateChanges = {{"2028", "3,3"}};
    const calc::Evaluation ours = calc::evaluate(kLoan, comma, Cents, ",");
    ASSERT_TRUE(ours.built());
    calc::ScenarioTexts thirty = datedLpr();
    thirty.firstDays = "30";
    const std::string text = bankText(bankLines(evaluated(kLoan, thirty)), BankForm::Tabs);
    EXPECT_TRUE(contains(calc::reconcileBank(text, ours, ",").comparison.firstDifference,
                         "可能的原因：首期计息天数不同：银行的首期利息合 30 天"));
}

// Each deliberate fault is found at its row and named.
struct FaultCase {
    const char* name;
    // The bank's rows, from the 方案's or another's.
    std::vector<BankLine> (*bank)();
    std::int64_t differing;  // rows; -1: any
    const char* said;  // in the first difference
    const char* fault;  // among the bank's own faults; empty: none
};

std::vector<BankLine> oursAltered(void (*edit)(std::vector<BankLine>&))
{
    std::vector<BankLine> l = bankLines(evaluated(kLoan, datedLpr()));
    edit(l);
    return l;
}

std::vector<BankLine> fromTexts(void (*edit)(calc::ScenarioTexts&))
{
    calc::ScenarioTexts t = datedLpr();
    edit(t);
    return bankLines(evaluated(kLoan, t));
}

// A bank that truncates every interest below the cent, on an undated loan.
std::vector<BankLine> truncating()
{
    const calc::Evaluation e = evaluated(kLoan, annual("4.1"));
    std::vector<BankLine> l = bankLines(e);
    std::int64_t before = 60'000'000;
    for (BankLine& x : l) {
        x.interest = before * 410 / 120'000;
        x.principal = &x == &l.back() ? before : x.payment - x.interest;
        x.payment = x.principal + x.interest;
        x.balance = before - x.principal;
        before = x.balance;
    }
    return l;
}

// clang-format off
const FaultCase kFaults[] = {
    {"OneInterestACentOff", [] { return oursAltered([](auto& l) { l[99].interest += 1; l[99].payment += 1; }); },
     1, "第100期：月供 银行 ", ""},
    {"APaymentThatIsNotItsSum", [] { return oursAltered([](auto& l) { l[99].interest += 1; }); },
     1, "第100期：利息 银行 ", "第100期：月供 "},
    {"ARateChangeARowLate", [] { return fromTexts([](auto& t) {
         t.repricing = calc::RepricingBasis::ByPeriod; t.rateChanges = {{"13", "3.3"}}; }); },
     -1, "利率调整的期数不同：银行自第13期起按年利率 3%，方案自第12期起（银行晚了 1 期）", ""},
    {"AFirstPeriodOf30Days", [] { return fromTexts([](auto& t) { t.firstDays = "30"; }); },
     -1, "首期计息天数不同：银行的首期利息合 30 天，方案按 41 天计息", ""},
    {"ABalanceThatDoesNotFollow", [] { return oursAltered([](auto& l) { l[49].balance += 100; }); },
     -1, "第50期：剩余本金 银行 ", "第50期：剩余本金 "},
    {"AScheduleThatDoesNotEnd", [] { return oursAltered([](auto& l) { l.pop_back(); }); },
     0, "", "没有还清"},
    {"AMissingPeriod", [] { return oursAltered([](auto& l) { l.erase(l.begin() + 9); }); },
     0, "", "缺少第10期"},
};
// clang-format on

class BankFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(BankFaultTest, IsFoundAndNamed)
{
    const FaultCase& c = GetParam();
    const calc::Evaluation ours = evaluated(kLoan, datedLpr());
    const calc::BankSchedule bank = calc::readBankText(bankText(c.bank(), BankForm::Tabs));
    ASSERT_TRUE(bank.read()) << bank.notice;
    const calc::ImpliedScenario implied = calc::implyScenario(bank);
    const calc::Reconciliation r = calc::reconcile(bank, implied, *ours.shown(0, calc::LoanShare::Whole));
    const std::vector<std::string> faults = calc::bankFaults(bank, implied);
    // None is a prepayment: not a missing period, nor a balance set right.
    EXPECT_TRUE(implied.prepayments.empty()) << implied.prepayments[0].afterPeriod;
    if (c.differing >= 0)
        EXPECT_EQ(r.differing, c.differing) << r.summary;
    else
        EXPECT_GT(r.differing, 0);
    EXPECT_TRUE(contains(r.firstDifference, c.said)) << r.firstDifference;
    if (*c.fault)
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return contains(f, c.fault);
        })) << (faults.empty() ? "no fault" : faults[0]);
    else
        EXPECT_TRUE(faults.empty()) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(Faults, BankFaultTest, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BankScheduleTest, ARoundingOfItsOwnIsNamed)
{
    const calc::Evaluation ours = evaluated(kLoan, annual("4.1"));
    const calc::BankSchedule bank = calc::readBankText(bankText(truncating(), BankForm::Csv));
    const calc::ImpliedScenario implied = calc::implyScenario(bank);
    EXPECT_EQ(implied.basisPoints, 410);
    const calc::Reconciliation r = calc::reconcile(bank, implied, *ours.shown(0, calc::LoanShare::Whole));
    EXPECT_EQ(r.roundings, std::vector<std::string>{"截尾"});
    EXPECT_TRUE(contains(r.firstDifference, "舍入方式不同：银行的利息按“截尾”计算")) << r.firstDifference;
    EXPECT_TRUE(calc::bankFaults(bank, implied).empty());
}

// clang-format off
const std::pair<const char*, std::optional<std::int64_t>> kAmounts[] = {
    {"1,234.56", 123456}, {"¥1,234.56", 123456}, {"￥1234.56", 123456}, {"1234.56元", 123456},
    {"１２３４．５６", 123456}, {"-0.01", -1}, {"1234", 123400}, {"1234.5", 123450},
    {"1e308", std::nullopt}, {"1.234", std::nullopt}, {"1,,234", std::nullopt}, {"abc", std::nullopt},
    {"", std::nullopt}, {".5", std::nullopt}, {"99999999999999", std::nullopt},
    {"1.787.98", 178798}, {"576.358.39", 57635839}, {"1.78.98", std::nullopt}, {"1.787.9.8", std::nullopt},
};
// clang-format on

// A scan's thousands mark misread, and what no slip of it gives.
const std::pair<const char*, std::optional<std::int64_t>> kScannedAmounts[] = {
    {"3;330.02", 333002},          {"1,.590.45", 159045},          {"1.,590.45", 159045},
    {"591,01 2.29", 59101229},     {"591,0 12.29", 59101229},      {"1;234;567.00", 123456700},
    {"1,234.56", 123456},          {"3330;02", std::nullopt},      {"1590,.45", std::nullopt},
    {"12 3,387.98", std::nullopt}, {"591,01 23.29", std::nullopt}, {"1;23.45", std::nullopt},
    {";330.02", std::nullopt},     {"1,,590.45", std::nullopt},
};

TEST(BankScheduleTest, AScansMisreadThousandsMarkIsRead)
{
    for (const auto& [text, cents] : kScannedAmounts) {
        EXPECT_EQ(calc::readScannedAmount(text), cents) << text;
        if (calc::readBankAmount(text) != cents) {
            EXPECT_EQ(calc::readBankAmount(text), std::nullopt) << text << ": a bank's own text as it stands";
        }
    }
}

TEST(BankScheduleTest, AmountsAreReadAsBanksWriteThem)
{
    for (const auto& [text, cents] : kAmounts)
        EXPECT_EQ(calc::readBankAmount(calc::narrowWidth(text)), cents) << text;
    EXPECT_EQ(calc::dateText(*calc::readBankDate("2027年2月5日")), "2027-02-05");
    EXPECT_EQ(calc::dateText(*calc::readBankDate("20270205")), "2027-02-05");
    EXPECT_EQ(calc::dateText(*calc::readBankDate("2027/2/5")), "2027-02-05");
    EXPECT_FALSE(calc::readBankDate("2027-02-30"));
    EXPECT_FALSE(calc::readBankDate("3027-02-03"));
}

// What cannot be read ends in a notice, or is listed by line with why.
struct BadCase {
    const char* name;
    std::string text;
    const char* notice;  // empty: read, with the line below listed
    std::size_t line;
    const char* reason;
};

TEST(BankScheduleTest, WhatCannotBeReadIsSaid)
{
    const std::string good =
        bankText(bankLines(evaluated(calc::LoanTexts{"10000", "100", "6", "12"}, annual("4.1"))), BankForm::Tabs);
    std::string withBad = good;
    withBad.insert(withBad.find("\n3\t"), "\n3\t1e308\t1\t1\t1");
    std::string withMonth = good;  // a month and a year where the period goes
    withMonth.insert(withMonth.find("\n3\t"), "\n3/2027\t1.00\t1.00\t0.00\t1.00");
    std::string withLong = good;  // shown to whole characters
    withLong.insert(withLong.find("\n3\t"), "\n一二三四五六七八九十一二三四五六七八九十\t1.00\t1.00\t0.00\t1.00");
    const BadCase cases[] = {
        {"Empty", "", "没有可读的内容", 0, ""},
        {"OneColumn", "1\n2\n3\n", "无法识别还款计划的各列", 0, ""},
        {"Prose", "The quick brown fox jumps over the lazy dog\nand more words here\n", "无法识别还款计划的各列", 0,
         ""},
        {"HeadingsWithoutFigures", "期数\t还款日期\n1\t2027-01-01\n", "没有月供、本金、利息中的两项", 0, ""},
        {"AHugeAmount", withBad, "", 5, "“月供”不是金额：1e308"},
        {"AMonthOfAYear", withMonth, "", 5, "“期数”不是期数：3/2027"},
        {"ALongCell", withLong, "", 5, "“期数”不是期数：一二三四五六七八九十一二三…"},
        {"ASumRow", good + "合计\t600000.00\t1\t1\t0\n", "", 15, "“期数”不是期数：合计"},
    };
    for (const BadCase& c : cases) {
        const calc::BankSchedule b = calc::readBankText(c.text);
        if (*c.notice) {
            EXPECT_TRUE(contains(b.notice, c.notice)) << c.name << ": " << b.notice;
            EXPECT_FALSE(b.read()) << c.name;
            continue;
        }
        EXPECT_EQ(b.rows.size(), 12U) << c.name;
        const auto it = std::find_if(b.unread.begin(), b.unread.end(), [&](const auto& u) { return u.line == c.line; });
        ASSERT_NE(it, b.unread.end()) << c.name;
        EXPECT_EQ(it->reason, c.reason) << c.name;
    }
}

}  // namespace
