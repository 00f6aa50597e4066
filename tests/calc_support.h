// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loan read from the four box texts, as the loan library's tests start.

#include <gtest/gtest.h>

#include "calc/loan.h"

struct Loan {
    calc::TLoanInputs inputs;
    calc::TLoanFigures figures;
};

// The texts must pass the checks and the parse.
inline Loan loan(const calc::LoanTexts& texts)
{
    Loan l;
    const calc::LoanReading reading = calc::readLoan(texts, l.inputs, ".");
    EXPECT_FALSE(reading.notice);
    EXPECT_FALSE(reading.error);
    l.figures = reading.figures;
    return l;
}
