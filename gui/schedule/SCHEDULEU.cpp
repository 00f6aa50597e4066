// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/SCHEDULEU.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include "calc/scenario/summary.h"
#include "gui/scenarioactions.h"
#include "gui/scenariostore.h"
#include "gui/schedule/comparewindow.h"
#include "gui/schedule/plantab.h"
#include "gui/schedule/purchasewindow.h"
#include "gui/schedule/reconcilewindow.h"
#include "gui/schedule/scenariopanel.h"
#include "gui/schedule/schedulechart.h"
#include "gui/schedule/scheduleexporter.h"
#include "gui/schedule/summaryarea.h"
#include "gui/shell/dialogs.h"
#include "gui/shell/habits.h"
#include "ui_SCHEDULEU.h"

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

TscheduleF::TscheduleF(QWidget* owner, LoanHost& host)
    : QWidget(owner, Qt::Window), host_(host), ui(std::make_unique<Ui::TscheduleF>()),
      exporter_(std::make_unique<ScheduleExporter>(this))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    plans_ = {
        new PlanTab(calc::Plan::EqualInstalment, ui->EqualTable, ui->EqualMessage, ui->EqualTotals, this),
        new PlanTab(calc::Plan::Decreasing, ui->DecreasingTable, ui->DecreasingMessage, ui->DecreasingTotals, this)};
    chart_ = new ScheduleChart(ui->Charts);
    ui->ChartLayout->addWidget(chart_);
    // The tabs' long names scroll rather than set the window's least width.
    ui->PlanTabs->setUsesScrollButtons(true);
    ui->Splitter->setStretchFactor(0, 3);
    ui->Splitter->setStretchFactor(1, 2);
    // The panel gives way to the table: narrower, or folded away.
    ui->ContentSplitter->setStretchFactor(0, 0);
    ui->ContentSplitter->setStretchFactor(1, 1);
    ui->ContentSplitter->setChildrenCollapsible(false);
    ui->PanelToggle->setCheckable(true);
    connect(ui->PanelToggle, &QPushButton::toggled, this, [this] { PanelToggleClick(); });
    ui->UnappliedMark->setObjectName(QStringLiteral("UnappliedMark"));
    connect(ui->SchemePanel, &ScenarioPanel::edited, this, [this] { showEdited(); });
    summary_ = new SummaryArea(ui->SummaryScroll, ui->Summary, this);

    connect(ui->CentsCheck, &QCheckBox::toggled, this, [this] { CentsCheckClick(); });
    connect(ui->ExportCsvButton, &QPushButton::clicked, this, [this] { ExportCsvButtonClick(); });
    connect(ui->ExportPdfButton, &QPushButton::clicked, this, [this] { ExportPdfButtonClick(); });
    connect(ui->PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(ui->CloseButton, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
    connect(ui->PlanTabs, &QTabWidget::currentChanged, this, [this] { enableExports(); });
    connect(ui->SchemePanel, &ScenarioPanel::applyRequested, this, [this] { ApplyButtonClick(); });
    // The panel scrolls on a short screen rather than make the window taller
    // than it; it is always as wide as its widest field.
    ui->PanelScroll->setMinimumWidth(ui->SchemePanel->sizeHint().width() +
                                     ui->PanelScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    ui->PanelScroll->viewport()->setAutoFillBackground(false);
    // The scroll area is no stop of its own: Tab goes to its fields.
    ui->PanelScroll->setFocusPolicy(Qt::NoFocus);
    ui->RecentButton->setAccessibleDescription(QStringLiteral("最近打开或保存的方案文件"));
    ui->ComparisonButton->setAccessibleDescription(QStringLiteral("把几个方案的月供和利息并列比较"));
    for (QRadioButton* radio : {ui->TotalPartRadio, ui->CommercialPartRadio, ui->ProvidentPartRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showShare();
        });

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
    connect(ui->PurchaseButton, &QPushButton::clicked, this, [this] { showPurchase(); });
    connect(ui->ReconcileButton, &QPushButton::clicked, this, [this] { showReconcile(); });
    auto* reconcileKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    connect(reconcileKey, &QShortcut::activated, this, [this] { showReconcile(); });
    recentMenu_ = new QMenu(ui->RecentButton);
    recentMenu_->setObjectName(QStringLiteral("RecentMenu"));
    ui->RecentButton->setMenu(recentMenu_);
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] {
        scenarioactions::fillRecentMenu(recentMenu_, [this](const QString& path) { openScenarioFile(path); });
    });
    connect(ui->NameEdit, &QLineEdit::textChanged, this, [this] { showTitle(); });
    // A name pasted longer than a name may be is cut, and the cut said.
    connect(ui->NameEdit, &QLineEdit::textEdited, this, [this] { takeName(ui->NameEdit->text()); });

    // The current 方案, as the program last left it: applied as it was
    // applied, the panel as it was left.
    if (const std::optional<CurrentScenario> current = loadCurrentScenario()) {
        ui->NameEdit->setText(current->name);
        applied_ = current->applied;
        ui->SchemePanel->setTexts(current->panel());
    } else {
        // The default, as the panel shows it (基点 0): nothing is edited yet.
        applied_ = ui->SchemePanel->texts();
    }
    ui->PanelToggle->setChecked(panelFolded());
    PanelToggleClick();
    // On a small screen the window takes its width: the panel, the table's
    // every column and the charts need it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        if (available.width() < 1600)
            resize(std::max(width(), available.width() - 16), std::min(height(), available.height() - 40));
    }
}

