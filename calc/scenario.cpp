// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/scenario.h"

#include <algorithm>
#include <cmath>

#include "calc/cents.h"
#include "calc/errors.h"
#include "calc/format.h"
#include "calc/parse.h"
#include "calc/plans.h"

namespace calc {
inline namespace CALC_ABI {

namespace {

constexpr double kHalfCent = 0.005;
// The highest annual rate the panel takes, in per cent.
constexpr int kMaxAnnualPercent = 36;
constexpr int kMaxRateDigits = 12;

std::int64_t powerOfTen(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Past this a rate field is out of range whatever is added to it; below it
// every sum fits 64 bits.
constexpr std::int64_t kMaxFieldPercent = 10'000;

bool fieldInBounds(DecimalRate r)
{
    const std::int64_t magnitude = r.mantissa < 0 ? -r.mantissa : r.mantissa;
    return magnitude / powerOfTen(r.scale) < kMaxFieldPercent;
}

// The exact annual rate a + b as numerator ÷ 10^scale; both within bounds.
struct RateSum {
    std::int64_t numerator = 0;
    int scale = 0;
};

RateSum rateSum(DecimalRate a, DecimalRate b)
{
    const int scale = std::max(a.scale, b.scale);
    return {a.mantissa * powerOfTen(scale - a.scale) + b.mantissa * powerOfTen(scale - b.scale), scale};
}

bool rateInRange(DecimalRate a, DecimalRate b)
{
    if (!fieldInBounds(a) || !fieldInBounds(b))
        return false;
    const RateSum sum = rateSum(a, b);
    return sum.numerator >= 0 && sum.numerator <= kMaxAnnualPercent * powerOfTen(sum.scale);
}

// Basis points as per cent: the same digits, two places further right.
DecimalRate basisPointsAsPercent(DecimalRate bp)
{
    return {bp.mantissa, bp.scale + 2};
}

// One payment after period `after` of a part, in the part's units.
template <typename Amount>
struct PartPayment {
    std::int32_t after = 0;
    Amount amount = 0;
};

// What one part did with each prepayment (in the order paid).
template <typename Amount>
struct PartResult {
    std::vector<Amount> available;  // the part's balance just before it
    std::vector<Amount> left;  // what exceeded the part, for the next part
};

struct LoanPart {
    Plan plan;
    std::int32_t periods;
    double rate;
    double loan;  // yuan
    std::int64_t loanCents;
    PrepaymentEffect effect;
};

template <typename Amount>
PartResult<Amount> newResult(std::size_t count)
{
    PartResult<Amount> r;
    r.available.assign(count, 0);
    r.left.assign(count, 0);
    return r;
}

// Exact mode: every amount extended, stored as double.
PartResult<double> exactPart(const LoanPart& p, const std::vector<PartPayment<double>>& pays,
                             std::vector<ScheduleRow>& rows)
{
    PartResult<double> result = newResult<double>(pays.size());
    const Extended rate = p.rate;
    const std::int64_t n = p.periods;
    double balance = p.loan;
    bool ended = false;
    bool shortened = false;
    // 等额法
    double payment = p.plan == Plan::EqualInstalment ? equalPaymentAt(Extended(p.loan), p.periods, p.rate) : 0;
    // 递减法: period j of a segment pays principalBase + (base − (j − 1) × principal) × rate.
    double base = p.loan;
    std::int64_t segmentStart = 0;
    Extended principalBase = p.plan == Plan::Decreasing ? divide(Extended(p.loan), Extended(p.periods)) : 0;
    double principal = storeDouble(principalBase);
    std::size_t next = 0;
    for (std::int64_t k = 1; k <= n && !ended; ++k) {
        ScheduleRow row;
        row.period = k;
        if (p.plan == Plan::EqualInstalment) {
            row.interest = storeDouble(Extended(balance) * rate);
            row.principal = storeDouble(Extended(payment) - Extended(row.interest));
            if (shortened && k < n && Extended(row.principal) >= Extended(balance) - kHalfCent) {
                row.principal = balance;
                row.payment = storeDouble(Extended(balance) + Extended(row.interest));
                balance = 0;
                ended = true;
            } else {
                row.payment = payment;
                balance = storeDouble(Extended(balance) - Extended(row.principal));
            }
        } else {
            const std::int64_t j = k - segmentStart;
            const Extended before = Extended(base) - Extended(j - 1) * Extended(principal);
            row.interest = storeDouble(before * rate);
            if (shortened && k < n && Extended(principal) >= before - kHalfCent) {
                row.principal = storeDouble(before);
                row.payment = storeDouble(before + before * rate);
                balance = 0;
                ended = true;
            } else {
                row.principal = principal;
                row.payment = storeDouble(principalBase + before * rate);
                balance = storeDouble(Extended(base) - Extended(j) * Extended(principal));
            }
        }
        if (k == n) {  // what is left is a rounding residue
            balance = 0;
            ended = true;
        }
        bool paid = false;
        for (; next < pays.size() && pays[next].after == k; ++next) {
            const double amount = pays[next].amount;
            result.available[next] = balance;
            if (amount == 0)  // nothing passed on to this part
                continue;
            if (balance == 0) {
                result.left[next] = amount;
            } else if (Extended(amount) >= Extended(balance) - kHalfCent) {
                row.prepayment = storeDouble(Extended(row.prepayment) + Extended(balance));
                result.left[next] = std::max(0.0, storeDouble(Extended(amount) - Extended(balance)));
                balance = 0;
                ended = true;
            } else {
                row.prepayment = storeDouble(Extended(row.prepayment) + Extended(amount));
                balance = storeDouble(Extended(balance) - Extended(amount));
                paid = true;
            }
        }
        if (paid && !ended) {
            const auto remaining = static_cast<std::int32_t>(n - k);
            if (p.effect == PrepaymentEffect::LowerPayment) {
                if (p.plan == Plan::EqualInstalment) {
                    payment = equalPaymentAt(Extended(balance), remaining, p.rate);
                } else {
                    principalBase = divide(Extended(balance), Extended(remaining));
                    principal = storeDouble(principalBase);
                }
            } else {
                shortened = true;
            }
            base = balance;
            segmentStart = k;
        }
        row.balance = balance;
        rows.push_back(row);
    }
    // Prepayments after the part ended pass on whole.
    for (; next < pays.size(); ++next)
        result.left[next] = pays[next].amount;
    return result;
}

using CentsRow = Schedule::CentsRow;

// Whole-cent mode: every amount integer cents.
PartResult<std::int64_t> centsPart(const LoanPart& p, const std::vector<PartPayment<std::int64_t>>& pays,
                                   std::vector<CentsRow>& rows)
{
    PartResult<std::int64_t> result = newResult<std::int64_t>(pays.size());
    const std::int64_t n = p.periods;
    std::int64_t balance = p.loanCents;
    bool ended = false;
    bool shortened = false;
    std::int64_t payment = 0;
    std::int64_t principal = 0;
    if (p.plan == Plan::EqualInstalment)
        payment = toCents(equalPaymentAt(Extended(p.loan), p.periods, p.rate));
    else
        principal = roundHalfAway(divide(Extended(p.loanCents), Extended(n)));
    std::size_t next = 0;
    for (std::int64_t k = 1; k <= n && !ended; ++k) {
        CentsRow row;
        row.interest = interestCents(balance, p.rate);
        const std::int64_t regular = p.plan == Plan::EqualInstalment ? payment - row.interest : principal;
        // The last period repays what is left; a principal that would go
        // past the balance repays just the balance (递减法, and 缩短年限).
        const bool last = k == n || (shortened && regular >= balance);
        if (last || (p.plan == Plan::Decreasing && p.loanCents > 0 && regular > balance))
            row.principal = balance;
        else
            row.principal = regular;
        ended = last;
        balance -= row.principal;
        row.payment = row.principal + row.interest;
        bool paid = false;
        for (; next < pays.size() && pays[next].after == k; ++next) {
            const std::int64_t amount = pays[next].amount;
            result.available[next] = balance;
            if (amount == 0)  // nothing passed on to this part
                continue;
            if (balance == 0) {
                result.left[next] = amount;
            } else if (amount >= balance) {
                row.prepayment += balance;
                result.left[next] = amount - balance;
                balance = 0;
                ended = true;
            } else {
                row.prepayment += amount;
                balance -= amount;
                paid = true;
            }
        }
        if (paid && !ended) {
            const auto remaining = static_cast<std::int32_t>(n - k);
            if (p.effect == PrepaymentEffect::LowerPayment) {
                if (p.plan == Plan::EqualInstalment)
                    payment = roundHalfAway(Extended(equalPaymentAt(Extended(balance), remaining, p.rate)));
                else
                    principal = roundHalfAway(divide(Extended(balance), Extended(remaining)));
            } else {
                shortened = true;
            }
        }
        row.balance = balance;
        rows.push_back(row);
    }
    for (; next < pays.size(); ++next)
        result.left[next] = pays[next].amount;
    return result;
}

}  // namespace

std::optional<DecimalRate> parseRate(const std::string& text, const std::string& sep)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    DecimalRate rate;
    int digits = 0;
    bool point = false;
    bool any = false;
    while (i < text.size()) {
        if (!point && !sep.empty() && text.compare(i, sep.size(), sep) == 0) {
            point = true;
            i += sep.size();
            continue;
        }
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        any = true;
        if (rate.mantissa != 0 || c != '0')
            ++digits;
        if (digits > kMaxRateDigits || (point && rate.scale >= kMaxRateDigits))
            return std::nullopt;
        rate.mantissa = rate.mantissa * 10 + (c - '0');
        if (point)
            ++rate.scale;
        ++i;
    }
    if (!any)
        return std::nullopt;
    if (negative)
        rate.mantissa = -rate.mantissa;
    return rate;
}

double monthlyRateOf(DecimalRate annual, DecimalRate added)
{
    if (!rateInRange(annual, added))
        return 0;
    const RateSum sum = rateSum(annual, added);
    if (sum.numerator == 0)
        return 0;
    // numerator ÷ (1200 × 10^scale) < 1, by long division in binary: 54
    // significant bits and a sticky remainder, then rounded to 53 bits, ties
    // to even. The remainder stays below the divisor (< 2^57), so doubling it
    // fits 64 bits.
    const auto divisor = static_cast<std::uint64_t>(powerOfTen(sum.scale)) * 1200;
    auto remainder = static_cast<std::uint64_t>(sum.numerator);
    std::uint64_t quotient = 0;
    int bits = 0;
    int exponent = 0;
    while (bits < 54) {
        remainder <<= 1;
        --exponent;
        std::uint64_t bit = 0;
        if (remainder >= divisor) {
            remainder -= divisor;
            bit = 1;
        }
        if (quotient == 0 && bit == 0)
            continue;
        quotient = quotient << 1 | bit;
        ++bits;
    }
    std::uint64_t mantissa = quotient >> 1;
    if ((quotient & 1) != 0 && (remainder != 0 || (mantissa & 1) != 0))
        ++mantissa;
    return std::ldexp(static_cast<double>(mantissa), exponent + 1);
}

namespace {

struct FieldReader {
    const std::string& sep;
    std::string& notice;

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
        const auto parsed = parseRate(text, sep);
        if (!parsed)
            return fail(name + "“" + text + "”不是有效的数");
        out = *parsed;
        return true;
    }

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

}  // namespace

bool readScenarioTerms(const ScenarioTexts& texts, const TLoanInputs& inputs, const TLoanFigures& figures,
                       const std::string& sep, ScenarioTerms& terms, std::string& notice)
{
    FieldReader read{sep, notice};
    ScenarioTerms t;
    if (texts.rateKind == RateKind::Annual) {
        DecimalRate annual;
        if (!read.rate("年利率", texts.annualRate, annual) || !read.rateRange("年利率", annual))
            return false;
        t.monthlyRate = monthlyRateOf(annual);
        t.rateText = "年利率 " + texts.annualRate + "%";
    } else if (texts.rateKind == RateKind::Lpr) {
        DecimalRate lpr;
        DecimalRate bp;
        if (!read.rate("LPR", texts.lpr, lpr) || !read.rate("基点", texts.basisPoints, bp) ||
            !read.rateRange("LPR加基点", lpr, basisPointsAsPercent(bp)))
            return false;
        t.monthlyRate = monthlyRateOf(lpr, basisPointsAsPercent(bp));
        t.rateText = "LPR " + texts.lpr + "% + " + texts.basisPoints + "基点";
    }
    if (texts.combined) {
        const std::string name = "公积金贷款金额";
        if (!read.amount(name, texts.providentAmount, t.providentAmount))
            return false;
        if (!(t.providentAmount > 0) || Extended(t.providentAmount) > Extended(figures.LoanAmount))
            return read.fail(name + "必须大于0且不超过贷款总额" + FormatAmount(Extended(figures.LoanAmount), sep) +
                             "元");
        DecimalRate rate;
        if (!read.rate("公积金贷款年利率", texts.providentRate, rate) || !read.rateRange("公积金贷款年利率", rate))
            return false;
        t.combined = true;
        t.providentRate = monthlyRateOf(rate);
        t.providentRateText = "公积金年利率 " + texts.providentRate + "%";
    }
    for (std::size_t i = 0; i < texts.prepayments.size(); ++i) {
        const std::string which = "第" + std::to_string(i + 1) + "笔提前还款的";
        Prepayment p;
        if (!read.integer(which + "期数", texts.prepayments[i].afterPeriod, p.afterPeriod))
            return false;
        if (inputs.Periods < 2)
            return read.fail("按揭期数少于2期，不能提前还款");
        if (p.afterPeriod < 1 || p.afterPeriod > inputs.Periods - 1)
            return read.fail(which + "期数必须在1到" + std::to_string(inputs.Periods - 1) + "之间");
        if (!read.amount(which + "金额", texts.prepayments[i].amount, p.amount))
            return false;
        if (!(p.amount > 0) || !isFinite(Extended(p.amount)))
            return read.fail(which + "金额必须大于0");
        t.prepayments.push_back(p);
    }
    t.effect = texts.effect;
    terms = std::move(t);
    return true;
}

struct ScenarioBuilder {
    // The prepayments in the order paid: by period, then as listed.
    static std::vector<std::size_t> order(const std::vector<Prepayment>& prepayments)
    {
        std::vector<std::size_t> index(prepayments.size());
        for (std::size_t i = 0; i < index.size(); ++i)
            index[i] = i;
        std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
            return prepayments[a].afterPeriod < prepayments[b].afterPeriod;
        });
        return index;
    }

