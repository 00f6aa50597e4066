// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One plan's tab of the schedule window: its table (rows asked for as they
// are painted, Ctrl+C copying the selected rows as a spreadsheet pastes
// them), the message above it where there is no table or a balance is left
// unpaid, and the totals under it. It shows what calc/ says of the plan.

#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "calc/scenario/scenario.h"
#include "calc/schedule/calendar.h"
#include "gui/schedule/schedulemodel.h"

class QLabel;
class QTableView;

class PlanTab : public QObject {
    Q_OBJECT
public:
    PlanTab(calc::Plan plan, QTableView* table, QLabel* message, QLabel* totals, QObject* parent);

    calc::Plan plan() const { return plan_; }
    // "等额法"
    QString name() const;
    // With the banks' name: "等额法（等额本息）".
    QString fullName() const;

    // The outcome's schedule for share, or why there is none.
    void show(const calc::ScenarioOutcome& outcome, calc::LoanShare share, std::optional<calc::YearMonth> firstMonth,
              const std::string& decimalSeparator);
    // No table, only the message.
    void showMessage(const QString& message);

    // The schedule shown, if it has rows.
    const calc::Schedule* schedule() const;
    const calc::ScheduleColumns& columns() const { return model_->columns(); }
    QTableView* table() const { return table_; }

    // The selected rows (or the current one) with the column titles, as
    // tab-separated lines, to the clipboard.
    void copyRows() const;

private:
    void sizeColumns();
    calc::Plan plan_;
    QTableView* table_;
    QLabel* message_;
    QLabel* totals_;
    ScheduleModel* model_;
};
