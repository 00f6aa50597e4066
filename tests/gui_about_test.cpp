// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QToolTip>

#include "gui/ABOUTU.h"
#include "gui/Unit1.h"
#include "gui/shell/application.h"
#include "gui_support.h"
#include "product.h"

namespace {

QString text(QLabel* label)
{
    return label->text();
}

// Runs every test in this file against a real main window on a faked platform. The two
// parameterised suites below derive from it, so SetUp and chooseAbout serve them as well.
class AboutTest : public testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setWindowIcon(mainIcon());
        form.show();
        QApplication::setActiveWindow(&form);
        // Clicks and keys sent later rely on an active main window. A fatal failure here makes the
        // test framework skip the test body instead of letting it fail in confusing ways.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Chooses "关于" from the popup menu opened on a label; respond sees the
    // dialog while it is shown.
    void chooseAbout(const std::function<void(TaboutF*)>& respond)
    {
        QWidget* label = form.findChild<QWidget*>(QStringLiteral("Label1"));
        // The click goes to the native window rather than to the label, so Qt finds the widget
        // under the point itself. That is why the label's centre is first mapped into the form's
        // coordinates.
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, label->mapTo(&form, label->rect().center()));
        QMenu* menu = popupMenu(form);
        // A fatal assertion leaves only chooseAbout, not the test that called it; the caller then
        // goes on with whatever its respond would have filled in.
        ASSERT_TRUE(menu->isVisible());
        const auto seen = withModal(
            [&] {
                // Takes the menu's first action by its place, so "关于" must stay at the top of the
                // menu for these tests to reach the dialog.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().front()).center());
            },
            [&](QWidget* dialog) {
                auto* about = qobject_cast<TaboutF*>(dialog);
                ASSERT_NE(about, nullptr);
                respond(about);
            });
        ASSERT_TRUE(seen);
        // deleteLater only posts an event, and the test runs no event loop of its own at this
        // point. Delivering the deferred deletes here lets callers check right away that the
        // dialog is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before form, which is constructed with it; members are destroyed in reverse order,
    // so the platform also outlasts the window.
    FakePlatform os;
    TForm1 form{os};
};

