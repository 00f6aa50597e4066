// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/SCHEDULEU.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include "calc/summary.h"
#include "gui/schedule/COMPAREU.h"
#include "gui/schedule/filedialogs.h"
#include "gui/schedule/scenariopanel.h"
#include "gui/schedule/scenariosettings.h"
#include "gui/schedule/schedulechart.h"
#include "gui/schedule/scheduleexport.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/shell/dialogs.h"
#include "ui_SCHEDULEU.h"

TscheduleF::TscheduleF(QWidget* owner, LoanHost& host)
    : QWidget(owner, Qt::Window), host_(host), ui(std::make_unique<Ui::TscheduleF>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    const auto planView = [](calc::Plan plan, QTableView* table, QLabel* message, QLabel* totals) {
        PlanView view;
        view.plan = plan;
        view.name = QString::fromUtf8(calc::planName(plan));
        view.table = table;
        view.message = message;
        view.totals = totals;
        return view;
    };
    plans_[0] = planView(calc::Plan::EqualInstalment, ui->EqualTable, ui->EqualMessage, ui->EqualTotals);
    plans_[1] = planView(calc::Plan::Decreasing, ui->DecreasingTable, ui->DecreasingMessage, ui->DecreasingTotals);
    for (PlanView& view : plans_) {
        view.model = new ScheduleModel(this);
        view.table->setModel(view.model);
        view.table->verticalHeader()->hide();
        // Fixed heights: the view scrolls a long schedule without measuring it.
        view.table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.table->verticalHeader()->setDefaultSectionSize(view.table->fontMetrics().height() + 6);
        view.table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // Never narrower than a balance of millions: with the extra columns
        // the table scrolls sideways rather than cut the figures short.
        view.table->horizontalHeader()->setMinimumSectionSize(
            view.table->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) +
            2 * view.table->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4);
        view.table->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Tab leaves the table for 逐期取整到分 and the buttons; the arrows
        // move between cells.
        view.table->setTabKeyNavigation(false);
        // Copy as a spreadsheet pastes it: the selected rows (all, after
        // Ctrl+A) under the column titles, tab-separated. The shortcut
        // comes before the view's own Ctrl+C, which copies one cell.
        auto* copy = new QAction(QStringLiteral("复制"), view.table);
        copy->setShortcut(QKeySequence::Copy);
        copy->setShortcutContext(Qt::WidgetShortcut);
        auto* selectAll = new QAction(QStringLiteral("全选"), view.table);
        selectAll->setShortcut(QKeySequence::SelectAll);
        selectAll->setShortcutContext(Qt::WidgetShortcut);
        connect(copy, &QAction::triggered, this, [table = view.table] { copyRows(table); });
        connect(selectAll, &QAction::triggered, view.table, &QTableView::selectAll);
        view.table->addActions({copy, selectAll});
        view.table->setContextMenuPolicy(Qt::ActionsContextMenu);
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
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(ui->PlanTabs, &QTabWidget::currentChanged, this, [this] { enableExports(); });

    connect(ui->SchemePanel, &ScenarioPanel::applyRequested, this, [this] { ApplyButtonClick(); });

    // 方案 files, from anywhere in the window.
    const auto shortcut = [this](QKeySequence::StandardKey key, auto handler) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    shortcut(QKeySequence::Open, [this] { OpenScenarioButtonClick(); });
    shortcut(QKeySequence::Save, [this] { SaveScenarioButtonClick(); });
    connect(ui->OpenScenarioButton, &QPushButton::clicked, this, [this] { OpenScenarioButtonClick(); });
    connect(ui->SaveScenarioButton, &QPushButton::clicked, this, [this] { SaveScenarioButtonClick(); });
    connect(ui->AddToComparisonButton, &QPushButton::clicked, this, [this] { AddToComparisonButtonClick(); });
    connect(ui->ComparisonButton, &QPushButton::clicked, this, [this] { ComparisonButtonClick(); });
    recentMenu_ = new QMenu(ui->RecentButton);
    recentMenu_->setObjectName(QStringLiteral("RecentMenu"));
    ui->RecentButton->setMenu(recentMenu_);
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
    connect(ui->NameEdit, &QLineEdit::textChanged, this, [this] { showTitle(); });
    ui->SummaryScroll->viewport()->setAutoFillBackground(false);
    ui->Summary->setAutoFillBackground(false);
    ui->SummaryScroll->installEventFilter(this);
    // The 方案 last applied, in this session or before.
    if (const std::optional<calc::ScenarioTexts> saved = loadAppliedScenario())
        ui->SchemePanel->setTexts(*saved);
    for (QRadioButton* radio : {ui->TotalPartRadio, ui->CommercialPartRadio, ui->ProvidentPartRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showShare();
        });
}

