// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/SCHEDULEU.h"

#include <charconv>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>

#include "calc/format.h"
#include "gui/schedule/schedulechart.h"
#include "gui/schedule/scheduleexport.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/shell/dialogs.h"
#include "ui_SCHEDULEU.h"

namespace {

// The shortest text that reads back as the same double: 5000, 89.5, 8888.88.
QString shortest(double value, const std::string& sep)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, end - buffer).replace(u'.', QString::fromStdString(sep));
}

QString amount(double value, const std::string& sep)
{
    return QString::fromStdString(calc::FormatAmount(value, sep));
}

}  // namespace

TscheduleF::TscheduleF(QWidget* owner) : QWidget(owner, Qt::Window), ui(std::make_unique<Ui::TscheduleF>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    plans_[0] = {calc::Plan::EqualInstalment,
                 QStringLiteral("等额法"),
                 nullptr,
                 ui->EqualTable,
                 ui->EqualMessage,
                 ui->EqualTotals,
                 std::nullopt};
    plans_[1] = {calc::Plan::Decreasing, QStringLiteral("递减法"), nullptr,     ui->DecreasingTable,
                 ui->DecreasingMessage,  ui->DecreasingTotals,     std::nullopt};
    for (PlanView& view : plans_) {
        view.model = new ScheduleModel(this);
        view.table->setModel(view.model);
        view.table->verticalHeader()->hide();
        // Fixed heights: the view scrolls a long schedule without measuring it.
        view.table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.table->verticalHeader()->setDefaultSectionSize(view.table->fontMetrics().height() + 6);
        view.table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        view.table->setSelectionBehavior(QAbstractItemView::SelectRows);
        view.table->setAlternatingRowColors(true);
        view.message->hide();
    }
    chart_ = new ScheduleChart(ui->Charts);
    ui->ChartLayout->addWidget(chart_);
    ui->Splitter->setStretchFactor(0, 3);
    ui->Splitter->setStretchFactor(1, 2);

    connect(ui->CentsCheck, &QCheckBox::toggled, this, [this] { CentsCheckClick(); });
    connect(ui->ExportCsvButton, &QPushButton::clicked, this, [this] { ExportCsvButtonClick(); });
    connect(ui->ExportPdfButton, &QPushButton::clicked, this, [this] { ExportPdfButtonClick(); });
    connect(ui->PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(ui->CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->PlanTabs, &QTabWidget::currentChanged, this, [this] { enableExports(); });
}

TscheduleF::~TscheduleF() = default;

void TscheduleF::showLoan(const calc::TLoanInputs& inputs, const std::string& decimalSeparator)
{
    inputs_ = inputs;
    // The main window read these inputs with the same figures: they cannot fail here.
    figures_ = calc::ComputeLoanFigures(inputs);
    separator_ = decimalSeparator;
    refresh();
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TscheduleF::CentsCheckClick()
{
    refresh();
}

void TscheduleF::refresh()
{
    const calc::ScheduleMode mode =
        ui->CentsCheck->isChecked() ? calc::ScheduleMode::WholeCents : calc::ScheduleMode::Exact;
    for (PlanView& view : plans_)
        showPlan(view, calc::buildSchedule(view.plan, mode, inputs_, figures_));
    const auto& equal = plans_[0].model->schedule();
    const auto& decreasing = plans_[1].model->schedule();
    chart_->setSchedules(equal ? &*equal : nullptr, decreasing ? &*decreasing : nullptr);
    ui->Summary->setText(summaryText());
    enableExports();
}

void TscheduleF::enableExports()
{
    // Only a plan with rows can be written or printed.
    const bool rows = visiblePlan() != nullptr;
    for (QPushButton* button : {ui->ExportCsvButton, ui->ExportPdfButton, ui->PrintButton})
        button->setEnabled(rows);
}

void TscheduleF::showPlan(PlanView& view, calc::ScheduleOutcome outcome)
{
    view.error = outcome.error;
    QString message;
    if (outcome.error) {
        message = errorReportText(QString::fromStdString(*outcome.error));
    } else if (outcome.schedule->periods() < 1) {
        message = QStringLiteral("按揭期数小于1，没有逐期明细。");
    } else if (!outcome.schedule->tabulated()) {
        message = QStringLiteral("超过%1期的还款明细不逐期列出；合计见上方摘要。").arg(calc::kMaxTabulatedPeriods);
    }
    if (outcome.schedule && outcome.schedule->hasTotals()) {
        const auto totals = outcome.schedule->totalTexts(separator_);
        view.totals->setText(QStringLiteral("还款合计：%1　　利息合计：%2")
                                 .arg(QString::fromStdString(totals[0]), QString::fromStdString(totals[2])));
    } else {
        view.totals->clear();
    }
    view.model->setSchedule(std::move(outcome.schedule), separator_);
    view.message->setText(message);
    view.message->setVisible(!message.isEmpty());
    view.table->setVisible(view.model->rowCount() > 0);
    view.totals->setVisible(!view.totals->text().isEmpty());
}

QString TscheduleF::summaryText() const
{
    QString text = QStringLiteral("单价 %1 元/平方米，面积 %2 平方米，按揭 %3 成，%4 期；贷款总额 %5 元；"
                                  "月利率 4.2‰，年利率 5.04%。")
                       .arg(shortest(inputs_.UnitPrice, separator_), shortest(inputs_.Area, separator_))
                       .arg(inputs_.Ratio)
                       .arg(inputs_.Periods)
                       .arg(amount(static_cast<double>(figures_.LoanAmount), separator_));
    if (!ui->CentsCheck->isChecked())
        return text;
    // Whole cents: how far each plan's interest lies from the main window's.
    QStringList differences;
    for (const PlanView& view : plans_) {
        const auto& s = view.model->schedule();
        if (!s || !s->hasTotals())
            continue;
        differences << QStringLiteral("%1利息合计 %2（主窗口 %3）")
                           .arg(view.name, amount(s->totalInterest(), separator_),
                                amount(s->mainWindowInterest(), separator_));
    }
    if (!differences.isEmpty())
        text += QStringLiteral("逐期取整到分：") + differences.join(QStringLiteral("，")) + QStringLiteral("。");
    return text;
}

const TscheduleF::PlanView* TscheduleF::visiblePlan() const
{
    const PlanView& view = plans_[static_cast<std::size_t>(std::max(0, ui->PlanTabs->currentIndex()))];
    return view.model->rowCount() > 0 ? &view : nullptr;
}

ScheduleDocument TscheduleF::document(const PlanView& view) const
{
    return {QStringLiteral("还款明细 — %1").arg(view.name), summaryText(), &*view.model->schedule(), separator_};
}

QString TscheduleF::chooseFile(const QString& title, const QString& fileName, const QString& filter)
{
    QFileDialog dialog(this, title,
                       QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(fileName),
                       filter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void TscheduleF::exportTo(const QString& title, const QString& extension, const QString& filter, bool pdf)
{
    const PlanView* view = visiblePlan();
    if (!view)
        return;
    const QString path = chooseFile(title, QStringLiteral("还款明细-%1.%2").arg(view->name, extension), filter);
    if (path.isEmpty())
        return;
    const ScheduleDocument doc = document(*view);
    QProgressDialog progress(QStringLiteral("正在导出%1…").arg(view->name), QStringLiteral("取消"), 0,
                             static_cast<int>(doc.schedule->periods()), this);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const ExportProgress report = [&](std::int64_t done) {
        progress.setValue(static_cast<int>(done));
        return !progress.wasCanceled();
    };
    QString error;
    const bool written = pdf ? writeSchedulePdf(path, doc, report, error) : writeScheduleCsv(path, doc, report, error);
    progress.reset();
    if (!written && !error.isEmpty())
        showFileError(title, path, error);
}

void TscheduleF::ExportCsvButtonClick()
{
    exportTo(QStringLiteral("导出CSV"), QStringLiteral("csv"), QStringLiteral("CSV 文件 (*.csv)"), false);
}

void TscheduleF::ExportPdfButtonClick()
{
    exportTo(QStringLiteral("导出PDF"), QStringLiteral("pdf"), QStringLiteral("PDF 文件 (*.pdf)"), true);
}

void TscheduleF::PrintButtonClick()
{
    const PlanView* view = visiblePlan();
    if (!view)
        return;
    const ScheduleDocument doc = document(*view);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(doc.title);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("打印 — %1").arg(doc.title));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&doc](QPrinter* target) { paintSchedule(*target, doc, {}); });
    preview.exec();
}

void TscheduleF::showFileError(const QString& title, const QString& path, const QString& reason)
{
    MessageDialog box(this, title, QStringLiteral("不能写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason),
                      DialogIcon::Error, {QStringLiteral("确定")}, 0);
    box.exec();
}
