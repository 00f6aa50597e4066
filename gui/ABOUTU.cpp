// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ABOUTU.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>

#include "gui/shell/dialogs.h"
#include "gui/shell/fonts.h"
#include "gui/shell/tooltiptimer.h"
#include "platform/describe.h"
#include "platform/platform.h"
#include "product.h"
#include "ui_ABOUTU.h"

TaboutF::TaboutF(platform::Platform& os, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TaboutF>()), os_(os)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setFont(aboutDialogFont());
    ui->Version->setText(ui->Version->text().arg(QString::fromLatin1(product::kVersion)));
    setFixedSize(460, 268);
    setModal(true);

    // Pictures come through QIcon, which takes the @2x drawings on a screen
    // scaled to 200 %.
    const qreal ratio = devicePixelRatioF();
    ui->Image1->setPixmap(QIcon(QStringLiteral(":/pictures/about.png")).pixmap(QSize(140, 350), ratio));
    // The button's picture holds two glyphs: normal, then disabled.
    const QPixmap glyphs = QIcon(QStringLiteral(":/icons/ok-glyphs.png")).pixmap(QSize(36, 18), ratio);
    const int side = glyphs.height();
    QIcon icon;
    icon.addPixmap(glyphs.copy(0, 0, side, side), QIcon::Normal);
    icon.addPixmap(glyphs.copy(side, 0, side, side), QIcon::Disabled);
    ui->BitBtn1->setIcon(icon);
    new ToolTipTimer(ui->BitBtn1, 500, 2500);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    FormCreate();
}

void TaboutF::FormCreate()
{
    try {
        setWindowTitle(QStringLiteral("关于 Qirelo按揭计算器"));
        ui->ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
        ui->Others->setText(QStringLiteral("欢迎大家使用，Qirelo软件致力于开发生活助手小工具！"));
        ShowMemoryInfo();
        ShowOsInfo();
    } catch (const std::exception&) {
        MessageDialog box(this, QStringLiteral("提示"), QStringLiteral("某些信息不能取得"), DialogIcon::None,
                          {QStringLiteral("OK")}, 0);
        box.exec();
    }
    for (QLabel* label : {ui->ProductName, ui->Version, ui->Author, ui->lblOs, ui->lblMemory})
        label->adjustSize();
    // Lines are taller in a CJK fallback font than in the designed one: the
    // memory line follows the two-line system description, and the line and
    // text below them move down as far as they grew, keeping the designed gap.
    ui->lblMemory->move(ui->lblMemory->x(), std::max(ui->lblMemory->y(), ui->lblOs->geometry().bottom() + 1));
    const int grown = ui->lblMemory->geometry().bottom() + 4 - ui->Bevel1->y();
    if (grown > 0) {
        for (QWidget* below : {static_cast<QWidget*>(ui->Bevel1), static_cast<QWidget*>(ui->Others)})
            below->move(below->x(), below->y() + grown);
    }
}

void TaboutF::ShowMemoryInfo()
{
    const std::uint64_t kib = os_.totalPhysicalMemory() >> 10;
    const std::string sep = locale().groupSeparator().toStdString();
    ui->lblMemory->setText(ui->lblMemory->text() + QString::fromStdString(platform::formatMemoryFigure(kib, sep)));
}

void TaboutF::ShowOsInfo()
{
    // A label breaks lines at '\n' only; the description's carriage return is
    // where its second line starts.
    QString text = QString::fromStdString(platform::formatOsDescription(os_.osVersion()));
    text.replace(u'\r', u'\n');
    ui->lblOs->setText(ui->lblOs->text() + text);
}

TaboutF::~TaboutF() = default;

int TaboutF::ShowModal()
{
    return exec();
}

void TaboutF::BitBtn1Click()
{
    done(kModalResult);
}

void TaboutF::FormClose(QObject*, CloseAction& action)
{
    action = CloseAction::Free;
}

void TaboutF::done(int result)
{
    CloseAction action = CloseAction::Hide;
    FormClose(this, action);
    if (action == CloseAction::Free)
        setAttribute(Qt::WA_DeleteOnClose);  // exec() deletes it on return
    QDialog::done(result);
}

void TaboutF::reject()
{
    // The title bar's close button and Alt+F4 end here: same result as OK.
    done(kModalResult);
}

void TaboutF::keyPressEvent(QKeyEvent* event)
{
    // There is no cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TaboutF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shownBefore_) {
        shownBefore_ = true;
        centreOverOwner();
    }
}

void TaboutF::centreOverOwner()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const QRect outer = owner->frameGeometry();
    const QSize size = frameGeometry().size();
    QPoint topLeft(outer.left() + (outer.width() - size.width()) / 2,
                   outer.top() + (outer.height() - size.height()) / 2);
    // Never above or left of the desktop's top-left corner.
    const QPoint desktop = screen() ? screen()->virtualGeometry().topLeft() : QPoint();
    topLeft.setX(std::max(topLeft.x(), desktop.x()));
    topLeft.setY(std::max(topLeft.y(), desktop.y()));
    move(topLeft);
}
