// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/schedulemodel.h"

QStringList columnTitles(const calc::ScheduleColumns& columns)
{
    QStringList titles;
    for (const calc::Column c : columns.columns())
        titles << QString::fromUtf8(calc::columnTitle(c));
    return titles;
}

QStringList lineCells(const calc::Schedule& s, std::int64_t i, const calc::ScheduleColumns& columns,
                      const std::string& sep)
{
    const calc::ScheduleRow row = s.line(i);
    QStringList cells;
    for (const calc::Column c : columns.columns())
        cells << QString::fromStdString(calc::cellText(s, row, c, columns, sep));
    return cells;
}

QStringList totalCells(const calc::Schedule& s, const calc::ScheduleColumns& columns, const std::string& sep)
{
    const calc::ScheduleTotals totals = s.totals();
    QStringList cells;
    for (const calc::Column c : columns.columns())
        cells << QString::fromStdString(calc::totalText(totals, c, columns, sep));
    return cells;
}

void ScheduleModel::setSchedule(const calc::Schedule* schedule, const std::string& decimalSeparator,
                                calc::ScheduleColumns columns)
{
    beginResetModel();
    schedule_ = schedule;
    separator_ = decimalSeparator;
    columns_ = columns;
    titles_ = columnTitles(columns_);
    cachedRow_ = -1;
    endResetModel();
}

int ScheduleModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !schedule_ || !schedule_->tabulated())
        return 0;
    return static_cast<int>(schedule_->lineCount());
}

int ScheduleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant ScheduleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    // The days say what they are: a screen reader hears, the pointer shows,
    // which days went at which rate.
    if ((role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) && index.column() < titles_.size() &&
        columns_.columns()[static_cast<std::size_t>(index.column())] == calc::Column::Days) {
        const calc::ScheduleRow row = schedule_->line(index.row());
        return QString::fromStdString(calc::daysSpoken(row.charge, separator_));
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const std::int64_t i = index.row();
    if (i != cachedRow_) {
        cachedCells_ = lineCells(*schedule_, i, columns_, separator_);
        cachedRow_ = i;
    }
    return cachedCells_.value(index.column());
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
        return {};
    if (role == Qt::DisplayRole)
        return titles_.at(section);
    if ((role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) &&
        columns_.columns()[static_cast<std::size_t>(section)] == calc::Column::Days)
        return QString::fromUtf8(calc::kDaysColumnHelp);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}