TEST_F(AboutTest, TextsSetAtCreation)
{
    // Set before the dialog is constructed, because the texts are filled in by the constructor: 8
    // × 2^30 bytes ÷ 1024 = 8,388,608 KB.
    os.memoryBytes = 8ull << 30;
    TaboutF about(os, &form);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 Qirelo按揭计算器"));
    EXPECT_EQ(text(child<QLabel>(about, "ProductName")), QStringLiteral("软件名称：Qirelo房贷计算器"));
    EXPECT_EQ(text(child<QLabel>(about, "Version")),
              QStringLiteral("软件版本：V") + QString::fromLatin1(product::kVersion));
    EXPECT_EQ(text(child<QLabel>(about, "Author")), QStringLiteral("编    写：Qirelo软件"));
    EXPECT_EQ(text(child<QLabel>(about, "Others")),
              QStringLiteral("欢迎大家使用，Qirelo软件致力于开发生活助手小工具！"));
    EXPECT_EQ(text(child<QLabel>(about, "lblOs")),
              QStringLiteral("操作系统：Windows NT\n          6.1 (Build 7601: Service Pack 1)"));
    EXPECT_EQ(text(child<QLabel>(about, "lblMemory")), QStringLiteral("可用内存：8,388,608 KB"));
    EXPECT_EQ(child<QLabel>(about, "ProgramIcon")->pixmap().size(), QSize(32, 32));
    // "宋体" at 12 pixels, from a CJK font where it is missing.
    EXPECT_EQ(about.font().family(), QStringLiteral("宋体"));
    // font() gives the family that was asked for, QFontInfo the font actually matched, so the size
    // is checked on the substitute too.
    EXPECT_EQ(QFontInfo(child<QLabel>(about, "Others")->font()).pixelSize(), 12);
    EXPECT_EQ(about.size(), QSize(460, 268));
    // Equal limits mean that the user cannot resize the dialog, so the positions checked below
    // hold for as long as it is open.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    // The picture is drawn unscaled from its top-left corner, cut by its box.
    EXPECT_EQ(child<QLabel>(about, "Image1")->pixmap().size(), QSize(140, 350));
    // The box is smaller than the picture: 140 − 121 = 19 columns on the right and 350 − 242 = 108
    // rows at the bottom stay out of sight.
    EXPECT_EQ(child<QLabel>(about, "Image1")->size(), QSize(121, 242));
    EXPECT_FALSE(child<QLabel>(about, "Image1")->hasScaledContents());
    EXPECT_EQ(child<QPushButton>(about, "BitBtn1")->text(), QStringLiteral("确定[&O]"));
    EXPECT_EQ(child<QPushButton>(about, "BitBtn1")->toolTip(), QStringLiteral("退出关于说明"));
    EXPECT_TRUE(child<QPushButton>(about, "BitBtn1")->isDefault());
    EXPECT_FALSE(child<QPushButton>(about, "BitBtn1")->icon().pixmap(18, 18, QIcon::Disabled).isNull());
    // Lays each text out again, wrapped at its label's width. The result can be wider than the
    // label only where a piece that cannot be broken does not fit; the height of 1000 is merely
    // ample room.
    for (QLabel* label : about.findChildren<QLabel*>())
        EXPECT_LE(label->fontMetrics()
                      .boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text())
                      .width(),
                  label->width())
            << label->objectName().toStdString();
    // Every line stays readable inside its panel, one below the other.
    for (QLabel* label : child<QWidget>(about, "Panel1")->findChildren<QLabel*>())
        EXPECT_LE(label->geometry().right(), child<QWidget>(about, "Panel1")->width())
            << label->objectName().toStdString();
    // QRect's bottom() is the last row inside the rectangle, y + height − 1, so a strict
    // comparison allows neighbours to touch but not to share a row.
    EXPECT_GT(child<QLabel>(about, "lblMemory")->y(), child<QLabel>(about, "lblOs")->geometry().bottom());
    EXPECT_LT(child<QLabel>(about, "lblMemory")->geometry().bottom(), child<QWidget>(about, "Bevel1")->y());
    EXPECT_LT(child<QWidget>(about, "Bevel1")->geometry().bottom(), child<QLabel>(about, "Others")->y());
    // Uses the height the wrapped text needs, not the height the label has, so a text that would
    // run into the line below is noticed even if its label is short.
    EXPECT_LT(child<QLabel>(about, "Others")->y() +
                  child<QLabel>(about, "Others")->heightForWidth(child<QLabel>(about, "Others")->width()),
              child<QWidget>(about, "Bevel2")->y());
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutTest, ReachableAndNamedForAScreenReader)
{
    TaboutF about(os, &form);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&about);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("关于 Qirelo按揭计算器"));
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(child<QPushButton>(about, "BitBtn1"));
    // The caption is "确定[&O]"; the & only marks the shortcut letter and must not be read out.
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("确定[O]"));
    EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("退出关于说明"));
    EXPECT_TRUE(button->state().focusable);
}

TEST_F(AboutTest, MemoryFigureFollowsTheLocale)
{
    // The default locale is global to the process, so it is German only while the dialog is
    // constructed and is put back before the first check.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    os.memoryBytes = 1ull << 30;
    TaboutF german(os, &form);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(text(child<QLabel>(german, "lblMemory")), QStringLiteral("可用内存：1.048.576 KB"));

    // 1023 ÷ 1024 gives no whole KB, and the text then has no figure at all instead of a 0.
    os.memoryBytes = 1023;  // less than one KiB
    TaboutF tiny(os, &form);
    EXPECT_EQ(text(child<QLabel>(tiny, "lblMemory")), QStringLiteral("可用内存： KB"));
}

