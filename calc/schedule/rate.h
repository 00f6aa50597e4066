// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rates as typed: an annual rate in per cent is read exactly from its
// decimal text (LPR + 基点 ÷ 100 is summed exactly too); the monthly rate is
// the double nearest to it ÷ 1200, rounded once from the exact quotient
// (ties to even), so 5.04 gives MonthlyRate. Whole cents form interest with
// the rate's exact decimal value instead, as a bank writes it.

#include <cstdint>
#include <optional>
#include <string>

#include "calc/core/errors.h"  // CALC_ABI
#include "calc/core/inputs.h"

namespace calc {
inline namespace CALC_ABI {

// The highest annual rate a 方案 takes, in per cent.
inline constexpr int kMaxAnnualPercent = 36;
// The most digits a rate's text may have.
inline constexpr int kMaxRateDigits = 12;

// An annual rate in per cent, exactly: mantissa × 10^−scale.
struct DecimalRate {
    std::int64_t mantissa = 0;
    int scale = 0;
};

// Digits with at most one decimal separator, an optional sign; at most
// kMaxRateDigits significant digits and as many decimals. Nothing else (no
// exponent, no blanks inside).
std::optional<DecimalRate> parseRate(const std::string& text, const std::string& decimalSeparator);

// Basis points as per cent: the same digits, two places further right.
DecimalRate basisPointsAsPercent(DecimalRate basisPoints);

// a + b exactly, for rates within bounds.
DecimalRate addRates(DecimalRate a, DecimalRate b);
// The rate's decimal text, without trailing zeros: "3.2".
std::string percentText(DecimalRate rate, const std::string& decimalSeparator);

// Whether a + b lies within 0 % to kMaxAnnualPercent %, exactly.
bool rateInRange(DecimalRate a, DecimalRate b = {});

// The double nearest to (a + b) ÷ 1200 per cent, rounded once; 0 outside
// the range.
double monthlyRateOf(DecimalRate annual, DecimalRate added = {});

// A monthly rate both ways: the double exact mode computes with, as the main
// window does, and its exact value numerator ÷ denominator, which whole cents
// form interest with.
struct Rate {
    double monthly = MonthlyRate;
    std::int64_t numerator = 42;  // MonthlyRate is 42 ÷ 10000
    std::int64_t denominator = 10'000;
};

// The monthly rate of (a + b) per cent a year: ÷ 1200 exactly; zero outside
// the range.
Rate rateOf(DecimalRate annual, DecimalRate added = {});

// The annual rate in per cent of a monthly rate whose denominator is a power
// of ten, or 1200 times one (every rate rateOf gives, and MonthlyRate).
DecimalRate annualPercent(const Rate& rate);

// The same rate: the same double and the same exact value.
bool sameRate(const Rate& a, const Rate& b);

// The main window's rate as the 方案 panel's first choice names it, from
// MonthlyRate's exact value: "月利率 4.2‰".
std::string defaultRateLabel();
// And as the summary names it: "月利率 4.2‰，年利率 5.04%".
std::string defaultRateText();

}  // namespace CALC_ABI
}  // namespace calc
