// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/scenariopanel.h"

#include <algorithm>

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

    connect(ui->ApplyButton, &QPushButton::clicked, this, &ScenarioPanel::applyRequested);
    connect(ui->ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
    connect(ui->AddPrepaymentButton, &QPushButton::clicked, this, [this] { AddPrepaymentButtonClick(); });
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
    connect(ui->PrepaymentScroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (scrollTo_)
            ui->PrepaymentScroll->ensureWidgetVisible(scrollTo_);
        scrollTo_ = nullptr;
    });
    // The list is as wide as a row from the start, so the first row added
    // does not widen the panel; it scrolls past a few rows, so the window
    // fits a small screen whatever their number.
    {
        PrepaymentRow& probe = addPrepaymentRow();
        rowHeight_ = probe.row->sizeHint().height();
        ui->PrepaymentScroll->setMinimumWidth(probe.row->sizeHint().width() +
                                              style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        delete probe.row;
        prepaymentRows_.clear();
        numberPrepaymentRows();
    }
    fitPrepaymentList();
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
        t.prepayments.push_back({typed(row.period), typed(row.amount), row.payOff->isChecked()});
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
    while (!prepaymentRows_.empty()) {
        delete prepaymentRows_.back().row;
        prepaymentRows_.pop_back();
    }
    fitPrepaymentList();
    for (const calc::PrepaymentTexts& p : t.prepayments) {
        PrepaymentRow& row = addPrepaymentRow();
        row.period->setText(QString::fromStdString(p.afterPeriod));
        row.amount->setText(QString::fromStdString(p.amount));
        row.payOff->setChecked(p.payOff);
    }
    (t.effect == calc::PrepaymentEffect::LowerPayment ? ui->LowerRadio : ui->ShortenRadio)->setChecked(true);
    select(ui->OrderCombo, int(t.order));
    ui->FirstMonthCheck->setChecked(t.firstMonth.has_value());
    if (t.firstMonth)
        ui->FirstMonthEdit->setDate(QDate(t.firstMonth->year, t.firstMonth->month, 1));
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
    PrepaymentRow r{
        row, new QLabel(row), new QLineEdit(row), new QLineEdit(row), new QCheckBox(row), new QToolButton(row)};
    r.period->setObjectName(QStringLiteral("PrepaymentPeriod"));
    r.amount->setObjectName(QStringLiteral("PrepaymentAmount"));
    r.payOff->setObjectName(QStringLiteral("PrepaymentPayOff"));
    r.payOff->setText(QStringLiteral("还清"));
    r.remove->setObjectName(QStringLiteral("RemovePrepayment"));
    // 还清 repays whatever is left: there is no amount to type.
    connect(r.payOff, &QCheckBox::toggled, r.amount, [amount = r.amount](bool on) { amount->setEnabled(!on); });
    r.period->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    r.amount->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000000.00")));
    r.remove->setText(QStringLiteral("删除"));
    // Room for "20. 第": the rows stay in line past the ninth.
    r.number->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00. 第")));
    r.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* middle = new QLabel(QStringLiteral("期后 还"), row);
    auto* unit = new QLabel(QStringLiteral("元"), row);
    for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.period), static_cast<QWidget*>(middle),
                       static_cast<QWidget*>(r.amount), static_cast<QWidget*>(unit), static_cast<QWidget*>(r.payOff),
                       static_cast<QWidget*>(r.remove)})
        layout->addWidget(w);
    for (QLineEdit* edit : {r.period, r.amount})
        connect(edit, &QLineEdit::returnPressed, this, &ScenarioPanel::applyRequested);
    connect(r.remove, &QToolButton::clicked, this, [this, row] { removePrepaymentRow(row); });
    ui->PrepaymentRows->addWidget(row);
    // Tab walks the rows in their places, between the fields above and 添加提前还款.
    QWidget* before = prepaymentRows_.empty() ? static_cast<QWidget*>(ui->ProvidentRateEdit)
                                              : static_cast<QWidget*>(prepaymentRows_.back().remove);
    QWidget::setTabOrder(before, r.period);
    QWidget::setTabOrder(r.period, r.amount);
    QWidget::setTabOrder(r.amount, r.payOff);
    QWidget::setTabOrder(r.payOff, r.remove);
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

void ScenarioPanel::fitPrepaymentList()
{
    const int rows = static_cast<int>(prepaymentRows_.size());
    const int spacing = ui->PrepaymentRows->spacing();
    const int shown = std::min(rows, kVisiblePrepaymentRows);
    // Kept even when empty, for its width.
    ui->PrepaymentScroll->setFixedHeight(shown == 0 ? 0 : shown * rowHeight_ + (shown - 1) * spacing);
}

void ScenarioPanel::numberPrepaymentRows()
{
    // The names a screen reader reads are the ones the notices use.
    for (std::size_t i = 0; i < prepaymentRows_.size(); ++i) {
        const PrepaymentRow& r = prepaymentRows_[i];
        const QString n = QString::number(i + 1);
        r.number->setText(QStringLiteral("%1. 第").arg(n));
        r.period->setAccessibleName(QStringLiteral("第%1笔提前还款的期数").arg(n));
        r.amount->setAccessibleName(QStringLiteral("第%1笔提前还款的金额").arg(n));
        r.payOff->setAccessibleName(QStringLiteral("第%1笔提前还款还清").arg(n));
        r.remove->setAccessibleName(QStringLiteral("删除第%1笔提前还款").arg(n));
    }
}