TEST_F(AboutTest, AFailedStepSkipsTheRestAndSaysSo)
{
    os.failMemory = true;
    std::unique_ptr<TaboutF> about;
    // The notice comes up inside the constructor, so the construction itself is the modal action.
    // The pointer lives outside the lambda to let the half-filled dialog be examined afterwards.
    const auto seen = withModal([&] { about = std::make_unique<TaboutF>(os, &form); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->caption, QStringLiteral("提示"));
    EXPECT_EQ(seen->text, QStringLiteral("某些信息不能取得"));
    EXPECT_EQ(seen->icon, DialogIcon::None);
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("OK")});
    ASSERT_TRUE(about);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("关于 Qirelo按揭计算器"));
    EXPECT_EQ(text(child<QLabel>(about.get(), "Others")),
              QStringLiteral("欢迎大家使用，Qirelo软件致力于开发生活助手小工具！"));
    // The labels that depend on the platform keep only their captions, while the fixed texts above
    // are complete.
    EXPECT_EQ(text(child<QLabel>(about.get(), "lblMemory")), QStringLiteral("可用内存："));
    EXPECT_EQ(text(child<QLabel>(about.get(), "lblOs")),
              QStringLiteral("操作系统："));  // the step after it was skipped
}

TEST_F(AboutTest, OpensCompleteEveryTimeFromThePopupMenu)
{
    form.createAboutF();  // as start-up does
    QPointer<TaboutF> first = form.aboutF();
    // The first round uses the dialog made in advance. It is gone afterwards and aboutF() is null,
    // so the second round passes only if the menu creates a new one.
    for (int round = 0; round < 2; ++round) {
        chooseAbout([&](TaboutF* about) {
            EXPECT_TRUE(about->isVisible());
            EXPECT_EQ(about->windowTitle(), QStringLiteral("关于 Qirelo按揭计算器"));
            EXPECT_EQ(text(child<QLabel>(about, "lblMemory")), QStringLiteral("可用内存：8,388,608 KB"));
            EXPECT_TRUE(text(child<QLabel>(about, "lblOs")).startsWith(QStringLiteral("操作系统：Windows NT\n")));
            pressEnter(about);
        });
        EXPECT_TRUE(first.isNull()) << "the closed dialog frees itself";
        EXPECT_EQ(form.aboutF(), nullptr);
    }
}

TEST_F(AboutTest, MainWindowTakesNoInputMeanwhile)
{
    for (int i = 1; i <= 4; ++i)
        edit(form, i)->setText(QStringList({"5000", "100", "7", "240"})[i - 1]);
    QWidget* button = form.findChild<QWidget*>(QStringLiteral("Button1"));
    chooseAbout([&](TaboutF* about) {
        // Sent through the main window, where Qt applies the modal block; a click delivered
        // straight to the button widget could get past it.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&form, button->rect().center()));
        EXPECT_TRUE(edit(form, 5)->text().isEmpty());
        pressEnter(about);
    });
    // The same click once more, now expected to work: 5000 × 100 = 500000.00. Without it, a click
    // that simply missed the button would pass the check above.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&form, button->rect().center()));
    EXPECT_EQ(edit(form, 5)->text(), QStringLiteral("500000.00"));
}

// While a modal dialog blocks the main window, a screen reader hears the
// window disabled and the dialog modal; afterwards the window is enabled.
TEST_F(AboutTest, ScreenReadersHearTheBlockedWindow)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    const auto blocked = [&](QWidget* dialog) {
        EXPECT_TRUE(window->state().disabled) << dialog->windowTitle().toStdString();
        QAccessibleInterface* modal = QAccessible::queryAccessibleInterface(dialog);
        EXPECT_EQ(modal->role(), QAccessible::Dialog);
        EXPECT_TRUE(modal->state().modal);
        EXPECT_FALSE(modal->state().disabled);
    };
    chooseAbout([&](TaboutF* about) {
        blocked(about);
        pressEnter(about);
    });
    EXPECT_FALSE(window->state().disabled);
    // The loan boxes were never filled in here, so the button answers with a notice, a second kind
    // of modal dialog to check.
    const auto notice =
        withModal([&] { QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton); },
                  [&](QWidget* dialog) {
                      blocked(dialog);
                      pressEnter(dialog);
                  });
    ASSERT_TRUE(notice);
    EXPECT_FALSE(window->state().disabled);
}

