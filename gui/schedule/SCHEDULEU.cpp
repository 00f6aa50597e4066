// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/SCHEDULEU.h"

#include <algorithm>
#include <charconv>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>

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

    const auto planView = [](calc::Plan plan, const QString& name, QTableView* table, QLabel* message, QLabel* totals) {
        PlanView view;
        view.plan = plan;
        view.name = name;
        view.table = table;
        view.message = message;
        view.totals = totals;
        return view;
    };
    plans_[0] = planView(calc::Plan::EqualInstalment, QStringLiteral("等额法"), ui->EqualTable, ui->EqualMessage,
                         ui->EqualTotals);
    plans_[1] = planView(calc::Plan::Decreasing, QStringLiteral("递减法"), ui->DecreasingTable, ui->DecreasingMessage,
                         ui->DecreasingTotals);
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

    connect(ui->ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(); });
    connect(ui->AddPrepaymentButton, &QPushButton::clicked, this, [this] { AddPrepaymentButtonClick(); });
    connect(ui->RateKindCombo, &QComboBox::currentIndexChanged, this, [this] { updatePanel(); });
    connect(ui->CombinedCheck, &QCheckBox::toggled, this, [this] { updatePanel(); });
    connect(ui->FirstMonthCheck, &QCheckBox::toggled, this, [this] { updatePanel(); });
    for (QLineEdit* edit :
         {ui->AnnualRateEdit, ui->LprEdit, ui->BasisPointsEdit, ui->ProvidentAmountEdit, ui->ProvidentRateEdit})
        connect(edit, &QLineEdit::returnPressed, this, [this] { ApplyButtonClick(); });
    for (QRadioButton* radio : {ui->TotalPartRadio, ui->CommercialPartRadio, ui->ProvidentPartRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showPart();
        });
    ui->BasisPointsEdit->setText(QStringLiteral("0"));
    const QDate next = QDate::currentDate().addMonths(1);
    ui->FirstMonthEdit->setDate(QDate(next.year(), next.month(), 1));
    ui->FirstMonthEdit->setMinimumDate(QDate(1900, 1, 1));
    updatePanel();
}

TscheduleF::~TscheduleF() = default;

void TscheduleF::showLoan(const calc::TLoanInputs& inputs, const std::string& decimalSeparator)
{
    inputs_ = inputs;
    // The main window read these inputs with the same figures: they cannot fail here.
    figures_ = calc::ComputeLoanFigures(inputs);
    separator_ = decimalSeparator;
    // The panel applies to the new loan too; where it no longer fits (a
    // prepayment after the new last period, say) its notice is shown and
    // the plain schedules are.
    if (!applyPanel()) {
        terms_ = {};
        refresh();
    }
    QWidget::show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TscheduleF::CentsCheckClick()
{
    refresh();
}

calc::ScheduleMode TscheduleF::mode() const
{
    return ui->CentsCheck->isChecked() ? calc::ScheduleMode::WholeCents : calc::ScheduleMode::Exact;
}

TscheduleF::Computed TscheduleF::compute(const calc::ScenarioTerms& terms) const
{
    Computed c;
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        const calc::Plan plan = plans_[i].plan;
        PlanResult& r = c.plans[i];
        if (!terms.combined && terms.prepayments.empty()) {
            calc::ScheduleOutcome out = calc::buildSchedule(plan, mode(), inputs_, figures_, terms.monthlyRate);
            r.schedule = std::move(out.schedule);
            r.error = std::move(out.error);
            continue;
        }
        calc::ScenarioOutcome out = calc::buildScenario(plan, mode(), inputs_, figures_, terms, separator_);
        if (out.notice) {
            c.notice = out.notice;
            return c;
        }
        r.scenario = std::move(out.scenario);
        r.error = std::move(out.error);
    }
    return c;
}

bool TscheduleF::applyPanel()
{
    calc::ScenarioTerms terms;
    std::string notice;
    const calc::ScenarioTexts texts = panelTexts();
    if (!calc::readScenarioTerms(texts, inputs_, figures_, separator_, terms, notice)) {
        showNotice(this, QString::fromStdString(notice));
        return false;
    }
    Computed computed = compute(terms);
    if (computed.notice) {
        showNotice(this, QString::fromStdString(*computed.notice));
        return false;
    }
    terms_ = std::move(terms);
    dates_ = {};
    dates_.dates = texts.hasFirstMonth;
    dates_.firstYear = texts.firstYear;
    dates_.firstMonth = texts.firstMonth;
    show(std::move(computed));
    return true;
}