    static Schedule wholeSchedule(Plan plan, ScheduleMode mode, double loan, std::int64_t loanCents, double rate)
    {
        Schedule s;
        s.plan_ = plan;
        s.mode_ = mode;
        s.whole_ = true;
        s.loan_ = loan;
        s.loanCents_ = loanCents;
        s.rate_ = rate;
        return s;
    }

    static Schedule fromRows(Schedule s, std::vector<ScheduleRow> rows)
    {
        Extended interest = 0;
        for (const ScheduleRow& r : rows) {
            interest += Extended(r.interest);
            s.hasPrepayments_ = s.hasPrepayments_ || r.prepayment != 0;
        }
        s.exactInterest_ = storeDouble(interest);
        s.periods_ = static_cast<std::int64_t>(rows.size());
        s.rows_ = std::move(rows);
        return s;
    }

    static Schedule fromRows(Schedule s, std::vector<CentsRow> rows)
    {
        Extended exact = 0;
        for (const CentsRow& r : rows) {
            s.interestCents_ = checkedAdd(s.interestCents_, r.interest);
            s.hasPrepayments_ = s.hasPrepayments_ || r.prepayment != 0;
            exact += Extended(r.interest);
        }
        s.exactInterest_ = storeDouble(exact / 100);
        s.paymentsCents_ = checkedAdd(s.loanCents_, s.interestCents_);
        s.periods_ = static_cast<std::int64_t>(rows.size());
        s.centsRows_ = std::move(rows);
        return s;
    }

