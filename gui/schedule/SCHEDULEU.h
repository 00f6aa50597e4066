// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window (还款明细): both plans month by month for the main
// window's inputs, as tables with their totals, a chart, and the same as a
// CSV or PDF file or on paper. Modeless; the main window refreshes it.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "calc/schedule.h"
#include "gui/schedulewindow.h"

class QLabel;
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

private:
    struct PlanView {
        calc::Plan plan;
        QString name;
        ScheduleModel* model = nullptr;
        QTableView* table = nullptr;
        QLabel* message = nullptr;
        QLabel* totals = nullptr;
        std::optional<std::string> error;
    };

    void refresh();
    void enableExports();
    void showPlan(PlanView& view, calc::ScheduleOutcome outcome);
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
};
