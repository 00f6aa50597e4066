// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window. Its handlers only translate events into calls to calc/:
// the box texts go in, the returned texts are written back in order, and a
// returned notice or error is shown.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "calc/core/loan.h"
#include "calc/scenario/scenario.h"
#include "gui/schedulewindow.h"
#include "gui/shell/keyfilter.h"

class QLineEdit;
class QMenu;
class TaboutF;
namespace platform {
class Platform;
}
namespace Ui {
class TForm1;
}

class TForm1 : public QWidget, public LoanHost {
    Q_OBJECT
public:
    explicit TForm1(platform::Platform& os, QWidget* parent = nullptr);
    ~TForm1() override;

    const calc::TLoanInputs& loanInputs() const { return loanInputs_; }

    // Creates the About dialog, hidden, unless one exists: at start-up, and
    // again after the last one has freed itself on closing.
    void createAboutF();
    TaboutF* aboutF() const;

    void Button1Click();
    void Button2Click();
    void Edit1KeyPress(QObject* sender, char16_t& key);
    void Edit2KeyPress(QObject* sender, char16_t& key);
    void Edit3KeyPress(QObject* sender, char16_t& key);
    void Edit4KeyPress(QObject* sender, char16_t& key);
    void N2Click();
    void N4Click();
    // 还款明细…: the schedules of both plans for the boxes' inputs.
    void N5Click();
    // 打开方案…: a 方案 file, its loan in the boxes, in the schedule window.
    void N6Click();
    // 购房成本…: the loan read as 还款明细… reads it, and what buying costs.
    void N8Click();

    // The four input boxes' texts.
    calc::LoanTexts loanTexts() const;
    void openScenario(const ScenarioFile& file, const QString& path) override;
    // Opens a 方案 file (from the command line) in the schedule window; a
    // file that cannot be read is refused with a notice and changes nothing.
    void openScenarioFile(const QString& path);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using Plan = calc::PlanOutcome (*)(const calc::LoanTexts&, calc::TLoanInputs&, const std::string&);
    void runPlan(Plan plan);
    // Lets digits and backspace (and, for the decimal boxes, ".") through;
    // anything else is swallowed with a beep.
    void filterKey(char16_t& key, bool allowFullStop);
    void readLocale();
    // The schedule window, made (hidden) unless there is one; null, after the
    // error report, when its module does not load.
    ScheduleWindow* scheduleWindow();
    // Opens the schedule window (once) and hands it the loan.
    void showSchedule(const calc::Loan& loan);

    std::unique_ptr<Ui::TForm1> ui;
    platform::Platform& os_;
    // EditN at index N, 1 to 18.
    std::array<QLineEdit*, 19> edits_{};
    QMenu* popupMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    KeyPressFilter keyFilter_;
    calc::TLoanInputs loanInputs_;
    std::string decimalSeparator_ = ".";
    QPointer<TaboutF> aboutF_;
    QPointer<QWidget> scheduleWidget_;
    // Where 方案 files were last opened or saved.
    QString scenarioFolder_;
    ScheduleWindow* scheduleF_ = nullptr;
};