    // The rows of both parts added period by period.
    static std::vector<ScheduleRow> sum(const std::vector<ScheduleRow>& a, const std::vector<ScheduleRow>& b)
    {
        std::vector<ScheduleRow> out(std::max(a.size(), b.size()));
        const auto add = [](double x, double y) { return storeDouble(Extended(x) + Extended(y)); };
        for (std::size_t i = 0; i < out.size(); ++i) {
            const ScheduleRow x = i < a.size() ? a[i] : ScheduleRow{};
            const ScheduleRow y = i < b.size() ? b[i] : ScheduleRow{};
            out[i] = {static_cast<std::int64_t>(i + 1), add(x.payment, y.payment), add(x.principal, y.principal),
                      add(x.interest, y.interest),      add(x.balance, y.balance), add(x.prepayment, y.prepayment)};
        }
        return out;
    }

    static std::vector<CentsRow> sum(const std::vector<CentsRow>& a, const std::vector<CentsRow>& b)
    {
        std::vector<CentsRow> out(std::max(a.size(), b.size()));
        for (std::size_t i = 0; i < out.size(); ++i) {
            const CentsRow x = i < a.size() ? a[i] : CentsRow{};
            const CentsRow y = i < b.size() ? b[i] : CentsRow{};
            out[i] = {x.payment + y.payment, x.principal + y.principal, x.interest + y.interest, x.balance + y.balance,
                      x.prepayment + y.prepayment};
        }
        return out;
    }

