// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/schedulemodel.h"

void ScheduleModel::setSchedule(std::optional<calc::Schedule> schedule, const std::string& decimalSeparator)
{
    beginResetModel();
    schedule_ = std::move(schedule);
    separator_ = decimalSeparator;
    cachedRow_ = 0;
    endResetModel();
}

int ScheduleModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !schedule_ || !schedule_->tabulated() || schedule_->periods() < 1)
        return 0;
    return static_cast<int>(schedule_->periods());
}

int ScheduleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ScheduleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const std::int64_t k = index.row() + 1;
    if (k != cachedRow_) {
        cachedTexts_ = schedule_->rowTexts(k, separator_);
        cachedRow_ = k;
    }
    return QString::fromStdString(cachedTexts_[static_cast<std::size_t>(index.column())]);
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= 5)
        return {};
    if (role == Qt::DisplayRole)
        return columnTitles().at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QStringList ScheduleModel::columnTitles()
{
    return {QStringLiteral("期数"), QStringLiteral("月供"), QStringLiteral("本金"), QStringLiteral("利息"),
            QStringLiteral("剩余本金")};
}
