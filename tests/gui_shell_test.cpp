// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextEdit>

#include "gui/shell/application.h"
#include "gui/shell/dialogs.h"
#include "gui/shell/stylemanager.h"
#include "gui_support.h"

namespace {

// Checks the shell's visible texts and dialogs: titles made from executable paths, error report
// wording, style lookup and parsing, message box layout and the icon files. The pure text
// functions run from tables of input and expected output. Tests that open a modal dialog pass the
// opening call to withModal, whose timer reads and answers the dialog while that call is still
// blocked in it. They then compare the returned snapshot, since the dialog itself has already been
// answered by that time.
struct TitleCase {
    const char* path;
    const char* title;
};

class TitleTest : public testing::TestWithParam<TitleCase> {};

// The expected titles drop the directory, cut the file name at its first dot, keep the first
// character as it is and lower the rest. So "qIRELO.bin.old" gives "qirelo", and the dot in
// "/x.y/Calc" cuts nothing because it belongs to the directory.
TEST_P(TitleTest, FromTheExecutableName)
{
    EXPECT_EQ(titleFromExecutable(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().title));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, TitleTest, testing::Values(
    TitleCase{"/usr/bin/Qirelo", "Qirelo"},
    TitleCase{"/opt/app/PROJECT1.EXE", "Project1"},
    TitleCase{"qIRELO.bin.old", "qirelo"},
    TitleCase{"/x.y/Calc", "Calc"}));
// clang-format on

struct ReportCase {
    const char* message;
    const char* shown;
};

class ReportTextTest : public testing::TestWithParam<ReportCase> {};

// The last character's code decides: a stop is added only when it is greater than that of '.'
// (0x2E). '9' (0x39) and '错' get one, while '-' (0x2D), ')' (0x29) and '.' itself do not. An empty
// message stays empty.
TEST_P(ReportTextTest, FullStopAfterCharactersAboveIt)
{
    EXPECT_EQ(errorReportText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, ReportTextTest, testing::Values(
    ReportCase{"Floating point overflow", "Floating point overflow."},
    ReportCase{"'1.2.3' is not a valid floating point value", "'1.2.3' is not a valid floating point value."},
    ReportCase{"ends with a stop.", "ends with a stop."},
    ReportCase{"ends with a minus-", "ends with a minus-"},
    ReportCase{"size (x)", "size (x)"},
    ReportCase{"9", "9."},
    ReportCase{"出错", "出错."},
    ReportCase{"", ""}));
// clang-format on

TEST(ErrorReport, AnErrorEscapingAHandlerEndsInTheReport)
{
    // Turns true only if runGuarded returns normally, so it proves that the exception went no
    // further than the report.
    bool after = false;
    const auto seen = withModal([&] {
        runGuarded(nullptr, [] { throw std::runtime_error("Out of memory"); });
        after = true;
    });
    // Must be fatal: the checks below dereference the optional, which is empty when no dialog
    // appeared.
    ASSERT_TRUE(seen);
    EXPECT_TRUE(after);
    EXPECT_EQ(seen->text, QStringLiteral("Out of memory."));
    EXPECT_EQ(seen->caption, QCoreApplication::applicationName());
    EXPECT_EQ(seen->icon, DialogIcon::Error);
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("OK")});
}

TEST(Style, FoundByItsStoredNameInAnyCase)
{
    const auto style = findStyle(QStringLiteral("metropolis ui BLUE"));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->name, QString::fromLatin1(kMainStyle));
    EXPECT_FALSE(style->sheet.isEmpty());
    EXPECT_EQ(style->palette.color(QPalette::Highlight), QColor(0x19, 0x79, 0xca));
    // Only case is ignored; the blanks in the name count.
    EXPECT_FALSE(findStyle(QStringLiteral("METROPOLISUIBLUE")));
}

TEST(Style, NotFoundShowsTheErrorBoxAndKeepsGoing)
{
    const QString sheetBefore = qApp->styleSheet();
    // Starts as true so that the false expected below can only come from trySetStyle.
    bool applied = true;
    const auto seen = withModal([&] { applied = trySetStyle(QStringLiteral("Carbon")); });
    ASSERT_TRUE(seen);
    EXPECT_FALSE(applied);
    EXPECT_EQ(seen->caption, QStringLiteral("Error"));
    EXPECT_EQ(seen->text, QStringLiteral("Style 'Carbon' not found"));
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("&Close")});
    EXPECT_EQ(qApp->styleSheet(), sheetBefore);
}

