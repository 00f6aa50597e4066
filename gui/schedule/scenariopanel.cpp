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

#include "calc/core/errors.h"
#include "calc/core/parse.h"
#include "calc/scenario/fields.h"
#include "calc/schedule/lpr.h"
#include "gui/scenariostore.h"
#include "gui/schedule/datefield.h"
#include "gui/schedule/lprdialog.h"
#include "gui/schedule/rowlist.h"
#include "gui/shell/calctext.h"
#include "gui/shell/dialogs.h"
#include "ui_scenariopanel.h"

namespace {

std::string typed(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

// Left, a row's date shows as read, as the 放款日 does.
void showDateAsRead(QLineEdit* edit)
{
    if (const std::optional<calc::Date> d = calc::readDate(typed(edit)))
        if (const QString shown = fromCalc(calc::dateText(*d)); edit->text() != shown)
            edit->setText(shown);
}

// A rate change's first field holding a date rather than a period or year:
// it has the separators of one.
bool isDate(const std::string& text)
{
    return text.find_first_of("-/年") != std::string::npos || text.size() == 8;
}

using calc::FieldInfo;

// Walks the table's fields outside the lists, the panel's widgets of each
// in the same order; the lists keep their own rows.
template <typename Fields>
struct Walk {
    Fields& fields;
    std::size_t at = 0;
    auto& next() { return fields[at++]; }
    template <typename Rows, typename VisitRow>
    void rows(Rows&, const FieldInfo&, VisitRow)
    {
    }
};

// The panel's fields into the texts.
struct Reader : Walk<const std::vector<ScenarioPanel::Field>> {
    void text(std::string& s, const FieldInfo&) { s = typed(static_cast<const QLineEdit*>(next().input)); }
    void flag(bool& b, const FieldInfo&) { b = next().check->isChecked(); }
    template <typename Choice>
    void choice(Choice& c, const FieldInfo&)
    {
        c = static_cast<Choice>(next().choice());
    }
    void month(std::optional<calc::YearMonth>& m, const FieldInfo&)
    {
        const ScenarioPanel::Field& f = next();
        if (!f.check->isChecked())
            return;
        const QDate first = static_cast<const QDateEdit*>(f.input)->date();
        m = calc::YearMonth{first.year(), first.month()};
    }
    void date(std::optional<calc::Date>& d, const FieldInfo&)
    {
        // A date that does not read stands for the last one that did; 应用
        // refuses it first (unreadDate).
        const ScenarioPanel::Field& f = next();
        const auto* edit = static_cast<const DateField*>(f.input);
        if (f.check->isChecked())
            d = edit->date().value_or(edit->lastDate());
    }
};

// The texts into the panel's fields.
struct Writer : Walk<std::vector<ScenarioPanel::Field>> {
    void text(const std::string& s, const FieldInfo& info)
    {
        static_cast<QLineEdit*>(next().input)->setText(s.empty() ? QString::fromUtf8(info.blank) : fromCalc(s));
    }
    void flag(bool b, const FieldInfo&) { next().check->setChecked(b); }
    template <typename Choice>
    void choice(Choice c, const FieldInfo&)
    {
        next().select(static_cast<int>(c));
    }
    void month(const std::optional<calc::YearMonth>& m, const FieldInfo&)
    {
        ScenarioPanel::Field& f = next();
        f.check->setChecked(m.has_value());
        if (m)
            static_cast<QDateEdit*>(f.input)->setDate(QDate(m->year, m->month, 1));
    }
    void date(const std::optional<calc::Date>& d, const FieldInfo&)
    {
        ScenarioPanel::Field& f = next();
        f.check->setChecked(d.has_value());
        if (d)
            static_cast<DateField*>(f.input)->setDate(*d);
    }
};

// The table's fields outside the lists, in its order.
struct Infos {
    std::vector<FieldInfo> all;
    template <typename T>
    void text(T&, const FieldInfo& info)
    {
        all.push_back(info);
    }
    template <typename T>
    void flag(T&, const FieldInfo& info)
    {
        all.push_back(info);
    }
    template <typename T>
    void choice(T&, const FieldInfo& info)
    {
        all.push_back(info);
    }
    template <typename T>
    void month(T&, const FieldInfo& info)
    {
        all.push_back(info);
    }
    template <typename T>
    void date(T&, const FieldInfo& info)
    {
        all.push_back(info);
    }
    template <typename Rows, typename VisitRow>
    void rows(Rows&, const FieldInfo&, VisitRow)
    {
    }
};

}  // namespace

int ScenarioPanel::Field::choice() const
{
    if (auto* combo = qobject_cast<QComboBox*>(input))
        return combo->currentData().toInt();
    for (std::size_t i = 0; i < radios.size(); ++i)
        if (radios[i] && radios[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

void ScenarioPanel::Field::select(int value)
{
    if (auto* combo = qobject_cast<QComboBox*>(input)) {
        const int index = combo->findData(value);
        combo->setCurrentIndex(index < 0 ? 0 : index);
    } else if (value >= 0 && static_cast<std::size_t>(value) < radios.size() && radios[value]) {
        radios[value]->setChecked(true);
    }
}

void ScenarioPanel::findFields()
{
    // Each field's widgets by the names the table gives them in the form.
    Infos infos;
    const calc::ScenarioTexts none;
    calc::visitScenarioFields(infos, none);
    for (const FieldInfo& info : infos.all) {
        Field f;
        f.info = info;
        const QString base = QString::fromLatin1(info.widget);
        const auto find = [&](const char* suffix) {
            return base.isEmpty() ? nullptr : findChild<QWidget*>(base + QLatin1String(suffix));
        };
        f.input = find("Edit");
        if (!f.input)
            f.input = find("Combo");
        f.check = qobject_cast<QAbstractButton*>(find("Check"));
        for (const char* suffix : {"Label", "Unit", "Hint"})
            if (QWidget* w = find(suffix))
                f.beside << w;
        for (std::size_t i = 0; i < info.radios.size(); ++i)
            if (info.radios[i])
                f.radios[i] = findChild<QAbstractButton*>(QString::fromLatin1(info.radios[i]));
        fields_.push_back(f);
    }
}

const ScenarioPanel::Field* ScenarioPanel::field(calc::ScenarioField::Kind kind) const
{
    for (const Field& f : fields_)
        if (f.info.field == kind)
            return &f;
    return nullptr;
}

ScenarioPanel::ScenarioPanel(QWidget* parent) : QGroupBox(parent), ui(std::make_unique<Ui::ScenarioPanel>())
{
    ui->setupUi(this);
    findFields();
    // One range for every date, the one the files and the checks take; the
    // arrows stop at its ends, and the field says so.
    const QString years = QStringLiteral("%1年到%2年之间").arg(calc::kEarliestYear).arg(calc::kLatestYear);
    const QString forms = QStringLiteral("如2027-03-10、20270310、2027/3/10或2027年3月10日；") + years;
    for (const Field& f : fields_) {
        const FieldInfo& info = f.info;
        // Each item carries its value, so the order of the items is free.
        if (auto* combo = qobject_cast<QComboBox*>(f.input))
            for (std::size_t i = 0; i < info.names.size() && info.names[i]; ++i)
                combo->addItem(*info.labels[i] ? QString::fromUtf8(info.labels[i]) : fromCalc(calc::defaultRateLabel()),
                               QVariant::fromValue(int(i)));
        // A screen reader hears each field by the name its notices give it,
        // and what a field a buyer may not know means.
        if (info.field != calc::ScenarioField::None)
            f.input->setAccessibleName(QString::fromUtf8(info.name));
        if (*info.help) {
            f.input->setAccessibleDescription(QString::fromUtf8(info.help));
            f.input->setToolTip(QString::fromUtf8(info.help));
        }
        if (f.check && f.input)
            f.check->setAccessibleName(f.check->text());
        if (auto* date = qobject_cast<DateField*>(f.input)) {
            const QDate today = QDate::currentDate();
            date->setDate(calc::Date{today.year(), today.month(), today.day()});
            date->setToolTip(forms);
            date->setAccessibleDescription(forms);
        } else if (auto* month = qobject_cast<QDateEdit*>(f.input)) {
            const QDate next = QDate::currentDate().addMonths(1);
            month->setDate(QDate(next.year(), next.month(), 1));
            month->setDateRange(QDate(calc::kEarliestYear, 1, 1), QDate(calc::kLatestYear, 12, 31));
            month->setToolTip(years);
            month->setAccessibleDescription(years);
            // Enter applies here as in the other fields.
            month->installEventFilter(this);
        } else if (auto* edit = qobject_cast<QLineEdit*>(f.input)) {
            edit->setText(QString::fromUtf8(info.blank));
        }
    }

    // What a change does beyond telling of it. Before the table's own
    // connections: the 首期天数 is cleared before the panel follows the dates.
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
    // The first period's days typed belong to the dates they were typed for:
    // when the dates change, they go (the hint says so).
    for (DateField* date : {ui->LoanDateEdit, ui->FirstDueEdit})
        connect(date, &DateField::dateChanged, this, [this] { clearFirstDays(); });
    // The LPR of a dated 方案 as published: at the 放款日, and at each
    // repricing as its year is typed.
    connect(ui->LoanDateEdit, &DateField::dateChanged, this, [this] { suggestLpr(ui->LprEdit, std::nullopt); });
    connect(ui->LoanDateCheck, &QAbstractButton::toggled, this, [this] { suggestLpr(ui->LprEdit, std::nullopt); });
    connect(ui->RateKindCombo, &QComboBox::currentIndexChanged, this,
            [this] { suggestLpr(ui->LprEdit, std::nullopt); });
    // LPR表: the months added there fill the fields still empty.
    connect(ui->LprTableButton, &QToolButton::clicked, this, [this] {
        LprDialog table(this);
        if (table.exec() != QDialog::Accepted)
            return;
        suggestLpr(ui->LprEdit, std::nullopt);
        for (std::size_t i = 0; i < rateChangeRows_.size(); ++i)
            suggestLpr(rateChangeRows_[i].rate, i);
    });
    // The provident fund's rate in force, for a first home, until another is typed.
    connect(ui->CombinedCheck, &QAbstractButton::toggled, this, [this](bool on) {
        QLineEdit* edit = ui->ProvidentRateEdit;
        if (!on || filling_ || !edit->text().trimmed().isEmpty())
            return;
        edit->setText(fromCalc(calc::percentText(calc::providentRate(term_ > 60), decimalSeparator())));
    });
    ui->ProvidentRateEdit->setToolTip(
        QStringLiteral("%1起的公积金贷款利率：首套5年以下（含）2.1%、5年以上2.6%；二套2.525%、3.075%")
            .arg(fromCalc(calc::dateText(calc::providentRatesSince()))));
    ui->ProvidentRateEdit->setAccessibleDescription(ui->ProvidentRateEdit->toolTip());
    connect(ui->PayDayEdit, &QLineEdit::textEdited, this, [this] { clearFirstDays(); });
    connect(ui->FirstDaysEdit, &QLineEdit::textEdited, this, [this] {
        clearedDays_.clear();
        updateFields();
    });
    for (const Field& f : fields_) {
        for (QWidget* w : {f.input, static_cast<QWidget*>(f.check)})
            if (w)
                watch(w, f.info.reshapes);
        for (QAbstractButton* radio : f.radios)
            if (radio)
                watch(radio, f.info.reshapes);
        if (auto* edit = qobject_cast<QLineEdit*>(f.input))
            connect(edit, &QLineEdit::returnPressed, this, &ScenarioPanel::applyRequested);
    }
    connect(ui->ApplyButton, &QPushButton::clicked, this, &ScenarioPanel::applyRequested);
    connect(ui->ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
    connect(ui->AddPrepaymentButton, &QPushButton::clicked, this, [this] { AddPrepaymentButtonClick(); });
    connect(ui->AddRateChangeButton, &QPushButton::clicked, this, [this] { AddRateChangeButtonClick(); });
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
    Reader read{{fields_}};
    calc::visitScenarioFields(read, t);
    for (const PrepaymentRow& row : prepaymentRows_)
        t.prepayments.push_back({typed(row.period), typed(row.amount), row.payOff->isChecked(), typed(row.every),
                                 typed(row.times), typed(row.date)});
    for (const RateChangeRow& row : rateChangeRows_) {
        calc::RateChangeTexts c{typed(row.start), typed(row.rate), row.provident->isChecked()};
        // The first field holds a period or year, or in a dated loan a date
        // of the change's own.
        if (isDate(c.start)) {
            c.date = c.start;
            c.start.clear();
        }
        c.basisPoints = row.basisPoints->isChecked();
        c.billIssued = row.billIssued->isChecked();
        t.rateChanges.push_back(c);
    }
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
    Writer write{{fields_}};
    calc::visitScenarioFields(write, t);
    kindShown_ = t.rateKind;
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
        row.start->setText(fromCalc(c.date.empty() ? c.start : c.date));
        row.rate->setText(fromCalc(c.rate));
        row.provident->setChecked(c.provident);
        row.basisPoints->setChecked(c.basisPoints);
        row.billIssued->setChecked(c.billIssued);
    }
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
    case F::RateChangeDate:
        if (field.row < rateChangeRows_.size()) {
            const RateChangeRow& row = rateChangeRows_[field.row];
            edit = field.kind == F::RateChangeRate ? row.rate : row.start;
            rateChangeList_->reveal(row.row);
        }
        break;
    default:
        if (const Field* f = this->field(field.kind))
            edit = qobject_cast<QLineEdit*>(f->input);
        break;
    }
    if (!edit)
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

std::optional<calc::Refusal> ScenarioPanel::unreadDate() const
{
    const calc::ScenarioTexts t = texts();
    for (const Field& f : fields_) {
        const auto* date = qobject_cast<const DateField*>(f.input);
        const bool on = f.check && f.check->isChecked() && (!f.info.active || f.info.active(t));
        if (date && on && !date->date())
            return calc::Refusal{calc::dateNotice(f.info.name, typed(date)), {f.info.field, 0}};
    }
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
    // Each field as the table's rule for it says; one ticked on holds its
    // value in a second widget, which follows the tick.
    const calc::ScenarioTexts now = texts();
    for (const Field& f : fields_) {
        const bool on = !f.info.active || f.info.active(now);
        QList<QWidget*> all = f.beside;
        all << f.input << f.check;
        for (QWidget* w : all) {
            if (!w)
                continue;
            if (f.info.hides)
                w->setVisible(on);
            else
                w->setEnabled(on && (w != f.input || !f.check || f.check->isChecked()));
        }
    }
    if (!filling_) {
        const calc::ScenarioTexts& t = now;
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
    ui->LprTableButton->setVisible(now.rateKind == calc::RateKind::Lpr);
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
    connect(r.date, &QLineEdit::editingFinished, r.date, [date = r.date] { showDateAsRead(date); });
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
                    new QToolButton(row),
                    new QCheckBox(QStringLiteral("调基点"), row),
                    new QCheckBox(QStringLiteral("账单已出"), row)};
    r.start->setObjectName(QStringLiteral("RateChangeStart"));
    r.basisPoints->setObjectName(QStringLiteral("RateChangeBasisPoints"));
    r.basisPoints->setToolTip(
        QStringLiteral("LPR不变，从这天起改用新的基点（如2023-09-25、2024-10-25存量房贷利率调整）"));
    r.billIssued->setObjectName(QStringLiteral("RateChangeBillIssued"));
    r.billIssued->setToolTip(
        QStringLiteral("调整生效时当期账单已出：当期月供不变，下期起按账单原计划的剩余本金重算月供"));
    r.rate->setObjectName(QStringLiteral("RateChangeRate"));
    r.provident->setObjectName(QStringLiteral("RateChangeProvident"));
    r.period->setObjectName(QStringLiteral("RateChangePeriod"));
    r.remove->setObjectName(QStringLiteral("RemoveRateChange"));
    r.remove->setText(QStringLiteral("删除"));
    r.start->setMaximumWidth(advance(QStringLiteral("0000-00-00__")));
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
          static_cast<QWidget*>(r.basisPoints), static_cast<QWidget*>(r.provident), static_cast<QWidget*>(r.billIssued),
          static_cast<QWidget*>(r.period), static_cast<QWidget*>(r.remove)})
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
    for (QCheckBox* check : {r.provident, r.basisPoints, r.billIssued}) {
        watch(check);
        connect(check, &QCheckBox::toggled, this, [this] { nameRows(); });
    }
    // 调基点 on a row without its date offers the next national adjustment
    // after the 放款日 that no row has yet; the new 基点 is the bank's to say.
    connect(r.basisPoints, &QCheckBox::toggled, this, [this, start = r.start, rate = r.rate](bool on) {
        const calc::ScenarioTexts t = texts();
        if (!on || filling_ || !t.loanDate || !start->text().trimmed().isEmpty())
            return;
        for (const calc::Date d : calc::nationalAdjustments()) {
            const std::string text = calc::dateText(d);
            const bool taken = std::any_of(t.rateChanges.begin(), t.rateChanges.end(),
                                           [&](const calc::RateChangeTexts& c) { return c.date == text; });
            if (*t.loanDate < d && !taken) {
                start->setText(fromCalc(text));
                rate->setPlaceholderText(QStringLiteral("新基点"));
                rate->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
    connect(r.start, &QLineEdit::textChanged, this, [this, row = r.row] {
        const auto it = std::find_if(rateChangeRows_.begin(), rateChangeRows_.end(),
                                     [row](const RateChangeRow& c) { return c.row == row; });
        if (it != rateChangeRows_.end())
            suggestLpr(it->rate, static_cast<std::size_t>(it - rateChangeRows_.begin()));
        nameRows();
    });
    connect(r.start, &QLineEdit::editingFinished, r.start, [start = r.start] {
        if (isDate(typed(start)))
            showDateAsRead(start);
    });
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
    rateChangeList_->append(r.row, {r.start, r.rate, r.basisPoints, r.provident, r.billIssued, r.remove});
    rateChangeRows_.push_back(r);
    return rateChangeRows_.back();
}

void ScenarioPanel::suggestLpr(QLineEdit* edit, std::optional<std::size_t> row)
{
    if (filling_)
        return;
    const calc::ScenarioTexts t = texts();
    if (t.rateKind != calc::RateKind::Lpr || !t.loanDate)
        return;
    // The date whose LPR applies: the 放款日, or the row's repricing date.
    std::optional<calc::Date> on = t.loanDate;
    if (row) {
        const calc::RateChangeTexts& c = t.rateChanges[*row];
        on.reset();
        if (c.provident || c.basisPoints || !c.date.empty() || t.repricing == calc::RepricingBasis::ByPeriod)
            return;
        const calc::DatesReading dates = calc::loanDates(t, decimalSeparator());
        std::int32_t year = 0;
        try {
            year = calc::parseInteger(calc::readAsNumber(c.start, decimalSeparator()));
        } catch (const calc::CalcError&) {
            return;
        }
        if (dates.dates)
            if (const auto r = calc::repricingDate(t.repricing, *dates.dates, year, t.rules.days))
                on = r->on;
    }
    // Only a field left empty, or holding what was suggested, takes it.
    const QString suggested = edit->property("suggested").toString();
    if (!edit->text().trimmed().isEmpty() && edit->text() != suggested)
        return;
    const std::optional<calc::DecimalRate> lpr = on ? calc::lprBefore(*on, term_ > 60, addedLpr()) : std::nullopt;
    const QString text = lpr ? fromCalc(calc::percentText(*lpr, decimalSeparator())) : QString();
    edit->setProperty("suggested", text);
    edit->setText(text);
    edit->setPlaceholderText(
        on && !lpr ? QStringLiteral("LPR表只到%1，请输入").arg(fromCalc(calc::dateText(calc::lprCheckedOn())))
                   : QString());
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

void ScenarioPanel::watch(QWidget* field, bool reshapes)
{
    const auto changed = [this] {
        if (!filling_)
            emit edited();
    };
    const auto follow = [this, reshapes] {
        if (reshapes)
            updateFields();
    };
    if (auto* date = qobject_cast<DateField*>(field)) {
        connect(date, &QLineEdit::textChanged, this, changed);
        connect(date, &DateField::dateChanged, this, follow);
    } else if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        connect(edit, &QLineEdit::textChanged, this, changed);
        connect(edit, &QLineEdit::textChanged, this, follow);
    } else if (auto* button = qobject_cast<QAbstractButton*>(field)) {
        connect(button, &QAbstractButton::toggled, this, changed);
        connect(button, &QAbstractButton::toggled, this, follow);
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
        connect(combo, &QComboBox::currentIndexChanged, this, follow);
    } else if (auto* date = qobject_cast<QDateEdit*>(field)) {
        connect(date, &QDateEdit::dateChanged, this, changed);
        connect(date, &QDateEdit::dateChanged, this, follow);
    }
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
        r.provident->setVisible(t.combined);
        r.number->setText(byDate ? QStringLiteral("%1.").arg(i + 1) : QStringLiteral("%1. 第").arg(i + 1));
        r.provident->setAccessibleName(row + QStringLiteral("用于公积金贷款"));
        r.remove->setAccessibleName(QStringLiteral("删除") + row);
        r.startUnit->setText(byDate ? QStringLiteral("年") : QStringLiteral("期起"));
        r.start->setAccessibleName(name(F::RateChangeStart, i));
        r.rate->setAccessibleName(name(F::RateChangeRate, i));
        // A date of its own, a 基点 and a bill issued belong to a dated loan.
        const bool dated = t.loanDate.has_value();
        const bool onDate = !t.rateChanges[i].date.empty();
        if (onDate) {
            r.startUnit->setText(QStringLiteral("起"));
            r.start->setAccessibleName(name(F::RateChangeDate, i));
        }

        r.basisPoints->setVisible(t.rateKind == calc::RateKind::Lpr && !t.rateChanges[i].provident);
        r.basisPoints->setAccessibleName(row + QStringLiteral("只调基点"));
        r.billIssued->setVisible(dated);
        r.billIssued->setAccessibleName(row + QStringLiteral("生效时当期账单已出"));
        // By date, the period the year gives, so the user sees where it falls.
        const QString period = fromCalc(calc::repricingLabel(t, i, term_, decimalSeparator()));
        r.period->setText(period);
        r.period->setAccessibleName(period);
        r.period->setVisible(byDate || !period.isEmpty());
        // The period the year gives is the year field's own description.
        QString description = byDate && !onDate ? period : QString();
        if (dated)
            description += QStringLiteral("（或填一个日期，如2023-09-25：从这天起调整）");
        r.start->setAccessibleDescription(description);
        r.start->setToolTip(dated ? QStringLiteral("年份（或期数），也可填一个日期：从这天起调整") : QString());
    }
}
