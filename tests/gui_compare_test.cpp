// SPDX-License-Identifier: GPL-3.0-or-later
// 方案对比: the 方案 applied in the schedule window, or read from files, in
// columns whose figures are each window's own; the best marked, the
// difference to the first column; columns removed and opened; the CSV.
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "gui/schedule/comparewindow.h"
#include "gui_schedule_fixtures.h"
#include "gui_support.h"
#include "scenariofile/scenariofile.h"

namespace {

// Three offers a buyer weighs: LPR with a 公积金 part and a prepayment, a
// plain commercial loan, and the combined loan over 20 years.
ScenarioFile zhaohang()
{
    ScenarioFile f{QStringLiteral("招行 LPR−30 组合"), {"25000", "100", "7", "360"}, lprCombinedOffer()};
    calc::ScenarioTexts& t = f.scenario;
    t.prepayments = {{"36", "100000"}};
    t.repricing = calc::RepricingBasis::EveryJanuary;
    t.rateChanges = {{"2028", "3.3"}};
    return f;
}

ScenarioFile jianhang()
{
    ScenarioFile f{QStringLiteral("建行 LPR−20"), {"25000", "100", "7", "360"}, {}};
    f.scenario.rateKind = calc::RateKind::Lpr;
    f.scenario.lpr = "3.5";
    f.scenario.basisPoints = "-20";
    return f;
}

ScenarioFile gonghang()
{
    ScenarioFile f = zhaohang();
    f.name = QStringLiteral("工行 组合 20年");
    f.loan.periods = "240";
    f.scenario.prepayments.clear();
    f.scenario.rateChanges.clear();
    f.scenario.repricing = calc::RepricingBasis::ByPeriod;
    return f;
}

class CompareTest : public SchemeTest {
protected:
    CompareWindow* comparison() const { return window()->findChild<CompareWindow*>(); }
    QTableWidget* compareTable() const { return child<QTableWidget>(comparison(), QStringLiteral("CompareTable")); }
    // The row titled label, or -1.
    int row(const QString& label) const
    {
        QTableWidget* t = compareTable();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->verticalHeaderItem(r) && t->verticalHeaderItem(r)->text() == label)
                return r;
        return -1;
    }
    // A cell's figure without its mark and its difference, which follows it
    // in brackets from the second column on.
    QString figure(const QString& label, int column) const
    {
        const int r = row(label);
        EXPECT_GE(r, 0) << label.toStdString();
        QString text = compareTable()->item(r, column)->text();
        if (text.startsWith(QStringLiteral("★ ")))
            text.remove(0, 2);
        if (column > 0 && text.endsWith(u'）'))
            text.truncate(text.lastIndexOf(u'（'));
        return text;
    }
    // Opens the 方案 in the schedule window and adds it, as a user does.
    void openAndAdd(const ScenarioFile& f)
    {
        EXPECT_FALSE(withModal([&] { window()->openScenario(f, {}); }));
        QTest::mouseClick(control("AddToComparisonButton"), Qt::LeftButton);
    }
    // The schedule window's column titled title.
    int columnOf(const char* tableName, const QString& title) const
    {
        QAbstractItemModel* m = table(tableName)->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    }
    // What the schedule window shows of a plan: its first and highest
    // payment, its totals, its last period and what it saves.
    QStringList ownFigures(const char* tableName, const char* totalsName, const char* plan) const
    {
        QAbstractItemModel* m = table(tableName)->model();
        const int payment = columnOf(tableName, QStringLiteral("月供"));
        QString highest = m->index(0, payment).data().toString();
        for (int r = 1; r < m->rowCount(); ++r)
            if (m->index(r, payment).data().toString().toDouble() > highest.toDouble())
                highest = m->index(r, payment).data().toString();
        const QString totals = label(totalsName)->text();
        const auto after = [&totals](const QString& what) {
            const qsizetype at = totals.indexOf(what);
            return at < 0 ? QStringLiteral("0.00") : totals.mid(at + what.size()).section(u'　', 0, 0);
        };
        QString last = QStringLiteral("第%1期").arg(m->rowCount());
        if (const int month = columnOf(tableName, QStringLiteral("还款日期")); month >= 0)
            last += QStringLiteral("（%1）").arg(m->index(m->rowCount() - 1, month).data().toString());
        const QRegularExpressionMatch saved =
            QRegularExpression(QString::fromUtf8(plan) + QStringLiteral("节省利息 ([0-9.]+) 元")).match(summary());
        return {m->index(0, payment).data().toString(),
                highest,
                after(QStringLiteral("利息合计：")),
                after(QStringLiteral("还款合计：")),
                after(QStringLiteral("提前还款合计：")),
                last,
                saved.hasMatch() ? saved.captured(1) : QStringLiteral("0.00")};
    }
    // The plan's row titles name it as banks do too.
    static QString fullName(const char* plan)
    {
        return QString::fromUtf8(plan) +
               (QByteArray(plan) == "等额法" ? QStringLiteral("（等额本息）") : QStringLiteral("（等额本金）"));
    }
    QStringList comparedFigures(const char* plan, int column) const
    {
        QStringList out;
        for (const char* item :
             {"首月月供", "最高月供", "利息合计", "还款合计", "提前还款合计", "最后一期", "节省利息"})
            out << figure(fullName(plan) + u' ' + QString::fromUtf8(item), column);
        return out;
    }
};

