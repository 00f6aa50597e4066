// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 购房成本: what buying the home costs beyond the loan, and what the loan
// costs a household. From the main window's price and area and a 方案's
// evaluation (calc/evaluation.h):
//
// - the taxes and fees of a purchase, each a rate or an amount the buyer can
//   change, in whole cents (a rate of an amount rounds half away from zero):
//   契税 by the rule in force since 1 December 2024 (财政部 税务总局 住房城乡
//   建设部公告2024年第16号): a family's first or second home 1 % up to 140 ㎡,
//   1.5 % (first) or 2 % (second) above, a third at the province's rate; for
//   a 二手房 held under two years 增值税 at the 征收率 of the rule in force
//   since 1 January 2026 (3 %, of the price without the tax: price × 3 ÷
//   103), none from two years, with its surcharges (城建税 7 %, 教育费附加
//   3 %, 地方教育附加 2 % of the tax); 个人所得税 none for 满五唯一, else 20 %
//   of the gain where the seller's price is known, or 1 % of the price; for a
//   new home the 专项维修资金 per ㎡; 中介费 as a per cent of the price; the
//   评估费 and other fees as amounts. 契税 is of the price without the 增值税
//   this purchase pays.
// - 购房时需准备的现金: the down payment and every tax and fee the buyer bears;
//   the whole cost of the home per plan (price, taxes and fees, interest).
// - Affordability per plan: the highest payment (and other debts) ÷ the
//   monthly income against a limit, and the largest loan the income carries
//   at that limit, for the 方案's rate and term.
// - 实际年化利率: the internal rate of return of the loan's cash flows with the
//   fees paid to the lender, monthly IRR × 12 and (1 + IRR)^12 − 1; 反推利率:
//   the 年利率 a quoted 月供 implies.
// - Prepaying or investing: the 方案's prepayments against the same money
//   invested at a yearly return until the loan's end, each payment the
//   prepayments save invested too, net of the bank's 违约金; the break-even
//   return.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/scenario/evaluation.h"

