// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include "gui/Unit1.h"
#include "gui/shell/habits.h"
#include "gui/shell/stylemanager.h"
#include "gui_support.h"

namespace {

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void type(const QStringList& inputs)
    {
        for (int i = 0; i < inputs.size(); ++i) {
            QLineEdit* box = edit(form, i + 1);
            box->clear();
            QTest::keyClicks(box, inputs[i]);
        }
    }

    template <typename T = QWidget>
    T* child(const char* name)
    {
        return ::child<T>(form, QString::fromLatin1(name));
    }

    QStringList texts(std::initializer_list<int> boxes)
    {
        QStringList out;
        for (int b : boxes)
            out << edit(form, b)->text();
        return out;
    }

    // A right-click as the window system delivers it, so that the window
    // turns it into a context-menu event itself.
    void rightClick(QWidget* target, QPoint at)
    {
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, target->mapTo(&form, at));
    }
    void rightClick(QWidget* target) { rightClick(target, target->rect().center()); }

    std::optional<SeenDialog> click(const char* button)
    {
        return withModal([&] { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); });
    }

    FakePlatform os;
    TForm1 form{os};
};

TEST_F(MainWindowTest, WindowFrame)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Qirelo房贷按揭计算器"));
    EXPECT_EQ(form.size(), QSize(545, 527));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form.windowIconText(), QCoreApplication::applicationName());
    // "MS Sans Serif", 8 point: 11 pixels at 96 dpi, from a CJK font where it is missing.
    EXPECT_EQ(form.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(QFontInfo(edit(form, 1)->font()).pixelSize(), 11);
    EXPECT_TRUE(
        QFontDatabase::writingSystems(QFontInfo(form.font()).family()).contains(QFontDatabase::SimplifiedChinese));
    for (int i = 1; i <= 18; ++i) {
        EXPECT_TRUE(edit(form, i)->text().isEmpty());
        EXPECT_FALSE(edit(form, i)->isReadOnly());
        EXPECT_GE(edit(form, i)->maxLength(), 1 << 30) << i;
        EXPECT_FALSE(edit(form, i)->accessibleName().isEmpty()) << i;
    }
}

TEST_F(MainWindowTest, EveryCaptionFitsItsLabel)
{
    for (QLabel* label : form.findChildren<QLabel*>())
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->objectName().toStdString();
}

TEST_F(MainWindowTest, BothPlansOnScreen)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(click("Button1"));
    EXPECT_EQ(texts({5, 6, 7, 8, 9, 10}),
              QStringList({"500000.00", "350000.00", "150000.00", "2317.59", "206220.64", "706220.64"}));
    EXPECT_FALSE(click("Button2"));
    EXPECT_EQ(texts({11, 12, 13, 14, 15, 16, 17, 18}), QStringList({"500000.00", "350000.00", "150000.00", "177135.00",
                                                                    "677135.00", "2928.33", "1464.46", "6.12"}));
    EXPECT_EQ(form.loanInputs().Periods, 240);
}