TEST(Style, ParseNeedsAName)
{
    // A palette and a sheet without a Name line give no style at all.
    EXPECT_FALSE(parseStyle(QStringLiteral("[Palette]\nWindow=#ffffff\n[Sheet]\nQLabel{}")));
    // An unknown palette role does not fail the parse: Window is still read after it is met, along
    // with the sheet text.
    const auto style = parseStyle(
        QStringLiteral("Name=Plain\n[Palette]\nWindow=#102030\nNoSuchRole=#fff\n[Sheet]\nQLabel { color: red; }"));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->palette.color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(style->sheet, QStringLiteral("QLabel { color: red; }"));
}

TEST(Notice, WrapsAtHalfTheScreenWidth)
{
    const QString longText = QString(400, QChar(u'长'));
    MessageDialog dialog(nullptr, QStringLiteral("Confirm"), longText, DialogIcon::Question, {QStringLiteral("OK")}, 0);
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    const QWidget* text = dialog.findChild<QWidget*>(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->width(), half);
    // The lower bound shows that the text fills the width allowed before it wraps. On a screen
    // 1920 wide, half is 960 and the label must be 865 to 960 wide.
    EXPECT_GT(text->width(), half * 9 / 10);
    EXPECT_GT(text->height(), 3 * text->fontMetrics().height());
}

// A pasted text with no blanks: the box wraps it inside the "word", keeps
// itself on the screen and scrolls what does not fit, and still reports the
// whole text.
struct LongTextCase {
    int length;
    std::optional<bool> scrolls;  // nothing: depends on the screen's height
};

class LongTextTest : public testing::TestWithParam<LongTextCase> {};

TEST_P(LongTextTest, StaysOnTheScreen)
{
    const QString message =
        QStringLiteral("'%1' is not a valid floating point value").arg(QString(GetParam().length, u'9'));
    // This response replaces the default Enter, so it has to close the dialog itself. The geometry
    // is checked here because the dialog is still open and laid out.
    const auto seen = withModal([&] { showErrorReport(nullptr, message); },
                                [](QWidget* dialog) {
                                    const QRect screen = dialog->screen()->availableGeometry();
                                    EXPECT_TRUE(screen.contains(dialog->frameGeometry()))
                                        << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
                                    const auto* text = dialog->findChild<QTextEdit*>(QStringLiteral("text"));
                                    // The vertical scroll bar may come on top of the half-screen
                                    // limit for the text.
                                    EXPECT_LE(text->width(), dialog->screen()->geometry().width() / 2 +
                                                                 text->verticalScrollBar()->width());
                                    if (GetParam().scrolls) {
                                        EXPECT_EQ(text->verticalScrollBar()->maximum() > 0, *GetParam().scrolls);
                                    }
                                    // The icon stands at the left, inside the screen too.
                                    const auto* icon = dialog->findChild<QLabel*>(QStringLiteral("icon"));
                                    // The icon's position is relative to its parent, so it is
                                    // mapped to global coordinates, which the screen rectangle
                                    // uses.
                                    EXPECT_TRUE(screen.contains(QRect(icon->mapToGlobal(QPoint()), icon->size())));
                                    // Without this the dialog would stay open until withModal
                                    // closes it after kModalLimitMs.
                                    pressEnter(dialog);
                                });
    ASSERT_TRUE(seen);
    // The message ends in 'e', so the report adds a stop.
    EXPECT_EQ(seen->text, message + u'.');
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lengths, LongTextTest, testing::Values(
    LongTextCase{200, false},
    LongTextCase{5000, std::nullopt},
    LongTextCase{100000, true}));
// clang-format on

// Both icons come from the program's own flat drawings, at 100 % and at
// 200 % (QIcon picks the @2x file on a screen scaled to 200 %).
TEST(Notice, FlatIconsAtBothScales)
{
    for (const char* name : {":/icons/dialog-question", ":/icons/dialog-error"}) {
        // A missing or unreadable file gives a null pixmap of size 0x0, so the size check covers
        // loading too.
        EXPECT_EQ(QPixmap(QString::fromLatin1(name) + QStringLiteral(".png")).size(), QSize(32, 32)) << name;
        EXPECT_EQ(QPixmap(QString::fromLatin1(name) + QStringLiteral("@2x.png")).size(), QSize(64, 64)) << name;
    }
}

}  // namespace
