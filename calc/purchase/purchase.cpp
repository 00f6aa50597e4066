// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/purchase/purchase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/core/errors.h"
#include "calc/core/money.h"
#include "calc/core/parse.h"
#include "calc/core/plans.h"
#include "calc/core/solve.h"
#include "calc/core/wide.h"
#include "calc/purchase/purchasefields.h"
#include "calc/schedule/calendar.h"
#include "calc/schedule/rate.h"
#include "calc/schedule/text.h"

namespace calc {
// Works out what buying a home costs beside the loan: taxes and fees, the cash needed, and for two
// repayment plans the affordability, real rate, quoted rate and prepaying against investing.
// purchaseCost drives it: readFields turns the typed texts into Fields through a Reader that keeps
// the first failure, taxesAndFees totals the lines, then the per-plan steps fill a PlanCost and
// wordLines puts the result into words. The order matters, since whole cost needs the tax total
// and the words need the figures. Money is held as whole cents and rates as a mantissa and a
// decimal scale; the root searches work in floating point. purchaseRows later lays the finished
// result out as a table.
inline namespace CALC_ABI {

namespace {

// a × b ÷ c, rounded half away from zero; c > 0.
std::int64_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // The product goes through the wide type because two 64-bit factors, such as a large price and
    // a rate's mantissa, can pass 64 bits before the division brings the result back.
    return wideDivide(wideMul(a, b), c, true);
}

// A k of 0 or less gives 1. The result fits 64 bits up to k = 18, so a rate's scale has to stay
// below that, with room for the factor 100 its callers apply.
std::int64_t pow10(int k)
{
    std::int64_t p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// cents × rate %.
std::int64_t percentOf(std::int64_t cents, DecimalRate rate)
{
    // The rate is mantissa ÷ 10^scale per cent, so the divisor carries both the 100 and the scale.
    // For 1.5 %, held as {15, 1}, 1,000,000 cents give 1,000,000 × 15 ÷ 1000 = 15,000.
    return mulDiv(cents, rate.mantissa, 100 * pow10(rate.scale));
}

// The 增值税 in a price that includes it: price × r ÷ (1 + r).
std::int64_t taxWithin(std::int64_t cents, DecimalRate rate)
{
    // With r = m ÷ (100 × 10^scale), r ÷ (1 + r) becomes m ÷ (100 × 10^scale + m), which stays in
    // integers and rounds once. At 3 %, a price of 10,300 cents holds 10,300 × 3 ÷ 103 = 300 of
    // tax.
    return mulDiv(cents, rate.mantissa, 100 * pow10(rate.scale) + rate.mantissa);
}

// scale counts the decimals in whole: percent(20) is 20 %, percent(15, 1) is 1.5 %.
DecimalRate percent(std::int64_t whole, int scale = 0)
{
    return {whole, scale};
}

// The fields read one by one; the first that fails is the notice.
struct Reader {
    // A reference, so the separator's string has to outlive the reader.
    const std::string& sep;
    std::optional<std::string> notice;
    PurchaseField field = PurchaseField::None;

    // Later failures leave the first notice and its field alone, so callers may go on reading
    // after one. The false it returns lets rate and yuan end with a return of this call.
    bool fail(PurchaseField f, std::string text)
    {
        if (!notice) {
            notice = std::move(text);
            field = f;
        }
        return false;
    }
    // A per cent from 0 to most; empty gives none when allowed.
    bool rate(PurchaseField f, const std::string& name, const std::string& typed, std::optional<DecimalRate>& out,
              int most = 100, bool required = true)
    {
        const std::string text = readAsNumber(typed, sep);
        // A field that is not required passes when left empty and leaves out without a value;
        // users of such a field have to test it before reading it.
        if (text.empty()) {
            out.reset();
            return required ? fail(f, "没有输入" + name) : true;
        }
        const std::optional<DecimalRate> r = parseRate(text, sep);
        if (!r)
            return fail(f, name + "“" + typed + "”不是有效的数");
        // Both sides are compared at the rate's own scale, so no rounding decides. With most = 10,
        // a typed 10.5 is {105, 1} and 105 > 10 × 10 refuses it, while 10.0 is {100, 1} and
        // passes.
        if (r->mantissa < 0 || r->mantissa > most * pow10(r->scale))
            return fail(f, name + "必须在0%到" + std::to_string(most) + "%之间");
        out = r;
        return true;
    }
    // An amount of yuan, 0 or more; empty is none.
    bool yuan(PurchaseField f, const std::string& name, const std::string& typed, std::optional<std::int64_t>& out)
    {
        const std::string text = readAsNumber(typed, sep);
        const TypedAmount a = readAmount(text, sep);
        // Only a read amount goes on past the switch. Empty clears out and succeeds, while the two
        // failures leave out as it was and set the notice.
        switch (a.status) {
        case TypedAmount::Empty: out.reset(); return true;
        case TypedAmount::Invalid: return fail(f, name + "“" + typed + "”不是有效的数");
        case TypedAmount::TooLarge: return fail(f, name + "不能超过" + formatCents(kMaxTypedCents, sep) + "元");
        case TypedAmount::Read: break;
        }
        // Zero passes here; fields for which zero makes no sense are refused by readFields
        // afterwards.
        if (a.cents < 0)
            return fail(f, name + "不能小于0");
        out = a.cents;
        return true;
    }
};

std::string yuanText(std::int64_t cents, const std::string& sep)
{
    return formatCents(cents, sep) + " 元";
}

std::string rateText(DecimalRate r, const std::string& sep)
{
    return percentText(r, sep) + "%";
}

// value is a fraction, not a per cent. Scaled by 10,000 it counts hundredths of a per cent, which
// formatCents can write with two decimals: 0.04567 becomes 457 and shows as 4.57%.
std::string percentFigure(double value, const std::string& sep)
{
    // To 0.01 %, as a buyer compares rates.
    const std::int64_t hundredths = std::llround(value * 10000.0);
    return formatCents(hundredths, sep) + "%";
}

// The payment of a loan of cents at a monthly rate over periods: 等额法's,
// or 递减法's first; exact, in cents as shown.
std::int64_t paymentOf(Plan plan, std::int64_t cents, std::int32_t periods, double monthly)
{
    // The formulas work in yuan, hence the division by 100; shownCents brings the payment back to
    // cents. A payment that has no cents value counts as 0.
    const Extended loan = Extended(cents) / 100;
    if (plan == Plan::EqualInstalment)
        return Money::exact(Extended(equalPaymentAt(loan, periods, monthly))).shownCents().value_or(0);
    // The first 递减法 payment is an equal share of the principal plus a month's interest on the
    // whole loan. For 120,000 yuan over 120 periods at 0.005 that is 1,000 + 600 = 1,600.
    return Money::exact(loan / periods + loan * Extended(monthly)).shownCents().value_or(0);
}

// The largest loan (cents) whose payment shows no more than cap.
std::optional<std::int64_t> largestLoan(Plan plan, std::int64_t cap, std::int32_t periods, double monthly)
{
    // No room for a payment, or no periods, means no loan can be named; this also keeps 1 / n
    // below from dividing by zero.
    if (cap <= 0 || periods < 1)
        return std::nullopt;
    // From the formula the other way round, then to the cent.
    const long double r = monthly;
    const long double n = periods;
    // The decreasing plan's payment is loan × (1/n + r), so the loan is the cap divided by that
    // sum. A cap of 1,600 yuan with n = 120 and r = 0.005 gives 120,000.
    const long double yuan =
        plan == Plan::EqualInstalment ? annuityLoan(cap / 100.0L, r, n) : cap / 100.0L / (1 / n + r);
    // Written as a negation so that a NaN is refused as well as a value too large. Below the
    // bound, yuan × 100 fits in 64 bits.
    if (!(yuan < 1e15L))
        return std::nullopt;
    std::int64_t loan = static_cast<std::int64_t>(yuan * 100);
    // The formula knows nothing of the payment's rounding to cents, so its result is only a
    // starting point. The first loop steps down while the shown payment is above the cap. The
    // second climbs while one cent more still fits, as many neighbouring loans share a shown
    // payment: at 1/n + r near 0.0133, a cent of payment covers about 75 cents of loan.
    while (loan > 0 && paymentOf(plan, loan, periods, monthly) > cap)
        --loan;
    while (paymentOf(plan, loan + 1, periods, monthly) <= cap)
        ++loan;
    return loan;
}

// The monthly rate r at which 等额法's payment of loan over periods is
// payment; both in cents.
std::optional<double> rateOfPayment(std::int64_t loan, std::int64_t payment, std::int32_t periods)
{
    // The bracket grows until its top pays at least the payment: a quoted
    // 月供 far above the loan has a rate far above 100 % a month.
    long double highest = 1;
    // Doubling stops once highest reaches 1e6, so a payment no rate can match in that span does
    // not loop forever. Whether a rate is found is then left to annuityRate, whose empty result is
    // passed on.
    while (annuityPayment(loan, highest, periods) < payment && highest < 1e6L)
        highest *= 2;
    const std::optional<long double> r = annuityRate(loan, payment, periods, highest);
    return r ? std::optional<double>(static_cast<double>(*r)) : std::nullopt;
}

// The time of a schedule's line in months from the drawdown: by its days
// where the loan is dated.
double lineTime(const Schedule& s, const ScheduleRow& line)
{
    // 365 ÷ 12 days make a month here, so 365 days after the loan date is 12.0 and 31 days is
    // about 1.02. Dated times are therefore seldom whole numbers, which internalRate has to allow
    // for.
    if (s.dates() && line.date)
        return static_cast<double>(daysBetween(s.dates()->loanDate, *line.date)) / (365.0 / 12.0);
    // An undated prepayment after period k is paid with it.
    return static_cast<double>(line.period);
}

// One prepayment: time in months from the drawdown, the amount and its 违约金 both in cents.
struct Prepaid {
    double time = 0;
    std::int64_t cents = 0;
    std::int64_t penalty = 0;
};

// The prepayments a schedule pays, with their times and 违约金.
std::vector<Prepaid> prepaidOf(const Schedule& s, std::optional<DecimalRate> penaltyRate,
                               std::optional<std::int64_t> penaltyYears)
{
    std::vector<Prepaid> out;
    for (std::int64_t i = 0; i < s.lineCount(); ++i) {
        const ScheduleRow line = s.line(i);
        // The amount is taken as shown, to the cent. Lines that pay nothing ahead, or whose amount
        // has no cents value, are passed over.
        const std::int64_t cents = line.prepayment.shownCents().value_or(0);
        if (cents <= 0)
            continue;
        Prepaid p{lineTime(s, line), cents, 0};
        if (line.prepaymentLine && !s.dates())
            p.time = static_cast<double>(line.period - 1);
        // The limit is inclusive: with 3 years, a prepayment at month 36 still bears the 违约金 and
        // one at 36.5 does not. With no years typed there is no time limit, and with no rate the
        // penalty stays 0.
        const bool within = !penaltyYears || p.time <= static_cast<double>(*penaltyYears * 12);
        if (penaltyRate && within)
            p.penalty = percentOf(cents, *penaltyRate);
        out.push_back(p);
    }
    return out;
}

// What prepaying changes each period: the payment it saves (baseline less
// actual, to the baseline's end), and the money it takes.
struct Lead {
    std::vector<long double> saved;  // yuan, period 1 first
    std::vector<Prepaid> prepaid;
};

// Runs over the baseline's periods. Once the prepaid loan has ended its payment counts as 0, so
// the baseline's whole payment is saved. Both schedules are read period by period, which is why
// prepayOrInvest asks first that both are tabulated.
Lead leadOf(const Schedule& actual, const Schedule& baseline, std::vector<Prepaid> prepaid)
{
    Lead out{{}, std::move(prepaid)};
    for (std::int64_t k = 1; k <= baseline.periods(); ++k) {
        const long double with = k <= actual.periods() ? actual.payment(k).yuan() : 0;
        out.saved.push_back(baseline.payment(k).yuan() - with);
    }
    return out;
}

// At the loan's end (the baseline's last period): each saved payment
// invested at monthly rate i, less what the same money (and the 违约金)
// would have made invested. Yuan.
long double prepayingLead(const Lead& lead, long double i)
{
    long double sum = 0;
    // Each pass lets the sum so far earn one month and adds the next saving, so the last saving
    // earns nothing. Savings of 100, 100, 100 at i = 0.01 run 100, 201, 303.01.
    for (const long double d : lead.saved)
        sum = sum * (1 + i) + d;
    const long double end = static_cast<long double>(lead.saved.size());
    // A prepayment made at month t would have been invested for end − t months. t may be a
    // fraction for a dated loan, so this needs a power where the savings above could use whole
    // steps.
    for (const Prepaid& p : lead.prepaid)
        sum -= (p.cents + p.penalty) / 100.0L * std::pow(1 + i, end - p.time);
    return sum;
}

std::string homeCountName(HomeCount c)
{
    switch (c) {
    case HomeCount::First: return "首套";
    case HomeCount::Second: return "二套";
    case HomeCount::ThirdOrMore: return "三套及以上";
    }
    // Reached only by a value outside the enumerators; the name is then empty.
    return {};
}

}  // namespace

// Finds the rate per unit of time at which the discounted flows sum to zero. Each pair is a time
// and a signed amount; times are expected to be 0 or more, as steps are counted from 0. No value
// comes back when the rate is not bracketed between −50 % and 100 % per unit. realRate passes
// months, so it gets a monthly rate.
std::optional<double> internalRate(const std::vector<std::pair<double, double>>& flows)
{
    bool positive = false, negative = false;
    for (const auto& [t, amount] : flows) {
        positive = positive || amount > 0;
        negative = negative || amount < 0;
    }
    // Flows of one sign cannot sum to zero at a finite rate, and an empty list ends here too.
    if (!positive || !negative)
        return std::nullopt;
    std::vector<std::pair<double, double>> sorted = flows;
    // The steps below are differences between neighbouring times and the discount factor is
    // carried from flow to flow, so the order by time is required. The caller's list is left as it
    // was.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Discounted in time order, a whole period a multiplication (a power
    // for each flow cost a long loan a tenth of a second). The steps between
    // the flows are the same at every rate tried: found once. A dated loan's
    // steps are a few lengths of days over and over: each length's power is
    // taken once per rate.
    struct Step {
        int whole;  // the periods of a whole step, else -1
        int fraction;  // else the index of its length
        double amount;
    };
    std::vector<Step> steps;
    std::vector<long double> lengths;
    steps.reserve(sorted.size());
    long double at = 0;
    for (const auto& [t, amount] : sorted) {
        const long double step = static_cast<long double>(t) - at;
        // A step longer than 64 goes the way of the fractions, so that no flow needs a long run of
        // multiplications. Two flows at the same time give a step of 0, which discounts nothing
        // further.
        const bool whole = step == std::floor(step) && step <= 64;
        int fraction = -1;
        if (!whole) {
            // Finds the length's index, or the list's size when it is new, which is just the index
            // push_back then gives it.
            fraction = static_cast<int>(std::find(lengths.begin(), lengths.end(), step) - lengths.begin());
            if (fraction == static_cast<int>(lengths.size()))
                lengths.push_back(step);
        }
        steps.push_back({whole ? static_cast<int>(step) : -1, fraction, amount});
        at = t;
    }
    std::vector<long double> powers(lengths.size());
    // factor is the discount from time 0 to the current flow and is built up step by step. For
    // flows at 0, 1 and 3 it is 1, then v, then v³. powers is shared between calls and refilled
    // for the rate at hand before it is used.
    const auto npv = [&steps, &lengths, &powers](long double r) {
        const long double v = 1 / (1 + r);
        for (std::size_t i = 0; i < lengths.size(); ++i)
            powers[i] = std::pow(v, lengths[i]);
        long double sum = 0, factor = 1;
        for (const Step& s : steps) {
            if (s.whole >= 0)
                for (int k = 0; k < s.whole; ++k)
                    factor *= v;
            else
                factor *= powers[static_cast<std::size_t>(s.fraction)];
            sum += s.amount * factor;
        }
        return sum;
    };
    long double lo = -0.5L, hi = 1.0L;
    const long double atLo = npv(lo), atHi = npv(hi);
    // At −0.5 v is 2, so a long loan's sum can overflow; a sum that is not finite cannot steer the
    // search. Ends of the same sign do not bracket a root.
    if (!std::isfinite(atLo) || !std::isfinite(atHi) || (atLo > 0) == (atHi > 0))
        return std::nullopt;
    // The last argument gives the direction of the crossing. For a loan, money comes first and is
    // repaid later, so the sum is below zero at a low rate and rises with it.
    return static_cast<double>(bisect(npv, lo, hi, 100, atLo < 0));
}

namespace {

// A plan's figures past 64 bits of cents leave its sums unsaid.
std::optional<std::int64_t> bounded(const std::optional<std::int64_t>& cents)
{
    return cents && std::llabs(*cents) <= kMaxTypedCents * 100 ? cents : std::nullopt;
}

// 购房成本's fields as read; a field refused leaves its notice in the reader.
struct Fields {
    std::optional<DecimalRate> third, vat, city, education, local, incomeTax, agency, limit, invest, penaltyRate;
    std::optional<std::int64_t> sellerPrice, maintenance, appraisal, other, income, debts, lenderFee, yearlyFee, quoted;
    std::optional<std::int64_t> penaltyYears;
    std::optional<std::int64_t> originalDeedTax, renovation, sellerInterest;
    std::optional<DecimalRate> developerVat;
    std::optional<std::int64_t> taxBase, registration, transaction;
};

Fields readFields(const PurchaseTexts& t, Reader& read, const std::string& sep)
{
    Fields x;
    // The names bind by position to the members of Fields and write straight into x. A member
    // added or moved there has to be added or moved here and in taxesAndFees alike; a swap of two
    // members of the same type would still compile.
    auto& [third, vat, city, education, local, incomeTax, agency, limit, invest, penaltyRate, sellerPrice, maintenance,
           appraisal, other, income, debts, lenderFee, yearlyFee, quoted, penaltyYears, originalDeedTax, renovation,
           sellerInterest, developerVat, taxBase, registration, transaction] = x;
    using F = PurchaseField;
    const bool resale = t.kind == HomeKind::Resale;
    // Fields that do not apply to the chosen home are not read, so a bad text left in one of them
    // raises no notice. The reading order decides which notice the user sees when several fields
    // are wrong.
    if (t.count == HomeCount::ThirdOrMore)
        read.rate(F::ThirdHomeDeedRate, "三套及以上住房的契税税率", t.thirdHomeDeedRate, third, 10);
    if (resale) {
        read.rate(F::VatRate, "增值税征收率", t.vatRate, vat, 20);
        read.rate(F::CityTaxRate, "城市维护建设税税率", t.cityTaxRate, city, 10);
        read.rate(F::EducationRate, "教育费附加费率", t.educationRate, education, 10);
        read.rate(F::LocalEducationRate, "地方教育附加费率", t.localEducationRate, local, 10);
        read.yuan(F::SellerPrice, "原购价", t.sellerPrice, sellerPrice);
        read.yuan(F::OriginalDeedTax, "原契税", t.originalDeedTax, originalDeedTax);
        read.yuan(F::Renovation, "装修费用", t.renovation, renovation);
        read.yuan(F::SellerInterest, "贷款利息", t.sellerInterest, sellerInterest);
        read.rate(F::IncomeTaxRate, "个人所得税核定税率", t.incomeTaxRate, incomeTax, 10);
    } else {
        read.yuan(F::Maintenance, "专项维修资金", t.maintenancePerSquareMetre, maintenance);
        read.rate(F::DeveloperVatRate, "开发商增值税税率", t.developerVatRate, developerVat, 20);
    }
    read.yuan(F::TaxBase, "计税价格", t.taxBase, taxBase);
    // yuan accepts 0, so amounts that must be positive are checked once more here and below. The
    // income is the important one, as affordability divides by it.
    if (taxBase && *taxBase == 0)
        read.fail(F::TaxBase, "计税价格必须大于0");
    read.yuan(F::RegistrationFee, "不动产登记费", t.registrationFee, registration);
    read.yuan(F::TransactionFee, "交易手续费", t.transactionFee, transaction);
    // The false makes the field optional: without a 中介费率 there is no such line.
    read.rate(F::AgencyRate, "中介费率", t.agencyRate, agency, 10, false);
    read.yuan(F::AppraisalFee, "评估费", t.appraisalFee, appraisal);
    read.yuan(F::OtherFees, "其他费用", t.otherFees, other);
    read.yuan(F::Income, "月收入", t.income, income);
    if (income && *income == 0)
        read.fail(F::Income, "月收入必须大于0");
    read.yuan(F::OtherDebts, "其他月还款", t.otherDebts, debts);
    read.rate(F::Limit, "月供收入比上限", t.limit, limit);
    if (limit && limit->mantissa == 0)
        read.fail(F::Limit, "月供收入比上限必须大于0%");
    read.yuan(F::LenderFee, "放款时付给银行的费用", t.lenderFee, lenderFee);
    read.yuan(F::YearlyLenderFee, "每年付给银行的费用", t.yearlyLenderFee, yearlyFee);
    read.yuan(F::QuotedPayment, "银行报的月供", t.quotedPayment, quoted);
    if (quoted && *quoted == 0)
        read.fail(F::QuotedPayment, "银行报的月供必须大于0");
    read.rate(F::InvestReturn, "年化收益率", t.investReturn, invest, 100, false);
    read.rate(F::PenaltyRate, "违约金比例", t.penaltyRate, penaltyRate, 20, false);
    // An empty text means no limit in years. parseInteger throws on a text it cannot read, and the
    // catch turns that into a notice like the other fields'.
    if (const std::string years = readAsNumber(t.penaltyYears, sep); !years.empty()) {
        try {
            const std::int32_t y = parseInteger(years);
            if (y < 1 || y > 100)
                read.fail(F::PenaltyYears, "违约金的年限必须在1到100之间");
            penaltyYears = y;
        } catch (const CalcError&) {
            read.fail(F::PenaltyYears, "违约金的年限“" + t.penaltyYears + "”不是有效的整数");
        }
    }

    return x;
}

// Taxes and fees: each line, what the buyer bears of them, the cash.
void taxesAndFees(PurchaseCost& out, const Evaluation& e, const PurchaseTexts& t, const Fields& x,
                  const std::string& sep)
{
    const auto& [third, vat, city, education, local, incomeTax, agency, limit, invest, penaltyRate, sellerPrice,
                 maintenance, appraisal, other, income, debts, lenderFee, yearlyFee, quoted, penaltyYears,
                 originalDeedTax, renovation, sellerInterest, developerVat, taxBase, registration, transaction] = x;
    using F = PurchaseField;
    const bool resale = t.kind == HomeKind::Resale;
    // Taxes.
    // The taxes are of the 计税价格 where one is typed, else of the price.
    const std::int64_t base = taxBase.value_or(out.price);
    const std::string priceName = taxBase ? "计税价格" : "成交价";
    std::int64_t vatCents = 0, surcharges = 0;
    // The order follows the dependencies: 增值税 first, its surcharges from it, then 个人所得税 and 契税 on
    // what the price is without it. A base of 1,030,000 yuan at 3 % holds 30,000 of 增值税, so the
    // later taxes are of 1,000,000.
    if (resale) {
        if (t.holding == Holding::UnderTwoYears) {
            vatCents = taxWithin(base, *vat);
            out.lines.push_back({"增值税",
                                 "持有不满2年，征收率 " + rateText(*vat, sep) + "（2026年1月1日起；价税分离）",
                                 vatCents, true});
            for (const auto& [name, rate] : {std::pair<const char*, DecimalRate>{"城市维护建设税", *city},
                                             {"教育费附加", *education},
                                             {"地方教育附加", *local}}) {
                out.lines.push_back({name, "增值税的 " + rateText(rate, sep), percentOf(vatCents, rate), true});
                // The sum is kept because the gain below deducts the surcharges as well.
                surcharges += out.lines.back().cents;
            }
        } else {
            out.lines.push_back({"增值税", "持有满2年，免征（2026年1月1日起）", 0, true});
        }
        // 个人所得税 is of the 转让收入, the price without its 增值税.
        const std::int64_t proceeds = base - vatCents;
        const std::string without = vatCents > 0 ? "不含增值税的" + priceName : priceName;
        // Both conditions are needed; five years alone, or an only home alone, is still taxed.
        const bool exempt = t.holding == Holding::FiveYearsOrMore && t.onlyHome;
        if (exempt) {
            // The exemption comes first, then the gain if the original price is known, else the
            // assessed rate on the whole proceeds.
            out.lines.push_back({"个人所得税", "满五唯一，免征", 0, true});
        } else if (sellerPrice) {
            // 20 % of what is left after the original price and the costs
            // the rule deducts; a sale at a loss pays none.
            std::string deducted = priceName + (vatCents > 0 ? "减增值税及附加、原购价" : "减原购价");
            // With proceeds of 1,000,000 yuan, surcharges of 3,600 and an original price of
            // 800,000, the gain is 196,400 and the tax 39,280.
            std::int64_t gain = proceeds - surcharges - *sellerPrice;
            for (const auto& [name, amount] :
                 {std::pair<const char*, const std::optional<std::int64_t>&>{"原契税", originalDeedTax},
                  {"装修费用", renovation},
                  {"贷款利息", sellerInterest}})
                if (amount && *amount > 0) {
                    // The wording and the sum are changed together, so the line names just the
                    // costs that were deducted.
                    deducted += std::string("、") + name;
                    gain -= *amount;
                }
            if (gain > 0)
                out.lines.push_back({"个人所得税", "所得的 20%（" + deducted + "，" + yuanText(gain, sep) + "）",
                                     percentOf(gain, percent(20)), true});
            else
                out.lines.push_back({"个人所得税", "所得的 20%：" + deducted + "后没有所得，不征", 0, true});
        } else {
            out.lines.push_back({"个人所得税", "核定，" + without + "的 " + rateText(*incomeTax, sep),
                                 percentOf(proceeds, *incomeTax), true});
        }
    }
    // 契税, of the price without the 增值税 paid in it: the seller's, or in a
    // new home's price the developer's.
    {
        // vatCents is 0 for a new home and for a resale held two years or more, so nothing is
        // taken off then. A new home's price has the developer's tax taken out instead: at 9 %,
        // 1,090,000 yuan leaves 1,000,000.
        std::int64_t deedBase = base - vatCents;
        std::string developerPart;
        if (!resale && developerVat && developerVat->mantissa > 0) {
            deedBase = base - taxWithin(base, *developerVat);
            developerPart = "，不含开发商增值税 " + rateText(*developerVat, sep);
        }
        // Exactly 140 ㎡ counts as the smaller size.
        const bool large = e.inputs.Area > 140;
        // 1 % stands for a first or second home of up to 140 ㎡; the branches replace it with 1.5
        // %, 2 % or the typed rate. For a third home the size plays no part, so it is left out of
        // the wording too.
        DecimalRate rate = percent(1);
        if (t.count == HomeCount::First && large)
            rate = percent(15, 1);
        else if (t.count == HomeCount::Second && large)
            rate = percent(2);
        else if (t.count == HomeCount::ThirdOrMore)
            rate = *third;
        const std::string size = t.count == HomeCount::ThirdOrMore ? "" : large ? "，140 ㎡以上" : "，140 ㎡及以下";
        // 契税 is worked out last, because it needs vatCents, but is listed first.
        out.lines.insert(out.lines.begin(),
                         CostLine{"契税",
                                  homeCountName(t.count) + size + " " + rateText(rate, sep) + "（2024年12月1日起" +
                                      (taxBase ? "，按计税价格" : "") + developerPart + "）",
                                  percentOf(deedBase, rate), false});
    }
    if (!resale && maintenance) {
        // The rate is per square metre, so the area can carry the product past the largest amount
        // even when the typed figure is within it. That is refused with a notice at the field.
        const std::optional<std::int64_t> fund =
            Money::exact(Extended(*maintenance) / 100 * Extended(e.inputs.Area)).shownCents();
        if (!fund || std::llabs(*fund) > kMaxTypedCents) {
            out.notice = "专项维修资金（每平方米 " + yuanText(*maintenance, sep) + " × 面积）超过 " +
                         yuanText(kMaxTypedCents, sep) + "，无法计算";
            out.field = F::Maintenance;
            return;
        }
        out.lines.push_back({"专项维修资金", formatCents(*maintenance, sep) + " 元/㎡", *fund, false});
    }
    // 中介费 is of the price itself, even where a 计税价格 is typed for the taxes.
    if (agency)
        out.lines.push_back({"中介费", "成交价的 " + rateText(*agency, sep), percentOf(out.price, *agency), false});
    if (appraisal)
        out.lines.push_back({"评估费", "", *appraisal, false});
    if (registration)
        out.lines.push_back({"不动产登记费", "", *registration, false});
    if (transaction)
        out.lines.push_back({"交易手续费", "", *transaction, false});
    if (other)
        out.lines.push_back({"其他费用", "", *other, false});
    // The seller's taxes count towards the buyer's total when the buyer has agreed to pay them;
    // otherwise they are listed but left out of the sum.
    for (const CostLine& line : out.lines)
        if (!line.seller || t.buyerPaysSellerTaxes)
            out.taxesAndFees += line.cents;
    out.cash = out.downPayment + out.taxesAndFees;
}

// Affordability: the payment against the income, the largest loan it carries.
void affordability(PlanCost& c, Plan plan, const Evaluation& e, const PlanFigures& f, const Fields& x,
                   const std::string& sep)
{
    const auto& income = x.income;
    const auto& debts = x.debts;
    const auto& limit = x.limit;
    // Without a payment within bounds the rest is skipped and the plan shows no affordability.
    if (f.highestPayment)
        c.payment = bounded(f.highestPayment->shownCents());
    if (income && c.payment) {
        const std::int64_t owed = *c.payment + debts.value_or(0);
        // Scaled by 10,000 the quotient counts hundredths of a per cent: 6,000 yuan owed on 15,000
        // of income gives 4,000, shown as 40.00%.
        c.ratio = formatCents(mulDiv(owed, 10000, *income), sep) + "%";
        // Compares by cross-multiplication, not by the rounded ratio: 50.004 % shows as 50.00% and
        // is still over a limit of 50 %. Exactly at the limit is within it.
        c.withinLimit = wideCompare(wideMul(owed, 100 * pow10(limit->scale)), wideMul(limit->mantissa, *income)) <= 0;
        // What the income leaves for the loan. 15,000 yuan at 50 % with 1,000 of other debts
        // leaves 6,500. Large debts make it negative, and largestLoan then gives none.
        const std::int64_t cap =
            wideDivide(wideMul(*income, limit->mantissa), 100 * pow10(limit->scale), false) - debts.value_or(0);
        // A combined loan keeps its provident part; the commercial part
        // takes what the income leaves.
        std::int64_t fixed = 0, fixedPayment = 0;
        if (e.terms.combined) {
            fixed = e.terms.providentAmount;
            fixedPayment = paymentOf(plan, fixed, e.inputs.Periods, e.terms.providentRate.monthly);
        }
        c.largestLoan = largestLoan(plan, cap - fixedPayment, e.inputs.Periods, e.terms.rate.monthly);
        // largestLoan was asked about the commercial part alone; the provident part is put back so
        // that the figure is the whole loan.
        if (c.largestLoan)
            *c.largestLoan += fixed;
        const std::string share = "月供收入比 " + c.ratio + "（上限 " + rateText(*limit, sep) + "，" +
                                  (c.withinLimit ? "未超过" : "超过了") + "）";
        // Ratio is the loan's share of the price in tenths. At 7, a loan of 700,000 yuan implies a
        // price of 1,000,000 and 300,000 down. The test keeps the division from a zero.
        if (c.largestLoan && e.inputs.Ratio > 0) {
            c.impliedPrice = mulDiv(*c.largestLoan, 10, e.inputs.Ratio);
            c.impliedDownPayment = *c.impliedPrice - *c.largestLoan;
            c.affordability = share + "；这份收入按本方案首期的年利率可承担的最大贷款 " +
                              yuanText(*c.largestLoan, sep) + "，按 " + std::to_string(e.inputs.Ratio) +
                              " 成对应房价 " + yuanText(*c.impliedPrice, sep) + "、首付 " +
                              yuanText(*c.impliedDownPayment, sep);
        } else {
            c.affordability = share + "；扣除其他月还款后，这份收入承担不了贷款";
        }
    }
}

// 实际年化利率 from the loan's cash flows, fees to the lender included.
void realRate(PlanCost& c, const Schedule& s, std::int64_t loan, const Fields& x, const std::string& sep)
{
    const auto& lenderFee = x.lenderFee;
    const auto& yearlyFee = x.yearlyFee;
    {
        // Seen from the borrower: the loan comes in at time 0, less the fee paid at once, and what
        // is paid later is negative. A fee up front therefore lowers the first flow and raises the
        // rate.
        std::vector<std::pair<double, double>> flows{{0.0, (loan - lenderFee.value_or(0)) / 100.0}};
        for (std::int64_t i = 0; i < s.lineCount(); ++i) {
            const ScheduleRow line = s.line(i);
            const double paid = line.payment.yuan() + line.prepayment.yuan();
            if (paid != 0)
                flows.emplace_back(lineTime(s, line), -paid);
            // The yearly fee falls on each twelfth period. Separate prepayment lines are passed
            // over since they carry a period number too, and the fee would otherwise be counted
            // twice.
            if (yearlyFee && !line.prepaymentLine && line.period % 12 == 0)
                flows.emplace_back(lineTime(s, line), -*yearlyFee / 100.0);
        }
        // The rate is monthly. 0.4 % a month is shown as 4.80% nominal and, compounded over twelve
        // months, as 4.91%.
        if (const std::optional<double> r = internalRate(flows)) {
            c.nominalRate = percentFigure(*r * 12, sep);
            c.compoundRate = percentFigure(std::pow(1 + *r, 12) - 1, sep);
        } else {
            c.rateNote = "这些现金流没有内部收益率";
        }
    }
}

// 反推利率: the rate a quoted 月供 implies.
void quotedRate(PlanCost& c, Plan plan, const Evaluation& e, std::int64_t loan, const Fields& x, const std::string& sep)
{
    const auto& quoted = x.quoted;
    // 反推利率.
    if (quoted) {
        std::optional<double> monthly;
        if (plan == Plan::EqualInstalment) {
            // 递减法's first payment is loan ÷ n + loan × r, so the rate follows without a search:
            // 1,600 yuan on 120,000 over 120 periods gives (1,600 − 1,000) ÷ 120,000 = 0.005, or
            // 6% a year. The condition asks that the payment covers the principal's share, without
            // which the rate would be negative.
            monthly = rateOfPayment(loan, *quoted, e.inputs.Periods);
        } else if (wideCompare(wideMul(*quoted, e.inputs.Periods), wideMul(loan, 1)) >= 0) {
            monthly = (*quoted / 100.0L - loan / 100.0L / e.inputs.Periods) / (loan / 100.0L);
        }
        c.impliedRate =
            monthly ? percentFigure(*monthly * 12, sep)
                    : "月供 " + yuanText(*quoted, sep) + " 在" + std::to_string(e.inputs.Periods) + "期内还不清贷款";
    }
}

// Prepaying against investing, with the 违约金 and the break-even return;
// base is the same loan without the prepayments.
void prepayOrInvest(PlanCost& c, const Schedule& s, const Schedule& base, const PlanFigures& f, const Fields& x,
                    const std::string& sep)
{
    const auto& invest = x.invest;
    {
        const std::vector<Prepaid> prepaid = prepaidOf(s, x.penaltyRate, x.penaltyYears);
        std::int64_t amount = 0, penalties = 0;
        for (const Prepaid& one : prepaid) {
            amount += one.cents;
            penalties += one.penalty;
        }
        c.penalties = penalties;
        // Set even when no return is typed, since wordLines shows the saving after 违约金 by itself.
        c.netSaving = f.interestSaved.shownCents().value_or(0) - penalties;
        if (invest && base.tabulated() && s.tabulated()) {
            // The yearly return is spread evenly over twelve months, not compounded: 3 % becomes
            // 0.0025.
            const long double i = invest->mantissa / (100.0L * pow10(invest->scale)) / 12;
            const Lead made = leadOf(s, base, prepaid);
            const long double lead = prepayingLead(made, i);
            const std::int64_t leadCents = std::llround(static_cast<double>(lead * 100));
            std::string text = "按年化收益率 " + rateText(*invest, sep) + "，提前还款 " + yuanText(amount, sep);
            if (penalties > 0)
                text += "（违约金 " + yuanText(penalties, sep) + "）";
            text += leadCents >= 0 ? "到期比理财多 " + yuanText(leadCents, sep)
                                   : "到期比理财少 " + yuanText(-leadCents, sep);
            // The return at which both come out the same.
            const long double at0 = prepayingLead(made, 0);
            const long double at100 = prepayingLead(made, 1.0L / 12);
            if (at0 <= 0) {
                text += "；违约金不少于省下的利息，提前还款不划算";
            } else if (at100 > 0) {
                text += "；收益率在100%以内，提前还款都更划算";
            } else {
                // Prepaying leads below the break-even return.
                const long double monthly =
                    bisect([&made](long double i) { return -prepayingLead(made, i); }, 0, 1.0L / 12, 100, true);
                c.breakEvenReturn = static_cast<double>(monthly * 12);
                c.breakEven = percentFigure(*c.breakEvenReturn, sep);
                text += "；收益率高于 " + c.breakEven + " 时理财更划算";
            }
            c.prepaying = text;
        }
    }
}

// Every line in the words the window shows it, and the exports write them.
void wordLines(PurchaseCost& out, const PurchaseTexts& t, bool built, const std::string& sep)
{
    // Settled before the lines are put into words, so that the text and the table speak of the
    // same payer.
    for (CostLine& line : out.lines)
        line.sellerBears = line.seller && !t.buyerPaysSellerTaxes;
    out.cashLine = "购房时需准备的现金：" + yuanText(out.cash, sep) + "（首付 " + yuanText(out.downPayment, sep) +
                   " + 税费 " + yuanText(out.taxesAndFees, sep) + "）";
    if (!built)
        out.loanNote = "方案未应用：只算税费和现金，不算各种还款方式。";
    std::string text = "购房成本：房价 " + yuanText(out.price, sep) + "，首付 " + yuanText(out.downPayment, sep);
    for (const CostLine& line : out.lines)
        text += "；" + line.name + " " + yuanText(line.cents, sep) + line.whose();
    text += "；税费合计 " + yuanText(out.taxesAndFees, sep) + "。" + out.cashLine + "。";
    // Index 0 is 等额法 and 1 is 递减法, as purchaseCost fills them; the two loops have to agree.
    for (std::size_t p = 0; p < 2; ++p) {
        PlanCost& c = out.plans[p];
        std::vector<std::string> parts;
        if (c.wholeCost)
            parts.push_back("房屋总成本（房价、税费、利息）" + yuanText(*c.wholeCost, sep));
        if (!c.affordability.empty())
            parts.push_back(c.affordability);
        if (!c.nominalRate.empty())
            parts.push_back("实际年化利率 " + c.nominalRate + "（按复利 " + c.compoundRate + "）");
        else if (!c.rateNote.empty())
            parts.push_back(c.rateNote);
        if (!c.impliedRate.empty())
            parts.push_back("银行报的月供对应年利率 " + c.impliedRate);
        // penalties and netSaving are set together in prepayOrInvest, so the test of one covers
        // the other.
        if (c.penalties && *c.penalties > 0)
            parts.push_back("违约金 " + yuanText(*c.penalties, sep) + "，扣除后节省利息 " +
                            yuanText(*c.netSaving, sep));
        if (!c.prepaying.empty())
            parts.push_back(c.prepaying);
        // A plan with nothing to say keeps an empty line, which purchaseRows leaves out of the
        // table.
        if (parts.empty())
            continue;
        c.line = planFullName(p == 0 ? Plan::EqualInstalment : Plan::Decreasing) + "：";
        for (std::size_t k = 0; k < parts.size(); ++k)
            c.line += (k ? "；" : "") + parts[k];
        c.line += "。";
        text += c.line;
    }
    // Set last; a text that is not empty is how purchaseRows tells a finished result from a
    // refused one.
    out.text = text;
}

}  // namespace

// Returns an empty result when the loan itself could not be read, and one with a notice when a
// price or field is refused. If no plan is built, the taxes and the cash are still worked out and
// the plans stay blank.
PurchaseCost purchaseCost(const Evaluation& e, const PurchaseTexts& t, const std::string& sep)
{
    PurchaseCost out;
    if (!e.loanRead || e.notice)
        return out;
    Reader read{sep, std::nullopt, PurchaseField::None};
    // The fields are read first but their notice waits: a price or loan that cannot be used is
    // reported ahead of it, and a refused field still leaves the price and down payment filled in.
    const Fields x = readFields(t, read, sep);
    // The price and the loan, as the main window has them; past what an
    // amount may be, the sums below would not hold them.
    const std::optional<std::int64_t> price = Money::exact(Extended(e.figures.TotalPrice)).shownCents();
    // LoanAmount is in whole yuan, so it is held against the limit in cents divided by 100. This
    // comes before the multiplication by 100 below, which then cannot overflow.
    if (!price || std::llabs(*price) > kMaxTypedCents || std::llabs(e.figures.LoanAmount) > kMaxTypedCents / 100) {
        out.notice = "房价或贷款超过 " + yuanText(kMaxTypedCents, sep) + "，无法计算购房成本";
        return out;
    }
    // Taxes of a price below zero would be refunds no rule has.
    if (*price <= 0 || e.figures.LoanAmount < 0) {
        out.notice = "房价必须大于0，才能计算购房成本";
        return out;
    }
    out.price = *price;
    const std::int64_t loan = e.figures.LoanAmount * 100;
    out.downPayment = out.price - loan;
    if (read.notice) {
        out.notice = read.notice;
        out.field = read.field;
        return out;
    }

    // Must come before the plans, as the whole cost of each adds out.taxesAndFees.
    taxesAndFees(out, e, t, x, sep);
    if (out.notice)
        return out;

    // Per plan; the loan without its prepayments is the comparison's.
    const bool built = e.built();
    for (std::size_t p = 0; p < 2; ++p) {
        PlanCost& c = out.plans[p];
        const Plan plan = p == 0 ? Plan::EqualInstalment : Plan::Decreasing;
        const std::optional<PlanFigures>& f = e.planFigures[p];
        const PlanBuilt* b = built ? e.plans[p].built() : nullptr;
        if (!b || !f)
            continue;
        // Interest past the bound leaves wholeCost unset, and its part of the wording is then
        // skipped.
        if (f->totals)
            if (const std::optional<std::int64_t> interest = bounded(f->totals->interest.shownCents()))
                c.wholeCost = out.price + out.taxesAndFees + *interest;
        affordability(c, plan, e, *f, x, sep);
        realRate(c, b->schedule, loan, x, sep);
        quotedRate(c, plan, e, loan, x, sep);
        // Without a comparison there is no baseline to measure prepaying against, so the 违约金 and
        // saving stay unset.
        if (b->comparison)
            prepayOrInvest(c, b->schedule, b->comparison->baseline, *f, x, sep);
    }
    wordLines(out, t, built, sep);
    return out;
}

std::string purchaseRules(const PurchaseTexts& t)
{
    // The 征收率 as typed, so the heading says the rate the figures use.
    std::string vat = readAsNumber(t.vatRate, ".");
    if (vat.empty())
        vat = "3";
    return "契税按2024年12月1日起的规定；二手房增值税按2026年1月1日起的规定（不满2年征收率" + vat +
           "%，满2年免征）；个人所得税满五唯一免征，否则按转让收入（不含增值税）核定或按所得的20%。各地执行不同，"
           "税率都可修改。";
}

// Visits the purchase fields and keeps the highest since, starting from 1. The values are ignored,
// so a default PurchaseTexts will do.
int newestPurchaseVersion()
{
    struct Newest {
        int since = 1;
        void take(const PurchaseFieldInfo& f) { since = std::max(since, f.since); }
        void text(const std::string&, const PurchaseFieldInfo& f) { take(f); }
        void flag(const bool&, const PurchaseFieldInfo& f) { take(f); }
        // There is one overload per enumeration, so a field of a new enumeration needs its own
        // here.
        void choice(const HomeKind&, const PurchaseFieldInfo& f) { take(f); }
        void choice(const HomeCount&, const PurchaseFieldInfo& f) { take(f); }
        void choice(const Holding&, const PurchaseFieldInfo& f) { take(f); }
    } newest;
    const PurchaseTexts none;
    visitPurchaseFields(newest, none);
    return newest.since;
}

// The columns are name, rule and amount; amounts carry no unit because the heading names it. A
// plan is a row of a single cell holding its whole sentence, so readers of the rows cannot count
// on three cells.
std::vector<std::vector<std::string>> purchaseRows(const PurchaseCost& cost, const std::string& sep)
{
    if (cost.text.empty())
        return {};
    std::vector<std::vector<std::string>> rows{{"购房成本", "依据", "金额（元）"}};
    rows.push_back({"房价", "", formatCents(cost.price, sep)});
    rows.push_back({"首付", "", formatCents(cost.downPayment, sep)});
    for (const CostLine& line : cost.lines)
        rows.push_back({line.name, line.shownRule(), formatCents(line.cents, sep)});
    rows.push_back({"税费合计", "", formatCents(cost.taxesAndFees, sep)});
    rows.push_back({"购房时需准备的现金", "", formatCents(cost.cash, sep)});
    for (const PlanCost& plan : cost.plans)
        if (!plan.line.empty())
            rows.push_back({plan.line});
    return rows;
}

}  // namespace CALC_ABI
}  // namespace calc
