// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window (还款明细) as the main window sees it. The window lives
// in a module of its own, loaded when it is first opened, so that it and Qt
// Charts cost the program's start-up nothing.

#include <string>

#include <QString>
#include <QtPlugin>

#include "calc/loan.h"
#include "calc/scenario.h"

class QWidget;

class ScheduleWindow {
public:
    virtual ~ScheduleWindow() = default;
    virtual QWidget* widget() = 0;
    // Shows both plans' schedules for the loan the main window has just read
    // and computed, refreshed, in front.
    virtual void showLoan(const calc::TLoanInputs& inputs, const calc::TLoanFigures& figures,
                          const std::string& decimalSeparator) = 0;
    // The 方案 panel's fields as typed: the main window keeps them while the
    // program runs and hands them to the next schedule window it opens.
    virtual calc::ScenarioTexts scenarioTexts() const = 0;
    virtual void setScenarioTexts(const calc::ScenarioTexts& texts) = 0;
};

class ScheduleWindowFactory {
public:
    virtual ~ScheduleWindowFactory() = default;
    // A new window owned by owner; it frees itself when closed.
    virtual ScheduleWindow* createScheduleWindow(QWidget* owner) = 0;
};

#define ScheduleWindowFactory_iid "Qirelo.ScheduleWindowFactory/3"
Q_DECLARE_INTERFACE(ScheduleWindowFactory, ScheduleWindowFactory_iid)

// The factory linked into the program if there is one (the tests link it),
// else the one of the module installed beside the program (moduleDir: its
// folder, when not the installed one). Null, with the reason in error, when
// it cannot be loaded.
ScheduleWindowFactory* findScheduleWindowFactory(QString& error, const QString& moduleDir = {});