    struct Built {
        Schedule schedule;
        std::optional<Schedule> commercial, provident;
        std::optional<std::string> notice;
    };

    template <typename Amount, typename Row, typename RunPart, typename ToAmount, typename Format>
    static Built run(Plan plan, ScheduleMode mode, const TLoanInputs& in, const TLoanFigures& f, const ScenarioTerms& t,
                     const std::vector<Prepayment>& prepayments, RunPart runPart, ToAmount toAmount, Format format)
    {
        const std::vector<std::size_t> paidOrder = order(prepayments);
        std::vector<PartPayment<Amount>> pays;
        for (std::size_t i : paidOrder)
            pays.push_back({prepayments[i].afterPeriod, toAmount(prepayments[i].amount)});
        const double loan = static_cast<double>(f.LoanAmount);
        const std::int64_t loanCents = toCents(loan);
        const double providentLoan = t.combined ? t.providentAmount : 0;
        const std::int64_t providentCents = t.combined ? toCents(providentLoan) : 0;
        const double commercialLoan = storeDouble(Extended(loan) - Extended(providentLoan));
        const std::int64_t commercialCents = loanCents - providentCents;

        Built b;
        std::vector<Row> commercialRows;
        const LoanPart commercial{plan, in.Periods, t.monthlyRate, commercialLoan, commercialCents, t.effect};
        PartResult<Amount> first = runPart(commercial, pays, commercialRows);
        std::vector<Amount> available = std::move(first.available);
        std::vector<Amount> left = std::move(first.left);
        if (!t.combined) {
            b.schedule = fromRows(wholeSchedule(plan, mode, loan, loanCents, t.monthlyRate), std::move(commercialRows));
        } else {
            std::vector<PartPayment<Amount>> rest = pays;
            for (std::size_t i = 0; i < rest.size(); ++i)
                rest[i].amount = left[i];
            std::vector<Row> providentRows;
            const LoanPart provident{plan, in.Periods, t.providentRate, providentLoan, providentCents, t.effect};
            const PartResult<Amount> second = runPart(provident, rest, providentRows);
            for (std::size_t i = 0; i < rest.size(); ++i) {
                available[i] += second.available[i];
                left[i] = second.left[i];
            }
            b.schedule =
                fromRows(wholeSchedule(plan, mode, loan, loanCents, t.monthlyRate), sum(commercialRows, providentRows));
            b.commercial = fromRows(wholeSchedule(plan, mode, commercialLoan, commercialCents, t.monthlyRate),
                                    std::move(commercialRows));
            b.provident = fromRows(wholeSchedule(plan, mode, providentLoan, providentCents, t.providentRate),
                                   std::move(providentRows));
        }
        for (std::size_t i = 0; i < pays.size(); ++i) {
            if (left[i] >= (mode == ScheduleMode::Exact ? Amount(kHalfCent) : Amount(1))) {
                const Prepayment& p = prepayments[paidOrder[i]];
                b.notice = std::string(plan == Plan::EqualInstalment ? "等额法" : "递减法") + "：第" +
                           std::to_string(paidOrder[i] + 1) + "笔提前还款的金额" + format(pays[i].amount) + "元大于第" +
                           std::to_string(p.afterPeriod) + "期后的剩余本金" + format(available[i]) + "元";
                break;
            }
        }
        return b;
    }