void TscheduleF::ApplyButtonClick()
{
    applyPanel();
}

void TscheduleF::refresh()
{
    Computed computed = compute(terms_);
    if (computed.notice) {  // the other mode's balance is a cent short of the prepayment
        showNotice(this, QString::fromStdString(*computed.notice));
        terms_ = {};
        computed = compute(terms_);
    }
    show(std::move(computed));
}

void TscheduleF::show(Computed computed)
{
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        // The table lets go of the old schedule before it goes.
        plans_[i].model->setSchedule(nullptr, separator_);
        plans_[i].result = std::move(computed.plans[i]);
    }
    ui->PartSelector->setVisible(terms_.combined);
    if (!terms_.combined)
        ui->TotalPartRadio->setChecked(true);
    showPart();
}

TscheduleF::Part TscheduleF::part() const
{
    if (terms_.combined && ui->CommercialPartRadio->isChecked())
        return Part::Commercial;
    if (terms_.combined && ui->ProvidentPartRadio->isChecked())
        return Part::Provident;
    return Part::Whole;
}

const calc::Schedule* TscheduleF::shownSchedule(const PlanView& view) const
{
    if (view.result.scenario) {
        const calc::Scenario& s = *view.result.scenario;
        if (part() == Part::Commercial && s.commercial)
            return &*s.commercial;
        if (part() == Part::Provident && s.provident)
            return &*s.provident;
        return &s.schedule;
    }
    return view.result.schedule ? &*view.result.schedule : nullptr;
}

