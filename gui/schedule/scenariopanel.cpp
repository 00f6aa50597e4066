// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/scenariopanel.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include "ui_scenariopanel.h"

namespace {

std::string typed(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

}  // namespace

ScenarioPanel::ScenarioPanel(QWidget* parent) : QGroupBox(parent), ui(std::make_unique<Ui::ScenarioPanel>())
{
    ui->setupUi(this);
    // Each entry carries its kind, so the order of the entries is free.
    ui->RateKindCombo->addItem(QStringLiteral("月利率 4.2‰"), QVariant::fromValue(int(calc::RateKind::Default)));
    ui->RateKindCombo->addItem(QStringLiteral("年利率"), QVariant::fromValue(int(calc::RateKind::Annual)));
    ui->RateKindCombo->addItem(QStringLiteral("LPR"), QVariant::fromValue(int(calc::RateKind::Lpr)));

    ui->OrderCombo->addItem(QStringLiteral("先还商业贷款"),
                            QVariant::fromValue(int(calc::PrepaymentOrder::CommercialFirst)));
    ui->OrderCombo->addItem(QStringLiteral("先还公积金贷款"),
                            QVariant::fromValue(int(calc::PrepaymentOrder::ProvidentFirst)));

    ui->RepricingCombo->addItem(QStringLiteral("按期数"), QVariant::fromValue(int(calc::RepricingBasis::ByPeriod)));
    ui->RepricingCombo->addItem(QStringLiteral("每年1月1日重定价"),
                                QVariant::fromValue(int(calc::RepricingBasis::EveryJanuary)));
    ui->RepricingCombo->addItem(QStringLiteral("每满一年重定价"),
                                QVariant::fromValue(int(calc::RepricingBasis::EveryAnniversary)));

    connect(ui->ApplyButton, &QPushButton::clicked, this, &ScenarioPanel::applyRequested);
    connect(ui->ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
    connect(ui->AddPrepaymentButton, &QPushButton::clicked, this, [this] { AddPrepaymentButtonClick(); });
    connect(ui->AddRateChangeButton, &QPushButton::clicked, this, [this] { AddRateChangeButtonClick(); });
    connect(ui->RepricingCombo, &QComboBox::currentIndexChanged, this, [this] { updateFields(); });
    connect(ui->FirstMonthEdit, &QDateEdit::dateChanged, this, [this] { updateRateChangeRows(); });
    connect(ui->RateKindCombo, &QComboBox::currentIndexChanged, this, [this] { updateFields(); });
    connect(ui->CombinedCheck, &QCheckBox::toggled, this, [this] { updateFields(); });
    connect(ui->FirstMonthCheck, &QCheckBox::toggled, this, [this] { updateFields(); });
    for (QLineEdit* edit :
         {ui->AnnualRateEdit, ui->LprEdit, ui->BasisPointsEdit, ui->ProvidentAmountEdit, ui->ProvidentRateEdit})
        connect(edit, &QLineEdit::returnPressed, this, &ScenarioPanel::applyRequested);
    ui->BasisPointsEdit->setText(QStringLiteral("0"));
    const QDate next = QDate::currentDate().addMonths(1);
    ui->FirstMonthEdit->setDate(QDate(next.year(), next.month(), 1));
    ui->FirstMonthEdit->setMinimumDate(QDate(1900, 1, 1));
    // Enter applies here as in the other fields.
    ui->FirstMonthEdit->installEventFilter(this);
    for (QScrollArea* list : {ui->PrepaymentScroll, ui->RateChangeScroll})
        connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, list] {
            if (scrollTo_ && list->widget()->isAncestorOf(scrollTo_))
                list->ensureWidgetVisible(scrollTo_);
            scrollTo_ = nullptr;
        });
    // The lists are as wide as their widest row from the start, so the first
    // row added does not widen the panel; they scroll past a few rows, so
    // the window fits a small screen whatever their number.
    {
        PrepaymentRow& probe = addPrepaymentRow();
        RateChangeRow& change = addRateChangeRow();
        rowHeight_ = probe.row->sizeHint().height();
        const int width = std::max(probe.row->sizeHint().width(), change.row->sizeHint().width()) +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        ui->PrepaymentScroll->setMinimumWidth(width);
        ui->RateChangeScroll->setMinimumWidth(width);
        delete probe.row;
        delete change.row;
        prepaymentRows_.clear();
        rateChangeRows_.clear();
    }
    fitPrepaymentList();
    fitRateChangeList();
    updateFields();
}

