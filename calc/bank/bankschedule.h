// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 对账: a bank's own 还款计划 read from what the buyer pastes or opens, the
// 方案 its figures imply, and the two held row by row.
//
// Reading. The text (UTF-8; full-width digits, signs, ¥ and the ideographic
// space read as their ASCII forms) is split into lines of cells: a line with
// a tab at its tabs; else at runs of blanks when that gives three cells or
// more, none ending in a comma; else as CSV (quotes kept together). A line of
// known headings (期数/期次/序号, 还款日期/应还日期, 月供/应还金额/还款金额/
// 本息合计, 本金/应还本金, 利息/应还利息, 剩余本金/贷款余额/本金余额) names
// the columns of the lines after it. Without one, the columns come from the
// figures: of the lines with the most common number of cells, the amount
// columns where one is the sum of two others in nine rows of ten (月供 =
// 本金 + 利息), and among the rest the one that falls by the principal from
// row to row (剩余本金); without that chain, the principal is the addend
// larger in the last row. Amounts are read exactly to the cent: "1,234.56",
// "¥1,234.56", "1234.56元"; more than two decimals, an exponent or more than
// kMaxTypedCents are not amounts. Every line not taken is listed with why.
//
// The implied 方案. The loan is the first balance plus the first principal
// (and any prepayment in that row); the plan 等额法 where more rows repeat
// the payment than the principal, else 递减法; the term the last period. The
// 年利率 of a whole period is its interest × 12 ÷ the balance before it, to
// the basis point (the cents of a small balance leave the basis point open:
// such rows agree with any rate they allow). A rate that holds from a row on
// is a rate change there; a row between two rates, in a dated schedule, is a
// repricing inside the period, its days at the old rate found from its
// interest. The first row of a dated schedule gives the first period's days
// (its interest ÷ the loan's daily interest), so the 放款日; the 还款日 is
// the due dates' most common day. A balance that falls by more than the
// row's principal is a prepayment of the rest after that period: 减少月供
// when the next payment (递减法: principal) is lower, else 缩短年限.
//
// Row by row. Each bank row is set beside the 方案's row of its period
// (whole cents: the bank's own figures). A row differs when any of its four
// amounts or its date differs. The first differing row is explained where
// the figures allow it: the first period's days, another rate from that row
// on (a repricing a row early or late named so), a prepayment applied
// otherwise, or a rounding: every whole period's interest is recomputed from
// the bank's own balance and rate by halves away from zero, truncation and
// halves to even, and the rules that give every row are named.
//
// Faults of the bank's own figures, whatever the 方案: a payment that is not
// principal + interest, a balance above the last one less the principal, a
// last balance other than 0.00, missing periods (a repeated one is a line
// not read).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"
#include "calc/schedule/calendar.h"
#include "calc/schedule/schedule.h"

