// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled once per number type; FUZZ_SIDE names the entry point.
#include "fuzz/side.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calc/core/format.h"
#include "calc/core/loan.h"
#include "calc/purchase/purchase.h"
#include "calc/scenario/compare.h"
#include "calc/scenario/evaluation.h"
#include "calc/scenario/fieldtable.h"
#include "calc/scenario/scenario.h"
#include "calc/scenario/summary.h"
#include "calc/schedule/schedule.h"
#include "calc/schedule/text.h"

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

// The checks of a side's own results (the books, 方案对比's and 购房成本's
// sums, row by row against the plain schedule) run on the hardware's side:
// the other side's results are held against them figure by figure.
#if defined(FUZZ_CHECKS)
constexpr bool kChecks = true;
#else
constexpr bool kChecks = false;
#endif

// How this run writes a schedule's amounts: as the texts the user sees, or
// as their exact values (the same values always show the same text).
RowForm gForm = RowForm::Texts;

// The amount's exact value, as bytes: cents, or sign, mantissa and exponent.
void appendBits(std::string& out, const calc::Money& m)
{
    const auto put = [&out](auto v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    if (m.mode() == calc::ScheduleMode::WholeCents) {
        out += 'c';
        put(m.wholeCents());
        return;
    }
    const calc::Decomposed d = calc::decompose(m.exactYuan());
    if (d.mantissa == 0) {  // either zero shows 0.00
        out += '0';
        return;
    }
    out += d.negative ? '-' : '+';
    put(d.mantissa);
    put(d.exponent);
}

void describeMoney(std::string& out, const calc::Money& m, const std::string& sep)
{
    if (gForm == RowForm::Texts)
        out += " " + calc::formatMoney(m, sep);
    else
        appendBits(out, m);
}

const calc::Money* amountOf(const calc::ScheduleRow& row, calc::Column c)
{
    switch (c) {
    case calc::Column::Payment: return &row.payment;
    case calc::Column::Principal: return &row.principal;
    case calc::Column::Interest: return &row.interest;
    case calc::Column::Prepayment: return &row.prepayment;
    case calc::Column::Balance: return &row.balance;
    default: return nullptr;
    }
}

void describeRows(std::string& out, const calc::Schedule& s, const std::string& sep)
{
    const std::int64_t n = s.lineCount();
    const calc::ScheduleColumns columns = calc::ScheduleColumns::of(s, std::nullopt);
    const std::vector<calc::Column> shown = columns.columns();
    for (std::int64_t i = 0; i < n; ++i) {
        if (n > kWholeRows && i != 0 && i != n / 2 && i != n - 1)
            continue;
        const calc::ScheduleRow row = s.line(i);
        for (const calc::Column c : shown) {
            if (const calc::Money* amount = gForm == RowForm::Values ? amountOf(row, c) : nullptr)
                appendBits(out, *amount);
            else
                out += " " + calc::cellText(s, row, c, columns, sep);
        }
    }
    if (s.hasTotals()) {
        const calc::ScheduleTotals t = s.totals();
        for (const calc::Money& m :
             {t.repayment, t.principal, t.interest, t.prepaid, t.regularRepayment, t.regularPrincipal})
            describeMoney(out, m, sep);
    }
}

// The books a bank would check on a whole-cent schedule of a loan of
// loanCents: each payment is its principal plus its interest, each balance
// the one before less principal and prepayment, each interest the balance
// before it times the rate's exact decimal to the cent by the rules (halves
// away from zero, or truncated; truncated with the remainder carried: the
// interest charged up to each period is exactly the exact interest accrued
// up to it, truncated; here in 128 bits; a combined loan's sum has two
// rates, and its parts are checked), a dated prepayment that is all
// principal charging its days at the next due date, no amount below zero on
// a loan above it, the last balance 0.00, and principal and prepayments
// together the loan. A failure aborts, as a difference does.
void checkBooks(const calc::Schedule& s, std::int64_t loanCents, const char* what, const calc::BankRules& rules,
                bool oneRate = true)
{
    if (!kChecks || s.mode() != calc::ScheduleMode::WholeCents || !s.tabulated())
        return;
    const auto fail = [what](const char* rule, std::int64_t i) {
        std::fprintf(stderr, "%s: %s fails in line %lld\n", what, rule, static_cast<long long>(i));
        std::abort();
    };
    // The exact interest accrued, as whole cents and a remainder of the
    // denominator every rate's decimal divides.
    constexpr __int128 kCommon = static_cast<__int128>(36000) * 100'000'000'000'000;  // 36000 × 10^14
    __int128 accruedCents = 0, accruedRest = 0, charged = 0;
    const bool carries = rules.interest == calc::InterestRounding::TruncateCarry;
    // balance × rate's exact decimal, in 128 bits, to the cent by the rules.
    const auto bankInterest = [&](std::int64_t balance, std::int64_t numerator, std::int64_t denominator) {
        const __int128 product = static_cast<__int128>(balance) * numerator;
        const __int128 magnitude = product < 0 ? -product : product;
        if (kCommon % denominator == 0) {
            const __int128 scaled = product * (kCommon / denominator);
            accruedCents += scaled / kCommon;
            accruedRest += scaled % kCommon;
            accruedCents += accruedRest / kCommon;
            accruedRest %= kCommon;
        }
        __int128 interest = rules.interest == calc::InterestRounding::HalfAway
                                ? (2 * magnitude + denominator) / (2 * static_cast<__int128>(denominator))
                                : magnitude / denominator;
        return static_cast<std::int64_t>(product < 0 ? -interest : interest);
    };
    const bool deferred = rules.prepaymentInterest == calc::PrepaymentInterest::NextDue;
    std::int64_t balance = loanCents;
    std::int64_t repaid = 0;
    // A dated share short of a part's interest pays interest only; the rest
    // of it is due with the next period's.
    std::int64_t carried = 0;
    for (std::int64_t i = 0; i < s.lineCount(); ++i) {
        const calc::ScheduleRow row = s.line(i);
        const std::int64_t paid = (row.prepaymentLine ? row.prepayment : row.payment).wholeCents();
        const std::int64_t principal = row.principal.wholeCents(), interestPaid = row.interest.wholeCents(),
                           prepayment = row.prepaymentLine ? 0 : row.prepayment.wholeCents(),
                           after = row.balance.wholeCents();
        // The rate in force, as its exact decimal (annual per cent ÷ 1200),
        // or by days: Σ annual per cent × days ÷ 36000.
        std::int64_t interest = 0;
        if (row.charge) {
            calc::DecimalRate sum{row.charge->rate.mantissa * row.charge->days, row.charge->rate.scale};
            if (row.charge->oldRate)
                sum = calc::addRates(sum,
                                     {row.charge->oldRate->mantissa * row.charge->oldDays, row.charge->oldRate->scale});
            std::int64_t denominator = 36000;
            for (int k = 0; k < sum.scale; ++k)
                denominator *= 10;
            interest = bankInterest(balance, sum.mantissa, denominator);
        } else {
            const calc::RateStep* step = s.rateStep(row.period);
            const calc::Rate rate = step ? calc::rateOf(step->rate) : s.rate();
            interest = bankInterest(balance, rate.numerator, rate.denominator);
        }
        if (oneRate && row.prepaymentLine && (principal == 0 || deferred) && interestPaid < interest) {
            carried += interest - interestPaid;
            interest = interestPaid;
        } else if (oneRate && !row.prepaymentLine) {
            interest += carried;
            carried = 0;
        }
        charged += interestPaid;
        if (oneRate && carries) {
            // Charged so far: the exact interest so far, truncated (a
            // prepayment's days may wait for the next due date).
            // Toward zero, on a loan below zero as on one above it.
            const __int128 truncated = accruedCents + (accruedCents > 0 && accruedRest < 0   ? -1
                                                       : accruedCents < 0 && accruedRest > 0 ? 1
                                                                                             : 0);
            if ((truncated >= 0 ? charged > truncated : charged < truncated) ||
                (!row.prepaymentLine && charged != truncated))
                fail("interest charged = the exact interest accrued, truncated", i);
        } else if (oneRate && interestPaid != interest) {
            fail("interest = balance × rate × its days", i);
        }
        if (paid != principal + interestPaid)
            fail("payment = principal + interest", i);
        // A period charged by its days can owe more interest than the
        // payment: a first period longer than a month paid as the others
        // (与其他期相同), or a repricing inside a period after a steep fall,
        // the payment already the new rate's. Its principal is then
        // negative, the balance above the one before; at a rate whose
        // interest nearly takes the payment, the whole periods after it owe
        // more on that higher balance too. A combined loan's sum (its parts
        // checked on their own) shows what a part owes.
        const bool owesMore = (row.charge || !oneRate || balance > loanCents) && interestPaid > paid;
        if (loanCents > 0 && (paid < 0 || (principal < 0 && (!owesMore || row.prepaymentLine)) || interestPaid < 0 ||
                              prepayment < 0 || after < 0))
            fail("no amount below zero", i);
        balance -= principal + prepayment;
        if (after != balance)
            fail("balance = previous − principal − prepayment", i);
        repaid += principal + prepayment;
    }
    if (balance != 0)
        fail("the last balance is 0.00", s.lineCount());
    if (repaid != loanCents)
        fail("principal and prepayments repay the loan", s.lineCount());
}

// Exact mode's books of a 方案 built row by row, as far as a double keeps
// them (the main window's own formulas, at a rate that grows the rounding a
// thousandfold, can end a few cents off): on a loan of loan yuan above
// zero no balance falls below zero (a payment that repays more
// than is owed) and the last payment is not negative. Below half a cent, or
// the rounding a double of the loan's size carries, a residue shows 0.00.
void checkExactBooks(const calc::Schedule& s, double loan, double monthly, const char* what)
{
    if (!kChecks || s.mode() != calc::ScheduleMode::Exact || !s.tabulated())
        return;
    // Each period grows a balance's rounding by 1 + its rate: past ten
    // thousandfold over the term, a double's last bit reaches the cents.
    for (const calc::RateStep& step : s.rateSteps()) {
        monthly = std::max(monthly, calc::rateOf(step.rate).monthly);
        if (step.provident)
            monthly = std::max(monthly, calc::rateOf(*step.provident).monthly);
    }
    if (std::pow(1 + monthly, static_cast<double>(s.periods())) > 1e4)
        return;
    const double residue = std::max(0.005, loan * 1e-12);
    for (std::int64_t i = 0; i < s.lineCount(); ++i) {
        const calc::ScheduleRow row = s.line(i);
        if (row.balance.exactYuan() <= -residue || (row.period == s.periods() && row.payment.exactYuan() <= -residue)) {
            std::fprintf(stderr, "%s: exact mode pays more than it owes in line %lld\n", what,
                         static_cast<long long>(i));
            std::abort();
        }
    }
}

void describeSchedules(std::string& out, const calc::TLoanInputs& inputs, const calc::TLoanFigures& figures,
                       const std::string& sep)
{
    if (inputs.Periods > kMaxPeriods)
        return;
    for (calc::Plan plan : {calc::Plan::EqualInstalment, calc::Plan::Decreasing}) {
        for (calc::ScheduleMode mode : {calc::ScheduleMode::Exact, calc::ScheduleMode::WholeCents}) {
            const calc::ScheduleOutcome s = calc::buildSchedule(plan, mode, inputs, figures);
            out += "schedule";
            if (s.error) {
                out += " error=" + *s.error + "\n";
                continue;
            }
            describeRows(out, *s.schedule, sep);
            if (mode == calc::ScheduleMode::WholeCents)  // its loan in cents fits 64 bits
                checkBooks(*s.schedule, figures.LoanAmount * 100, "schedule", calc::BankRules{});
            out += "\n";
        }
    }
}

// Scenarios keep every row and run twice (with and without prepayments).
constexpr std::int32_t kMaxScenarioPeriods = 2000;

// Sets the field of the 方案's table stored under key, as a file would: so
// every field the table gains is fuzzed without a line here.
struct SetByKey {
    const std::string& key;
    const std::string& value;
    template <typename T>
    void text(T& text, const calc::FieldInfo& f)
    {
        if (key == f.key)
            text = value;
    }
    template <typename T>
    void flag(T& flag, const calc::FieldInfo& f)
    {
        if (key == f.key)
            flag = value == "1";
    }
    template <typename T>
    void choice(T& choice, const calc::FieldInfo& f)
    {
        for (std::size_t i = 0; key == f.key && i < f.names.size() && f.names[i]; ++i)
            if (value == f.names[i])
                choice = static_cast<T>(i);
    }
    template <typename T>
    void month(T& month, const calc::FieldInfo& f)
    {
        int year = 0, m = 0;
        if (key == f.key && std::sscanf(value.c_str(), "%d-%d", &year, &m) == 2 && year > 0 && m >= 1 && m <= 12)
            month = calc::YearMonth{year, m};
    }
    template <typename T>
    void date(T& date, const calc::FieldInfo& f)
    {
        if (key == f.key)
            date = calc::parseDate(value);
    }
    template <typename Rows, typename VisitRow>
    void rows(Rows&, const calc::FieldInfo&, VisitRow)
    {
    }
};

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
    t.firstPayment = flag(5) == '1' ? calc::FirstPayment::SameAsOthers : calc::FirstPayment::ByDays;
    // The other lines: "after;amount[;every;times[;date]]" a prepayment ("!"
    // is 还清), "@start;rate[;p]" a rate change (p: the provident part's),
    // "#year-month" the first payment month, "~loan date;pay day[;first due
    // date[;first days]]" a dated loan, "=key=value" any field by its key in
    // files.
    for (std::size_t i = 5; i < panel.size(); ++i) {
        if (panel[i].empty() || panel[i].front() == '$')  // 购房成本's
            continue;
        if (panel[i].front() == '=') {
            const std::size_t at = panel[i].find('=', 1);
            const std::string key = panel[i].substr(1, at == std::string::npos ? std::string::npos : at - 1);
            const std::string value = at == std::string::npos ? std::string() : panel[i].substr(at + 1);
            SetByKey set{key, value};
            calc::visitScenarioFields(set, t);
            continue;
        }
        std::vector<std::string> fields;
        const char kind = panel[i].front();
        std::size_t from = kind == '@' || kind == '#' || kind == '~' ? 1 : 0;
        for (std::size_t at; (at = panel[i].find(';', from)) != std::string::npos; from = at + 1)
            fields.push_back(panel[i].substr(from, at - from));
        fields.push_back(panel[i].substr(from));
        if (kind == '~') {
            t.loanDate = calc::parseDate(fields[0]);
            t.payDay = fields.size() > 1 ? fields[1] : "";
            if (fields.size() > 2)
                t.firstDue = calc::parseDate(fields[2]);
            if (fields.size() > 3)
                t.firstDays = fields[3];
        } else if (kind == '#') {
            int year = 0, month = 0;
            if (std::sscanf(fields[0].c_str(), "%d-%d", &year, &month) == 2 && year > 0 && month >= 1 && month <= 12)
                t.firstMonth = calc::YearMonth{year, month};
        } else if (panel[i].front() == '@') {
            // "@start;rate[;flags[;date]]": p the provident part's, b a 基点,
            // i its bill issued.
            if (fields.size() >= 2) {
                const std::string flags = fields.size() > 2 ? fields[2] : "";
                calc::RateChangeTexts c{fields[0], fields[1], flags.find('p') != std::string::npos};
                c.basisPoints = flags.find('b') != std::string::npos;
                c.billIssued = flags.find('i') != std::string::npos;
                if (fields.size() > 3)
                    c.date = fields[3];
                t.rateChanges.push_back(c);
            }
        } else if (fields.size() >= 2) {
            const std::string& amount = fields[1];
            t.prepayments.push_back({fields[0], amount == "!" ? "" : amount, amount == "!",
                                     fields.size() > 2 ? fields[2] : "", fields.size() > 3 ? fields[3] : "",
                                     fields.size() > 4 ? fields[4] : ""});
        }
    }
    return t;
}

