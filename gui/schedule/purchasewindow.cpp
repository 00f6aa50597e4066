// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/purchasewindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableWidget>

#include "calc/schedule/text.h"
#include "gui/scenariostore.h"
#include "gui/shell/calctext.h"
#include "gui/shell/habits.h"
#include "ui_purchasewindow.h"

namespace {

std::string typed(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

// The fields as the texts hold them, in one list for reading and filling.
struct TextField {
    QLineEdit* Ui::PurchaseWindow::*edit;
    std::string calc::PurchaseTexts::*text;
    calc::PurchaseField field;
    const char* help;  // what a screen reader and the pointer are told of it
};

const TextField kTextFields[] = {
    {&Ui::PurchaseWindow::ThirdRateEdit, &calc::PurchaseTexts::thirdHomeDeedRate,
     calc::PurchaseField::ThirdHomeDeedRate, "第三套及以上住房的契税税率，百分数，如3"},
    {&Ui::PurchaseWindow::VatRateEdit, &calc::PurchaseTexts::vatRate, calc::PurchaseField::VatRate,
     "二手房卖方持有不满2年时的增值税征收率，百分数，如3"},
    {&Ui::PurchaseWindow::CityRateEdit, &calc::PurchaseTexts::cityTaxRate, calc::PurchaseField::CityTaxRate,
     "城市维护建设税，增值税的百分数：市区7、县城5、其他1"},
    {&Ui::PurchaseWindow::EducationRateEdit, &calc::PurchaseTexts::educationRate, calc::PurchaseField::EducationRate,
     "教育费附加，增值税的百分数，如3"},
    {&Ui::PurchaseWindow::LocalEducationRateEdit, &calc::PurchaseTexts::localEducationRate,
     calc::PurchaseField::LocalEducationRate, "地方教育附加，增值税的百分数，如2"},
    {&Ui::PurchaseWindow::SellerPriceEdit, &calc::PurchaseTexts::sellerPrice, calc::PurchaseField::SellerPrice,
     "卖方当初的购房价，元；计算个人所得税的所得时用"},
    {&Ui::PurchaseWindow::IncomeTaxRateEdit, &calc::PurchaseTexts::incomeTaxRate, calc::PurchaseField::IncomeTaxRate,
     "个人所得税核定征收的税率，成交价的百分数，如1"},
    {&Ui::PurchaseWindow::MaintenanceEdit, &calc::PurchaseTexts::maintenancePerSquareMetre,
     calc::PurchaseField::Maintenance, "专项维修资金，每平方米的元数"},
    {&Ui::PurchaseWindow::AgencyRateEdit, &calc::PurchaseTexts::agencyRate, calc::PurchaseField::AgencyRate,
     "中介费，成交价的百分数"},
    {&Ui::PurchaseWindow::AppraisalEdit, &calc::PurchaseTexts::appraisalFee, calc::PurchaseField::AppraisalFee,
     "评估费，元"},
    {&Ui::PurchaseWindow::OtherFeesEdit, &calc::PurchaseTexts::otherFees, calc::PurchaseField::OtherFees,
     "其他费用，元，如登记费、交易手续费"},
    {&Ui::PurchaseWindow::IncomeEdit, &calc::PurchaseTexts::income, calc::PurchaseField::Income,
     "家庭每月的税后收入，元"},
    {&Ui::PurchaseWindow::DebtsEdit, &calc::PurchaseTexts::otherDebts, calc::PurchaseField::OtherDebts,
     "每月还其他贷款的金额，元"},
    {&Ui::PurchaseWindow::LimitEdit, &calc::PurchaseTexts::limit, calc::PurchaseField::Limit,
     "月供（加其他月还款）不超过月收入的百分数，如50"},
    {&Ui::PurchaseWindow::LenderFeeEdit, &calc::PurchaseTexts::lenderFee, calc::PurchaseField::LenderFee,
     "放款时付给银行的费用，元；计入实际年化利率"},
    {&Ui::PurchaseWindow::YearlyFeeEdit, &calc::PurchaseTexts::yearlyLenderFee, calc::PurchaseField::YearlyLenderFee,
     "每年付给银行的费用，元；计入实际年化利率"},
    {&Ui::PurchaseWindow::QuotedEdit, &calc::PurchaseTexts::quotedPayment, calc::PurchaseField::QuotedPayment,
     "银行报给你的月供，元；由它反推年利率"},
    {&Ui::PurchaseWindow::ReturnEdit, &calc::PurchaseTexts::investReturn, calc::PurchaseField::InvestReturn,
     "不提前还款而去理财的年化收益率，百分数"},
    {&Ui::PurchaseWindow::PenaltyRateEdit, &calc::PurchaseTexts::penaltyRate, calc::PurchaseField::PenaltyRate,
     "提前还款违约金，提前还款金额的百分数"},
    {&Ui::PurchaseWindow::PenaltyYearsEdit, &calc::PurchaseTexts::penaltyYears, calc::PurchaseField::PenaltyYears,
     "放款后多少年内提前还款收违约金，年"},
};

}  // namespace

PurchaseWindow::PurchaseWindow(QWidget* owner) : QWidget(owner, Qt::Window), ui(std::make_unique<Ui::PurchaseWindow>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    ui->KindCombo->addItem(QStringLiteral("新房"), int(calc::HomeKind::New));
    ui->KindCombo->addItem(QStringLiteral("二手房"), int(calc::HomeKind::Resale));
    ui->CountCombo->addItem(QStringLiteral("首套"), int(calc::HomeCount::First));
    ui->CountCombo->addItem(QStringLiteral("二套"), int(calc::HomeCount::Second));
    ui->CountCombo->addItem(QStringLiteral("三套及以上"), int(calc::HomeCount::ThirdOrMore));
    ui->HoldingCombo->addItem(QStringLiteral("不满2年"), int(calc::Holding::UnderTwoYears));
    ui->HoldingCombo->addItem(QStringLiteral("满2年不满5年"), int(calc::Holding::TwoToFiveYears));
    ui->HoldingCombo->addItem(QStringLiteral("满5年"), int(calc::Holding::FiveYearsOrMore));
    ui->Rules->setText(
        QStringLiteral("契税按2024年12月1日起的规定；二手房增值税按2026年1月1日起的规定（不满2年征收率3%，满2年免征）；"
                       "个人所得税满五唯一免征。各地执行不同，税率都可修改。"));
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

    for (const TextField& f : kTextFields) {
        connect(ui.get()->*f.edit, &QLineEdit::textChanged, this, [this] { recompute(); });
        (ui.get()->*f.edit)->setAccessibleDescription(QString::fromUtf8(f.help));
        (ui.get()->*f.edit)->setToolTip(QString::fromUtf8(f.help));
    }
    // The results are read by Tab too, as a keyboard user reaches them.
    for (QLabel* label : {ui->Cash, ui->EqualResult, ui->DecreasingResult, ui->Loan}) {
        label->setFocusPolicy(Qt::TabFocus);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    ui->KindCombo->setAccessibleDescription(QStringLiteral("新房或二手房：税费不同"));
    ui->CountCombo->setAccessibleDescription(QStringLiteral("买方家庭的第几套住房：契税税率不同"));
    ui->HoldingCombo->setAccessibleDescription(QStringLiteral("卖方持有这套房的年限：增值税、个人所得税不同"));
    for (QComboBox* combo : {ui->KindCombo, ui->CountCombo, ui->HoldingCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            updateFields();
            recompute();
        });
    for (QCheckBox* check : {ui->OnlyHomeCheck, ui->BuyerPaysCheck})
        connect(check, &QCheckBox::toggled, this, [this] { recompute(); });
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
    for (const TextField& f : kTextFields)
        t.*f.text = typed(ui.get()->*f.edit);
    t.kind = static_cast<calc::HomeKind>(ui->KindCombo->currentData().toInt());
    t.count = static_cast<calc::HomeCount>(ui->CountCombo->currentData().toInt());
    t.holding = static_cast<calc::Holding>(ui->HoldingCombo->currentData().toInt());
    t.onlyHome = ui->OnlyHomeCheck->isChecked();
    t.buyerPaysSellerTaxes = ui->BuyerPaysCheck->isChecked();
    return t;
}

void PurchaseWindow::setTexts(const calc::PurchaseTexts& t)
{
    filling_ = true;
    for (const TextField& f : kTextFields)
        (ui.get()->*f.edit)->setText(fromCalc(t.*f.text));
    const auto select = [](QComboBox* combo, int data) {
        const int i = combo->findData(data);
        combo->setCurrentIndex(i < 0 ? 0 : i);
    };
    select(ui->KindCombo, int(t.kind));
    select(ui->CountCombo, int(t.count));
    select(ui->HoldingCombo, int(t.holding));
    ui->OnlyHomeCheck->setChecked(t.onlyHome);
    ui->BuyerPaysCheck->setChecked(t.buyerPaysSellerTaxes);
    filling_ = false;
    updateFields();
    recompute();
}

void PurchaseWindow::ResetButtonClick()
{
    setTexts({});
}

void PurchaseWindow::setEvaluation(const calc::Evaluation& evaluation, const std::string& separator)
{
    evaluation_ = evaluation;
    separator_ = separator;
    recompute();
}

void PurchaseWindow::updateFields()
{
    const bool resale = ui->KindCombo->currentData().toInt() == int(calc::HomeKind::Resale);
    const bool third = ui->CountCombo->currentData().toInt() == int(calc::HomeCount::ThirdOrMore);
    ui->ThirdRateEdit->setEnabled(third);
    for (QWidget* w : {static_cast<QWidget*>(ui->HoldingCombo), static_cast<QWidget*>(ui->OnlyHomeCheck),
                       static_cast<QWidget*>(ui->VatRateEdit), static_cast<QWidget*>(ui->CityRateEdit),
                       static_cast<QWidget*>(ui->EducationRateEdit), static_cast<QWidget*>(ui->LocalEducationRateEdit),
                       static_cast<QWidget*>(ui->SellerPriceEdit), static_cast<QWidget*>(ui->IncomeTaxRateEdit),
                       static_cast<QWidget*>(ui->BuyerPaysCheck)})
        w->setEnabled(resale);
    ui->MaintenanceEdit->setEnabled(!resale);
}

void PurchaseWindow::recompute()
{
    if (filling_)
        return;
    const calc::PurchaseTexts t = texts();
    savePurchaseTexts(t);
    show(calc::purchaseCost(evaluation_, t, separator_));
}

void PurchaseWindow::show(const calc::PurchaseCost& cost)
{
    cost_ = cost;
    // A field refused: said where the figures are, the field marked.
    for (const TextField& f : kTextFields) {
        QLineEdit* edit = ui.get()->*f.edit;
        const bool refused = cost.notice && cost.field == f.field;
        edit->setStyleSheet(refused ? QStringLiteral("QLineEdit { border: 1px solid #b3261e; }") : QString());
        edit->setAccessibleDescription(refused ? fromCalc(*cost.notice) : QString::fromUtf8(f.help));
    }
    ui->Notice->setVisible(cost.notice.has_value());
    ui->Notice->setText(cost.notice ? fromCalc(*cost.notice) : QString());
    ui->Notice->setAccessibleName(ui->Notice->text());

    const std::string& sep = separator_;
    QTableWidget* table = ui->CostTable;
    table->setRowCount(0);
    if (!evaluation_.loanRead || cost.notice) {
        ui->Cash->setText(evaluation_.loanRead ? QString() : QStringLiteral("主窗口的贷款尚未算出。"));
        ui->EqualResult->clear();
        ui->DecreasingResult->clear();
        ui->Loan->clear();
        // What a screen reader is told goes with what the screen shows.
        for (QLabel* label : {ui->Cash, ui->EqualResult, ui->DecreasingResult})
            label->setAccessibleName(label->text());
        return;
    }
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

    ui->Cash->setText(fromCalc(cost.cashLine));
    ui->Cash->setAccessibleName(ui->Cash->text());
    for (auto [label, p] :
         {std::pair{ui->EqualResult, std::size_t{0}}, std::pair{ui->DecreasingResult, std::size_t{1}}}) {
        label->setText(fromCalc(cost.plans[p].line));
        label->setAccessibleName(label->text());
    }
    ui->Loan->setText(fromCalc(cost.loanNote));
}
