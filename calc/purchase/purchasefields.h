// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 购房成本's fields, each once: its member of PurchaseTexts, its key in the
// settings, its widget in the window's form, the field its notices name and
// what it means. The settings and the window are written by it, as the
// 方案's are by calc/scenario/fieldtable.h, and with the same visitor:
//   v.text(std::string&, info), v.flag(bool&, info), v.choice(Enum&, info)
// with Texts PurchaseTexts or const PurchaseTexts.

#include <type_traits>

#include "calc/purchase/purchase.h"
#include "calc/scenario/fieldtable.h"

namespace calc {
// A single template walk hands a visitor a reference to each member of PurchaseTexts, in a fixed
// order, together with a record describing it. What happens to a member is up to the visitor's
// text, flag and choice. No value is parsed or checked on the way: strings pass through exactly as
// typed, empty ones included. A member added to PurchaseTexts needs a line in the walk as well, or
// visitors would not see it.
inline namespace CALC_ABI {

// An aggregate with a default for each member, so an entry names just what differs. Designators
// must follow the declaration order (key, since, widget, field, help, names, labels), or the entry
// does not compile.
struct PurchaseFieldInfo {
    // Stored values are found by this string, so renaming a key would cut off what was saved under
    // the old one, while the C++ member can be renamed freely.
    const char* key = "";  // in the settings
    // A field left at 1 counts as present from the first record. With entries at 1 and 2 below,
    // the newest version is 2; a field added later needs a higher number here.
    int since = 1;
    const char* widget = "";  // the window's edit, combo box or check box
    // Each text entry sets this, because typed text can be refused. Choices and flags leave it at
    // None.
    PurchaseField field = PurchaseField::None;  // the field its notices name
    const char* help = "";  // a tool tip, a screen reader's description
    // Position stands for the enum's value: HomeKind::New is 0 and takes "new", Resale is 1 and
    // takes "resale". Reordering the enum without this list would give stored records another
    // meaning.
    ChoiceNames names{};  // a choice: stored as, in its enum's order
    // Same order and length as names. The wording here may change without touching stored records.
    ChoiceNames labels{};  // and its items in the window
};

// Texts is deduced, so a const object yields const references and a visitor that writes to them
// fails to compile. The visitor is taken by non-const reference and can gather state over the
// walk.
template <typename Visitor, typename Texts>
void visitPurchaseFields(Visitor& v, Texts& t)
{
    // Constness is removed first so that reading and writing walks both pass; another struct with
    // the same member names is still turned away.
    static_assert(std::is_same_v<std::remove_const_t<Texts>, PurchaseTexts>);
    using F = PurchaseField;
    using I = PurchaseFieldInfo;
    v.choice(t.kind, I{.key = "kind",
                       .widget = "KindCombo",
                       .help = "新房或二手房：税费不同",
                       .names = {"new", "resale"},
                       .labels = {"新房", "二手房"}});
    v.choice(t.count, I{.key = "count",
                        .widget = "CountCombo",
                        .help = "买方家庭的第几套住房：契税税率不同",
                        .names = {"first", "second", "third"},
                        .labels = {"首套", "二套", "三套及以上"}});
    v.text(t.thirdHomeDeedRate, I{.key = "thirdHomeDeedRate",
                                  .widget = "ThirdRateEdit",
                                  .field = F::ThirdHomeDeedRate,
                                  .help = "第三套及以上住房的契税税率，百分数，如3"});
    // Three bands because two limits matter: two years for 增值税 and five for 满五唯一.
    v.choice(t.holding, I{.key = "holding",
                          .widget = "HoldingCombo",
                          .help = "卖方持有这套房的年限：增值税、个人所得税不同",
                          .names = {"underTwoYears", "twoToFiveYears", "fiveYearsOrMore"},
                          .labels = {"不满2年", "满2年不满5年", "满5年"}});
    // No help text is given here or for buyerPaysSellerTaxes, so a visitor that shows help must
    // cope with an empty string.
    v.flag(t.onlyHome, I{.key = "onlyHome", .widget = "OnlyHomeCheck"});
    v.text(t.vatRate, I{.key = "vatRate",
                        .widget = "VatRateEdit",
                        .field = F::VatRate,
                        .help = "二手房卖方持有不满2年时的增值税征收率，百分数，如3"});
    // This and the two surcharges after it are per cents of the 增值税, not of the price. A price of
    // 1,030,000 yuan at 3 % holds 30,000 of tax, and 7 % of that is 2,100.
    v.text(t.cityTaxRate, I{.key = "cityTaxRate",
                            .widget = "CityRateEdit",
                            .field = F::CityTaxRate,
                            .help = "城市维护建设税，增值税的百分数：市区7、县城5、其他1"});
    v.text(t.educationRate, I{.key = "educationRate",
                              .widget = "EducationRateEdit",
                              .field = F::EducationRate,
                              .help = "教育费附加，增值税的百分数，如3"});
    v.text(t.localEducationRate, I{.key = "localEducationRate",
                                   .widget = "LocalEducationRateEdit",
                                   .field = F::LocalEducationRate,
                                   .help = "地方教育附加，增值税的百分数，如2"});
    // Emptiness carries meaning: it selects the tax as a per cent of the price. A visitor must
    // keep an empty string empty and not turn it into "0".
    v.text(t.sellerPrice, I{.key = "sellerPrice",
                            .widget = "SellerPriceEdit",
                            .field = F::SellerPrice,
                            .help = "卖方当初的购房价，元；计算个人所得税的所得时用"});
    // Added in version 2: the 20 % rule's other deductions.
    v.text(t.originalDeedTax, I{.key = "originalDeedTax",
                                .since = 2,
                                .widget = "OriginalDeedTaxEdit",
                                .field = F::OriginalDeedTax,
                                .help = "卖方当初购房时缴纳的契税，元；按所得计个人所得税时扣除"});
    v.text(t.renovation, I{.key = "renovation",
                           .since = 2,
                           .widget = "RenovationEdit",
                           .field = F::Renovation,
                           .help = "卖方有发票的装修费用，元；按所得计个人所得税时扣除"});
    v.text(t.sellerInterest, I{.key = "sellerInterest",
                               .since = 2,
                               .widget = "SellerInterestEdit",
                               .field = F::SellerInterest,
                               .help = "卖方为这套房支付的住房贷款利息，元；按所得计个人所得税时扣除"});
    v.text(t.incomeTaxRate, I{.key = "incomeTaxRate",
                              .widget = "IncomeTaxRateEdit",
                              .field = F::IncomeTaxRate,
                              .help = "个人所得税核定征收的税率，成交价的百分数，如1"});
    v.flag(t.buyerPaysSellerTaxes, I{.key = "buyerPaysSellerTaxes", .widget = "BuyerPaysCheck"});
    // The key is shorter than the member's name; the key is what counts for stored records.
    v.text(t.maintenancePerSquareMetre, I{.key = "maintenance",
                                          .widget = "MaintenanceEdit",
                                          .field = F::Maintenance,
                                          .help = "专项维修资金，每平方米的元数"});
    // The tax is contained in the price, not added to it: at 9 %, a price of 1,090,000 yuan holds
    // 90,000, which leaves 1,000,000 for 契税.
    v.text(t.developerVatRate, I{.key = "developerVatRate",
                                 .since = 2,
                                 .widget = "DeveloperVatRateEdit",
                                 .field = F::DeveloperVatRate,
                                 .help = "新房房价中开发商的增值税税率，百分数，如9；契税按不含它的房价计"});
    v.text(t.taxBase, I{.key = "taxBase",
                        .since = 2,
                        .widget = "TaxBaseEdit",
                        .field = F::TaxBase,
                        .help = "计税价格（评估价），元；填了则税按它计，不填按成交价"});
    v.text(t.registrationFee, I{.key = "registrationFee",
                                .since = 2,
                                .widget = "RegistrationFeeEdit",
                                .field = F::RegistrationFee,
                                .help = "不动产登记费，元，如住宅每件80"});
    v.text(t.transactionFee, I{.key = "transactionFee",
                               .since = 2,
                               .widget = "TransactionFeeEdit",
                               .field = F::TransactionFee,
                               .help = "交易手续费，元"});
    v.text(
        t.agencyRate,
        I{.key = "agencyRate", .widget = "AgencyRateEdit", .field = F::AgencyRate, .help = "中介费，成交价的百分数"});
    v.text(t.appraisalFee,
           I{.key = "appraisalFee", .widget = "AppraisalEdit", .field = F::AppraisalFee, .help = "评估费，元"});
    v.text(t.otherFees,
           I{.key = "otherFees", .widget = "OtherFeesEdit", .field = F::OtherFees, .help = "其他费用，元"});
    v.text(t.income, I{.key = "income", .widget = "IncomeEdit", .field = F::Income, .help = "家庭每月的税后收入，元"});
    v.text(t.otherDebts,
           I{.key = "otherDebts", .widget = "DebtsEdit", .field = F::OtherDebts, .help = "每月还其他贷款的金额，元"});
    // Other debts count along with the payment: 8,000 plus 2,000 yuan against an income of 20,000
    // is 50 %, just at the default limit.
    v.text(t.limit, I{.key = "limit",
                      .widget = "LimitEdit",
                      .field = F::Limit,
                      .help = "月供（加其他月还款）不超过月收入的百分数，如50"});
    v.text(t.lenderFee, I{.key = "lenderFee",
                          .widget = "LenderFeeEdit",
                          .field = F::LenderFee,
                          .help = "放款时付给银行的费用，元；计入实际年化利率"});
    v.text(t.yearlyLenderFee, I{.key = "yearlyLenderFee",
                                .widget = "YearlyFeeEdit",
                                .field = F::YearlyLenderFee,
                                .help = "每年付给银行的费用，元；计入实际年化利率"});
    v.text(t.quotedPayment, I{.key = "quotedPayment",
                              .widget = "QuotedEdit",
                              .field = F::QuotedPayment,
                              .help = "银行报给你的月供，元；由它反推年利率"});
    v.text(t.investReturn, I{.key = "investReturn",
                             .widget = "ReturnEdit",
                             .field = F::InvestReturn,
                             .help = "不提前还款而去理财的年化收益率，百分数"});
    v.text(t.penaltyRate, I{.key = "penaltyRate",
                            .widget = "PenaltyRateEdit",
                            .field = F::PenaltyRate,
                            .help = "提前还款违约金，提前还款金额的百分数"});
    // Works as a pair with penaltyRate: one says how much is charged, the other for how long after
    // drawdown.
    v.text(t.penaltyYears, I{.key = "penaltyYears",
                             .widget = "PenaltyYearsEdit",
                             .field = F::PenaltyYears,
                             .help = "放款后多少年内提前还款收违约金，年"});
}

// The newest version of the record: the latest any field was added in.
int newestPurchaseVersion();

}  // namespace CALC_ABI
}  // namespace calc
