// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include "gui/Unit1.h"
#include "gui_support.h"

namespace {

// The character as Windows delivers it, whatever text the Qt
// platform plugin puts into the event.
struct DeliveredCase {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;
    int expected;  // -1: no character
};

class DeliveredCharTest : public testing::TestWithParam<DeliveredCase> {};

TEST_P(DeliveredCharTest, AsWindowsDeliversIt)
{
    const DeliveredCase& c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
    const std::optional<char16_t> ch = KeyPressFilter::deliveredChar(event);
    EXPECT_EQ(ch ? int(*ch) : -1, c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, DeliveredCharTest, testing::Values(
    DeliveredCase{Qt::Key_5, Qt::NoModifier, "5", '5'},
    DeliveredCase{Qt::Key_5, Qt::KeypadModifier, "5", '5'},
    DeliveredCase{Qt::Key_Period, Qt::NoModifier, ".", '.'},
    DeliveredCase{Qt::Key_A, Qt::ShiftModifier, "A", 'A'},
    DeliveredCase{Qt::Key_Space, Qt::NoModifier, " ", ' '},
    DeliveredCase{Qt::Key_Backspace, Qt::NoModifier, "\x08", 8},
    DeliveredCase{Qt::Key_Backspace, Qt::ControlModifier, "\x08", 127},  // xcb's text
    DeliveredCase{Qt::Key_Backspace, Qt::ControlModifier, "", 127},
    DeliveredCase{Qt::Key_Return, Qt::NoModifier, "\r", 13},
    DeliveredCase{Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
    DeliveredCase{Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
    DeliveredCase{Qt::Key_V, Qt::ControlModifier, "\x16", 22},  // xcb
    DeliveredCase{Qt::Key_V, Qt::ControlModifier, "v", 22},     // offscreen
    DeliveredCase{Qt::Key_A, Qt::ControlModifier, "a", 1},
    DeliveredCase{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a", 26},
    DeliveredCase{Qt::Key_Delete, Qt::NoModifier, "\x7f", -1},
    DeliveredCase{Qt::Key_Insert, Qt::ShiftModifier, "", -1},
    DeliveredCase{Qt::Key_Insert, Qt::ControlModifier, "", -1},
    DeliveredCase{Qt::Key_Left, Qt::NoModifier, "", -1},
    DeliveredCase{Qt::Key_Tab, Qt::NoModifier, "\t", -1},
    DeliveredCase{Qt::Key_A, Qt::AltModifier, "a", -1},
    DeliveredCase{Qt::Key_1, Qt::ControlModifier, "1", -1}));
// clang-format on

// One keystroke into a box: the text before, the key, the text after and
// whether it beeped.
struct KeystrokeCase {
    int box;
    const char* before;
    bool selectAll;
    char ch;  // a character key, or 0 to use key
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* after;
    int beeps;
};

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

class KeystrokeTest : public testing::TestWithParam<KeystrokeCase> {
protected:
    FakePlatform os;
    TForm1 form{os};
};

TEST_P(KeystrokeTest, FilterLetsThroughOrSwallowsWithBeep)
{
    const KeystrokeCase& c = GetParam();
    QGuiApplication::clipboard()->setText(QStringLiteral("777"));
    form.show();
    QLineEdit* box = edit(form, c.box);
    box->setFocus();
    box->setText(QString::fromUtf8(c.before));
    if (c.selectAll)
        box->selectAll();
    if (c.ch)
        QTest::keyClick(box, c.ch, c.mods);
    else
        QTest::keyClick(box, c.key, c.mods);
    EXPECT_EQ(box->text().toStdString(), c.after);
    EXPECT_EQ(os.beeps, std::vector<unsigned>(static_cast<std::size_t>(c.beeps), 1u));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, KeystrokeTest, testing::Values(
    // Digits everywhere; the full stop in price and area, a second time too.
    KeystrokeCase{2, "", false, '7', {}, None, "7", 0},
    KeystrokeCase{4, "12", false, '0', {}, None, "120", 0},
    KeystrokeCase{1, "12", false, '.', {}, None, "12.", 0},
    KeystrokeCase{2, "1.", false, '.', {}, None, "1..", 0},
    KeystrokeCase{3, "1", false, '.', {}, None, "1", 1},
    KeystrokeCase{4, "1", false, '.', {}, None, "1", 1},
    // Letters, blank, minus, comma: refused in every input box.
    KeystrokeCase{1, "", false, 'a', {}, None, "", 1},
    KeystrokeCase{2, "", false, ' ', {}, None, "", 1},
    KeystrokeCase{3, "", false, '-', {}, None, "", 1},
    KeystrokeCase{4, "", false, ',', {}, None, "", 1},
    // Backspace works in all four; Ctrl+Backspace is refused.
    KeystrokeCase{1, "12", false, 0, Qt::Key_Backspace, None, "1", 0},
    KeystrokeCase{2, "12", false, 0, Qt::Key_Backspace, None, "1", 0},
    KeystrokeCase{3, "12", false, 0, Qt::Key_Backspace, None, "1", 0},
    KeystrokeCase{4, "12", false, 0, Qt::Key_Backspace, None, "1", 0},
    KeystrokeCase{1, "12", false, 0, Qt::Key_Backspace, Ctrl, "12", 1},
    // Ctrl+H is backspace, in input and result boxes alike.
    KeystrokeCase{3, "12", false, 'h', {}, Ctrl, "1", 0},
    KeystrokeCase{2, "1.", true, 'h', {}, Ctrl, "", 0},
    KeystrokeCase{9, "ab", false, 'h', {}, Ctrl, "a", 0},
    // Shortcuts that arrive as control characters beep and do nothing.
    KeystrokeCase{1, "12", false, 'v', {}, Ctrl, "12", 1},
    KeystrokeCase{2, "12", true, 'x', {}, Ctrl, "12", 1},
    KeystrokeCase{3, "12", false, 'a', {}, Ctrl, "12", 1},
    KeystrokeCase{4, "12", true, 'c', {}, Ctrl, "12", 1},
    KeystrokeCase{1, "12", false, 'z', {}, Ctrl, "12", 1},
    KeystrokeCase{1, "12", false, 0, Qt::Key_Return, None, "12", 1},
    KeystrokeCase{4, "12", false, 0, Qt::Key_Enter, Qt::KeypadModifier, "12", 1},
    KeystrokeCase{2, "12", false, 0, Qt::Key_Escape, None, "12", 1},
    // Keys without a character bypass the filter: the paste path stays open.
    KeystrokeCase{3, "12", false, 0, Qt::Key_Insert, Shift, "12777", 0},
    KeystrokeCase{1, "12", true, 0, Qt::Key_Delete, Shift, "", 0},
    KeystrokeCase{2, "12", true, 0, Qt::Key_Delete, None, "", 0},
    KeystrokeCase{4, "12", false, 0, Qt::Key_Left, None, "12", 0},
    KeystrokeCase{4, "12", false, 0, Qt::Key_Home, None, "12", 0},
    // The result boxes have no filter.
    KeystrokeCase{5, "", false, 'a', {}, None, "a", 0},
    KeystrokeCase{18, "1", false, 'v', {}, Ctrl, "1777", 0}));
// clang-format on

TEST_F(KeystrokeTest, CopyWithCtrlInsertStillWorks)
{
    form.show();
    QLineEdit* box = edit(form, 2);
    box->setText(QStringLiteral("66.6"));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Insert, Ctrl);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("66.6"));
    EXPECT_TRUE(os.beeps.empty());
}

}  // namespace
