// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/reconcilewindow.h"

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QProgressDialog>
#include <QShortcut>
#include <QStandardItemModel>

#include "gui/filedialogs.h"
#include "gui/schedule/bankfile.h"
#include "gui/schedule/scheduleexport.h"
#include "gui/shell/calctext.h"
#include "gui/shell/dialogs.h"
#include "gui/shell/habits.h"
#include "ui_reconcilewindow.h"

namespace {

// The order of the header labels and of the cells showResult() appends. The four figures in the
// middle are filled by a loop over calc::kBankFigures, so that list must keep this order too.
enum Column { PeriodColumn, DateColumn, PaymentColumn, PrincipalColumn, InterestColumn, BalanceColumn, NoteColumn };
static_assert(NoteColumn == 6, "the header names seven columns");
// Null where the figure has no difference. The pointer is into row.differences and lives no longer
// than row.
const calc::FigureDifference* differenceOf(const calc::RowComparison& row, calc::BankFigure figure)
{
    for (const calc::FigureDifference& d : row.differences)
        if (d.figure == figure)
            return &d;
    return nullptr;
}

// The bank's figure where its table states it.
std::int64_t bankValue(const calc::BankRow& row, calc::BankFigure figure)
{
    // The 0 is only a fallback: callers first check that the bank's table has the figure,
    // otherwise a missing one would appear as an amount of zero.
    return calc::bankFigureValue(row, figure).value_or(0);
}

// No date gives an empty text, which leaves the cell blank.
QString dateOf(const std::optional<calc::Date>& d)
{
    return d ? fromCalc(calc::dateText(*d)) : QString();
}

}  // namespace

// A window of its own, yet a child of owner and deleted with it. applyImplied must hold a
// function: ApplyImpliedButtonClick() calls it without a test, and an empty std::function throws.
ReconcileWindow::ReconcileWindow(QWidget* owner, std::function<void(const ScenarioFile&)> applyImplied)
    : QWidget(owner, Qt::Window), ui(std::make_unique<Ui::ReconcileWindow>()), applyImplied_(std::move(applyImplied))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    // One model for the window's whole life: showResult() changes its rows and never replaces it,
    // so the header and the connections to the view last.
    model_ = new QStandardItemModel(this);
    model_->setHorizontalHeaderLabels({QStringLiteral("期数"), QStringLiteral("还款日期"), QStringLiteral("月供"),
                                       QStringLiteral("本金"), QStringLiteral("利息"), QStringLiteral("剩余本金"),
                                       QStringLiteral("说明")});
    ui->Table->setModel(model_);
    ui->Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->Table->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->Table->verticalHeader()->hide();
    ui->Table->setWordWrap(false);
    // A row as tall as its lines: one where the bank and the 方案 agree.
    // As compact as the schedule's rows: a line of text and a little air,
    // two where a cell holds the 方案's figure under the bank's.
    ui->Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->Table->verticalHeader()->setDefaultSectionSize(ui->Table->fontMetrics().height() + 6);
    ui->Table->horizontalHeader()->setStretchLastSection(true);
    // Extra width goes to the right-hand side when the window grows; the left keeps its own. The
    // first sizes split the width one to three.
    ui->Splitter->setStretchFactor(0, 0);
    ui->Splitter->setStretchFactor(1, 1);
    ui->Splitter->setSizes({280, 840});
    ui->Current->setStyleSheet(QStringLiteral("QLabel { color: #b3261e; }"));
    ui->Summary->setText(QStringLiteral("尚未读取银行的还款计划。"));

    connect(ui->PasteButton, &QPushButton::clicked, this, [this] { PasteButtonClick(); });
    connect(ui->OpenButton, &QPushButton::clicked, this, [this] { OpenButtonClick(); });
    connect(ui->ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
    connect(ui->ApplyImpliedButton, &QPushButton::clicked, this, [this] { ApplyImpliedButtonClick(); });
    connect(ui->CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // The keys work wherever the focus is in this window. Each QShortcut is a child of the window
    // and is deleted with it.
    const auto shortcut = [this](const QKeySequence& key, auto handler) {
        auto* s = new QShortcut(key, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    closeOnEscape(this);
    shortcut(QKeySequence(Qt::Key_F8), [this] { moveToDifference(true); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8), [this] { moveToDifference(false); });
    shortcut(QKeySequence::Paste, [this] { PasteButtonClick(); });
    shortcut(QKeySequence::Open, [this] { OpenButtonClick(); });
    // Must follow setModel(), which gives the table a new selection model; connected earlier, this
    // would listen to the old one.
    connect(ui->Table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showCurrent(current.row()); });
    // Both stay off until showResult() finds a bank table in r_.
    ui->ExportButton->setEnabled(false);
    ui->ApplyImpliedButton->setEnabled(false);
}

// ui is deleted here, where ui_reconcilewindow.h has made its type complete.
ReconcileWindow::~ReconcileWindow() = default;

// Called for each 方案 to compare with. The bank's table stays in r_, so a changed 方案 is compared
// again without reading the file or the clipboard a second time. Before anything has been read,
// showResult() just leaves the table empty.
void ReconcileWindow::setScenario(const calc::Evaluation& shown, const std::string& decimalSeparator)
{
    separator_ = decimalSeparator;
    ours_ = calc::inWholeCents(shown, separator_);
    compare();
}

namespace {

// A line as it stood, or what it is where it is no text to show (a paste of
// a file's bytes decodes to replacement characters and controls).
QString lineShown(const std::string& line)
{
    // The tab is the one control character let through, since it separates columns in pasted
    // tables. A single replacement character is enough to hide the line.
    const QString text = fromCalc(line);
    const bool binary = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == QChar::ReplacementCharacter || (c.category() == QChar::Other_Control && c != u'\t');
    });
    return binary ? QStringLiteral("（不是文字，像是文件的二进制内容）") : text;
}

}  // namespace