void TscheduleF::showPart()
{
    for (PlanView& view : plans_)
        fillPlanView(view);
    const auto chartOf = [this](const PlanView& view) {
        const calc::Schedule* s = view.model->schedule();
        return s && s->tabulated() ? s : nullptr;
    };
    chart_->setSchedules(chartOf(plans_[0]), chartOf(plans_[1]));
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

void TscheduleF::fillPlanView(PlanView& view)
{
    const calc::Schedule* shown = shownSchedule(view);
    QString message;
    if (view.result.error) {
        message = errorReportText(QString::fromStdString(*view.result.error));
    } else if (!shown || shown->periods() < 1) {
        message = QStringLiteral("按揭期数小于1，没有逐期明细。");
    } else if (!shown->tabulated()) {
        message = QStringLiteral("超过%1期的还款明细不逐期列出；合计见上方摘要。").arg(calc::kMaxTabulatedPeriods);
    }
    ScheduleColumns columns = dates_;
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
    columns.prepayments = shown && shown->hasPrepayments();
    view.model->setSchedule(shown, separator_, columns);
    view.message->setText(message);
    view.message->setVisible(!message.isEmpty());
    view.table->setVisible(view.model->rowCount() > 0);
    view.totals->setVisible(!view.totals->text().isEmpty());
}

QString TscheduleF::summaryText() const
{
    QString text = QStringLiteral("单价 %1 元/平方米，面积 %2 平方米，按揭 %3 成，%4 期；贷款总额 %5 元；")
                       .arg(shortest(inputs_.UnitPrice, separator_), shortest(inputs_.Area, separator_))
                       .arg(inputs_.Ratio)
                       .arg(inputs_.Periods)
                       .arg(amount(static_cast<double>(figures_.LoanAmount), separator_));
    const calc::Scenario* combined = nullptr;
    for (const PlanView& view : plans_)
        if (!combined && view.result.scenario && view.result.scenario->commercial)
            combined = &*view.result.scenario;
    if (terms_.combined && combined) {
        text += QStringLiteral("商业贷款 %1 元，%2；公积金贷款 %3 元，%4。")
                    .arg(QString::fromStdString(combined->commercial->totalTexts(separator_)[1]),
                         QString::fromStdString(terms_.rateText),
                         QString::fromStdString(combined->provident->totalTexts(separator_)[1]),
                         QString::fromStdString(terms_.providentRateText));
    } else {
        text += QString::fromStdString(terms_.rateText) + QStringLiteral("。");
    }
    text += comparisonText();
    if (!ui->CentsCheck->isChecked() || !terms_.isDefault())
        return text;
    // Whole cents: how far each plan's interest lies from the main window's.
    QStringList differences;
    for (const PlanView& view : plans_) {
        const calc::Schedule* s = view.model->schedule();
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

QString TscheduleF::comparisonText() const
{
    if (terms_.prepayments.empty())
        return {};
    QStringList plans;
    for (const PlanView& view : plans_) {
        if (!view.result.scenario)
            continue;
        const calc::Scenario& s = *view.result.scenario;
        const std::int64_t last = s.schedule.periods();
        QString lastText = QStringLiteral("最后一期为第%1期").arg(last);
        if (dates_.dates)
            lastText += QStringLiteral("（%1）").arg(
                QString::fromStdString(calc::paymentMonth(dates_.firstYear, dates_.firstMonth, last)));
        QString change;
        if (terms_.effect == calc::PrepaymentEffect::ShortenTerm && s.commercial) {
            // The prepayments go to the commercial part; the provident part
            // runs its term, so the loan's own end may not move.
            change = QStringLiteral("商业贷款缩短%1期，于第%2期还清")
                         .arg(s.baselinePeriods - s.commercial->periods())
                         .arg(s.commercial->periods());
            if (s.provident->periods() < s.baselinePeriods)
                change += QStringLiteral("，公积金贷款缩短%1期").arg(s.baselinePeriods - s.provident->periods());
        } else if (terms_.effect == calc::PrepaymentEffect::ShortenTerm) {
            change = QStringLiteral("缩短%1期").arg(s.baselinePeriods - last);
        } else if (s.paymentPeriod > 0)
            change = QStringLiteral("第%1期月供由%2元减为%3元")
                         .arg(s.paymentPeriod)
                         .arg(QString::fromStdString(s.baselinePaymentText), QString::fromStdString(s.paymentText));
        QStringList parts{QStringLiteral("%1节省利息%2元").arg(view.name, QString::fromStdString(s.interestSavedText))};
        if (!change.isEmpty())
            parts << change;
        parts << lastText;
        plans << parts.join(QStringLiteral("，"));
    }
    if (plans.isEmpty())
        return {};
    return QStringLiteral("与不提前还款相比：") + plans.join(QStringLiteral("；")) + QStringLiteral("。");
}

calc::ScenarioTexts TscheduleF::panelTexts() const
{
    calc::ScenarioTexts t;
    const int kind = ui->RateKindCombo->currentIndex();
    t.rateKind = kind == 1 ? calc::RateKind::Annual : kind == 2 ? calc::RateKind::Lpr : calc::RateKind::Default;
    t.annualRate = ui->AnnualRateEdit->text().trimmed().toStdString();
    t.lpr = ui->LprEdit->text().trimmed().toStdString();
    t.basisPoints = ui->BasisPointsEdit->text().trimmed().toStdString();
    t.combined = ui->CombinedCheck->isChecked();
    t.providentAmount = ui->ProvidentAmountEdit->text().trimmed().toStdString();
    t.providentRate = ui->ProvidentRateEdit->text().trimmed().toStdString();
    for (const PrepaymentRow& row : prepaymentRows_)
        t.prepayments.push_back(
            {row.period->text().trimmed().toStdString(), row.amount->text().trimmed().toStdString()});
    t.effect = ui->LowerRadio->isChecked() ? calc::PrepaymentEffect::LowerPayment : calc::PrepaymentEffect::ShortenTerm;
    t.hasFirstMonth = ui->FirstMonthCheck->isChecked();
    t.firstYear = ui->FirstMonthEdit->date().year();
    t.firstMonth = ui->FirstMonthEdit->date().month();
    return t;
}

void TscheduleF::updatePanel()
{
    const int kind = ui->RateKindCombo->currentIndex();
    for (QWidget* w : {static_cast<QWidget*>(ui->AnnualRateLabel), static_cast<QWidget*>(ui->AnnualRateEdit),
                       static_cast<QWidget*>(ui->AnnualRateUnit)})
        w->setVisible(kind == 1);
    for (QWidget* w : {static_cast<QWidget*>(ui->LprLabel), static_cast<QWidget*>(ui->LprEdit),
                       static_cast<QWidget*>(ui->LprUnit), static_cast<QWidget*>(ui->BasisPointsLabel),
                       static_cast<QWidget*>(ui->BasisPointsEdit), static_cast<QWidget*>(ui->BasisPointsUnit)})
        w->setVisible(kind == 2);
    const bool combined = ui->CombinedCheck->isChecked();
    for (QWidget* w :
         {ui->ProvidentAmountLabel, ui->ProvidentAmountUnit, ui->ProvidentRateLabel, ui->ProvidentRateUnit})
        w->setEnabled(combined);
    ui->ProvidentAmountEdit->setEnabled(combined);
    ui->ProvidentRateEdit->setEnabled(combined);
    ui->FirstMonthEdit->setEnabled(ui->FirstMonthCheck->isChecked());
}

void TscheduleF::AddPrepaymentButtonClick()
{
    auto* row = new QWidget(ui->SchemePanel);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    PrepaymentRow r{row, new QLabel(row), new QLineEdit(row), new QLineEdit(row), new QToolButton(row)};
    r.period->setObjectName(QStringLiteral("PrepaymentPeriod"));
    r.amount->setObjectName(QStringLiteral("PrepaymentAmount"));
    r.remove->setObjectName(QStringLiteral("RemovePrepayment"));
    r.period->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    r.amount->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000000.00")));
    r.remove->setText(QStringLiteral("删除"));
    auto* middle = new QLabel(QStringLiteral("期后 还"), row);
    auto* unit = new QLabel(QStringLiteral("元"), row);
    for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.period), static_cast<QWidget*>(middle),
                       static_cast<QWidget*>(r.amount), static_cast<QWidget*>(unit), static_cast<QWidget*>(r.remove)})
        layout->addWidget(w);
    for (QLineEdit* edit : {r.period, r.amount})
        connect(edit, &QLineEdit::returnPressed, this, [this] { ApplyButtonClick(); });
    connect(r.remove, &QToolButton::clicked, this, [this, row] { removePrepaymentRow(row); });
    ui->PrepaymentRows->addWidget(row);
    // Tab walks the rows in their places, between the fields above and 添加提前还款.
    QWidget* before = prepaymentRows_.empty() ? static_cast<QWidget*>(ui->ProvidentRateEdit)
                                              : static_cast<QWidget*>(prepaymentRows_.back().remove);
    QWidget::setTabOrder(before, r.period);
    QWidget::setTabOrder(r.period, r.amount);
    QWidget::setTabOrder(r.amount, r.remove);
    QWidget::setTabOrder(r.remove, ui->AddPrepaymentButton);
    prepaymentRows_.push_back(r);
    numberPrepaymentRows();
    r.period->setFocus();
}

