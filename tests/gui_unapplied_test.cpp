// SPDX-License-Identifier: GPL-3.0-or-later
// When the panel and the figures part: the figures say so until 应用 or a
// revert; what is applied is what a new loan, a reopened window and 加入对比
// take; a rate that looks like a slip is asked about; the panel folds away.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>

#include "gui/scenariostore.h"
#include "gui/schedule/comparewindow.h"
#include "gui/schedule/rowview.h"
#include "gui_schedule_fixtures.h"
#include "gui_support.h"

namespace {

const QString kMark = QStringLiteral("方案已修改，尚未应用");

class UnappliedTest : public SchemeTest {
protected:
    // A 方案 applied: 年利率 4.9 with one prepayment.
    void applyOffer()
    {
        type({"5000", "100", "7", "240"});
        EXPECT_FALSE(chooseSchedule());
        chooseRate(1);
        typeInto(field("AnnualRateEdit"), QStringLiteral("4.9"));
        addPrepayment(QStringLiteral("12"), QStringLiteral("50000"));
        EXPECT_FALSE(apply());
    }
    bool marked() const { return label("UnappliedMark")->isVisible() && summary().startsWith(kMark + u'。'); }
    bool unmarked() const { return !label("UnappliedMark")->isVisible() && !summary().contains(kMark); }
    // Answers a question by the button captioned answer.
    static std::function<void(QWidget*)> answer(const QString& caption)
    {
        return [caption](QWidget* box) {
            for (QPushButton* b : qobject_cast<MessageDialog*>(box)->buttons())
                if (b->text() == caption)
                    QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    CompareWindow* comparison() const { return window()->findChild<CompareWindow*>(); }
    QString comparedName(int column) const
    {
        return child<QTableWidget>(comparison(), QStringLiteral("CompareTable"))->horizontalHeaderItem(column)->text();
    }
};

// A refused 应用 keeps the last applied figures, marked; so does an edit
// not applied; a revert takes the mark away.
TEST_F(UnappliedTest, TheFiguresSayWhenThePanelDiffers)
{
    applyOffer();
    EXPECT_TRUE(unmarked()) << summary().toStdString();
    const QString firstRow = cell("EqualTable", 0, 1);
    const int rows = table("EqualTable")->model()->rowCount();
    typeInto(rowField("PrepaymentPeriod"), QStringLiteral("abc"));
    EXPECT_TRUE(marked()) << summary().toStdString();
    EXPECT_EQ(label("UnappliedMark")->accessibleName(), kMark);
    const auto seen = apply();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(marked());
    EXPECT_EQ(cell("EqualTable", 0, 1), firstRow);
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), rows);
    typeInto(rowField("PrepaymentPeriod"), QStringLiteral("12"));
    EXPECT_TRUE(unmarked());
    // A box unticked, not applied: the dates stay, marked.
    press(control<QCheckBox>("FirstMonthCheck"));
    EXPECT_TRUE(marked());
    press(control<QCheckBox>("FirstMonthCheck"));
    EXPECT_TRUE(unmarked());
}

// With fresh settings the window opens with nothing to apply: no mark.
TEST_F(UnappliedTest, AFreshWindowIsNotMarked)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    EXPECT_TRUE(unmarked()) << summary().toStdString();
    // 恢复默认 changes nothing here, and leaves no mark either.
    QTest::mouseClick(control("ResetButton"), Qt::LeftButton);
    EXPECT_TRUE(unmarked()) << summary().toStdString();
}

// Closing with an edit not applied keeps it, unapplied: the reopened window
// shows the applied figures, the edit in the panel, marked; the name stays.
TEST_F(UnappliedTest, AnEditNotAppliedIsNeverAppliedByReopening)
{
    applyOffer();
    window()->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("招行"));
    const QString applied = cell("EqualTable", 0, 1);
    typeInto(field("AnnualRateEdit"), QStringLiteral("3.9"));
    QTest::mouseClick(control("CloseButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window(), nullptr);
    EXPECT_FALSE(chooseSchedule());
    EXPECT_EQ(field("AnnualRateEdit")->text(), QStringLiteral("3.9"));
    EXPECT_EQ(window()->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->text(), QStringLiteral("招行"));
    EXPECT_EQ(cell("EqualTable", 0, 1), applied);
    EXPECT_TRUE(marked()) << summary().toStdString();
    // 应用 now applies it.
    EXPECT_FALSE(apply());
    EXPECT_NE(cell("EqualTable", 0, 1), applied);
    EXPECT_TRUE(unmarked());
}

// 加入对比 with the panel edited asks which: the applied one, the edit
// applied first, or neither.
TEST_F(UnappliedTest, AddingAnEditedPlanAsksWhich)
{
    applyOffer();
    window()->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("甲"));
    typeInto(field("AnnualRateEdit"), QStringLiteral("3.9"));
    const auto add = [&](const QString& caption) {
        return withModal([&] { QTest::mouseClick(control("AddToComparisonButton"), Qt::LeftButton); }, answer(caption));
    };
    const auto asked = add(QStringLiteral("取消"));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->buttons,
              (QStringList{QStringLiteral("应用并加入"), QStringLiteral("加入已应用的"), QStringLiteral("取消")}));
    EXPECT_EQ(comparison(), nullptr);
    EXPECT_TRUE(add(QStringLiteral("加入已应用的")));
    ASSERT_NE(comparison(), nullptr);
    EXPECT_EQ(comparison()->count(), 1);
    EXPECT_TRUE(marked()) << "still not applied";
    EXPECT_TRUE(add(QStringLiteral("应用并加入")));
    EXPECT_EQ(comparison()->count(), 2);
    EXPECT_TRUE(unmarked());
    // Applied, nothing is asked.
    window()->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("乙"));
    typeInto(field("AnnualRateEdit"), QStringLiteral("4.1"));
    EXPECT_FALSE(apply());
    EXPECT_FALSE(withModal([&] { QTest::mouseClick(control("AddToComparisonButton"), Qt::LeftButton); }));
    EXPECT_EQ(comparison()->count(), 3);
    EXPECT_EQ(comparedName(2), QStringLiteral("乙"));
}