// Common end of pasting and opening a file. The text is read into a local first: when it is no
// bank table, the notice is shown and r_, where_ and partial_, with the table on screen, stay as
// they were.
void ReconcileWindow::readText(const QString& text, const QString& where, const QString& partial, bool recognised)
{
    calc::BankReconciliation read = calc::reconcileBank(text.toStdString(), ours_, separator_, recognised);
    if (!read.read()) {
        // Why the first line that looked like a row is not one; else the
        // first line, which was not taken either.
        QString notice = fromCalc(read.bank.notice);
        // The last two texts go into one arg() call, which fills both places at once: a "%3"
        // within the reason or the bank's own line is then not taken for a place to fill.
        if (const calc::UnreadLine* rejected = read.bank.firstRejectedRow())
            notice += QStringLiteral("\n第 %1 行：%2\n%3")
                          .arg(rejected->line)
                          .arg(fromCalc(rejected->reason), lineShown(rejected->text));
        else if (!read.bank.unread.empty())
            notice += QStringLiteral("\n第 %1 行：%2")
                          .arg(read.bank.unread.front().line)
                          .arg(lineShown(read.bank.unread.front().text));
        showWindowNotice(this, notice);
        return;
    }
    // The three change together, as showResult() puts the source and the partial remark into one
    // sentence with the rows.
    r_ = std::move(read);
    where_ = where;
    partial_ = partial;
    showResult();
}