// Each column's figures are those its own window shows, in either mode.
TEST_F(CompareTest, EachFigureIsItsOwnWindows)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    const std::vector<ScenarioFile> offers{zhaohang(), jianhang(), gonghang()};
    std::vector<std::array<QStringList, 2>> exact, cents;
    for (const ScenarioFile& f : offers) {
        openAndAdd(f);
        exact.push_back({ownFigures("EqualTable", "EqualTotals", "等额法"),
                         ownFigures("DecreasingTable", "DecreasingTotals", "递减法")});
        press(control<QCheckBox>("CentsCheck"));
        cents.push_back({ownFigures("EqualTable", "EqualTotals", "等额法"),
                         ownFigures("DecreasingTable", "DecreasingTotals", "递减法")});
        press(control<QCheckBox>("CentsCheck"));
    }
    ASSERT_NE(comparison(), nullptr);
    EXPECT_TRUE(comparison()->isVisible());
    ASSERT_EQ(compareTable()->columnCount(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(compareTable()->horizontalHeaderItem(c)->text(), offers[static_cast<std::size_t>(c)].name);
    for (bool wholeCents : {false, true}) {
        if (wholeCents)
            press(child<QCheckBox>(comparison(), QStringLiteral("CentsCheck")));
        const auto& own = wholeCents ? cents : exact;
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(comparedFigures("等额法", c), own[static_cast<std::size_t>(c)][0]);
            EXPECT_EQ(comparedFigures("递减法", c), own[static_cast<std::size_t>(c)][1]);
        }
    }
    // The figures checked by hand in the exact mode: 1,750,000 yuan, the
    // prepayment's 100,000 and the 20-year term's 240 periods.
    EXPECT_EQ(exact[0][0][4], QStringLiteral("100000.00"));
    EXPECT_EQ(figure(QStringLiteral("贷款总额"), 0), QStringLiteral("1750000.00"));
    EXPECT_EQ(exact[2][1][5], QStringLiteral("第240期（2046-12）"));
}

// The row's best is marked (and said), the others give their difference to
// the first column.
TEST_F(CompareTest, MarksTheBestAndTheDifference)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    openAndAdd(zhaohang());
    openAndAdd(gonghang());
    const int interest = row(QStringLiteral("等额法（等额本息） 利息合计"));
    QTableWidgetItem* first = compareTable()->item(interest, 0);
    QTableWidgetItem* second = compareTable()->item(interest, 1);
    EXPECT_FALSE(first->text().startsWith(QStringLiteral("★")));
    EXPECT_TRUE(second->text().startsWith(QStringLiteral("★ ")));
    EXPECT_TRUE(second->font().bold());
    // 20 years cost less interest: the difference is negative.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("（-[0-9]+\\.[0-9]{2}）$")).match(second->text()).hasMatch())
        << second->text().toStdString();
    EXPECT_TRUE(second->data(Qt::AccessibleTextRole).toString().endsWith(QStringLiteral("，本行最优")));
    EXPECT_EQ(compareTable()->item(row(QStringLiteral("按揭期数")), 1)->text(), QStringLiteral("240期（-120期）"));
    // 提前还款合计 ranks nobody, nor does a saving against a 方案's own
    // baseline or an earlier last period.
    for (const char* item :
         {"递减法（等额本金） 提前还款合计", "等额法（等额本息） 节省利息", "等额法（等额本息） 最后一期"})
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* cell = compareTable()->item(row(QString::fromUtf8(item)), c);
            EXPECT_FALSE(cell->font().bold() || cell->text().startsWith(u'★')) << item << c;
        }
    // The last word, read by a screen reader too.
    auto* verdict = child<QLabel>(comparison(), QStringLiteral("Verdict"));
    EXPECT_TRUE(verdict->isVisible());
    EXPECT_TRUE(
        verdict->text().startsWith(QStringLiteral("等额法（等额本息）利息合计最少：工行 组合 20年，比第二少的招行 "
                                                  "LPR−30 组合少 ")))
        << verdict->text().toStdString();
    EXPECT_EQ(verdict->accessibleName(), verdict->text());
}

