// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window (还款明细) as the main window sees it. The window lives
// in a module of its own, loaded when it is first opened, so that it and Qt
// Charts cost the program's start-up nothing.

#include <optional>
#include <string>

#include <QString>
#include <QtPlugin>

#include "calc/loan.h"
#include "calc/scenario.h"
#include "scenariofile/scenariofile.h"

class QWidget;

// What the schedule window asks of the main window: its four input boxes.
class LoanHost {
public:
    virtual ~LoanHost() = default;
    virtual calc::LoanTexts loanTexts() const = 0;
    // Puts the texts into the four boxes as a paste would (the boxes' key
    // filters are not involved), then reads them as 还款明细… does: a notice
    // or an error is shown, or the schedule window is handed the loan.
    virtual void openLoanTexts(const calc::LoanTexts& texts) = 0;
};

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
    // A 方案 read from a file (path; empty when it comes from elsewhere):
    // its name and panel here, its loan in the main window's boxes, then
    // both applied, with the notices typing them would give.
    virtual void openScenario(const ScenarioFile& file, const QString& path) = 0;
};

class ScheduleWindowFactory {
public:
    virtual ~ScheduleWindowFactory() = default;
    // A new window owned by owner, which holds the loan's boxes; it frees
    // itself when closed.
    virtual ScheduleWindow* createScheduleWindow(QWidget* owner, LoanHost& host) = 0;
};

#define ScheduleWindowFactory_iid "Qirelo.ScheduleWindowFactory/4"
Q_DECLARE_INTERFACE(ScheduleWindowFactory, ScheduleWindowFactory_iid)

// The 方案 file at path; or none, after a notice over parent that names the
// file and the problem.
std::optional<ScenarioFile> loadScenarioFileOrSay(QWidget* parent, const QString& path);

// The factory linked into the program if there is one (the tests link it),
// else the one of the module installed beside the program (moduleDir: its
// folder, when not the installed one). Null, with the reason in error, when
// it cannot be loaded.
ScheduleWindowFactory* findScheduleWindowFactory(QString& error, const QString& moduleDir = {});
