#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QToolTip>

#include "ABOUTU.h"
#include "Unit1.h"
#include "gui_support.h"
#include "shell/application.h"

namespace {

QString text(QLabel* label)
{
    return label->text();
}

class AboutTest : public testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setWindowIcon(MainIcon());
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Chooses "关于" from the popup menu opened on a label; respond sees the
    // dialog while it is shown.
    void chooseAbout(const std::function<void(TaboutF*)>& respond)
    {
        QWidget* label = form.findChild<QWidget*>(QStringLiteral("Label1"));
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, label->mapTo(&form, label->rect().center()));
        QMenu* menu = form.PopupMenu1();
        ASSERT_TRUE(menu->isVisible());
        const auto seen = withModal(
            [&] {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().front()).center());
            },
            [&](QWidget* dialog) {
                auto* about = qobject_cast<TaboutF*>(dialog);
                ASSERT_NE(about, nullptr);
                respond(about);
            });
        ASSERT_TRUE(seen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakePlatform os;
    TForm1 form{os};
};

TEST_F(AboutTest, TextsSetAtCreation)
{
    os.memoryBytes = 8ull << 30;
    TaboutF about(os, &form);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 Qirelo按揭计算器"));
    EXPECT_EQ(text(about.ui.ProductName), QStringLiteral("软件名称：Qirelo房贷计算器"));
    EXPECT_EQ(text(about.ui.Version), QStringLiteral("软件版本：V2015.1229"));
    EXPECT_EQ(text(about.ui.Author), QStringLiteral("编    写：Qirelo软件"));
    EXPECT_EQ(text(about.ui.Others), QStringLiteral("欢迎大家使用，Qirelo软件致力于开发生活助手小工具！"));
    EXPECT_EQ(text(about.ui.lblOs), QStringLiteral("操作系统：Windows NT\n          6.1 (Build 7601: Service Pack 1)"));
    EXPECT_EQ(text(about.ui.lblMemory), QStringLiteral("可用内存：8,388,608 KB"));
    EXPECT_EQ(about.ui.ProgramIcon->pixmap().size(), QSize(32, 32));
    // "宋体" at 12 pixels, from a CJK font where it is missing.
    EXPECT_EQ(about.font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(QFontInfo(about.ui.Others->font()).pixelSize(), 12);
    EXPECT_EQ(about.size(), QSize(460, 268));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    // The picture is drawn unscaled from its top-left corner, cut by its box.
    EXPECT_EQ(about.ui.Image1->pixmap().size(), QSize(140, 350));
    EXPECT_EQ(about.ui.Image1->size(), QSize(121, 242));
    EXPECT_FALSE(about.ui.Image1->hasScaledContents());
    EXPECT_EQ(about.ui.BitBtn1->text(), QStringLiteral("确定[&O]"));
    EXPECT_EQ(about.ui.BitBtn1->toolTip(), QStringLiteral("退出关于说明"));
    EXPECT_TRUE(about.ui.BitBtn1->isDefault());
    EXPECT_FALSE(about.ui.BitBtn1->icon().pixmap(18, 18, QIcon::Disabled).isNull());
    for (QLabel* label : about.findChildren<QLabel*>())
        EXPECT_LE(label->fontMetrics()
                      .boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text())
                      .width(),
                  label->width())
            << label->objectName().toStdString();
    // Every line stays readable inside its panel, one below the other.
    for (QLabel* label : about.ui.Panel1->findChildren<QLabel*>())
        EXPECT_LE(label->geometry().right(), about.ui.Panel1->width()) << label->objectName().toStdString();
    EXPECT_GT(about.ui.lblMemory->y(), about.ui.lblOs->geometry().bottom());
    EXPECT_LT(about.ui.lblMemory->geometry().bottom(), about.ui.Bevel1->y());
    EXPECT_LT(about.ui.Bevel1->geometry().bottom(), about.ui.Others->y());
    EXPECT_LT(about.ui.Others->y() + about.ui.Others->heightForWidth(about.ui.Others->width()), about.ui.Bevel2->y());
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutTest, ReachableAndNamedForAScreenReader)
{
    TaboutF about(os, &form);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&about);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("关于 Qirelo按揭计算器"));
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(about.ui.BitBtn1);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("确定[O]"));
    EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("退出关于说明"));
    EXPECT_TRUE(button->state().focusable);
}

TEST_F(AboutTest, MemoryFigureFollowsTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    os.memoryBytes = 1ull << 30;
    TaboutF german(os, &form);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(text(german.ui.lblMemory), QStringLiteral("可用内存：1.048.576 KB"));

    os.memoryBytes = 1023;  // less than one KiB
    TaboutF tiny(os, &form);
    EXPECT_EQ(text(tiny.ui.lblMemory), QStringLiteral("可用内存： KB"));
}

