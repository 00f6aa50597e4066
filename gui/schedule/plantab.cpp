// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/plantab.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>

#include "calc/scenario/summary.h"

PlanTab::PlanTab(calc::Plan plan, QTableView* table, QLabel* message, QLabel* totals, QObject* parent)
    : QObject(parent), plan_(plan), table_(table), message_(message), totals_(totals), model_(new ScheduleModel(this))
{
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    // Fixed heights: the view scrolls a long schedule without measuring it.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Never narrower than a balance of millions: with the extra columns the
    // table scrolls sideways rather than cut the figures short.
    table_->horizontalHeader()->setMinimumSectionSize(
        table_->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) +
        2 * table_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for 逐期取整到分 and the buttons; the arrows move
    // between cells.
    table_->setTabKeyNavigation(false);
    // Copy as a spreadsheet pastes it: the selected rows (all, after Ctrl+A)
    // under the column titles, tab-separated. The shortcut comes before the
    // view's own Ctrl+C, which copies one cell.
    auto* copy = new QAction(QStringLiteral("复制"), table_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    auto* selectAll = new QAction(QStringLiteral("全选"), table_);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { copyRows(); });
    connect(selectAll, &QAction::triggered, table_, &QTableView::selectAll);
    table_->addActions({copy, selectAll});
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    table_->setAlternatingRowColors(true);
    message_->hide();
}

QString PlanTab::name() const
{
    return QString::fromUtf8(calc::planName(plan_));
}

QString PlanTab::fullName() const
{
    return QString::fromStdString(calc::planFullName(plan_));
}

void PlanTab::show(const calc::ScenarioOutcome& outcome, calc::LoanShare share,
                   std::optional<calc::YearMonth> firstMonth, const std::string& sep)
{
    const calc::Schedule* shown = outcome.shown(share);
    const QString message = QString::fromStdString(calc::planMessage(outcome, share, sep));
    totals_->setText(shown ? QString::fromStdString(calc::totalsLine(*shown, sep)) : QString());
    model_->setSchedule(shown, sep, shown ? calc::ScheduleColumns::of(*shown, firstMonth) : calc::ScheduleColumns{});
    sizeColumns();
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
    table_->setVisible(model_->rowCount() > 0);
    totals_->setVisible(!totals_->text().isEmpty());
}

void PlanTab::sizeColumns()
{
    // The columns of words and dates as wide as their widest text, the
    // figures' sharing the rest: beside the open panel a dated 方案's nine
    // columns fit a 1366-pixel screen.
    QHeaderView* header = table_->horizontalHeader();
    const QFontMetrics cells = table_->fontMetrics();
    const QFontMetrics titles = header->fontMetrics();
    const int pad = 2 * table_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    const std::vector<calc::Column> columns = model_->columns().columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        QString widest;
        switch (columns[static_cast<std::size_t>(c)]) {
        case calc::Column::Period: widest = QStringLiteral("提前还款"); break;
        case calc::Column::Date: widest = QStringLiteral("0000-00-00"); break;
        case calc::Column::Days: widest = QStringLiteral("00+00"); break;
        case calc::Column::Rate: widest = QStringLiteral("0.00%→0.00%"); break;
        default: header->setSectionResizeMode(c, QHeaderView::Stretch); continue;
        }
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(
            c, std::max(cells.horizontalAdvance(widest),
                        titles.horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString())) +
                   pad);
    }
}

void PlanTab::showMessage(const QString& message)
{
    model_->setSchedule(nullptr, ".");
    message_->setText(message);
    message_->show();
    table_->hide();
    totals_->clear();
    totals_->hide();
}

const calc::Schedule* PlanTab::schedule() const
{
    return model_->rowCount() > 0 ? model_->schedule() : nullptr;
}

void PlanTab::copyRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty() && table_->currentIndex().isValid())
        rows << table_->currentIndex().row();
    std::sort(rows.begin(), rows.end());
    const int columns = model_->columnCount();
    QStringList line;
    for (int c = 0; c < columns; ++c)
        line << model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QString text = line.join(u'\t') + u'\n';
    for (int r : rows) {
        line.clear();
        for (int c = 0; c < columns; ++c)
            line << model_->index(r, c).data().toString();
        text += line.join(u'\t') + u'\n';
    }
    QGuiApplication::clipboard()->setText(text);
}
