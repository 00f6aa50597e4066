// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 方案 record's fields, each with the name it is stored under and how:
// the one table that 方案 files and the settings are written and read by, so
// both keep the same keys and the same rules. A visitor is called once per
// field, in this order, with the version of the record that added it:
//   text(key, std::string&, since)      a text as typed
//   flag(key, bool&, since)             a tick
//   choice(key, Enum&, names, since)    one of the names (choicenames.h)
//   month(key, optional<YearMonth>&, since)   "2027-01", or "" for none
//   date(key, optional<Date>&, since)   "2027-03-10", or "" for none
//   rows(key, vector<Row>&, visitRow, since)  a list; visitRow(visitor, row)
// A record of an earlier version leaves the fields added since at their
// defaults.
// Texts is calc::ScenarioTexts, or const calc::ScenarioTexts for writing.

#include <type_traits>

#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"
#include "scenariofile/choicenames.h"

template <typename Visitor, typename Texts>
void visitScenario(Visitor& v, Texts& t)
{
    static_assert(std::is_same_v<std::remove_const_t<Texts>, calc::ScenarioTexts>);
    using choicenames::kEffects;
    using choicenames::kOrders;
    using choicenames::kRateKinds;
    using choicenames::kRepricing;
    v.choice("rateKind", t.rateKind, kRateKinds);
    v.text("annualRate", t.annualRate);
    v.text("lpr", t.lpr);
    v.text("basisPoints", t.basisPoints);
    v.flag("combined", t.combined);
    v.text("providentAmount", t.providentAmount);
    v.text("providentRate", t.providentRate);
    v.rows("prepayments", t.prepayments, [](auto& row, auto& p) {
        row.text("afterPeriod", p.afterPeriod);
        row.text("amount", p.amount);
        row.flag("payOff", p.payOff);
        row.text("every", p.every);
        row.text("times", p.times);
        row.text("date", p.date, 2);
    });
    v.choice("effect", t.effect, kEffects);
    v.choice("order", t.order, kOrders);
    v.month("firstMonth", t.firstMonth);
    v.choice("repricing", t.repricing, kRepricing);
    v.rows("rateChanges", t.rateChanges, [](auto& row, auto& c) {
        row.text("start", c.start);
        row.text("rate", c.rate);
        row.flag("provident", c.provident);
    });
    // Version 2: a dated loan.
    v.date("loanDate", t.loanDate, 2);
    v.text("payDay", t.payDay, 2);
    v.date("firstDue", t.firstDue, 2);
    v.text("firstDays", t.firstDays, 2);
    v.choice("firstPayment", t.firstPayment, choicenames::kFirstPayments, 2);
}

// The loan's four texts, as the main window's boxes hold them.
template <typename Visitor, typename Loan>
void visitLoan(Visitor& v, Loan& loan)
{
    static_assert(std::is_same_v<std::remove_const_t<Loan>, calc::LoanTexts>);
    v.text("unitPrice", loan.unitPrice);
    v.text("area", loan.area);
    v.text("ratio", loan.ratio);
    v.text("periods", loan.periods);
}
