// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 对账's rows: the bank's lines of cells read as its schedule, by its
// headings or by the figures themselves.
//
// A line of headings read by what they mean (期数/期次/序号, 还款日期/应还日期,
// 月供/应还金额/应还总额/本息合计, 本金/还本, 利息, 剩余…本金/期末…/本金余额/
// 下期期初本金 the balance after the payment, 期初…余额 the balance before
// it) names the columns of the lines after it. Without one, the columns come from the
// figures: of the lines with the most common number of cells, the amount
// columns where one is the sum of two others in nine rows of ten (月供 =
// 本金 + 利息), and among the rest the one that falls by the principal from
// row to row (剩余本金); without that chain, the principal is the addend
// larger in the last row. Amounts are read exactly to the cent: "1,234.56",
// "¥1,234.56", "1234.56元"; more than two decimals, an exponent or more than
// kMaxTypedCents are not amounts. Every line not taken is listed with why.
//
// Without a 期数 column, a dated schedule's rows are numbered by their due
// dates: the day most rows fall on (a month without it: its last day) is
// the 还款日, and a row on another day is a prepayment paid on that date,
// after the period before it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/bank/cells.h"

namespace calc {
inline namespace CALC_ABI {

// BalanceBefore: the balance before the payment (期初本金余额), from which
// the balance after it follows.
enum class BankColumn { Period, Date, Payment, Principal, Interest, Balance, BalanceBefore };
// "期数", "还款日期", "月供", "本金", "利息", "剩余本金", "期初本金".
const char* bankColumnName(BankColumn column);
// The column a heading cell names by the words banks use, if any.
std::optional<BankColumn> bankHeading(std::string_view cell);

struct BankRow {
    std::size_t line = 0;
    std::int64_t period = 0;  // its own, or its place among the rows
    std::optional<Date> date;
    std::int64_t payment = 0, principal = 0, interest = 0;  // cents
    std::optional<std::int64_t> balance;  // none without a 剩余本金 column
    std::optional<std::int64_t> balanceBefore;  // its 期初本金余额, where the table has that
    // A prepayment paid on a date between due dates: period is the one
    // before it, and payment what it paid.
    bool prepaymentLine = false;
    // A recognised figure its row's arithmetic does not confirm (月供 ≠
    // 本金 + 利息, or a balance above the last one less the principal):
    // marked 需核对 and not compared. Bits: kUnconfirmedPayment, ….
    unsigned unconfirmed = 0;
};
inline constexpr unsigned kUnconfirmedPayment = 1, kUnconfirmedPrincipal = 2, kUnconfirmedInterest = 4,
                          kUnconfirmedBalance = 8;

struct UnreadLine {
    std::size_t line = 0;
    std::string text;
    std::string reason;
    // A line with figures under the table's columns that was not read as
    // a row (not a title, a heading or a page's furniture).
    bool rejectedRow = false;
};

struct BankSchedule {
    std::vector<BankRow> rows;  // by period
    std::vector<UnreadLine> unread;  // by line
    std::vector<BankColumn> columns;  // found, in the table's order
    bool byHeading = false;
    bool recognised = false;  // read from a picture
    // Nothing read: why, in the words of a notice.
    std::string notice;
    bool read() const { return !rows.empty(); }
    // Whether the rows' figure of that column was read (the balance also
    // from the balance before), not worked out from the others: a figure
    // not read is not compared.
    bool holds(BankColumn column) const;
    // The first line rejected as a row, if any: what a notice shows when
    // nothing reads.
    const UnreadLine* firstRejectedRow() const;
    // Every row has its date: the first period is by days, a repricing may
    // fall inside a period.
    bool dated() const;
};

// recognised: the text was read from a picture, so each figure its row's
// arithmetic does not confirm is marked.
BankSchedule readBankSchedule(const std::vector<TextLine>& lines, bool recognised = false);
inline BankSchedule readBankText(std::string_view text, bool recognised = false)
{
    return readBankSchedule(splitTable(text), recognised);
}

}  // namespace CALC_ABI
}  // namespace calc