TscheduleF::~TscheduleF() = default;

namespace {

// Shown, restored if minimised, and in front.
void toFront(QWidget* window)
{
    window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

}  // namespace

void TscheduleF::copyRows(const QTableView* table)
{
    const QAbstractItemModel* model = table->model();
    QList<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty() && table->currentIndex().isValid())
        rows << table->currentIndex().row();
    std::sort(rows.begin(), rows.end());
    const int columns = model->columnCount();
    QStringList line;
    for (int c = 0; c < columns; ++c)
        line << model->headerData(c, Qt::Horizontal).toString();
    QString text = line.join(u'\t') + u'\n';
    for (int r : rows) {
        line.clear();
        for (int c = 0; c < columns; ++c)
            line << model->index(r, c).data().toString();
        text += line.join(u'\t') + u'\n';
    }
    QGuiApplication::clipboard()->setText(text);
}

void TscheduleF::showLoan(const calc::TLoanInputs& inputs, const calc::TLoanFigures& figures,
                          const std::string& decimalSeparator)
{
    inputs_ = inputs;
    figures_ = figures;
    separator_ = decimalSeparator;
    shownLoan_ = host_.loanTexts();
    // The panel applies to the new loan too; where it no longer fits (a
    // prepayment after the new last period, say) the window says so and
    // shows no table of another 方案.
    if (const std::optional<Refusal> refused = applyPanel()) {
        showNotApplied(refused->notice);
        refuse(*refused);
    }
    toFront(this);
}

void TscheduleF::CentsCheckClick()
{
    refresh();
}

void TscheduleF::ApplyButtonClick()
{
    if (const std::optional<Refusal> refused = applyPanel()) {
        if (!applied_)  // still not applied; now for this reason
            showNotApplied(refused->notice);
        refuse(*refused);
    }
}

void TscheduleF::refuse(const Refusal& refusal)
{
    showNotice(this, QString::fromStdString(refusal.notice));
    ui->SchemePanel->focusField(refusal.field);
}

calc::ScenarioTexts TscheduleF::scenarioTexts() const
{
    return ui->SchemePanel->texts();
}

void TscheduleF::setScenarioTexts(const calc::ScenarioTexts& texts)
{
    ui->SchemePanel->setTexts(texts);
}

calc::ScheduleMode TscheduleF::mode() const
{
    return ui->CentsCheck->isChecked() ? calc::ScheduleMode::WholeCents : calc::ScheduleMode::Exact;
}

TscheduleF::Outcomes TscheduleF::compute(const calc::ScenarioTerms& terms) const
{
    return calc::buildPlans(mode(), inputs_, figures_, terms, separator_);
}

std::optional<TscheduleF::Refusal> TscheduleF::applyPanel()
{
    calc::ScenarioTerms terms;
    std::string notice;
    calc::ScenarioField field;
    const calc::ScenarioTexts texts = ui->SchemePanel->texts();
    if (!calc::readScenarioTerms(texts, inputs_, figures_, separator_, terms, notice, &field))
        return Refusal{notice, field};
    Outcomes outcomes = compute(terms);
    if (const calc::ScenarioOutcome* refused = calc::refusedByBoth(outcomes))
        return Refusal{*refused->notice, refused->noticeField};
    terms_ = std::move(terms);
    firstMonth_ = texts.firstMonth;
    appliedTexts_ = texts;
    saveAppliedScenario(texts);
    display(std::move(outcomes));
    return std::nullopt;
}