std::string fieldText(const calc::ScenarioField& f)
{
    return std::to_string(int(f.kind)) + "/" + std::to_string(f.row);
}

// Everything the schedule window shows of the 方案 in one mode, as the one
// evaluation states it; the books of every whole-cent schedule.
void describeEvaluation(std::string& out, const calc::Evaluation& e, const std::string& sep)
{
    if (e.fault) {
        std::fprintf(stderr, "the evaluation stopped on a fault: %s\n", e.fault->c_str());
        std::abort();
    }
    out += "evaluation";
    if (e.notice)
        out += " notice=" + *e.notice;
    if (e.error)
        out += " error=" + *e.error;
    if (e.refusal)
        out += " refused=" + e.refusal->notice + "@" + fieldText(e.refusal->field);
    out += "\nsummary " + e.summary + "\n";
    if (!e.termsRead)
        return;
    char rates[80];
    std::snprintf(rates, sizeof rates, "rates=%a %a\n", e.terms.rate.monthly, e.terms.providentRate.monthly);
    out += rates;
    for (std::size_t i = 0; i < e.plans.size(); ++i) {
        const calc::ScenarioOutcome& o = e.plans[i];
        out += "plan";
        if (const calc::PlanRefused* r = o.refused())
            out += " refused=" + r->notice + "@" + fieldText(r->field);
        if (const calc::PlanFailed* f = o.failed())
            out += " failed=" + f->error;
        if (const calc::PlanBuilt* b = o.built()) {
            describeRows(out, b->schedule, sep);
            if (e.figures.LoanAmount > 0 && e.terms.keptWhole()) {
                const auto loan = static_cast<double>(e.figures.LoanAmount);
                const double monthly =
                    std::max(e.terms.rate.monthly, e.terms.combined ? e.terms.providentRate.monthly : 0.0);
                checkExactBooks(b->schedule, loan, monthly, "方案");
                for (const auto* part : {&b->commercial, &b->provident})
                    if (*part)
                        checkExactBooks((*part)->schedule, loan, monthly, "方案 part");
            }
            if (o.mode == calc::ScheduleMode::WholeCents) {  // its loan in cents fits 64 bits
                checkBooks(b->schedule, e.figures.LoanAmount * 100, "方案", e.terms.rules, !b->commercial);
                for (const auto* part : {&b->commercial, &b->provident})
                    if (*part)
                        checkBooks((*part)->schedule, (*part)->loan.wholeCents(), "方案 part", e.terms.rules);
            }
            for (const auto* part : {&b->commercial, &b->provident})
                if (*part) {
                    out +=
                        " part=" + calc::formatMoney((*part)->loan, sep) + "/" + std::to_string((*part)->periodsSaved);
                    describeRows(out, (*part)->schedule, sep);
                }
            if (b->comparison)
                out += " saved=" + calc::formatMoney(b->comparison->interestSaved, sep) + "/" +
                       std::to_string(b->comparison->periodsSaved) +
                       " payment=" + calc::formatMoney(b->comparison->payment, sep);
            for (const calc::PrepaymentSplit& split : b->splits)
                out += " split=" + calc::formatMoney(split.commercial, sep) + "/" +
                       calc::formatMoney(split.provident, sep);
        }
        for (calc::LoanShare share :
             {calc::LoanShare::Whole, calc::LoanShare::Commercial, calc::LoanShare::Provident}) {
            out += " message=" + calc::planMessage(o, share, sep);
            if (const calc::Schedule* shown = o.shown(share))
                out += " totals=" + calc::totalsLine(*shown, sep);
        }
        if (const std::optional<calc::PlanFigures>& f = e.planFigures[i]) {
            out += " figures=" + std::to_string(f->periods);
            for (const std::optional<calc::Money>& m :
                 {f->firstPayment, f->lastPayment, f->highestPayment, f->lowestPayment})
                out += " " + (m ? calc::formatMoney(*m, sep) : std::string("-"));
            out += " " + calc::formatMoney(f->prepaid, sep) + " " + calc::formatMoney(f->interestSaved, sep);
        }
        out += "\n";
    }
}

