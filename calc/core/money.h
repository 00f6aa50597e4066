// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Money as the loan library takes it in and gives it out.
//
// An amount typed in yuan (a prepayment, the provident part) is read exactly
// from its decimal text to whole cents, halves away from zero, as rates are
// read exactly (calc/rate.h): 1000.005 is 1000.01, 2.675 is 2.68. Whole-cent
// mode computes with those cents; exact mode with the double nearest to them
// (cents ÷ 100 in extended precision, stored), so both modes start from the
// same amount.
//
// A schedule's figures are Money in the schedule's mode: exact mode's yuan in
// extended precision (shown through FormatAmount), whole-cent mode's integer
// cents. calc/text.h writes either.

#include <cstdint>
#include <optional>
#include <string>

#include "calc/core/extended.h"

namespace calc {
inline namespace CALC_ABI {

enum class ScheduleMode { Exact, WholeCents };

// The most a typed amount may be: 9,999,999,999,999.99 yuan. Its cents fit
// 64 bits many times over, and every double of them is exact.
inline constexpr std::int64_t kMaxTypedCents = 999'999'999'999'999;

struct TypedAmount {
    enum Status { Read, Empty, Invalid, TooLarge };
    Status status = Empty;
    std::int64_t cents = 0;  // when read; may be negative
};

// The main window's decimal rule (blanks around it, a sign, digits, the
// locale's separator, an exponent), read exactly: the value to the cent,
// halves away from zero. Beyond kMaxTypedCents in magnitude: TooLarge.
TypedAmount readAmount(const std::string& text, const std::string& decimalSeparator);

// The double exact mode computes with for an amount of cents.
double centsToYuan(std::int64_t cents);

class Money {
public:
    // Exact mode's zero.
    Money() = default;
    static Money exact(Extended yuan) { return Money(ScheduleMode::Exact, yuan, 0); }
    static Money cents(std::int64_t cents) { return Money(ScheduleMode::WholeCents, 0, cents); }
    static Money zero(ScheduleMode mode) { return Money(mode, 0, 0); }

    ScheduleMode mode() const { return mode_; }
    // Exact mode's value; checked.
    Extended exactYuan() const;
    // Whole-cent mode's value; checked.
    std::int64_t wholeCents() const;
    // Either, as the nearest double: what a chart draws.
    double yuan() const;
    // The cents its text shows: whole-cent mode's own, exact mode's as
    // FormatAmount rounds them; none where the text is not a fixed amount
    // (10^18 yuan or more) or the cents pass 64 bits.
    std::optional<std::int64_t> shownCents() const;
    bool isZero() const { return mode_ == ScheduleMode::Exact ? exact_ == 0 : cents_ == 0; }
    bool isNegative() const { return mode_ == ScheduleMode::Exact ? exact_ < 0 : cents_ < 0; }
    // Ordered by value within one mode; checked.
    bool operator<(const Money& other) const;
    bool operator==(const Money& other) const;

private:
    Money(ScheduleMode mode, Extended exact, std::int64_t cents) : mode_(mode), exact_(exact), cents_(cents) {}
    void expect(ScheduleMode mode) const;

    ScheduleMode mode_ = ScheduleMode::Exact;
    Extended exact_ = 0;
    std::int64_t cents_ = 0;
};

}  // namespace CALC_ABI
}  // namespace calc