// Four at most; a column goes by its button or the Delete key; the one
// chosen opens in the schedule window, its loan in the main window.
TEST_F(CompareTest, ColumnsAreRemovedAndOpened)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    ScenarioFile jianhang10 = jianhang();
    jianhang10.name = QStringLiteral("建行 LPR−10");
    jianhang10.scenario.basisPoints = "-10";
    for (const ScenarioFile& f : {zhaohang(), jianhang(), gonghang(), jianhang10})
        openAndAdd(f);
    EXPECT_EQ(comparison()->count(), 4);
    EXPECT_FALSE(child<QPushButton>(comparison(), QStringLiteral("AddFileButton"))->isEnabled());
    const auto full = withModal([&] { QTest::mouseClick(control("AddToComparisonButton"), Qt::LeftButton); });
    ASSERT_TRUE(full);
    EXPECT_EQ(full->text, QStringLiteral("最多对比4个方案，请先移除一个"));
    EXPECT_EQ(comparison()->count(), 4);

    // The last column by its button, the third by the Delete key.
    QHeaderView* header = compareTable()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
    QTest::mouseClick(child<QPushButton>(comparison(), QStringLiteral("RemoveButton")), Qt::LeftButton);
    EXPECT_EQ(comparison()->count(), 3);
    QApplication::setActiveWindow(comparison());
    compareTable()->setFocus();
    compareTable()->setCurrentCell(5, 2);
    QTest::keyClick(compareTable(), Qt::Key_Delete);
    EXPECT_EQ(comparison()->count(), 2);
    EXPECT_EQ(compareTable()->horizontalHeaderItem(1)->text(), QStringLiteral("建行 LPR−20"));

    // The first opened again: its name, its loan and its panel, applied.
    compareTable()->setCurrentCell(0, 0);
    EXPECT_FALSE(withModal(
        [&] { QTest::mouseClick(child<QPushButton>(comparison(), QStringLiteral("OpenButton")), Qt::LeftButton); }));
    EXPECT_EQ(field("NameEdit")->text(), QStringLiteral("招行 LPR−30 组合"));
    EXPECT_EQ(edit(form, 1)->text(), QStringLiteral("25000"));
    EXPECT_TRUE(window()->scenarioTexts().combined);
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), 360);
}

// A removed column comes back by 撤销移除 or Ctrl+Z, in its place; the same
// 方案 twice is refused; the window shown again starts on the table.
TEST_F(CompareTest, ARemovedColumnComesBackAndNoneComesTwice)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    for (const ScenarioFile& f : {zhaohang(), jianhang(), gonghang()})
        openAndAdd(f);
    auto* undo = child<QPushButton>(comparison(), QStringLiteral("UndoButton"));
    EXPECT_FALSE(undo->isEnabled());
    const auto names = [this] {
        QStringList out;
        for (int c = 0; c < compareTable()->columnCount(); ++c)
            out << compareTable()->horizontalHeaderItem(c)->text();
        return out;
    };
    const QStringList all = names();
    QApplication::setActiveWindow(comparison());
    compareTable()->setFocus();
    compareTable()->setCurrentCell(0, 1);
    QTest::keyClick(compareTable(), Qt::Key_Delete);
    compareTable()->setCurrentCell(0, 0);
    QTest::keyClick(compareTable(), Qt::Key_Delete);
    EXPECT_EQ(names(), QStringList{all[2]});
    QTest::keyClick(compareTable(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{all[0], all[2]}));
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(names(), all);
    EXPECT_FALSE(undo->isEnabled());

    // The same loan and 方案 again, under another name too.
    ScenarioFile again = jianhang();
    again.name = QStringLiteral("建行 再看");
    const auto twice = withModal([&] { comparison()->addScenario(again); });
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->text, QStringLiteral("“建行 再看”与第2列“建行 LPR−20”是同一个方案，不再加入"));
    EXPECT_EQ(comparison()->count(), 3);

    // Put away and shown again: the focus on the table, not on 关闭.
    QTest::mouseClick(child<QPushButton>(comparison(), QStringLiteral("CloseButton")), Qt::LeftButton);
    QTest::mouseClick(control("ComparisonButton"), Qt::LeftButton);
    EXPECT_EQ(comparison()->focusWidget(), compareTable());
}

