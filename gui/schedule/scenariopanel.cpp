// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/scenariopanel.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include "calc/scenario/fields.h"
#include "gui/schedule/datefield.h"
#include "gui/schedule/rowlist.h"
#include "gui/shell/calctext.h"
#include "gui/shell/dialogs.h"
#include "ui_scenariopanel.h"

namespace {

std::string typed(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

}  // namespace

namespace {

}  // namespace

ScenarioPanel::ScenarioPanel(QWidget* parent) : QGroupBox(parent), ui(std::make_unique<Ui::ScenarioPanel>())
{
    ui->setupUi(this);
    // Each entry carries its kind, so the order of the entries is free.
    ui->RateKindCombo->addItem(fromCalc(calc::defaultRateLabel()), QVariant::fromValue(int(calc::RateKind::Default)));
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
    ui->FirstPaymentCombo->addItem(QStringLiteral("按实际天数"), QVariant::fromValue(int(calc::FirstPayment::ByDays)));
    ui->FirstPaymentCombo->addItem(QStringLiteral("与其他期相同"),
                                   QVariant::fromValue(int(calc::FirstPayment::SameAsOthers)));

    // A screen reader hears each field by the name its notices give it.
    using F = calc::ScenarioField;
    const calc::ScenarioTexts none;
    for (const auto& [edit, kind] : {std::pair<QWidget*, F::Kind>{ui->AnnualRateEdit, F::AnnualRate},
                                     {ui->LprEdit, F::Lpr},
                                     {ui->BasisPointsEdit, F::BasisPoints},
                                     {ui->ProvidentAmountEdit, F::ProvidentAmount},
                                     {ui->ProvidentRateEdit, F::ProvidentRate},
                                     {ui->LoanDateEdit, F::LoanDate},
                                     {ui->PayDayEdit, F::PayDay},
                                     {ui->FirstDueEdit, F::FirstDue},
                                     {ui->FirstDaysEdit, F::FirstDays}})
        edit->setAccessibleName(fromCalc(calc::fieldName(none, {kind, 0})));
    // What the fields a buyer may not know mean.
    for (const auto& [w, help] :
         {std::pair<QWidget*, const char*>{ui->LprEdit,
                                           "贷款市场报价利率（年利率），百分数；5年期以上的贷款用5年期LPR"},
          {ui->BasisPointsEdit, "在LPR上加减的基点，1基点为0.01%；减点写负数，如-30"},
          {ui->PayDayEdit, "每月的还款日，1到31；没有这一天的月份在月末还款"},
          {ui->FirstPaymentCombo,
           "按实际天数：首期本金同其他期、利息按首期天数；与其他期相同：首期月供与其他期一样"}}) {
        w->setAccessibleDescription(QString::fromUtf8(help));
        w->setToolTip(QString::fromUtf8(help));
    }
    ui->LoanDateCheck->setAccessibleName(ui->LoanDateCheck->text());
    ui->FirstDueCheck->setAccessibleName(ui->FirstDueCheck->text());

    for (QWidget* field : std::initializer_list<QWidget*>{
             ui->RateKindCombo, ui->AnnualRateEdit, ui->LprEdit, ui->BasisPointsEdit, ui->CombinedCheck,
             ui->ProvidentAmountEdit, ui->ProvidentRateEdit, ui->LowerRadio, ui->OrderCombo, ui->FirstMonthCheck,
             ui->FirstMonthEdit, ui->RepricingCombo, ui->LoanDateCheck, ui->LoanDateEdit, ui->PayDayEdit,
             ui->FirstDueCheck, ui->FirstDueEdit, ui->FirstDaysEdit, ui->FirstPaymentCombo})
        watch(field);
    connect(ui->ApplyButton, &QPushButton::clicked, this, &ScenarioPanel::applyRequested);
    connect(ui->ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
    connect(ui->AddPrepaymentButton, &QPushButton::clicked, this, [this] { AddPrepaymentButtonClick(); });
    connect(ui->AddRateChangeButton, &QPushButton::clicked, this, [this] { AddRateChangeButtonClick(); });
    connect(ui->RepricingCombo, &QComboBox::currentIndexChanged, this, [this] { updateFields(); });
    connect(ui->FirstMonthEdit, &QDateEdit::dateChanged, this, [this] { nameRows(); });
    connect(ui->RateKindCombo, &QComboBox::currentIndexChanged, this, [this] {
        // A rate change's typed rate may now mean another rate: said, kept.
        calc::ScenarioTexts before = texts();
        before.rateKind = kindShown_;
        kindShown_ = texts().rateKind;
        updateFields();
        if (!filling_)
            if (const std::optional<std::string> notice = calc::rateKindNotice(before, texts()))
                showWindowNotice(this, fromCalc(*notice), DialogIcon::Information);
    });
    connect(ui->CombinedCheck, &QCheckBox::toggled, this, [this] { updateFields(); });
    connect(ui->FirstMonthCheck, &QCheckBox::toggled, this, [this] { updateFields(); });
    for (QCheckBox* check : {ui->LoanDateCheck, ui->FirstDueCheck})
        connect(check, &QCheckBox::toggled, this, [this] { updateFields(); });
    // The first period's days typed belong to the dates they were typed for:
    // when the dates change, they go (the hint says so).
    for (DateField* date : {ui->LoanDateEdit, ui->FirstDueEdit})
        connect(date, &DateField::dateChanged, this, [this] {
            clearFirstDays();
            updateFields();
        });
    connect(ui->PayDayEdit, &QLineEdit::textEdited, this, [this] { clearFirstDays(); });
    connect(ui->FirstDaysEdit, &QLineEdit::textEdited, this, [this] {
        clearedDays_.clear();
        updateFields();
    });
    connect(ui->PayDayEdit, &QLineEdit::textChanged, this, [this] { updateFields(); });
    for (QLineEdit* edit : {ui->AnnualRateEdit, ui->LprEdit, ui->BasisPointsEdit, ui->ProvidentAmountEdit,
                            ui->ProvidentRateEdit, ui->PayDayEdit, ui->FirstDaysEdit,
                            static_cast<QLineEdit*>(ui->LoanDateEdit), static_cast<QLineEdit*>(ui->FirstDueEdit)})
        connect(edit, &QLineEdit::returnPressed, this, &ScenarioPanel::applyRequested);
    ui->BasisPointsEdit->setText(QStringLiteral("0"));
    const QDate next = QDate::currentDate().addMonths(1);
    ui->FirstMonthEdit->setDate(QDate(next.year(), next.month(), 1));
    const QDate today = QDate::currentDate();
    for (DateField* date : {ui->LoanDateEdit, ui->FirstDueEdit})
        date->setDate(calc::Date{today.year(), today.month(), today.day()});
    // One range for every date, the one the files and the checks take; the
    // arrows stop at its ends, and the field says so.
    const QString years = QStringLiteral("%1年到%2年之间").arg(calc::kEarliestYear).arg(calc::kLatestYear);
    ui->FirstMonthEdit->setDateRange(QDate(calc::kEarliestYear, 1, 1), QDate(calc::kLatestYear, 12, 31));
    ui->FirstMonthEdit->setToolTip(years);
    ui->FirstMonthEdit->setAccessibleDescription(years);
    const QString forms = QStringLiteral("如2027-03-10、20270310、2027/3/10或2027年3月10日；") + years;
    for (DateField* date : {ui->LoanDateEdit, ui->FirstDueEdit}) {
        date->setToolTip(forms);
        date->setAccessibleDescription(forms);
    }
    // Enter applies here as in the other fields.
    ui->FirstMonthEdit->installEventFilter(this);

    const QList<QLayout*> around{ui->SchemeGrid, layout()};
    prepaymentList_ = new RowList(ui->PrepaymentScroll, ui->PrepaymentRows, ui->ProvidentRateEdit,
                                  ui->AddPrepaymentButton, kVisiblePrepaymentRows, around, this);
    rateChangeList_ = new RowList(ui->RateChangeScroll, ui->RateChangeRows, ui->RepricingCombo, ui->AddRateChangeButton,
                                  kVisibleRateChangeRows, around, this);
    // Both lists as wide as the wider of their rows.
    {
        const PrepaymentRow probe = makePrepaymentRow();
        const RateChangeRow change = makeRateChangeRow();
        for (RowList* list : {prepaymentList_, rateChangeList_}) {
            list->measure(probe.row);
            list->measure(change.row);
        }
        delete probe.row;
        delete change.row;
    }
    prepaymentList_->fit();
    rateChangeList_->fit();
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
        t.prepayments.push_back({typed(row.period), typed(row.amount), row.payOff->isChecked(), typed(row.every),
                                 typed(row.times), typed(row.date)});
    for (const RateChangeRow& row : rateChangeRows_)
        t.rateChanges.push_back({typed(row.start), typed(row.rate), row.provident->isChecked()});
    t.repricing = static_cast<calc::RepricingBasis>(ui->RepricingCombo->currentData().toInt());
    t.effect = ui->LowerRadio->isChecked() ? calc::PrepaymentEffect::LowerPayment : calc::PrepaymentEffect::ShortenTerm;
    t.order = static_cast<calc::PrepaymentOrder>(ui->OrderCombo->currentData().toInt());
    if (ui->FirstMonthCheck->isChecked()) {
        const QDate first = ui->FirstMonthEdit->date();
        t.firstMonth = calc::YearMonth{first.year(), first.month()};
    }
    // A date that does not read stands for the last one that did; 应用
    // refuses it first (unreadDate).
    const auto date = [](const DateField* edit) { return edit->date().value_or(edit->lastDate()); };
    if (ui->LoanDateCheck->isChecked())
        t.loanDate = date(ui->LoanDateEdit);
    t.payDay = typed(ui->PayDayEdit);
    if (ui->FirstDueCheck->isChecked())
        t.firstDue = date(ui->FirstDueEdit);
    t.firstDays = typed(ui->FirstDaysEdit);
    t.firstPayment = static_cast<calc::FirstPayment>(ui->FirstPaymentCombo->currentData().toInt());
    return t;
}

std::string ScenarioPanel::decimalSeparator() const
{
    return locale().decimalPoint().toStdString();
}

void ScenarioPanel::setTexts(const calc::ScenarioTexts& t)
{
    // The rows are numbered and named once, at the end, not at every field.
    filling_ = true;
    clearedDays_.clear();
    const auto select = [](QComboBox* combo, int data) {
        const int index = combo->findData(data);
        combo->setCurrentIndex(index < 0 ? 0 : index);
    };
    select(ui->RateKindCombo, int(t.rateKind));
    kindShown_ = t.rateKind;
    ui->AnnualRateEdit->setText(fromCalc(t.annualRate));
    ui->LprEdit->setText(fromCalc(t.lpr));
    ui->BasisPointsEdit->setText(t.basisPoints.empty() ? QStringLiteral("0") : fromCalc(t.basisPoints));
    ui->CombinedCheck->setChecked(t.combined);
    ui->ProvidentAmountEdit->setText(fromCalc(t.providentAmount));
    ui->ProvidentRateEdit->setText(fromCalc(t.providentRate));
    // The rows there are are kept and refilled; only those the texts have
    // more or fewer of are made or deleted, so opening a 方案 file does not
    // build its lists again.
    prepaymentList_->truncate(static_cast<int>(std::min(prepaymentRows_.size(), t.prepayments.size())));
    prepaymentRows_.resize(static_cast<std::size_t>(prepaymentList_->count()));
    while (prepaymentRows_.size() < t.prepayments.size())
        addPrepaymentRow();
    for (std::size_t i = 0; i < t.prepayments.size(); ++i) {
        const calc::PrepaymentTexts& p = t.prepayments[i];
        const PrepaymentRow& row = prepaymentRows_[i];
        row.period->setText(fromCalc(p.afterPeriod));
        row.amount->setText(fromCalc(p.amount));
        row.payOff->setChecked(p.payOff);
        row.every->setText(fromCalc(p.every));
        row.times->setText(fromCalc(p.times));
        row.date->setText(fromCalc(p.date));
    }
    rateChangeList_->truncate(static_cast<int>(std::min(rateChangeRows_.size(), t.rateChanges.size())));
    rateChangeRows_.resize(static_cast<std::size_t>(rateChangeList_->count()));
    while (rateChangeRows_.size() < t.rateChanges.size())
        addRateChangeRow();
    for (std::size_t i = 0; i < t.rateChanges.size(); ++i) {
        const calc::RateChangeTexts& c = t.rateChanges[i];
        const RateChangeRow& row = rateChangeRows_[i];
        row.start->setText(fromCalc(c.start));
        row.rate->setText(fromCalc(c.rate));
        row.provident->setChecked(c.provident);
    }
    select(ui->RepricingCombo, int(t.repricing));
    (t.effect == calc::PrepaymentEffect::LowerPayment ? ui->LowerRadio : ui->ShortenRadio)->setChecked(true);
    select(ui->OrderCombo, int(t.order));
    ui->FirstMonthCheck->setChecked(t.firstMonth.has_value());
    if (t.firstMonth)
        ui->FirstMonthEdit->setDate(QDate(t.firstMonth->year, t.firstMonth->month, 1));
    ui->LoanDateCheck->setChecked(t.loanDate.has_value());
    if (t.loanDate)
        ui->LoanDateEdit->setDate(*t.loanDate);
    ui->PayDayEdit->setText(fromCalc(t.payDay));
    ui->FirstDueCheck->setChecked(t.firstDue.has_value());
    if (t.firstDue)
        ui->FirstDueEdit->setDate(*t.firstDue);
    ui->FirstDaysEdit->setText(fromCalc(t.firstDays));
    select(ui->FirstPaymentCombo, int(t.firstPayment));
    filling_ = false;
    prepaymentList_->fit();
    rateChangeList_->fit();
    updateFields();
    emit edited();
}

void ScenarioPanel::setTerm(std::int32_t periods)
{
    if (periods == term_)
        return;
    term_ = periods;
    nameRows();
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
    case F::PayDay: edit = ui->PayDayEdit; break;
    case F::FirstDays: edit = ui->FirstDaysEdit; break;
    case F::LoanDate: edit = ui->LoanDateEdit; break;
    case F::FirstDue: edit = ui->FirstDueEdit; break;
    case F::PrepaymentPeriod:
    case F::PrepaymentAmount:
    case F::PrepaymentEvery:
    case F::PrepaymentTimes:
    case F::PrepaymentDate:
        if (field.row < prepaymentRows_.size()) {
            const PrepaymentRow& row = prepaymentRows_[field.row];
            if (field.kind == F::PrepaymentEvery)
                edit = row.every;
            else if (field.kind == F::PrepaymentTimes)
                edit = row.times;
            else if (field.kind == F::PrepaymentDate)
                edit = row.date;
            else
                edit = field.kind == F::PrepaymentPeriod || !row.amount->isEnabled() ? row.period : row.amount;
            prepaymentList_->reveal(row.row);
        }
        break;
    case F::RateChangeStart:
    case F::RateChangeRate:
        if (field.row < rateChangeRows_.size()) {
            const RateChangeRow& row = rateChangeRows_[field.row];
            edit = field.kind == F::RateChangeStart ? row.start : row.rate;
            rateChangeList_->reveal(row.row);
        }
        break;
    case F::None: break;
    }
    if (!edit)
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

std::optional<calc::Refusal> ScenarioPanel::unreadDate() const
{
    using F = calc::ScenarioField;
    const calc::ScenarioTexts none;
    for (const auto& [field, kind, on] :
         {std::tuple<const DateField*, F::Kind, bool>{ui->LoanDateEdit, F::LoanDate, ui->LoanDateCheck->isChecked()},
          {ui->FirstDueEdit, F::FirstDue, ui->LoanDateCheck->isChecked() && ui->FirstDueCheck->isChecked()}})
        if (on && !field->date())
            return calc::Refusal{calc::dateNotice(calc::fieldName(none, {kind, 0}), typed(field)), {kind, 0}};
    return std::nullopt;
}

void ScenarioPanel::clearFirstDays()
{
    if (filling_ || ui->FirstDaysEdit->text().trimmed().isEmpty())
        return;
    clearedDays_ = ui->FirstDaysEdit->text().trimmed();
    ui->FirstDaysEdit->clear();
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
    // A dated loan's months are its due dates'; its own fields follow the 放款日.
    const bool dated = ui->LoanDateCheck->isChecked();
    ui->FirstMonthCheck->setEnabled(!dated);
    ui->FirstMonthEdit->setEnabled(!dated && ui->FirstMonthCheck->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(ui->LoanDateEdit), static_cast<QWidget*>(ui->PayDayLabel),
                       static_cast<QWidget*>(ui->PayDayEdit), static_cast<QWidget*>(ui->PayDayUnit),
                       static_cast<QWidget*>(ui->FirstDueCheck), static_cast<QWidget*>(ui->FirstDaysLabel),
                       static_cast<QWidget*>(ui->FirstDaysEdit), static_cast<QWidget*>(ui->FirstDaysHint),
                       static_cast<QWidget*>(ui->FirstPaymentLabel), static_cast<QWidget*>(ui->FirstPaymentCombo)})
        w->setEnabled(dated);
    ui->FirstDueEdit->setEnabled(dated && ui->FirstDueCheck->isChecked());
    if (!filling_) {
        const calc::ScenarioTexts t = texts();
        // Until another is set, the 首次还款日 shows the one the dates give.
        if (!ui->FirstDueCheck->isChecked())
            if (const std::optional<calc::Date> first = calc::firstDueOf(t, decimalSeparator())) {
                const QSignalBlocker quiet(ui->FirstDueEdit);
                ui->FirstDueEdit->setDate(*first);
            }
        QString hint = fromCalc(calc::firstDaysLabel(t, decimalSeparator()));
        if (!clearedDays_.isEmpty())
            hint += QStringLiteral("（输入的%1天已清除）").arg(clearedDays_);
        ui->FirstDaysHint->setText(hint);
        ui->FirstDaysEdit->setAccessibleDescription(hint);
        ui->RepricingCombo->setItemText(2, fromCalc(calc::anniversaryLabel(t)));
    }
    nameRows();
}

void ScenarioPanel::AddPrepaymentButtonClick()
{
    PrepaymentRow& row = addPrepaymentRow();
    prepaymentList_->fit();
    nameRows();
    emit edited();
    row.period->setFocus();
    prepaymentList_->reveal(row.row);
}

ScenarioPanel::PrepaymentRow ScenarioPanel::makePrepaymentRow()
{
    auto* row = new QWidget(ui->PrepaymentList);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    PrepaymentRow r{row,
                    new QLabel(row),
                    new QLineEdit(row),
                    new QLineEdit(row),
                    new QLineEdit(row),
                    new QCheckBox(row),
                    new QLineEdit(row),
                    new QLineEdit(row),
                    new QToolButton(row)};
    r.period->setObjectName(QStringLiteral("PrepaymentPeriod"));
    r.date->setObjectName(QStringLiteral("PrepaymentDate"));
    r.date->setPlaceholderText(QStringLiteral("或日期"));
    r.date->setMaximumWidth(advance(QStringLiteral("0000-00-00__")));
    r.amount->setObjectName(QStringLiteral("PrepaymentAmount"));
    r.payOff->setObjectName(QStringLiteral("PrepaymentPayOff"));
    r.payOff->setText(QStringLiteral("还清"));
    r.every->setObjectName(QStringLiteral("PrepaymentEvery"));
    r.times->setObjectName(QStringLiteral("PrepaymentTimes"));
    r.remove->setObjectName(QStringLiteral("RemovePrepayment"));
    // 还清 repays whatever is left: there is no amount to type.
    connect(r.payOff, &QCheckBox::toggled, r.amount, [amount = r.amount](bool on) { amount->setEnabled(!on); });
    r.period->setMaximumWidth(advance(QStringLiteral("000000")));
    r.amount->setMaximumWidth(advance(QStringLiteral("00000000.00")));
    for (QLineEdit* edit : {r.every, r.times}) {
        edit->setMaximumWidth(advance(QStringLiteral("0000")));
        edit->setPlaceholderText(QStringLiteral("—"));
    }
    r.remove->setText(QStringLiteral("删除"));
    // Room for "20. 第": the rows stay in line past the ninth.
    r.number->setMinimumWidth(advance(QStringLiteral("00. 第")));
    r.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* after = new QLabel(QStringLiteral("期后"), row);
    auto* middle = new QLabel(QStringLiteral("还"), row);
    auto* unit = new QLabel(QStringLiteral("元"), row);
    auto* every = new QLabel(QStringLiteral("每"), row);
    auto* times = new QLabel(QStringLiteral("期共"), row);
    auto* timesUnit = new QLabel(QStringLiteral("次"), row);
    for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.period), static_cast<QWidget*>(after),
                       static_cast<QWidget*>(r.date), static_cast<QWidget*>(middle), static_cast<QWidget*>(r.amount),
                       static_cast<QWidget*>(unit), static_cast<QWidget*>(r.payOff), static_cast<QWidget*>(every),
                       static_cast<QWidget*>(r.every), static_cast<QWidget*>(times), static_cast<QWidget*>(r.times),
                       static_cast<QWidget*>(timesUnit), static_cast<QWidget*>(r.remove)})
        layout->addWidget(w);
    return r;
}