ScenarioPanel::~ScenarioPanel() = default;

calc::ScenarioTexts ScenarioPanel::texts() const
{
    calc::ScenarioTexts t;
    t.rateKind = static_cast<calc::RateKind>(ui->RateKindCombo->currentData().toInt());
    t.annualRate = typed(ui->AnnualRateEdit);
    t.lpr = typed(ui->LprEdit);
    t.basisPoints = typed(ui->BasisPointsEdit);
    t.combined = ui->CombinedCheck->isChecked();
    t.providentAmount = typed(ui->ProvidentAmountEdit);
    t.providentRate = typed(ui->ProvidentRateEdit);
    for (const PrepaymentRow& row : prepaymentRows_)
        t.prepayments.push_back(
            {typed(row.period), typed(row.amount), row.payOff->isChecked(), typed(row.every), typed(row.times)});
    for (const RateChangeRow& row : rateChangeRows_)
        t.rateChanges.push_back({typed(row.start), typed(row.rate), row.provident->isChecked()});
    t.repricing = static_cast<calc::RepricingBasis>(ui->RepricingCombo->currentData().toInt());
    t.effect = ui->LowerRadio->isChecked() ? calc::PrepaymentEffect::LowerPayment : calc::PrepaymentEffect::ShortenTerm;
    t.order = static_cast<calc::PrepaymentOrder>(ui->OrderCombo->currentData().toInt());
    if (ui->FirstMonthCheck->isChecked()) {
        const QDate first = ui->FirstMonthEdit->date();
        t.firstMonth = calc::YearMonth{first.year(), first.month()};
    }
    return t;
}

void ScenarioPanel::setTexts(const calc::ScenarioTexts& t)
{
    // The rows are numbered and named once, at the end, not at every field.
    filling_ = true;
    const auto select = [](QComboBox* combo, int data) {
        const int index = combo->findData(data);
        combo->setCurrentIndex(index < 0 ? 0 : index);
    };
    select(ui->RateKindCombo, int(t.rateKind));
    ui->AnnualRateEdit->setText(QString::fromStdString(t.annualRate));
    ui->LprEdit->setText(QString::fromStdString(t.lpr));
    ui->BasisPointsEdit->setText(t.basisPoints.empty() ? QStringLiteral("0") : QString::fromStdString(t.basisPoints));
    ui->CombinedCheck->setChecked(t.combined);
    ui->ProvidentAmountEdit->setText(QString::fromStdString(t.providentAmount));
    ui->ProvidentRateEdit->setText(QString::fromStdString(t.providentRate));
    // The rows there are are kept and refilled; only those the texts have
    // more or fewer of are made or deleted, so opening a 方案 file does not
    // build its lists again.
    while (prepaymentRows_.size() > t.prepayments.size()) {
        delete prepaymentRows_.back().row;
        prepaymentRows_.pop_back();
    }
    fitPrepaymentList();
    while (prepaymentRows_.size() < t.prepayments.size())
        addPrepaymentRow();
    for (std::size_t i = 0; i < t.prepayments.size(); ++i) {
        const calc::PrepaymentTexts& p = t.prepayments[i];
        const PrepaymentRow& row = prepaymentRows_[i];
        row.period->setText(QString::fromStdString(p.afterPeriod));
        row.amount->setText(QString::fromStdString(p.amount));
        row.payOff->setChecked(p.payOff);
        row.every->setText(QString::fromStdString(p.every));
        row.times->setText(QString::fromStdString(p.times));
    }
    while (rateChangeRows_.size() > t.rateChanges.size()) {
        delete rateChangeRows_.back().row;
        rateChangeRows_.pop_back();
    }
    fitRateChangeList();
    while (rateChangeRows_.size() < t.rateChanges.size())
        addRateChangeRow();
    for (std::size_t i = 0; i < t.rateChanges.size(); ++i) {
        const calc::RateChangeTexts& c = t.rateChanges[i];
        const RateChangeRow& row = rateChangeRows_[i];
        row.start->setText(QString::fromStdString(c.start));
        row.rate->setText(QString::fromStdString(c.rate));
        row.provident->setChecked(c.provident);
    }
    select(ui->RepricingCombo, int(t.repricing));
    (t.effect == calc::PrepaymentEffect::LowerPayment ? ui->LowerRadio : ui->ShortenRadio)->setChecked(true);
    select(ui->OrderCombo, int(t.order));
    ui->FirstMonthCheck->setChecked(t.firstMonth.has_value());
    if (t.firstMonth)
        ui->FirstMonthEdit->setDate(QDate(t.firstMonth->year, t.firstMonth->month, 1));
    filling_ = false;
    numberPrepaymentRows();
    updateFields();
}

