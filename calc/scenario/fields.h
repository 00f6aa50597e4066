// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 方案 panel's fields as the loan library names them: the name a notice
// gives a field is the name a screen reader reads for it, and the labels
// that follow the panel's choices (the rate a rate change takes, the period
// a repricing year gives) are the library's rules, not the panel's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/scenario/scenario.h"
#include "calc/schedule/calendar.h"

namespace calc {
inline namespace CALC_ABI {

// "第2笔提前还款", "第1次利率调整": a row of either list.
std::string prepaymentRowName(std::size_t row);
std::string rateChangeRowName(std::size_t row);

// What a rate change's rate is, under the panel's choices: "LPR" (the
// commercial part under LPR), "公积金贷款年利率" (a combined loan's provident
// part) or "年利率".
std::string rateChangeRateName(const ScenarioTexts& texts, std::size_t row);
// The label beside that field: "LPR" or "年利率".
std::string rateChangeLabel(const ScenarioTexts& texts, std::size_t row);

// After the rate kind changed from before's to after's: the rate changes
// whose typed rate now means another rate ("第1次利率调整的“3.3”原是LPR，
// 现在是年利率，请检查"); none when no typed rate changed its meaning.
std::optional<std::string> rateKindNotice(const ScenarioTexts& before, const ScenarioTexts& after);

// A field's name, as its notices and its screen-reader name begin: "年利率",
// "公积金贷款金额", "第2笔提前还款的金额", "第1次利率调整的年份"…
std::string fieldName(const ScenarioTexts& texts, const ScenarioField& field);

// What rate change row says of the period its year gives when repricing by
// date, for a loan of periods: "第13期起", "第10期起（2028-01-01）" for a
// dated loan, or "不在还款期内" for a year outside the loan; empty by period,
// without a first month or dates that read, or while the year is not a
// whole number. Numbers are read as the 方案 reads them (loanDates).
std::string repricingLabel(const ScenarioTexts& texts, std::size_t row, std::int32_t periods,
                           const std::string& decimalSeparator);

// A date field's text that reads as no date: "放款日“2026-02-30”不是有效的日期（如2027-03-10）".
std::string dateNotice(const std::string& name, const std::string& typed);

// The first due date the panel's dates give (loanDates); none until they
// are read.
std::optional<Date> firstDueOf(const ScenarioTexts& texts, const std::string& decimalSeparator);

// Beside 首期天数: the days the dates give the first period ("按日期41天"),
// empty until the 放款日 and the 还款日 are read.
std::string firstDaysLabel(const ScenarioTexts& texts, const std::string& decimalSeparator);

// The 每满一年 repricing's choice, naming its date where the loan is dated:
// "每满一年重定价（3月10日）".
std::string anniversaryLabel(const ScenarioTexts& texts);

}  // namespace CALC_ABI
}  // namespace calc