TEST_F(AboutTest, AFailedStepSkipsTheRestAndSaysSo)
{
    os.failMemory = true;
    std::unique_ptr<TaboutF> about;
    const auto seen = withModal([&] { about = std::make_unique<TaboutF>(os, &form); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->caption, QStringLiteral("提示"));
    EXPECT_EQ(seen->text, QStringLiteral("某些信息不能取得"));
    EXPECT_EQ(seen->icon, DialogIcon::None);
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("OK")});
    ASSERT_TRUE(about);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("关于 Qirelo按揭计算器"));
    EXPECT_EQ(text(about->ui.Others), QStringLiteral("欢迎大家使用，Qirelo软件致力于开发生活助手小工具！"));
    EXPECT_EQ(text(about->ui.lblMemory), QStringLiteral("可用内存："));
    EXPECT_EQ(text(about->ui.lblOs), QStringLiteral("操作系统："));  // the step after it was skipped
}

TEST_F(AboutTest, OpensCompleteEveryTimeFromThePopupMenu)
{
    form.CreateAboutF();  // as start-up does
    QPointer<TaboutF> first = form.aboutF();
    for (int round = 0; round < 2; ++round) {
        chooseAbout([&](TaboutF* about) {
            EXPECT_TRUE(about->isVisible());
            EXPECT_EQ(about->windowTitle(), QStringLiteral("关于 Qirelo按揭计算器"));
            EXPECT_EQ(text(about->ui.lblMemory), QStringLiteral("可用内存：8,388,608 KB"));
            EXPECT_TRUE(text(about->ui.lblOs).startsWith(QStringLiteral("操作系统：Windows NT\n")));
            pressEnter(about);
        });
        EXPECT_TRUE(first.isNull()) << "the closed dialog frees itself";
        EXPECT_EQ(form.aboutF(), nullptr);
    }
}

TEST_F(AboutTest, MainWindowTakesNoInputMeanwhile)
{
    for (int i = 1; i <= 4; ++i)
        form.Edit(i)->setText(QStringList({"5000", "100", "7", "240"})[i - 1]);
    QWidget* button = form.findChild<QWidget*>(QStringLiteral("Button1"));
    chooseAbout([&](TaboutF* about) {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&form, button->rect().center()));
        EXPECT_TRUE(form.Edit(5)->text().isEmpty());
        pressEnter(about);
    });
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&form, button->rect().center()));
    EXPECT_EQ(form.Edit(5)->text(), QStringLiteral("500000.00"));
}

// How the dialog can be closed, and what the modal call returns.
struct CloseCase {
    const char* how;
    std::function<void(TaboutF*)> act;
    bool closes;
};

class AboutCloseTest : public AboutTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloseTest, ModalResult)
{
    QPointer<TaboutF> about = new TaboutF(os, &form);
    int result = -1;
    bool stillOpen = false;
    withModal([&] { result = about->ShowModal(); },
              [&](QWidget*) {
                  GetParam().act(about);
                  // Looked at from the dialog's own loop, so that the button's
                  // press animation can finish first.
                  QTimer::singleShot(300, about, [&] {
                      stillOpen = about->isVisible();
                      about->ui.BitBtn1->click();
                  });
              });
    EXPECT_EQ(stillOpen, !GetParam().closes) << GetParam().how;
    EXPECT_EQ(result, TaboutF::ModalResult) << GetParam().how;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull()) << GetParam().how;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ways, AboutCloseTest, testing::Values(
    CloseCase{"Enter", [](TaboutF* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); }, true},
    CloseCase{"Alt+O", [](TaboutF* d) { QTest::keyClick(d->focusWidget(), Qt::Key_O, Qt::AltModifier); }, true},
    CloseCase{"click", [](TaboutF* d) { QTest::mouseClick(d->ui.BitBtn1, Qt::LeftButton); }, true},
    CloseCase{"title bar", [](TaboutF* d) { d->close(); }, true},
    CloseCase{"Esc", [](TaboutF* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }, false}));
// clang-format on

struct PlacementCase {
    QPoint mainAt;
    QPoint aboutAt;
};

class AboutPlacementTest : public AboutTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(AboutPlacementTest, CentredOverTheMainWindowButOnTheDesktop)
{
    form.move(GetParam().mainAt);
    QPoint at;
    chooseAbout([&](TaboutF* about) {
        at = about->frameGeometry().topLeft();
        about->ui.BitBtn1->click();
    });
    EXPECT_EQ(at, GetParam().aboutAt);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Positions, AboutPlacementTest, testing::Values(
    // (545 - 460) / 2 = 42 and (527 - 268) / 2 = 129 on a frameless test screen.
    PlacementCase{{100, 80}, {142, 209}},
    PlacementCase{{-300, -200}, {0, 0}}));
// clang-format on

TEST_F(AboutTest, ToolTipAfterHalfASecondForTwoAndAHalf)
{
    TaboutF about(os, &form);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseMove(about.windowHandle(), about.ui.BitBtn1->geometry().center());
    QTest::qWait(250);
    EXPECT_FALSE(QToolTip::isVisible());
    QTest::qWait(600);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("退出关于说明"));
    QTest::qWait(2600);
    EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