namespace calc {
inline namespace CALC_ABI {

enum class HomeKind { New, Resale };
enum class HomeCount { First, Second, ThirdOrMore };
enum class Holding { UnderTwoYears, TwoToFiveYears, FiveYearsOrMore };

// The window's fields as typed.
struct PurchaseTexts {
    HomeKind kind = HomeKind::New;
    HomeCount count = HomeCount::First;
    std::string thirdHomeDeedRate = "3";  // % (the province's)
    Holding holding = Holding::FiveYearsOrMore;
    bool onlyHome = false;  // the seller's only home: 满五唯一 with five years
    std::string vatRate = "3";  // % 征收率
    std::string cityTaxRate = "7";  // % of the 增值税
    std::string educationRate = "3";
    std::string localEducationRate = "2";
    std::string sellerPrice;  // 原购价, yuan; empty: 个税 核定 as a per cent of the price
    // What the 20 % rule deducts besides the original price, yuan: the 契税
    // paid on the purchase, and 合理费用 (装修, the loan's interest).
    std::string originalDeedTax;
    std::string renovation;
    std::string sellerInterest;
    std::string incomeTaxRate = "1";  // % of the price (核定)
    bool buyerPaysSellerTaxes = true;
    std::string maintenancePerSquareMetre;  // yuan, a new home's
    // A new home's price holds the developer's 增值税, which 契税 is not of.
    std::string developerVatRate = "9";  // %
    // 计税价格 (the assessed value) where the taxes are of it, not of the price.
    std::string taxBase;  // yuan; empty: the price
    std::string registrationFee;  // 不动产登记费, yuan
    std::string transactionFee;  // 交易手续费, yuan
    std::string agencyRate;  // % of the price
    std::string appraisalFee;  // yuan
    std::string otherFees;  // yuan

    std::string income;  // 月收入, yuan
    std::string otherDebts;  // other monthly payments, yuan
    std::string limit = "50";  // % 月供收入比

    std::string lenderFee;  // yuan, paid at drawdown
    std::string yearlyLenderFee;  // yuan, paid each year of the loan

    std::string quotedPayment;  // the bank's 月供, yuan

    std::string investReturn = "2.5";  // % a year
    std::string penaltyRate;  // % of a prepayment made …
    std::string penaltyYears;  // … within the first this many years

    bool operator==(const PurchaseTexts&) const = default;
};

// The fields a notice names.
enum class PurchaseField {
    None,
    ThirdHomeDeedRate,
    VatRate,
    CityTaxRate,
    EducationRate,
    LocalEducationRate,
    SellerPrice,
    OriginalDeedTax,
    Renovation,
    SellerInterest,
    IncomeTaxRate,
    Maintenance,
    DeveloperVatRate,
    TaxBase,
    RegistrationFee,
    TransactionFee,
    AgencyRate,
    AppraisalFee,
    OtherFees,
    Income,
    OtherDebts,
    Limit,
    LenderFee,
    YearlyLenderFee,
    QuotedPayment,
    InvestReturn,
    PenaltyRate,
    PenaltyYears,
};

// One line of the taxes and fees: "契税", its rule, its amount.
struct CostLine {
    std::string name;
    std::string rule;  // "首套，140 ㎡及以下 1%", …
    std::int64_t cents = 0;
    bool seller = false;  // the seller's tax, borne by the buyer when chosen
    bool sellerBears = false;  // the seller's, and the buyer does not bear it

    // The rule as shown, saying whose tax a seller's is: "…（卖方承担）", or
    // "…（卖方的税，由买方承担）".
    std::string shownRule() const { return rule + whose(); }
    std::string whose() const
    {
        return !seller ? std::string() : sellerBears ? "（卖方承担）" : "（卖方的税，由买方承担）";
    }
};

struct PlanCost {
    std::optional<std::int64_t> wholeCost;  // price + taxes and fees + interest
    // Affordability: the payment a month the ratio is of (highest, or
    // 递减法's first), the ratio in per cent, within the limit or not.
    std::optional<std::int64_t> payment;
    std::string ratio;  // "35.42%"
    bool withinLimit = false;
    std::optional<std::int64_t> largestLoan;  // cents
    std::optional<std::int64_t> impliedPrice;  // the price that loan buys at the main window's 成
    std::optional<std::int64_t> impliedDownPayment;
    std::string affordability;  // the sentence, or why there is none
    // 实际年化利率: "3.71%" and "3.77%", or why there is none.
    std::string nominalRate;
    std::string compoundRate;
    std::string rateNote;
    // The 年利率 the quoted 月供 implies, or why none.
    std::string impliedRate;
    // Prepaying or investing: the sentence, the net saving, the penalties.
    std::string prepaying;
    std::optional<std::int64_t> penalties;
    std::optional<std::int64_t> netSaving;
    std::string breakEven;  // "3.62%", or empty
    std::optional<double> breakEvenReturn;  // the same a year, unrounded
    // All of it in one sentence, as the window shows it: "等额法（…）：房屋总成本…。";
    // empty where there is nothing to say.
    std::string line;
};

struct PurchaseCost {
    // A field refused: its notice, the field.
    std::optional<std::string> notice;
    PurchaseField field = PurchaseField::None;

    std::int64_t price = 0;  // cents
    std::int64_t downPayment = 0;
    std::vector<CostLine> lines;
    std::int64_t taxesAndFees = 0;  // what the buyer bears
    std::int64_t cash = 0;  // down payment + taxes and fees
    std::array<PlanCost, 2> plans;
    // "购房时需准备的现金：… 元（首付 … 元 + 税费 … 元）"
    std::string cashLine;
    // A loan read but no 方案 applied: why there are no plans' lines.
    std::string loanNote;
    // The whole window as lines of text, for the exports; empty with a notice.
    std::string text;
};

// Everything for the 方案 as evaluated (built, or the loan at least read).
PurchaseCost purchaseCost(const Evaluation& evaluation, const PurchaseTexts& texts,
                          const std::string& decimalSeparator);

// The heading of the rules the figures follow, with the 征收率 typed.
std::string purchaseRules(const PurchaseTexts& texts);

// The same as the rows of a table, for the exports: each tax and fee with
// its rule, the cash, each plan's line; none with a notice.
std::vector<std::vector<std::string>> purchaseRows(const PurchaseCost& cost, const std::string& decimalSeparator);

// The monthly internal rate of return of cash flows at times (in months
// from the first), or none where the flows do not change sign or no rate
// in −50 % to 100 % a month gives zero.
std::optional<double> internalRate(const std::vector<std::pair<double, double>>& flows);

}  // namespace CALC_ABI
}  // namespace calc