// Row by row, as for a 方案 kept whole, even where the plain schedule serves:
// wherever the terms need no more than it, the rows are the same.
void checkRowByRow(const calc::Evaluation& e, const std::string& sep)
{
    if (!kChecks || !e.built() || e.terms.keptWhole())
        return;
    for (const calc::ScenarioOutcome& plain : e.plans) {
        const calc::ScenarioOutcome rows =
            calc::buildPlanRowByRow(plain.plan, plain.mode, e.inputs, e.figures, e.terms, sep);
        const calc::Schedule* a = plain.shown(calc::LoanShare::Whole);
        const calc::Schedule* b = rows.shown(calc::LoanShare::Whole);
        if (!a || !b || !a->tabulated())
            continue;
        bool same = a->periods() == b->periods();
        for (std::int64_t k = 1; same && k <= a->periods(); ++k) {
            const calc::ScheduleRow x = a->row(k), y = b->row(k);
            same = x.payment == y.payment && x.principal == y.principal && x.interest == y.interest &&
                   x.balance == y.balance;
        }
        if (!same) {
            std::fprintf(stderr, "%s built row by row differs from the plain schedule\n", calc::planName(plain.plan));
            std::abort();
        }
    }
}

// The 方案对比 of the loan's default 方案 and the panel's; each figure of
// the panel's column is the one its own evaluation states.
void describeComparison(std::string& out, const std::vector<calc::Evaluation>& columns, const std::string& sep)
{
    const calc::ScenarioComparison c = calc::compareScenarios(columns, sep);
    const calc::Evaluation& panel = columns[1];
    out += "compare";
    for (const calc::ComparedRow& row : c.rows) {
        for (const calc::ComparedCell& cell : row.cells)
            out += " " + cell.text + "/" + cell.difference + (cell.best ? "*" : "");
        const std::optional<calc::PlanFigures>& f = panel.planFigures[row.plan == calc::Plan::Decreasing ? 1 : 0];
        if (!kChecks || !row.plan || !panel.built() || !f || !f->totals)
            continue;
        const std::string& shown = row.cells[1].text;
        const std::string interest = calc::formatMoney(f->totals->interest, sep);
        const std::string repayment = calc::formatMoney(f->totals->repayment, sep);
        if ((row.item == calc::ComparedItem::TotalInterest && shown != interest) ||
            (row.item == calc::ComparedItem::TotalRepayment && shown != repayment)) {
            std::fprintf(stderr, "方案对比 %s: %s, the evaluation %s\n", row.label.c_str(), shown.c_str(),
                         (row.item == calc::ComparedItem::TotalInterest ? interest : repayment).c_str());
            std::abort();
        }
    }
    for (const std::string& note : c.notes)
        out += " note=" + note;
    out += " verdict=" + calc::comparisonVerdict(c, {"a", "b"}, sep);
    if (const std::optional<std::string> rate = calc::rateToConfirm(panel.texts, sep))
        out += " confirm=" + *rate;
    out += "\n";
}