void ScenarioPanel::focusField(const calc::ScenarioField& field)
{
    using F = calc::ScenarioField;
    QLineEdit* edit = nullptr;
    switch (field.kind) {
    case F::AnnualRate: edit = ui->AnnualRateEdit; break;
    case F::Lpr: edit = ui->LprEdit; break;
    case F::BasisPoints: edit = ui->BasisPointsEdit; break;
    case F::ProvidentAmount: edit = ui->ProvidentAmountEdit; break;
    case F::ProvidentRate: edit = ui->ProvidentRateEdit; break;
    case F::PrepaymentPeriod:
    case F::PrepaymentAmount:
        if (field.row < prepaymentRows_.size()) {
            const PrepaymentRow& row = prepaymentRows_[field.row];
            edit = field.kind == F::PrepaymentPeriod || !row.amount->isEnabled() ? row.period : row.amount;
            ui->PrepaymentScroll->ensureWidgetVisible(row.row);
        }
        break;
    case F::PrepaymentEvery:
    case F::PrepaymentTimes:
        if (field.row < prepaymentRows_.size()) {
            const PrepaymentRow& row = prepaymentRows_[field.row];
            edit = field.kind == F::PrepaymentEvery ? row.every : row.times;
            ui->PrepaymentScroll->ensureWidgetVisible(row.row);
        }
        break;
    case F::RateChangeStart:
    case F::RateChangeRate:
        if (field.row < rateChangeRows_.size()) {
            const RateChangeRow& row = rateChangeRows_[field.row];
            edit = field.kind == F::RateChangeStart ? row.start : row.rate;
            ui->RateChangeScroll->ensureWidgetVisible(row.row);
        }
        break;
    case F::None: break;
    }
    if (!edit)
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void ScenarioPanel::ResetButtonClick()
{
    setTexts({});
    emit applyRequested();
}

bool ScenarioPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->FirstMonthEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit applyRequested();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void ScenarioPanel::updateFields()
{
    const auto kind = static_cast<calc::RateKind>(ui->RateKindCombo->currentData().toInt());
    for (QWidget* w : {static_cast<QWidget*>(ui->AnnualRateLabel), static_cast<QWidget*>(ui->AnnualRateEdit),
                       static_cast<QWidget*>(ui->AnnualRateUnit)})
        w->setVisible(kind == calc::RateKind::Annual);
    for (QWidget* w : {static_cast<QWidget*>(ui->LprLabel), static_cast<QWidget*>(ui->LprEdit),
                       static_cast<QWidget*>(ui->LprUnit), static_cast<QWidget*>(ui->BasisPointsLabel),
                       static_cast<QWidget*>(ui->BasisPointsEdit), static_cast<QWidget*>(ui->BasisPointsUnit)})
        w->setVisible(kind == calc::RateKind::Lpr);
    const bool combined = ui->CombinedCheck->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->ProvidentAmountLabel), static_cast<QWidget*>(ui->ProvidentAmountUnit),
                       static_cast<QWidget*>(ui->ProvidentRateLabel), static_cast<QWidget*>(ui->ProvidentRateUnit),
                       static_cast<QWidget*>(ui->ProvidentAmountEdit), static_cast<QWidget*>(ui->ProvidentRateEdit),
                       static_cast<QWidget*>(ui->OrderLabel), static_cast<QWidget*>(ui->OrderCombo)})
        w->setEnabled(combined);
    ui->FirstMonthEdit->setEnabled(ui->FirstMonthCheck->isChecked());
    updateRateChangeRows();
}