TscheduleF::~TscheduleF() = default;

void TscheduleF::showLoan(const calc::Loan& loan, const std::string& decimalSeparator)
{
    separator_ = decimalSeparator;
    ui->SchemePanel->setTerm(loan.inputs.Periods);
    // The 方案 applied applies to the new loan too; where it no longer fits
    // (a prepayment after the new last period, say) the window says so and
    // shows no table of another 方案. Edits not applied stay so, marked.
    calc::Evaluation e = calc::evaluate(loan, applied_, mode(), separator_);
    const std::optional<calc::Refusal> refusal = e.refusal;
    show(std::move(e));
    toFront(this);
    if (refusal)
        refuse(*refusal);
}

void TscheduleF::takeScenario(const QString& name, const calc::ScenarioTexts& texts)
{
    takeName(name);
    ui->SchemePanel->setTexts(texts);
    // As the panel holds them (a 基点 left empty shows as 0): the same 方案,
    // so no mark says it differs.
    applied_ = ui->SchemePanel->texts();
}

void TscheduleF::openScenario(const ScenarioFile& file, const QString& path)
{
    host_.openScenario(file, path);
}

void TscheduleF::CentsCheckClick()
{
    // The 方案 shown, in the other mode; its balance can be a cent short of a
    // prepayment there.
    if (!shown_.built())
        return;
    calc::Evaluation e = calc::evaluate(loan(), shown_.texts, mode(), separator_);
    if (e.refusal)
        showWindowNotice(this, QString::fromStdString(e.refusal->notice));
    show(std::move(e));
}

void TscheduleF::ApplyButtonClick()
{
    if (!shown_.loanRead)
        return;
    // A rate no loan has is more likely a slip of the finger.
    const calc::ScenarioTexts texts = ui->SchemePanel->texts();
    if (const std::optional<std::string> rate = calc::rateToConfirm(texts, separator_);
        rate && !(texts == applied_) &&
        askQuestion(this, QStringLiteral("确认利率"),
                    QStringLiteral("请确认利率：%1").arg(QString::fromStdString(*rate)),
                    {QStringLiteral("应用"), QStringLiteral("取消")}, 1) != 0)
        return;
    apply(loan(), true);
}

void TscheduleF::PanelToggleClick()
{
    const bool folded = ui->PanelToggle->isChecked();
    ui->PanelScroll->setVisible(!folded);
    // Beside the open panel the table keeps every column: the charts go
    // under it, side by side; folded, they stand beside it again.
    ui->Splitter->setOrientation(folded ? Qt::Horizontal : Qt::Vertical);
    chart_->setSideBySide(!folded);
    ui->Charts->setMinimumSize(folded ? QSize(360, 0) : QSize(0, 200));
    // The table the larger share; sizes are taken in proportion.
    ui->Splitter->setSizes(folded ? QList<int>{6000, 4000} : QList<int>{6500, 3500});
    ui->PanelToggle->setText(folded ? QStringLiteral("展开方案") : QStringLiteral("收起方案"));
    ui->PanelToggle->setAccessibleName(folded ? QStringLiteral("展开方案") : QStringLiteral("收起方案"));
    ui->PanelToggle->setToolTip(folded ? QStringLiteral("显示方案面板")
                                       : QStringLiteral("收起方案面板，让表格显示全部列"));
    setPanelFolded(folded);
}