ScenarioPanel::PrepaymentRow& ScenarioPanel::addPrepaymentRow()
{
    PrepaymentRow r = makePrepaymentRow();
    for (QLineEdit* edit : {r.period, r.date, r.amount, r.every, r.times}) {
        connect(edit, &QLineEdit::returnPressed, this, &ScenarioPanel::applyRequested);
        watch(edit);
    }
    watch(r.payOff);
    // A row holds a period or a date: with a date typed, the period is not
    // read, and greys to say so.
    connect(r.date, &QLineEdit::textChanged, r.period, [period = r.period](const QString& date) {
        const bool byDate = !date.trimmed().isEmpty();
        period->setEnabled(!byDate);
        period->setToolTip(byDate ? QStringLiteral("已填日期：按日期还款，期数不用") : QString());
    });
    // Left, a date shows as read, as the 放款日 does.
    connect(r.date, &QLineEdit::editingFinished, r.date, [date = r.date] {
        if (const std::optional<calc::Date> d = calc::readDate(typed(date)))
            if (const QString shown = fromCalc(calc::dateText(*d)); date->text() != shown)
                date->setText(shown);
    });
    connect(r.remove, &QToolButton::clicked, this, [this, row = r.row] {
        const auto it = std::find_if(prepaymentRows_.begin(), prepaymentRows_.end(),
                                     [row](const PrepaymentRow& p) { return p.row == row; });
        if (it == prepaymentRows_.end())
            return;
        const int i = static_cast<int>(it - prepaymentRows_.begin());
        prepaymentRows_.erase(it);
        prepaymentList_->removeAt(i);
        nameRows();
        emit edited();
    });
    prepaymentList_->append(r.row, {r.period, r.date, r.amount, r.payOff, r.every, r.times, r.remove});
    prepaymentRows_.push_back(r);
    return prepaymentRows_.back();
}

