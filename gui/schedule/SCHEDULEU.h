// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window (还款明细): both plans month by month for the main
// window's loan, as tables with their totals, a chart, and the same as a
// CSV or PDF file or on paper. Modeless; the main window refreshes it.
// Its 方案 panel (ScenarioPanel) sets another rate, a combined loan,
// prepayments and the first payment month; calc/ computes each plan under it
// (buildPlan) and states the summary; the window shows what it is given.
// A 方案, named, is saved to a file and opened again (the main window's four
// texts with the panel's), and added to the 方案对比 (TcompareF).

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "calc/scenario.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedulewindow.h"

class QLabel;
class QMenu;
class QTableView;
class ScheduleChart;
class TcompareF;
struct ScheduleDocument;
namespace Ui {
class TscheduleF;
}

class TscheduleF : public QWidget, public ScheduleWindow {
    Q_OBJECT
public:
    TscheduleF(QWidget* owner, LoanHost& host);
    ~TscheduleF() override;

    QWidget* widget() override { return this; }
    void showLoan(const calc::TLoanInputs& inputs, const calc::TLoanFigures& figures,
                  const std::string& decimalSeparator) override;
    calc::ScenarioTexts scenarioTexts() const override;
    void setScenarioTexts(const calc::ScenarioTexts& texts) override;
    void openScenario(const ScenarioFile& file, const QString& path) override;

    void OpenScenarioButtonClick();
    void SaveScenarioButtonClick();
    void AddToComparisonButtonClick();
    void ComparisonButtonClick();
    void ExportCsvButtonClick();
    void ExportPdfButtonClick();
    void PrintButtonClick();
    void CentsCheckClick();
    void ApplyButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class ExportFormat { Csv, Pdf };
    // The summary scrolls past this many lines.
    static constexpr int kSummaryLines = 6;
    // Both plans' outcomes, 等额法 first.
    using Outcomes = std::array<calc::ScenarioOutcome, 2>;
    // One plan's tab.
    struct PlanView {
        calc::Plan plan;
        QString name;
        ScheduleModel* model = nullptr;
        QTableView* table = nullptr;
        QLabel* message = nullptr;
        QLabel* totals = nullptr;
    };

    // The selected rows (or the current one) with the column titles, as
    // tab-separated lines, to the clipboard.
    static void copyRows(const QTableView* table);
    calc::ScheduleMode mode() const;
    Outcomes compute(const calc::ScenarioTerms& terms) const;
    // Why a 方案 is refused, and the field that says so.
    struct Refusal {
        std::string notice;
        calc::ScenarioField field;
    };
    // Reads the panel for the current loan and shows both plans under it;
    // when a field fails, or a prepayment fits neither plan, nothing changes
    // and the refusal is returned.
    std::optional<Refusal> applyPanel();
    // The notice, then the focus on the field it names.
    void refuse(const Refusal& refusal);
    // Computes the applied 方案 again for another mode.
    void refresh();
    void display(Outcomes outcomes);
    // The applied 方案 does not fit the loan any more: no table the panel
    // does not describe, and the reason in the tabs and the summary.
    void showNotApplied(const std::string& notice);
    void showShare();
    void showSummary();
    // The summary's height for the area's width.
    void fitSummary(int width);
    void fillPlanView(const PlanView& view, const calc::ScenarioOutcome& outcome);
    void enableExports();
    calc::LoanShare share() const;
    // The plan of the visible tab, if it has rows to export.
    const PlanView* visiblePlan() const;
    ScheduleDocument document(const PlanView& view) const;
    void exportTo(const QString& title, const QString& extension, const QString& filter, ExportFormat format);
    // The name field, or empty.
    QString scenarioName() const;
    void showTitle();
    // Opens the file at path, or says why not and changes nothing.
    void openScenarioFile(const QString& path);
    // In 最近打开, and where the file dialogs start next.
    void rememberFile(const QString& path);
    void fillRecentMenu();
    // The comparison window, made (hidden) unless there is one.
    TcompareF* comparison();

    LoanHost& host_;
    std::unique_ptr<Ui::TscheduleF> ui;
    ScheduleChart* chart_ = nullptr;
    std::array<PlanView, 2> plans_;
    Outcomes outcomes_;
    calc::TLoanInputs inputs_;
    calc::TLoanFigures figures_;
    std::string separator_ = ".";
    // What is applied: the terms and the first payment month.
    calc::ScenarioTerms terms_;
    std::optional<calc::YearMonth> firstMonth_;
    bool applied_ = true;
    QString summary_;
    // The main window's texts of the loan shown, and the panel's applied to
    // it: what 加入对比 adds.
    calc::LoanTexts shownLoan_;
    calc::ScenarioTexts appliedTexts_;
    // Where the last 方案 file was opened or saved.
    QString scenarioFolder_;
    QMenu* recentMenu_ = nullptr;
    QPointer<TcompareF> compareF_;
};