// A rate above 20 % is asked about before it is applied; a rate change's
// rate that now means another rate is said.
TEST_F(UnappliedTest, ARateLikeASlipIsAskedAbout)
{
    applyOffer();
    const QString applied = cell("EqualTable", 0, 1);
    typeInto(field("AnnualRateEdit"), QStringLiteral("35"));
    const auto asked =
        withModal([&] { QTest::mouseClick(control("ApplyButton"), Qt::LeftButton); }, answer(QStringLiteral("取消")));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->text, QStringLiteral("请确认利率：35%"));
    EXPECT_EQ(cell("EqualTable", 0, 1), applied);
    EXPECT_TRUE(
        withModal([&] { QTest::mouseClick(control("ApplyButton"), Qt::LeftButton); }, answer(QStringLiteral("应用"))));
    EXPECT_NE(cell("EqualTable", 0, 1), applied);
    EXPECT_TRUE(unmarked());
    // Applied once, it is not asked again.
    EXPECT_FALSE(apply());

    chooseLpr(QStringLiteral("3.5"), QStringLiteral("-30"));
    QTest::mouseClick(control("AddRateChangeButton"), Qt::LeftButton);
    typeInto(rowField("RateChangeStart"), QStringLiteral("25"));
    typeInto(rowField("RateChangeRate"), QStringLiteral("3.3"));
    const auto said = withModal([&] { chooseRate(1); });
    ASSERT_TRUE(said);
    EXPECT_EQ(said->icon, DialogIcon::Information);
    EXPECT_EQ(said->caption, QStringLiteral("提示"));
    EXPECT_EQ(said->text, QStringLiteral("第1次利率调整的“3.3”原是LPR，现在是年利率，请检查"));
    EXPECT_EQ(rowCell("RateChangeRate").text, QStringLiteral("3.3"));
}

// The panel folds away for the table, and stays folded in the next window;
// a refusal unfolds it to show the field.
TEST_F(UnappliedTest, ThePanelFoldsAwayAndStaysSo)
{
    applyOffer();
    auto* scroll = child<QWidget>(window(), QStringLiteral("PanelScroll"));
    const int tableWidth = table("EqualTable")->width();
    press(control("PanelToggle"));
    EXPECT_FALSE(scroll->isVisible());
    EXPECT_EQ(control("PanelToggle")->text(), QStringLiteral("展开方案"));
    QCoreApplication::processEvents();
    EXPECT_GT(table("EqualTable")->width(), tableWidth);
    window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chooseSchedule());
    EXPECT_FALSE(child<QWidget>(window(), QStringLiteral("PanelScroll"))->isVisible());
    EXPECT_TRUE(panelFolded());
    // A 方案 the new loan refuses shows its field.
    type({"5000", "100", "7", "6"});
    EXPECT_TRUE(chooseSchedule());
    EXPECT_TRUE(child<QWidget>(window(), QStringLiteral("PanelScroll"))->isVisible());
    EXPECT_EQ(focusAt(), QStringLiteral("PrepaymentPeriod/0"));
}

}  // namespace