void ScenarioPanel::AddPrepaymentButtonClick()
{
    PrepaymentRow& row = addPrepaymentRow();
    row.period->setFocus();
    // Scrolled to once the list has grown.
    scrollTo_ = row.row;
}

ScenarioPanel::PrepaymentRow& ScenarioPanel::addPrepaymentRow()
{
    auto* row = new QWidget(ui->PrepaymentList);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    PrepaymentRow r{row,
                    new QLabel(row),
                    new QLineEdit(row),
                    new QLineEdit(row),
                    new QCheckBox(row),
                    new QLineEdit(row),
                    new QLineEdit(row),
                    new QToolButton(row)};
    r.period->setObjectName(QStringLiteral("PrepaymentPeriod"));
    r.amount->setObjectName(QStringLiteral("PrepaymentAmount"));
    r.payOff->setObjectName(QStringLiteral("PrepaymentPayOff"));
    r.payOff->setText(QStringLiteral("还清"));
    r.every->setObjectName(QStringLiteral("PrepaymentEvery"));
    r.times->setObjectName(QStringLiteral("PrepaymentTimes"));
    r.remove->setObjectName(QStringLiteral("RemovePrepayment"));
    // 还清 repays whatever is left: there is no amount to type.
    connect(r.payOff, &QCheckBox::toggled, r.amount, [amount = r.amount](bool on) { amount->setEnabled(!on); });
    r.period->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    r.amount->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000.00")));
    for (QLineEdit* edit : {r.every, r.times}) {
        edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")));
        edit->setPlaceholderText(QStringLiteral("—"));
    }
    r.remove->setText(QStringLiteral("删除"));
    // Room for "20. 第": the rows stay in line past the ninth.
    r.number->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00. 第")));
    r.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* middle = new QLabel(QStringLiteral("期后还"), row);
    auto* unit = new QLabel(QStringLiteral("元"), row);
    auto* every = new QLabel(QStringLiteral("每"), row);
    auto* times = new QLabel(QStringLiteral("期共"), row);
    auto* timesUnit = new QLabel(QStringLiteral("次"), row);
    for (QWidget* w :
         {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.period), static_cast<QWidget*>(middle),
          static_cast<QWidget*>(r.amount), static_cast<QWidget*>(unit), static_cast<QWidget*>(r.payOff),
          static_cast<QWidget*>(every), static_cast<QWidget*>(r.every), static_cast<QWidget*>(times),
          static_cast<QWidget*>(r.times), static_cast<QWidget*>(timesUnit), static_cast<QWidget*>(r.remove)})
        layout->addWidget(w);
    for (QLineEdit* edit : {r.period, r.amount, r.every, r.times})
        connect(edit, &QLineEdit::returnPressed, this, &ScenarioPanel::applyRequested);
    connect(r.remove, &QToolButton::clicked, this, [this, row] { removePrepaymentRow(row); });
    ui->PrepaymentRows->addWidget(row);
    // Tab walks the rows in their places, between the fields above and 添加提前还款.
    QWidget* before = prepaymentRows_.empty() ? static_cast<QWidget*>(ui->ProvidentRateEdit)
                                              : static_cast<QWidget*>(prepaymentRows_.back().remove);
    QWidget::setTabOrder(before, r.period);
    QWidget::setTabOrder(r.period, r.amount);
    QWidget::setTabOrder(r.amount, r.payOff);
    QWidget::setTabOrder(r.payOff, r.every);
    QWidget::setTabOrder(r.every, r.times);
    QWidget::setTabOrder(r.times, r.remove);
    QWidget::setTabOrder(r.remove, ui->AddPrepaymentButton);
    prepaymentRows_.push_back(r);
    numberPrepaymentRows();
    fitPrepaymentList();
    return prepaymentRows_.back();
}

