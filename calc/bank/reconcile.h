// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 对账 row by row: the bank's rows against the 方案's, the first difference
// and its likely cause, and the faults of the bank's own figures.
//
// Row by row. Each bank row is set beside the 方案's row of its period
// (whole cents: the bank's own figures). A row differs when any of its four
// amounts or its date differs. The first differing row is explained where
// the figures allow it: the first period's days, another rate from that row
// on (a repricing a row early or late named so), a prepayment applied
// otherwise (the other effect, 缩短年限 or 减少月供, found from the payments
// either side of it), or a rounding: every whole period's interest is recomputed from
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
#include <vector>

#include "calc/bank/implied.h"
#include "calc/schedule/schedule.h"

namespace calc {
inline namespace CALC_ABI {

enum class BankFigure { Payment, Principal, Interest, Balance };
inline constexpr BankFigure kBankFigures[] = {BankFigure::Payment, BankFigure::Principal, BankFigure::Interest,
                                              BankFigure::Balance};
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

// A likely cause of the first difference, and what the 方案 changed that
// way would take: another 首期 days, a rate from a period, the other
// prepayment effect, another rounding.
struct BankCause {
    enum class Kind { Loan, Term, Date, FirstDays, RepricingPeriod, Rate, PrepaymentEffect, Balance, Rounding, Cents };
    Kind kind = Kind::Cents;
    std::string text;
    std::int32_t days = 0;  // FirstDays
    std::int64_t period = 0;  // Rate: from
    int basisPoints = 0;  // Rate
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;  // the bank's
    std::string rounding;  // "截尾", …
};

struct Reconciliation {
    std::vector<RowComparison> rows;
    std::int64_t same = 0, differing = 0;
    std::int64_t largest = 0;  // the largest difference of any figure, cents
    std::int64_t interestDifference = 0;  // the bank's 利息合计 less the 方案's over the rows compared
    std::int64_t unconfirmed = 0;  // figures marked 需核对, not compared
    // "共 360 期：352 期一致，8 期不同，最大相差 0.01 元；利息合计相差 0.03 元".
    std::string summary;
    // The first differing row and its likely causes; empty when every row agrees.
    std::string firstDifference;
    std::int64_t firstDiffering = 0;  // its period
    std::vector<BankCause> causes;
    // The rounding rules that give every whole period's interest from the
    // bank's balance and rate: "四舍五入", "截尾", "四舍六入五成双".
    std::vector<std::string> roundings;
};

// A row's figure, cents: the bank's (none: no balance read), and the
// 方案's beside it (none: the 方案 has no such period).
std::optional<std::int64_t> bankFigureValue(const BankRow& row, BankFigure figure);
std::optional<std::int64_t> ourFigureValue(const RowComparison& row, BankFigure figure);

// Whether a figure read from a picture is marked 需核对 (not compared).
bool bankFigureUnconfirmed(const BankRow& row, BankFigure figure);

// Whether the bank's table had a column of that figure (one worked out
// from the others is shown and compared as not read).
bool bankFigureRead(const BankSchedule& bank, BankFigure figure);

// The faults of the bank's own figures, whatever the 方案.
std::vector<std::string> bankFaults(const BankSchedule& bank, const ImpliedScenario& implied);

// The bank's rows against a whole-cent schedule of the 方案.
Reconciliation reconcile(const BankSchedule& bank, const ImpliedScenario& implied, const Schedule& ours);

// "第一处不同在…。可能的原因：…；…".
std::string firstDifferenceText(const RowComparison& row, const std::vector<BankCause>& causes);

// One row's differences in words: "第5期：利息 银行 1708.34 元，方案 1708.33 元，相差 0.01 元".
std::string differenceText(const RowComparison& row);

}  // namespace CALC_ABI
}  // namespace calc