void TscheduleF::refresh()
{
    if (!applied_)
        return;
    Outcomes outcomes = compute(terms_);
    // The other mode's balance can be a cent short of a prepayment.
    if (const calc::ScenarioOutcome* refused = calc::refusedByBoth(outcomes)) {
        const std::string notice = *refused->notice;
        showNotice(this, QString::fromStdString(notice));
        showNotApplied(notice);
        return;
    }
    display(std::move(outcomes));
}

void TscheduleF::showNotApplied(const std::string& notice)
{
    const QString message = QString::fromStdString(calc::notAppliedText(notice)) + QStringLiteral("。");
    for (const PlanView& view : plans_) {
        view.model->setSchedule(nullptr, separator_);
        view.message->setText(message);
        view.message->show();
        view.table->hide();
        view.totals->clear();
        view.totals->hide();
    }
    outcomes_ = {};
    applied_ = false;
    chart_->setSchedules(nullptr, nullptr);
    ui->PartSelector->hide();
    summary_ = QString::fromStdString(calc::notAppliedSummary(inputs_, figures_, notice, separator_));
    showSummary();
    enableExports();
}

void TscheduleF::display(Outcomes outcomes)
{
    // The tables let go of the old schedules before they go.
    for (const PlanView& view : plans_)
        view.model->setSchedule(nullptr, separator_);
    outcomes_ = std::move(outcomes);
    applied_ = true;
    summary_ =
        QString::fromStdString(calc::scheduleSummary(inputs_, figures_, terms_, firstMonth_, outcomes_, separator_));
    ui->PartSelector->setVisible(terms_.combined);
    if (!terms_.combined)
        ui->TotalPartRadio->setChecked(true);
    showShare();
}

calc::LoanShare TscheduleF::share() const
{
    if (terms_.combined && ui->CommercialPartRadio->isChecked())
        return calc::LoanShare::Commercial;
    if (terms_.combined && ui->ProvidentPartRadio->isChecked())
        return calc::LoanShare::Provident;
    return calc::LoanShare::Whole;
}

void TscheduleF::showShare()
{
    for (std::size_t i = 0; i < plans_.size(); ++i)
        fillPlanView(plans_[i], outcomes_[i]);
    const auto chartOf = [](const PlanView& view) {
        const calc::Schedule* s = view.model->schedule();
        return s && s->tabulated() ? s : nullptr;
    };
    chart_->setSchedules(chartOf(plans_[0]), chartOf(plans_[1]), separator_);
    showSummary();
    enableExports();
}

void TscheduleF::enableExports()
{
    // Only a plan with rows can be written or printed.
    const bool rows = visiblePlan() != nullptr;
    for (QPushButton* button : {ui->ExportCsvButton, ui->ExportPdfButton, ui->PrintButton})
        button->setEnabled(rows);
}

void TscheduleF::fillPlanView(const PlanView& view, const calc::ScenarioOutcome& outcome)
{
    const calc::Schedule* shown = outcome.shown(share());
    QString message;
    if (outcome.error) {
        message = QString::fromStdString(calc::planErrorText(*outcome.error));
    } else if (outcome.notice) {  // the other plan takes the 方案, this one cannot
        message = QString::fromStdString(calc::refusedByPlanText(*outcome.notice)) + QStringLiteral("。");
    } else if (!shown || shown->periods() < 1) {
        message = QStringLiteral("按揭期数小于1，没有逐期明细。");
    } else if (!shown->tabulated()) {
        message = QStringLiteral("超过%1期的还款明细不逐期列出；合计见上方摘要。").arg(calc::kMaxTabulatedPeriods);
    } else if (const std::string unpaid = calc::unpaidText(*shown, separator_); !unpaid.empty()) {
        message = QString::fromStdString(unpaid) + QStringLiteral("。");
    }
    if (shown && shown->hasTotals()) {
        const auto totals = shown->totalTexts(separator_);
        QString text = QStringLiteral("还款合计：%1　　利息合计：%2")
                           .arg(QString::fromStdString(totals[0]), QString::fromStdString(totals[2]));
        if (shown->hasPrepayments())
            text += QStringLiteral("　　提前还款合计：%1")
                        .arg(QString::fromStdString(shown->prepaymentTotalTexts(separator_)[2]));
        view.totals->setText(text);
    } else {
        view.totals->clear();
    }
    ScheduleColumns columns;
    columns.firstMonth = firstMonth_;
    columns.rates = shown && shown->hasRateChanges();
    columns.prepayments = shown && shown->hasPrepayments();
    view.model->setSchedule(shown, separator_, columns);
    view.message->setText(message);
    view.message->setVisible(!message.isEmpty());
    view.table->setVisible(view.model->rowCount() > 0);
    view.totals->setVisible(!view.totals->text().isEmpty());
}