void ScenarioPanel::removePrepaymentRow(QWidget* row)
{
    const auto it = std::find_if(prepaymentRows_.begin(), prepaymentRows_.end(),
                                 [row](const PrepaymentRow& r) { return r.row == row; });
    if (it == prepaymentRows_.end())
        return;
    prepaymentRows_.erase(it);
    row->hide();
    row->deleteLater();
    numberPrepaymentRows();
    fitPrepaymentList();
    ui->AddPrepaymentButton->setFocus();
}

namespace {

// A list shows up to visible rows and scrolls past them; kept even when
// empty, for its width.
void fitList(QScrollArea* list, int rows, int visible, int rowHeight, int spacing)
{
    const int shown = std::min(rows, visible);
    list->setFixedHeight(shown == 0 ? 0 : shown * rowHeight + (shown - 1) * spacing);
}

}  // namespace

void ScenarioPanel::fitPrepaymentList()
{
    fitList(ui->PrepaymentScroll, static_cast<int>(prepaymentRows_.size()), kVisiblePrepaymentRows, rowHeight_,
            ui->PrepaymentRows->spacing());
    // Otherwise the grid kept the list's old height as its minimum once the
    // last rows went, and the window did not shrink back.
    ui->SchemeGrid->invalidate();
    layout()->invalidate();
}

void ScenarioPanel::fitRateChangeList()
{
    fitList(ui->RateChangeScroll, static_cast<int>(rateChangeRows_.size()), kVisibleRateChangeRows, rowHeight_,
            ui->RateChangeRows->spacing());
    ui->SchemeGrid->invalidate();
    layout()->invalidate();
}

void ScenarioPanel::AddRateChangeButtonClick()
{
    RateChangeRow& row = addRateChangeRow();
    row.start->setFocus();
    scrollTo_ = row.row;
}

ScenarioPanel::RateChangeRow& ScenarioPanel::addRateChangeRow()
{
    auto* row = new QWidget(ui->RateChangeList);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    RateChangeRow r{row,
                    new QLabel(row),
                    new QLineEdit(row),
                    new QLabel(row),
                    new QLabel(row),
                    new QLineEdit(row),
                    new QCheckBox(QStringLiteral("公积金"), row),
                    new QLabel(row),
                    new QToolButton(row)};
    r.start->setObjectName(QStringLiteral("RateChangeStart"));
    r.rate->setObjectName(QStringLiteral("RateChangeRate"));
    r.provident->setObjectName(QStringLiteral("RateChangeProvident"));
    r.period->setObjectName(QStringLiteral("RateChangePeriod"));
    r.remove->setObjectName(QStringLiteral("RemoveRateChange"));
    r.remove->setText(QStringLiteral("删除"));
    r.start->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    r.rate->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.0000")));
    r.number->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00. 第")));
    r.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The widest texts they take, so the row keeps its width.
    r.kind->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("年利率")));
    r.startUnit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("期起")));
    r.period->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("第000期起")));
    auto* unit = new QLabel(QStringLiteral("%"), row);
    for (QWidget* w :
         {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.start), static_cast<QWidget*>(r.startUnit),
          static_cast<QWidget*>(r.kind), static_cast<QWidget*>(r.rate), static_cast<QWidget*>(unit),
          static_cast<QWidget*>(r.provident), static_cast<QWidget*>(r.period), static_cast<QWidget*>(r.remove)})
        layout->addWidget(w);
    layout->addStretch();
    for (QLineEdit* edit : {r.start, r.rate})
        connect(edit, &QLineEdit::returnPressed, this, &ScenarioPanel::applyRequested);
    connect(r.start, &QLineEdit::textChanged, this, [this] { updateRateChangeRows(); });
    connect(r.provident, &QCheckBox::toggled, this, [this] { updateRateChangeRows(); });
    connect(r.remove, &QToolButton::clicked, this, [this, row] { removeRateChangeRow(row); });
    ui->RateChangeRows->addWidget(row);
    QWidget* before = rateChangeRows_.empty() ? static_cast<QWidget*>(ui->RepricingCombo)
                                              : static_cast<QWidget*>(rateChangeRows_.back().remove);
    QWidget::setTabOrder(before, r.start);
    QWidget::setTabOrder(r.start, r.rate);
    QWidget::setTabOrder(r.rate, r.provident);
    QWidget::setTabOrder(r.provident, r.remove);
    QWidget::setTabOrder(r.remove, ui->AddRateChangeButton);
    rateChangeRows_.push_back(r);
    fitRateChangeList();
    updateRateChangeRows();
    return rateChangeRows_.back();
}

