// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled once per number type; FUZZ_SIDE names the entry point.
#include "fuzz/side.h"

#include "calc/format.h"
#include "calc/loan.h"

namespace {

void describe(std::string& out, const char* name, const calc::PlanOutcome& plan)
{
    out += name;
    if (plan.notice)
        out += " notice=" + *plan.notice;
    for (const calc::BoxText& box : plan.boxes)
        out += " Edit" + std::to_string(box.box) + "=" + box.text;
    if (plan.error)
        out += " error=" + *plan.error;
    out += "\n";
}

}  // namespace

std::string FUZZ_SIDE(const FuzzInput& in)
{
    const calc::LoanTexts texts{in.texts[0], in.texts[1], in.texts[2], in.texts[3]};
    std::string out;
    calc::TLoanInputs inputs;
    describe(out, "equal", calc::equalInstalmentPlan(texts, inputs, in.separator));
    describe(out, "decreasing", calc::decreasingPlan(texts, inputs, in.separator));
    for (double value : in.amounts)
        out += calc::FormatAmount(value, in.separator) + "\n";
    return out;
}
