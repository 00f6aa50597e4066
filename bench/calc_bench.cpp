// SPDX-License-Identifier: GPL-3.0-or-later
// One click of each plan, parse and formatting included.
#include <benchmark/benchmark.h>

#include "calc/loan.h"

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

}  // namespace

BENCHMARK(click<calc::equalInstalmentPlan>)
    ->Name("EqualInstalment")
    ->Arg(240)
    ->Arg(169350)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(click<calc::decreasingPlan>)->Name("Decreasing")->Arg(240)->Arg(169350)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
