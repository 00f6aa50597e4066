// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/comparewindow.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include "gui/filedialogs.h"
#include "gui/scenarioactions.h"
#include "gui/schedule/scheduleexport.h"
#include "gui/shell/calctext.h"
#include "gui/shell/dialogs.h"
#include "gui/shell/habits.h"
#include "ui_comparewindow.h"

namespace {

// What a cell shows: the figure, its difference to the first column, and a
// star where it is the row's best.
QString cellText(const calc::ComparedCell& cell)
{
    QString shown = fromCalc(cell.text);
    if (!cell.difference.empty())
        shown += QStringLiteral("（%1）").arg(fromCalc(cell.difference));
    return cell.best ? QStringLiteral("★ ") + shown : shown;
}

// The same in words, for a screen reader.
QString cellSpoken(const calc::ComparedCell& cell)
{
    QString spoken = fromCalc(cell.text);
    if (!cell.difference.empty())
        spoken += QStringLiteral("，与第一列相差 %1").arg(fromCalc(cell.difference));
    if (cell.best)
        spoken += QStringLiteral("，本行最优");
    return spoken;
}

}  // namespace

CompareWindow::CompareWindow(QWidget* owner) : QWidget(owner, Qt::Window), ui(std::make_unique<Ui::CompareWindow>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    QTableWidget* table = ui->CompareTable;
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setMinimumSectionSize(
        table->fontMetrics().horizontalAdvance(QStringLiteral("★ 0000000.00（+0000000.00）")));
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionsClickable(true);
    // The Delete key removes the selected column, as the button does.
    auto* remove = new QAction(QStringLiteral("移除所选方案"), table);
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, [this] { RemoveButtonClick(); });
    table->addAction(remove);

    connect(ui->AddFileButton, &QPushButton::clicked, this, [this] { AddFileButtonClick(); });
    connect(ui->OpenButton, &QPushButton::clicked, this, [this] { OpenButtonClick(); });
    connect(ui->RemoveButton, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
    connect(ui->UndoButton, &QPushButton::clicked, this, [this] { UndoButtonClick(); });
    auto* undo = new QAction(this);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    connect(undo, &QAction::triggered, this, [this] { UndoButtonClick(); });
    addAction(undo);
    connect(ui->ExportCsvButton, &QPushButton::clicked, this, [this] { ExportCsvButtonClick(); });
    connect(ui->CentsCheck, &QCheckBox::toggled, this, [this] { CentsCheckClick(); });
    connect(ui->CloseButton, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { enableButtons(); });
    // A click on a 方案's title chooses its column.
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [table](int column) { table->setCurrentCell(0, column); });
    fill();
}

CompareWindow::~CompareWindow() = default;

calc::ScheduleMode CompareWindow::mode() const
{
    return ui->CentsCheck->isChecked() ? calc::ScheduleMode::WholeCents : calc::ScheduleMode::Exact;
}

void CompareWindow::setMode(calc::ScheduleMode mode)
{
    ui->CentsCheck->setChecked(mode == calc::ScheduleMode::WholeCents);
}

void CompareWindow::setDecimalSeparator(const std::string& separator)
{
    if (separator == separator_)
        return;
    separator_ = separator;
    recompute();
}

bool CompareWindow::addScenario(const ScenarioFile& file, const QString& path)
{
    if (count() >= kMaxColumns) {
        showWindowNotice(this, QStringLiteral("最多对比%1个方案，请先移除一个").arg(kMaxColumns));
        return false;
    }
    // The same loan and 方案 twice would only star itself.
    for (int c = 0; c < count(); ++c) {
        const ScenarioFile& there = columns_[static_cast<std::size_t>(c)].file;
        if (there.loan == file.loan && there.scenario == file.scenario) {
            showWindowNotice(this, QStringLiteral("“%1”与第%2列“%3”是同一个方案，不再加入")
                                       .arg(file.name.trimmed().isEmpty() ? QStringLiteral("该方案") : file.name)
                                       .arg(c + 1)
                                       .arg(columnName(c)));
            return false;
        }
    }
    columns_.push_back({file, path});
    recompute();
    ui->CompareTable->setCurrentCell(0, count() - 1);
    return true;
}