// A figure wider than its box shows its leading digits, as a Windows edit
// box does; what the user pastes stays as pasted.
TEST_F(MainWindowTest, LongResultShowsItsStart)
{
    type({"999999999", "999999999", "9", "1"});
    EXPECT_FALSE(click("Button1"));
    QLineEdit* total = edit(form, 5);
    EXPECT_EQ(total->text(), QStringLiteral("999999998000000000.00"));
    EXPECT_GT(total->fontMetrics().horizontalAdvance(total->text()), total->width());
    EXPECT_EQ(total->cursorPosition(), 0);
    const QRect firstCharacter = total->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_GE(firstCharacter.left(), 0);
    EXPECT_LT(firstCharacter.left(), total->width() / 4);

    QGuiApplication::clipboard()->setText(QStringLiteral("12345678901234567890"));
    QLineEdit* price = edit(form, 1);
    price->clear();
    price->setFocus();
    QTest::keyClick(price, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(price->cursorPosition(), 20);
}

struct NoticeCase {
    QStringList inputs;
    const char* button;
    const char* notice;
};

class NoticeTest : public MainWindowTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeTest, ShowsTheFirstFailedCheckAndWritesNothing)
{
    const NoticeCase& c = GetParam();
    type(c.inputs);
    edit(form, 5)->setText(QStringLiteral("old"));
    edit(form, 11)->setText(QStringLiteral("old"));
    const std::optional<SeenDialog> seen = click(c.button);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->className, QStringLiteral("MessageDialog"));
    EXPECT_EQ(seen->caption, QStringLiteral("Confirm"));
    EXPECT_EQ(seen->text, QString::fromUtf8(c.notice));
    EXPECT_EQ(seen->icon, DialogIcon::Question);
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(seen->firstIsDefault);
    EXPECT_EQ(edit(form, 5)->text(), QStringLiteral("old"));
    EXPECT_EQ(edit(form, 11)->text(), QStringLiteral("old"));
    EXPECT_TRUE(os.beeps.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Checks, NoticeTest, testing::Values(
    NoticeCase{{"", "", "", ""}, "Button1", calc::kNoUnitPrice},
    NoticeCase{{"5000", "", "", ""}, "Button2", calc::kNoArea},
    NoticeCase{{"5000", "100", "", "240"}, "Button1", calc::kNoRatio},
    NoticeCase{{"5000", "100", "10", "240"}, "Button2", calc::kRatioTooLarge},
    NoticeCase{{"5000", "100", "7", ""}, "Button1", calc::kNoPeriods}));
// clang-format on

TEST_F(MainWindowTest, NoticeClosesWithEsc)
{
    const auto seen = withModal([&] { QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton); },
                                [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

struct ErrorCase {
    QStringList inputs;
    const char* button;
    std::vector<int> written;
    std::vector<int> kept;
    const char* report;
};

class ErrorReportTest : public MainWindowTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorReportTest, KeepsTheBoxesWrittenBeforeTheError)
{
    const ErrorCase& c = GetParam();
    type(c.inputs);
    for (int box = 5; box <= 18; ++box)
        edit(form, box)->setText(QStringLiteral("old"));
    const std::optional<SeenDialog> seen = click(c.button);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->caption, QCoreApplication::applicationName());
    EXPECT_EQ(seen->text, QString::fromUtf8(c.report));
    EXPECT_EQ(seen->icon, DialogIcon::Error);
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("OK")});
    for (int box : c.written)
        EXPECT_NE(edit(form, box)->text(), QStringLiteral("old")) << box;
    for (int box : c.kept)
        EXPECT_EQ(edit(form, box)->text(), QStringLiteral("old")) << box;
    // The window goes on: the next calculation works.
    type({"5000", "100", "7", "12"});
    EXPECT_FALSE(click(c.button));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Errors, ErrorReportTest, testing::Values(
    ErrorCase{{"5000", "100", "7", "0"}, "Button1", {5, 6, 7}, {8, 9, 10}, "Floating point division by zero."},
    ErrorCase{{"5000", "100", "7", "0"}, "Button2", {11, 12, 13}, {14, 15, 16, 17, 18},
              "Floating point division by zero."},
    ErrorCase{{"5000", "100", "0", "0"}, "Button2", {11, 12, 13}, {14, 15, 16, 17, 18},
              "Invalid floating point operation."},
    ErrorCase{{"1.2.3", "100", "7", "12"}, "Button1", {}, {5, 6, 7, 8, 9, 10},
              "'1.2.3' is not a valid floating point value."}));
// clang-format on

TEST_F(MainWindowTest, EnterInAnInputBoxStartsNoCalculation)
{
    type({"5000", "100", "7", "240"});
    const auto seen = withModal([&] { QTest::keyClick(edit(form, 4), Qt::Key_Return); });
    EXPECT_FALSE(seen);
    EXPECT_TRUE(edit(form, 5)->text().isEmpty());
    EXPECT_EQ(os.beeps, std::vector<unsigned>{1});
}