// 购房成本's fields from a panel line "$flags;field;…": flags kind, home
// count, holding, 唯一, buyer pays; then the texts in the window's order.
calc::PurchaseTexts purchaseTexts(const std::vector<std::string>& panel)
{
    calc::PurchaseTexts t;
    for (const std::string& line : panel) {
        if (line.empty() || line.front() != '$')
            continue;
        std::vector<std::string> fields;
        std::size_t from = 1;
        for (std::size_t at; (at = line.find(';', from)) != std::string::npos; from = at + 1)
            fields.push_back(line.substr(from, at - from));
        fields.push_back(line.substr(from));
        const std::string& flags = fields[0];
        const auto flag = [&flags](std::size_t i) { return i < flags.size() ? flags[i] - '0' : 0; };
        t.kind = flag(0) == 1 ? calc::HomeKind::Resale : calc::HomeKind::New;
        t.count = static_cast<calc::HomeCount>(std::clamp(flag(1), 0, 2));
        t.holding = static_cast<calc::Holding>(std::clamp(flag(2), 0, 2));
        t.onlyHome = flag(3) == 1;
        t.buyerPaysSellerTaxes = flag(4) != 1;
        std::string* const texts[] = {
            &t.thirdHomeDeedRate, &t.vatRate,         &t.sellerPrice,   &t.incomeTaxRate, &t.maintenancePerSquareMetre,
            &t.agencyRate,        &t.appraisalFee,    &t.income,        &t.otherDebts,    &t.limit,
            &t.lenderFee,         &t.yearlyLenderFee, &t.quotedPayment, &t.investReturn,  &t.penaltyRate,
            &t.penaltyYears};
        for (std::size_t i = 0; i + 1 < fields.size() && i < std::size(texts); ++i)
            *texts[i] = fields[i + 1];
        break;
    }
    return t;
}