void CompareWindow::CentsCheckClick()
{
    recompute();
}

void CompareWindow::recompute()
{
    std::vector<calc::Evaluation> evaluations;
    for (const Column& c : columns_)
        evaluations.push_back(calc::evaluate(c.file.loan, c.file.scenario, mode(), separator_));
    comparison_ = calc::compareScenarios(evaluations, separator_);
    fill();
}

QString CompareWindow::columnName(int column) const
{
    const QString& name = columns_[static_cast<std::size_t>(column)].file.name;
    return name.trimmed().isEmpty() ? QStringLiteral("方案%1").arg(column + 1) : name;
}

void CompareWindow::fill()
{
    QTableWidget* table = ui->CompareTable;
    const int selected = selectedColumn();
    table->clear();
    table->setRowCount(0);
    const bool notes = std::any_of(comparison_.notes.begin(), comparison_.notes.end(),
                                   [](const std::string& n) { return !n.empty(); });
    const int rows = static_cast<int>(comparison_.rows.size()) + (notes ? 1 : 0);
    table->setColumnCount(count());
    table->setRowCount(count() > 0 ? rows : 0);
    for (int c = 0; c < count(); ++c) {
        auto* header = new QTableWidgetItem(columnName(c));
        header->setToolTip(QDir::toNativeSeparators(columns_[static_cast<std::size_t>(c)].path));
        table->setHorizontalHeaderItem(c, header);
    }
    if (count() > 0) {
        QFont bold = table->font();
        bold.setBold(true);
        for (int r = 0; r < static_cast<int>(comparison_.rows.size()); ++r) {
            const calc::ComparedRow& row = comparison_.rows[static_cast<std::size_t>(r)];
            table->setVerticalHeaderItem(r, new QTableWidgetItem(fromCalc(row.label)));
            for (int c = 0; c < count(); ++c) {
                const calc::ComparedCell& cell = row.cells[static_cast<std::size_t>(c)];
                auto* item = new QTableWidgetItem(cellText(cell));
                item->setData(Qt::AccessibleTextRole, cellSpoken(cell));
                item->setTextAlignment(row.item == calc::ComparedItem::Rate ? Qt::AlignLeft | Qt::AlignVCenter
                                                                            : Qt::AlignRight | Qt::AlignVCenter);
                if (cell.best) {
                    item->setFont(bold);
                    item->setBackground(QColor(0xe2, 0xf2, 0xdc));
                }
                table->setItem(r, c, item);
            }
        }
        if (notes) {
            const int r = rows - 1;
            table->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("说明")));
            for (int c = 0; c < count(); ++c) {
                auto* item = new QTableWidgetItem(fromCalc(comparison_.notes[static_cast<std::size_t>(c)]));
                item->setToolTip(item->text());
                table->setItem(r, c, item);
            }
        }
    }
    std::vector<std::string> names;
    for (int c = 0; c < count(); ++c)
        names.push_back(columnName(c).toStdString());
    const QString verdict = fromCalc(calc::comparisonVerdict(comparison_, names, separator_));
    ui->Verdict->setText(verdict);
    ui->Verdict->setAccessibleName(verdict);
    ui->Verdict->setVisible(!verdict.isEmpty());
    table->setVisible(count() > 0);
    ui->Empty->setVisible(count() == 0);
    if (selected >= 0 && selected < count())
        table->setCurrentCell(0, selected);
    enableButtons();
}

int CompareWindow::selectedColumn() const
{
    // The column of the current cell: the arrows and a click choose it.
    const QModelIndex current = ui->CompareTable->currentIndex();
    return current.isValid() ? current.column() : -1;
}

