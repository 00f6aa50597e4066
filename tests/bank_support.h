// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bank's 还款计划 made from the 方案's own whole-cent schedule, so that
// its figures are known, then written as a bank's app, spreadsheet or PDF
// viewer gives it.

#include <cstdint>
#include <string>
#include <vector>

#include "calc/bank/bank.h"
#include "calc/scenario/evaluation.h"
#include "calc/schedule/calendar.h"
#include "calc_support.h"

// The loan both 对账 test files hold banks' copies of: 600,000 yuan over 240
// periods, LPR 3.5 % − 30 基点, drawn 2027-01-05, paid on the 15th (a first
// period of 41 days), repriced every 1 January: LPR 3.3 % from 2028, inside
// period 12 (17 days at the old rate), each by the dates' own days.
inline const calc::LoanTexts kBankLoan{"10000", "100", "6", "240"};
inline calc::ScenarioTexts datedLpr()
{
    calc::ScenarioTexts t = lpr("3.5", "-30");
    t.loanDate = calc::Date{2027, 1, 5};
    t.payDay = "15";
    t.rules.days = calc::DayCount::Actual;
    t.repricing = calc::RepricingBasis::EveryJanuary;
    t.rateChanges = {{"2028", "3.3"}};
    return t;
}

struct BankLine {
    std::int64_t period = 0;
    std::string date;  // empty: undated
    std::int64_t payment = 0, principal = 0, interest = 0, balance = 0;
};

// The rows of plan (0 等额法, 1 递减法), periods only.
inline std::vector<BankLine> bankLines(const calc::Evaluation& e, std::size_t plan = 0)
{
    const calc::Schedule& s = *e.shown(plan, calc::LoanShare::Whole);
    std::vector<BankLine> out;
    for (std::int64_t k = 1; k <= s.periods(); ++k) {
        const calc::ScheduleRow r = s.row(k);
        out.push_back({k, r.date ? calc::dateText(*r.date) : std::string(), r.payment.wholeCents(),
                       r.principal.wholeCents(), r.interest.wholeCents(), r.balance.wholeCents()});
    }
    return out;
}

// The periods as apps write them too: "12/360" and "第12/360期"; an undated
// loan's rows under the months of its payments, "2027-01" (the program's own
// export under a first payment month); all three with tabs.
enum class BankForm { Tabs, Spaces, Csv, CsvQuoted, NoHeadings, PeriodOfTerm, ChinesePeriodOfTerm, MonthDated };

inline std::string bankAmount(std::int64_t cents, bool thousands)
{
    std::string s = calc::bankCents(cents < 0 ? -cents : cents);
    if (thousands)
        for (std::size_t at = s.find('.'); at > 3; at -= 3)
            s.insert(at - 3, ",");
    return (cents < 0 ? "-" : "") + s;
}

inline std::string bankText(const std::vector<BankLine>& lines, BankForm form)
{
    const bool dated = !lines.empty() && (!lines[0].date.empty() || form == BankForm::MonthDated);
    std::vector<std::string> heading{"期数", "还款日期", "月供", "本金", "利息", "剩余本金"};
    if (!dated)
        heading.erase(heading.begin() + 1);
    std::string sep = form == BankForm::Spaces || form == BankForm::NoHeadings ? "   "
                      : form == BankForm::Csv || form == BankForm::CsvQuoted   ? ","
                                                                               : "\t";
    std::string out = "个人住房贷款还款计划\n";
    const auto put = [&](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            out += (i ? sep : "") + (form == BankForm::CsvQuoted ? "\"" + cells[i] + "\"" : cells[i]);
        out += "\n";
    };
    if (form != BankForm::NoHeadings)
        put(heading);
    const bool thousands = form != BankForm::Csv && form != BankForm::NoHeadings;
    const std::string term = "/" + std::to_string(lines.empty() ? 0 : lines.back().period);
    for (const BankLine& l : lines) {
        const std::string k = std::to_string(l.period);
        std::vector<std::string> cells{form == BankForm::PeriodOfTerm          ? k + term
                                       : form == BankForm::ChinesePeriodOfTerm ? "第" + k + term + "期"
                                                                               : k};
        if (form == BankForm::MonthDated) {
            const std::int64_t month = l.period - 1;
            cells.push_back(std::to_string(2027 + month / 12) + "-" + (month % 12 < 9 ? "0" : "") +
                            std::to_string(month % 12 + 1));
        } else if (dated) {
            cells.push_back(l.date);
        }
        for (std::int64_t v : {l.payment, l.principal, l.interest, l.balance})
            cells.push_back(bankAmount(v, thousands));
        put(cells);
    }
    return out;
}
