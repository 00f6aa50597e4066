// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/Unit1.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "gui/ABOUTU.h"
#include "gui/scenarioactions.h"
#include "gui/scenariostore.h"
#include "gui/schedulewindow.h"
#include "gui/shell/dialogs.h"
#include "gui/shell/fonts.h"
#include "gui/shell/habits.h"
#include "platform/platform.h"
#include "product.h"
#include "ui_Unit1.h"

namespace {

// The loan's texts in the order of the boxes Edit1 to Edit4.
std::array<const std::string*, 4> boxTexts(const calc::LoanTexts& loan)
{
    return {&loan.unitPrice, &loan.area, &loan.ratio, &loan.periods};
}

}  // namespace

TForm1::TForm1(platform::Platform& os, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TForm1>()), os_(os)
{
    // The form sets the window's own colour; an active style paints over it.
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setFont(mainWindowFont());
    setWindowTitle(QString::fromUtf8(product::kName));

    // Single fixed border: client area 545 x 527, no maximize.
    setFixedSize(545, 527);
    // Taskbars that show the icon name show the application title.
    setWindowIconText(QCoreApplication::applicationName());

    edits_ = {nullptr,    ui->Edit1,  ui->Edit2,  ui->Edit3,  ui->Edit4,  ui->Edit5,  ui->Edit6,
              ui->Edit7,  ui->Edit8,  ui->Edit9,  ui->Edit10, ui->Edit11, ui->Edit12, ui->Edit13,
              ui->Edit14, ui->Edit15, ui->Edit16, ui->Edit17, ui->Edit18};

    // Before the filters: a filter that refuses a key keeps it from them.
    for (QLineEdit* box : edits_)
        if (box)
            useSystemEditBehaviour(box);
    takeFocusOnLeftClickOnly(ui->Button1);
    takeFocusOnLeftClickOnly(ui->Button2);

    keyFilter_.attach(ui->Edit1, [this](QObject* s, char16_t& k) { Edit1KeyPress(s, k); });
    keyFilter_.attach(ui->Edit2, [this](QObject* s, char16_t& k) { Edit2KeyPress(s, k); });
    keyFilter_.attach(ui->Edit3, [this](QObject* s, char16_t& k) { Edit3KeyPress(s, k); });
    keyFilter_.attach(ui->Edit4, [this](QObject* s, char16_t& k) { Edit4KeyPress(s, k); });

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu_->addAction(ui->N2);
    popupMenu_->addAction(ui->N5);
    // 还款明细 from anywhere in the window, the menu showing its keys; the
    // input boxes leave Ctrl combinations to the window (no beep).
    ui->N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    ui->N5->setShortcutContext(Qt::WindowShortcut);
    addAction(ui->N5);
    popupMenu_->addAction(ui->N8);
    // A 方案 file brings its loan: it opens whatever the boxes hold.
    popupMenu_->addAction(ui->N6);
    ui->N6->setShortcut(QKeySequence::Open);
    ui->N6->setShortcutContext(Qt::WindowShortcut);
    addAction(ui->N6);
    recentMenu_ = popupMenu_->addMenu(QStringLiteral("最近打开"));
    recentMenu_->setObjectName(QStringLiteral("RecentMenu"));
    recentMenu_->menuAction()->setObjectName(QStringLiteral("N7"));
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] {
        scenarioactions::fillRecentMenu(
            recentMenu_, [this](const QString& path) { runGuarded(this, [this, path] { openScenarioFile(path); }); });
    });
    popupMenu_->addSeparator()->setObjectName(QStringLiteral("N3"));
    popupMenu_->addAction(ui->N4);

    // Each handler is guarded: an error escaping it ends in the error report,
    // and nothing unwinds through the event loop.
    connect(ui->Button1, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { Button2Click(); }); });
    connect(ui->N2, &QAction::triggered, this, [this] { runGuarded(this, [this] { N2Click(); }); });
    connect(ui->N4, &QAction::triggered, this, [this] { runGuarded(this, [this] { N4Click(); }); });
    connect(ui->N5, &QAction::triggered, this, [this] { runGuarded(this, [this] { N5Click(); }); });
    connect(ui->N6, &QAction::triggered, this, [this] { runGuarded(this, [this] { N6Click(); }); });
    connect(ui->N8, &QAction::triggered, this, [this] { runGuarded(this, [this] { N8Click(); }); });

    readLocale();
    // The loan the remembered 方案 was applied to, as typed: 还款明细 and
    // 购房成本 open on it, as they did when the program was left.
    if (const std::optional<CurrentScenario> current = loadCurrentScenario(); current && current->loan) {
        const std::array<const std::string*, 4> typed = boxTexts(*current->loan);
        for (std::size_t i = 0; i < typed.size(); ++i)
            edits_[i + 1]->setText(QString::fromStdString(*typed[i]));
    }
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    runPlan(calc::equalInstalmentPlan);
}

void TForm1::Button2Click()
{
    runPlan(calc::decreasingPlan);
}