namespace {

class SmallerTest : public UnappliedTest {
protected:
    QChart* chart(int i) const { return window()->findChildren<QChartView*>()[i]->chart(); }
    double xMax(int i) const { return static_cast<QValueAxis*>(chart(i)->axes(Qt::Horizontal).front())->max(); }
};

// Charts with nothing to draw show no made-up axes; each 方案 gets its own
// range, a one-period loan too.
TEST_F(SmallerTest, ChartsDrawOnlyWhatIsThere)
{
    type({"5000", "100", "7", "12"});
    EXPECT_FALSE(chooseSchedule());
    EXPECT_EQ(xMax(0), 12);
    type({"5000", "100", "7", "6"});
    EXPECT_FALSE(chooseSchedule());
    EXPECT_EQ(xMax(0), 6);
    EXPECT_EQ(xMax(1), 6);
    // Refused: nothing drawn, and said in the title.
    addPrepayment(QStringLiteral("12"), QStringLiteral("1000"));
    EXPECT_TRUE(withModal([&] { QTest::mouseClick(control("ResetButton"), Qt::LeftButton); }) == std::nullopt);
    type({"5000", "100", "7", "1"});
    EXPECT_FALSE(chooseSchedule());
    EXPECT_TRUE(chart(0)->axes(Qt::Horizontal).front()->isVisible()) << "one period is drawn";
    EXPECT_GT(xMax(0), 1);
    type({"5000", "100", "7", "0"});
    EXPECT_FALSE(chooseSchedule());
    for (int i = 0; i < 2; ++i) {
        for (QAbstractAxis* axis : chart(i)->axes())
            EXPECT_FALSE(axis->isVisible());
        EXPECT_TRUE(chart(i)->title().endsWith(QStringLiteral("（没有可画的明细）")))
            << chart(i)->title().toStdString();
    }
}

// Every date field takes the years the files and the checks take, and says
// which; a file outside them is refused, not moved into them.
TEST_F(SmallerTest, DatesTakeOneRangeSaid)
{
    type({"5000", "100", "7", "12"});
    EXPECT_FALSE(chooseSchedule());
    auto* month = control<QDateEdit>("FirstMonthEdit");
    EXPECT_EQ(month->minimumDate(), QDate(1990, 1, 1));
    EXPECT_EQ(month->maximumDate(), QDate(2100, 12, 31));
    EXPECT_EQ(month->accessibleDescription(), QStringLiteral("1990年到2100年之间"));
    // The typed dates say the forms they take too.
    for (const char* name : {"LoanDateEdit", "FirstDueEdit"})
        EXPECT_TRUE(control<QLineEdit>(name)->accessibleDescription().endsWith(QStringLiteral("1990年到2100年之间")))
            << name;
    QString notice;
    QByteArray bytes = writeScenarioFile({QStringLiteral("旧"), {"5000", "100", "7", "12"}, lprCombinedOffer()});
    EXPECT_FALSE(readScenarioFile(bytes.replace("\"2027-01\"", "\"1800-01\""), notice));
    EXPECT_EQ(notice, QStringLiteral("方案文件的字段“scenario.firstMonth”的年份1800不在1990年到2100年之间"));
}

// The 方案 panel's smaller texts and a screen reader's descriptions.
TEST_F(SmallerTest, FieldsSayWhatTheyAre)
{
    type({"5000", "100", "7", "360"});
    EXPECT_FALSE(chooseSchedule());
    EXPECT_EQ(label("BasisPointsLabel")->text(), QStringLiteral("加点"));
    EXPECT_EQ(child<QWidget>(window(), QStringLiteral("PanelScroll"))->focusPolicy(), Qt::NoFocus);
    for (auto* list : window()->findChildren<RowView*>())
        EXPECT_FALSE(list->accessibleName().isEmpty()) << list->objectName().toStdString();
    addPrepayment(QStringLiteral("12"), QStringLiteral("1000"));
    for (const char* name : {"PrepaymentEvery", "PrepaymentTimes"})
        EXPECT_EQ(field(name)->accessibleDescription(), QStringLiteral("留空则只还一次")) << name;
    press(control<QCheckBox>("FirstMonthCheck"));
    control<QDateEdit>("FirstMonthEdit")->setDate(QDate(2027, 1, 1));
    auto* repricing = control<QComboBox>("RepricingCombo");
    repricing->setCurrentIndex(1);
    QTest::mouseClick(control("AddRateChangeButton"), Qt::LeftButton);
    typeInto(field("RateChangeStart"), QStringLiteral("2028"));
    EXPECT_EQ(field("RateChangeStart")->accessibleDescription(), rowCell("RateChangePeriod").text);
    EXPECT_EQ(rowCell("RateChangePeriod").text, QStringLiteral("第13期起"));
    for (const char* name : {"RecentButton", "ComparisonButton"})
        EXPECT_FALSE(control(name)->accessibleDescription().isEmpty()) << name;
}

// 应用 does not widen the window; with ten rows of each it still fits a
// 768-pixel screen, the rows scrolling.
TEST_F(SmallerTest, TheWindowKeepsItsSize)
{
    applyOffer();
    const QSize before = window()->size();
    for (int i = 0; i < 10; ++i) {
        addPrepayment(QString::number(24 + i), QStringLiteral("1000"));
        QTest::mouseClick(control("AddRateChangeButton"), Qt::LeftButton);
        typeInto(rowField("RateChangeStart", i), QString::number(30 + i));
        typeInto(rowField("RateChangeRate", i), QStringLiteral("4"));
    }
    EXPECT_FALSE(apply());
    QCoreApplication::processEvents();
    EXPECT_EQ(window()->size(), before);
    EXPECT_LE(window()->minimumSizeHint().height(), 768 - 60);
}

}  // namespace