TEST_F(MainWindowTest, PasteFromTheBoxMenuBypassesTheFilter)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("12a"));
    QLineEdit* box = edit(form, 3);
    rightClick(box);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu, popupMenu(form));
    EXPECT_EQ(QApplication::focusWidget(), box);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().remove(u'&').startsWith(QStringLiteral("粘贴")))
            paste = a;
    ASSERT_NE(paste, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    EXPECT_EQ(box->text(), QStringLiteral("12a"));
    EXPECT_TRUE(os.beeps.empty());
}

// Where a right-click opens the window's menu, and where the box's own.
struct RightClickCase {
    const char* widget;
    bool windowMenu;
};

class RightClickTest : public MainWindowTest, public testing::WithParamInterface<RightClickCase> {};

TEST_P(RightClickTest, OpensTheRightMenuAtThePointer)
{
    QWidget* target = GetParam().widget[0] ? child(GetParam().widget) : &form;
    ASSERT_NE(target, nullptr);
    const QPoint at = GetParam().widget[0] ? target->rect().center() : QPoint(4, 520);
    edit(form, 3)->setFocus();
    rightClick(target, at);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu == popupMenu(form), GetParam().windowMenu);
    if (GetParam().windowMenu) {
        EXPECT_EQ(menu->pos(), target->mapToGlobal(at));
        // A right-click takes no focus, from a push button neither.
        EXPECT_EQ(QApplication::focusWidget(), edit(form, 3));
    } else {
        EXPECT_EQ(QApplication::focusWidget(), target);
    }
    menu->close();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Targets, RightClickTest, testing::Values(
    RightClickCase{"", true},
    RightClickCase{"Label1", true},
    RightClickCase{"Label2", true},
    RightClickCase{"Label28", true},
    RightClickCase{"GroupBox1", true},
    RightClickCase{"Button2", true},
    RightClickCase{"Edit1", false},
    RightClickCase{"Edit5", false},
    RightClickCase{"Edit18", false}));
// clang-format on

// Shift+F10 opens the context menu of the focused control, as the Menu key
// does: a box's edit menu, else the window's menu.
struct ShiftF10Case {
    const char* focused;
    bool windowMenu;
};

class ShiftF10Test : public MainWindowTest, public testing::WithParamInterface<ShiftF10Case> {};

TEST_P(ShiftF10Test, OpensTheFocusedControlsMenu)
{
    QWidget* target = child(GetParam().focused);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu == popupMenu(form), GetParam().windowMenu);
    menu->close();
    EXPECT_TRUE(os.beeps.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Targets, ShiftF10Test, testing::Values(
    ShiftF10Case{"Edit2", false},
    ShiftF10Case{"Edit12", false},
    ShiftF10Case{"Button1", true}));
// clang-format on

// The edit boxes' own menu is the system's edit menu, without redo and
// without shortcut hints, in Chinese as every text of the program is,
// whatever the system's language (the tests run under the C locale too).
TEST_F(MainWindowTest, EditMenuIsChineseWhateverTheSystemsLanguage)
{
    QLineEdit* box = edit(form, 2);
    box->setText(QStringLiteral("66.6"));
    rightClick(box);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* a : menu->actions()) {
        EXPECT_FALSE(a->text().contains(u'\t')) << a->text().toStdString();
        EXPECT_TRUE(a->shortcut().isEmpty());
        // The mnemonic, "&U" or "(&U)", is not part of the caption.
        items << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))));
    }
    EXPECT_EQ(items, (QStringList{"撤消", "-", "剪切", "复制", "粘贴", "删除", "-", "全选"}));
    menu->close();
}

