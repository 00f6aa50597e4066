// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/scenario/scenario.h"

#include <algorithm>

#include "calc/core/errors.h"
#include "calc/core/format.h"
#include "calc/core/parse.h"
#include "calc/scenario/amortise.h"
#include "calc/scenario/fields.h"
#include "calc/schedule/text.h"

namespace calc {
// Reads a typed 方案 into checked terms, then builds each plan's schedules from them. The section
// readers run in a fixed order because later ones use what earlier ones stored: the dates place
// prepayments and rate changes, and combined decides which part a change belongs to. They share
// one FieldReader, whose notice and field tell what stopped the reading. Terms that must be kept
// whole go part by part through amortise::runPart, with a second run without prepayments for the
// comparison; other terms go to buildSchedule. A prepayment above the balance shows only after the
// run, from what it left over.
inline namespace CALC_ABI {

namespace {

// Reads single texts for the section readers. It holds references, so the texts, the separator and
// the notice must outlive it. A reader that returns false has written the notice; the field at
// fault is whichever was last passed to field().
struct FieldReader {
    const ScenarioTexts& texts;
    const std::string& sep;
    std::string& notice;
    ScenarioField at;  // the field being read

    // Reads field next: its name.
    std::string field(ScenarioField::Kind kind, std::size_t row = 0)
    {
        // Set before the text is read, so that a failure is put down to this field. The readers
        // below take only a name and never set it, so call field() ahead of the check it should
        // answer for.
        at = {kind, row};
        return fieldName(texts, at);
    }

    bool fail(std::string text)
    {
        // Returning false lets a check write its notice and end in one statement.
        notice = std::move(text);
        return false;
    }

    // The field's text as typed, and as read where that differs: "“５0x”
    // （读作“50x”）".
    static std::string quoted(const std::string& typed, const std::string& read)
    {
        return "“" + typed + "”" + (read == typed ? "" : "（读作“" + read + "”）");
    }

    // A rate field in per cent.
    bool rate(const std::string& name, const std::string& typed, DecimalRate& out)
    {
        // The range is not checked here, because an LPR and its 基点 have a range only as a sum;
        // callers follow with rateRange.
        const std::string text = readAsNumber(typed, sep);
        if (text.empty())
            return fail("没有输入" + name);
        const auto parsed = parseRate(text, sep);
        if (!parsed)
            return fail(name + quoted(typed, text) + "不是有效的数");
        out = *parsed;
        return true;
    }

    bool rateRange(const std::string& name, DecimalRate a, DecimalRate b = {})
    {
        // The sum of both is what must lie in the range; b stays zero for a rate that stands
        // alone.
        if (!rateInRange(a, b))
            return fail(name + "必须在0%到" + std::to_string(kMaxAnnualPercent) + "%之间");
        return true;
    }

    // An amount in yuan, read to the cent.
    bool amount(const std::string& name, const std::string& typed, std::int64_t& out)
    {
        const std::string text = readAsNumber(typed, sep);
        const TypedAmount read = readAmount(text, sep);
        // The cap on typed cents is applied here, but not the sign: callers that need more than
        // zero test it themselves.
        switch (read.status) {
        case TypedAmount::Empty: return fail("没有输入" + name);
        case TypedAmount::Invalid: return fail(name + quoted(typed, text) + "不是有效的数");
        case TypedAmount::TooLarge: return fail(name + "不能超过" + formatCents(kMaxTypedCents, sep) + "元");
        case TypedAmount::Read: break;
        }
        out = read.cents;
        return true;
    }

    bool integer(const std::string& name, const std::string& typed, std::int32_t& out)
    {
        const std::string text = readAsNumber(typed, sep);
        if (text.empty())
            return fail("没有输入" + name);
        try {
            // parseInteger throws on a text that is no whole number or does not fit. That becomes
            // a notice here, so typing errors do not leave the readers as exceptions.
            out = parseInteger(text);
        } catch (const CalcError&) {
            return fail(name + quoted(typed, text) + "不是有效的整数");
        }
        return true;
    }
};

// The prepayments in the order paid: by period, then as listed.
std::vector<std::size_t> payingOrder(const std::vector<Prepayment>& prepayments)
{
    std::vector<std::size_t> index(prepayments.size());
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i] = i;
    // After the same period: those on its due date first, then those on a
    // date inside the next, by day.
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        // The sort is stable, so prepayments of the same day keep the order of the list. With
        // after 12 and 10 days, after 12 on the due date, and after 6, the result is 6, then 12 on
        // the due date, then 12 with its 10 days.
        const Prepayment& x = prepayments[a];
        const Prepayment& y = prepayments[b];
        return x.afterPeriod != y.afterPeriod ? x.afterPeriod < y.afterPeriod : x.days < y.days;
    });
    return index;
}

// A 方案 kept whole, in one number rule: the loan's schedule, its parts', and
// the notice of a prepayment that exceeds the loan.
struct Built {
    Schedule schedule;
    // Both are set for a combined loan and both empty otherwise.
    std::optional<ScenarioPart> commercial, provident;
    // One for each prepayment in the order of the list, not in paying order; empty unless the loan
    // is combined.
    std::vector<PrepaymentSplit> splits;
    std::optional<std::string> notice;
    // Has a meaning only while notice is set: the check writes it for each prepayment it looks at,
    // including those that pass.
    ScenarioField noticeField;
};

// The notice of the first prepayment (in paying order) that exceeds the loan.
// A dated prepayment that does not pay more than the interest accrued by
// its date pays no principal: refused, as one above the balance is. accrued:
// what the part it goes to first accrued.
template <typename Rule>
std::optional<std::string>
exceeded(Plan plan, const std::vector<Prepayment>& prepayments, const std::vector<std::size_t>& order,
         const std::vector<amortise::PartPayment<typename Rule::Amount>>& pays,
         const std::vector<typename Rule::Amount>& available, const std::vector<typename Rule::Amount>& left,
         const std::vector<typename Rule::Amount>& accrued, const std::string& sep, ScenarioField& field)
{
    // pays, available, left and accrued all run in paying order and match by index; order[i] leads
    // back to the prepayment as listed, and its row to the panel's field.
    for (std::size_t i = 0; i < pays.size(); ++i) {
        const Prepayment& p = prepayments[order[i]];
        const std::string which = std::string(planName(plan)) + "：" + prepaymentName(p);
        field = {ScenarioField::PrepaymentAmount, p.row};
        const bool dated = p.date && p.days > 0;
        // An amount equal to the accrued interest is refused too, as nothing of it would reach the
        // principal: 500 paid against 500 accrued fails. A 还清 is exempt, since it has no typed
        // amount to fall short.
        if (dated && !p.payOff && accrued[i] > 0 && !(accrued[i] < pays[i].amount))
            return which + "的金额" + Rule::text(pays[i].amount, sep) + "元不足以支付" + dateText(*p.date) +
                   "前已计的利息" + Rule::text(accrued[i], sep) + "元";
        const std::string when = dated ? dateText(*p.date) : "第" + std::to_string(pays[i].after) + "期后";
        // An earlier prepayment repaid the loan: a dated 还清 would be a line
        // of nothing, refused as an amount there is.
        if (available[i] == 0 && ((p.payOff && dated) || Rule::significant(left[i])))
            return which + "在" + when + "，贷款已还清";
        // What is left over is what the loan could not take. Whether a remainder counts is the
        // number rule's decision, so it is not compared with zero here.
        if (!Rule::significant(left[i]))
            continue;
        return which + "的金额" + Rule::text(pays[i].amount, sep) + "元大于" + when +
               (dated ? "应还的本金和利息" : "的剩余本金") + Rule::text(available[i], sep) + "元";
    }
    return std::nullopt;
}

