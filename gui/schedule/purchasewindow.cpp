// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/purchasewindow.h"

#include <type_traits>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>

#include "calc/core/parse.h"
#include "calc/purchase/purchasefields.h"
#include "calc/schedule/text.h"
#include "gui/scenariostore.h"
#include "gui/shell/calctext.h"
#include "gui/shell/habits.h"
#include "ui_purchasewindow.h"

namespace {

// Turns the purchase form and the main window's loan into a table of costs and a few result lines.
// The form's fields are tied to their widgets through calc::visitPurchaseFields, and the same
// traversal wires them up, reads them, fills them and marks a refused one. A change runs
// recompute(), which reads the widgets, saves the texts, has calc::purchaseCost work out the
// result and passes it to showCost(). The loan and decimal separator arrive by setEvaluation() and
// are kept for later changes. While setTexts() fills the form, filling_ holds recompute() back
// until the fields agree with each other.
std::string typed(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

using calc::PurchaseFieldInfo;

// Does what each field of the table needs with its widget: of calls for a
// text, a tick and a choice.
template <typename Text, typename Flag, typename Choice>
struct EachField {
    // Held by reference, as the visitor lives just for one eachField call.
    const QWidget& window;
    Text onText;
    Flag onFlag;
    Choice onChoice;
    template <typename W>
    W* widget(const PurchaseFieldInfo& f) const
    {
        // The table's name must be the object name of a child of exactly this kind: the callbacks
        // use the pointer without checking it for null.
        return window.findChild<W*>(QString::fromLatin1(f.widget));
    }
    template <typename T>
    void text(T& value, const PurchaseFieldInfo& f)
    {
        onText(widget<QLineEdit>(f), value, f);
    }
    template <typename T>
    void flag(T& value, const PurchaseFieldInfo& f)
    {
        onFlag(widget<QCheckBox>(f), value, f);
    }
    template <typename T>
    void choice(T& value, const PurchaseFieldInfo& f)
    {
        // The choices are different enum types, so the callback sees a plain int. It is cast back
        // into the field only when the texts are not const; a pass over const texts drops whatever
        // the callback wrote.
        int v = static_cast<int>(value);
        onChoice(widget<QComboBox>(f), v, f);
        if constexpr (!std::is_const_v<T>)
            value = static_cast<T>(v);
    }
};

template <typename Texts, typename Text, typename Flag, typename Choice>
void eachField(const QWidget& window, Texts& texts, Text onText, Flag onFlag, Choice onChoice)
{
    // Texts is deduced as const when the caller passes const texts, which makes one traversal
    // serve both for filling widgets from the fields and for reading widgets into them.
    EachField<Text, Flag, Choice> each{window, onText, onFlag, onChoice};
    calc::visitPurchaseFields(each, texts);
}

// What a result line shows and what a screen reader hears of it, together.
void say(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

// For passes that concern the text fields alone. The auto& accepts the flag whether the texts are
// const or not.
const auto kNoFlag = [](QCheckBox*, auto&, const PurchaseFieldInfo&) {};
const auto kNoChoice = [](QComboBox*, int&, const PurchaseFieldInfo&) {};

}  // namespace

PurchaseWindow::PurchaseWindow(QWidget* owner) : QWidget(owner, Qt::Window), ui(std::make_unique<Ui::PurchaseWindow>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    // Each field's items, help and what a change does, from the table.
    const calc::PurchaseTexts defaults;
    // The default texts are here just to be walked over; their values are not used. Widgets get
    // their values from setTexts() at the end of the constructor.
    eachField(
        *this, defaults,
        [this](QLineEdit* edit, const std::string&, const PurchaseFieldInfo& f) {
            connect(edit, &QLineEdit::textChanged, this, [this] { recompute(); });
            edit->setAccessibleDescription(QString::fromUtf8(f.help));
            edit->setToolTip(QString::fromUtf8(f.help));
        },
        [this](QCheckBox* check, const bool&, const PurchaseFieldInfo&) {
            connect(check, &QCheckBox::toggled, this, [this] { recompute(); });
        },
        [this](QComboBox* combo, int&, const PurchaseFieldInfo& f) {
            // The labels end at the first null or at the array's end. The index is stored as item
            // data, and texts() casts that number back to the field's enum, so label order must
            // follow the enum's values.
            for (std::size_t i = 0; i < f.labels.size() && f.labels[i]; ++i)
                combo->addItem(QString::fromUtf8(f.labels[i]), int(i));
            combo->setAccessibleDescription(QString::fromUtf8(f.help));
            // Connected after the items are in, since adding the first item to an empty combo
            // already changes its current index.
            connect(combo, &QComboBox::currentIndexChanged, this, [this] {
                updateFields();
                recompute();
            });
        });
    // 城建税 by where the home is: a choice that types its rate, and follows
    // the rate typed.
    for (const auto& [place, rate] : {std::pair{"市区（7%）", "7"}, {"县城、镇（5%）", "5"}, {"其他地区（1%）", "1"}})
        ui->CityKindCombo->addItem(QString::fromUtf8(place), QString::fromLatin1(rate));
    // Must stay the last item, because a rate that matches no place selects count() - 1. Its empty
    // data tells the handler below to leave the typed rate alone.
    ui->CityKindCombo->addItem(QStringLiteral("其他税率"), QString());
    ui->CityKindCombo->setAccessibleDescription(
        QStringLiteral("城市维护建设税按房屋所在地：市区7%、县城和镇5%、其他1%"));
    // activated comes from the user's choice and not from setCurrentIndex, so following a typed
    // rate never types a rate back.
    connect(ui->CityKindCombo, &QComboBox::activated, this, [this](int index) {
        if (const QString rate = ui->CityKindCombo->itemData(index).toString(); !rate.isEmpty())
            ui->CityRateEdit->setText(rate);
    });
    connect(ui->CityRateEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Typing 5 finds the second item, whose data is "5"; typing 6 finds none, gives -1 and
        // selects the last item.
        const int found = ui->CityKindCombo->findData(fromCalc(calc::readAsNumber(text.toStdString(), separator_)));
        // Keeps the combo from signalling a change while it is only following the rate.
        const QSignalBlocker quiet(ui->CityKindCombo);
        ui->CityKindCombo->setCurrentIndex(found >= 0 ? found : ui->CityKindCombo->count() - 1);
    });
    ui->Notice->setStyleSheet(QStringLiteral("QLabel { color: #b3261e; }"));

    QTableWidget* table = ui->CostTable;
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("依据"), QStringLiteral("金额（元）")});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);

    // The results are read by Tab too, as a keyboard user reaches them.
    for (QLabel* label : {ui->Cash, ui->EqualResult, ui->DecreasingResult, ui->Loan}) {
        label->setFocusPolicy(Qt::TabFocus);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    connect(ui->ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
    connect(ui->CloseButton, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);

    // The fields as last left.
    setTexts(loadPurchaseTexts().value_or(calc::PurchaseTexts{}));
    ui->FieldScroll->setMinimumWidth(ui->Fields->sizeHint().width() + 20);
}

PurchaseWindow::~PurchaseWindow() = default;

calc::PurchaseTexts PurchaseWindow::texts() const
{
    calc::PurchaseTexts t;
    // Starts from default texts that are not const, so each callback's result lands in t, choices
    // included.
    eachField(
        *this, t, [](const QLineEdit* edit, std::string& text, const PurchaseFieldInfo&) { text = typed(edit); },
        [](const QCheckBox* check, bool& on, const PurchaseFieldInfo&) { on = check->isChecked(); },
        [](const QComboBox* combo, int& value, const PurchaseFieldInfo&) { value = combo->currentData().toInt(); });
    return t;
}

void PurchaseWindow::setTexts(const calc::PurchaseTexts& t)
{
    // Without this flag, the first widget changed would run recompute(), which would read the
    // others at their old values and save that mixture over the stored texts.
    filling_ = true;
    eachField(
        *this, t,
        [](QLineEdit* edit, const std::string& text, const PurchaseFieldInfo&) { edit->setText(fromCalc(text)); },
        [](QCheckBox* check, const bool& on, const PurchaseFieldInfo&) { check->setChecked(on); },
        [](QComboBox* combo, int& value, const PurchaseFieldInfo&) {
            // A stored value that is not among the items falls back to the first one.
            const int i = combo->findData(value);
            combo->setCurrentIndex(i < 0 ? 0 : i);
        });
    // Cleared before the calls below, or recompute() would return at once. updateFields() is
    // called explicitly because a combo already at the right index signals no change.
    filling_ = false;
    updateFields();
    recompute();
}

void PurchaseWindow::ResetButtonClick()
{
    // The defaults also replace the saved texts, since setTexts() ends in recompute().
    setTexts({});
}

void PurchaseWindow::setEvaluation(const calc::Evaluation& evaluation, const std::string& separator)
{
    evaluation_ = evaluation;
    // Both members are set before recomputing, as the figures are read and written with the new
    // separator. The texts in the fields are not rewritten.
    separator_ = separator;
    recompute();
}

void PurchaseWindow::updateFields()
{
    // Greys out what does not apply to the chosen kind and count. A disabled widget keeps its
    // value and texts() still reads it, so switching from resale to new and back brings the
    // seller's figures back as they were.
    const bool resale = ui->KindCombo->currentData().toInt() == int(calc::HomeKind::Resale);
    const bool third = ui->CountCombo->currentData().toInt() == int(calc::HomeCount::ThirdOrMore);
    ui->ThirdRateEdit->setEnabled(third);
    // The casts give the list a single element type, which the braces need to be looped over.
    for (QWidget* w : {static_cast<QWidget*>(ui->HoldingCombo), static_cast<QWidget*>(ui->OnlyHomeCheck),
                       static_cast<QWidget*>(ui->VatRateEdit), static_cast<QWidget*>(ui->CityRateEdit),
                       static_cast<QWidget*>(ui->CityKindCombo), static_cast<QWidget*>(ui->EducationRateEdit),
                       static_cast<QWidget*>(ui->LocalEducationRateEdit), static_cast<QWidget*>(ui->SellerPriceEdit),
                       static_cast<QWidget*>(ui->IncomeTaxRateEdit), static_cast<QWidget*>(ui->OriginalDeedTaxEdit),
                       static_cast<QWidget*>(ui->RenovationEdit), static_cast<QWidget*>(ui->SellerInterestEdit),
                       static_cast<QWidget*>(ui->BuyerPaysCheck)})
        w->setEnabled(resale);
    ui->MaintenanceEdit->setEnabled(!resale);
    ui->DeveloperVatRateEdit->setEnabled(!resale);
}

void PurchaseWindow::recompute()
{
    if (filling_)
        return;
    const calc::PurchaseTexts t = texts();
    // Saved before the cost is worked out, so an entry that gets refused is still there next time.
    savePurchaseTexts(t);
    showCost(calc::purchaseCost(evaluation_, t, separator_));
}

void PurchaseWindow::showCost(const calc::PurchaseCost& cost)
{
    cost_ = cost;
    // A field refused: said where the figures are, the field marked.
    const calc::PurchaseTexts shown;
    // Goes over the text fields on each result, so the one marked last time loses its border and
    // gets its help back once it is accepted. The refused field's accessible description carries
    // the notice instead of the help.
    eachField(
        *this, shown,
        [&cost](QLineEdit* edit, const std::string&, const PurchaseFieldInfo& f) {
            const bool refused = cost.notice && cost.field == f.field;
            edit->setStyleSheet(refused ? QStringLiteral("QLineEdit { border: 1px solid #b3261e; }") : QString());
            edit->setAccessibleDescription(refused ? fromCalc(*cost.notice) : QString::fromUtf8(f.help));
        },
        kNoFlag, kNoChoice);
    ui->Notice->setVisible(cost.notice.has_value());
    say(ui->Notice, cost.notice ? fromCalc(*cost.notice) : QString());
    // Set before the early return below, so the rules are stated even when there are no figures.
    say(ui->Rules, fromCalc(calc::purchaseRules(texts())));

    const std::string& sep = separator_;
    QTableWidget* table = ui->CostTable;
    // Emptied before the check below, so figures of an earlier result never stand beside a
    // refusal.
    table->setRowCount(0);
    // With no loan read, the cash line says so; with a loan but a refused field it is blank, as
    // the notice already tells why. The other result lines are cleared in both cases.
    if (!evaluation_.loanRead || cost.notice) {
        say(ui->Cash, evaluation_.loanRead ? QString() : QStringLiteral("主窗口的贷款尚未算出。"));
        for (QLabel* label : {ui->EqualResult, ui->DecreasingResult, ui->Loan})
            say(label, {});
        return;
    }
    // Appends one row, so the order of the calls below is the order shown: price, down payment,
    // the lines from calc/, then the total. The table takes ownership of the items.
    const auto add = [table](const QString& name, const QString& rule, const QString& amount) {
        const int r = table->rowCount();
        table->insertRow(r);
        table->setItem(r, 0, new QTableWidgetItem(name));
        table->setItem(r, 1, new QTableWidgetItem(rule));
        auto* figure = new QTableWidgetItem(amount);
        figure->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(r, 2, figure);
    };
    add(QStringLiteral("房价"), QStringLiteral("单价 × 面积"), fromCalc(calc::formatCents(cost.price, sep)));
    add(QStringLiteral("首付"), QStringLiteral("房价 − 贷款"), fromCalc(calc::formatCents(cost.downPayment, sep)));
    for (const calc::CostLine& line : cost.lines)
        add(fromCalc(line.name), fromCalc(line.shownRule()), fromCalc(calc::formatCents(line.cents, sep)));
    add(QStringLiteral("税费合计"), QStringLiteral("买方承担的部分"),
        fromCalc(calc::formatCents(cost.taxesAndFees, sep)));

    say(ui->Cash, fromCalc(cost.cashLine));
    for (auto [label, p] :
         {std::pair{ui->EqualResult, std::size_t{0}}, std::pair{ui->DecreasingResult, std::size_t{1}}}) {
        // plans is read by position: entry 0 goes to EqualResult and entry 1 to DecreasingResult,
        // so that order must match the one calc/ fills in.
        say(label, fromCalc(cost.plans[p].line));
    }
    say(ui->Loan, fromCalc(cost.loanNote));
}