// 还款明细 has keys that work anywhere in the window, the input boxes
// included (their key filter does not beep on them); the menu shows them.
TEST_F(MainWindowTest, TheScheduleOpensFromTheKeyboard)
{
    for (int i = 1; i <= 4; ++i)
        edit(form, i)->setText(QStringList{"5000", "100", "7", "240"}[i - 1]);
    QLineEdit* box = edit(form, 3);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_M, Qt::ControlModifier);
    auto* schedule = form.findChild<QWidget*>(QStringLiteral("scheduleF"));
    ASSERT_NE(schedule, nullptr);
    EXPECT_TRUE(schedule->isVisible());
    EXPECT_TRUE(os.beeps.empty());
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    QAction* item = nullptr;
    for (QAction* a : popupMenu(form)->actions())
        if (a->text() == QStringLiteral("还款明细…"))
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+M"));
    schedule->close();
}

// Which items the edit menu offers depends on the box, as on Windows.
TEST_F(MainWindowTest, EditMenuItemsFollowTheBox)
{
    QGuiApplication::clipboard()->clear();
    QLineEdit* box = edit(form, 6);
    box->setText(QStringLiteral("350000.00"));
    box->setSelection(0, 3);
    rightClick(box, box->rect().center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList enabled;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
            enabled << a->objectName();
    menu->close();
    // The click kept the selection: cut, copy, delete and select all; nothing to undo or paste.
    EXPECT_EQ(enabled, QStringList({"cut", "copy", "delete", "selectAll"}));
}

TEST_F(MainWindowTest, PopupMenuItems)
{
    QStringList items;
    for (QAction* a : popupMenu(form)->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, QStringList({"关于", "还款明细…", "购房成本…", "打开方案…", "最近打开", "-", "退出"}));
}

TEST_F(MainWindowTest, QuitFromThePopupMenuEndsTheLoop)
{
    QTimer::singleShot(0, [&] {
        rightClick(child("Label1"));
        QMenu* menu = popupMenu(form);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().back()).center());
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // never hang
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form.isVisible());
}

// What a screen reader finds: every box named by its label and unit, the
// buttons by their captions.
void collect(QAccessibleInterface* node, QAccessible::Role role, QStringList& names)
{
    if (!node)
        return;
    if (node->role() == role)
        names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), role, names);
}

TEST_F(MainWindowTest, AccessibleTree)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Qirelo房贷按揭计算器"));
    EXPECT_FALSE(window->state().disabled);
    QStringList boxes;
    collect(window, QAccessible::EditableText, boxes);
    EXPECT_EQ(boxes, QStringList({"等额法 房款总额（元）", "等额法 贷款总额（元）", "等额法 首期付款（元）",
                                  "等额法 月均付款（元）", "等额法 利息总额（元）", "等额法 还款总额（元）",
                                  "递减法 房款总额（元）", "递减法 贷款总额（元）", "递减法 首期付款（元）",
                                  "递减法 第一个月（元）", "递减法 最后一月（元）", "递减法 每月递减（元）",
                                  "递减法 利息总额（元）", "递减法 还款总额（元）", "单价（元/平方米）",
                                  "面积（平方米）", "按揭成数（成）", "按揭期数（期）"}));
    QStringList buttons;
    collect(window, QAccessible::Button, buttons);
    EXPECT_EQ(buttons, QStringList({"等额法", "递减法"}));
}

TEST_F(MainWindowTest, TabOrder)
{
    edit(form, 1)->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",   "Edit6",   "Edit7",
                                    "Edit8",  "Edit9",  "Edit10", "Edit11", "Edit12",  "Edit13",  "Edit14",
                                    "Edit15", "Edit16", "Edit17", "Edit18", "Button1", "Button2", "Edit1"}));
    EXPECT_TRUE(os.beeps.empty());
}

TEST_F(MainWindowTest, LocaleChangeIsFollowed)
{
    form.setLocale(QLocale(QLocale::German, QLocale::Germany));
    for (int i = 1; i <= 4; ++i)
        edit(form, i)->setText(QStringList({"8888,88", "89,5", "7", "240"})[i - 1]);
    EXPECT_FALSE(click("Button1"));
    EXPECT_EQ(texts({5, 6, 7, 8}), QStringList({"795554,76", "556000,00", "239554,76", "3681,65"}));
}

}  // namespace