// Where a key typed in the dialog goes: its focus, or the dialog itself.
QWidget* focused(QWidget* dialog)
{
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

// How the dialog can be closed, and what the modal call returns.
struct CloseCase {
    const char* how;
    std::function<void(TaboutF*)> act;
    // False for a way that must leave the dialog open; the test then closes it by its button.
    bool closes;
};

class AboutCloseTest : public AboutTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloseTest, ModalResult)
{
    // Allocated without an owner in the test because the dialog deletes itself once closed; the
    // QPointer turns null when that happens.
    QPointer<TaboutF> about = new TaboutF(os, &form);
    int result = -1;
    bool stillOpen = false;
    withModal([&] { result = about->ShowModal(); },
              [&](QWidget*) {
                  // Keys go to the active dialog's focus: on a loaded machine
                  // the dialog may be shown before it is active.
                  QApplication::setActiveWindow(about);
                  // This wait and the one for closing get half of kModalLimitMs each, so together
                  // they stay within it.
                  EXPECT_TRUE(QTest::qWaitForWindowActive(about, kModalLimitMs / 2)) << GetParam().how;
                  GetParam().act(about);
                  // A way that closes it is waited for, however long a loaded
                  // machine takes (Enter presses the button with a short
                  // animation); one that does not leaves it open once its key
                  // is handled, which is at once.
                  if (GetParam().closes) {
                      // If the dialog fails to close, the fallback notes it and presses the
                      // button, so that ShowModal returns and the test reports a failure instead
                      // of hanging.
                      ifStillOpenAfter(about, kModalLimitMs / 2, [&] {
                          stillOpen = true;
                          child<QPushButton>(about, "BitBtn1")->click();
                      });
                  } else if (about && about->isVisible()) {
                      stillOpen = true;
                      child<QPushButton>(about, "BitBtn1")->click();
                  }
              });
    EXPECT_EQ(stillOpen, !GetParam().closes) << GetParam().how;
    // Holds for Esc as well, since there the button ends the dialog in the end.
    EXPECT_EQ(result, TaboutF::kModalResult) << GetParam().how;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull()) << GetParam().how;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ways, AboutCloseTest, testing::Values(
    CloseCase{"Enter", [](TaboutF* d) { QTest::keyClick(focused(d), Qt::Key_Return); }, true},
    CloseCase{"Alt+O", [](TaboutF* d) { QTest::keyClick(focused(d), Qt::Key_O, Qt::AltModifier); }, true},
    CloseCase{"click", [](TaboutF* d) { QTest::mouseClick(child<QPushButton>(d, "BitBtn1"), Qt::LeftButton); }, true},
    CloseCase{"title bar", [](TaboutF* d) { d->close(); }, true},
    CloseCase{"Esc", [](TaboutF* d) { QTest::keyClick(focused(d), Qt::Key_Escape); }, false}));
// clang-format on

struct PlacementCase {
    QPoint mainAt;
    // Expected top-left corner on the screen. From (100, 80) the centred place is (100 + 42, 80 +
    // 129) = (142, 209); from (−300, −200) it would be (−258, −71), which is off the desktop and
    // becomes (0, 0).
    QPoint aboutAt;
};

class AboutPlacementTest : public AboutTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(AboutPlacementTest, CentredOverTheMainWindowButOnTheDesktop)
{
    form.move(GetParam().mainAt);
    // Kept outside the lambda because the dialog no longer exists when the position is compared.
    QPoint at;
    chooseAbout([&](TaboutF* about) {
        at = about->frameGeometry().topLeft();
        child<QPushButton>(about, "BitBtn1")->click();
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
    QElapsedTimer resting;
    // Started before the mouse moves, so the measured time can only be longer than the tool tip's
    // delay, never shorter.
    resting.start();
    QTest::mouseMove(about.windowHandle(), child<QPushButton>(about, "BitBtn1")->geometry().center());
    // A precise timer never fires early: the lower bound holds on any machine.
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_GE(resting.elapsed(), 500);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("退出关于说明"));
    // The 10000 ms only bound the wait. The same clock keeps running, so the check below covers
    // delay and display together: 500 + 2375 = 2875 ms at least.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 10000));
    // Hidden by the tool tip's own timer, started as it showed: a coarse
    // one, which may fire up to 5 % early.
    EXPECT_GE(resting.elapsed(), 500 + 2500 * 95 / 100);
}

}  // namespace
