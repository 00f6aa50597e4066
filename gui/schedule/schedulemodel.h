// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One plan's schedule as a table: the view asks for the rows it paints, and
// each row's texts come from calc/ when asked, so a schedule of 169,350
// periods costs no more to show than one of 12.

#include <optional>
#include <string>

#include <QAbstractTableModel>
#include <QStringList>

#include "calc/calendar.h"
#include "calc/schedule.h"

// The columns beyond the five every schedule has: 还款日期 when a first
// payment month is given, 年利率 when the rate changes, 提前还款 when the
// schedule has prepayments. The
// table, the CSV file and the pages use the same.
struct ScheduleColumns {
    std::optional<calc::YearMonth> firstMonth;  // dates the rows
    bool rates = false;
    bool prepayments = false;

    // 期数, [还款日期], [年利率], 月供, 本金, 利息, [提前还款], 剩余本金.
    QStringList titles() const;
    QStringList rowCells(const calc::Schedule& schedule, std::int64_t k, const std::string& decimalSeparator) const;
    // "合计" under 期数, each total under its column.
    QStringList totalCells(const calc::Schedule& schedule, const std::string& decimalSeparator) const;
};

class ScheduleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScheduleModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // A schedule to show, or none (the plan failed). The window keeps it; it
    // must outlive its use here, up to the next setSchedule.
    void setSchedule(const calc::Schedule* schedule, const std::string& decimalSeparator, ScheduleColumns columns = {});
    const calc::Schedule* schedule() const { return schedule_; }
    const ScheduleColumns& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const calc::Schedule* schedule_ = nullptr;
    std::string separator_ = ".";
    ScheduleColumns columns_;
    QStringList titles_ = columns_.titles();
    // The texts of the row asked for last: a view asks for a row's cells one
    // after the other.
    mutable std::int64_t cachedRow_ = 0;
    mutable QStringList cachedCells_;
};