void TscheduleF::apply(const calc::Loan& loan, bool keep)
{
    // A date that reads as none is refused as typed, not taken as the last one read.
    if (const std::optional<calc::Refusal> unread = ui->SchemePanel->unreadDate()) {
        refuse(*unread);
        return;
    }
    calc::Evaluation e = calc::evaluate(loan, ui->SchemePanel->texts(), mode(), separator_);
    if (!e.refusal) {
        applied_ = e.texts;
        saveCurrentScenario({scenarioName(), e.texts, std::nullopt, e.loanTexts});
        show(std::move(e));
        return;
    }
    const calc::Refusal refusal = *e.refusal;
    // Still not applied: now for this reason.
    if (!keep || !shown_.built())
        show(std::move(e));
    refuse(refusal);
}

void TscheduleF::refuse(const calc::Refusal& refusal)
{
    showWindowNotice(this, QString::fromStdString(refusal.notice));
    // The field to mend, in view: the panel unfolded first.
    if (ui->PanelToggle->isChecked())
        ui->PanelToggle->setChecked(false);
    ui->SchemePanel->focusField(refusal.field);
    if (QWidget* field = focusWidget(); field && ui->SchemePanel->isAncestorOf(field))
        ui->PanelScroll->ensureWidgetVisible(field);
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

void TscheduleF::show(calc::Evaluation evaluation)
{
    // The tables let go of the old schedules before they go.
    for (PlanTab* tab : plans_)
        tab->showMessage({});
    shown_ = std::move(evaluation);
    edited_ = shown_.loanRead && !(ui->SchemePanel->texts() == shown_.texts);
    ui->UnappliedMark->setVisible(edited_);
    summary_->setText(summaryText());
    if (purchaseF_)
        purchaseF_->setEvaluation(shown_, separator_);
    if (reconcileF_)
        reconcileF_->setScenario(shown_, separator_);
    const bool combined = shown_.built() && shown_.terms.combined;
    ui->PartSelector->setVisible(combined);
    if (!combined)
        ui->TotalPartRadio->setChecked(true);
    showShare();
}

void TscheduleF::showEdited()
{
    const bool edited = shown_.loanRead && !(ui->SchemePanel->texts() == shown_.texts);
    if (edited == edited_)
        return;
    edited_ = edited;
    ui->UnappliedMark->setVisible(edited_);
    summary_->setText(summaryText());
}

QString TscheduleF::summaryText() const
{
    const QString summary = QString::fromStdString(shown_.summary);
    if (!edited_)
        return summary;
    return ui->UnappliedMark->text() + QStringLiteral("。") + summary;
}

calc::LoanShare TscheduleF::share() const
{
    if (ui->CommercialPartRadio->isChecked())
        return calc::LoanShare::Commercial;
    if (ui->ProvidentPartRadio->isChecked())
        return calc::LoanShare::Provident;
    return calc::LoanShare::Whole;
}

void TscheduleF::showShare()
{
    // Not applied, or a loan without a schedule: no table, and why.
    QString why;
    if (shown_.refusal)
        why = QString::fromStdString(calc::notAppliedText(shown_.refusal->notice)) + QStringLiteral("。");
    else if (shown_.notice)
        why = QString::fromStdString(*shown_.notice) + QStringLiteral("。");
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        if (shown_.built())
            plans_[i]->show(shown_.plans[i], share(), shown_.texts.firstMonth, separator_);
        else
            plans_[i]->showMessage(why);
    }
    chart_->setSchedules(plans_[0]->schedule(), plans_[1]->schedule(), separator_);
    enableExports();
}

void TscheduleF::enableExports()
{
    // Only a plan with rows can be written or printed.
    const bool rows = visiblePlan() != nullptr;
    for (QPushButton* button : {ui->ExportCsvButton, ui->ExportPdfButton, ui->PrintButton})
        button->setEnabled(rows);
}

const PlanTab* TscheduleF::visiblePlan() const
{
    const PlanTab* tab = plans_[static_cast<std::size_t>(std::max(0, ui->PlanTabs->currentIndex()))];
    return tab->schedule() ? tab : nullptr;
}

ScheduleDocument TscheduleF::document(const PlanTab& tab) const
{
    // 购房成本 goes with the schedule: as its window shows it, or, never
    // opened, as its fields were last left.
    const calc::PurchaseCost cost =
        purchaseF_ ? purchaseF_->cost()
                   : calc::purchaseCost(shown_, loadPurchaseTexts().value_or(calc::PurchaseTexts{}), separator_);
    QString summary = summary_->text();
    if (!cost.text.empty())
        summary += u'\n' + QString::fromStdString(cost.text);
    ScheduleDocument doc{documentTitle({scenarioName(), tab.name(), share(), tab.fullName()}),
                         summary,
                         tab.schedule(),
                         separator_,
                         tab.columns(),
                         {},
                         {}};
    doc.drawCharts = [chart = chart_](QPainter& painter, const QRectF& band) { chart->render(painter, band); };
    for (const std::vector<std::string>& row : calc::purchaseRows(cost, separator_)) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << QString::fromStdString(cell);
        doc.appendix << cells;
    }
    return doc;
}