void TscheduleF::removePrepaymentRow(QWidget* row)
{
    const auto it = std::find_if(prepaymentRows_.begin(), prepaymentRows_.end(),
                                 [row](const PrepaymentRow& r) { return r.row == row; });
    if (it == prepaymentRows_.end())
        return;
    prepaymentRows_.erase(it);
    row->deleteLater();
    numberPrepaymentRows();
    ui->AddPrepaymentButton->setFocus();
}

void TscheduleF::numberPrepaymentRows()
{
    // The names a screen reader reads are the ones the notices use.
    for (std::size_t i = 0; i < prepaymentRows_.size(); ++i) {
        const PrepaymentRow& r = prepaymentRows_[i];
        const QString n = QString::number(i + 1);
        r.number->setText(QStringLiteral("%1. 第").arg(n));
        r.period->setAccessibleName(QStringLiteral("第%1笔提前还款的期数").arg(n));
        r.amount->setAccessibleName(QStringLiteral("第%1笔提前还款的金额").arg(n));
        r.remove->setAccessibleName(QStringLiteral("删除第%1笔提前还款").arg(n));
    }
}

const TscheduleF::PlanView* TscheduleF::visiblePlan() const
{
    const PlanView& view = plans_[static_cast<std::size_t>(std::max(0, ui->PlanTabs->currentIndex()))];
    return view.model->rowCount() > 0 ? &view : nullptr;
}

ScheduleDocument TscheduleF::document(const PlanView& view) const
{
    QString title = QStringLiteral("还款明细 — %1").arg(view.name);
    if (part() == Part::Commercial)
        title += QStringLiteral("（商业贷款）");
    else if (part() == Part::Provident)
        title += QStringLiteral("（公积金贷款）");
    return {title, summaryText(), view.model->schedule(), separator_, view.model->columns()};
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
