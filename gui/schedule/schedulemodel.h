// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One plan's schedule as a table: the view asks for the rows it paints, and
// each row's texts come from calc/ when asked, so a schedule of 169,350
// periods costs no more to show than one of 12.

#include <optional>
#include <string>

#include <QAbstractTableModel>

#include "calc/schedule.h"

class ScheduleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScheduleModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // A schedule to show, or none (the plan failed, or is too long).
    void setSchedule(std::optional<calc::Schedule> schedule, const std::string& decimalSeparator);
    const std::optional<calc::Schedule>& schedule() const { return schedule_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // 期数, 月供, 本金, 利息, 剩余本金.
    static QStringList columnTitles();

private:
    std::optional<calc::Schedule> schedule_;
    std::string separator_ = ".";
    // The texts of the row asked for last: a view asks for a row's cells one
    // after the other.
    mutable std::int64_t cachedRow_ = 0;
    mutable std::array<std::string, 5> cachedTexts_;
};