void ScenarioPanel::AddRateChangeButtonClick()
{
    RateChangeRow& row = addRateChangeRow();
    rateChangeList_->fit();
    nameRows();
    emit edited();
    row.start->setFocus();
    rateChangeList_->reveal(row.row);
}

ScenarioPanel::RateChangeRow ScenarioPanel::makeRateChangeRow()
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
    r.start->setMaximumWidth(advance(QStringLiteral("000000")));
    r.rate->setMaximumWidth(advance(QStringLiteral("00.0000")));
    r.number->setMinimumWidth(advance(QStringLiteral("00. 第")));
    r.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The widest texts they take, so the row keeps its width.
    r.kind->setMinimumWidth(advance(QStringLiteral("年利率")));
    r.startUnit->setMinimumWidth(advance(QStringLiteral("期起")));
    r.period->setMinimumWidth(advance(QStringLiteral("第000期起")));
    auto* unit = new QLabel(QStringLiteral("%"), row);
    for (QWidget* w :
         {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.start), static_cast<QWidget*>(r.startUnit),
          static_cast<QWidget*>(r.kind), static_cast<QWidget*>(r.rate), static_cast<QWidget*>(unit),
          static_cast<QWidget*>(r.provident), static_cast<QWidget*>(r.period), static_cast<QWidget*>(r.remove)})
        layout->addWidget(w);
    layout->addStretch();
    return r;
}

