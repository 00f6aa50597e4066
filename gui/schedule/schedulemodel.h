// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One plan's schedule as a table: the view asks for the rows it paints, and
// each row's texts come from calc/ when asked, so a schedule of 169,350
// periods costs no more to show than one of 12. The columns are calc/'s
// (calc/text.h), as the CSV file and the pages have them.

#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "calc/schedule/schedule.h"
#include "calc/schedule/text.h"

// The titles of the columns, and line i's cells (a period's row, or a dated
// prepayment's line), as the table, the file and the pages show them.
QStringList columnTitles(const calc::ScheduleColumns& columns);
QStringList lineCells(const calc::Schedule& schedule, std::int64_t i, const calc::ScheduleColumns& columns,
                      const std::string& decimalSeparator);
QStringList totalCells(const calc::Schedule& schedule, const calc::ScheduleColumns& columns,
                       const std::string& decimalSeparator);

class ScheduleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScheduleModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // A schedule to show, or none (the plan failed). The window keeps it; it
    // must outlive its use here, up to the next setSchedule.
    void setSchedule(const calc::Schedule* schedule, const std::string& decimalSeparator,
                     calc::ScheduleColumns columns = {});
    const calc::Schedule* schedule() const { return schedule_; }
    const calc::ScheduleColumns& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const calc::Schedule* schedule_ = nullptr;
    std::string separator_ = ".";
    calc::ScheduleColumns columns_;
    QStringList titles_ = columnTitles(columns_);
    // The texts of the row asked for last: a view asks for a row's cells one
    // after the other.
    mutable std::int64_t cachedRow_ = -1;
    mutable QStringList cachedCells_;
};
