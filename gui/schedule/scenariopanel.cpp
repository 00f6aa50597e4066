// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/scenariopanel.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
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
#include "gui/schedule/rowview.h"
#include "gui/shell/calctext.h"
#include "gui/shell/dialogs.h"
#include "ui_scenariopanel.h"

namespace {

std::string typed(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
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
struct Infos : calc::IgnoreFields {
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
};

// A list's column for a field of its rows; -1 where the field has none.
int columnFor(const RowModel* model, const FieldInfo& info)
{
    return *info.widget ? model->columnOf(QString::fromLatin1(info.widget)) : -1;
}

// One row's cells into its texts.
struct CellReader {
    const RowModel* model;
    int row;
    void text(std::string& s, const FieldInfo& info)
    {
        if (const int c = columnFor(model, info); c >= 0)
            s = model->cell(row, c).text.trimmed().toStdString();
    }
    void flag(bool& b, const FieldInfo& info)
    {
        if (const int c = columnFor(model, info); c >= 0)
            b = model->cell(row, c).checked;
    }
};

// One row's texts into its cells, quietly: the panel tells the view once.
struct CellWriter {
    RowModel* model;
    int row;
    void text(const std::string& s, const FieldInfo& info)
    {
        if (const int c = columnFor(model, info); c >= 0)
            model->look(row, c).text = fromCalc(s);
    }
    void flag(bool b, const FieldInfo& info)
    {
        if (const int c = columnFor(model, info); c >= 0)
            model->look(row, c).checked = b;
    }
};

// Left, a list's date shows as read, as the 放款日 does.
void showDateAsRead(RowModel* model, int row, int column)
{
    if (row >= model->rowCount())
        return;
    if (const std::optional<calc::Date> d = calc::readDate(model->cell(row, column).text.trimmed().toStdString()))
        model->setData(model->index(row, column), fromCalc(calc::dateText(*d)), Qt::EditRole);
}

bool isPrepayments(const FieldInfo& info)
{
    return std::string_view(info.key) == "prepayments";
}

// The lists' cells into the texts' rows.
// Only the lists: the fields outside them are another walk's.
struct ListReader : calc::IgnoreFields {
    const RowModel* prepayments;
    const RowModel* rateChanges;
    ListReader(const RowModel* p, const RowModel* r) : prepayments(p), rateChanges(r) {}
    template <typename Rows, typename VisitRow>
    void rows(Rows& rows, const FieldInfo& info, VisitRow visit)
    {
        const RowModel* model = isPrepayments(info) ? prepayments : rateChanges;
        rows.resize(static_cast<std::size_t>(model->rowCount()));
        for (int r = 0; r < model->rowCount(); ++r) {
            CellReader cells{model, r};
            auto& row = rows[static_cast<std::size_t>(r)];
            visit(cells, row);
            // A rate change's first field holds a period or year, or in a
            // dated loan a date of the change's own.
            if constexpr (std::is_same_v<std::decay_t<decltype(row)>, calc::RateChangeTexts>)
                if (isDate(row.start)) {
                    row.date = row.start;
                    row.start.clear();
                }
        }
    }
};

// The texts' rows into the lists' cells.
struct ListWriter : calc::IgnoreFields {
    RowModel* prepayments;
    RowModel* rateChanges;
    ListWriter(RowModel* p, RowModel* r) : prepayments(p), rateChanges(r) {}
    template <typename Rows, typename VisitRow>
    void rows(const Rows& rows, const FieldInfo& info, VisitRow visit)
    {
        RowModel* model = isPrepayments(info) ? prepayments : rateChanges;
        model->setRows(static_cast<int>(rows.size()));
        for (int r = 0; r < model->rowCount(); ++r) {
            CellWriter cells{model, r};
            const auto& row = rows[static_cast<std::size_t>(r)];
            visit(cells, row);
            if constexpr (std::is_same_v<std::decay_t<decltype(row)>, calc::RateChangeTexts>)
                if (!row.date.empty())
                    model->look(r, model->columnOf(QStringLiteral("RateChangeStart"))).text = fromCalc(row.date);
        }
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
    connect(ui->LoanDateEdit, &DateField::dateChanged, this, [this] { suggestLpr(ui->LprEdit); });
    connect(ui->LoanDateCheck, &QAbstractButton::toggled, this, [this] { suggestLpr(ui->LprEdit); });
    connect(ui->RateKindCombo, &QComboBox::currentIndexChanged, this, [this] { suggestLpr(ui->LprEdit); });
    // LPR表: the months added there fill the fields still empty.
    connect(ui->LprTableButton, &QToolButton::clicked, this, [this] {
        LprDialog table(this);
        if (table.exec() != QDialog::Accepted)
            return;
        suggestLpr(ui->LprEdit);
        for (int i = 0; i < rateChanges_->rowCount(); ++i)
            suggestRowLpr(static_cast<std::size_t>(i));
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
    makeLists();
    updateFields();
}

ScenarioPanel::~ScenarioPanel() = default;

calc::ScenarioTexts ScenarioPanel::texts() const
{
    calc::ScenarioTexts t;
    Reader read{{fields_}};
    calc::visitScenarioFields(read, t);
    ListReader lists{prepayments_, rateChanges_};
    calc::visitScenarioFields(lists, t);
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
    // The rows are cells of a model: refilled in place, told to the view once.
    ListWriter lists{prepayments_, rateChanges_};
    calc::visitScenarioFields(lists, t);
    filling_ = false;
    prepayments_->markChanged();
    rateChanges_->markChanged();
    ui->PrepaymentList->fit();
    ui->RateChangeList->fit();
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
        if (field.row < static_cast<std::size_t>(prepayments_->rowCount())) {
            const int r = static_cast<int>(field.row);
            int c = column(prepayments_, "PrepaymentPeriod");
            if (field.kind == F::PrepaymentEvery)
                c = column(prepayments_, "PrepaymentEvery");
            else if (field.kind == F::PrepaymentTimes)
                c = column(prepayments_, "PrepaymentTimes");
            else if (field.kind == F::PrepaymentDate)
                c = column(prepayments_, "PrepaymentDate");
            else if (field.kind == F::PrepaymentAmount &&
                     prepayments_->cell(r, column(prepayments_, "PrepaymentAmount")).enabled)
                c = column(prepayments_, "PrepaymentAmount");
            ui->PrepaymentList->focusCell(r, c);
        }
        return;
    case F::RateChangeStart:
    case F::RateChangeRate:
    case F::RateChangeDate:
        if (field.row < static_cast<std::size_t>(rateChanges_->rowCount()))
            ui->RateChangeList->focusCell(
                static_cast<int>(field.row),
                column(rateChanges_, field.kind == F::RateChangeRate ? "RateChangeRate" : "RateChangeStart"));
        return;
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

int ScenarioPanel::column(const RowModel* model, const char* name) const
{
    return model->columnOf(QString::fromLatin1(name));
}

void ScenarioPanel::makeLists()
{
    // Ticks and buttons as wide as the list draws them; fields and labels as
    // wide as the widest text they take.
    const RowView* lists = ui->PrepaymentList;
    const auto label = [this](const char* name, const QString& text, const QString& widest = {},
                              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        return RowColumn{
            RowColumn::Label, QString::fromLatin1(name), text, advance(widest.isEmpty() ? text : widest), align, {}};
    };
    const auto field = [this](const char* name, const QString& widest, const QString& placeholder = {}) {
        return RowColumn{RowColumn::Text, QString::fromLatin1(name),        {},
                         advance(widest), Qt::AlignLeft | Qt::AlignVCenter, placeholder};
    };
    const auto tick = [lists](const char* name, const QString& text) {
        return RowColumn{RowColumn::Check,
                         QString::fromLatin1(name),
                         text,
                         lists->widgetWidth(RowColumn::Check, text),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         {}};
    };
    const RowColumn remove{RowColumn::Remove,      {},
                           QStringLiteral("删除"), lists->widgetWidth(RowColumn::Remove, QStringLiteral("删除")),
                           Qt::AlignCenter,        {}};
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The fields' columns are named as the table names them
    // (calc/scenario/fieldtable.h); the labels between say what a row reads.
    RowColumn removePrepayment = remove;
    removePrepayment.name = QStringLiteral("RemovePrepayment");
    prepayments_ = new RowModel(
        {label("PrepaymentNumber", {}, QStringLiteral("00. 第"), right),
         field("PrepaymentPeriod", QStringLiteral("000000")), label("PrepaymentAfter", QStringLiteral("期后")),
         field("PrepaymentDate", QStringLiteral("0000-00-00__"), QStringLiteral("或日期")),
         label("PrepaymentPays", QStringLiteral("还")), field("PrepaymentAmount", QStringLiteral("00000000.00")),
         label("PrepaymentUnit", QStringLiteral("元")), tick("PrepaymentPayOff", QStringLiteral("还清")),
         label("PrepaymentEach", QStringLiteral("每")),
         field("PrepaymentEvery", QStringLiteral("0000"), QStringLiteral("—")),
         label("PrepaymentTimesLabel", QStringLiteral("期共")),
         field("PrepaymentTimes", QStringLiteral("0000"), QStringLiteral("—")),
         label("PrepaymentTimesUnit", QStringLiteral("次")), removePrepayment},
        this);
    RowColumn removeRateChange = remove;
    removeRateChange.name = QStringLiteral("RemoveRateChange");
    rateChanges_ = new RowModel(
        {label("RateChangeNumber", {}, QStringLiteral("00. 第"), right),
         field("RateChangeStart", QStringLiteral("0000-00-00__")),
         label("RateChangeStartUnit", {}, QStringLiteral("期起")),
         label("RateChangeKind", {}, QStringLiteral("年利率")), field("RateChangeRate", QStringLiteral("00.0000")),
         label("RateChangeUnit", QStringLiteral("%")), tick("RateChangeBasisPoints", QStringLiteral("调基点")),
         tick("RateChangeProvident", QStringLiteral("公积金")),
         tick("RateChangeBillIssued", QStringLiteral("账单已出")),
         label("RateChangePeriod", {}, QStringLiteral("第000期起")), removeRateChange},
        this);
    // Both lists as wide as the wider of their rows; a repricing's period
    // and date take what the rate change's row leaves.
    const int width = std::max(RowView::rowWidth(*prepayments_), RowView::rowWidth(*rateChanges_));
    rateChanges_->column(column(rateChanges_, "RateChangePeriod")).width += width - RowView::rowWidth(*rateChanges_);
    // As wide as the panel: the labels before 删除 take what is left.
    rateChanges_->column(column(rateChanges_, "RateChangePeriod")).stretch = true;
    prepayments_->column(column(prepayments_, "PrepaymentTimesUnit")).stretch = true;
    const QList<QLayout*> around{ui->SchemeGrid, layout()};
    for (auto [view, model, visible] : {std::tuple{ui->PrepaymentList, prepayments_, kVisiblePrepaymentRows},
                                        std::tuple{ui->RateChangeList, rateChanges_, kVisibleRateChangeRows}}) {
        view->setRowModel(model, visible);
        view->setRowWidth(width);
        view->setRelayout(around);
        connect(view, &RowView::applyRequested, this, &ScenarioPanel::applyRequested);
        view->fit();
    }
    ui->PrepaymentList->setNeighbours(ui->ProvidentRateEdit, ui->AddPrepaymentButton);
    ui->RateChangeList->setNeighbours(ui->RepricingCombo, ui->AddRateChangeButton);
    connect(prepayments_, &RowModel::edited, this, &ScenarioPanel::prepaymentEdited);
    connect(rateChanges_, &RowModel::edited, this, &ScenarioPanel::rateChangeEdited);
    connect(ui->PrepaymentList, &RowView::removeRequested, this,
            [this](int row) { removeRow(prepayments_, ui->PrepaymentList, ui->AddPrepaymentButton, row); });
    connect(ui->RateChangeList, &RowView::removeRequested, this,
            [this](int row) { removeRow(rateChanges_, ui->RateChangeList, ui->AddRateChangeButton, row); });
    // Left, a date shows as read, as the 放款日 does.
    connect(ui->PrepaymentList, &RowView::left, this, [this](int row, int c) {
        if (c == column(prepayments_, "PrepaymentDate"))
            showDateAsRead(prepayments_, row, c);
    });
    connect(ui->RateChangeList, &RowView::left, this, [this](int row, int c) {
        if (c == column(rateChanges_, "RateChangeStart") && row < rateChanges_->rowCount() &&
            isDate(rateChanges_->cell(row, c).text.trimmed().toStdString()))
            showDateAsRead(rateChanges_, row, c);
    });
}

void ScenarioPanel::addRows(RowModel* model, RowView* view)
{
    model->setRows(model->rowCount() + 1);
    view->fit();
    nameRows();
    emit edited();
}

void ScenarioPanel::AddPrepaymentButtonClick()
{
    addRows(prepayments_, ui->PrepaymentList);
    ui->PrepaymentList->focusCell(prepayments_->rowCount() - 1, column(prepayments_, "PrepaymentPeriod"));
}

void ScenarioPanel::AddRateChangeButtonClick()
{
    addRows(rateChanges_, ui->RateChangeList);
    ui->RateChangeList->focusCell(rateChanges_->rowCount() - 1, column(rateChanges_, "RateChangeStart"));
}

void ScenarioPanel::removeRow(RowModel* model, RowView* view, QWidget* after, int row)
{
    if (row < 0 || row >= model->rowCount())
        return;
    // The focus first: the editor open in the row goes before the row does.
    after->setFocus();
    model->removeAt(row);
    view->fit();
    nameRows();
    emit edited();
}

void ScenarioPanel::prepaymentEdited(int, int c)
{
    if (filling_)
        return;
    emit edited();
    // A date or 还清 changes what the row's other fields take.
    if (c == column(prepayments_, "PrepaymentDate") || c == column(prepayments_, "PrepaymentPayOff"))
        nameRows();
}

void ScenarioPanel::rateChangeEdited(int row, int c)
{
    if (filling_)
        return;
    emit edited();
    // A rate typed changes no row's labels: nothing more to follow at each key.
    if (c == column(rateChanges_, "RateChangeRate"))
        return;
    if (c == column(rateChanges_, "RateChangeStart"))
        suggestRowLpr(static_cast<std::size_t>(row));
    // 调基点 on a row without its date offers the next national adjustment
    // after the 放款日 that no row has yet; the new 基点 is the bank's to say.
    const int start = column(rateChanges_, "RateChangeStart");
    if (c == column(rateChanges_, "RateChangeBasisPoints") && rateChanges_->cell(row, c).checked &&
        rateChanges_->cell(row, start).text.trimmed().isEmpty()) {
        const calc::ScenarioTexts t = texts();
        if (t.loanDate)
            for (const calc::Date d : calc::nationalAdjustments()) {
                const std::string text = calc::dateText(d);
                const bool taken = std::any_of(t.rateChanges.begin(), t.rateChanges.end(),
                                               [&](const calc::RateChangeTexts& x) { return x.date == text; });
                if (*t.loanDate < d && !taken) {
                    const int rate = column(rateChanges_, "RateChangeRate");
                    rateChanges_->look(row, rate).placeholder = QStringLiteral("新基点");
                    rateChanges_->setData(rateChanges_->index(row, start), fromCalc(text), Qt::EditRole);
                    nameRows();
                    ui->RateChangeList->focusCell(row, rate);
                    return;
                }
            }
    }
    nameRows();
}

std::optional<ScenarioPanel::Suggestion>
ScenarioPanel::lprSuggestion(std::optional<std::size_t> row, const QString& now, const QString& suggested) const
{
    if (filling_)
        return std::nullopt;
    const calc::ScenarioTexts t = texts();
    if (t.rateKind != calc::RateKind::Lpr || !t.loanDate)
        return std::nullopt;
    // The date whose LPR applies: the 放款日, or the row's repricing date.
    std::optional<calc::Date> on = t.loanDate;
    if (row) {
        if (*row >= t.rateChanges.size())
            return std::nullopt;
        const calc::RateChangeTexts& c = t.rateChanges[*row];
        on.reset();
        if (c.provident || c.basisPoints || !c.date.empty() || t.repricing == calc::RepricingBasis::ByPeriod)
            return std::nullopt;
        const calc::DatesReading dates = calc::loanDates(t, decimalSeparator());
        std::int32_t year = 0;
        try {
            year = calc::parseInteger(calc::readAsNumber(c.start, decimalSeparator()));
        } catch (const calc::CalcError&) {
            return std::nullopt;
        }
        if (dates.dates)
            if (const auto r = calc::repricingDate(t.repricing, *dates.dates, year, t.rules.days))
                on = r->on;
    }
    // Only a field left empty, or holding what was suggested, takes it.
    if (!now.trimmed().isEmpty() && now != suggested)
        return std::nullopt;
    const std::optional<calc::DecimalRate> lpr = on ? calc::lprBefore(*on, term_ > 60, addedLpr()) : std::nullopt;
    Suggestion s;
    s.text = lpr ? fromCalc(calc::percentText(*lpr, decimalSeparator())) : QString();
    if (on && !lpr)
        s.placeholder = QStringLiteral("LPR表只到%1，请输入").arg(fromCalc(calc::dateText(calc::lprCheckedOn())));
    return s;
}

void ScenarioPanel::suggestLpr(QLineEdit* edit)
{
    const std::optional<Suggestion> s =
        lprSuggestion(std::nullopt, edit->text(), edit->property("suggested").toString());
    if (!s)
        return;
    edit->setProperty("suggested", s->text);
    edit->setText(s->text);
    edit->setPlaceholderText(s->placeholder);
}

void ScenarioPanel::suggestRowLpr(std::size_t row)
{
    const int r = static_cast<int>(row);
    const int c = column(rateChanges_, "RateChangeRate");
    if (r >= rateChanges_->rowCount())
        return;
    const RowCell& cell = rateChanges_->cell(r, c);
    const std::optional<Suggestion> s = lprSuggestion(row, cell.text, cell.suggested);
    if (!s)
        return;
    RowCell& look = rateChanges_->look(r, c);
    look.suggested = s->text;
    look.placeholder = s->placeholder;
    rateChanges_->setData(rateChanges_->index(r, c), s->text, Qt::EditRole);
    rateChanges_->markChanged();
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
    const auto prepaymentCount = static_cast<std::size_t>(prepayments_->rowCount());
    const auto rateChangeCount = static_cast<std::size_t>(rateChanges_->rowCount());
    ui->AddPrepaymentButton->setEnabled(!full(prepaymentCount));
    ui->AddRateChangeButton->setEnabled(!full(rateChangeCount));
    const QString most = QStringLiteral("最多%1").arg(calc::kMaxScenarioRows);
    ui->AddPrepaymentButton->setToolTip(full(prepaymentCount) ? most + QStringLiteral("笔") : QString());
    ui->AddRateChangeButton->setToolTip(full(rateChangeCount) ? most + QStringLiteral("次") : QString());
    using F = calc::ScenarioField;
    const calc::ScenarioTexts t = texts();
    const auto name = [&t](F::Kind kind, std::size_t row) { return fromCalc(calc::fieldName(t, {kind, row})); };
    // The names a screen reader reads are the ones the notices use.
    {
        RowModel* m = prepayments_;
        const int number = column(m, "PrepaymentNumber"), period = column(m, "PrepaymentPeriod"),
                  date = column(m, "PrepaymentDate"), amount = column(m, "PrepaymentAmount"),
                  payOff = column(m, "PrepaymentPayOff"), every = column(m, "PrepaymentEvery"),
                  times = column(m, "PrepaymentTimes"), remove = column(m, "RemovePrepayment");
        for (std::size_t i = 0; i < prepaymentCount; ++i) {
            const int r = static_cast<int>(i);
            const QString row = fromCalc(calc::prepaymentRowName(i));
            m->look(r, number).text = QStringLiteral("%1. 第").arg(i + 1);
            // A row holds a period or a date: with a date typed, the period
            // is not read, and greys to say so; 还清 repays whatever is
            // left, with no amount to type.
            const bool byDate = !t.prepayments[i].date.empty();
            RowCell& p = m->look(r, period);
            p.name = name(F::PrepaymentPeriod, i);
            p.enabled = !byDate;
            p.toolTip = byDate ? QStringLiteral("已填日期：按日期还款，期数不用") : QString();
            m->look(r, date).name = name(F::PrepaymentDate, i);
            RowCell& a = m->look(r, amount);
            a.name = name(F::PrepaymentAmount, i);
            a.enabled = !t.prepayments[i].payOff;
            m->look(r, payOff).name = row + QStringLiteral("还清");
            // Not the placeholder "—": what leaving them empty means.
            for (const auto& [c, kind] : {std::pair{every, F::PrepaymentEvery}, std::pair{times, F::PrepaymentTimes}}) {
                m->look(r, c).name = name(kind, i);
                m->look(r, c).description = QStringLiteral("留空则只还一次");
            }
            m->look(r, remove).name = QStringLiteral("删除") + row;
        }
        m->markChanged();
    }
    const bool byDate = t.repricing != calc::RepricingBasis::ByPeriod;
    const bool dated = t.loanDate.has_value();
    {
        RowModel* m = rateChanges_;
        const int number = column(m, "RateChangeNumber"), start = column(m, "RateChangeStart"),
                  startUnit = column(m, "RateChangeStartUnit"), kind = column(m, "RateChangeKind"),
                  rate = column(m, "RateChangeRate"), basisPoints = column(m, "RateChangeBasisPoints"),
                  provident = column(m, "RateChangeProvident"), billIssued = column(m, "RateChangeBillIssued"),
                  periodLabel = column(m, "RateChangePeriod"), remove = column(m, "RemoveRateChange");
        // Whole columns a 方案 has no use for; a 基点 and a bill issued
        // belong to an LPR and a dated loan.
        ui->RateChangeList->setColumnHidden(provident, !t.combined);
        ui->RateChangeList->setColumnHidden(basisPoints, t.rateKind != calc::RateKind::Lpr);
        ui->RateChangeList->setColumnHidden(billIssued, !dated);
        for (std::size_t i = 0; i < rateChangeCount; ++i) {
            const int r = static_cast<int>(i);
            const QString row = fromCalc(calc::rateChangeRowName(i));
            m->look(r, kind).text = fromCalc(calc::rateChangeLabel(t, i));
            m->look(r, number).text = byDate ? QStringLiteral("%1.").arg(i + 1) : QStringLiteral("%1. 第").arg(i + 1);
            m->look(r, provident).name = row + QStringLiteral("用于公积金贷款");
            m->look(r, remove).name = QStringLiteral("删除") + row;
            const bool onDate = !t.rateChanges[i].date.empty();
            m->look(r, startUnit).text = onDate   ? QStringLiteral("起")
                                         : byDate ? QStringLiteral("年")
                                                  : QStringLiteral("期起");
            RowCell& s = m->look(r, start);
            s.name = name(onDate ? F::RateChangeDate : F::RateChangeStart, i);
            m->look(r, rate).name = name(F::RateChangeRate, i);
            RowCell& b = m->look(r, basisPoints);
            b.shown = !t.rateChanges[i].provident;
            b.name = row + QStringLiteral("只调基点");
            m->look(r, billIssued).name = row + QStringLiteral("生效时当期账单已出");
            // By date, the period the year gives, so the user sees where it falls.
            const QString period = fromCalc(calc::repricingLabel(t, i, term_, decimalSeparator()));
            RowCell& p = m->look(r, periodLabel);
            p.text = period;
            p.name = period;
            p.toolTip = period;
            p.shown = byDate || !period.isEmpty();
            // The period the year gives is the year field's own description.
            QString description = byDate && !onDate ? period : QString();
            if (dated)
                description += QStringLiteral("（或填一个日期，如2023-09-25：从这天起调整）");
            s.description = description;
            s.toolTip = dated ? QStringLiteral("年份（或期数），也可填一个日期：从这天起调整") : QString();
        }
        m->markChanged();
    }
}
