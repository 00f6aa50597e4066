// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window (还款明细): both plans month by month for the main
// window's inputs, as tables with their totals, a chart, and the same as a
// CSV or PDF file or on paper. Modeless; the main window refreshes it.
// Its 方案 panel sets another rate, a combined loan, prepayments and the
// first payment month; the panel's defaults show the plain schedules.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "calc/scenario.h"
#include "calc/schedule.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedulewindow.h"

class QLabel;
class QLineEdit;
class QToolButton;
class QTableView;
class ScheduleChart;
class ScheduleModel;
struct ScheduleDocument;
namespace Ui {
class TscheduleF;
}

class TscheduleF : public QWidget, public ScheduleWindow {
    Q_OBJECT
public:
    explicit TscheduleF(QWidget* owner);
    ~TscheduleF() override;

    QWidget* widget() override { return this; }
    void showLoan(const calc::TLoanInputs& inputs, const std::string& decimalSeparator) override;

    void ExportCsvButtonClick();
    void ExportPdfButtonClick();
    void PrintButtonClick();
    void CentsCheckClick();
    void ApplyButtonClick();
    void AddPrepaymentButtonClick();

private:
    enum class Part { Whole, Commercial, Provident };
    // One plan's figures under a 方案.
    struct PlanResult {
        std::optional<calc::Schedule> schedule;  // a rate alone, or the default
        std::optional<calc::Scenario> scenario;  // a combined loan or prepayments
        std::optional<std::string> error;
    };
    struct PlanView {
        calc::Plan plan;
        QString name;
        ScheduleModel* model = nullptr;
        QTableView* table = nullptr;
        QLabel* message = nullptr;
        QLabel* totals = nullptr;
        PlanResult result;
    };
    struct Computed {
        std::array<PlanResult, 2> plans;
        std::optional<std::string> notice;
    };
    struct PrepaymentRow {
        QWidget* row;
        QLabel* number;
        QLineEdit* period;
        QLineEdit* amount;
        QToolButton* remove;
    };

    calc::ScheduleMode mode() const;
    Computed compute(const calc::ScenarioTerms& terms) const;
    // Reads the panel for the current loan and computes with it; false, the
    // notice shown, when a field fails or a prepayment exceeds the balance.
    bool applyPanel();
    void show(Computed computed);
    void refresh();
    void showPart();
    void enableExports();
    void fillPlanView(PlanView& view);
    Part part() const;
    const calc::Schedule* shownSchedule(const PlanView& view) const;
    calc::ScenarioTexts panelTexts() const;
    void updatePanel();
    void removePrepaymentRow(QWidget* row);
    void numberPrepaymentRows();
    QString comparisonText() const;
    QString summaryText() const;
    // The plan of the visible tab, if it has rows to export.
    const PlanView* visiblePlan() const;
    ScheduleDocument document(const PlanView& view) const;
    QString chooseFile(const QString& title, const QString& fileName, const QString& filter);
    void exportTo(const QString& title, const QString& fileName, const QString& filter, bool pdf);
    void showFileError(const QString& title, const QString& path, const QString& reason);

    std::unique_ptr<Ui::TscheduleF> ui;
    ScheduleChart* chart_ = nullptr;
    std::array<PlanView, 2> plans_;
    calc::TLoanInputs inputs_;
    calc::TLoanFigures figures_;
    std::string separator_ = ".";
    calc::ScenarioTerms terms_;  // applied
    ScheduleColumns dates_;  // the applied first payment month
    std::vector<PrepaymentRow> prepaymentRows_;
};