// A part's rate changes in the engine's form.
std::vector<amortise::PartRate> partChanges(const std::vector<RateChange>& changes, bool provident)
{
    // The changes keep their order, so the list must already be sorted by the time they take
    // effect, as readRateChanges leaves it.
    std::vector<amortise::PartRate> out;
    for (const RateChange& c : changes)
        if (c.provident == provident)
            out.push_back({c.fromPeriod, c.rate, c.oldDays, {}, c.billIssued});
    return out;
}

// The rates a part's schedule names, from what its run applied.
std::vector<RateStep> stepsOf(const std::vector<amortise::PartRate>& rates)
{
    std::vector<RateStep> steps;
    for (const amortise::PartRate& r : rates)
        steps.push_back({r.from, annualPercent(r.rate), std::nullopt, r.afterPrepayment});
    return steps;
}

// A combined loan's steps: each part's rate at every period either changes.
std::vector<RateStep> combinedSteps(const std::vector<amortise::PartRate>& commercial,
                                    const std::vector<amortise::PartRate>& provident)
{
    std::vector<RateStep> steps;
    // c and p each stand one past the rate in force. Both lists must therefore begin at the same
    // period: if one began later, the first round would index before its start.
    std::size_t c = 0, p = 0;
    while (c < commercial.size() || p < provident.size()) {
        // A list that is used up counts as infinitely late, so the other one alone sets the next
        // period. Commercial rates from 1 and 13 with provident rates from 1 and 25 give steps at
        // 1, 13 and 25; the step at 13 repeats the provident rate from 1.
        const std::int64_t from = std::min(c < commercial.size() ? commercial[c].from : INT64_MAX,
                                           p < provident.size() ? provident[p].from : INT64_MAX);
        // Of several entries from the same period, the last one is the rate the step shows.
        while (c < commercial.size() && commercial[c].from == from)
            ++c;
        while (p < provident.size() && provident[p].from == from)
            ++p;
        steps.push_back(
            {from, annualPercent(commercial[c - 1].rate), annualPercent(provident[p - 1].rate), std::nullopt});
    }
    return steps;
}

// How each of a part's periods was charged, where not a whole month.
template <typename Amount>
std::vector<std::optional<DayCharge>> chargesOf(const amortise::PartResult<Amount>& paid)
{
    // Periods charged as a whole month keep an empty entry, so the list still matches the rows by
    // index.
    std::vector<std::optional<DayCharge>> charges(paid.days.size());
    std::size_t step = 0;
    for (std::size_t i = 0; i < paid.days.size(); ++i) {
        const amortise::PeriodDays& d = paid.days[i];
        // Moves to the last rate that has started by this period. Entry i is period i + 1, and
        // step never goes back, which needs the rates in ascending order.
        while (step + 1 < paid.rates.size() && paid.rates[step + 1].from <= static_cast<std::int64_t>(i + 1))
            ++step;
        if (d.whole())
            continue;
        const auto [old, days] = d.split(d.from, d.days());
        charges[i] = DayCharge{.oldDays = old,
                               .days = days,
                               .earlierDays = d.deferredDays,
                               .oldRate = d.oldRate ? std::optional(annualPercent(*d.oldRate)) : std::nullopt,
                               .rate = annualPercent(paid.rates[step].rate)};
    }
    return charges;
}

// The dated prepayments' lines of the parts given, summed; in a part's own
// schedule (dropEmpty) not those that paid it nothing.
template <typename Rule>
std::vector<DatedLine<typename Rule::Amount>>
linesOf(const std::vector<const amortise::PartResult<typename Rule::Amount>*>& parts, bool dropEmpty)
{
    using Amount = typename Rule::Amount;
    std::vector<DatedLine<Amount>> lines;
    for (std::size_t i = 0; i < parts.front()->lines.size(); ++i) {
        // The parts were run with the same prepayments in the same order, so line i is the same
        // prepayment in each. Date, days and rate come from the first part given; for a combined
        // loan's whole schedule that is the commercial one.
        const amortise::PartLine<Amount>& shape = parts.front()->lines[i];
        if (!shape.date)
            continue;
        DatedLine<Amount> line;
        line.after = shape.after;
        line.date = *shape.date;
        line.charge = {.oldDays = shape.oldDays,
                       .days = shape.days,
                       .deferred = shape.deferred,
                       .oldRate = shape.oldRate ? std::optional(annualPercent(*shape.oldRate)) : std::nullopt,
                       .rate = annualPercent(shape.rate)};
        bool paid = false;
        for (const amortise::PartResult<Amount>* part : parts) {
            const amortise::PartLine<Amount>& l = part->lines[i];
            line.principal = Rule::plus(line.principal, l.principal);
            line.interest = Rule::plus(line.interest, l.interest);
            line.balance = Rule::plus(line.balance, l.balance);
            paid = paid || l.principal != 0 || l.interest != 0;
        }
        // With two parts, a prepayment that the first absorbed in full leaves the other a line
        // without principal or interest. The part's own schedule drops it; the whole loan's
        // schedule keeps its line.
        if (paid || !dropEmpty)
            lines.push_back(line);
    }
    return lines;
}

