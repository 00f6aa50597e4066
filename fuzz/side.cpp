// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled once per number type; FUZZ_SIDE names the entry point.
#include "fuzz/side.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "calc/compare.h"
#include "calc/format.h"
#include "calc/loan.h"
#include "calc/scenario.h"
#include "calc/schedule.h"
#include "calc/summary.h"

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

void describeRows(std::string& out, const calc::Schedule& s, const std::string& sep)
{
    const std::int64_t n = s.periods();
    for (std::int64_t k = 1; k <= n; ++k) {
        if (n > kWholeRows && k != 1 && k != n / 2 && k != n)
            continue;
        for (const std::string& text : s.rowTexts(k, sep))
            out += " " + text;
        if (s.hasPrepayments())
            out += " " + s.prepaymentText(k, sep);
        if (s.hasRateChanges())
            out += " " + s.rateText(k, sep);
    }
    if (s.hasTotals())
        for (const std::string& text : s.totalTexts(sep))
            out += " " + text;
}

// The books a bank would check on a whole-cent schedule of a loan of
// loanCents: each payment is its principal plus its interest, each balance
// the one before less principal and prepayment, each interest the balance
// before it times the rate's exact decimal rounded to the cent (halves away
// from zero, here in 128 bits; a combined loan's sum has two rates, and its
// parts are checked), the last balance 0.00, and principal and prepayments
// together the loan. A failure aborts, as a difference does.
void checkBooks(const calc::Schedule& s, std::int64_t loanCents, const char* what, bool oneRate = true)
{
    if (s.mode() != calc::ScheduleMode::WholeCents || !s.tabulated() || s.periods() < 1)
        return;
    // The rate in force, as its exact decimal: annual per cent ÷ 1200.
    calc::Rate rate = s.rate();
    std::size_t step = 0;
    const auto fail = [what](const char* rule, std::int64_t k) {
        std::fprintf(stderr, "%s: %s fails in period %lld\n", what, rule, static_cast<long long>(k));
        std::abort();
    };
    std::int64_t balance = loanCents;
    std::int64_t repaid = 0;
    for (std::int64_t k = 1; k <= s.periods(); ++k) {
        const calc::CentsRow r = s.centsRow(k);
        for (; step < s.rateSteps().size() && s.rateSteps()[step].from <= k; ++step)
            rate = calc::rateOf(s.rateSteps()[step].rate);
        const __int128 product = static_cast<__int128>(balance) * rate.numerator;
        const __int128 magnitude = product < 0 ? -product : product;
        __int128 interest = (2 * magnitude + rate.denominator) / (2 * static_cast<__int128>(rate.denominator));
        if (product < 0)
            interest = -interest;
        if (oneRate && r.interest != static_cast<std::int64_t>(interest))
            fail("interest = balance × rate", k);
        if (r.payment != r.principal + r.interest)
            fail("payment = principal + interest", k);
        balance -= r.principal + r.prepayment;
        if (r.balance != balance)
            fail("balance = previous − principal − prepayment", k);
        repaid += r.principal + r.prepayment;
    }
    if (balance != 0)
        fail("the last balance is 0.00", s.periods());
    if (repaid != loanCents)
        fail("principal and prepayments repay the loan", s.periods());
}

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
            describeRows(out, *s.schedule, sep);
            if (mode == calc::ScheduleMode::WholeCents)  // its loan in cents fits 64 bits
                checkBooks(*s.schedule, reading.figures.LoanAmount * 100, "schedule");
            out += "\n";
        }
    }
}

// Scenarios keep every row and run twice (with and without prepayments).
constexpr std::int32_t kMaxScenarioPeriods = 2000;

