// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 方案 record's fields, each with the name it is stored under and how,
// from the 方案's one table of fields (calc/scenario/fieldtable.h): 方案
// files and the settings are written and read by it, so both keep the same
// keys and the same rules. A visitor is called once per field, in the
// table's order, with the version of the record that added it:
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
#include "calc/purchase/purchasefields.h"
#include "calc/scenario/fieldtable.h"
#include "scenariofile/choicenames.h"

namespace scenariofields {

// A table of fields (the 方案's, calc/scenario/fieldtable.h; 购房成本's,
// calc/purchase/purchasefields.h) as the record's visitor takes it: each
// field by its key and version.
template <typename Visitor>
struct ByKey {
    Visitor& v;
    template <typename T, typename Info>
    void text(T& value, const Info& f)
    {
        v.text(f.key, value, f.since);
    }
    template <typename T, typename Info>
    void flag(T& value, const Info& f)
    {
        v.flag(f.key, value, f.since);
    }
    template <typename T, typename Info>
    void choice(T& value, const Info& f)
    {
        v.choice(f.key, value, f.names, f.since);
    }
    template <typename T, typename Info>
    void month(T& value, const Info& f)
    {
        v.month(f.key, value, f.since);
    }
    template <typename T, typename Info>
    void date(T& value, const Info& f)
    {
        v.date(f.key, value, f.since);
    }
    template <typename Rows, typename Info, typename VisitRow>
    void rows(Rows& rows, const Info& f, VisitRow visitRow)
    {
        v.rows(
            f.key, rows,
            [visitRow](auto& rowVisitor, auto& row) {
                ByKey<std::remove_reference_t<decltype(rowVisitor)>> byKey{rowVisitor};
                visitRow(byKey, row);
            },
            f.since);
    }
};

}  // namespace scenariofields

template <typename Visitor, typename Texts>
void visitScenario(Visitor& v, Texts& t)
{
    scenariofields::ByKey<Visitor> byKey{v};
    calc::visitScenarioFields(byKey, t);
}

// 购房成本's fields, as the settings keep them.
template <typename Visitor, typename Texts>
void visitPurchase(Visitor& v, Texts& t)
{
    scenariofields::ByKey<Visitor> byKey{v};
    calc::visitPurchaseFields(byKey, t);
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