ScenarioPanel::RateChangeRow& ScenarioPanel::addRateChangeRow()
{
    RateChangeRow r = makeRateChangeRow();
    for (QLineEdit* edit : {r.start, r.rate}) {
        connect(edit, &QLineEdit::returnPressed, this, &ScenarioPanel::applyRequested);
        watch(edit);
    }
    watch(r.provident);
    connect(r.start, &QLineEdit::textChanged, this, [this] { nameRows(); });
    connect(r.provident, &QCheckBox::toggled, this, [this] { nameRows(); });
    connect(r.remove, &QToolButton::clicked, this, [this, row = r.row] {
        const auto it = std::find_if(rateChangeRows_.begin(), rateChangeRows_.end(),
                                     [row](const RateChangeRow& c) { return c.row == row; });
        if (it == rateChangeRows_.end())
            return;
        const int i = static_cast<int>(it - rateChangeRows_.begin());
        rateChangeRows_.erase(it);
        rateChangeList_->removeAt(i);
        nameRows();
        emit edited();
    });
    rateChangeList_->append(r.row, {r.start, r.rate, r.provident, r.remove});
    rateChangeRows_.push_back(r);
    return rateChangeRows_.back();
}

int ScenarioPanel::advance(const QString& text)
{
    // Asked for every row made; shaping the same texts each time cost a
    // 方案 of many rows a part of its wait.
    if (advanceFont_ != font()) {
        advances_.clear();
        advanceFont_ = font();
    }
    const auto it = advances_.constFind(text);
    if (it != advances_.constEnd())
        return *it;
    return advances_[text] = fontMetrics().horizontalAdvance(text);
}

