// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/scenario.h"

#include <algorithm>

#include "calc/amortise.h"
#include "calc/errors.h"
#include "calc/format.h"
#include "calc/parse.h"

namespace calc {
// Typed loan terms are turned into numbers here, and from them each repayment plan's schedule is
// built. readScenarioTerms goes first: it stops at the first refused text with a notice and its
// field, and hands over terms only when everything has passed. buildPlans then calls buildPlan for
// both plans, which sends terms that must be kept whole through buildPlanRowByRow and the others
// straight to buildSchedule. On the row-by-row path the commercial and provident parts run
// separately and are added up, and where there are prepayments a second run without them gives the
// savings.
inline namespace CALC_ABI {

namespace {

// Holds references to the caller's separator and notice, so a refusal lands directly in the
// caller's string and the reader must not outlive either. The caller sets at before each read,
// since that is the field reported when the read fails.
struct FieldReader {
    const std::string& sep;
    std::string& notice;
    ScenarioField at;  // the field being read

    // The constant false lets a check end in one expression: return fail(…) in here, and
    // read.fail(…) || failed() outside, where the false makes failed() run too.
    bool fail(std::string text)
    {
        notice = std::move(text);
        return false;
    }

    // A rate field in per cent.
    bool rate(const std::string& name, const std::string& text, DecimalRate& out)
    {
        if (text.empty())
            return fail("没有输入" + name);
        // Parsing does not check the range. An LPR and its 基点 are read separately and can be
        // judged only together, so rateRange is a separate step.
        const auto parsed = parseRate(text, sep);
        if (!parsed)
            return fail(name + "“" + text + "”不是有效的数");
        out = *parsed;
        return true;
    }

    // The second rate defaults to zero for a plain rate. An LPR passes its 基点 here, so that the
    // two are tested as one rate.
    bool rateRange(const std::string& name, DecimalRate a, DecimalRate b = {})
    {
        if (!rateInRange(a, b))
            return fail(name + "必须在0%到" + std::to_string(kMaxAnnualPercent) + "%之间");
        return true;
    }

    bool amount(const std::string& name, const std::string& text, double& out)
    {
        if (text.empty())
            return fail("没有输入" + name);
        // The parser reports bad text by throwing; that becomes a notice here, and out keeps its
        // old value. Sign and size are left to the caller.
        try {
            out = parseDecimal(text, sep);
        } catch (const CalcError&) {
            return fail(name + "“" + text + "”不是有效的数");
        }
        return true;
    }

    bool integer(const std::string& name, const std::string& text, std::int32_t& out)
    {
        if (text.empty())
            return fail("没有输入" + name);
        try {
            out = parseInteger(text);
        } catch (const CalcError&) {
            return fail(name + "“" + text + "”不是有效的整数");
        }
        return true;
    }
};

// The prepayments in the order paid: by period, then as listed.
std::vector<std::size_t> payingOrder(const std::vector<Prepayment>& prepayments)
{
    // Indices are sorted, not the prepayments, so that results can be put back in the listed order
    // later. Periods 24, 12, 12 give the order 1, 2, 0; the stable sort keeps the two at 12 as
    // listed.
    std::vector<std::size_t> index(prepayments.size());
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i] = i;
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        return prepayments[a].afterPeriod < prepayments[b].afterPeriod;
    });
    return index;
}

// A 方案 kept whole, in one number rule: the loan's schedule, its parts', and
// the notice of a prepayment that exceeds the loan.
struct Built {
    // The two parts and splits are filled just for a combined loan. splits follows the order of
    // the terms, not the paying order. A notice may stand beside a complete schedule, so the
    // caller must look at the notice first.
    Schedule schedule;
    std::optional<ScenarioPart> commercial, provident;
    std::vector<PrepaymentSplit> splits;
    std::optional<std::string> notice;
    ScenarioField noticeField;
};