void CompareWindow::enableButtons()
{
    const bool selected = selectedColumn() >= 0;
    ui->OpenButton->setEnabled(selected && onOpen != nullptr);
    ui->RemoveButton->setEnabled(selected);
    ui->ExportCsvButton->setEnabled(count() > 0);
    ui->AddFileButton->setEnabled(count() < kMaxColumns);
    ui->UndoButton->setEnabled(!removed_.empty() && count() < kMaxColumns);
}

void CompareWindow::AddFileButtonClick()
{
    if (std::optional<scenarioactions::Opened> opened =
            scenarioactions::choose(this, QStringLiteral("加入文件"), lastFolder_))
        addScenario(opened->file, opened->path);
}

void CompareWindow::OpenButtonClick()
{
    const int c = selectedColumn();
    if (c < 0 || !onOpen)
        return;
    // A copy: opening may come back and change the columns.
    const Column column = columns_[static_cast<std::size_t>(c)];
    onOpen(column.file, column.path);
}

void CompareWindow::RemoveButtonClick()
{
    const int c = selectedColumn();
    if (c < 0)
        return;
    removed_.emplace_back(c, columns_[static_cast<std::size_t>(c)]);
    columns_.erase(columns_.begin() + c);
    recompute();
    if (count() > 0)
        ui->CompareTable->setCurrentCell(0, std::min(c, count() - 1));
}

void CompareWindow::UndoButtonClick()
{
    if (removed_.empty() || count() >= kMaxColumns)
        return;
    auto [at, column] = removed_.back();
    removed_.pop_back();
    at = std::min(at, count());
    columns_.insert(columns_.begin() + at, std::move(column));
    recompute();
    ui->CompareTable->setCurrentCell(0, at);
}

void CompareWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again, it starts where the figures are.
    if (count() > 0)
        ui->CompareTable->setFocus(Qt::OtherFocusReason);
}

QList<QStringList> CompareWindow::csvRows() const
{
    QStringList header{mode() == calc::ScheduleMode::WholeCents ? QStringLiteral("项目（逐期取整到分）")
                                                                : QStringLiteral("项目")};
    for (int c = 0; c < count(); ++c) {
        header << columnName(c);
        if (c > 0)
            header << QStringLiteral("%1与%2之差").arg(columnName(c), columnName(0));
    }
    header << QStringLiteral("最优");
    QList<QStringList> rows{header};
    for (const calc::ComparedRow& row : comparison_.rows) {
        QStringList line{fromCalc(row.label)};
        QStringList best;
        for (int c = 0; c < count(); ++c) {
            const calc::ComparedCell& cell = row.cells[static_cast<std::size_t>(c)];
            line << fromCalc(cell.text);
            if (c > 0)
                line << fromCalc(cell.difference);
            if (cell.best)
                best << columnName(c);
        }
        rows << (line << best.join(QStringLiteral("、")));
    }
    // 说明 only where a column has one.
    if (std::any_of(comparison_.notes.begin(), comparison_.notes.end(),
                    [](const std::string& n) { return !n.empty(); })) {
        QStringList notes{QStringLiteral("说明")};
        for (int c = 0; c < count(); ++c) {
            notes << fromCalc(comparison_.notes[static_cast<std::size_t>(c)]);
            if (c > 0)
                notes << QString();
        }
        rows << (notes << QString());
    }
    if (!ui->Verdict->text().isEmpty())
        rows << QStringList{QStringLiteral("结论"), ui->Verdict->text()};
    return rows;
}

void CompareWindow::ExportCsvButtonClick()
{
    if (count() == 0)
        return;
    const QString title = QStringLiteral("导出CSV");
    const QString path = chooseSaveFile(this, title, lastFolder_, QStringLiteral("方案对比.csv"),
                                        QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    lastFolder_ = QFileInfo(path).absolutePath();
    QString error;
    if (!writeCsvTable(path, csvRows(), error))
        showFileError(this, title, path, error);
}