void ScenarioPanel::watch(QWidget* field)
{
    const auto changed = [this] {
        if (!filling_)
            emit edited();
    };
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        connect(edit, &QLineEdit::textChanged, this, changed);
    else if (auto* button = qobject_cast<QAbstractButton*>(field))
        connect(button, &QAbstractButton::toggled, this, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
    else if (auto* date = qobject_cast<QDateEdit*>(field))
        connect(date, &QDateEdit::dateChanged, this, changed);
}

void ScenarioPanel::nameRows()
{
    if (filling_)
        return;
    // No more rows than a 方案 may hold.
    const auto full = [](std::size_t rows) { return rows >= calc::kMaxScenarioRows; };
    ui->AddPrepaymentButton->setEnabled(!full(prepaymentRows_.size()));
    ui->AddRateChangeButton->setEnabled(!full(rateChangeRows_.size()));
    const QString most = QStringLiteral("最多%1").arg(calc::kMaxScenarioRows);
    ui->AddPrepaymentButton->setToolTip(full(prepaymentRows_.size()) ? most + QStringLiteral("笔") : QString());
    ui->AddRateChangeButton->setToolTip(full(rateChangeRows_.size()) ? most + QStringLiteral("次") : QString());
    using F = calc::ScenarioField;
    const calc::ScenarioTexts t = texts();
    const auto name = [&t](F::Kind kind, std::size_t row) { return fromCalc(calc::fieldName(t, {kind, row})); };
    // The names a screen reader reads are the ones the notices use.
    for (std::size_t i = 0; i < prepaymentRows_.size(); ++i) {
        const PrepaymentRow& r = prepaymentRows_[i];
        const QString row = fromCalc(calc::prepaymentRowName(i));
        r.number->setText(QStringLiteral("%1. 第").arg(i + 1));
        r.period->setAccessibleName(name(F::PrepaymentPeriod, i));
        r.date->setAccessibleName(name(F::PrepaymentDate, i));
        r.amount->setAccessibleName(name(F::PrepaymentAmount, i));
        r.payOff->setAccessibleName(row + QStringLiteral("还清"));
        r.every->setAccessibleName(name(F::PrepaymentEvery, i));
        r.times->setAccessibleName(name(F::PrepaymentTimes, i));
        // Not the placeholder "—": what leaving them empty means.
        r.every->setAccessibleDescription(QStringLiteral("留空则只还一次"));
        r.times->setAccessibleDescription(QStringLiteral("留空则只还一次"));
        r.remove->setAccessibleName(QStringLiteral("删除") + row);
    }
    const bool byDate = t.repricing != calc::RepricingBasis::ByPeriod;
    for (std::size_t i = 0; i < rateChangeRows_.size(); ++i) {
        const RateChangeRow& r = rateChangeRows_[i];
        const QString row = fromCalc(calc::rateChangeRowName(i));
        r.kind->setText(fromCalc(calc::rateChangeLabel(t, i)));
        r.provident->setEnabled(t.combined);
        r.number->setText(byDate ? QStringLiteral("%1.").arg(i + 1) : QStringLiteral("%1. 第").arg(i + 1));
        r.provident->setAccessibleName(row + QStringLiteral("用于公积金贷款"));
        r.remove->setAccessibleName(QStringLiteral("删除") + row);
        r.startUnit->setText(byDate ? QStringLiteral("年") : QStringLiteral("期起"));
        r.start->setAccessibleName(name(F::RateChangeStart, i));
        r.rate->setAccessibleName(name(F::RateChangeRate, i));
        // By date, the period the year gives, so the user sees where it falls.
        const QString period = fromCalc(calc::repricingLabel(t, i, term_, decimalSeparator()));
        r.period->setText(period);
        r.period->setAccessibleName(period);
        r.period->setVisible(byDate);
        // The period the year gives is the year field's own description.
        r.start->setAccessibleDescription(byDate ? period : QString());
    }
}
