// SPDX-License-Identifier: GPL-3.0-or-later
// The bank's own rules, held against a real bank's bill to the cent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bank_bill.h"
#include "calc/bank/bank.h"
#include "calc/core/parse.h"
#include "calc/scenario/evaluation.h"
#include "calc/scenario/scenario.h"
#include "calc/schedule/lpr.h"
#include "calc_support.h"

namespace {

struct BillLine {
    std::string date;
    std::int64_t payment = 0, principal = 0, interest = 0, balance = 0;
    bool operator==(const BillLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BillLine& l)
{
    return out << l.date << " " << calc::formatCents(l.payment, ".") << " " << calc::formatCents(l.principal, ".")
               << " " << calc::formatCents(l.interest, ".") << " " << calc::formatCents(l.balance, ".");
}

std::vector<BillLine> bankLines()
{
    std::vector<BillLine> lines;
    const auto cents = [](const std::string& yuan) { return calc::readAmount(yuan, ".").cents; };
    for (const std::vector<std::string>& c : bankBillLines())
        lines.push_back({c[0], cents(c[1]), cents(c[2]), cents(c[3]), cents(c[4])});
    return lines;
}

// The 方案's lines as the bill states them: a prepayment line's payment is
// what it paid.
std::vector<BillLine> ourLines(const calc::ScenarioTexts& texts)
{
    const Loan l = loan(kBillLoan);
    const calc::ScenarioOutcome out = calc::buildPlan(Equal, Cents, l.inputs, l.figures, terms(texts, l), ".");
    std::vector<BillLine> lines;
    const calc::PlanBuilt* built = out.built();
    EXPECT_TRUE(built) << (out.refused() ? out.refused()->notice : out.failed() ? out.failed()->error : "");
    if (!built)
        return lines;
    const calc::Schedule& s = built->schedule;
    for (std::int64_t i = 0; i < s.lineCount() && lines.size() < bankLines().size(); ++i) {
        const calc::ScheduleRow r = s.line(i);
        lines.push_back({calc::dateText(*r.date), r.prepaymentLine ? r.prepayment.wholeCents() : r.payment.wholeCents(),
                         r.principal.wholeCents(), r.interest.wholeCents(), r.balance.wholeCents()});
    }
    return lines;
}

TEST(BankBill, EveryLineComesOutToTheCent)
{
    const std::vector<BillLine> bank = bankLines();
    const std::vector<BillLine> ours = ourLines(billScenario());
    ASSERT_EQ(bank.size(), 64u);
    ASSERT_EQ(ours.size(), bank.size());
    int equal = 0;
    for (std::size_t i = 0; i < bank.size(); ++i) {
        EXPECT_EQ(ours[i], bank[i]) << "line " << i + 1;
        equal += ours[i] == bank[i] ? 1 : 0;
    }
    EXPECT_EQ(equal, 64);
}

// Each rule switched back to today's choice changes the bill from the line
// that first shows it, and no line before.
struct RuleCase {
    const char* name;
    void (*undo)(calc::ScenarioTexts&);
    std::size_t firstChanged;  // from 1
    BillLine line;  // as it then comes out
};

class BankRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(BankRuleTest, ChangesTheLinesThatShowIt)
{
    const RuleCase& c = GetParam();
    calc::ScenarioTexts texts = billScenario();
    c.undo(texts);
    const std::vector<BillLine> bank = bankLines();
    const std::vector<BillLine> ours = ourLines(texts);
    std::size_t first = 0;
    while (first < ours.size() && ours[first] == bank[first])
        ++first;
    ASSERT_LT(first, ours.size());
    EXPECT_EQ(first + 1, c.firstChanged);
    EXPECT_EQ(ours[first], c.line);
}

using T = calc::ScenarioTexts;
INSTANTIATE_TEST_SUITE_P(
    Bill, BankRuleTest,
    testing::Values(RuleCase{"ActualDays",
                             [](T& t) { t.rules.days = calc::DayCount::Actual; },
                             1,
                             {"2021-08-27", 532450, 96125, 436325, 89903875}},
                    RuleCase{"InterestRounded",
                             [](T& t) { t.rules.interest = calc::InterestRounding::HalfAway; },
                             3,
                             {"2021-10-27", 518375, 97029, 421346, 89710270}},
                    RuleCase{"InterestTruncated",
                             [](T& t) { t.rules.interest = calc::InterestRounding::Truncate; },
                             4,
                             {"2021-11-27", 518375, 97485, 420890, 89612784}},
                    RuleCase{"PaymentRounded",
                             [](T& t) { t.rules.payment = calc::PaymentRounding::HalfAway; },
                             27,
                             {"2023-10-27", 448645, 135865, 312780, 87151523}},
                    RuleCase{"InterestPaidWithThePrepayment",
                             [](T& t) { t.rules.prepaymentInterest = calc::PrepaymentInterest::PaidFirst; },
                             49,
                             {"2025-08-04", 10000000, 9946102, 53898, 74051237}},
                    RuleCase{"PaymentOnTheBalanceAfterAPrepayment",
                             [](T& t) { t.rules.afterPrepayment = calc::SplitPayment::OnBalance; },
                             50,
                             {"2025-08-27", 353599, 143690, 209909, 73853649}},
                    RuleCase{"RepricingOnTheBalance",
                             [](T& t) { t.rules.atRepricing = calc::SplitPayment::OnBalance; },
                             55,
                             {"2026-01-27", 349742, 153598, 196144, 73095407}},
                    RuleCase{"RepricingWithItsOwnInterest",
                             [](T& t) { t.rules.atRepricing = calc::SplitPayment::WithOwnInterest; },
                             18,
                             {"2023-01-27", 499305, 107338, 391967, 88195740}},
                    RuleCase{"BillNotIssued",
                             [](T& t) { t.rateChanges[1].billIssued = false; },
                             26,
                             {"2023-09-27", 448539, 68708, 379831, 87338134}},
                    RuleCase{"SpreadUnchangedInOctober",
                             [](T& t) { t.rateChanges.erase(t.rateChanges.begin() + 3); },
                             39,
                             {"2024-10-27", 443640, 144021, 299619, 85461477}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The dated worked loan (600,000 over 240 at 3.6 %, drawn 2027-03-10, paid
// on the 20th): by the dates' own days its first period is 41 days, by
// 30/360 40.
TEST(BankRules, TheFirstPeriodByEitherCount)
{
    const Loan l = loan({"10000", "100", "6", "240"});
    calc::ScenarioTexts t = annual("3.6");
    t.loanDate = calc::Date{2027, 3, 10};
    t.payDay = "20";
    for (const auto& [days, count, interest] :
         {std::tuple{calc::DayCount::Actual, 41, 246000}, std::tuple{calc::DayCount::Thirty360, 40, 240000}}) {
        t.rules.days = days;
        const calc::ScenarioOutcome out = calc::buildPlan(Decreasing, Cents, l.inputs, l.figures, terms(t, l), ".");
        ASSERT_TRUE(out.built());
        const calc::ScheduleRow first = out.built()->schedule.row(1);
        ASSERT_TRUE(first.charge);
        EXPECT_EQ(first.charge->days, count);
        EXPECT_EQ(first.interest.wholeCents(), interest);
    }
}

}  // namespace

namespace {

// The LPR before a repricing: the latest published before its date, the
// 5-year one for a loan over five years; past the table's last check, only
// a month the user added.
TEST(Lpr, TheLatestPublishedBeforeTheDate)
{
    struct Case {
        calc::Date on;
        bool overFive;
        std::optional<std::string> lpr;
    };
    const Case cases[] = {
        {{2019, 8, 20}, true, std::nullopt},  // published that day: not before it
        {{2019, 8, 21}, true, "4.85"},        {{2021, 7, 27}, true, "4.65"},       {{2023, 1, 1}, true, "4.3"},
        {{2024, 1, 1}, true, "4.2"},          {{2024, 10, 21}, true, "3.85"},      {{2024, 10, 22}, false, "3.1"},
        {{2025, 1, 1}, true, "3.6"},          {{2026, 1, 1}, true, "3.5"},         {{2026, 11, 20}, true, "3.5"},
        {{2026, 11, 21}, true, std::nullopt}, {{2027, 1, 1}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<calc::DecimalRate> r = calc::lprBefore(c.on, c.overFive);
        ASSERT_EQ(r.has_value(), c.lpr.has_value()) << calc::dateText(c.on);
        if (r) {
            EXPECT_EQ(calc::percentText(*r, "."), *c.lpr) << calc::dateText(c.on);
        }
    }
    // A month the user added reaches the dates after it.
    const std::vector<calc::LprFixing> added{{{2026, 12, 21}, {300, 2}, {345, 2}}};
    const std::optional<calc::DecimalRate> january = calc::lprBefore({2027, 1, 1}, true, added);
    ASSERT_TRUE(january);
    EXPECT_EQ(calc::percentText(*january, "."), "3.45");
    EXPECT_EQ(calc::percentText(*calc::lprBefore({2026, 12, 1}, true, added), "."), "3.5");
}

}  // namespace

namespace {

// 对账 of the bill against the same loan at a new 方案's rules finds the
// bank's rules and dated events; its 方案 then gives every line.
TEST(BankRules, ReconcileNamesTheRulesAndTheImpliedScenarioGivesEveryLine)
{
    calc::ScenarioTexts plain = billScenario();
    plain.rules = {};
    const calc::Evaluation ours = calc::evaluate(kBillLoan, plain, Cents, ".");
    calc::BankReconciliation r = calc::reconcileBank(kBankBill2021, ours, ".");
    ASSERT_TRUE(r.read());
    EXPECT_NE(r.summary.find("银行的规则：30/360，利息截尾并结转，月供向上取分，提前还款的利息计入下一期，"
                             "提前还款后的月供计入当期利息，重定价当期的月供首次提前还款后计入当期利息"),
              std::string::npos)
        << r.summary;
    EXPECT_TRUE(r.implied.openRules.empty());
    const std::vector<std::string>& said = r.implied.lines;
    const auto says = [&said](const std::string& part) {
        return std::any_of(said.begin(), said.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(says("放款日 2021-07-27")) << said.front();
    EXPECT_TRUE(says("第26期起年利率 4.3%（2023-09-25起，本期 28 天按原利率，当期账单已出、月供不变）"));
    EXPECT_TRUE(says("第39期起年利率 3.9%（2024-10-25起，本期 28 天按原利率）"));
    EXPECT_TRUE(says("2025-08-04提前还款 100000.00 元，减少月供"));
    EXPECT_TRUE(says("共 360 期（由月供、利率和剩余本金得出"));

    std::string note;
    const calc::Evaluation implied =
        calc::evaluate(calc::impliedLoanTexts(r.implied, note), calc::impliedScenarioTexts(r.implied), Cents, ".");
    ASSERT_TRUE(implied.built());
    calc::compareBank(r, implied, ".");
    EXPECT_EQ(r.comparison.same, 64) << r.summary;
    EXPECT_EQ(r.comparison.differing, 0);
}

// A part of a loan (its first 25 rows) implies the term from its payment,
// not from its last row.
TEST(BankRules, APartOfTheBillImpliesTheWholeTerm)
{
    std::string part;
    std::istringstream in(kBankBill2021);
    std::string line;
    for (int i = 0; i < 26 && std::getline(in, line); ++i)
        part += line + "\n";
    const calc::BankReconciliation r = calc::reconcileBank(part, std::nullopt, ".");
    ASSERT_EQ(r.bank.rows.size(), 25U);
    EXPECT_EQ(r.implied.periods, 360);
    EXPECT_TRUE(r.implied.termFromPayment);
    std::string note;
    EXPECT_EQ(calc::impliedLoanTexts(r.implied, note).periods, "360");
    // Its repricing is the 1 January one, as 30/360 counts the 4 days.
    const calc::ScenarioTexts t = calc::impliedScenarioTexts(r.implied);
    EXPECT_EQ(t.repricing, calc::RepricingBasis::EveryJanuary);
    ASSERT_EQ(t.rateChanges.size(), 1U);
    EXPECT_EQ(t.rateChanges[0].start, "2023");
    EXPECT_EQ(t.rateChanges[0].rate, "5.28");
}

}  // namespace

namespace {

// Carried interest on a loan below zero (a 单价 typed with a minus) is the
// mirror of the loan above it: what is charged so far is what accrued,
// truncated toward zero, not each period truncated on its own.
TEST(BankRules, CarriedInterestBelowZeroMirrorsTheLoanAboveIt)
{
    calc::ScenarioTexts texts = billScenario();
    texts.prepayments.clear();
    texts.rules.payment = calc::PaymentRounding::HalfAway;  // "up" is not symmetric
    const auto lines = [&](const calc::LoanTexts& loanTexts) {
        const Loan l = loan(loanTexts);
        const calc::ScenarioOutcome out = calc::buildPlan(Equal, Cents, l.inputs, l.figures, terms(texts, l), ".");
        std::vector<std::int64_t> cents;
        if (const calc::PlanBuilt* built = out.built())
            for (std::int64_t i = 0; i < built->schedule.lineCount(); ++i) {
                const calc::ScheduleRow r = built->schedule.line(i);
                cents.insert(cents.end(), {r.payment.wholeCents(), r.principal.wholeCents(), r.interest.wholeCents(),
                                           r.balance.wholeCents()});
            }
        return cents;
    };
    const std::vector<std::int64_t> above = lines(kBillLoan);
    calc::LoanTexts negative = kBillLoan;
    negative.unitPrice = "-15000";
    std::vector<std::int64_t> below = lines(negative);
    ASSERT_EQ(below.size(), above.size());
    ASSERT_EQ(above.size(), 360U * 4);
    for (std::int64_t& c : below)
        c = -c;
    EXPECT_EQ(below, above);
}

}  // namespace