calc::ScenarioTexts panelTexts(const std::vector<std::string>& panel)
{
    calc::ScenarioTexts t;
    const std::string& flags = panel[0];
    const auto flag = [&flags](std::size_t i) { return i < flags.size() ? flags[i] : '0'; };
    t.rateKind = flag(0) == '1'   ? calc::RateKind::Annual
                 : flag(0) == '2' ? calc::RateKind::Lpr
                                  : calc::RateKind::Default;
    t.annualRate = t.lpr = panel[1];
    t.basisPoints = panel[2];
    t.combined = flag(1) == '1';
    t.providentAmount = panel[3];
    t.providentRate = panel[4];
    t.effect = flag(2) == '1' ? calc::PrepaymentEffect::LowerPayment : calc::PrepaymentEffect::ShortenTerm;
    t.order = flag(3) == '1' ? calc::PrepaymentOrder::ProvidentFirst : calc::PrepaymentOrder::CommercialFirst;
    t.repricing = flag(4) == '1'   ? calc::RepricingBasis::EveryJanuary
                  : flag(4) == '2' ? calc::RepricingBasis::EveryAnniversary
                                   : calc::RepricingBasis::ByPeriod;
    // The other lines: "after;amount[;every;times]" a prepayment ("!" is
    // 还清), "@start;rate[;p]" a rate change (p: the provident part's),
    // "#year-month" the first payment month.
    for (std::size_t i = 5; i < panel.size(); ++i) {
        if (panel[i].empty())
            continue;
        std::vector<std::string> fields;
        std::size_t from = panel[i].front() == '@' || panel[i].front() == '#' ? 1 : 0;
        for (std::size_t at; (at = panel[i].find(';', from)) != std::string::npos; from = at + 1)
            fields.push_back(panel[i].substr(from, at - from));
        fields.push_back(panel[i].substr(from));
        if (panel[i].front() == '#') {
            int year = 0, month = 0;
            if (std::sscanf(fields[0].c_str(), "%d-%d", &year, &month) == 2 && year > 0 && month >= 1 && month <= 12)
                t.firstMonth = calc::YearMonth{year, month};
        } else if (panel[i].front() == '@') {
            if (fields.size() >= 2)
                t.rateChanges.push_back({fields[0], fields[1], fields.size() > 2 && fields[2] == "p"});
        } else if (fields.size() >= 2) {
            const std::string& amount = fields[1];
            t.prepayments.push_back({fields[0], amount == "!" ? "" : amount, amount == "!",
                                     fields.size() > 2 ? fields[2] : "", fields.size() > 3 ? fields[3] : ""});
        }
    }
    return t;
}

// The 方案对比 of the loan's default 方案 and the panel's; each figure of
// the panel's column is its own schedule's text.
void describeComparison(std::string& out, const calc::LoanTexts& texts, const std::vector<std::string>& panel,
                        calc::ScheduleMode mode, const std::array<calc::ScenarioOutcome, 2>& plans,
                        const calc::ScenarioTerms& terms, const std::string& sep)
{
    const std::vector<calc::ScenarioEvaluation> columns{calc::evaluateScenario(texts, {}, mode, sep),
                                                        calc::evaluateScenario(texts, panelTexts(panel), mode, sep)};
    const calc::ScenarioComparison c = calc::compareScenarios(columns, sep);
    out += "compare";
    for (const calc::ComparedRow& row : c.rows) {
        for (const calc::ComparedCell& cell : row.cells)
            out += " " + cell.text + "/" + cell.difference + (cell.best ? "*" : "");
        // Where both columns are built row by row, the panel's figures are
        // its schedule's totals.
        const calc::ScenarioOutcome& o = plans[row.plan == calc::Plan::Decreasing ? 1 : 0];
        if (!row.plan || !terms.keptWhole() || o.notice || o.error || !o.schedule || !o.schedule->hasTotals() ||
            columns[1].notice)
            continue;
        const auto totals = o.schedule->totalTexts(sep);
        const std::string& shown = row.cells[1].text;
        if ((row.item == calc::ComparedItem::TotalInterest && shown != totals[2]) ||
            (row.item == calc::ComparedItem::TotalRepayment && shown != totals[0])) {
            std::fprintf(stderr, "方案对比 %s: %s, the schedule %s\n", row.label.c_str(), shown.c_str(),
                         (row.item == calc::ComparedItem::TotalInterest ? totals[2] : totals[0]).c_str());
            std::abort();
        }
    }
    for (const std::string& note : c.notes)
        out += " note=" + note;
    out += "\n";
}

