// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/schedulemodel.h"

namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

QStringList ScheduleColumns::titles() const
{
    QStringList t{QStringLiteral("期数")};
    if (firstMonth)
        t << QStringLiteral("还款日期");
    if (rates)
        t << QStringLiteral("年利率");
    t << QStringLiteral("月供") << QStringLiteral("本金") << QStringLiteral("利息");
    if (prepayments)
        t << QStringLiteral("提前还款");
    return t << QStringLiteral("剩余本金");
}

QStringList ScheduleColumns::rowCells(const calc::Schedule& s, std::int64_t k, const std::string& sep) const
{
    const auto texts = s.rowTexts(k, sep);
    QStringList cells{text(texts[0])};
    if (firstMonth)
        cells << text(calc::paymentMonth(*firstMonth, k));
    if (rates)
        cells << text(s.rateText(k, sep));
    cells << text(texts[1]) << text(texts[2]) << text(texts[3]);
    if (prepayments)
        cells << text(s.prepaymentText(k, sep));
    return cells << text(texts[4]);
}

QStringList ScheduleColumns::totalCells(const calc::Schedule& s, const std::string& sep) const
{
    auto totals = s.totalTexts(sep);
    std::string prepaid;
    if (prepayments) {
        // The columns' own sums: regular payments and principal apart from
        // the prepayments.
        const auto apart = s.prepaymentTotalTexts(sep);
        totals[0] = apart[0];
        totals[1] = apart[1];
        prepaid = apart[2];
    }
    QStringList cells{QStringLiteral("合计")};
    if (firstMonth)
        cells << QString();
    if (rates)
        cells << QString();
    cells << text(totals[0]) << text(totals[1]) << text(totals[2]);
    if (prepayments)
        cells << text(prepaid);
    return cells << QString();
}

void ScheduleModel::setSchedule(const calc::Schedule* schedule, const std::string& decimalSeparator,
                                ScheduleColumns columns)
{
    beginResetModel();
    schedule_ = schedule;
    separator_ = decimalSeparator;
    columns_ = columns;
    titles_ = columns_.titles();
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
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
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
        cachedCells_ = columns_.rowCells(*schedule_, k, separator_);
        cachedRow_ = k;
    }
    return cachedCells_.value(index.column());
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
        return {};
    if (role == Qt::DisplayRole)
        return titles_.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}
