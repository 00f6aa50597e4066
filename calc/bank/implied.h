// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 对账's implied 方案: what the bank's figures say of its loan.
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
// when the next payment (递减法: principal) is lower, else 缩短年限; a
// prepayment line (a date between due dates) is a prepayment on its date.
// Not a prepayment: the fall across missing periods (their principal), nor
// a fall back from a balance the row before overstated.
// A repricing inside a period whose payment stayed, the next one changed,
// took effect after its bill was issued. A date that is neither a 1 January
// nor an anniversary is a change on that date. A bill that ends before
// 0.00, or reaches it early by its prepayments (缩短年限), takes its term
// from the payment, the rate and the balance.
//

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/bank/rows.h"
#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"

namespace calc {
inline namespace CALC_ABI {

struct ImpliedRateChange {
    std::int64_t fromPeriod = 0;  // the first row at the new rate (whole, or by days)
    int basisPoints = 0;  // the new 年利率, in 0.01 %
    // A repricing inside that row: its days at the old rate, and the date.
    int oldDays = 0;
    std::optional<Date> date;
    // The period kept the payment its bill stated: the change came after
    // the bill was issued.
    bool billIssued = false;
};
struct ImpliedPrepayment {
    std::int64_t afterPeriod = 0;
    std::int64_t cents = 0;
    PrepaymentEffect effect = PrepaymentEffect::ShortenTerm;
    std::optional<Date> date;  // a prepayment line's: paid on that date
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
    // The rules its figures follow (reconcileBank finds them; the days
    // count its dates were found by), and those the rows leave open.
    BankRules rules;
    std::vector<std::string> openRules;
    // The term came from the payment, not from the last row (the bill ends
    // before 0.00).
    bool termFromPayment = false;
    // What it says, a line each, for the buyer to read.
    std::vector<std::string> lines;
};
// days: how the dates found from days count them (the 放款日 from the first
// period's, a repricing date from the days at the old rate).
ImpliedScenario implyScenario(const BankSchedule& bank, DayCount days = DayCount::Actual);

// The main window's four texts for the implied loan (单价 × 100 ㎡ × 5 成),
// and the panel's for the rest. The main window lends whole thousands: a loan
// of other cents is named in note.
LoanTexts impliedLoanTexts(const ImpliedScenario& implied, std::string& note);
ScenarioTexts impliedScenarioTexts(const ImpliedScenario& implied);

// The 年利率 a period's interest gives on the balance before it (over days
// of a 360-day year), in basis points, and how far its cents leave it open.
struct RowRate {
    double bp = 0;
    double slack = 0;
    bool known = false;
};
RowRate rowRate(std::int64_t interest, std::int64_t before, double days);
// The row's cents allow bp.
bool agrees(const RowRate& r, int bp);
int nearestBp(const RowRate& r);
// "3.85%".
std::string bpText(int bp);

}  // namespace CALC_ABI
}  // namespace calc