// 购房成本 for the evaluation: the buyer's cash is the down payment and what
// the buyer bears, and no tax or fee is negative.
void describePurchase(std::string& out, const calc::Evaluation& e, const calc::PurchaseTexts& t, const std::string& sep)
{
    const calc::PurchaseCost c = calc::purchaseCost(e, t, sep);
    if (c.notice) {
        out += "purchase notice=" + *c.notice + "\n";
        return;
    }
    if (kChecks) {
        std::int64_t borne = 0;
        for (const calc::CostLine& line : c.lines) {
            if (line.cents < 0) {
                std::fprintf(stderr, "购房成本 %s is negative\n", line.name.c_str());
                std::abort();
            }
            if (!line.seller || t.buyerPaysSellerTaxes)
                borne += line.cents;
        }
        if (borne != c.taxesAndFees || c.cash != c.downPayment + c.taxesAndFees) {
            std::fprintf(stderr, "购房成本: the cash is not the down payment and the taxes and fees\n");
            std::abort();
        }
    }
    out += "purchase " + c.text + "\n";
}

// The 方案 in both modes, beside the loan's own (no 方案: the plain
// schedules, what the window shows of a loan alone and the first column of
// 方案对比).
void describeScenarios(std::string& out, const calc::LoanTexts& texts, const std::vector<std::string>& panel,
                       const std::string& sep)
{
    const calc::ScenarioTexts scenario = panelTexts(panel);
    const calc::PurchaseTexts purchase = purchaseTexts(panel);
    for (calc::ScheduleMode mode : {calc::ScheduleMode::Exact, calc::ScheduleMode::WholeCents}) {
        // Made in place: 方案对比 takes them as its columns.
        std::vector<calc::Evaluation> columns;
        columns.reserve(2);
        columns.push_back(calc::evaluate(texts, {}, mode, sep));
        columns.push_back(calc::evaluate(texts, scenario, mode, sep));
        const calc::Evaluation& e = columns[1];
        describeEvaluation(out, columns[0], sep);
        describeEvaluation(out, e, sep);
        checkRowByRow(e, sep);
        describeComparison(out, columns, sep);
        describePurchase(out, e, purchase, sep);
    }
}

}  // namespace

std::string FUZZ_SIDE(const FuzzInput& in, RowForm form)
{
    gForm = form;
    const calc::LoanTexts texts{in.texts[0], in.texts[1], in.texts[2], in.texts[3]};
    std::string out;
    calc::TLoanInputs inputs;
    describe(out, "equal", calc::equalInstalmentPlan(texts, inputs, in.separator));
    describe(out, "decreasing", calc::decreasingPlan(texts, inputs, in.separator));
    // Up to a 方案's most periods, the plain schedules are the loan's own
    // evaluation's; past it they are built alone.
    calc::TLoanInputs read;
    const calc::LoanReading reading = calc::readLoan(texts, read, in.separator);
    if (!reading.notice && !reading.error) {
        if (read.Periods > kMaxScenarioPeriods)
            describeSchedules(out, read, reading.figures, in.separator);
        else
            describeScenarios(out, texts, in.panel, in.separator);
    }
    for (double value : in.amounts)
        out += calc::FormatAmount(value, in.separator) + "\n";
    return out;
}
