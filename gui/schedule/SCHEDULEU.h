// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schedule window (还款明细): both plans month by month for the main
// window's loan, as tables with their totals, a chart, and the same as a
// CSV or PDF file or on paper. Modeless; the main window hands it each loan
// it reads. Its 方案 panel (ScenarioPanel) sets another rate, a combined
// loan, prepayments, rate changes and the first payment month; calc/
// evaluates the 方案 for the loan (calc/evaluation.h) and the window shows
// that one value: the plans' tabs (PlanTab), the summary, the charts. A 方案,
// named, is saved to a file and opened again, and added to the 方案对比
// (CompareWindow); 购房成本 (PurchaseWindow) follows the 方案 shown.

#include <array>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "calc/scenario/evaluation.h"
#include "gui/schedulewindow.h"

class PlanTab;
class QMenu;
class ScheduleChart;
class ScheduleExporter;
class SummaryArea;
class CompareWindow;
class PurchaseWindow;
class ReconcileWindow;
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
    void showLoan(const calc::Loan& loan, const std::string& decimalSeparator) override;
    void takeScenario(const QString& name, const calc::ScenarioTexts& texts) override;
    calc::ScenarioTexts scenarioTexts() const override;
    void setScenarioTexts(const calc::ScenarioTexts& texts) override;
    void showPurchase() override;
    // 对账 for the 方案 shown, in front.
    void showReconcile();
    // A 方案 from elsewhere (path: its file, or empty), loan and all.
    void openScenario(const ScenarioFile& file, const QString& path);

    void OpenScenarioButtonClick();
    void SaveScenarioButtonClick();
    void AddToComparisonButtonClick();
    void ComparisonButtonClick();
    void ExportCsvButtonClick();
    void ExportPdfButtonClick();
    void PrintButtonClick();
    void CentsCheckClick();
    void ApplyButtonClick();
    void PanelToggleClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    calc::ScheduleMode mode() const;
    calc::Loan loan() const { return {shown_.loanTexts, shown_.inputs, shown_.figures}; }
    // The panel's 方案 for loan, shown; a 方案 that does not fit is refused
    // (the notice, the focus on its field), and the window shows it as not
    // applied only where keep is false or nothing applied is shown.
    void apply(const calc::Loan& loan, bool keep);
    void show(calc::Evaluation evaluation);
    // The refusal's notice, then the focus on the field it names.
    void refuse(const calc::Refusal& refusal);
    // Marks the figures when the panel differs from the 方案 they show.
    void showEdited();
    QString summaryText() const;
    // The 方案 last applied: what a new loan is shown with.
    const calc::ScenarioTexts& applied() const { return applied_; }
    void showShare();
    void enableExports();
    calc::LoanShare share() const;
    // The plan tab in front, if it has rows to export.
    const PlanTab* visiblePlan() const;
    ScheduleDocument document(const PlanTab& tab) const;
    // The name field, or empty.
    QString scenarioName() const;
    // Puts name in the name field, cut to the most a name may be, saying so.
    void takeName(const QString& name);
    static constexpr qsizetype kMaxNameChars = 200;
    void showTitle();
    void openScenarioFile(const QString& path);
    // The comparison window, made (hidden) unless there is one.
    CompareWindow* comparison();

    LoanHost& host_;
    std::unique_ptr<Ui::TscheduleF> ui;
    std::array<PlanTab*, 2> plans_{};
    ScheduleChart* chart_ = nullptr;
    SummaryArea* summary_ = nullptr;
    std::unique_ptr<ScheduleExporter> exporter_;
    std::string separator_ = ".";
    // What the window shows: the 方案 evaluated for the loan.
    calc::Evaluation shown_;
    calc::ScenarioTexts applied_;
    bool edited_ = false;
    QString scenarioFolder_;
    QMenu* recentMenu_ = nullptr;
    QPointer<CompareWindow> compareF_;
    QPointer<PurchaseWindow> purchaseF_;
    QPointer<ReconcileWindow> reconcileF_;
};
