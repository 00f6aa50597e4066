// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 对账: the bank's own 还款计划, pasted or opened, held row by row against the
// 方案 the schedule window shows, in whole cents as banks keep them; what the
// bank's figures imply, offered as the 方案; the faults of the bank's own
// figures. The reading and every figure are calc/'s (calc/bankschedule.h).
// Kept by the schedule window: closing only hides it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "calc/bank/bank.h"
#include "calc/scenario/evaluation.h"
#include "scenariofile/scenariofile.h"

namespace Ui {
class ReconcileWindow;
}
class QStandardItemModel;

class ReconcileWindow : public QWidget {
    Q_OBJECT
public:
    // applyImplied: sets the 方案 (its loan too) and applies it.
    ReconcileWindow(QWidget* owner, std::function<void(const ScenarioFile&)> applyImplied);
    ~ReconcileWindow() override;

    // The loan and 方案 the schedule window shows.
    void setScenario(const calc::Evaluation& shown, const std::string& decimalSeparator);
    // The bank's schedule as text (pasted), or from a file; where means
    // where it came from, in the window's words, partial why it was read
    // only in part.
    // recognised: read from a picture, its figures held to their arithmetic.
    void readText(const QString& text, const QString& where, const QString& partial = {}, bool recognised = false);
    void readFile(const QString& path);

    const calc::Reconciliation& reconciliation() const { return r_.comparison; }
    const calc::ImpliedScenario& implied() const { return r_.implied; }
    const calc::BankSchedule& bank() const { return r_.bank; }
    // The CSV file's rows: the header, then each bank row beside the 方案's.
    QList<QStringList> csvRows() const;

    void PasteButtonClick();
    void OpenButtonClick();
    void ExportButtonClick();
    void ApplyImpliedButtonClick();
    // F8 / Shift+F8.
    void moveToDifference(bool forward);

private:
    void compare();
    void showResult();
    void showCurrent(int row);
    // The line under the table, told to screen readers as it changes.
    void sayCurrent(const QString& text);

    std::unique_ptr<Ui::ReconcileWindow> ui;
    std::function<void(const ScenarioFile&)> applyImplied_;
    QStandardItemModel* model_ = nullptr;
    std::optional<calc::Evaluation> ours_;  // whole cents
    std::string separator_ = ".";
    // The bank's own faults, said whether or not a 方案 is there to compare.
    // The bank's text read, and held against ours_.
    calc::BankReconciliation r_;
    QString where_;
    QString partial_;
    QString folder_;
};
