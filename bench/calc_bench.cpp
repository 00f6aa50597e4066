// SPDX-License-Identifier: GPL-3.0-or-later
// One click of each plan, parse and formatting included; the schedules.
#include <benchmark/benchmark.h>

#include "calc/loan.h"
#include "calc/schedule.h"

namespace {

template <calc::PlanOutcome (*Plan)(const calc::LoanTexts&, calc::TLoanInputs&, const std::string&)>
void click(benchmark::State& state)
{
    const calc::LoanTexts texts{"5000", "100", "7", std::to_string(state.range(0))};
    calc::TLoanInputs inputs;
    for (auto _ : state) {
        calc::PlanOutcome out = Plan(texts, inputs, ".");
        benchmark::DoNotOptimize(out);
    }
}

// Building a schedule and formatting every row's texts, as an export does.
template <calc::Plan Plan, calc::ScheduleMode Mode>
void schedule(benchmark::State& state)
{
    const calc::TLoanInputs inputs{5000, 100, 7, static_cast<std::int32_t>(state.range(0))};
    const calc::TLoanFigures figures = calc::ComputeLoanFigures(inputs);
    for (auto _ : state) {
        const calc::ScheduleOutcome out = calc::buildSchedule(Plan, Mode, inputs, figures);
        benchmark::DoNotOptimize(out);
    }
}

template <calc::Plan Plan, calc::ScheduleMode Mode>
void scheduleTexts(benchmark::State& state)
{
    const calc::TLoanInputs inputs{5000, 100, 7, static_cast<std::int32_t>(state.range(0))};
    const calc::Schedule s = *calc::buildSchedule(Plan, Mode, inputs, calc::ComputeLoanFigures(inputs)).schedule;
    for (auto _ : state) {
        for (std::int64_t k = 1; k <= s.periods(); ++k)
            benchmark::DoNotOptimize(s.rowTexts(k, "."));
    }
}

using calc::Plan;
using calc::ScheduleMode;

}  // namespace

BENCHMARK(click<calc::equalInstalmentPlan>)
    ->Name("EqualInstalment")
    ->Arg(240)
    ->Arg(169350)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(click<calc::decreasingPlan>)->Name("Decreasing")->Arg(240)->Arg(169350)->Unit(benchmark::kMicrosecond);

BENCHMARK(schedule<Plan::EqualInstalment, ScheduleMode::Exact>)
    ->Name("Schedule/Equal/Exact")
    ->Arg(240)
    ->Arg(169350)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(schedule<Plan::EqualInstalment, ScheduleMode::WholeCents>)
    ->Name("Schedule/Equal/Cents")
    ->Arg(240)
    ->Arg(169350)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(schedule<Plan::Decreasing, ScheduleMode::Exact>)
    ->Name("Schedule/Decreasing/Exact")
    ->Arg(240)
    ->Arg(169350)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(schedule<Plan::Decreasing, ScheduleMode::WholeCents>)
    ->Name("Schedule/Decreasing/Cents")
    ->Arg(240)
    ->Arg(169350)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(scheduleTexts<Plan::EqualInstalment, ScheduleMode::Exact>)
    ->Name("RowTexts/Equal/Exact")
    ->Arg(169350)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(scheduleTexts<Plan::Decreasing, ScheduleMode::WholeCents>)
    ->Name("RowTexts/Decreasing/Cents")
    ->Arg(169350)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