// Reads on the GUI thread. The dialog is made by the first callback whose total is above 1, so
// text files and sheets, which report no progress, never get one, nor does a one-page PDF with
// real text. A one-page scan does: its reading reports out of 100.
void ReconcileWindow::readFile(const QString& path)
{
    std::unique_ptr<QProgressDialog> progress;
    // Chooses the dialog's label only; readBankFile() goes by the file's first bytes.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString reading = suffix == QLatin1StringView("pdf") ? QStringLiteral("正在读取 PDF 文件…")
                                                               : QStringLiteral("正在识别图片中的文字…");
    const BankFile file = readBankFile(path, [this, &progress, &reading](int done, int total) {
        if (!progress && total > 1) {
            progress = std::make_unique<QProgressDialog>(reading, QStringLiteral("取消"), 0, total, this);
            progress->setObjectName(QStringLiteral("ReadProgress"));
            progress->setWindowTitle(QStringLiteral("对账"));
            progress->setWindowModality(Qt::WindowModal);
            // In milliseconds: a reading expected to finish sooner passes without the dialog
            // flashing up.
            progress->setMinimumDuration(800);
        }
        if (progress) {
            // A scanned page counts in per cent of its reading.
            progress->setMaximum(total);
            // In a modal dialog setValue() also processes events. That is how a click on 取消 gets
            // through while the file is being read, so wasCanceled() is asked after it.
            progress->setValue(done);
            if (progress->wasCanceled())
                return false;
        }
        return true;
    });
    // The dialog goes before any notice is shown; otherwise it would stay open beside the notice
    // until the function returned.
    progress.reset();
    if (!file.notice.isEmpty()) {
        showWindowNotice(this, QStringLiteral("无法读取“%1”：%2").arg(QFileInfo(path).fileName(), file.notice));
        return;
    }
    // Nothing failed, yet there is no text: an empty file, for example, or a PDF of blank pages.
    // Stopped before here, it does not reach readText() and does not disturb the table shown.
    if (file.text.trimmed().isEmpty()) {
        showWindowNotice(this,
                         QStringLiteral("无法读取“%1”：%2")
                             .arg(QFileInfo(path).fileName(), file.recognised ? QStringLiteral("图片中没有识别出文字")
                                                                              : QStringLiteral("文件里没有文字")));
        return;
    }
    // The file's name goes along for the source line, and recognised tells calc::reconcileBank()
    // that the figures come from a picture.
    readText(file.text, QFileInfo(path).fileName(), file.partial, file.recognised);
}

// Renews the comparison inside r_ against ours_ and shows it; the bank's rows are not read again.
void ReconcileWindow::compare()
{
    calc::compareBank(r_, ours_, separator_);
    showResult();
}