void describeScenarios(std::string& out, const calc::LoanTexts& texts, const std::vector<std::string>& panel,
                       const std::string& sep)
{
    calc::TLoanInputs inputs;
    const calc::LoanReading reading = calc::readLoan(texts, inputs, sep);
    if (reading.notice || reading.error || inputs.Periods > kMaxScenarioPeriods)
        return;
    calc::ScenarioTerms terms;
    std::string notice;
    if (!calc::readScenarioTerms(panelTexts(panel), inputs, reading.figures, sep, terms, notice)) {
        out += "panel notice=" + notice + "\n";
        return;
    }
    char rates[80];
    std::snprintf(rates, sizeof rates, "rates=%a %a\n", terms.rate.monthly, terms.providentRate.monthly);
    out += rates;
    for (calc::ScheduleMode mode : {calc::ScheduleMode::Exact, calc::ScheduleMode::WholeCents}) {
        std::array<calc::ScenarioOutcome, 2> plans;
        for (calc::Plan plan : {calc::Plan::EqualInstalment, calc::Plan::Decreasing}) {
            // Row by row even where the lazy schedule would do, so the
            // default is checked against it below.
            calc::ScenarioOutcome& s = plans[plan == calc::Plan::EqualInstalment ? 0 : 1];
            s = calc::buildPlanRowByRow(plan, mode, inputs, reading.figures, terms, sep);
            out += "scenario";
            if (s.notice)
                out += " notice=" + *s.notice;
            if (s.error)
                out += " error=" + *s.error;
            if (s.schedule) {
                describeRows(out, *s.schedule, sep);
                if (mode == calc::ScheduleMode::WholeCents) {  // its loan in cents fits 64 bits
                    checkBooks(*s.schedule, reading.figures.LoanAmount * 100, "方案", !s.commercial);
                    for (const auto* part : {&s.commercial, &s.provident})
                        if (*part)
                            checkBooks((*part)->schedule, (*part)->loan.cents, "方案 part");
                }
                for (const auto* part : {&s.commercial, &s.provident})
                    if (*part)
                        out += " part=" + (*part)->loan.text(sep) + "/" + std::to_string((*part)->periodsSaved);
                if (s.comparison)
                    out += " saved=" + s.comparison->interestSaved.text(sep) + "/" +
                           std::to_string(s.comparison->periodsSaved) + " payment=" + s.comparison->payment.text(sep);
                // With the default terms the rows are the plain schedule's.
                const calc::ScheduleOutcome plain = calc::buildSchedule(plan, mode, inputs, reading.figures);
                if (terms.isDefault() && plain.schedule) {
                    const calc::Schedule& a = *plain.schedule;
                    const calc::Schedule& b = *s.schedule;
                    bool same = std::max<std::int64_t>(a.periods(), 0) == b.periods();
                    for (std::int64_t k = 1; same && k <= a.periods(); ++k)
                        same = a.rowTexts(k, sep) == b.rowTexts(k, sep);
                    if (!same) {
                        std::fprintf(stderr, "the default 方案 differs from the plain schedule\n");
                        std::abort();
                    }
                }
            }
            out += "\n";
        }
        out += "summary " + calc::scheduleSummary(inputs, reading.figures, terms, std::nullopt, plans, sep) + "\n";
        describeComparison(out, texts, panel, mode, plans, terms, sep);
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
    describeScenarios(out, texts, in.panel, in.separator);
    for (double value : in.amounts)
        out += calc::FormatAmount(value, in.separator) + "\n";
    return out;
}