    static Built build(Plan plan, ScheduleMode mode, const TLoanInputs& in, const TLoanFigures& f,
                       const ScenarioTerms& t, const std::vector<Prepayment>& prepayments, const std::string& sep)
    {
        if (mode == ScheduleMode::Exact) {
            return run<double, ScheduleRow>(
                plan, mode, in, f, t, prepayments, exactPart, [](double yuan) { return yuan; },
                [&sep](double yuan) { return FormatAmount(yuan, sep); });
        }
        return run<std::int64_t, CentsRow>(plan, mode, in, f, t, prepayments, centsPart, toCents,
                                           [&sep](std::int64_t cents) { return formatCents(cents, sep); });
    }
};

ScenarioOutcome buildScenario(Plan plan, ScheduleMode mode, const TLoanInputs& inputs, const TLoanFigures& figures,
                              const ScenarioTerms& terms, const std::string& sep)
{
    ScenarioOutcome out;
    if (inputs.Periods > kMaxScenarioPeriods) {
        out.notice = "组合贷款和提前还款最多计算" + std::to_string(kMaxScenarioPeriods) + "期";
        return out;
    }
    try {
        ScenarioBuilder::Built built =
            ScenarioBuilder::build(plan, mode, inputs, figures, terms, terms.prepayments, sep);
        if (built.notice) {
            out.notice = built.notice;
            return out;
        }
        Scenario s;
        s.schedule = std::move(built.schedule);
        s.commercial = std::move(built.commercial);
        s.provident = std::move(built.provident);
        if (!terms.prepayments.empty()) {
            const Schedule baseline = ScenarioBuilder::build(plan, mode, inputs, figures, terms, {}, sep).schedule;
            s.baselinePeriods = baseline.periods();
            const auto interest = [mode, &sep](const Schedule& x) {
                return mode == ScheduleMode::Exact ? x.totalTexts(sep)[2] : formatCents(x.totalInterestCents(), sep);
            };
            s.baselineInterestText = interest(baseline);
            s.interestSavedText =
                mode == ScheduleMode::Exact
                    ? FormatAmount(Extended(baseline.totalInterest()) - Extended(s.schedule.totalInterest()), sep)
                    : formatCents(baseline.totalInterestCents() - s.schedule.totalInterestCents(), sep);
            std::int32_t last = 0;
            for (const Prepayment& p : terms.prepayments)
                last = std::max(last, p.afterPeriod);
            if (last + 1 <= s.schedule.periods() && last + 1 <= baseline.periods()) {
                s.paymentPeriod = last + 1;
                s.baselinePaymentText = baseline.rowTexts(last + 1, sep)[1];
                s.paymentText = s.schedule.rowTexts(last + 1, sep)[1];
            }
        }
        out.scenario = std::move(s);
    } catch (const CalcError& e) {
        out.error = e.message();
    }
    return out;
}

std::string paymentMonth(int firstYear, int firstMonth, std::int64_t k)
{
    const std::int64_t index = std::int64_t(firstYear) * 12 + (firstMonth - 1) + (k - 1);
    const std::int64_t month = index % 12 + 1;
    return std::to_string(index / 12) + (month < 10 ? "-0" : "-") + std::to_string(month);
}

}  // namespace CALC_ABI
}  // namespace calc