template <typename Rule>
Built buildWhole(Plan plan, const TLoanInputs& in, const TLoanFigures& f, const ScenarioTerms& t,
                 const std::vector<Prepayment>& prepayments, const std::string& sep)
{
    using Amount = typename Rule::Amount;
    using Row = typename Rule::Row;
    // Builds one plan in one number rule. The prepayments are a parameter of their own, apart from
    // those in the terms, so that the caller can build the same loan without them. A prepayment
    // that exceeds the loan does not stop the work; it leaves a notice that the caller must look
    // at before using the schedules.
    const std::vector<std::size_t> order = payingOrder(prepayments);
    std::vector<amortise::PartPayment<Amount>> pays;
    for (std::size_t i : order) {
        const Prepayment& p = prepayments[i];
        // A prepayment on a due date is passed without its date, so it runs as an ordinary one
        // after that period and gets no dated line.
        pays.push_back(
            {p.afterPeriod, Rule::fromCents(p.amount), p.payOff, p.days, p.days > 0 ? p.date : std::nullopt});
    }

    const double loan = static_cast<double>(f.LoanAmount);
    const std::int64_t loanCents = toCents(loan);
    const std::int64_t providentCents = t.combined ? t.providentAmount : 0;
    const double providentLoan = centsToYuan(providentCents);
    // The commercial part is what the provident part leaves: 1,000,000 yuan with 400,000 provident
    // gives 600,000. In a loan that is not combined the provident amount is zero and this part is
    // the whole loan. The amount is given both in yuan and in cents, as the two number rules start
    // from different ones.
    amortise::LoanPart commercial{plan,
                                  in.Periods,
                                  t.rate,
                                  storeDouble(Extended(loan) - Extended(providentLoan)),
                                  loanCents - providentCents,
                                  t.effect,
                                  partChanges(t.rateChanges, false),
                                  t.dates ? t.firstDays : 0,
                                  t.firstPayment,
                                  t.rules};
    const Amount wholeLoan = Rule::fromCents(loanCents);
    // A dated loan's schedules know their due dates and how each period's
    // interest was charged.
    const auto dated = [&t](Schedule& s, const amortise::PartResult<Amount>& paid) {
        if (!t.dates)
            return;
        s.setDates(*t.dates);
        s.setCharges(chargesOf(paid));
    };

    Built b;
    if (!t.combined) {
        std::vector<Row> rows;
        const amortise::PartResult<Amount> paid = amortise::runPart<Rule>(commercial, pays, rows);
        // The rows are moved away here; rates, lines and charges are still read from paid
        // afterwards.
        b.schedule = Rule::schedule(plan, wholeLoan, t.rate, std::move(rows), linesOf<Rule>({&paid}, false));
        if (!t.rateChanges.empty())
            b.schedule.setRateSteps(stepsOf(paid.rates));
        dated(b.schedule, paid);
        b.notice =
            exceeded<Rule>(plan, prepayments, order, pays, paid.available, paid.left, paid.accrued, sep, b.noticeField);
        return b;
    }
    // Starts as a copy, so plan, periods, effect, first period and rules are shared with the
    // commercial part. Whatever differs between the parts must be set again below, or the
    // provident part would silently run on the commercial value.
    amortise::LoanPart provident = commercial;
    provident.rate = t.providentRate;
    provident.loan = providentLoan;
    provident.loanCents = providentCents;
    provident.changes = partChanges(t.rateChanges, true);
    // The prepayments go to the first part; what exceeds it, to the second.
    const bool providentFirst = t.order == PrepaymentOrder::ProvidentFirst;
    std::vector<Row> firstRows, secondRows;
    const amortise::PartResult<Amount> first =
        amortise::runPart<Rule>(providentFirst ? provident : commercial, pays, firstRows);
    // The second part sees the same prepayments, with each amount cut to what the first part could
    // not take. If 50,000 is paid and the first part has 30,000 left to repay, 20,000 goes on.
    // Keeping every entry, even at zero, is what keeps the indexes of both runs equal.
    std::vector<amortise::PartPayment<Amount>> rest = pays;
    for (std::size_t i = 0; i < rest.size(); ++i)
        rest[i].amount = first.left[i];
    const amortise::PartResult<Amount> second =
        amortise::runPart<Rule>(providentFirst ? commercial : provident, rest, secondRows);
    // A prepayment is measured against both parts together, so its limit is the sum of what each
    // could still take.
    std::vector<Amount> available(pays.size());
    for (std::size_t i = 0; i < pays.size(); ++i)
        available[i] = first.available[i] + second.available[i];
    // From here on the results go by part again, whichever of the two ran first.
    std::vector<Row>& commercialRows = providentFirst ? secondRows : firstRows;
    std::vector<Row>& providentRows = providentFirst ? firstRows : secondRows;
    const amortise::PartResult<Amount>& toCommercial = providentFirst ? second : first;
    const amortise::PartResult<Amount>& toProvident = providentFirst ? first : second;
    b.splits.resize(pays.size());
    // Written through order[i], because pays runs in paying order while the splits follow the
    // list.
    for (std::size_t i = 0; i < pays.size(); ++i)
        b.splits[order[i]] = {Rule::money(toCommercial.taken[i]), Rule::money(toProvident.taken[i])};

    // One part may be repaid earlier than the other. The sum runs to the longer one, and the part
    // that has ended adds an empty row. This must come before the parts' rows are moved into their
    // own schedules below.
    std::vector<Row> rows(std::max(commercialRows.size(), providentRows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = Rule::add(i < commercialRows.size() ? commercialRows[i] : Row{},
                            i < providentRows.size() ? providentRows[i] : Row{});
    b.schedule =
        Rule::schedule(plan, wholeLoan, t.rate, std::move(rows), linesOf<Rule>({&toCommercial, &toProvident}, false));
    const Amount commercialLoan = Rule::loanOf(commercial);
    const Amount providentAmount = Rule::loanOf(provident);
    b.commercial = ScenarioPart{
        Rule::schedule(plan, commercialLoan, t.rate, std::move(commercialRows), linesOf<Rule>({&toCommercial}, true)),
        Rule::money(commercialLoan)};
    b.provident = ScenarioPart{Rule::schedule(plan, providentAmount, t.providentRate, std::move(providentRows),
                                              linesOf<Rule>({&toProvident}, true)),
                               Rule::money(providentAmount)};
    // Without rate changes no steps are set, and each schedule shows the single rate it was made
    // with.
    if (!t.rateChanges.empty()) {
        b.schedule.setRateSteps(combinedSteps(toCommercial.rates, toProvident.rates));
        b.commercial->schedule.setRateSteps(stepsOf(toCommercial.rates));
        b.provident->schedule.setRateSteps(stepsOf(toProvident.rates));
    }
    // The whole loan's days are each part's; its rates, both parts'.
    dated(b.schedule, toCommercial);
    dated(b.commercial->schedule, toCommercial);
    dated(b.provident->schedule, toProvident);
    // second.left is what neither part could take. The accrued interest is the first part's, since
    // a prepayment meets that part first.
    b.notice =
        exceeded<Rule>(plan, prepayments, order, pays, available, second.left, first.accrued, sep, b.noticeField);
    return b;
}

// A prepayment on date: after the period before the one that holds it, the
// days into that one (none on a due date: after that period, as typed).
void placeOnDate(Prepayment& p, Date date, const LoanDates& dates, DayCount rule)
{
    // With due dates on March 10 (period 4) and April 10, a prepayment on March 20 lies in period
    // 5: it is stored as after period 4, with 10 days. One on March 10 itself is after period 4
    // with 0 days.
    const std::int64_t k = dates.periodOf(date);
    p.date = date;
    p.afterPeriod = static_cast<std::int32_t>(k - 1);
    // 30E/360 counts a date on the 31st as the 30th: still a day into it.
    const Date start = dates.due(k - 1);
    p.days = date == start ? 0 : static_cast<std::int32_t>(std::max<std::int64_t>(1, countDays(rule, start, date)));
}

// Cents no more than the loan's whole yuan (which may pass 64 bits in cents).
bool withinLoan(std::int64_t cents, const TLoanFigures& f)
{
    // The first test also keeps the product from overflowing. Typed cents are capped at
    // kMaxTypedCents when read, so a loan above that many cents is larger than any of them and no
    // product is needed.
    return f.LoanAmount > kMaxTypedCents / 100 || cents <= f.LoanAmount * 100;
}

// 利息合计 of a schedule, zero where it has none.
Money interestOf(const Schedule& s)
{
    return s.hasTotals() ? s.totals().interest : Money::zero(s.mode());
}

template <typename Rule>
void buildScenario(ScenarioOutcome& out, const TLoanInputs& in, const TLoanFigures& f, const ScenarioTerms& t,
                   const std::string& sep)
{
    // The first run uses the prepayments and ends the work if one of them is refused. Only then is
    // the loan run again without them, under the same rates, dates and rules, so that the
    // difference between the two comes from the prepayments alone.
    Built built = buildWhole<Rule>(out.plan, in, f, t, t.prepayments, sep);
    if (built.notice) {
        out.result = PlanRefused{std::move(*built.notice), built.noticeField};
        return;
    }
    PlanBuilt plan;
    if (!t.prepayments.empty()) {
        Built baseline = buildWhole<Rule>(out.plan, in, f, t, {}, sep);
        const Schedule& with = built.schedule;
        const Schedule& without = baseline.schedule;
        Comparison c;
        c.baselinePeriods = without.periods();
        c.periodsSaved = without.periods() - with.periods();
        c.baselineInterest = interestOf(without);
        const Money interest = interestOf(with);
        // Each mode subtracts in its own unit, so whole cents are not passed through a
        // floating-point value.
        c.interestSaved = out.mode == ScheduleMode::Exact
                              ? Money::exact(c.baselineInterest.exactYuan() - interest.exactYuan())
                              : Money::cents(c.baselineInterest.wholeCents() - interest.wholeCents());
        // The first whole period after the last prepayment: one on a date
        // leaves its own period only the days after it.
        std::int32_t last = 0;
        for (const Prepayment& p : t.prepayments)
            last = std::max(last, p.afterPeriod + (p.days > 0 ? 1 : 0));
        // Both schedules must still reach that period. When the prepayments have repaid the loan
        // by then, no payment is compared and the fields keep their initial values.
        if (last + 1 <= with.periods() && last + 1 <= without.periods()) {
            c.paymentPeriod = last + 1;
            c.baselinePayment = without.row(c.paymentPeriod).payment;
            c.payment = with.row(c.paymentPeriod).payment;
        }
        if (built.commercial) {
            // A shortened loan may end at different periods in its two parts, so each part is
            // compared with its own baseline.
            built.commercial->periodsSaved =
                baseline.commercial->schedule.periods() - built.commercial->schedule.periods();
            built.provident->periodsSaved =
                baseline.provident->schedule.periods() - built.provident->schedule.periods();
        }
        // Moved last: without refers to this schedule, and everything above still reads it.
        c.baseline = std::move(baseline.schedule);
        plan.comparison = std::move(c);
    }
    plan.schedule = std::move(built.schedule);
    plan.splits = std::move(built.splits);
    plan.commercial = std::move(built.commercial);
    plan.provident = std::move(built.provident);
    out.result = std::move(plan);
}

// The sections of the panel's fields, each read into t; false on the first
// field that fails, its notice in read.
bool readRate(FieldReader& read, ScenarioTerms& t, DecimalRate& lprPoints)
{
    // A rate kind other than 年利率 or LPR reads nothing here and leaves the terms' initial rate in
    // place.
    const ScenarioTexts& texts = read.texts;
    using F = ScenarioField;
    if (texts.rateKind == RateKind::Annual) {
        DecimalRate annual;
        const std::string name = read.field(F::AnnualRate);
        if (!read.rate(name, texts.annualRate, annual) || !read.rateRange(name, annual))
            return false;
        t.rate = rateOf(annual);
    } else if (texts.rateKind == RateKind::Lpr) {
        DecimalRate lpr;
        DecimalRate bp;
        const std::string lprName = read.field(F::Lpr);
        if (!read.rate(lprName, texts.lpr, lpr))
            return false;
        // The LPR alone has no range check; only its sum with the 基点 does. 3.5 with -30 is checked
        // as 3.2. A failed sum is put down to the 基点 field, the one read last.
        if (!read.rate(read.field(F::BasisPoints), texts.basisPoints, bp) ||
            !read.rateRange(lprName + "加基点", lpr, basisPointsAsPercent(bp)))
            return false;
        // Also handed back to the caller, because later rate changes may replace the LPR and keep
        // these points.
        lprPoints = basisPointsAsPercent(bp);
        t.rate = rateOf(lpr, lprPoints);
    }
    return true;
}

bool readCombined(FieldReader& read, const TLoanFigures& figures, ScenarioTerms& t)
{
    const ScenarioTexts& texts = read.texts;
    const std::string& sep = read.sep;
    using F = ScenarioField;
    // While the loan is not combined, the provident texts are not read, so whatever they hold
    // cannot refuse the 方案.
    if (texts.combined) {
        const std::string name = read.field(F::ProvidentAmount);
        if (!read.amount(name, texts.providentAmount, t.providentAmount))
            return false;
        // An amount equal to the whole loan is accepted and leaves the commercial part at zero.
        if (t.providentAmount <= 0 || !withinLoan(t.providentAmount, figures))
            return read.fail(name + "必须大于0且不超过贷款总额" + FormatAmount(Extended(figures.LoanAmount), sep) +
                             "元");
        DecimalRate rate;
        const std::string rateName = read.field(F::ProvidentRate);
        if (!read.rate(rateName, texts.providentRate, rate) || !read.rateRange(rateName, rate))
            return false;
        t.combined = true;
        t.providentRate = rateOf(rate);
    }
    return true;
}

bool readDates(FieldReader& read, ScenarioTerms& t)
{
    const ScenarioTexts& texts = read.texts;
    using F = ScenarioField;
    if (texts.loanDate) {
        const DatesReading reading = loanDates(texts, read.sep);
        if (!reading.dates) {
            // loanDates reads with a FieldReader of its own, so its field and notice are carried
            // over to this one.
            read.at = reading.field;
            return read.fail(reading.notice);
        }
        const LoanDates dates = *reading.dates;
        const Date loanDate = dates.loanDate;
        // Counted from the dates first, then replaced if 首期天数 was typed: the typed number wins
        // over the calendar.
        t.firstDays = static_cast<std::int32_t>(countDays(t.rules.days, loanDate, dates.firstDue));
        if (!texts.firstDays.empty()) {
            const std::string name = read.field(F::FirstDays);
            if (!read.integer(name, texts.firstDays, t.firstDays))
                return false;
            if (t.firstDays < 1 || t.firstDays > kMaxFirstDays)
                return read.fail(name + "必须在1到" + std::to_string(kMaxFirstDays) + "之间");
        }
        // Stored only after all checks. From here on the terms count as dated, and the readers
        // that follow test this to accept dates.
        t.dates = dates;
        t.firstPayment = texts.firstPayment;
    }
    return true;
}

bool readPrepayments(FieldReader& read, const TLoanInputs& inputs, ScenarioTerms& t)
{
    const ScenarioTexts& texts = read.texts;
    using F = ScenarioField;
    // No loan takes more than a person can read: every row past the most is
    // refused, and named with the count.
    if (texts.prepayments.size() > kMaxScenarioRows) {
        // Names the first row past the limit, so the panel can point at it.
        read.field(F::PrepaymentPeriod, kMaxScenarioRows);
        return read.fail("提前还款最多" + std::to_string(kMaxScenarioRows) + "笔（现有" +
                         std::to_string(texts.prepayments.size()) + "笔）");
    }
    for (std::size_t i = 0; i < texts.prepayments.size(); ++i) {
        const PrepaymentTexts& typed = texts.prepayments[i];
        Prepayment p;
        p.row = i;
        // A prepayment has to follow one period and precede the last, which takes at least two.
        if (inputs.Periods < 2)
            return read.fail("按揭期数少于2期，不能提前还款");
        std::optional<Date> date;
        if (!typed.date.empty()) {
            // On a date: after the period before it, the days into it.
            const std::string name = read.field(F::PrepaymentDate, i);
            if (!t.dates)
                return read.fail(name + "需要先填写放款日");
            // The date must lie strictly between the loan date and the last due date. On the last
            // due date itself the schedule repays the loan anyway.
            date = readDate(typed.date);
            if (!date)
                return read.fail(name + "“" + typed.date + "”不是有效的日期（如2029-06-05）");
            const Date last = t.dates->due(inputs.Periods);
            if (!(t.dates->loanDate < *date) || !(*date < last))
                return read.fail(name + "必须在放款日" + dateText(t.dates->loanDate) + "之后、最后一期" +
                                 dateText(last) + "之前");
            placeOnDate(p, *date, *t.dates, t.rules.days);
        } else {
            const std::string period = read.field(F::PrepaymentPeriod, i);
            if (!read.integer(period, typed.afterPeriod, p.afterPeriod))
                return false;
            if (p.afterPeriod < 1 || p.afterPeriod > inputs.Periods - 1)
                return read.fail(period + "必须在1到" + std::to_string(inputs.Periods - 1) + "之间");
        }
        p.payOff = typed.payOff;
        // A 还清 takes its amount from the balance, so the text in its amount field is neither read
        // nor checked.
        const std::string amount = read.field(F::PrepaymentAmount, i);
        if (!p.payOff && !read.amount(amount, typed.amount, p.amount))
            return false;
        if (!p.payOff && p.amount <= 0)
            return read.fail(amount + "必须大于0");
        // 每 N 期，共 m 次: either both or neither.
        std::int32_t every = 0;
        std::int32_t times = 1;
        if (!typed.every.empty() || !typed.times.empty()) {
            const std::string interval = read.field(F::PrepaymentEvery, i);
            if (!read.integer(interval, typed.every, every))
                return false;
            if (every < 1 || every > inputs.Periods - 1)
                return read.fail(interval + "必须在1到" + std::to_string(inputs.Periods - 1) + "之间");
            const std::string count = read.field(F::PrepaymentTimes, i);
            if (!read.integer(count, typed.times, times))
                return false;
            // How many fit when the last one must come no later than the period before the final
            // one. With 360 periods, the first after 12 and every 12: (360 − 1 − 12) / 12 + 1 =
            // 29, the last after period 348.
            std::int64_t most = (std::int64_t(inputs.Periods) - 1 - p.afterPeriod) / every + 1;
            if (date) {  // every N periods on the same day, before the last due date
                const Date last = t.dates->due(inputs.Periods);
                // Dates are tried one by one rather than divided, as months differ in length. The
                // search stops at the number typed, so it ends short of that number only when a
                // date reaches the last due date.
                most = 1;
                while (most < times && addMonths(*date, most * every, date->day) < last)
                    ++most;
            }
            if (times < 1 || times > most)
                return read.fail(count + "必须在1到" + std::to_string(most) + "之间（最后一次须在第" +
                                 std::to_string(inputs.Periods - 1) + "期或之前）");
        }
        for (std::int32_t n = 0; n < times; ++n) {
            Prepayment once = p;
            // The check on times keeps this product within the loan's periods.
            once.afterPeriod = p.afterPeriod + n * every;
            // Each occurrence is counted from the first date and asks for that date's day again,
            // so a short month on the way does not move the later ones to an earlier day.
            if (date)
                placeOnDate(once, addMonths(*date, std::int64_t(n) * every, date->day), *t.dates, t.rules.days);
            // Zero marks a prepayment that does not repeat; prepaymentName then leaves out the
            // "第…次".
            once.occurrence = times > 1 ? n + 1 : 0;
            t.prepayments.push_back(once);
        }
    }
    return true;
}

// Where a rate change takes effect in a dated loan: the period that holds
// on, after oldDays of it at the old rate.
bool placeChange(FieldReader& read, const std::string& name, Date on, const ScenarioTerms& t, std::int32_t periods,
                 RateChange& c)
{
    // A change on the loan date itself is refused through the last condition: it would leave no
    // day at the old rate and simply be the loan's starting rate.
    const std::int64_t k = t.dates->periodOf(on);
    const std::int64_t oldDays = k >= 1 ? countDays(t.rules.days, t.dates->due(k - 1), on) : 0;
    if (k < 1 || k > periods || (k == 1 && oldDays <= 0))
        return read.fail(name + dateText(on) + "不在放款日" + dateText(t.dates->loanDate) + "之后、最后一期" +
                         dateText(t.dates->due(periods)) + "之前");
    c.fromPeriod = static_cast<std::int32_t>(k);
    // The first period may be typed shorter than the dates make it. With 41 days by the calendar,
    // 首期天数 typed as 30 and a change 35 days in, the old rate gets 30 days and not 35. Later
    // periods are capped at 30.
    c.oldDays = static_cast<std::int32_t>(std::clamp<std::int64_t>(oldDays, 0, k == 1 ? t.firstDays : 30));
    c.date = on;
    return true;
}

bool readRateChanges(FieldReader& read, const TLoanInputs& inputs, const DecimalRate& lprPoints, ScenarioTerms& t)
{
    const ScenarioTexts& texts = read.texts;
    const std::string& sep = read.sep;
    using F = ScenarioField;
    if (texts.rateChanges.size() > kMaxScenarioRows) {
        read.field(F::RateChangeStart, kMaxScenarioRows);
        return read.fail("利率调整最多" + std::to_string(kMaxScenarioRows) + "次（现有" +
                         std::to_string(texts.rateChanges.size()) + "次）");
    }
    // Each row's value as typed: an LPR, a 年利率 or a 基点.
    std::vector<DecimalRate> values(texts.rateChanges.size());
    for (std::size_t i = 0; i < texts.rateChanges.size(); ++i) {
        const RateChangeTexts& typed = texts.rateChanges[i];
        RateChange c;
        c.row = i;
        c.provident = t.combined && typed.provident;
        // The same conditions as those that give the field its label, so a number is read as the
        // 基点 exactly where the panel calls it that.
        const bool spread = !c.provident && texts.rateKind == RateKind::Lpr && typed.basisPoints;
        const std::string start = read.field(F::RateChangeStart, i);
        if (inputs.Periods < 2)
            return read.fail("按揭期数少于2期，不能调整利率");
        if (!typed.date.empty()) {
            // On a date of its own, between repricings.
            const std::string name = read.field(F::RateChangeDate, i);
            if (!t.dates)
                return read.fail(name + "需要先填写放款日");
            const std::optional<Date> on = readDate(typed.date);
            if (!on)
                return read.fail(name + "“" + typed.date + "”不是有效的日期（如2023-09-25）");
            if (!placeChange(read, name, *on, t, inputs.Periods, c))
                return false;
        } else if (texts.repricing == RepricingBasis::ByPeriod) {
            if (!read.integer(start, typed.start, c.fromPeriod))
                return false;
            // Starts at 2, because period 1 is charged at the loan's own rate.
            if (c.fromPeriod < 2 || c.fromPeriod > inputs.Periods)
                return read.fail(start + "必须在2到" + std::to_string(inputs.Periods) + "之间");
        } else if (t.dates) {
            // On the repricing date: from the period that holds it, the days
            // before it at the old rate.
            std::int32_t year = 0;
            if (!read.integer(start, typed.start, year))
                return false;
            // Two failures are told apart below: a repricing date in the loan's last year that
            // falls after the last due date gets a notice naming that date, and other years get
            // the range of years.
            const std::optional<RepricingDate> on = repricingDate(texts.repricing, *t.dates, year, t.rules.days);
            const Date last = t.dates->due(inputs.Periods);
            // The year is the loan's last, but its repricing date falls after the last due date.
            if (on && year == last.year && last < on->on)
                return read.fail(start + readAsNumber(typed.start, sep) + "的重定价日" + dateText(on->on) +
                                 "在最后一期" + dateText(last) + "之后");
            if (!on || !on->within(inputs.Periods))
                return read.fail(start + readAsNumber(typed.start, sep) + "不在" +
                                 std::to_string(t.dates->loanDate.year) + "年到" +
                                 std::to_string(t.dates->due(inputs.Periods).year) + "年的还款期内");
            const std::int64_t k = on->period;
            const std::int64_t oldDays = on->oldDays;
            c.fromPeriod = static_cast<std::int32_t>(k);
            c.oldDays = static_cast<std::int32_t>(std::clamp<std::int64_t>(oldDays, 0, k == 1 ? t.firstDays : 30));
            c.date = on->on;
        } else {
            if (!texts.firstMonth)
                return read.fail("按日期重定价需要先选定首次还款年月");
            std::int32_t year = 0;
            if (!read.integer(start, typed.start, year))
                return false;
            const std::optional<std::int32_t> k =
                repricingPeriod(texts.repricing, *texts.firstMonth, year, inputs.Periods);
            if (!k) {
                // The years that give a period of the loan.
                const auto [first, last] = repricingYears(texts.repricing, *texts.firstMonth, inputs.Periods);
                return read.fail(start + readAsNumber(typed.start, sep) +
                                 (first <= last
                                      ? "不在" + std::to_string(first) + "年到" + std::to_string(last) + "年之间"
                                      : "不在还款期内"));
            }
            c.fromPeriod = *k;
        }
        c.billIssued = typed.billIssued;
        const std::string name = read.field(F::RateChangeRate, i);
        DecimalRate r;
        if (!read.rate(name, typed.rate, r))
            return false;
        // A rate that stands alone is checked and stored now. For the commercial part under LPR
        // the value is only half of the rate, so its range has to wait for the loop after the
        // sort.
        if (c.provident || texts.rateKind != RateKind::Lpr) {
            if (!read.rateRange(name, r))
                return false;
            c.rate = rateOf(r);
        } else if (spread && (r.scale > kMaxRateDigits - 2)) {
            return read.fail(name + FieldReader::quoted(typed.rate, readAsNumber(typed.rate, sep)) + "不是有效的数");
        }
        values[i] = r;
        // Two rows of a part from the same period: one would be ignored.
        const auto same = std::find_if(t.rateChanges.begin(), t.rateChanges.end(), [&c](const RateChange& x) {
            return x.fromPeriod == c.fromPeriod && x.provident == c.provident;
        });
        if (same != t.rateChanges.end()) {
            read.field(F::RateChangeStart, i);
            return read.fail(rateChangeRowName(i) + "与" + rateChangeRowName(same->row) + "都从第" +
                             std::to_string(c.fromPeriod) + "期起" + (c.provident ? "调整公积金贷款" : "") +
                             "，请删去其中一次");
        }
        t.rateChanges.push_back(c);
    }
    // The rows may be typed in any order, but the loop below and the parts' runs need them in
    // order of effect. c.row still leads back to the typed row and to its entry in values.
    std::stable_sort(t.rateChanges.begin(), t.rateChanges.end(), [](const RateChange& a, const RateChange& b) {
        return a.fromPeriod != b.fromPeriod ? a.fromPeriod < b.fromPeriod : a.oldDays < b.oldDays;
    });
    // An LPR 方案's commercial rate from each change on: the LPR and the
    // 基点 in force then, each the latest typed.
    if (texts.rateKind == RateKind::Lpr) {
        // The text can be read without a test because readRate has already accepted it.
        DecimalRate lpr = *parseRate(readAsNumber(texts.lpr, sep), sep);
        DecimalRate points = lprPoints;
        for (RateChange& c : t.rateChanges) {
            if (c.provident)
                continue;
            // Each change replaces one of the two and keeps the other. From LPR 3.5 with -30 the
            // rate is 3.2; a change of the LPR to 3.3 gives 3.0; a later change of the 基点 to -50
            // gives 3.3 − 0.5 = 2.8.
            const bool spread = texts.rateChanges[c.row].basisPoints;
            (spread ? points : lpr) = spread ? basisPointsAsPercent(values[c.row]) : values[c.row];
            // Named again here because the field last noted is that of the last row read, not of
            // this one.
            const std::string name = read.field(F::RateChangeRate, c.row);
            if (!read.rateRange(spread ? "LPR加" + name : name + "加基点", lpr, points))
                return false;
            c.rate = rateOf(lpr, points);
        }
    }
    return true;
}

// The rates as the summary names them: "LPR 3.5% − 30基点 = 3.2%".
void nameRates(const ScenarioTexts& texts, const std::string& sep, ScenarioTerms& t)
{
    // Needs texts that readRate and readCombined have accepted: the rates are parsed again and
    // their results used without a test.
    if (texts.rateKind == RateKind::Annual) {
        t.rateText = "年利率 " + readAsNumber(texts.annualRate, sep) + "%";
    } else if (texts.rateKind == RateKind::Lpr) {
        std::string points = readAsNumber(texts.basisPoints, sep);
        // The sign is cut from the typed text and written as an operator instead, so "-30" reads
        // "− 30基点" and "30" and "+30" both read "+ 30基点".
        const bool minus = !points.empty() && points.front() == '-';
        if (!points.empty() && (points.front() == '-' || points.front() == '+'))
            points.erase(0, 1);
        const DecimalRate lpr = *parseRate(readAsNumber(texts.lpr, sep), sep);
        const DecimalRate bp = *parseRate(readAsNumber(texts.basisPoints, sep), sep);
        t.rateText = "LPR " + readAsNumber(texts.lpr, sep) + "% " + (minus ? "− " : "+ ") + points +
                     "基点 = " + percentText(addRates(lpr, basisPointsAsPercent(bp)), sep) + "%";
    }
    if (t.combined)
        t.providentRateText = "公积金年利率 " + readAsNumber(texts.providentRate, sep) + "%";
}

}  // namespace

bool readScenarioTerms(const ScenarioTexts& texts, const TLoanInputs& inputs, const TLoanFigures& figures,
                       const std::string& sep, ScenarioTerms& terms, std::string& notice, ScenarioField* where)
{
    FieldReader read{texts, sep, notice, {}};
    // Filled apart from the caller's terms, which are replaced only when every section has been
    // read; after a failure they are as they were.
    ScenarioTerms t;
    t.rules = texts.rules;
    // The enum is shared with the choice for repricings, where this value means something of its
    // own. For the payment after a prepayment it comes to the same as WithOwnInterest.
    if (t.rules.afterPrepayment == SplitPayment::OwnAfterPrepayment)
        t.rules.afterPrepayment = SplitPayment::WithOwnInterest;
    DecimalRate lprPoints;  // 基点 as per cent
    // The first section that fails stops the rest, so the notice is about the first wrong field.
    // The order matters: prepayments and rate changes need the dates and firstDays, and rate
    // changes also need combined and the points.
    if (!readRate(read, t, lprPoints) || !readCombined(read, figures, t) || !readDates(read, t) ||
        !readPrepayments(read, inputs, t) || !readRateChanges(read, inputs, lprPoints, t)) {
        if (where)
            *where = read.at;
        return false;
    }
    nameRates(texts, sep, t);
    t.effect = texts.effect;
    t.order = texts.order;
    terms = std::move(t);
    return true;
}

DatesReading loanDates(const ScenarioTexts& texts, const std::string& sep)
{
    DatesReading out;
    // An undated loan gives neither dates nor a notice, so callers must not take missing dates
    // alone for a failure.
    if (!texts.loanDate)
        return out;
    FieldReader read{texts, sep, out.notice, {}};
    // The field that failed, its notice already in out.
    const auto failed = [&] {
        out.field = read.at;
        return out;
    };
    using F = ScenarioField;
    const std::string loanName = read.field(F::LoanDate);
    const Date loanDate = *texts.loanDate;
    if (loanDate.year < kEarliestYear || loanDate.year > kLatestYear) {
        read.fail(loanName + "必须在" + std::to_string(kEarliestYear) + "年到" + std::to_string(kLatestYear) +
                  "年之间");
        return failed();
    }
    const std::string dayName = read.field(F::PayDay);
    std::int32_t payDay = 0;
    if (!read.integer(dayName, texts.payDay, payDay))
        return failed();
    if (payDay < 1 || payDay > 31) {
        read.fail(dayName + "必须在1到31之间");
        return failed();
    }
    // Without a typed first due date, it is the 还款日 in the month after the loan date: a loan of
    // 2026-01-20 paid on the 10th is first due on 2026-02-10.
    LoanDates dates{loanDate, payDay, addMonths(loanDate, 1, payDay)};
    if (texts.firstDue) {
        const std::string name = read.field(F::FirstDue);
        // Two months after the loan date is still accepted: for a loan of March 10, any date from
        // March 11 to May 10.
        const Date latest = addMonths(loanDate, 2, loanDate.day);
        if (!(loanDate < *texts.firstDue) || latest < *texts.firstDue) {
            read.fail(name + "必须在" + loanName + "之后，且不晚于" + dateText(latest));
            return failed();
        }
        dates.firstDue = *texts.firstDue;
    }
    out.dates = dates;
    return out;
}

std::int64_t countDays(DayCount rule, Date a, Date b)
{
    // From March 10 to April 10 is 30 days by 30/360 and 31 by the calendar.
    return rule == DayCount::Thirty360 ? days360(a, b) : daysBetween(a, b);
}

std::optional<RepricingDate> repricingDate(RepricingBasis basis, const LoanDates& dates, std::int32_t year,
                                           DayCount days)
{
    // Only a year outside this range gives nothing. A date before or after the loan is still
    // returned with its period, so the caller has to ask within() and can name the date in its
    // notice.
    if (year < 1 || year > 9999)
        return std::nullopt;
    RepricingDate r;
    r.on = basis == RepricingBasis::EveryJanuary ? Date{year, 1, 1} : anniversary(dates.loanDate, year);
    r.period = dates.periodOf(r.on);
    // Before period 1 there is no due date to count from, so the days stay zero.
    r.oldDays = r.period >= 1 ? countDays(days, dates.due(r.period - 1), r.on) : 0;
    return r;
}

std::string prepaymentName(const Prepayment& p)
{
    std::string name = prepaymentRowName(p.row);
    if (p.occurrence > 0)
        name += "第" + std::to_string(p.occurrence) + "次";
    return name;
}

std::pair<std::int32_t, std::int32_t> repricingYears(RepricingBasis basis, YearMonth first, std::int32_t periods)
{
    // A first year above the last stands for no year at all, and stays so if the search finds
    // none.
    std::int32_t low = 1, high = 0;
    bool any = false;
    // Tries every year that could touch the loan, with one to spare at either end. For a first
    // month of 2027-03, 24 periods and repricing each January, 2028 gives period 11 and 2029 gives
    // period 23, so the result is 2028 to 2029.
    for (std::int32_t year = first.year - 1; year <= first.year + periods / 12 + 1; ++year)
        if (repricingPeriod(basis, first, year, periods)) {
            if (!any)
                low = year;
            high = year;
            any = true;
        }
    return {low, high};
}

std::optional<std::int32_t> repricingPeriod(RepricingBasis basis, YearMonth first, std::int32_t year,
                                            std::int32_t periods)
{
    // Months counted from year 0, so a year before the loan gives a period below 2.
    const std::int64_t firstIndex = std::int64_t(first.year) * 12 + (first.month - 1);
    std::int64_t k = 0;
    if (basis == RepricingBasis::EveryJanuary) {
        // January of the year, counted from the first month as period 1. A first month of 2027-03
        // and the year 2028 give 10 months on, period 11.
        k = std::int64_t(year) * 12 - firstIndex + 1;
    } else if (basis == RepricingBasis::EveryAnniversary) {
        // The loan is taken as drawn in the month before the first payment, hence the minus one: a
        // first month of January 2027 belongs to a loan of 2026. With 2027-03 the loan is of
        // February 2027, and the year 2028 gives 12 × 1 + 1 = 13.
        const std::int64_t drawYear = (firstIndex - 1) / 12;
        k = 12 * (std::int64_t(year) - drawYear) + 1;
    } else {
        return std::nullopt;
    }
    // Period 1 is left out, as it carries the loan's own rate.
    if (k < 2 || k > periods)
        return std::nullopt;
    return static_cast<std::int32_t>(k);
}

const Schedule* ScenarioOutcome::shown(LoanShare share) const
{
    // The pointer leads into this outcome and lasts no longer than it does. A loan that is not
    // combined has no parts, so either share gives the whole schedule.
    const PlanBuilt* b = built();
    if (!b)
        return nullptr;
    if (share == LoanShare::Commercial && b->commercial)
        return &b->commercial->schedule;
    if (share == LoanShare::Provident && b->provident)
        return &b->provident->schedule;
    return &b->schedule;
}

ScenarioOutcome buildPlanRowByRow(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                                  const ScenarioTerms& terms, const std::string& sep)
{
    ScenarioOutcome out;
    out.plan = plan;
    out.mode = mode;
    // Checked before any run, because every row of each schedule is kept in memory. The refusal
    // names no field, as no single one of them causes it.
    if (inputs.Periods > kMaxScenarioPeriods) {
        out.result = PlanRefused{"组合贷款和提前还款最多计算" + std::to_string(kMaxScenarioPeriods) + "期", {}};
        return out;
    }
    try {
        if (mode == ScheduleMode::Exact)
            buildScenario<amortise::ExactRule>(out, inputs, figures, terms, sep);
        else
            buildScenario<amortise::CentsRule>(out, inputs, figures, terms, sep);
    } catch (const CalcError& e) {
        out.result = PlanFailed{e.message()};
    }
    return out;
}

ScenarioOutcome buildPlan(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                          const ScenarioTerms& terms, const std::string& sep)
{
    // Terms that need no row-by-row run are fully described by their rate, which is all that
    // buildSchedule is given of them.
    if (terms.keptWhole())
        return buildPlanRowByRow(plan, mode, inputs, figures, terms, sep);
    ScenarioOutcome out;
    out.plan = plan;
    out.mode = mode;
    ScheduleOutcome plain = buildSchedule(plan, mode, inputs, figures, terms.rate);
    // One of schedule and error must be set: without a schedule the error is read untested.
    if (plain.schedule)
        out.result = PlanBuilt{std::move(*plain.schedule), {}, {}, {}, {}};
    else
        out.result = PlanFailed{std::move(*plain.error)};
    return out;
}

std::array<ScenarioOutcome, 2> buildPlans(ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                                          const ScenarioTerms& terms, const std::string& sep)
{
    // The place in the array stands for the plan: 0 is the equal instalment, 1 the decreasing one.
    // Evaluation's plans rely on it.
    return {buildPlan(Plan::EqualInstalment, mode, inputs, figures, terms, sep),
            buildPlan(Plan::Decreasing, mode, inputs, figures, terms, sep)};
}

const PlanRefused* refusedByBoth(const std::array<ScenarioOutcome, 2>& plans)
{
    // One plan may refuse what the other takes, and the 方案 then still stands. When both refuse,
    // the first plan's notice speaks for both; the pointer leads into plans.
    return plans[0].refused() && plans[1].refused() ? plans[0].refused() : nullptr;
}

std::optional<std::string> rateToConfirm(const ScenarioTexts& texts, const std::string& sep)
{
    // The order of this list decides which rate is returned when several are high: the loan's own,
    // then the provident part's, then the changes.
    std::vector<const std::string*> typed;
    if (texts.rateKind == RateKind::Annual)
        typed.push_back(&texts.annualRate);
    else if (texts.rateKind == RateKind::Lpr)
        typed.push_back(&texts.lpr);
    if (texts.combined)
        typed.push_back(&texts.providentRate);
    for (const RateChangeTexts& c : texts.rateChanges)
        typed.push_back(&c.rate);
    for (const std::string* text : typed) {
        const std::optional<DecimalRate> rate = parseRate(readAsNumber(*text, sep), sep);
        // Within what a 方案 takes (beyond it, the range's notice speaks),
        // and above the most a loan has: mantissa > most × 10^scale.
        if (!rate || !rateInRange(*rate) || rate->scale > kMaxRateDigits)
            continue;
        // Compared as whole numbers, without rounding: 4.25 is mantissa 425 with scale 2, so the
        // limit is multiplied by 100. The test on scale above bounds how often it grows.
        std::int64_t most = kConfirmedAnnualPercent;
        for (int k = 0; k < rate->scale; ++k)
            most *= 10;
        if (rate->mantissa > most)
            return percentText(*rate, sep) + "%";
    }
    return std::nullopt;
}

}  // namespace CALC_ABI
}  // namespace calc
