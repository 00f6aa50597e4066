// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 方案对比: up to four 方案 in columns, each read and built by calc/ from its
// texts as its own schedule window would (calc/compare.h), row by row with
// the best value marked and the difference to the first column; the table
// as a CSV file; a column removed (and restored by 撤销移除), or its 方案
// opened in the schedule window; a last word on the least 利息合计.
// Kept by the schedule window while it lives: closing only hides it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "calc/scenario/compare.h"
#include "scenariofile/scenariofile.h"

namespace Ui {
class CompareWindow;
}

class CompareWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 4;

    explicit CompareWindow(QWidget* owner);
    ~CompareWindow() override;

    // Adds a column (path: the file it came from, or empty); when four are
    // there, or the same loan and 方案 is, says so and adds nothing.
    bool addScenario(const ScenarioFile& file, const QString& path = {});
    int count() const { return static_cast<int>(columns_.size()); }
    void setMode(calc::ScheduleMode mode);
    void setDecimalSeparator(const std::string& separator);
    // Asked to open a column's 方案 in the schedule window.
    std::function<void(const ScenarioFile& file, const QString& path)> onOpen;

    void AddFileButtonClick();
    void OpenButtonClick();
    void RemoveButtonClick();
    void UndoButtonClick();
    void ExportCsvButtonClick();
    void CentsCheckClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Column {
        ScenarioFile file;
        QString path;
    };
    // Each column computed again, and the table filled.
    void recompute();
    void fill();
    QString columnName(int column) const;
    // The selected column, or -1.
    int selectedColumn() const;
    void enableButtons();
    calc::ScheduleMode mode() const;
    // The table as CSV rows: each 方案, then its difference to the first.
    QList<QStringList> csvRows() const;

    std::unique_ptr<Ui::CompareWindow> ui;
    std::vector<Column> columns_;
    // The columns removed, the last on top, with the place each had.
    std::vector<std::pair<int, Column>> removed_;
    calc::ScenarioComparison comparison_;
    std::string separator_ = ".";
    QString lastFolder_;
};