// A file joins the comparison from its own button; a bad one is refused.
TEST_F(CompareTest, AFileJoinsTheComparison)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    QTest::mouseClick(control("ComparisonButton"), Qt::LeftButton);
    ASSERT_NE(comparison(), nullptr);
    EXPECT_EQ(comparison()->count(), 0);
    EXPECT_FALSE(compareTable()->isVisible());
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("jianhang.qirelo"));
    QString error;
    ASSERT_TRUE(saveScenarioFile(good, jianhang(), error));
    auto* add = child<QPushButton>(comparison(), QStringLiteral("AddFileButton"));
    namePath([&] { QTest::mouseClick(add, Qt::LeftButton); }, good);
    EXPECT_EQ(comparison()->count(), 1);
    EXPECT_EQ(compareTable()->horizontalHeaderItem(0)->text(), QStringLiteral("建行 LPR−20"));
    EXPECT_EQ(compareTable()->horizontalHeaderItem(0)->toolTip(), QDir::toNativeSeparators(good));

    const QString bad = dir.filePath(QStringLiteral("bad.qirelo"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.close();
    std::optional<QString> notice;
    namePath([&] { QTest::mouseClick(add, Qt::LeftButton); }, bad,
             [&](QWidget* box) {
                 notice = qobject_cast<MessageDialog*>(box)->text();
                 pressEnter(box);
             });
    ASSERT_TRUE(notice);
    EXPECT_EQ(
        *notice,
        QStringLiteral("不能打开“%1”：不是方案文件：格式名不是“qirelo-scenario”").arg(QDir::toNativeSeparators(bad)));
    EXPECT_EQ(comparison()->count(), 1);
}

// The comparison as a spreadsheet reads it: each 方案, its difference to
// the first, and the best named.
TEST_F(CompareTest, CsvHasTheFiguresDifferencesAndBest)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    openAndAdd(jianhang());
    openAndAdd(gonghang());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("对比.csv"));
    QString proposed;
    namePath(
        [&] { QTest::mouseClick(child<QPushButton>(comparison(), QStringLiteral("ExportCsvButton")), Qt::LeftButton); },
        path, {}, &proposed);
    EXPECT_EQ(proposed, QStringLiteral("方案对比.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("项目,建行 LPR−20,工行 组合 20年,工行 组合 20年与建行 LPR−20之差,最优\r\n")))
        << text.left(200).toStdString();
    const QString interest = figure(QStringLiteral("等额法（等额本息） 利息合计"), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n等额法（等额本息） 利息合计,%1,%2,")
                                  .arg(figure(QStringLiteral("等额法（等额本息） 利息合计"), 0), interest)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n按揭期数,360期,240期,-120期,\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(",工行 组合 20年\r\n等额法（等额本息） 还款合计,"))) << text.toStdString();
    // No 说明 row where none has one; the last word ends it.
    EXPECT_FALSE(text.contains(QStringLiteral("\r\n说明,"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("\r\n结论,%1\r\n").arg(child<QLabel>(comparison(), QStringLiteral("Verdict"))->text())))
        << text.right(200).toStdString();
}

// By keyboard: the arrows choose a column in the table, Tab leaves it for
// the buttons, each named by its caption; Escape puts the window away, its
// columns kept for 方案对比….
TEST_F(CompareTest, TheKeyboardReachesEverything)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    openAndAdd(zhaohang());
    openAndAdd(jianhang());
    QApplication::setActiveWindow(comparison());
    ASSERT_TRUE(QTest::qWaitForWindowActive(comparison()));
    QTableWidget* t = compareTable();
    t->setFocus();
    t->setCurrentCell(0, 1);
    QTest::keyClick(t, Qt::Key_Left);
    EXPECT_EQ(t->currentColumn(), 0);
    for (const char* name :
         {"Verdict", "CentsCheck", "AddFileButton", "OpenButton", "RemoveButton", "ExportCsvButton", "CloseButton"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
            EXPECT_EQ(b->accessibleName(), b->text());
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(comparison()->isVisible());
    QTest::mouseClick(control("ComparisonButton"), Qt::LeftButton);
    EXPECT_TRUE(comparison()->isVisible());
    EXPECT_EQ(comparison()->count(), 2);
}

// Only what is applied can be compared.
TEST_F(CompareTest, AScenarioNotAppliedIsNotAdded)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    addPrepayment(QStringLiteral("200"), QStringLiteral("10000"));
    EXPECT_FALSE(apply());
    // A shorter loan the prepayment no longer fits: the 方案 is not applied.
    type({"5000", "100", "7", "120"});
    EXPECT_TRUE(
        withModal([&] { QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton); }));
    const auto seen = withModal([&] { QTest::mouseClick(control("AddToComparisonButton"), Qt::LeftButton); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->text, QStringLiteral("当前方案未应用，不能加入对比"));
    EXPECT_EQ(comparison(), nullptr);
}

}  // namespace