const TscheduleF::PlanView* TscheduleF::visiblePlan() const
{
    const PlanView& view = plans_[static_cast<std::size_t>(std::max(0, ui->PlanTabs->currentIndex()))];
    return view.model->rowCount() > 0 ? &view : nullptr;
}

ScheduleDocument TscheduleF::document(const PlanView& view) const
{
    QString title = QStringLiteral("还款明细 — %1").arg(view.name);
    if (!scenarioName().isEmpty())
        title = QStringLiteral("还款明细 — %1 — %2").arg(scenarioName(), view.name);
    if (share() == calc::LoanShare::Commercial)
        title += QStringLiteral("（商业贷款）");
    else if (share() == calc::LoanShare::Provident)
        title += QStringLiteral("（公积金贷款）");
    ScheduleDocument doc{title, summary_, view.model->schedule(), separator_, view.model->columns(), {}};
    doc.drawCharts = [chart = chart_](QPainter& painter, const QRectF& band) { chart->render(painter, band); };
    return doc;
}

void TscheduleF::exportTo(const QString& title, const QString& extension, const QString& filter, ExportFormat format)
{
    const PlanView* view = visiblePlan();
    if (!view)
        return;
    // Each part of a combined loan under a name of its own, so exporting one
    // does not replace the other.
    QString name = QStringLiteral("还款明细-%1").arg(view->name);
    if (const QString part = fileNamePart(scenarioName()); !part.isEmpty())
        name = QStringLiteral("还款明细-%1-%2").arg(part, view->name);
    if (share() == calc::LoanShare::Commercial)
        name += QStringLiteral("-商业贷款");
    else if (share() == calc::LoanShare::Provident)
        name += QStringLiteral("-公积金贷款");
    const QString path =
        chooseSaveFile(this, title, {}, QStringLiteral("%1.%2").arg(name, extension), filter, extension);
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
    const bool written = format == ExportFormat::Pdf ? writeSchedulePdf(path, doc, report, error)
                                                     : writeScheduleCsv(path, doc, report, error);
    progress.reset();
    if (!written && !error.isEmpty())
        showFileError(this, title, path, error);
}

void TscheduleF::ExportCsvButtonClick()
{
    exportTo(QStringLiteral("导出CSV"), QStringLiteral("csv"), QStringLiteral("CSV 文件 (*.csv)"), ExportFormat::Csv);
}

void TscheduleF::ExportPdfButtonClick()
{
    exportTo(QStringLiteral("导出PDF"), QStringLiteral("pdf"), QStringLiteral("PDF 文件 (*.pdf)"), ExportFormat::Pdf);
}

void TscheduleF::PrintButtonClick()
{
    const PlanView* view = visiblePlan();
    if (!view)
        return;
    const ScheduleDocument doc = document(*view);
    QPrinter printer(QPrinter::HighResolution);
    setSchedulePage(printer);
    printer.setDocName(doc.title);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("打印 — %1").arg(doc.title));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&doc](QPrinter* target) { paintSchedule(*target, doc, {}); });
    preview.exec();
}

void TscheduleF::showSummary()
{
    ui->Summary->setText(summary_);
    fitSummary(ui->SummaryScroll->width());
}

void TscheduleF::fitSummary(int width)
{
    // As tall as its text up to a few lines; a longer summary (one line per
    // rate change and plan) scrolls, so the panel and the tables keep the
    // room a small screen has.
    QScrollArea* scroll = ui->SummaryScroll;
    const int needed = ui->Summary->heightForWidth(width);
    const int most = ui->Summary->fontMetrics().lineSpacing() * kSummaryLines;
    scroll->setFixedHeight(std::min(needed, most));
    const bool scrolls = needed > most;
    scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Scrolled by the keyboard too, when there is anything to scroll.
    scroll->setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::NoFocus);
}