// Rebuilds everything from r_, after a reading as well as after a change of 方案. Row r of the table
// is r_.comparison.rows[r]; showCurrent() and moveToDifference() count on that, so no row may be
// skipped or sorted here.
void ReconcileWindow::showResult()
{
    // Rows are removed rather than the model cleared, because clear() would take the header labels
    // too.
    model_->removeRows(0, model_->rowCount());
    ui->ImpliedList->clear();
    ui->FaultList->clear();
    ui->UnreadList->clear();
    // After the rows are gone: removing them can move the current row, and showCurrent() would
    // then have written a sentence about it.
    sayCurrent({});
    const bool read = r_.bank.read();
    // An export needs compared rows; the implied settings need just a bank table that was read.
    ui->ExportButton->setEnabled(read && !r_.comparison.rows.empty());
    ui->ApplyImpliedButton->setEnabled(read);
    if (!read)
        return;

    QString source = QStringLiteral("已读取银行的还款计划（%1）：%2 期").arg(where_).arg(r_.bank.rows.size());
    source += r_.bank.unread.empty() ? QStringLiteral("，没有未读取的行。")
                                     : QStringLiteral("；%1 行未读取，见“未读取”。").arg(r_.bank.unread.size());
    if (!partial_.isEmpty())
        source += partial_ + QStringLiteral("。");
    ui->Source->setText(source);

    for (const std::string& line : r_.implied.lines)
        ui->ImpliedList->addItem(fromCalc(line));
    for (const std::string& f : r_.faults)
        ui->FaultList->addItem(fromCalc(f));
    // Tabs and runs of spaces become single spaces, so that each unread line stays on one line of
    // the list.
    for (const calc::UnreadLine& u : r_.bank.unread)
        ui->UnreadList->addItem(
            QStringLiteral("第 %1 行：%2（%3）")
                .arg(u.line)
                .arg(fromCalc(u.reason), lineShown(u.text).replace(QLatin1Char('\t'), QLatin1Char(' ')).simplified()));
    // Tabs count from 0, so these are the second and third; their order in the form must match.
    ui->InfoTabs->setTabText(1, QStringLiteral("数据问题（%1）").arg(r_.faults.size()));
    ui->InfoTabs->setTabText(2, QStringLiteral("未读取（%1）").arg(r_.bank.unread.size()));

    const QString summary = fromCalc(r_.summary);
    ui->Summary->setText(summary);
    ui->Summary->setAccessibleDescription(summary);

    const QColor differs(0xfd, 0xe7, 0xe9);
    for (const calc::RowComparison& row : r_.comparison.rows) {
        // bankRow is an index into r_.bank.rows, so the comparison must belong to the same
        // reading. readText() ensures that by replacing r_ as a whole.
        const calc::BankRow& b = r_.bank.rows[row.bankRow];
        QList<QStandardItem*> items;
        items << new QStandardItem(QString::number(row.period));
        QString date = dateOf(b.date);
        // The 方案's figure under the bank's: the columns stay narrow, and the
        // 说明 keeps room for its text.
        if (row.dateDiffers)
            date += QStringLiteral("\n（方案 %1）").arg(dateOf(row.ourDate));
        items << new QStandardItem(date);
        for (calc::BankFigure f : calc::kBankFigures) {
            // A figure the bank's table does not have, or a balance missing from this one row,
            // still gets an empty cell; without it the later figures would move one column left.
            if (!calc::bankFigureRead(r_.bank, f) || (f == calc::BankFigure::Balance && !b.balance)) {
                items << new QStandardItem();
                continue;
            }
            // The cell can grow to three lines: the bank's figure, 需核对 and the 方案's figure. The
            // loop at the end of this method makes the row tall enough.
            QString text = fromCalc(calc::bankCents(bankValue(b, f)));
            QString spoken = QStringLiteral("%1 %2 元").arg(fromCalc(calc::bankFigureName(f)), text);
            if (calc::bankFigureUnconfirmed(b, f)) {
                text += QStringLiteral("\n需核对");
                spoken += QStringLiteral("，需核对");
            }
            if (const calc::FigureDifference* d = differenceOf(row, f)) {
                text += QStringLiteral("\n（方案 %1）").arg(fromCalc(calc::bankCents(d->ours)));
                spoken = QStringLiteral("%1 银行 %2 元，方案 %3 元，相差 %4 元")
                             .arg(fromCalc(calc::bankFigureName(f)), fromCalc(calc::bankCents(d->bank)),
                                  fromCalc(calc::bankCents(d->ours)), fromCalc(calc::bankCents(d->difference())));
            }
            auto* item = new QStandardItem(text);
            item->setData(spoken, Qt::AccessibleTextRole);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        // The figures that differ by how much; the whole sentence is in the
        // line above the table and in each cell's spoken text.
        QStringList note;
        // Without a row of ours there is nothing to set the bank's figures against, so the note
        // says that the 方案 lacks this period.
        if (!row.ours)
            note << QStringLiteral("方案没有这一期");
        if (row.dateDiffers)
            note << QStringLiteral("日期不同");
        for (const calc::FigureDifference& d : row.differences)
            note << QStringLiteral("%1 %2").arg(fromCalc(calc::bankFigureName(d.figure)),
                                                fromCalc(calc::bankCents(d.difference())));
        // differs() decides between the parts and 一致, the same test that colours the row below and
        // that F8 looks for.
        auto* noteItem = new QStandardItem(row.differs() ? note.join(QStringLiteral("；")) : QStringLiteral("一致"));
        const QString sentence =
            row.differs() ? fromCalc(calc::differenceText(row)) : QStringLiteral("第%1期一致").arg(row.period);
        noteItem->setData(sentence, Qt::AccessibleTextRole);
        noteItem->setToolTip(sentence);
        items << noteItem;
        // Done once all seven items exist, so that the colour covers the whole row, empty cells
        // included.
        if (row.differs())
            for (QStandardItem* item : items)
                item->setBackground(differs);
        model_->appendRow(items);
    }
    // 说明 is left out: as the last section it stretches over the width that remains.
    for (int c = PeriodColumn; c < NoteColumn; ++c)
        ui->Table->resizeColumnToContents(c);
    const QFontMetrics metrics = ui->Table->fontMetrics();
    for (int r = 0; r < model_->rowCount(); ++r) {
        // Word wrap is off, so a cell has as many lines as it has line breaks plus one, and the
        // tallest cell sets the row. With a font 17 high and a line spacing of 18, three lines
        // take 2 * 18 + 17 + 6 = 59 pixels; one line keeps the default of 17 + 6 = 23.
        qsizetype lines = 1;
        for (int c = 0; c < model_->columnCount(); ++c)
            lines = std::max(lines, model_->item(r, c)->text().count(u'\n') + 1);
        if (lines > 1)
            ui->Table->setRowHeight(r, static_cast<int>(lines - 1) * metrics.lineSpacing() + metrics.height() + 6);
    }
}

void ReconcileWindow::showCurrent(int row)
{
    // The row is -1 when the table has no current cell, as after its rows are removed. The line
    // above the table then keeps its text.
    if (row < 0 || row >= static_cast<int>(r_.comparison.rows.size()))
        return;
    const calc::RowComparison& r = r_.comparison.rows[static_cast<std::size_t>(row)];
    sayCurrent(r.differs() ? fromCalc(calc::differenceText(r)) : QStringLiteral("第%1期：一致").arg(r.period));
}

void ReconcileWindow::sayCurrent(const QString& text)
{
    ui->Current->setText(text);
    ui->Current->setAccessibleDescription(text);
    // The focus stays in the table while this label changes, so the event is sent to let a screen
    // reader know of the new text.
    QAccessibleEvent event(ui->Current, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void ReconcileWindow::moveToDifference(bool forward)
{
    const int rows = static_cast<int>(r_.comparison.rows.size());
    if (rows == 0)
        return;
    // The search begins beside the current row, never on it, and does not wrap round. With five
    // rows and row 2 current, forward looks at 3 and 4, backward at 1 and 0. With no current row
    // it starts from -1 or 5, so that the first or last row is included.
    const int from = ui->Table->currentIndex().isValid() ? ui->Table->currentIndex().row() : (forward ? -1 : rows);
    for (int r = from + (forward ? 1 : -1); r >= 0 && r < rows; r += forward ? 1 : -1)
        if (r_.comparison.rows[static_cast<std::size_t>(r)].differs()) {
            // The focus on the cell that says the whole difference, which a
            // screen reader reads; the table's left edge stays in view.
            const QModelIndex note = model_->index(r, NoteColumn);
            // Moving to another row also fires currentRowChanged, through which showCurrent()
            // writes the row's sentence above the table.
            ui->Table->setCurrentIndex(note);
            ui->Table->scrollTo(model_->index(r, PeriodColumn));
            ui->Table->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    // Nothing found that way: the current row stays, and the text tells a table without
    // differences from one whose remaining differences lie the other way.
    QApplication::beep();
    sayCurrent(r_.comparison.differing == 0 ? QStringLiteral("每一期都一致")
               : forward                    ? QStringLiteral("后面没有不同的期了")
                                            : QStringLiteral("前面没有不同的期了"));
}

// The export carries more than the table: both dates, and for each figure the bank's, the 方案's and
// the difference in columns of their own, so that a spreadsheet can calculate with them. Header
// and rows loop over the same calc::kBankFigures, which keeps them aligned.
QList<QStringList> ReconcileWindow::csvRows() const
{
    QList<QStringList> rows;
    QStringList header{QStringLiteral("期数"), QStringLiteral("银行还款日期"), QStringLiteral("方案还款日期")};
    for (calc::BankFigure f : calc::kBankFigures) {
        const QString name = fromCalc(calc::bankFigureName(f));
        header << QStringLiteral("银行") + name << QStringLiteral("方案") + name << name + QStringLiteral("差额");
    }
    header << QStringLiteral("说明");
    rows << header;
    for (const calc::RowComparison& r : r_.comparison.rows) {
        const calc::BankRow& b = r_.bank.rows[r.bankRow];
        QStringList cells{QString::number(r.period), dateOf(b.date), dateOf(r.ourDate)};
        for (calc::BankFigure f : calc::kBankFigures) {
            // The same test as in showResult(): a figure the bank does not state is left blank,
            // not written as zero.
            const bool has = calc::bankFigureRead(r_.bank, f) && (f != calc::BankFigure::Balance || b.balance);
            const std::optional<std::int64_t> ours = calc::ourFigureValue(r, f);
            // The difference is the bank's less the 方案's, so it is positive where the bank asks
            // more: 312550 against 312548 cents gives 2. It needs both sides and is blank if
            // either is missing.
            cells << (has ? fromCalc(calc::bankCents(bankValue(b, f))) : QString())
                  << (ours ? fromCalc(calc::bankCents(*ours)) : QString())
                  << (has && ours ? fromCalc(calc::bankCents(bankValue(b, f) - *ours)) : QString());
        }
        cells << (r.differs() ? fromCalc(calc::differenceText(r)) : QStringLiteral("一致"));
        rows << cells;
    }
    // An empty row parts the table from the closing remarks, each of which is a row of a single
    // cell.
    rows << QStringList() << QStringList{fromCalc(r_.comparison.summary)};
    if (!r_.comparison.firstDifference.empty())
        rows << QStringList{fromCalc(r_.comparison.firstDifference)};
    for (const std::string& f : r_.faults)
        rows << QStringList{QStringLiteral("银行数据的问题：") + fromCalc(f)};
    return rows;
}

void ReconcileWindow::PasteButtonClick()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty()) {
        showWindowNotice(this, QStringLiteral("剪贴板里没有文字：请先在银行 App、网银页面或 PDF 阅读器里复制还款计划"));
        return;
    }
    // The source is named 粘贴 where a file would give its name. Nothing is partial, and the figures
    // do not count as recognised from a picture.
    readText(text, QStringLiteral("粘贴"));
}

void ReconcileWindow::OpenButtonClick()
{
    // The first filter lists no pictures; they are reached through 所有文件, as readBankFile() looks
    // at the content.
    const QString path =
        chooseOpenFile(this, QStringLiteral("打开银行的还款计划"), folder_,
                       QStringLiteral("还款计划 (*.csv *.tsv *.txt *.xls *.xlsx *.pdf);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    // Kept before reading, so the folder is remembered even if the file proves unreadable. The
    // export's dialog starts there as well.
    folder_ = QFileInfo(path).absolutePath();
    readFile(path);
}

void ReconcileWindow::ExportButtonClick()
{
    const QString title = QStringLiteral("导出CSV");
    const QString path = chooseSaveFile(this, title, folder_, QStringLiteral("对账.csv"),
                                        QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    QString error;
    // The rows are built from r_ at this moment, so the file holds the comparison now shown.
    if (!writeCsvTable(path, csvRows(), error))
        showFileError(this, title, path, error);
}

void ReconcileWindow::ApplyImpliedButtonClick()
{
    // The button is disabled in this case, but the method can also be called directly.
    if (!r_.bank.read())
        return;
    // Worked out afresh from the bank's table and the 方案 now shown. The question comes up only if
    // fewer periods would agree than now, and any answer but button 1, 仍然设置, leaves everything as
    // it is.
    const calc::ImpliedSetting setting = calc::impliedSetting(r_, ours_, separator_);
    // Never a worse match without asking; keeping what is shown is the default.
    if (setting.worse() &&
        askQuestion(
            this, QStringLiteral("按此设置方案"),
            QStringLiteral("按银行数据推出的方案只有 %1 期与银行一致，当前方案有 %2 期一致。仍要按此设置方案吗？")
                .arg(setting.agreeing)
                .arg(setting.agreeingNow),
            {QStringLiteral("取消"), QStringLiteral("仍然设置")}, 0) != 1)
        return;
    ScenarioFile file;
    file.name = QStringLiteral("银行还款计划");
    file.loan = setting.loan;
    file.scenario = setting.scenario;
    // The note informs and does not ask: the settings are handed over once it has been shown.
    if (!setting.note.empty())
        showWindowNotice(this, fromCalc(setting.note), DialogIcon::Information);
    applyImplied_(file);
}