void ScenarioPanel::removeRateChangeRow(QWidget* row)
{
    const auto it = std::find_if(rateChangeRows_.begin(), rateChangeRows_.end(),
                                 [row](const RateChangeRow& r) { return r.row == row; });
    if (it == rateChangeRows_.end())
        return;
    rateChangeRows_.erase(it);
    row->hide();
    row->deleteLater();
    updateRateChangeRows();
    fitRateChangeList();
    ui->AddRateChangeButton->setFocus();
}

void ScenarioPanel::updateRateChangeRows()
{
    if (filling_)
        return;
    const auto basis = static_cast<calc::RepricingBasis>(ui->RepricingCombo->currentData().toInt());
    const bool byDate = basis != calc::RepricingBasis::ByPeriod;
    const bool lpr = static_cast<calc::RateKind>(ui->RateKindCombo->currentData().toInt()) == calc::RateKind::Lpr;
    const bool combined = ui->CombinedCheck->isChecked();
    std::optional<calc::YearMonth> first;
    if (ui->FirstMonthCheck->isChecked())
        first = calc::YearMonth{ui->FirstMonthEdit->date().year(), ui->FirstMonthEdit->date().month()};
    for (std::size_t i = 0; i < rateChangeRows_.size(); ++i) {
        const RateChangeRow& r = rateChangeRows_[i];
        const QString n = QString::number(i + 1);
        // The provident part's rate is its 年利率; the commercial part's follows the rate kind.
        const QString kind =
            lpr && !(combined && r.provident->isChecked()) ? QStringLiteral("LPR") : QStringLiteral("年利率");
        r.kind->setText(kind);
        r.provident->setEnabled(combined);
        r.number->setText(byDate ? QStringLiteral("%1.").arg(n) : QStringLiteral("%1. 第").arg(n));
        r.provident->setAccessibleName(QStringLiteral("第%1次利率调整用于公积金贷款").arg(n));
        r.remove->setAccessibleName(QStringLiteral("删除第%1次利率调整").arg(n));
        r.startUnit->setText(byDate ? QStringLiteral("年") : QStringLiteral("期起"));
        r.start->setAccessibleName(byDate ? QStringLiteral("第%1次利率调整的年份").arg(n)
                                          : QStringLiteral("第%1次利率调整的期数").arg(n));
        r.rate->setAccessibleName(QStringLiteral("第%1次利率调整的%2").arg(n, kind));
        // By date, the period the year gives, so the user sees where it falls.
        QString period;
        bool ok = false;
        const int year = r.start->text().trimmed().toInt(&ok);
        if (byDate && first && ok) {
            const std::optional<std::int32_t> k =
                calc::repricingPeriod(basis, *first, year, std::numeric_limits<std::int32_t>::max());
            period = k ? QStringLiteral("第%1期起").arg(*k) : QStringLiteral("不在还款期内");
        }
        r.period->setText(period);
        r.period->setAccessibleName(period);
        r.period->setVisible(byDate);
    }
}

void ScenarioPanel::numberPrepaymentRows()
{
    if (filling_)
        return;
    // The names a screen reader reads are the ones the notices use.
    for (std::size_t i = 0; i < prepaymentRows_.size(); ++i) {
        const PrepaymentRow& r = prepaymentRows_[i];
        const QString n = QString::number(i + 1);
        r.number->setText(QStringLiteral("%1. 第").arg(n));
        r.period->setAccessibleName(QStringLiteral("第%1笔提前还款的期数").arg(n));
        r.amount->setAccessibleName(QStringLiteral("第%1笔提前还款的金额").arg(n));
        r.payOff->setAccessibleName(QStringLiteral("第%1笔提前还款还清").arg(n));
        r.every->setAccessibleName(QStringLiteral("第%1笔提前还款的间隔期数").arg(n));
        r.times->setAccessibleName(QStringLiteral("第%1笔提前还款的次数").arg(n));
        r.remove->setAccessibleName(QStringLiteral("删除第%1笔提前还款").arg(n));
    }
}