namespace calc {
inline namespace CALC_ABI {

// The most lines read, and the most rows a schedule may have.
inline constexpr std::size_t kMaxBankLines = 20'000;
inline constexpr std::size_t kMaxBankRows = 2'000;

struct TextLine {
    std::size_t line = 0;  // from 1, in the text (a file: its line, sheet row or PDF line)
    std::vector<std::string> cells;
    std::string text;  // as it stood, for the list of lines not read
};

// The text's ASCII forms of full-width characters (digits, ．，－＋￥ and
// U+3000).
std::string narrowWidth(std::string_view text);
// The text's lines, split into cells as above; blank lines are left out.
std::vector<TextLine> splitTable(std::string_view text);

// An amount as banks write it, in cents; none for anything else.
std::optional<std::int64_t> readBankAmount(std::string_view cell);
// 2027-01-15, 2027/1/15, 2027.01.15, 2027年1月15日, 20270115, within the
// program's years.
std::optional<Date> readBankDate(std::string_view cell);

enum class BankColumn { Period, Date, Payment, Principal, Interest, Balance };
// "期数", "还款日期", "月供", "本金", "利息", "剩余本金".
const char* bankColumnName(BankColumn column);
// The column a heading cell names by the words banks use, if any.
std::optional<BankColumn> bankHeading(std::string_view cell);

struct BankRow {
    std::size_t line = 0;
    std::int64_t period = 0;  // its own, or its place among the rows
    std::optional<Date> date;
    std::int64_t payment = 0, principal = 0, interest = 0;  // cents
    std::optional<std::int64_t> balance;  // none without a 剩余本金 column
};

struct UnreadLine {
    std::size_t line = 0;
    std::string text;
    std::string reason;
};

struct BankSchedule {
    std::vector<BankRow> rows;  // by period
    std::vector<UnreadLine> unread;  // by line
    std::vector<BankColumn> columns;  // found, in the table's order
    bool byHeading = false;
    // Nothing read: why, in the words of a notice.
    std::string notice;
    bool read() const { return !rows.empty(); }
    // Every row has its date: the first period is by days, a repricing may
    // fall inside a period.
    bool dated() const;
};

BankSchedule readBankSchedule(const std::vector<TextLine>& lines);
inline BankSchedule readBankText(std::string_view text)
{
    return readBankSchedule(splitTable(text));
}

struct ImpliedRateChange {
    std::int64_t fromPeriod = 0;  // the first row at the new rate (whole, or by days)
    int basisPoints = 0;  // the new 年利率, in 0.01 %
    // A repricing inside that row: its days at the old rate, and the date.
    int oldDays = 0;
    std::optional<Date> date;
};
struct ImpliedPrepayment {
    std::int64_t afterPeriod = 0;
    std::int64_t cents = 0;
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;
};
struct ImpliedScenario {
    std::int64_t loanCents = 0;
    Plan plan = Plan::EqualInstalment;
    std::int64_t periods = 0;
    int basisPoints = 0;  // the first whole period's 年利率; 0 when none tells
    bool rateFound = false;
    std::vector<ImpliedRateChange> rateChanges;
    std::vector<ImpliedPrepayment> prepayments;
    // A dated schedule.
    std::optional<Date> loanDate;
    std::optional<Date> firstDue;
    int payDay = 0;
    int firstDays = 0;  // the first period's days by its interest
    // What it says, a line each, for the buyer to read.
    std::vector<std::string> lines;
};
ImpliedScenario implyScenario(const BankSchedule& bank);

// The main window's four texts for the implied loan (单价 × 100 ㎡ × 5 成),
// and the panel's for the rest. The main window lends whole thousands: a loan
// of other cents is named in note.
LoanTexts impliedLoanTexts(const ImpliedScenario& implied, std::string& note);
ScenarioTexts impliedScenarioTexts(const ImpliedScenario& implied);

enum class BankFigure { Payment, Principal, Interest, Balance };
const char* bankFigureName(BankFigure figure);  // "月供", "本金", "利息", "剩余本金"

struct FigureDifference {
    BankFigure figure = BankFigure::Payment;
    std::int64_t bank = 0, ours = 0;  // cents
    std::int64_t difference() const { return bank - ours; }
};
struct RowComparison {
    std::size_t bankRow = 0;  // in BankSchedule::rows
    std::int64_t period = 0;
    bool ours = true;  // the 方案 has the period
    std::optional<Date> bankDate, ourDate;
    std::int64_t payment = 0, principal = 0, interest = 0;  // the 方案's, cents
    std::optional<std::int64_t> balance;
    std::vector<FigureDifference> differences;
    bool dateDiffers = false;
    bool differs() const { return !ours || dateDiffers || !differences.empty(); }
};

struct Reconciliation {
    std::vector<RowComparison> rows;
    std::int64_t same = 0, differing = 0;
    std::int64_t largest = 0;  // the largest difference of any figure, cents
    std::int64_t interestDifference = 0;  // the bank's 利息合计 less the 方案's over the rows compared
    // "共 360 期：352 期一致，8 期不同，最大相差 0.01 元；利息合计相差 0.03 元".
    std::string summary;
    // The first differing row and its likely cause; empty when every row agrees.
    std::string firstDifference;
    // The rounding rules that give every whole period's interest from the
    // bank's balance and rate: "四舍五入", "截尾", "四舍六入五成双".
    std::vector<std::string> roundings;
};

// The faults of the bank's own figures, whatever the 方案.
std::vector<std::string> bankFaults(const BankSchedule& bank, const ImpliedScenario& implied);

// The bank's rows against a whole-cent schedule of the 方案.
Reconciliation reconcile(const BankSchedule& bank, const ImpliedScenario& implied, const Schedule& ours);

// One row's differences in words: "第5期：利息 银行 1708.34 元，方案 1708.33 元，相差 0.01 元".
std::string differenceText(const RowComparison& row);
// Cents as "1234.56", "-0.01".
std::string bankCents(std::int64_t cents);

}  // namespace CALC_ABI
}  // namespace calc