calc::LoanTexts TForm1::loanTexts() const
{
    return {ui->Edit1->text().toStdString(), ui->Edit2->text().toStdString(), ui->Edit3->text().toStdString(),
            ui->Edit4->text().toStdString()};
}

void TForm1::runPlan(Plan plan)
{
    const calc::PlanOutcome out = plan(loanTexts(), loanInputs_, decimalSeparator_);
    if (out.notice) {
        showNotice(this, QString::fromStdString(*out.notice));
        return;
    }
    for (const calc::BoxText& box : out.boxes) {
        QLineEdit* edit = edits_.at(static_cast<std::size_t>(box.box));
        edit->setText(QString::fromStdString(box.text));
        // A figure wider than its box shows its leading digits.
        edit->setCursorPosition(0);
    }
    if (out.error)
        showErrorReport(this, QString::fromStdString(*out.error));
    // An open schedule window follows every calculation past the checks.
    if (scheduleWidget_ && scheduleWidget_->isVisible() && out.figures)
        showSchedule({loanTexts(), loanInputs_, *out.figures});
}

void TForm1::filterKey(char16_t& key, bool allowFullStop)
{
    const bool digit = key >= u'0' && key <= u'9';
    if (key == 8 || digit || (allowFullStop && key == u'.'))
        return;
    key = 0;
    os_.MessageBeep(1);
}

void TForm1::Edit1KeyPress(QObject*, char16_t& key)
{
    filterKey(key, true);
}
void TForm1::Edit2KeyPress(QObject*, char16_t& key)
{
    filterKey(key, true);
}
void TForm1::Edit3KeyPress(QObject*, char16_t& key)
{
    filterKey(key, false);
}
void TForm1::Edit4KeyPress(QObject*, char16_t& key)
{
    filterKey(key, false);
}

void TForm1::createAboutF()
{
    if (!aboutF_)
        aboutF_ = new TaboutF(os_, this);
}

TaboutF* TForm1::aboutF() const
{
    return aboutF_;
}

void TForm1::N2Click()
{
    createAboutF();
    aboutF_->ShowModal();
}

void TForm1::N4Click()
{
    close();
}

void TForm1::N5Click()
{
    // The boxes are read as the buttons read them.
    const calc::LoanTexts texts = loanTexts();
    const calc::LoanReading reading = calc::readLoan(texts, loanInputs_, decimalSeparator_);
    if (reading.notice)
        showNotice(this, QString::fromStdString(*reading.notice));
    else if (reading.error)
        showErrorReport(this, QString::fromStdString(*reading.error));
    else
        showSchedule({texts, loanInputs_, reading.figures});
}

ScheduleWindow* TForm1::scheduleWindow()
{
    if (!scheduleWidget_) {
        QString why;
        ScheduleWindowFactory* factory = findScheduleWindowFactory(why);
        if (!factory) {
            showErrorReport(this, QStringLiteral("还款明细窗口不能载入：%1").arg(why));
            return nullptr;
        }
        scheduleF_ = factory->createScheduleWindow(this, *this);
        scheduleWidget_ = scheduleF_->widget();
    }
    return scheduleF_;
}

void TForm1::showSchedule(const calc::Loan& loan)
{
    if (ScheduleWindow* window = scheduleWindow())
        window->showLoan(loan, decimalSeparator_);
}

void TForm1::openScenario(const ScenarioFile& file, const QString& path)
{
    const std::array<const std::string*, 4> typed = boxTexts(file.loan);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        QLineEdit* box = edits_[i + 1];
        // As a paste: the whole text replaced in one step that Ctrl+Z undoes.
        box->selectAll();
        box->insert(QString::fromStdString(*typed[i]));
    }
    // The figures of the loan the boxes held go with it.
    for (std::size_t i = 5; i < edits_.size(); ++i)
        edits_[i]->clear();
    if (!path.isEmpty())
        scenarioactions::remember(path, scenarioFolder_);
    ScheduleWindow* window = scheduleWindow();
    if (!window)
        return;
    window->takeScenario(file.name, file.scenario);
    N5Click();
}

void TForm1::N8Click()
{
    // The loan as 还款明细… reads it, then its costs beside the schedules.
    N5Click();
    if (scheduleWidget_ && scheduleWidget_->isVisible())
        scheduleF_->showPurchase();
}

void TForm1::N6Click()
{
    if (std::optional<scenarioactions::Opened> opened =
            scenarioactions::choose(this, QStringLiteral("打开方案"), scenarioFolder_))
        openScenario(opened->file, opened->path);
}

void TForm1::openScenarioFile(const QString& path)
{
    if (const std::optional<ScenarioFile> file = scenarioactions::load(this, path))
        openScenario(*file, path);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    // Edit boxes keep their own menu; everything else on the window that does
    // not take the event (labels, group boxes, buttons, the background) ends
    // up here.
    popupMenu_->popup(event->globalPos());
    event->accept();
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        readLocale();
    QWidget::changeEvent(event);
}

void TForm1::readLocale()
{
    decimalSeparator_ = locale().decimalPoint().toStdString();
}
