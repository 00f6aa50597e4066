// SPDX-License-Identifier: GPL-3.0-or-later
// One click of each plan, parse and formatting included; the schedules.
#include <benchmark/benchmark.h>

#include "bench/scenarios.h"
#include "calc/core/loan.h"
#include "calc/scenario/compare.h"
#include "calc/scenario/evaluation.h"
#include "calc/scenario/scenario.h"
#include "calc/schedule/schedule.h"
#include "calc/schedule/text.h"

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
    const calc::ScheduleColumns columns = calc::ScheduleColumns::of(s, std::nullopt);
    for (auto _ : state) {
        for (std::int64_t k = 1; k <= s.periods(); ++k) {
            const calc::ScheduleRow row = s.row(k);
            for (const calc::Column c : columns.columns())
                benchmark::DoNotOptimize(calc::cellText(s, row, c, columns, "."));
        }
    }
}

// A 方案 of 360 months at LPR 3.45 % − 20 基点 with three prepayments, the
// comparison with the loan without them included.
template <calc::Plan Plan, calc::ScheduleMode Mode, calc::PrepaymentEffect Effect>
void scenario(benchmark::State& state)
{
    const calc::TLoanInputs inputs{5000, 100, 7, 360};
    const calc::TLoanFigures figures = calc::ComputeLoanFigures(inputs);
    calc::ScenarioTexts texts;
    texts.rateKind = calc::RateKind::Lpr;
    texts.lpr = "3.45";
    texts.basisPoints = "-20";
    texts.prepayments = {{"12", "50000"}, {"60", "30000"}, {"120", "20000"}};
    texts.effect = Effect;
    calc::ScenarioTerms terms;
    std::string notice;
    calc::readScenarioTerms(texts, inputs, figures, ".", terms, notice);
    for (auto _ : state) {
        const calc::ScenarioOutcome out = calc::buildPlan(Plan, Mode, inputs, figures, terms, ".");
        benchmark::DoNotOptimize(out);
    }
}

// 360 months with 30 rate changes (a new LPR each year from period 7 on) and
// a prepayment repeated 10 times: both plans in both modes, as the window
// applies it.
void rateChanges(benchmark::State& state)
{
    const calc::TLoanInputs inputs{5000, 100, 7, 360};
    const calc::TLoanFigures figures = calc::ComputeLoanFigures(inputs);
    calc::ScenarioTexts texts = rateChangeScenario();
    texts.effect = static_cast<calc::PrepaymentEffect>(state.range(0));
    calc::ScenarioTerms terms;
    std::string notice;
    if (!calc::readScenarioTerms(texts, inputs, figures, ".", terms, notice) || terms.rateChanges.size() != 30) {
        state.SkipWithError(notice.c_str());
        return;
    }
    for (auto _ : state)
        for (calc::Plan plan : {calc::Plan::EqualInstalment, calc::Plan::Decreasing})
            for (calc::ScheduleMode mode : {calc::ScheduleMode::Exact, calc::ScheduleMode::WholeCents})
                benchmark::DoNotOptimize(calc::buildPlan(plan, mode, inputs, figures, terms, "."));
}

// The dated 30-year 方案 (30 repricing dates, 10 prepayments on dates): both
// plans in both modes, each evaluated as the window does.
// Arg 1: with the bank's rules a real bank follows (30/360, interest
// truncated with its remainder carried, the payment rounded up, the
// prepayments' interest at the next due date, the split periods' payments
// with their own interest).
void dated(benchmark::State& state)
{
    const calc::LoanTexts loan{"25000", "100", "7", "360"};
    calc::ScenarioTexts texts = datedScenario();
    if (state.range(0) == 1)
        texts.rules = {calc::DayCount::Thirty360,           calc::InterestRounding::TruncateCarry,
                       calc::PaymentRounding::Up,           calc::PrepaymentInterest::NextDue,
                       calc::SplitPayment::WithOwnInterest, calc::SplitPayment::OwnAfterPrepayment};
    for (calc::ScheduleMode mode : {calc::ScheduleMode::Exact, calc::ScheduleMode::WholeCents}) {
        const calc::Evaluation e = calc::evaluate(loan, texts, mode, ".");
        if (!e.built() || e.terms.rateChanges.size() != 30 || e.terms.prepayments.size() != 10) {
            state.SkipWithError(e.refusal ? e.refusal->notice.c_str() : "not dated as meant");
            return;
        }
    }
    for (auto _ : state)
        for (calc::ScheduleMode mode : {calc::ScheduleMode::Exact, calc::ScheduleMode::WholeCents})
            benchmark::DoNotOptimize(calc::evaluate(loan, texts, mode, "."));
}

// 方案对比 of four 30-year offers: each read and built, both plans, and the
// table's figures, in one mode.
void compareFour(benchmark::State& state)
{
    const auto offers = fourOffers();
    const auto mode = static_cast<calc::ScheduleMode>(state.range(0));
    for (auto _ : state) {
        std::vector<calc::Evaluation> columns;
        for (const auto& [loan, texts] : offers)
            columns.push_back(calc::evaluate(loan, texts, mode, "."));
        benchmark::DoNotOptimize(calc::compareScenarios(columns, "."));
    }
}

using calc::Plan;
using calc::PrepaymentEffect;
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

BENCHMARK(scenario<Plan::EqualInstalment, ScheduleMode::Exact, PrepaymentEffect::ShortenTerm>)
    ->Name("Scenario360/Equal/Exact/Shorten")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(scenario<Plan::EqualInstalment, ScheduleMode::WholeCents, PrepaymentEffect::LowerPayment>)
    ->Name("Scenario360/Equal/Cents/Lower")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(scenario<Plan::Decreasing, ScheduleMode::Exact, PrepaymentEffect::LowerPayment>)
    ->Name("Scenario360/Decreasing/Exact/Lower")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(scenario<Plan::Decreasing, ScheduleMode::WholeCents, PrepaymentEffect::ShortenTerm>)
    ->Name("Scenario360/Decreasing/Cents/Shorten")
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
// 0: 缩短年限 (each change looks ahead for the loan's end), 1: 减少月供.
BENCHMARK(compareFour)->Name("Compare/Four360")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(rateChanges)->Name("RateChanges360/BothPlansBothModes")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(dated)->Name("Dated360/BothPlansBothModes/bankRules")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