// The notice of the first prepayment (in paying order) that exceeds the loan.
template <typename Rule>
std::optional<std::string>
exceeded(Plan plan, const std::vector<Prepayment>& prepayments, const std::vector<std::size_t>& order,
         const std::vector<amortise::PartPayment<typename Rule::Amount>>& pays,
         const std::vector<typename Rule::Amount>& available, const std::vector<typename Rule::Amount>& left,
         const std::string& sep, ScenarioField& field)
{
    // pays, available and left share the paying order, and order[i] leads back to the prepayment
    // as typed. The first excess ends the search, so later ones go unreported.
    for (std::size_t i = 0; i < pays.size(); ++i) {
        if (!Rule::significant(left[i]))
            continue;
        const Prepayment& p = prepayments[order[i]];
        field = {ScenarioField::PrepaymentAmount, p.row};
        const std::string which = std::string(planName(plan)) + "：" + prepaymentName(p);
        if (available[i] == 0)  // an earlier prepayment repaid the loan
            return which + "在第" + std::to_string(pays[i].after) + "期后，贷款已还清";
        return which + "的金额" + Rule::text(pays[i].amount, sep) + "元大于第" + std::to_string(pays[i].after) +
               "期后的剩余本金" + Rule::text(available[i], sep) + "元";
    }
    return std::nullopt;
}

// A part's rate changes in the engine's form.
std::vector<amortise::PartRate> partChanges(const std::vector<RateChange>& changes, bool provident)
{
    // Keeps the order of the input, which readScenarioTerms has sorted by period.
    std::vector<amortise::PartRate> out;
    for (const RateChange& c : changes)
        if (c.provident == provident)
            out.push_back({c.fromPeriod, c.rate});
    return out;
}

// The rates a part's schedule names, from what its run applied.
std::vector<RateStep> stepsOf(const std::vector<amortise::PartRate>& rates)
{
    std::vector<RateStep> steps;
    for (const amortise::PartRate& r : rates)
        steps.push_back({r.from, annualPercent(r.rate), std::nullopt});
    return steps;
}

// A combined loan's steps: each part's rate at every period either changes.
std::vector<RateStep> combinedSteps(const std::vector<amortise::PartRate>& commercial,
                                    const std::vector<amortise::PartRate>& provident)
{
    // A merge of two lists sorted by period. Commercial rates from 1 and 13 with provident rates
    // from 1 and 25 give steps at 1, 13 and 25; the one at 13 pairs the second commercial rate
    // with the first provident one.
    std::vector<RateStep> steps;
    std::size_t c = 0, p = 0;
    while (c < commercial.size() || p < provident.size()) {
        // A list that has run out offers INT64_MAX, so the other one decides the next period.
        const std::int64_t from = std::min(c < commercial.size() ? commercial[c].from : INT64_MAX,
                                           p < provident.size() ? provident[p].from : INT64_MAX);
        while (c < commercial.size() && commercial[c].from == from)
            ++c;
        while (p < provident.size() && provident[p].from == from)
            ++p;
        // c and p point one past the rate in force, hence the − 1. Both lists must start at the
        // same period, so that each counter is at least 1 by the first step.
        steps.push_back({from, annualPercent(commercial[c - 1].rate), annualPercent(provident[p - 1].rate)});
    }
    return steps;
}