bool TscheduleF::eventFilter(QObject* watched, QEvent* event)
{
    // Before the area lays itself out: its new width, not its viewport's.
    if (watched == ui->SummaryScroll && event->type() == QEvent::Resize)
        fitSummary(static_cast<QResizeEvent*>(event)->size().width());
    return QWidget::eventFilter(watched, event);
}

QString TscheduleF::scenarioName() const
{
    return ui->NameEdit->text().trimmed();
}

void TscheduleF::showTitle()
{
    setWindowTitle(scenarioName().isEmpty() ? QStringLiteral("还款明细")
                                            : QStringLiteral("还款明细 — %1").arg(scenarioName()));
}

void TscheduleF::rememberFile(const QString& path)
{
    const QFileInfo info(path);
    rememberScenarioFile(info.absoluteFilePath());
    scenarioFolder_ = info.absolutePath();
}

void TscheduleF::openScenario(const ScenarioFile& file, const QString& path)
{
    ui->NameEdit->setText(file.name);
    ui->SchemePanel->setTexts(file.scenario);
    if (!path.isEmpty())
        rememberFile(path);
    // The loan last: reading it shows it here, under the panel just filled.
    host_.openLoanTexts(file.loan);
}

void TscheduleF::openScenarioFile(const QString& path)
{
    if (const std::optional<ScenarioFile> file = loadScenarioFileOrSay(this, path))
        openScenario(*file, path);
    else if (!QFileInfo::exists(path))
        forgetScenarioFile(path);
}

void TscheduleF::OpenScenarioButtonClick()
{
    const QString path = chooseOpenFile(this, QStringLiteral("打开方案"), scenarioFolder_, scenarioFileFilter());
    if (!path.isEmpty())
        openScenarioFile(path);
}

void TscheduleF::SaveScenarioButtonClick()
{
    const QString title = QStringLiteral("保存方案");
    const QString name = fileNamePart(scenarioName());
    const QString suffix = QString::fromLatin1(kScenarioFileSuffix);
    const QString path =
        chooseSaveFile(this, title, scenarioFolder_, (name.isEmpty() ? QStringLiteral("方案") : name) + u'.' + suffix,
                       scenarioFileFilter(), suffix);
    if (path.isEmpty())
        return;
    // The texts as typed, in the main window and here.
    const ScenarioFile file{scenarioName(), host_.loanTexts(), ui->SchemePanel->texts()};
    QString error;
    if (!saveScenarioFile(path, file, error)) {
        showFileError(this, title, path, error);
        return;
    }
    rememberFile(path);
}

void TscheduleF::fillRecentMenu()
{
    recentMenu_->clear();
    const QStringList files = recentScenarioFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // A "&" in the name is the name's, not a shortcut's.
        const QString name = QFileInfo(path).fileName().replace(u'&', QStringLiteral("&&"));
        QAction* item = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), this,
                                               [this, path] { openScenarioFile(path); });
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setStatusTip(QDir::toNativeSeparators(path));
    }
    if (files.isEmpty())
        recentMenu_->addAction(QStringLiteral("（无）"))->setEnabled(false);
    recentMenu_->setToolTipsVisible(true);
}

TcompareF* TscheduleF::comparison()
{
    if (!compareF_) {
        compareF_ = new TcompareF(this);
        compareF_->setMode(mode());
        compareF_->onOpen = [this](const ScenarioFile& file, const QString& path) { openScenario(file, path); };
    }
    compareF_->setDecimalSeparator(separator_);
    return compareF_;
}

void TscheduleF::AddToComparisonButtonClick()
{
    if (!applied_) {
        showNotice(this, QStringLiteral("当前方案未应用，不能加入对比"));
        return;
    }
    TcompareF* compare = comparison();
    compare->addScenario({scenarioName(), shownLoan_, appliedTexts_});
    ComparisonButtonClick();
}

void TscheduleF::ComparisonButtonClick()
{
    toFront(comparison());
}
