// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window (还款明细) as the main window sees it. The window lives
// in a module of its own, loaded when it is first opened, so that it and Qt
// Charts cost the program's start-up nothing.

#include <optional>
#include <string>

#include <QString>
#include <QtPlugin>

#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"
#include "scenariofile/scenariofile.h"

class QWidget;

// What the other windows ask of the main window, which holds the loan's
// boxes.
class LoanHost {
public:
    virtual ~LoanHost() = default;
    // A 方案 read from a file (path; empty when it comes from elsewhere): its
    // loan put into the four boxes as a paste would (the boxes' key filters
    // are not involved), its name and panel into the schedule window, then
    // the boxes read as 还款明细… reads them: a notice or an error is shown,
    // or the schedule window applies both.
    virtual void openScenario(const ScenarioFile& file, const QString& path) = 0;
};

class ScheduleWindow {
public:
    virtual ~ScheduleWindow() = default;
    virtual QWidget* widget() = 0;
    // Shows both plans' schedules for the loan the main window has just read
    // (its texts and figures), refreshed, in front.
    virtual void showLoan(const calc::Loan& loan, const std::string& decimalSeparator) = 0;
    // A 方案's name and panel, applied with the next loan shown.
    virtual void takeScenario(const QString& name, const calc::ScenarioTexts& texts) = 0;
    // The 方案 panel's fields as typed.
    virtual calc::ScenarioTexts scenarioTexts() const = 0;
    virtual void setScenarioTexts(const calc::ScenarioTexts& texts) = 0;
    // 购房成本 for the 方案 shown, in front.
    virtual void showPurchase() = 0;
};

class ScheduleWindowFactory {
public:
    virtual ~ScheduleWindowFactory() = default;
    // A new window owned by owner, which holds the loan's boxes; it frees
    // itself when closed.
    virtual ScheduleWindow* createScheduleWindow(QWidget* owner, LoanHost& host) = 0;
};

#define ScheduleWindowFactory_iid "Qirelo.ScheduleWindowFactory/6"
Q_DECLARE_INTERFACE(ScheduleWindowFactory, ScheduleWindowFactory_iid)

// The factory linked into the program if there is one (the tests link it),
// else the one of the module installed beside the program (moduleDir: its
// folder, when not the installed one). Null, with the reason in error, when
// it cannot be loaded.
ScheduleWindowFactory* findScheduleWindowFactory(QString& error, const QString& moduleDir = {});