// Rule picks the arithmetic: amounts kept exact or in whole cents. The schedule is built to the
// end even if a prepayment is too large; that is recorded in the notice.
template <typename Rule>
Built buildWhole(Plan plan, const TLoanInputs& in, const TLoanFigures& f, const ScenarioTerms& t,
                 const std::vector<Prepayment>& prepayments, const std::string& sep)
{
    using Amount = typename Rule::Amount;
    using Row = typename Rule::Row;
    const std::vector<std::size_t> order = payingOrder(prepayments);
    std::vector<amortise::PartPayment<Amount>> pays;
    for (std::size_t i : order)
        pays.push_back({prepayments[i].afterPeriod, Rule::fromYuan(prepayments[i].amount), prepayments[i].payOff});

    const double loan = static_cast<double>(f.LoanAmount);
    const double providentLoan = t.combined ? t.providentAmount : 0;
    // The commercial part is what the provident part leaves. The cents are subtracted as whole
    // cents, so the two parts add up to the loan exactly: 1,000,000 yuan less 400,000 gives
    // 60,000,000 cents. Without a combined loan this part is the whole loan.
    amortise::LoanPart commercial{plan,
                                  in.Periods,
                                  t.rate,
                                  storeDouble(Extended(loan) - Extended(providentLoan)),
                                  toCents(loan) - (t.combined ? toCents(providentLoan) : 0),
                                  t.effect,
                                  partChanges(t.rateChanges, false)};
    const Amount wholeLoan = Rule::fromYuan(loan);

    Built b;
    if (!t.combined) {
        std::vector<Row> rows;
        const amortise::PartResult<Amount> paid = amortise::runPart<Rule>(commercial, pays, rows);
        b.schedule = Rule::schedule(plan, wholeLoan, t.rate, std::move(rows));
        // Steps are named just where the rate changes; otherwise the schedule's single rate says
        // it all.
        if (!t.rateChanges.empty())
            b.schedule.setRateSteps(stepsOf(paid.rates));
        b.notice = exceeded<Rule>(plan, prepayments, order, pays, paid.available, paid.left, sep, b.noticeField);
        return b;
    }
    const amortise::LoanPart provident{plan,
                                       in.Periods,
                                       t.providentRate,
                                       providentLoan,
                                       toCents(providentLoan),
                                       t.effect,
                                       partChanges(t.rateChanges, true)};
    // The prepayments go to the first part; what exceeds it, to the second.
    const bool providentFirst = t.order == PrepaymentOrder::ProvidentFirst;
    std::vector<Row> firstRows, secondRows;
    const amortise::PartResult<Amount> first =
        amortise::runPart<Rule>(providentFirst ? provident : commercial, pays, firstRows);
    // Copied from pays so that periods and pay-off flags carry over, which lets a pay-off reach
    // the second part too. Just the amount is replaced: 500,000 against 300,000 left in the first
    // part passes on 200,000.
    std::vector<amortise::PartPayment<Amount>> rest = pays;
    for (std::size_t i = 0; i < rest.size(); ++i)
        rest[i].amount = first.left[i];
    const amortise::PartResult<Amount> second =
        amortise::runPart<Rule>(providentFirst ? commercial : provident, rest, secondRows);
    std::vector<Amount> available(pays.size());
    for (std::size_t i = 0; i < pays.size(); ++i)
        available[i] = first.available[i] + second.available[i];
    // The parts ran as first and second; these references give them back their own names,
    // whichever order was chosen.
    std::vector<Row>& commercialRows = providentFirst ? secondRows : firstRows;
    std::vector<Row>& providentRows = providentFirst ? firstRows : secondRows;
    const amortise::PartResult<Amount>& toCommercial = providentFirst ? second : first;
    const amortise::PartResult<Amount>& toProvident = providentFirst ? first : second;
    b.splits.resize(pays.size());
    // Results are in paying order and are written back through order[i]: with the order 1, 2, 0
    // the first result goes to splits[1].
    for (std::size_t i = 0; i < pays.size(); ++i)
        b.splits[order[i]] = {Rule::money(toCommercial.taken[i]), Rule::money(toProvident.taken[i])};

    // The parts can end at different periods. With 240 and 300 rows the sum has 300, and the
    // shorter part adds empty rows after its end. This has to come before the part rows are moved
    // into their own schedules below.
    std::vector<Row> rows(std::max(commercialRows.size(), providentRows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = Rule::add(i < commercialRows.size() ? commercialRows[i] : Row{},
                            i < providentRows.size() ? providentRows[i] : Row{}, static_cast<std::int64_t>(i + 1));
    b.schedule = Rule::schedule(plan, wholeLoan, t.rate, std::move(rows));
    const Amount commercialLoan = Rule::loanOf(commercial);
    const Amount providentAmount = Rule::loanOf(provident);
    b.commercial = ScenarioPart{Rule::schedule(plan, commercialLoan, t.rate, std::move(commercialRows)),
                                Rule::money(commercialLoan)};
    b.provident = ScenarioPart{Rule::schedule(plan, providentAmount, t.providentRate, std::move(providentRows)),
                               Rule::money(providentAmount)};
    if (!t.rateChanges.empty()) {
        b.schedule.setRateSteps(combinedSteps(toCommercial.rates, toProvident.rates));
        b.commercial->schedule.setRateSteps(stepsOf(toCommercial.rates));
        b.provident->schedule.setRateSteps(stepsOf(toProvident.rates));
    }
    // What the first part left over was offered to the second, so just the second's remainder
    // exceeds the loan as a whole.
    b.notice = exceeded<Rule>(plan, prepayments, order, pays, available, second.left, sep, b.noticeField);
    return b;
}

template <typename Rule>
void buildScenario(ScenarioOutcome& out, const TLoanInputs& in, const TLoanFigures& f, const ScenarioTerms& t,
                   const std::string& sep)
{
    Built built = buildWhole<Rule>(out.plan, in, f, t, t.prepayments, sep);
    // A refused plan gets its notice and field but no schedule and no comparison.
    if (built.notice) {
        out.notice = std::move(built.notice);
        out.noticeField = built.noticeField;
        return;
    }
    if (!t.prepayments.empty()) {
        // The same terms, rate changes included, without the prepayments, so the differences come
        // from prepaying alone.
        const Built baseline = buildWhole<Rule>(out.plan, in, f, t, {}, sep);
        const Schedule& with = built.schedule;
        const Schedule& without = baseline.schedule;
        Comparison c;
        c.baselinePeriods = without.periods();
        c.periodsSaved = without.periods() - with.periods();
        if (out.mode == ScheduleMode::Exact) {
            c.baselineInterest = Money::ofYuan(without.totalInterest());
            c.interestSaved = Money::ofYuan(Extended(without.totalInterest()) - Extended(with.totalInterest()));
        } else {
            c.baselineInterest = Money::ofCents(without.totalInterestCents());
            c.interestSaved = Money::ofCents(without.totalInterestCents() - with.totalInterestCents());
        }
        std::int32_t last = 0;
        for (const Prepayment& p : t.prepayments)
            last = std::max(last, p.afterPeriod);
        // The payments compared are those of the period after the last prepayment: with the last
        // one after period 24, period 25. If either schedule has ended by then there is nothing to
        // compare, and these members keep their defaults.
        if (last + 1 <= with.periods() && last + 1 <= without.periods()) {
            c.paymentPeriod = last + 1;
            const auto payment = [&out](const Schedule& s, std::int64_t k) {
                return out.mode == ScheduleMode::Exact ? Money::ofYuan(s.row(k).payment)
                                                       : Money::ofCents(s.centsRow(k).payment);
            };
            c.baselinePayment = payment(without, c.paymentPeriod);
            c.payment = payment(with, c.paymentPeriod);
        }
        if (built.commercial) {
            // The baseline is built from the same terms, so it has both parts whenever this run
            // does.
            built.commercial->periodsSaved =
                baseline.commercial->schedule.periods() - built.commercial->schedule.periods();
            built.provident->periodsSaved =
                baseline.provident->schedule.periods() - built.provident->schedule.periods();
        }
        out.comparison = c;
    }
    // Moved last, because the comparison above still reads from built.
    out.schedule = std::move(built.schedule);
    out.splits = std::move(built.splits);
    out.commercial = std::move(built.commercial);
    out.provident = std::move(built.provident);
}

}  // namespace

// inputs and figures must be worked out already: the number of periods and the loan amount bound
// what is accepted. Values gather in a local t, so on refusal the caller's terms stay as they
// were, while notice and, if given, where are set.
bool readScenarioTerms(const ScenarioTexts& texts, const TLoanInputs& inputs, const TLoanFigures& figures,
                       const std::string& sep, ScenarioTerms& terms, std::string& notice, ScenarioField* where)
{
    FieldReader read{sep, notice, {}};
    ScenarioTerms t;
    const auto failed = [&read, where] {
        if (where)
            *where = read.at;
        return false;
    };
    using F = ScenarioField;
    // Declared out here because later LPR changes add the same points again.
    DecimalRate lprPoints;  // 基点 as per cent
    if (texts.rateKind == RateKind::Annual) {
        DecimalRate annual;
        read.at = {F::AnnualRate};
        if (!read.rate("年利率", texts.annualRate, annual) || !read.rateRange("年利率", annual))
            return failed();
        t.rate = rateOf(annual);
        t.rateText = "年利率 " + texts.annualRate + "%";
    } else if (texts.rateKind == RateKind::Lpr) {
        DecimalRate lpr;
        DecimalRate bp;
        read.at = {F::Lpr};
        if (!read.rate("LPR", texts.lpr, lpr))
            return failed();
        read.at = {F::BasisPoints};
        // The points are judged with the LPR, so a sum out of range is reported at the 基点 field:
        // −30 counts as −0.3 %, and with an LPR of 3.5 % makes 3.2 %.
        if (!read.rate("基点", texts.basisPoints, bp) || !read.rateRange("LPR加基点", lpr, basisPointsAsPercent(bp)))
            return failed();
        lprPoints = basisPointsAsPercent(bp);
        t.rate = rateOf(lpr, lprPoints);
        // The effective rate too: "LPR 3.5% − 30基点 = 3.2%".
        std::string points = texts.basisPoints;
        // The typed sign is taken off and set between the two terms, so "-30" reads as "− 30基点"
        // and not as "+ -30基点".
        const bool minus = !points.empty() && points.front() == '-';
        if (!points.empty() && (points.front() == '-' || points.front() == '+'))
            points.erase(0, 1);
        t.rateText = "LPR " + texts.lpr + "% " + (minus ? "− " : "+ ") + points +
                     "基点 = " + percentText(addRates(lpr, basisPointsAsPercent(bp)), sep) + "%";
    }
    if (texts.combined) {
        const std::string name = "公积金贷款金额";
        read.at = {F::ProvidentAmount};
        if (!read.amount(name, texts.providentAmount, t.providentAmount))
            return failed();
        // Written as !(x > 0) so that a NaN is refused too. An amount equal to the loan is
        // accepted and leaves nothing for the commercial part.
        if (!(t.providentAmount > 0) || Extended(t.providentAmount) > Extended(figures.LoanAmount))
            return read.fail(name + "必须大于0且不超过贷款总额" + FormatAmount(Extended(figures.LoanAmount), sep) +
                             "元") ||
                   failed();
        DecimalRate rate;
        read.at = {F::ProvidentRate};
        if (!read.rate("公积金贷款年利率", texts.providentRate, rate) || !read.rateRange("公积金贷款年利率", rate))
            return failed();
        t.combined = true;
        t.providentRate = rateOf(rate);
        t.providentRateText = "公积金年利率 " + texts.providentRate + "%";
    }
    for (std::size_t i = 0; i < texts.prepayments.size(); ++i) {
        const PrepaymentTexts& typed = texts.prepayments[i];
        const std::string which = "第" + std::to_string(i + 1) + "笔提前还款的";
        Prepayment p;
        p.row = i;
        read.at = {F::PrepaymentPeriod, i};
        if (!read.integer(which + "期数", typed.afterPeriod, p.afterPeriod))
            return failed();
        // Comes before the range check, whose notice would otherwise offer a range from 1 to 0 for
        // a loan of one period.
        if (inputs.Periods < 2)
            return read.fail("按揭期数少于2期，不能提前还款") || failed();
        if (p.afterPeriod < 1 || p.afterPeriod > inputs.Periods - 1)
            return read.fail(which + "期数必须在1到" + std::to_string(inputs.Periods - 1) + "之间") || failed();
        p.payOff = typed.payOff;
        read.at = {F::PrepaymentAmount, i};
        // With a pay-off the amount text is not read at all, so whatever it holds cannot cause a
        // refusal.
        if (!p.payOff && !read.amount(which + "金额", typed.amount, p.amount))
            return failed();
        if (!p.payOff && (!(p.amount > 0) || !isFinite(Extended(p.amount))))
            return read.fail(which + "金额必须大于0") || failed();
        // 每 N 期，共 m 次: either both or neither.
        std::int32_t every = 0;
        std::int32_t times = 1;
        // One of the two filled in is enough to have both read, so a lone one gets the notice that
        // the other is missing.
        if (!typed.every.empty() || !typed.times.empty()) {
            read.at = {F::PrepaymentEvery, i};
            if (!read.integer(which + "间隔期数", typed.every, every))
                return failed();
            if (every < 1 || every > inputs.Periods - 1)
                return read.fail(which + "间隔期数必须在1到" + std::to_string(inputs.Periods - 1) + "之间") || failed();
            read.at = {F::PrepaymentTimes, i};
            if (!read.integer(which + "次数", typed.times, times))
                return failed();
            // The last repeat must fall before the final period. For 360 periods, starting after
            // 12 and every 12, (360 − 1 − 12) ÷ 12 + 1 is 29, and the 29th falls after period 348.
            const std::int64_t most = (std::int64_t(inputs.Periods) - 1 - p.afterPeriod) / every + 1;
            if (times < 1 || times > most)
                return read.fail(which + "次数必须在1到" + std::to_string(most) + "之间（最后一次须在第" +
                                 std::to_string(inputs.Periods - 1) + "期或之前）") ||
                       failed();
        }
        // Each repeat becomes a prepayment of its own, sharing the row it was typed in. occurrence
        // counts from 1 for a series and is 0 for a single payment, which prepaymentName relies
        // on.
        for (std::int32_t n = 0; n < times; ++n) {
            Prepayment once = p;
            once.afterPeriod = p.afterPeriod + n * every;
            once.occurrence = times > 1 ? n + 1 : 0;
            t.prepayments.push_back(once);
        }
    }
    for (std::size_t i = 0; i < texts.rateChanges.size(); ++i) {
        const RateChangeTexts& typed = texts.rateChanges[i];
        const std::string which = "第" + std::to_string(i + 1) + "次利率调整的";
        RateChange c;
        c.row = i;
        // The provident mark counts just for a combined loan; otherwise the change applies to the
        // one rate there is.
        c.provident = t.combined && typed.provident;
        read.at = {F::RateChangeStart, i};
        if (inputs.Periods < 2)
            return read.fail("按揭期数少于2期，不能调整利率") || failed();
        if (texts.repricing == RepricingBasis::ByPeriod) {
            if (!read.integer(which + "期数", typed.start, c.fromPeriod))
                return failed();
            // Period 1 already has the main rate, so a change can start at 2 at the earliest.
            if (c.fromPeriod < 2 || c.fromPeriod > inputs.Periods)
                return read.fail(which + "期数必须在2到" + std::to_string(inputs.Periods) + "之间") || failed();
        } else {
            if (!texts.firstMonth)
                return read.fail("按日期重定价需要先选定首次还款年月") || failed();
            std::int32_t year = 0;
            // Under the date-based kinds the same text field holds a year, which repricingPeriod
            // turns into a period.
            if (!read.integer(which + "年份", typed.start, year))
                return failed();
            const std::optional<std::int32_t> k =
                repricingPeriod(texts.repricing, *texts.firstMonth, year, inputs.Periods);
            if (!k)
                return read.fail(which + "年份" + typed.start + "不在第2期到第" + std::to_string(inputs.Periods) +
                                 "期之间") ||
                       failed();
            c.fromPeriod = *k;
        }
        read.at = {F::RateChangeRate, i};
        DecimalRate r;
        if (!c.provident && texts.rateKind == RateKind::Lpr) {
            // The 方案's 基点 keep applying.
            if (!read.rate(which + "LPR", typed.rate, r) || !read.rateRange(which + "LPR加基点", r, lprPoints))
                return failed();
            c.rate = rateOf(r, lprPoints);
        } else {
            const std::string name = which + (c.provident ? "公积金贷款年利率" : "年利率");
            if (!read.rate(name, typed.rate, r) || !read.rateRange(name, r))
                return failed();
            c.rate = rateOf(r);
        }
        // The later row of a part at the same period holds.
        const auto same = std::find_if(t.rateChanges.begin(), t.rateChanges.end(), [&c](const RateChange& x) {
            return x.fromPeriod == c.fromPeriod && x.provident == c.provident;
        });
        // Replacing in place leaves at most one change per part and period, and the row kept is
        // that of the later entry.
        if (same != t.rateChanges.end())
            *same = c;
        else
            t.rateChanges.push_back(c);
    }
    // Rows may be typed in any order, but combinedSteps and the parts' runs take them by period.
    std::stable_sort(t.rateChanges.begin(), t.rateChanges.end(),
                     [](const RateChange& a, const RateChange& b) { return a.fromPeriod < b.fromPeriod; });
    t.effect = texts.effect;
    t.order = texts.order;
    terms = std::move(t);
    return true;
}

// Rows count from 0 and are shown from 1: row 0 with occurrence 3 reads "第1笔提前还款第3次".
std::string prepaymentName(const Prepayment& p)
{
    std::string name = "第" + std::to_string(p.row + 1) + "笔提前还款";
    if (p.occurrence > 0)
        name += "第" + std::to_string(p.occurrence) + "次";
    return name;
}

std::optional<std::int32_t> repricingPeriod(RepricingBasis basis, YearMonth first, std::int32_t year,
                                            std::int32_t periods)
{
    // Months counted from year 0, so a year before the loan gives a period below 2.
    const std::int64_t firstIndex = std::int64_t(first.year) * 12 + (first.month - 1);
    std::int64_t k = 0;
    if (basis == RepricingBasis::EveryJanuary) {
        // Counts months from the first payment, which is period 1. With a first payment in March
        // 2025, January 2026 is 10 months on, so period 11.
        k = std::int64_t(year) * 12 - firstIndex + 1;
    } else if (basis == RepricingBasis::EveryAnniversary) {
        // The year of the month before the first payment, taken as the drawdown. A first payment
        // in January 2025 gives 2024, so the year 2025 leads to period 13, January 2026.
        const std::int64_t drawYear = (firstIndex - 1) / 12;
        k = 12 * (std::int64_t(year) - drawYear) + 1;
    } else {
        return std::nullopt;
    }
    if (k < 2 || k > periods)
        return std::nullopt;
    return static_cast<std::int32_t>(k);
}

// A share that does not exist falls back to the whole loan's schedule, and null means nothing was
// built. The pointer leads into this outcome and lasts no longer than it.
const Schedule* ScenarioOutcome::shown(LoanShare share) const
{
    if (share == LoanShare::Commercial && commercial)
        return &commercial->schedule;
    if (share == LoanShare::Provident && provident)
        return &provident->schedule;
    return schedule ? &*schedule : nullptr;
}

ScenarioOutcome buildPlanRowByRow(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                                  const ScenarioTerms& terms, const std::string& sep)
{
    ScenarioOutcome out;
    out.plan = plan;
    out.mode = mode;
    // Refused by notice before any row is built, which bounds the work and memory of the runs.
    if (inputs.Periods > kMaxScenarioPeriods) {
        out.notice = "组合贷款和提前还款最多计算" + std::to_string(kMaxScenarioPeriods) + "期";
        return out;
    }
    try {
        if (mode == ScheduleMode::Exact)
            buildScenario<amortise::ExactRule>(out, inputs, figures, terms, sep);
        else
            buildScenario<amortise::CentsRule>(out, inputs, figures, terms, sep);
    } catch (const CalcError& e) {
        // Starting again from an empty outcome drops whatever was filled in before the throw.
        // Errors other than CalcError pass through to the caller.
        out = ScenarioOutcome();
        out.plan = plan;
        out.mode = mode;
        out.error = e.message();
    }
    return out;
}

ScenarioOutcome buildPlan(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                          const ScenarioTerms& terms, const std::string& sep)
{
    if (terms.keptWhole())
        return buildPlanRowByRow(plan, mode, inputs, figures, terms, sep);
    ScenarioOutcome out;
    out.plan = plan;
    out.mode = mode;
    // Just the main rate is handed on, so terms with anything more must have been caught by
    // keptWhole above.
    ScheduleOutcome plain = buildSchedule(plan, mode, inputs, figures, terms.rate);
    out.schedule = std::move(plain.schedule);
    out.error = std::move(plain.error);
    return out;
}

std::array<ScenarioOutcome, 2> buildPlans(ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                                          const ScenarioTerms& terms, const std::string& sep)
{
    return {buildPlan(Plan::EqualInstalment, mode, inputs, figures, terms, sep),
            buildPlan(Plan::Decreasing, mode, inputs, figures, terms, sep)};
}

// Balances fall differently in the two plans, so a prepayment can be too large for one and fit the
// other; then the result is null and the remaining plan can still be shown. When both refuse, the
// first stands for the pair, as a pointer into the caller's array.
const ScenarioOutcome* refusedByBoth(const std::array<ScenarioOutcome, 2>& plans)
{
    return plans[0].notice && plans[1].notice ? &plans[0] : nullptr;
}

}  // namespace CALC_ABI
}  // namespace calc