void TscheduleF::ExportCsvButtonClick()
{
    if (const PlanTab* tab = visiblePlan())
        exporter_->exportCsv({scenarioName(), tab->name(), share(), {}}, document(*tab));
}

void TscheduleF::ExportPdfButtonClick()
{
    if (const PlanTab* tab = visiblePlan())
        exporter_->exportPdf({scenarioName(), tab->name(), share(), {}}, document(*tab));
}

void TscheduleF::PrintButtonClick()
{
    if (const PlanTab* tab = visiblePlan())
        exporter_->print(document(*tab));
}

void TscheduleF::takeName(const QString& name)
{
    if (name.size() <= kMaxNameChars) {
        if (ui->NameEdit->text() != name)
            ui->NameEdit->setText(name);
        return;
    }
    qsizetype cut = kMaxNameChars;
    if (name[cut - 1].isHighSurrogate())
        --cut;
    ui->NameEdit->setText(name.left(cut));
    showWindowNotice(this,
                     QStringLiteral("方案名称最多%1个字，这个名称有%2个字，已截去后面的%3个字")
                         .arg(kMaxNameChars)
                         .arg(name.size())
                         .arg(name.size() - cut),
                     DialogIcon::Information);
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

void TscheduleF::closeEvent(QCloseEvent* event)
{
    // The name and the fields as left, for the next window; what is applied
    // stays as it was applied.
    CurrentScenario current = loadCurrentScenario().value_or(CurrentScenario{});
    current.name = scenarioName();
    // A 方案 file opened is applied without an 应用: what is applied is the
    // window's, not only what 应用 last kept.
    current.applied = applied_;
    const calc::ScenarioTexts panel = ui->SchemePanel->texts();
    current.edited = panel == current.applied ? std::nullopt : std::optional(panel);
    if (shown_.loanRead)
        current.loan = shown_.loanTexts;
    saveCurrentScenario(current);
    QWidget::closeEvent(event);
}

void TscheduleF::openScenarioFile(const QString& path)
{
    if (const std::optional<ScenarioFile> file = scenarioactions::load(this, path))
        host_.openScenario(*file, path);
}

void TscheduleF::OpenScenarioButtonClick()
{
    if (std::optional<scenarioactions::Opened> opened =
            scenarioactions::choose(this, QStringLiteral("打开方案"), scenarioFolder_))
        host_.openScenario(opened->file, opened->path);
}

void TscheduleF::SaveScenarioButtonClick()
{
    // The texts as typed, in the main window and here.
    scenarioactions::save(this, {scenarioName(), shown_.loanTexts, ui->SchemePanel->texts()}, scenarioFolder_);
}

CompareWindow* TscheduleF::comparison()
{
    if (!compareF_) {
        compareF_ = new CompareWindow(this);
        compareF_->setMode(mode());
        compareF_->onOpen = [this](const ScenarioFile& file, const QString& path) { host_.openScenario(file, path); };
    }
    compareF_->setDecimalSeparator(separator_);
    return compareF_;
}

void TscheduleF::AddToComparisonButtonClick()
{
    if (!shown_.built()) {
        showWindowNotice(this, QStringLiteral("当前方案未应用，不能加入对比"));
        return;
    }
    // The panel differs from the figures shown: which of the two?
    if (edited_) {
        const int answer =
            askQuestion(this, QStringLiteral("加入对比"), QStringLiteral("方案已修改，尚未应用。要加入对比的是："),
                        {QStringLiteral("应用并加入"), QStringLiteral("加入已应用的"), QStringLiteral("取消")}, 2);
        if (answer == 2)
            return;
        if (answer == 0) {
            ApplyButtonClick();
            if (edited_ || !shown_.built())
                return;
        }
    }
    comparison()->addScenario({scenarioName(), shown_.loanTexts, shown_.texts});
    ComparisonButtonClick();
}

void TscheduleF::showPurchase()
{
    if (!purchaseF_) {
        purchaseF_ = new PurchaseWindow(this);
        purchaseF_->setEvaluation(shown_, separator_);
    }
    toFront(purchaseF_);
}

void TscheduleF::showReconcile()
{
    if (!reconcileF_) {
        reconcileF_ = new ReconcileWindow(this, [this](const ScenarioFile& file) { host_.openScenario(file, {}); });
        reconcileF_->setScenario(shown_, separator_);
    }
    toFront(reconcileF_);
}

void TscheduleF::ComparisonButtonClick()
{
    toFront(comparison());
}
