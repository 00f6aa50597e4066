// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled once per number type; FUZZ_SIDE names the entry point.
#include "fuzz/side.h"

#include "calc/format.h"
#include "calc/loan.h"
#include "calc/schedule.h"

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

// Short schedules whole; of longer ones the first, middle and last rows (a
// long equal-instalment schedule is slow to build on the emulated type).
constexpr std::int64_t kWholeRows = 400;
constexpr std::int32_t kMaxPeriods = 20000;

void describeSchedules(std::string& out, const calc::LoanTexts& texts, const std::string& sep)
{
    calc::TLoanInputs inputs;
    const calc::LoanReading reading = calc::readLoan(texts, inputs, sep);
    if (reading.notice || reading.error || inputs.Periods > kMaxPeriods)
        return;
    for (calc::Plan plan : {calc::Plan::EqualInstalment, calc::Plan::Decreasing}) {
        for (calc::ScheduleMode mode : {calc::ScheduleMode::Exact, calc::ScheduleMode::WholeCents}) {
            const calc::ScheduleOutcome s = calc::buildSchedule(plan, mode, inputs, reading.figures);
            out += "schedule";
            if (s.error) {
                out += " error=" + *s.error + "\n";
                continue;
            }
            const std::int64_t n = s.schedule->periods();
            for (std::int64_t k = 1; k <= n; ++k) {
                if (n > kWholeRows && k != 1 && k != n / 2 && k != n)
                    continue;
                for (const std::string& text : s.schedule->rowTexts(k, sep))
                    out += " " + text;
            }
            if (s.schedule->hasTotals())
                for (const std::string& text : s.schedule->totalTexts(sep))
                    out += " " + text;
            out += "\n";
        }
    }
}

}  // namespace

std::string FUZZ_SIDE(const FuzzInput& in)
{
    const calc::LoanTexts texts{in.texts[0], in.texts[1], in.texts[2], in.texts[3]};
    std::string out;
    calc::TLoanInputs inputs;
    describe(out, "equal", calc::equalInstalmentPlan(texts, inputs, in.separator));
    describe(out, "decreasing", calc::decreasingPlan(texts, inputs, in.separator));
    describeSchedules(out, texts, in.separator);
    for (double value : in.amounts)
        out += calc::FormatAmount(value, in.separator) + "\n";
    return out;
}
