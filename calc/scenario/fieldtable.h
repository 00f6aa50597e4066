// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 方案's fields, each once: its member of ScenarioTexts, its key and
// version in files and the settings, its name for notices and screen
// readers, what it means, what enables it, and where the panel's form has
// it. Files, the settings, the panel and the fuzzer are all written by it;
// a new field is a line here, its reader in scenario.cpp and its widgets in
// the panel's form.
//
// visitScenarioFields(v, texts) calls, once per field in this order:
//   v.text(std::string&, info)            a text as typed
//   v.flag(bool&, info)                   a tick
//   v.choice(Enum&, info)                 one of info.names
//   v.month(std::optional<YearMonth>&, info)   none while not ticked
//   v.date(std::optional<Date>&, info)    none while not ticked
//   v.rows(std::vector<Row>&, info, visitRow)  a list; visitRow(v, row)
// with Texts ScenarioTexts or const ScenarioTexts.

#include <array>
#include <string>
#include <type_traits>

#include "calc/scenario/scenario.h"

namespace calc {
inline namespace CALC_ABI {

// A choice's values in the order of its enum; unused slots null.
using ChoiceNames = std::array<const char*, 3>;

struct FieldInfo {
    const char* key = "";  // in 方案 files and the settings
    int since = 1;  // the file version that added it
    // The panel's widgets are named after it: <widget>Edit, <widget>Combo or
    // <widget>Check, with <widget>Label, <widget>Unit and <widget>Hint
    // beside it where the form has them; a list's field names its column
    // (a rate change's date shares its start's).
    const char* widget = "";
    ScenarioField::Kind field = ScenarioField::None;  // the field notices name
    const char* name = "";  // that name, as notices and screen readers give it
    const char* help = "";  // what it means: a tool tip, a screen reader's description
    // Enabled when (always where none); hides rather than greys.
    bool (*active)(const ScenarioTexts&) = nullptr;
    bool hides = false;
    // A change that the panel's labels and other fields follow.
    bool reshapes = false;
    // A choice: its names in files, its items in the panel (or the radio
    // buttons that stand for them).
    ChoiceNames names{};
    ChoiceNames labels{};
    ChoiceNames radios{};
    // What an empty text shows in the panel.
    const char* blank = "";
};

namespace fieldrules {
inline bool annual(const ScenarioTexts& t)
{
    return t.rateKind == RateKind::Annual;
}
inline bool lpr(const ScenarioTexts& t)
{
    return t.rateKind == RateKind::Lpr;
}
inline bool combined(const ScenarioTexts& t)
{
    return t.combined;
}
inline bool dated(const ScenarioTexts& t)
{
    return t.loanDate.has_value();
}
inline bool undated(const ScenarioTexts& t)
{
    return !t.loanDate;
}
}  // namespace fieldrules

// A visitor that passes over every field: one that takes only some derives
// from it and declares those.
struct IgnoreFields {
    template <typename T>
    void text(T&, const FieldInfo&)
    {
    }
    template <typename T>
    void flag(T&, const FieldInfo&)
    {
    }
    template <typename T>
    void choice(T&, const FieldInfo&)
    {
    }
    template <typename T>
    void month(T&, const FieldInfo&)
    {
    }
    template <typename T>
    void date(T&, const FieldInfo&)
    {
    }
    template <typename Rows, typename VisitRow>
    void rows(Rows&, const FieldInfo&, VisitRow)
    {
    }
};

template <typename Visitor, typename Texts>
void visitScenarioFields(Visitor& v, Texts& t)
{
    static_assert(std::is_same_v<std::remove_const_t<Texts>, ScenarioTexts>);
    using F = ScenarioField;
    namespace r = fieldrules;
    // The first label is the program's own rate, named where it is defined.
    v.choice(t.rateKind, FieldInfo{.key = "rateKind",
                                   .widget = "RateKind",
                                   .reshapes = true,
                                   .names = {"default", "annual", "lpr"},
                                   .labels = {"", "年利率", "LPR"}});
    v.text(t.annualRate, FieldInfo{.key = "annualRate",
                                   .widget = "AnnualRate",
                                   .field = F::AnnualRate,
                                   .name = "年利率",
                                   .active = r::annual,
                                   .hides = true});
    v.text(t.lpr, FieldInfo{.key = "lpr",
                            .widget = "Lpr",
                            .field = F::Lpr,
                            .name = "LPR",
                            .help = "贷款市场报价利率（年利率），百分数；5年期以上的贷款用5年期LPR",
                            .active = r::lpr,
                            .hides = true});
    v.text(t.basisPoints, FieldInfo{.key = "basisPoints",
                                    .widget = "BasisPoints",
                                    .field = F::BasisPoints,
                                    .name = "基点",
                                    .help = "在LPR上加减的基点，1基点为0.01%；减点写负数，如-30",
                                    .active = r::lpr,
                                    .hides = true,
                                    .blank = "0"});
    v.flag(t.combined, FieldInfo{.key = "combined", .widget = "Combined", .reshapes = true});
    v.text(t.providentAmount, FieldInfo{.key = "providentAmount",
                                        .widget = "ProvidentAmount",
                                        .field = F::ProvidentAmount,
                                        .name = "公积金贷款金额",
                                        .active = r::combined});
    v.text(t.providentRate, FieldInfo{.key = "providentRate",
                                      .widget = "ProvidentRate",
                                      .field = F::ProvidentRate,
                                      .name = "公积金贷款年利率",
                                      .active = r::combined});
    v.rows(t.prepayments, FieldInfo{.key = "prepayments"}, [](auto& row, auto& p) {
        row.text(p.afterPeriod,
                 FieldInfo{.key = "afterPeriod", .widget = "PrepaymentPeriod", .field = F::PrepaymentPeriod});
        row.text(p.amount, FieldInfo{.key = "amount", .widget = "PrepaymentAmount", .field = F::PrepaymentAmount});
        row.flag(p.payOff, FieldInfo{.key = "payOff", .widget = "PrepaymentPayOff"});
        row.text(p.every, FieldInfo{.key = "every", .widget = "PrepaymentEvery", .field = F::PrepaymentEvery});
        row.text(p.times, FieldInfo{.key = "times", .widget = "PrepaymentTimes", .field = F::PrepaymentTimes});
        row.text(p.date, FieldInfo{.key = "date", .since = 2, .widget = "PrepaymentDate", .field = F::PrepaymentDate});
    });
    v.choice(t.effect,
             FieldInfo{.key = "effect", .names = {"shorten", "lower"}, .radios = {"ShortenRadio", "LowerRadio"}});
    v.choice(t.order, FieldInfo{.key = "order",
                                .widget = "Order",
                                .active = r::combined,
                                .names = {"commercial", "provident"},
                                .labels = {"先还商业贷款", "先还公积金贷款"}});
    // A dated loan's months are its due dates'.
    v.month(t.firstMonth,
            FieldInfo{.key = "firstMonth", .widget = "FirstMonth", .active = r::undated, .reshapes = true});
    v.choice(t.repricing, FieldInfo{.key = "repricing",
                                    .widget = "Repricing",
                                    .reshapes = true,
                                    .names = {"period", "january", "anniversary"},
                                    .labels = {"按期数", "每年1月1日重定价", "每满一年重定价"}});
    v.rows(t.rateChanges, FieldInfo{.key = "rateChanges"}, [](auto& row, auto& c) {
        row.text(c.start, FieldInfo{.key = "start", .widget = "RateChangeStart", .field = F::RateChangeStart});
        row.text(c.rate, FieldInfo{.key = "rate", .widget = "RateChangeRate", .field = F::RateChangeRate});
        row.flag(c.provident, FieldInfo{.key = "provident", .widget = "RateChangeProvident"});
        row.text(c.date, FieldInfo{.key = "date", .since = 3, .field = F::RateChangeDate});
        row.flag(c.basisPoints, FieldInfo{.key = "basisPoints", .since = 3, .widget = "RateChangeBasisPoints"});
        row.flag(c.billIssued, FieldInfo{.key = "billIssued", .since = 3, .widget = "RateChangeBillIssued"});
    });
    // Version 2: a dated loan; its own fields follow the 放款日.
    v.date(t.loanDate, FieldInfo{.key = "loanDate",
                                 .since = 2,
                                 .widget = "LoanDate",
                                 .field = F::LoanDate,
                                 .name = "放款日",
                                 .reshapes = true});
    v.text(t.payDay, FieldInfo{.key = "payDay",
                               .since = 2,
                               .widget = "PayDay",
                               .field = F::PayDay,
                               .name = "每月还款日",
                               .help = "每月的还款日，1到31；没有这一天的月份在月末还款",
                               .active = r::dated,
                               .reshapes = true});
    v.date(t.firstDue, FieldInfo{.key = "firstDue",
                                 .since = 2,
                                 .widget = "FirstDue",
                                 .field = F::FirstDue,
                                 .name = "首次还款日",
                                 .active = r::dated,
                                 .reshapes = true});
    v.text(t.firstDays, FieldInfo{.key = "firstDays",
                                  .since = 2,
                                  .widget = "FirstDays",
                                  .field = F::FirstDays,
                                  .name = "首期天数",
                                  .active = r::dated});
    v.choice(t.firstPayment,
             FieldInfo{.key = "firstPayment",
                       .since = 2,
                       .widget = "FirstPayment",
                       .help = "按实际天数：首期本金同其他期、利息按首期天数；与其他期相同：首期月供与其他期一样",
                       .active = r::dated,
                       .names = {"days", "same"},
                       .labels = {"按实际天数", "与其他期相同"}});
    // Version 3: the bank's rules. Files before it were computed by
    // kVersion2Rules.
    v.choice(
        t.rules.days,
        FieldInfo{.key = "dayCount",
                  .since = 3,
                  .widget = "DayCount",
                  .help =
                      "30/360：每月按30天、日利率为年利率÷360，整期利息为年利率÷12；实际天数：不足一期的部分按实际天数",
                  .active = r::dated,
                  .reshapes = true,
                  .names = {"30/360", "actual"},
                  .labels = {"30/360", "实际天数"}});
    v.choice(t.rules.interest,
             FieldInfo{.key = "interestRounding",
                       .since = 3,
                       .widget = "InterestRounding",
                       .help = "按整分计算时每期利息取到分的方式；截尾并结转：截去的零头累计到以后各期",
                       .names = {"round", "truncate", "carry"},
                       .labels = {"四舍五入", "截尾", "截尾并结转"}});
    v.choice(t.rules.payment, FieldInfo{.key = "paymentRounding",
                                        .since = 3,
                                        .widget = "PaymentRounding",
                                        .help = "按整分计算时月供（递减法为每月本金）取到分的方式",
                                        .names = {"round", "up"},
                                        .labels = {"四舍五入", "向上取分"}});
    v.choice(
        t.rules.prepaymentInterest,
        FieldInfo{
            .key = "prepaymentInterest",
            .since = 3,
            .widget = "PrepaymentInterest",
            .help =
                "按日期提前还款时，上一还款日以来的利息：随提前还款先付，或提前还款全部还本金、利息在下一还款日收取",
            .active = r::dated,
            .names = {"first", "next"},
            .labels = {"随提前还款先付", "计入下一期"}});
    v.choice(t.rules.afterPrepayment,
             FieldInfo{.key = "afterPrepayment",
                       .since = 3,
                       .widget = "AfterPrepayment",
                       .help = "按日期提前还款后新月供的算法：按剩余本金，或连同当期利息一起摊还",
                       .active = r::dated,
                       .names = {"balance", "own"},
                       .labels = {"按剩余本金", "计入当期利息"}});
    v.choice(t.rules.atRepricing, FieldInfo{.key = "atRepricing",
                                            .since = 3,
                                            .widget = "AtRepricing",
                                            .help = "重定价日在一期之中时新月供的算法",
                                            .active = r::dated,
                                            .names = {"balance", "own", "ownAfterPrepayment"},
                                            .labels = {"按剩余本金", "计入当期利息", "首次提前还款后计入当期利息"}});
}

// The newest version of the record: the latest any field was added in.
int newestFieldVersion();

// The name of a field outside the lists ("年利率", "放款日"); empty for a row's.
std::string scalarFieldName(ScenarioField::Kind kind);

}  // namespace CALC_ABI
}  // namespace calc
