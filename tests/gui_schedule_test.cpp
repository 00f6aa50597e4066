// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QProcess>
#ifdef _WIN32
#include <poppler-qt6.h>
#endif
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <QDialogButtonBox>
#include <QTableWidget>

#include "bank_bill.h"
#include "calc/core/loan.h"
#include "calc/schedule/schedule.h"
#include "calc/schedule/text.h"
#include "full_disk.h"
#include "gui/Unit1.h"
#include "gui/scenariostore.h"
#include "gui/schedule/SCHEDULEU.h"
#include "gui/schedule/summaryarea.h"
#include "gui_schedule_fixtures.h"
#include "gui_support.h"

namespace {

TEST_F(ScheduleTest, OpensWithBothPlansAndLeavesTheMainWindowAlone)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(window()->isModal());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("还款明细"));
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), 240);
    EXPECT_EQ(table("DecreasingTable")->model()->rowCount(), 240);
    EXPECT_EQ(cell("EqualTable", 0, 1), QStringLiteral("2317.59"));
    EXPECT_EQ(cell("DecreasingTable", 239, 1), QStringLiteral("1464.46"));
    EXPECT_EQ(table("EqualTable")->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("剩余本金"));
    EXPECT_EQ(table("EqualTable")->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_TRUE(label("EqualTotals")->text().contains(QStringLiteral("利息合计：206220.64")));
    EXPECT_TRUE(label("Summary")->text().contains(QStringLiteral("月利率 4.2‰，年利率 5.04%")));
    EXPECT_TRUE(label("Summary")->text().contains(QStringLiteral("贷款总额 350000.00 元")));
    for (int box = 5; box <= 18; ++box)
        EXPECT_TRUE(edit(form, box)->text().isEmpty()) << box;
    // The main window stays usable meanwhile.
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(edit(form, 8)->text(), QStringLiteral("2317.59"));
}

TEST_F(ScheduleTest, TheChecksOfTheButtonsComeFirst)
{
    type({"5000", "100", "10", "240"});
    const auto seen = chooseSchedule();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->caption, QStringLiteral("Confirm"));
    EXPECT_EQ(seen->text, QString::fromUtf8(calc::kRatioTooLarge));
    EXPECT_EQ(window(), nullptr);
    type({"1.2.3", "100", "7", "240"});
    const auto error = chooseSchedule();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, QStringLiteral("'1.2.3' is not a valid floating point value."));
    EXPECT_EQ(window(), nullptr);
}

TEST_F(ScheduleTest, FollowsEveryCalculationPastTheChecks)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    TscheduleF* opened = window();
    type({"5000", "100", "7", "12"});
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Button2")), Qt::LeftButton);
    EXPECT_EQ(window(), opened);
    EXPECT_EQ(table("DecreasingTable")->model()->rowCount(), 12);
    EXPECT_EQ(cell("DecreasingTable", 11, 1), QStringLiteral("29289.17"));
    // A notice leaves it as it was.
    type({"5000", "100", "", "36"});
    EXPECT_TRUE(
        withModal([&] { QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton); }));
    EXPECT_EQ(table("DecreasingTable")->model()->rowCount(), 12);
}

TEST_F(ScheduleTest, AFailedPlanShowsItsErrorInItsTab)
{
    type({"5000", "100", "7", "169351"});
    EXPECT_FALSE(chooseSchedule());
    EXPECT_TRUE(table("EqualTable")->isHidden());
    EXPECT_FALSE(label("EqualMessage")->isHidden());
    // In the window's own language: what happened, what to change, and the error's own text.
    EXPECT_EQ(label("EqualMessage")->text(),
              QStringLiteral("数值超出了可计算的范围，不能列出这种还款方式的明细。请减少按揭期数或贷款金额。"
                             "（Floating point overflow.）"));
    // Nothing to write or print from the failed plan's tab; the other's can.
    auto* csv = child<QPushButton>(window(), QStringLiteral("ExportCsvButton"));
    EXPECT_FALSE(csv->isEnabled());
    child<QTabWidget>(window(), QStringLiteral("PlanTabs"))->setCurrentIndex(1);
    EXPECT_TRUE(csv->isEnabled());
    EXPECT_EQ(table("DecreasingTable")->model()->rowCount(), 169351);
    EXPECT_FALSE(table("DecreasingTable")->isHidden());
    EXPECT_TRUE(label("DecreasingMessage")->isHidden());
    // Scrolled to its end at once.
    table("DecreasingTable")->scrollToBottom();
    EXPECT_EQ(cell("DecreasingTable", 169350, 4), QStringLiteral("0.00"));
}

// A loan of no periods (pasted: the boxes take no minus sign) has no
// schedule: the window says so where the tables would be, in either mode.
TEST_F(ScheduleTest, ALoanOfNoPeriodsHasNoTable)
{
    type({".", "1", "7", "-1"});
    EXPECT_FALSE(chooseSchedule());
    for (const char* name : {"EqualMessage", "DecreasingMessage"})
        EXPECT_EQ(label(name)->text(), QStringLiteral("按揭期数小于1，没有逐期明细。"));
    EXPECT_TRUE(table("EqualTable")->isHidden());
    EXPECT_FALSE(child<QPushButton>(window(), QStringLiteral("ExportCsvButton"))->isEnabled());
    EXPECT_TRUE(label("Summary")->text().endsWith(QStringLiteral("按揭期数小于1，没有逐期明细。")));
    QTest::mouseClick(child<QCheckBox>(window(), QStringLiteral("CentsCheck")), Qt::LeftButton);
    EXPECT_EQ(label("EqualMessage")->text(), QStringLiteral("按揭期数小于1，没有逐期明细。"));
    // The main window's boxes keep what its own buttons give.
    EXPECT_EQ(edit(form, 5)->text(), QString());
}

TEST_F(ScheduleTest, WholeCentsSayHowFarTheyLieFromTheMainWindow)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    QCheckBox* cents = child<QCheckBox>(window(), QStringLiteral("CentsCheck"));
    EXPECT_FALSE(cents->isChecked());
    QTest::mouseClick(cents, Qt::LeftButton);
    EXPECT_EQ(cell("EqualTable", 239, 1), QStringLiteral("2316.03"));
    EXPECT_EQ(cell("DecreasingTable", 239, 2), QStringLiteral("1459.13"));
    const QString summary = label("Summary")->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("等额法利息合计 206220.04（主窗口 206220.64）")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("递减法利息合计 177135.60（主窗口 177135.00）")))
        << summary.toStdString();
}

TEST_F(ScheduleTest, EveryControlIsNamedByItsCaption)
{
    type({"5000", "100", "7", "12"});
    EXPECT_FALSE(chooseSchedule());
    for (QAbstractButton* b : window()->findChildren<QAbstractButton*>()) {
        if (!b->text().isEmpty()) {
            EXPECT_EQ(b->accessibleName(), b->text()) << b->objectName().toStdString();
        }
    }
    auto* tabs = child<QTabWidget>(window(), QStringLiteral("PlanTabs"));
    // The names banks use beside the program's own.
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("等额法（等额本息）"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("递减法（等额本金）"));
    QAccessibleInterface* w = QAccessible::queryAccessibleInterface(window());
    EXPECT_EQ(w->role(), QAccessible::Window);
    EXPECT_EQ(w->text(QAccessible::Name), QStringLiteral("还款明细"));
}

TEST_F(ScheduleExportTest, CsvReadsBackByteForByte)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    const QString path = dir.filePath(QStringLiteral("schedule.csv"));
    exportTo("ExportCsvButton", path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Every line, from the schedule the loan library gives for the loan.
    calc::TLoanInputs inputs;
    const calc::LoanReading reading = calc::readLoan({"5000", "100", "7", "240"}, inputs, ".");
    const calc::Schedule s =
        *calc::buildSchedule(calc::Plan::EqualInstalment, calc::ScheduleMode::Exact, inputs, reading.figures).schedule;
    QByteArray expected = QByteArray("\xEF\xBB\xBF") + QStringLiteral("期数,月供,本金,利息,剩余本金\r\n").toUtf8();
    for (std::int64_t k = 1; k <= 240; ++k) {
        const calc::ScheduleRow r = s.row(k);
        expected += QByteArray::fromStdString(
            std::to_string(k) + "," + calc::formatMoney(r.payment, ".") + "," + calc::formatMoney(r.principal, ".") +
            "," + calc::formatMoney(r.interest, ".") + "," + calc::formatMoney(r.balance, ".") + "\r\n");
    }
    expected += QStringLiteral("合计,556220.64,350000.00,206220.64,\r\n").toUtf8();
    // Then, after a blank line, 购房成本.
    expected += QStringLiteral("\r\n购房成本,依据,金额（元）\r\n").toUtf8();
    EXPECT_EQ(bytes.left(expected.size()), expected);
    // Two rows worked by hand: 350000 × 4.2‰ = 1470.00 interest in the first.
    EXPECT_TRUE(bytes.contains("\r\n1,2317.59,847.59,1470.00,349152.41\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n240,2317.59,2307.89,9.69,0.00\r\n"));
}

TEST_F(ScheduleExportTest, CsvHasTheDateAndPrepaymentColumns)
{
    type({"2000", "100", "6", "12"});
    EXPECT_FALSE(chooseSchedule());
    QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("AddPrepaymentButton")), Qt::LeftButton);
    QTest::keyClicks(rowField("PrepaymentPeriod"), QStringLiteral("2"));
    QTest::keyClicks(rowField("PrepaymentAmount"), QStringLiteral("30000"));
    press(child<QCheckBox>(window(), QStringLiteral("FirstMonthCheck")));
    child<QDateEdit>(window(), QStringLiteral("FirstMonthEdit"))->setDate(QDate(2027, 11, 1));
    EXPECT_FALSE(withModal(
        [&] { QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("ApplyButton")), Qt::LeftButton); }));
    const QString path = dir.filePath(QStringLiteral("schedule.csv"));
    exportTo("ExportCsvButton", path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("期数,还款日期,月供,本金,利息,提前还款,剩余本金\r\n")))
        << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n2,2027-12,"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(",30000.00,"))) << text.toStdString();
    // The totals under their columns: the regular principal and the
    // prepayment add up to the loan, the payments to principal and interest.
    const QRegularExpressionMatch totals =
        QRegularExpression(QStringLiteral("\r\n合计,,([0-9]+)\\.([0-9]{2}),([0-9]+\\.[0-9]{2}),([0-9]+)\\.([0-9]{2}),"
                                          "30000\\.00,\r\n\r\n购房成本,"))
            .match(text);
    ASSERT_TRUE(totals.hasMatch()) << text.right(80).toStdString();
    EXPECT_EQ(totals.captured(3), QStringLiteral("90000.00"));
    const auto cents = [&](int whole, int fraction) {
        return totals.captured(whole).toLongLong() * 100 + totals.captured(fraction).toLongLong();
    };
    EXPECT_EQ(cents(1, 2), 9'000'000 + cents(4, 5));
}

// A write that fails (a read-only folder, a full disk) leaves the old file as
// it was and says why.
enum class Obstacle { ReadOnlyFolder, FullDisk };

class FailedWriteTest : public ScheduleExportTest, public testing::WithParamInterface<Obstacle> {};

TEST_P(FailedWriteTest, KeepsTheOldFileAndSaysWhy)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    const QString folder = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/schedule.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    std::optional<FullDisk> full;
    if (GetParam() == Obstacle::ReadOnlyFolder) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(folder).isWritable() || runsAsRoot())
            GTEST_SKIP() << "root writes into read-only folders";
    } else {
        if (!FullDisk::kAvailable)
            GTEST_SKIP() << "no file-size limit to fill the disk with";
        full.emplace(4 * 1024);
    }
    std::optional<QString> message;
    exportTo("ExportCsvButton", path, [&](QWidget* box) {
        auto* report = qobject_cast<MessageDialog*>(box);
        ASSERT_NE(report, nullptr);
        message = report->text();
        pressEnter(box);
    });
    full.reset();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(QStringLiteral("不能写入文件"))) << message->toStdString();
    EXPECT_GT(message->size(), path.size() + 12) << "with the reason";
    EXPECT_TRUE(
        message->contains(GetParam() == Obstacle::ReadOnlyFolder ? QStringLiteral("没有权限") : QStringLiteral("磁盘")))
        << message->toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old content"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("schedule.csv")}) << "no temporary left";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Obstacles, FailedWriteTest, testing::Values(Obstacle::ReadOnlyFolder, Obstacle::FullDisk));
// clang-format on

// The default file name names the part shown, so exporting each part of a
// combined loan keeps the others; Qt's file dialog speaks Chinese whatever
// the system's language.
TEST_F(ScheduleExportTest, EachPartHasAFileNameOfItsOwn)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    child<QCheckBox>(window(), QStringLiteral("CombinedCheck"))->setChecked(true);
    child<QLineEdit>(window(), QStringLiteral("ProvidentAmountEdit"))->setText(QStringLiteral("100000"));
    child<QLineEdit>(window(), QStringLiteral("ProvidentRateEdit"))->setText(QStringLiteral("3.1"));
    EXPECT_FALSE(withModal(
        [&] { QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("ApplyButton")), Qt::LeftButton); }));
    const QList<std::pair<const char*, QString>> parts{
        {"TotalPartRadio", QStringLiteral("还款明细-等额法.csv")},
        {"CommercialPartRadio", QStringLiteral("还款明细-等额法-商业贷款.csv")},
        {"ProvidentPartRadio", QStringLiteral("还款明细-等额法-公积金贷款.csv")}};
    for (const auto& [radio, name] : parts) {
        QTest::mouseClick(child<QRadioButton>(window(), QString::fromLatin1(radio)), Qt::LeftButton);
        const auto seen = withModal(
            [&] { QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("ExportCsvButton")), Qt::LeftButton); },
            [&](QWidget* dialog) {
                auto* files = qobject_cast<QFileDialog*>(dialog);
                ASSERT_NE(files, nullptr);
                EXPECT_TRUE(files->selectedFiles().value(0).endsWith(name)) << name.toStdString();
                QStringList buttons;
                for (QAbstractButton* b : files->findChildren<QAbstractButton*>())
                    buttons << b->text();
                EXPECT_TRUE(buttons.contains(QStringLiteral("取消"))) << buttons.join(u'|').toStdString();
                static_cast<QDialog*>(files)->reject();
            });
        EXPECT_TRUE(seen);
    }
}

// A PDF's text, all of it or one page's, as a reader takes it out: Poppler's
// pdftotext, or Poppler itself where the system has no such tool (Windows).
QString pdfText(const QString& path, int page = 0)
{
#ifdef _WIN32
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    QString out;
    for (int p = 0; doc && p < doc->numPages(); ++p)
        if (page == 0 || p == page - 1)
            out += doc->page(p)->text(QRectF()) + QLatin1Char('\n');
    return out;
#else
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
    EXPECT_TRUE(text.waitForFinished(20000));
    return QString::fromUtf8(text.readAllStandardOutput());
#endif
}

TEST_F(ScheduleExportTest, PdfHoldsTheTextsAsText)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    defaultName = QStringLiteral("还款明细-等额法.pdf");
    const QString path = dir.filePath(QStringLiteral("schedule.pdf"));
    exportTo("ExportPdfButton", path);
    const QString out = pdfText(path);
    EXPECT_TRUE(out.contains(QStringLiteral("还款明细"))) << out.left(400).toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("2317.59")));
    EXPECT_TRUE(out.contains(QStringLiteral("349152.41")));
    EXPECT_TRUE(out.contains(QStringLiteral("206220.64")));
    EXPECT_TRUE(out.contains(QStringLiteral("第 1 页")));
    // The first page shows the charts: the balance axis runs to 400000,
    // a figure no row of this loan has.
    EXPECT_TRUE(pdfText(path, 1).contains(QStringLiteral("400000")));
}

TEST_F(SchemeTest, AChangedRateRefreshesTheTable)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    EXPECT_FALSE(field("AnnualRateEdit")->isVisible());
    chooseRate(1);
    ASSERT_TRUE(field("AnnualRateEdit")->isVisible());
    typeInto(field("AnnualRateEdit"), QStringLiteral("4.9"));
    EXPECT_FALSE(withModal([&] { QTest::keyClick(field("AnnualRateEdit"), Qt::Key_Return); }));
    // 350000 × 4.9 % ÷ 12 = 1429.17 interest in the first month.
    EXPECT_EQ(cell("EqualTable", 0, 3), QStringLiteral("1429.17"));
    EXPECT_EQ(cell("DecreasingTable", 0, 1), QStringLiteral("2887.50"));
    EXPECT_TRUE(summary().contains(QStringLiteral("年利率 4.9%。"))) << summary().toStdString();
    // 5.04 % is the default rate: the default figures again.
    typeInto(field("AnnualRateEdit"), QStringLiteral("5.04"));
    EXPECT_FALSE(apply());
    EXPECT_EQ(cell("EqualTable", 0, 1), QStringLiteral("2317.59"));
    EXPECT_EQ(cell("EqualTable", 239, 2), QStringLiteral("2307.89"));
    // LPR 3.45 % + 30 基点 is 3.75 %: 350000 × 3.75 % ÷ 12 = 1093.75.
    chooseLpr(QStringLiteral("3.45"), QStringLiteral("30"));
    EXPECT_FALSE(apply());
    EXPECT_EQ(cell("EqualTable", 0, 3), QStringLiteral("1093.75"));
    EXPECT_TRUE(summary().contains(QStringLiteral("LPR 3.45% + 30基点"))) << summary().toStdString();
}

TEST_F(SchemeTest, ANoticeNamesTheFieldAndChangesNothing)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    chooseRate(1);
    typeInto(field("AnnualRateEdit"), QStringLiteral("abc"));
    const auto seen = apply();
    ASSERT_TRUE(seen);
    // The schedule window's own notices: in Chinese, a warning, 确定.
    EXPECT_EQ(seen->caption, QStringLiteral("注意"));
    EXPECT_EQ(seen->icon, DialogIcon::Warning);
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("确定")});
    EXPECT_EQ(seen->text, QStringLiteral("年利率“abc”不是有效的数"));
    EXPECT_EQ(cell("EqualTable", 0, 1), QStringLiteral("2317.59"));
    typeInto(field("AnnualRateEdit"), QStringLiteral("5"));
    addPrepayment(QStringLiteral("240"), QStringLiteral("1000"));
    const auto period = apply();
    ASSERT_TRUE(period);
    EXPECT_EQ(period->text, QStringLiteral("第1笔提前还款的期数必须在1到239之间"));
    EXPECT_EQ(cell("EqualTable", 0, 1), QStringLiteral("2317.59"));
}

// 120,000 over 12 months at 12 % a year, 30,000 repaid after month 2: the
// figures worked by hand in the loan library's tests.
TEST_F(SchemeTest, APrepaymentIsComparedWithTheLoanWithout)
{
    type({"2000", "100", "6", "12"});
    EXPECT_FALSE(chooseSchedule());
    chooseRate(1);
    typeInto(field("AnnualRateEdit"), QStringLiteral("12"));
    addPrepayment(QStringLiteral("2"), QStringLiteral("30000"));
    QTest::mouseClick(control("LowerRadio"), Qt::LeftButton);
    EXPECT_FALSE(apply());
    EXPECT_TRUE(summary().contains(
        QStringLiteral("递减法节省利息 1650.00 元，第3期月供由 11000.00 元减为 7700.00 元，最后一期为第12期")))
        << summary().toStdString();
    auto* tabs = child<QTabWidget>(window(), QStringLiteral("PlanTabs"));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(table("DecreasingTable")->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("提前还款"));
    EXPECT_EQ(cell("DecreasingTable", 1, 4), QStringLiteral("30000.00"));
    EXPECT_EQ(cell("DecreasingTable", 1, 5), QStringLiteral("70000.00"));
    EXPECT_TRUE(label("DecreasingTotals")->text().contains(QStringLiteral("提前还款合计：30000.00")));
    // 缩短年限: 10,000 a month ends in month 9.
    QTest::mouseClick(control("ShortenRadio"), Qt::LeftButton);
    EXPECT_FALSE(apply());
    EXPECT_TRUE(summary().contains(QStringLiteral("递减法节省利息 2700.00 元，缩短3期，最后一期为第9期")))
        << summary().toStdString();
    EXPECT_EQ(table("DecreasingTable")->model()->rowCount(), 9);
}

TEST_F(SchemeTest, ACombinedLoanShowsEachPart)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    EXPECT_FALSE(control("CommercialPartRadio")->isVisible());
    combine(QStringLiteral("100000"), QStringLiteral("0"));
    EXPECT_FALSE(apply());
    EXPECT_TRUE(summary().contains(QStringLiteral("商业贷款 250000.00 元，月利率 4.2‰，年利率 5.04%；公积金贷款 "
                                                  "100000.00 元，公积金年利率 0%。")))
        << summary().toStdString();
    // At 0 % the provident part is 100000 ÷ 240 = 416.67 a month, no interest.
    EXPECT_EQ(cell("EqualTable", 0, 3), QStringLiteral("1050.00"));  // 250000 × 4.2‰
    ASSERT_TRUE(control("ProvidentPartRadio")->isVisible());
    QTest::mouseClick(control("ProvidentPartRadio"), Qt::LeftButton);
    EXPECT_EQ(cell("EqualTable", 0, 1), QStringLiteral("416.67"));
    EXPECT_EQ(cell("EqualTable", 0, 3), QStringLiteral("0.00"));
    QTest::mouseClick(control("CommercialPartRadio"), Qt::LeftButton);
    // 250000 × 4.2‰ ÷ (1 − 1.0042^−240) = 1655.42 a month, 605.42 of it principal.
    EXPECT_EQ(cell("EqualTable", 0, 4), QStringLiteral("249394.58"));
}

// A combined loan's prepayment goes to the commercial part: the summary says
// that part ends earlier, not that the loan's 240 months are unchanged.
TEST_F(SchemeTest, ACombinedLoanSaysWhichPartEndsEarlier)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    combine(QStringLiteral("100000"), QStringLiteral("3.1"));
    addPrepayment(QStringLiteral("12"), QStringLiteral("100000"));
    EXPECT_FALSE(apply());
    EXPECT_TRUE(summary().contains(QStringLiteral("商业贷款缩短"))) << summary().toStdString();
    EXPECT_TRUE(summary().contains(QStringLiteral("最后一期为第240期"))) << summary().toStdString();
    EXPECT_FALSE(summary().contains(QStringLiteral("，缩短0期"))) << summary().toStdString();
}

// The main window's next calculation re-applies the panel to its inputs.
// Where it no longer fits, the notice names the field, the tabs and the
// summary say the 方案 is not applied and show no table of another 方案, and
// the panel keeps what was typed.
TEST_F(SchemeTest, ANewLoanThePanelDoesNotFitIsSaidAndShowsNoOtherTable)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    chooseLpr(QStringLiteral("3.5"), QStringLiteral("-30"));
    combine(QStringLiteral("200000"), QStringLiteral("2.85"));
    EXPECT_FALSE(apply());
    // A smaller flat: the loan is below the provident part.
    type({"5000", "50", "7", "240"});
    const auto seen =
        withModal([&] { QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->text, QStringLiteral("公积金贷款金额必须大于0且不超过贷款总额175000.00元"));
    for (const char* name : {"EqualTable", "DecreasingTable"})
        EXPECT_TRUE(table(name)->isHidden()) << name;
    EXPECT_EQ(label("EqualMessage")->text(),
              QStringLiteral("方案未应用：公积金贷款金额必须大于0且不超过贷款总额175000.00元。"));
    EXPECT_TRUE(summary().contains(QStringLiteral("方案未应用："))) << summary().toStdString();
    EXPECT_FALSE(summary().contains(QStringLiteral("月利率 4.2‰"))) << summary().toStdString();
    EXPECT_FALSE(control("ExportCsvButton")->isEnabled());
    // The panel as typed.
    EXPECT_EQ(control<QComboBox>("RateKindCombo")->currentText(), QStringLiteral("LPR"));
    EXPECT_TRUE(control<QCheckBox>("CombinedCheck")->isChecked());
    EXPECT_EQ(field("ProvidentAmountEdit")->text(), QStringLiteral("200000"));
    // Whole cents change nothing while it is not applied.
    QTest::mouseClick(control<QCheckBox>("CentsCheck"), Qt::LeftButton);
    EXPECT_TRUE(table("EqualTable")->isHidden());
    // A loan it fits applies it again.
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(
        withModal([&] { QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton); }));
    EXPECT_FALSE(table("EqualTable")->isHidden());
    EXPECT_TRUE(summary().contains(QStringLiteral("公积金贷款 200000.00 元"))) << summary().toStdString();
}

// A keyboard user reaches a new prepayment's fields in their place.
TEST_F(SchemeTest, TabWalksThePrepaymentsInTheirPlace)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    addPrepayment(QStringLiteral("12"), QStringLiteral("1000"));
    addPrepayment(QStringLiteral("24"), QStringLiteral("1000"));
    ASSERT_EQ(rows("PrepaymentPeriod"), 2);
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    rowField("PrepaymentPeriod", 0);
    ASSERT_EQ(focusAt(), QStringLiteral("PrepaymentPeriod/0"));
    QStringList expected;
    for (int row : {0, 1})
        for (const char* column : {"PrepaymentPeriod", "PrepaymentDate", "PrepaymentAmount", "PrepaymentPayOff",
                                   "PrepaymentEvery", "PrepaymentTimes", "RemovePrepayment"})
            expected << QStringLiteral("%1/%2").arg(QString::fromLatin1(column)).arg(row);
    expected.removeFirst();
    expected << QStringLiteral("AddPrepaymentButton");
    for (const QString& next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusAt(), next);
    }
    // And back.
    expected.removeLast();
    std::reverse(expected.begin(), expected.end());
    for (const QString& previous : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(focusAt(), previous);
    }
    // Removing the first renumbers the second.
    clickCell("RemovePrepayment", 0);
    EXPECT_EQ(rows("PrepaymentPeriod"), 1);
    EXPECT_EQ(rowCell("PrepaymentAmount").name, QStringLiteral("第1笔提前还款的金额"));
    EXPECT_EQ(rowCell("PrepaymentPeriod").text, QStringLiteral("24"));
}

TEST_F(SchemeTest, TheFirstPaymentMonthDatesTheRowsAndTheFile)
{
    type({"5000", "100", "7", "12"});
    EXPECT_FALSE(chooseSchedule());
    press(control<QCheckBox>("FirstMonthCheck"));
    child<QDateEdit>(window(), QStringLiteral("FirstMonthEdit"))->setDate(QDate(2027, 3, 1));
    EXPECT_FALSE(apply());
    EXPECT_EQ(table("EqualTable")->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("还款日期"));
    EXPECT_EQ(cell("EqualTable", 0, 1), QStringLiteral("2027-03"));
    EXPECT_EQ(cell("EqualTable", 11, 1), QStringLiteral("2028-02"));
}

// A dated loan, as a buyer types it from the bank's contract: the first
// period by its days, a prepayment on a date as a line of its own, the
// dates in full and the days each row's interest ran; a 还款日 a month never
// has refused with a notice on its field.
TEST_F(SchemeTest, ADatedLoanShowsItsDaysAndDates)
{
    type({"10000", "100", "6", "240"});
    EXPECT_FALSE(chooseSchedule());
    chooseRate(1);
    typeInto(field("AnnualRateEdit"), QStringLiteral("3.6"));
    press(control<QCheckBox>("LoanDateCheck"));
    typeInto(field("LoanDateEdit"), QStringLiteral("2027-03-10"));
    typeInto(field("PayDayEdit"), QStringLiteral("32"));
    const auto refused = apply();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, QStringLiteral("每月还款日必须在1到31之间"));
    EXPECT_EQ(window()->focusWidget(), field("PayDayEdit"));
    typeInto(field("PayDayEdit"), QStringLiteral("20"));
    // A new 方案 counts as banks do, 30/360; this bank counts the dates' days.
    EXPECT_EQ(label("FirstDaysHint")->text(), QStringLiteral("按30/360计40天"));
    auto* days = control<QComboBox>("DayCountCombo");
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Down);
    EXPECT_EQ(days->currentText(), QStringLiteral("实际天数"));
    EXPECT_EQ(label("FirstDaysHint")->text(), QStringLiteral("按日期41天"));
    EXPECT_EQ(field("FirstDueEdit")->text(), QStringLiteral("2027-04-20"));
    addPrepayment(QString(), QStringLiteral("100000"));
    typeInto(field("PrepaymentDate"), QStringLiteral("2029-06-05"));
    press(control<QRadioButton>("LowerRadio"));
    EXPECT_FALSE(apply());
    const QStringList titles{"期数", "还款日期", "计息天数", "月供", "本金", "利息", "提前还款", "剩余本金"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(table("DecreasingTable")->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
    const auto line = [&](int row) {
        QStringList cells;
        for (int c = 0; c < titles.size(); ++c)
            cells << cell("DecreasingTable", row, c);
        return cells.join(u' ');
    };
    EXPECT_EQ(line(0), QStringLiteral("1 2027-04-20 41 4960.00 2500.00 2460.00 0.00 597500.00"));
    EXPECT_EQ(line(26), QStringLiteral("提前还款 2029-06-05 16  99144.00 856.00 100000.00 435856.00"));
    EXPECT_EQ(line(27), QStringLiteral("27 2029-06-20 14 2646.91 2036.71 610.20 0.00 433819.29"));
    EXPECT_EQ(table("DecreasingTable")->model()->rowCount(), 241);
    // The days say what they are, to the pointer and to a screen reader.
    QAbstractItemModel* model = table("DecreasingTable")->model();
    EXPECT_TRUE(
        model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith(QStringLiteral("计息天数：")));
    EXPECT_EQ(model->index(26, 2).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("按日计息：16天按年利率3.6%，日利率为年利率÷360"));
    EXPECT_TRUE(summary().contains(QStringLiteral("首期 41 天（2027-03-10至2027-04-20），利息 2460.00 元")))
        << summary().toStdString();
    EXPECT_EQ(field("PrepaymentDate")->accessibleName(), QStringLiteral("第1笔提前还款的日期"));
}

// The 放款日 takes a date in every form people type it, typed over what it
// showed, and shows what it read when left; a day the calendar has not is
// refused on 应用 with a notice on the field, never taken as another day.
TEST_F(SchemeTest, DateFieldsTakeEveryFormTyped)
{
    type({"10000", "100", "6", "240"});
    EXPECT_FALSE(chooseSchedule());
    chooseRate(1);
    typeInto(field("AnnualRateEdit"), QStringLiteral("3.6"));
    press(control<QCheckBox>("LoanDateCheck"));
    typeInto(field("PayDayEdit"), QStringLiteral("20"));
    // Leaving a field takes focus events, which go to the active window.
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QLineEdit* loanDate = field("LoanDateEdit");
    typeInto(loanDate, QStringLiteral("2022-05-25"));
    for (const char* typed : {"2027-03-10", "20270310", "2027/03/10", "2027-3-10", "2027年3月10日"}) {
        // Reached by Tab, the whole date is selected, and typing replaces it.
        control<QCheckBox>("LoanDateCheck")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), loanDate);
        typeKeys(loanDate, QString::fromUtf8(typed));
        QTest::keyClick(loanDate, Qt::Key_Tab);
        EXPECT_EQ(loanDate->text(), QStringLiteral("2027-03-10")) << typed;
        EXPECT_FALSE(apply()) << typed;
        EXPECT_TRUE(summary().contains(QStringLiteral("放款日 2027-03-10"))) << summary().toStdString();
        typeInto(loanDate, QStringLiteral("2022-05-25"));
    }
    typeInto(loanDate, QStringLiteral("2026-02-30"));
    QTest::keyClick(loanDate, Qt::Key_Tab);
    EXPECT_EQ(loanDate->text(), QStringLiteral("2026-02-30"));
    const auto refused = apply();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, QStringLiteral("放款日“2026-02-30”不是有效的日期（如2027-03-10）"));
    EXPECT_EQ(window()->focusWidget(), loanDate);
    // The prepayment's date takes the same forms.
    typeInto(loanDate, QStringLiteral("2027-03-10"));
    addPrepayment(QString(), QStringLiteral("100000"));
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QLineEdit* date = rowField("PrepaymentDate");
    typeKeys(date, QStringLiteral("2029年6月5日"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(rowCell("PrepaymentDate").text, QStringLiteral("2029-06-05"));
    // A row holds a period or a date: with the date, the period greys.
    EXPECT_FALSE(rowCell("PrepaymentPeriod").enabled);
    EXPECT_FALSE(apply());
    EXPECT_EQ(cell("DecreasingTable", 26, 1), QStringLiteral("2029-06-05"));
    typeInto(rowField("PrepaymentDate"), QString());
    QTest::keyClick(openField("PrepaymentDate"), Qt::Key_Backspace);
    EXPECT_TRUE(rowCell("PrepaymentPeriod").enabled);
}

// A loan repaid before its first due date shows that one line, and can be
// exported as any schedule can.
TEST_F(SchemeTest, APayoffInsideTheFirstPeriodShowsItsLine)
{
    type({"20000", "100", "3", "240"});
    EXPECT_FALSE(chooseSchedule());
    chooseRate(1);
    typeInto(field("AnnualRateEdit"), QStringLiteral("3.6"));
    press(control<QCheckBox>("LoanDateCheck"));
    typeInto(field("LoanDateEdit"), QStringLiteral("2027-03-10"));
    typeInto(field("PayDayEdit"), QStringLiteral("20"));
    QTest::mouseClick(control("AddPrepaymentButton"), Qt::LeftButton);
    pressCell("PrepaymentPayOff");
    typeInto(field("PrepaymentDate"), QStringLiteral("2027-04-01"));
    const auto notice = apply();
    EXPECT_FALSE(notice) << notice->text.toStdString();
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), 1);
    QStringList cells;
    for (int c = 0; c < table("EqualTable")->model()->columnCount(); ++c)
        cells << cell("EqualTable", 0, c);
    // 30/360: 2027-03-10 → 2027-04-01 is 21 days (the calendar's 22).
    EXPECT_EQ(cells.join(u' '), QStringLiteral("提前还款 2027-04-01 21  600000.00 1260.00 601260.00 0.00"));
    EXPECT_TRUE(control("ExportCsvButton")->isEnabled());
    EXPECT_TRUE(summary().contains(QStringLiteral("于2027-04-01一次还清"))) << summary().toStdString();
}

// Tab goes round the whole window: from 关闭 on to 方案名称 at the top, with
// rows in both lists, not back into the rows made last.
TEST_F(SchemeTest, TabFromTheLastButtonGoesToTheTop)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    addPrepayment(QStringLiteral("12"), QStringLiteral("1000"));
    QTest::mouseClick(control("AddRateChangeButton"), Qt::LeftButton);
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    control("CloseButton")->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control("CloseButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field("NameEdit"))
        << QApplication::focusWidget()->accessibleName().toStdString();
    // And back again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control("CloseButton"))
        << QApplication::focusWidget()->accessibleName().toStdString();
}

// Escape on an open drop-down list closes the list, not the window.
TEST_F(SchemeTest, EscapeClosesAnOpenListOnly)
{
    type({"10000", "100", "6", "240"});
    EXPECT_FALSE(chooseSchedule());
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    for (const char* name : {"RateKindCombo", "FirstPaymentCombo"}) {
        auto* combo = control<QComboBox>(name);
        combo->setEnabled(true);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr) << name;
        // Through the window system, as a keyboard's key comes.
        ASSERT_NE(list->window()->windowHandle(), nullptr);
        QTest::keyClick(list->window()->windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name;
        EXPECT_TRUE(window() && window()->isVisible()) << name;
    }
}

// A list's cells by keyboard: Space ticks 还清 (the amount then takes no
// input), a screen reader hears each cell by the name its notices give it,
// Space on 删除 deletes the row, and Escape in a row's field is the window's.
TEST_F(SchemeTest, AListsCellsByKeyboardAndScreenReader)
{
    type({"10000", "100", "6", "240"});
    EXPECT_FALSE(chooseSchedule());
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    addPrepayment(QStringLiteral("12"), QStringLiteral("1000"));
    addPrepayment(QStringLiteral("24"), QStringLiteral("2000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusAt(), QStringLiteral("PrepaymentPayOff/1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(rowCell("PrepaymentPayOff", 1).checked);
    EXPECT_FALSE(rowCell("PrepaymentAmount", 1).enabled);
    EXPECT_TRUE(window()->scenarioTexts().prepayments[1].payOff);
    RowView* list = listOf("PrepaymentAmount");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("提前还款"));
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* amount =
        table->tableInterface()->cellAt(0, list->rowModel()->columnOf(QStringLiteral("PrepaymentAmount")));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(QAccessible::Name), QStringLiteral("第1笔提前还款的金额"));
    QAccessibleInterface* every =
        table->tableInterface()->cellAt(1, list->rowModel()->columnOf(QStringLiteral("PrepaymentEvery")));
    EXPECT_EQ(every->text(QAccessible::Description), QStringLiteral("留空则只还一次"));
    // Back past the amount that takes no input; 删除 by Space: the first row
    // goes, the second is the first.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(focusAt(), QStringLiteral("RemovePrepayment/0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(rows("PrepaymentPeriod"), 1);
    EXPECT_EQ(rowCell("PrepaymentPeriod").text, QStringLiteral("24"));
    EXPECT_EQ(focusAt(), QStringLiteral("AddPrepaymentButton"));
    // Escape in a field closes the window, as in the panel's other fields.
    QTest::keyClick(rowField("PrepaymentPeriod"), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window(), nullptr);
}

// A 首期天数 typed for one set of dates does not stay for others: a new
// 放款日 clears it, and the hint says so.
TEST_F(SchemeTest, NewDatesClearTheFirstDaysTyped)
{
    type({"10000", "100", "6", "240"});
    EXPECT_FALSE(chooseSchedule());
    press(control<QCheckBox>("LoanDateCheck"));
    typeInto(field("LoanDateEdit"), QStringLiteral("2027-03-10"));
    typeInto(field("PayDayEdit"), QStringLiteral("20"));
    typeInto(field("FirstDaysEdit"), QStringLiteral("23"));
    typeInto(field("LoanDateEdit"), QStringLiteral("2027-03-22"));
    EXPECT_TRUE(field("FirstDaysEdit")->text().isEmpty());
    EXPECT_EQ(label("FirstDaysHint")->text(), QStringLiteral("按30/360计28天（输入的23天已清除）"));
    typeInto(field("FirstDaysEdit"), QStringLiteral("30"));
    EXPECT_EQ(label("FirstDaysHint")->text(), QStringLiteral("按30/360计28天"));
}

// The fields a buyer may not know say what they mean.
TEST_F(SchemeTest, UnfamiliarFieldsAreDescribed)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    for (const char* name : {"LprEdit", "BasisPointsEdit", "PayDayEdit", "FirstPaymentCombo"})
        EXPECT_FALSE(control<QWidget>(name)->accessibleDescription().isEmpty()) << name;
}

TEST_F(SchemeTest, EveryFieldIsNamed)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    addPrepayment(QStringLiteral("1"), QStringLiteral("1"));
    for (QWidget* w : child<QWidget>(window(), QStringLiteral("SchemePanel"))->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w)) {
            if (!qobject_cast<QLineEdit*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                !qobject_cast<QDateEdit*>(w->parentWidget())) {
                EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(field("PrepaymentAmount")->accessibleName(), QStringLiteral("第1笔提前还款的金额"));
}

// 2,700,000 over 100,000 periods: the payment is the interest, 11,340.00,
// and the loan is never repaid; the last row and the tab say what is owed.
TEST_F(ScheduleTest, AnUnpaidEndIsShownNotZeroed)
{
    type({"10000", "300", "9", "100000"});
    EXPECT_FALSE(chooseSchedule());
    EXPECT_EQ(cell("EqualTable", 99999, 4), QStringLiteral("2700000.00"));
    EXPECT_EQ(label("EqualMessage")->text(), QStringLiteral("按此月供，期满时仍欠本金 2700000.00 元。"));
    EXPECT_FALSE(label("EqualMessage")->isHidden());
    EXPECT_FALSE(table("EqualTable")->isHidden());
    EXPECT_TRUE(label("Summary")->text().contains(QStringLiteral("等额法按此月供，期满时仍欠本金 2700000.00 元。")));
    EXPECT_TRUE(label("DecreasingMessage")->isHidden());
}

// A prepayment of 等额法's whole balance after period 36 exceeds 递减法's,
// which is lower by then: 等额法 shows it, 递减法's tab says why it cannot.
// 还清 repays each plan's own balance.
TEST_F(SchemeTest, EachPlanTakesThePrepaymentItCan)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    const QString balance = cell("EqualTable", 35, 4);
    addPrepayment(QStringLiteral("36"), balance);
    EXPECT_FALSE(apply());
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), 36);
    EXPECT_TRUE(table("DecreasingTable")->isHidden());
    EXPECT_TRUE(label("DecreasingMessage")->text().startsWith(QStringLiteral("递减法：第1笔提前还款的金额")))
        << label("DecreasingMessage")->text().toStdString();
    EXPECT_TRUE(label("DecreasingMessage")->text().endsWith(QStringLiteral("这种还款方式未应用此方案。")));
    // 还清: the amount is not read, and both plans end after period 36.
    pressCell("PrepaymentPayOff");
    EXPECT_FALSE(rowCell("PrepaymentAmount").enabled);
    EXPECT_FALSE(apply());
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), 36);
    EXPECT_EQ(table("DecreasingTable")->model()->rowCount(), 36);
    EXPECT_EQ(cell("DecreasingTable", 35, 5), QStringLiteral("0.00"));
    EXPECT_EQ(cell("EqualTable", 35, 4), balance);
}

// A combined loan's prepayment goes to the part chosen first, and the
// summary says which part it reduced.
TEST_F(SchemeTest, ACombinedLoansPrepaymentGoesToThePartChosen)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    combine(QStringLiteral("100000"), QStringLiteral("3.1"));
    addPrepayment(QStringLiteral("12"), QStringLiteral("50000"));
    EXPECT_FALSE(apply());
    EXPECT_TRUE(summary().contains(QStringLiteral("第1笔提前还款还商业贷款 50000.00 元"))) << summary().toStdString();
    auto* order = control<QComboBox>("OrderCombo");
    EXPECT_TRUE(order->isEnabled());
    order->setFocus();
    QTest::keyClick(order, Qt::Key_Down);
    EXPECT_EQ(order->currentText(), QStringLiteral("先还公积金贷款"));
    EXPECT_FALSE(apply());
    EXPECT_TRUE(summary().contains(QStringLiteral("第1笔提前还款还公积金贷款 50000.00 元"))) << summary().toStdString();
    QTest::mouseClick(control("ProvidentPartRadio"), Qt::LeftButton);
    EXPECT_EQ(cell("EqualTable", 11, 4), QStringLiteral("50000.00"));
    press(control<QCheckBox>("CombinedCheck"));
    EXPECT_FALSE(order->isEnabled());
}

// The panel keeps its fields while the program runs; the next start shows
// the 方案 last applied; 恢复默认 resets it.
TEST_F(SchemeTest, TheScenarioOutlivesTheWindow)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    chooseRate(1);
    typeInto(field("AnnualRateEdit"), QStringLiteral("4.9"));
    addPrepayment(QStringLiteral("12"), QStringLiteral("10000"));
    EXPECT_FALSE(apply());
    // Typed after applying: kept for the session, not saved.
    typeInto(field("AnnualRateEdit"), QStringLiteral("4.1"));
    {
        // The next start: a new main window shows the 方案 applied last.
        FakePlatform os2;
        TForm1 next(os2);
        for (int i = 0; i < 4; ++i)
            edit(next, i + 1)->setText(QStringList{"5000", "100", "7", "240"}[i]);
        next.N5Click();
        auto* reopened = next.findChild<TscheduleF*>();
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(child<QLineEdit>(reopened, QStringLiteral("AnnualRateEdit"))->text(), QStringLiteral("4.9"));
        const RowModel* prepayments = child<RowView>(reopened, QStringLiteral("PrepaymentList"))->rowModel();
        EXPECT_EQ(prepayments->cell(0, prepayments->columnOf(QStringLiteral("PrepaymentAmount"))).text,
                  QStringLiteral("10000"));
        EXPECT_TRUE(child<QLabel>(reopened, QStringLiteral("Summary"))->text().contains(QStringLiteral("年利率 4.9%")));
        reopened->close();
    }
    // Closed and opened again in this session: the fields as typed.
    QApplication::setActiveWindow(window());
    QTest::mouseClick(control("CloseButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window(), nullptr);
    EXPECT_FALSE(chooseSchedule());
    EXPECT_EQ(field("AnnualRateEdit")->text(), QStringLiteral("4.1"));
    EXPECT_EQ(field("PrepaymentPeriod")->text(), QStringLiteral("12"));
    // 恢复默认: the default fields, applied.
    QTest::mouseClick(control("ResetButton"), Qt::LeftButton);
    EXPECT_EQ(control<QComboBox>("RateKindCombo")->currentIndex(), 0);
    EXPECT_EQ(rows("PrepaymentPeriod"), 0);
    EXPECT_EQ(cell("EqualTable", 0, 1), QStringLiteral("2317.59"));
}

// LPR repricing by year, as a buyer types it: the panel shows the period
// each year gives, the table a 年利率 column, the summary each new payment.
// A year before the second payment is refused with the row named, and the
// changes are kept for the next start.
TEST_F(SchemeTest, RepricingByYearShowsThePeriodsAndTheRate)
{
    type({"12500", "100", "8", "360"});
    EXPECT_FALSE(chooseSchedule());
    chooseLpr(QStringLiteral("3.5"), QStringLiteral("-30"));
    press(control<QCheckBox>("FirstMonthCheck"));
    child<QDateEdit>(window(), QStringLiteral("FirstMonthEdit"))->setDate(QDate(2027, 1, 1));
    auto* repricing = control<QComboBox>("RepricingCombo");
    repricing->setFocus();
    QTest::keyClick(repricing, Qt::Key_Down);
    ASSERT_EQ(repricing->currentText(), QStringLiteral("每年1月1日重定价"));
    for (const auto& [year, lpr] : {std::pair{"2028", "3.3"}, std::pair{"2029", "3.1"}}) {
        QTest::mouseClick(control("AddRateChangeButton"), Qt::LeftButton);
        const int last = rows("RateChangeStart") - 1;
        typeInto(rowField("RateChangeStart", last), QString::fromLatin1(year));
        typeInto(rowField("RateChangeRate", last), QString::fromLatin1(lpr));
    }
    ASSERT_EQ(rows("RateChangePeriod"), 2);
    EXPECT_EQ(rowCell("RateChangePeriod", 0).text, QStringLiteral("第13期起"));
    EXPECT_EQ(rowCell("RateChangePeriod", 1).text, QStringLiteral("第25期起"));
    EXPECT_EQ(rowCell("RateChangeRate", 1).name, QStringLiteral("第2次利率调整的LPR"));
    EXPECT_FALSE(apply());
    QAbstractItemModel* rows = table("EqualTable")->model();
    EXPECT_EQ(rows->headerData(2, Qt::Horizontal).toString(), QStringLiteral("年利率"));
    EXPECT_EQ(cell("EqualTable", 11, 2), QStringLiteral("3.2%"));
    EXPECT_EQ(cell("EqualTable", 12, 2), QStringLiteral("3%"));
    EXPECT_EQ(cell("EqualTable", 24, 2), QStringLiteral("2.8%"));
    EXPECT_EQ(cell("EqualTable", 11, 3), QStringLiteral("4324.67"));
    EXPECT_EQ(cell("EqualTable", 12, 3), QStringLiteral("4219.00"));
    EXPECT_TRUE(summary().contains(QStringLiteral("第13期（2028-01）起年利率 3%，月供由 4324.67 元变为 4219.00 元")))
        << summary().toStdString();
    EXPECT_EQ(loadCurrentScenario()->applied.rateChanges.size(), 2u);

    // A year past the loan's term: said before 应用 refuses it.
    typeInto(rowField("RateChangeStart", 0), QStringLiteral("2060"));
    EXPECT_EQ(rowCell("RateChangePeriod", 0).text, QStringLiteral("不在还款期内"));
    // A year that gives the first period.
    typeInto(rowField("RateChangeStart", 0), QStringLiteral("2027"));
    EXPECT_EQ(rowCell("RateChangePeriod", 0).text, QStringLiteral("不在还款期内"));
    const auto seen = apply();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->text, QStringLiteral("第1次利率调整的年份2027不在2028年到2056年之间"));
    EXPECT_EQ(focusAt(), QStringLiteral("RateChangeStart/0"));
}

// A keyboard user walks the rate changes in their place; 公积金 is skipped
// while the loan is not combined.
TEST_F(SchemeTest, TabWalksTheRateChangesInTheirPlace)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(control("AddRateChangeButton"), Qt::LeftButton);
    ASSERT_EQ(rows("RateChangeStart"), 2);
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    control<QComboBox>("RepricingCombo")->setFocus();
    const QStringList expected{QStringLiteral("RateChangeStart/0"),  QStringLiteral("RateChangeRate/0"),
                               QStringLiteral("RemoveRateChange/0"), QStringLiteral("RateChangeStart/1"),
                               QStringLiteral("RateChangeRate/1"),   QStringLiteral("RemoveRateChange/1"),
                               QStringLiteral("AddRateChangeButton")};
    for (const QString& next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusAt(), next);
    }
    // And back, past the first row to the field before the list.
    QStringList back(expected.rbegin() + 1, expected.rend());
    back << QStringLiteral("RepricingCombo");
    for (const QString& previous : back) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusAt(), previous);
    }
    // A prepayment row made after them is still walked in its own list.
    addPrepayment(QStringLiteral("12"), QStringLiteral("1000"));
    pressCell("PrepaymentPayOff");
    ASSERT_EQ(focusAt(), QStringLiteral("PrepaymentPayOff/0"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusAt(), QStringLiteral("AddPrepaymentButton"));
    EXPECT_EQ(rowCell("RateChangeStart", 1).name, QStringLiteral("第2次利率调整的期数"));
    EXPECT_EQ(rowCell("RemoveRateChange", 1).name, QStringLiteral("删除第2次利率调整"));
}

// A prepayment repeated every 12 periods, 3 times, is in the table three
// times, and its turns are named.
TEST_F(SchemeTest, ARepeatedPrepaymentIsPaidEachTime)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    addPrepayment(QStringLiteral("12"), QStringLiteral("10000"));
    typeInto(field("PrepaymentEvery"), QStringLiteral("12"));
    typeInto(field("PrepaymentTimes"), QStringLiteral("3"));
    EXPECT_FALSE(apply());
    const int column = 4;  // 期数, 月供, 本金, 利息, 提前还款
    ASSERT_EQ(table("EqualTable")->model()->headerData(column, Qt::Horizontal).toString(), QStringLiteral("提前还款"));
    for (int period : {12, 24, 36})
        EXPECT_EQ(cell("EqualTable", period - 1, column), QStringLiteral("10000.00")) << period;
    EXPECT_NE(cell("EqualTable", 47, column), QStringLiteral("10000.00"));
    EXPECT_TRUE(summary().contains(QStringLiteral("第1笔提前还款共3次，于第12、24、36期后")))
        << summary().toStdString();
}

// Settings that cannot be read whole (a damaged file, a value of the wrong
// kind) leave the panel at its defaults.
TEST_F(SchemeTest, DamagedSettingsShowTheDefaults)
{
    const QString path = programSettings().fileName();
    for (const QByteArray& content :
         {QByteArray("[AppliedScenario]\nrateKind=annual\nannualRate=4.9\n"),
          QByteArray("[AppliedScenario\n\x01\xff=\n"), QByteArray("[AppliedScenario]\nrateKind=monthly\n")}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        type({"5000", "100", "7", "240"});
        EXPECT_FALSE(chooseSchedule());
        EXPECT_EQ(control<QComboBox>("RateKindCombo")->currentIndex(), 0) << content.toStdString();
        EXPECT_EQ(cell("EqualTable", 0, 1), QStringLiteral("2317.59"));
        window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The settings hold the 方案 by a file's rules: a month before 1900,
    // which no 方案 file may hold, is refused here too.
    {
        QSettings settings = programSettings();
        settings.clear();
        calc::ScenarioTexts typed;
        typed.rateKind = calc::RateKind::Annual;
        typed.annualRate = "4.9";
        QJsonObject applied = scenarioObject(typed);
        applied.insert(QStringLiteral("firstMonth"), QStringLiteral("1899-12"));
        settings.setValue(QStringLiteral("CurrentScenario"),
                          QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("name"), QString()},
                                                                      {QStringLiteral("applied"), applied}})
                                                .toJson()));
    }
    EXPECT_FALSE(loadCurrentScenario());
    EXPECT_FALSE(chooseSchedule());
    EXPECT_EQ(control<QComboBox>("RateKindCombo")->currentIndex(), 0);
}

// The 方案 an earlier version kept (a group of keys, flags as words, without
// the fields it did not have yet) comes back, read by the same rules.
TEST(ScenarioStore, ReadsWhatAnEarlierVersionKept)
{
    QSettings s = programSettings();
    s.clear();
    s.beginGroup(QStringLiteral("AppliedScenario"));
    for (const auto& [key, value] :
         {std::pair{"rateKind", "annual"}, std::pair{"annualRate", "4.9"}, std::pair{"lpr", ""},
          std::pair{"basisPoints", "0"}, std::pair{"combined", "no"}, std::pair{"providentAmount", ""},
          std::pair{"providentRate", ""}, std::pair{"effect", "lower"}, std::pair{"order", "commercial"},
          std::pair{"firstMonth", "2027-03"}})
        s.setValue(QString::fromLatin1(key), QString::fromUtf8(value));
    s.beginWriteArray(QStringLiteral("prepayments"), 1);
    s.setArrayIndex(0);
    s.setValue(QStringLiteral("afterPeriod"), QStringLiteral("12"));
    s.setValue(QStringLiteral("amount"), QStringLiteral("10000"));
    s.setValue(QStringLiteral("payOff"), QStringLiteral("no"));
    s.endArray();
    s.endGroup();
    s.sync();
    calc::ScenarioTexts expected;
    expected.rateKind = calc::RateKind::Annual;
    expected.annualRate = "4.9";
    expected.basisPoints = "0";
    expected.effect = calc::PrepaymentEffect::LowerPayment;
    expected.firstMonth = calc::YearMonth{2027, 3};
    expected.prepayments = {{"12", "10000"}};
    expected.rules = calc::kVersion2Rules;
    const std::optional<CurrentScenario> read = loadCurrentScenario();
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->applied == expected);
    EXPECT_FALSE(read->edited);
    s.clear();
}

// 购房成本's fields come back as kept: its choices by name now, by their
// numbers as an earlier version kept them; a record missing a field is
// none.
TEST(ScenarioStore, KeepsThePurchaseFields)
{
    QSettings s = programSettings();
    s.clear();
    calc::PurchaseTexts typed;
    typed.kind = calc::HomeKind::Resale;
    typed.count = calc::HomeCount::ThirdOrMore;
    typed.holding = calc::Holding::UnderTwoYears;
    typed.onlyHome = true;
    typed.income = "３００００";
    savePurchaseTexts(typed);
    EXPECT_TRUE(s.value(QStringLiteral("Purchase")).toString().contains(QStringLiteral("\"kind\":\"resale\"")));
    EXPECT_TRUE(loadPurchaseTexts() == typed);
    // As the first version wrote it: no version, choices by number, without
    // the fields added since (read as their defaults).
    QJsonObject first = QJsonDocument::fromJson(s.value(QStringLiteral("Purchase")).toString().toUtf8()).object();
    for (const char* key : {"version", "originalDeedTax", "renovation", "sellerInterest", "developerVatRate", "taxBase",
                            "registrationFee", "transactionFee"})
        first.remove(QLatin1String(key));
    first.insert(QStringLiteral("kind"), 1);
    first.insert(QStringLiteral("count"), 2);
    first.insert(QStringLiteral("holding"), 0);
    const auto keep = [&s](const QJsonObject& o) {
        s.setValue(QStringLiteral("Purchase"), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    };
    keep(first);
    EXPECT_TRUE(loadPurchaseTexts() == typed);
    // A field the record's version has, missing: none.
    first.remove(QStringLiteral("income"));
    keep(first);
    EXPECT_FALSE(loadPurchaseTexts());
    s.clear();
}

// By keyboard alone: Tab leaves the table (the arrows move in it) for
// 逐期取整到分 and the buttons; the charts are no stops; Escape closes.
TEST_F(ScheduleTest, TheKeyboardWalksThroughAndOut)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTableView* t = table("EqualTable");
    t->setFocus();
    t->setCurrentIndex(t->model()->index(0, 0));
    QTest::keyClick(t, Qt::Key_Right);
    EXPECT_EQ(t->currentIndex().column(), 1);
    const QList<const char*> order{"PanelToggle",     "CentsCheck",  "ExportCsvButton",
                                   "ExportPdfButton", "PrintButton", "CloseButton"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
    QTest::keyClick(child<QWidget>(window(), QStringLiteral("CentsCheck")), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("PrintButton"));
    for (auto* chart : window()->findChildren<QGraphicsView*>())
        EXPECT_EQ(chart->focusPolicy(), Qt::NoFocus) << chart->accessibleName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window(), nullptr);
}

// A screen reader reads what the summary, the totals and the messages say,
// and what each chart shows.
TEST_F(ScheduleTest, AScreenReaderReadsTheContent)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    for (const char* name : {"Summary", "EqualTotals"}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label(name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), label(name)->text()) << name;
    }
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(label("EqualTotals"))
                    ->text(QAccessible::Name)
                    .contains(QStringLiteral("利息合计：206220.64")));
    QStringList descriptions;
    for (auto* chart : window()->findChildren<QGraphicsView*>())
        descriptions << QAccessible::queryAccessibleInterface(chart)->text(QAccessible::Description);
    EXPECT_TRUE(descriptions.contains(QStringLiteral(
        "月供：等额法（等额本息） 每期 2317.59 元；递减法（等额本金） 由 2928.33 元 到第240期 1464.46 元")))
        << descriptions.join(u'|').toStdString();
    EXPECT_TRUE(
        descriptions.contains(QStringLiteral("剩余本金：等额法（等额本息） 第1期后 349152.41 元，第240期后 0.00 元；"
                                             "递减法（等额本金） 第1期后 348541.67 元，第240期后 0.00 元")))
        << descriptions.join(u'|').toStdString();
}

// Enter in the first payment month applies, as in the other fields.
TEST_F(SchemeTest, EnterInTheMonthApplies)
{
    type({"5000", "100", "7", "12"});
    EXPECT_FALSE(chooseSchedule());
    press(control<QCheckBox>("FirstMonthCheck"));
    auto* month = child<QDateEdit>(window(), QStringLiteral("FirstMonthEdit"));
    month->setDate(QDate(2027, 3, 1));
    month->setFocus();
    EXPECT_FALSE(withModal([&] { QTest::keyClick(month, Qt::Key_Return); }));
    EXPECT_EQ(cell("EqualTable", 0, 1), QStringLiteral("2027-03"));
}

// Twenty prepayments scroll inside the panel: the window still fits a
// 1366×768 screen, and shrinks back when they go.
TEST_F(SchemeTest, ManyPrepaymentsFitASmallScreen)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    QCoreApplication::processEvents();
    const int before = window()->minimumSizeHint().height();
    const int panelWidth = child<QWidget>(window(), QStringLiteral("SchemePanel"))->sizeHint().width();
    for (int i = 1; i <= 20; ++i)
        addPrepayment(QString::number(i * 6), QStringLiteral("1000"));
    EXPECT_LE(window()->minimumSizeHint().height(), 768 - 40);
    EXPECT_EQ(child<QWidget>(window(), QStringLiteral("SchemePanel"))->sizeHint().width(), panelWidth);
    // The twentieth row's field typed last has the focus, scrolled into view.
    QCoreApplication::processEvents();
    ASSERT_EQ(rows("PrepaymentPeriod"), 20);
    ASSERT_NE(openField("PrepaymentAmount", 19), nullptr);
    EXPECT_FALSE(openField("PrepaymentAmount", 19)->visibleRegion().isEmpty());
    while (rows("PrepaymentPeriod") > 0)
        clickCell("RemovePrepayment", 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window()->minimumSizeHint().height(), before);
}

// Beside the open panel, on a 1366×768 screen, the table shows every column
// of a dated 方案 with prepayments and a rate change: the charts go under it.
TEST_F(SchemeTest, TheOpenPanelLeavesTheTableEveryColumn)
{
    type({"30000", "100", "8", "360"});
    EXPECT_FALSE(chooseSchedule());
    window()->resize(1350, 728);
    calc::ScenarioTexts texts;
    texts.rateKind = calc::RateKind::Lpr;
    texts.lpr = "3.5";
    texts.basisPoints = "-30";
    texts.loanDate = calc::Date{2026, 1, 23};
    texts.payDay = "10";
    texts.repricing = calc::RepricingBasis::EveryJanuary;
    texts.rateChanges = {{"2027", "3.3"}};
    texts.prepayments = {{"", "200000", false, "", "", "2028-03-05"}};
    window()->setScenarioTexts(texts);
    EXPECT_FALSE(apply());
    ASSERT_TRUE(child<QWidget>(window(), QStringLiteral("SchemePanel"))->isVisible());
    QCoreApplication::processEvents();
    for (const char* name : {"EqualTable", "DecreasingTable"}) {
        child<QTabWidget>(window(), QStringLiteral("PlanTabs"))->setCurrentWidget(table(name)->parentWidget());
        QCoreApplication::processEvents();
        QTableView* t = table(name);
        const int last = t->model()->columnCount() - 1;
        ASSERT_EQ(last, 8) << name;
        EXPECT_LE(t->columnViewportPosition(last) + t->columnWidth(last), t->viewport()->width()) << name;
        EXPECT_GE(t->viewport()->height(), 10 * t->verticalHeader()->defaultSectionSize()) << name;
    }
    // Folded, the charts stand beside the table again.
    QTest::mouseClick(control("PanelToggle"), Qt::LeftButton);
    EXPECT_EQ(child<QSplitter>(window(), QStringLiteral("Splitter"))->orientation(), Qt::Horizontal);
}

// A summary with a line for every rate change of both plans scrolls past a
// few lines, whole, so the panel and the tables keep a small screen's room;
// a short one takes only its lines and is no Tab stop.
TEST_F(SchemeTest, ALongSummaryScrollsOnASmallScreen)
{
    type({"5000", "100", "7", "360"});
    EXPECT_FALSE(chooseSchedule());
    window()->resize(1366, 700);
    QCoreApplication::processEvents();
    auto* area = child<QScrollArea>(window(), QStringLiteral("SummaryScroll"));
    EXPECT_EQ(area->height(), label("Summary")->height());
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
    calc::ScenarioTexts texts;
    texts.rateKind = calc::RateKind::Lpr;
    texts.lpr = "3.5";
    texts.basisPoints = "-30";
    for (int i = 0; i < 29; ++i)
        texts.rateChanges.push_back({QString::number(7 + 12 * i).toStdString(), i % 2 ? "3.1" : "3.3"});
    window()->setScenarioTexts(texts);
    EXPECT_FALSE(apply());
    QCoreApplication::processEvents();
    const int lines = label("Summary")->fontMetrics().lineSpacing();
    EXPECT_LE(area->height(), 6 * lines);
    EXPECT_GT(label("Summary")->height(), 12 * lines) << "the whole text, to scroll through";
    EXPECT_TRUE(summary().contains(QStringLiteral("第343期起年利率 3%")));
    EXPECT_EQ(area->focusPolicy(), Qt::StrongFocus);
    EXPECT_LE(window()->minimumSizeHint().height(), 768 - 40);
}

// The summary measures its height apart from its own layout, to lay a long
// text out once per width: the heights are QLabel's own, to the pixel, or
// the last line would be cut off or the scroll range end short.
TEST(SummaryLabel, MeasuresAsTheLabelLaysOut)
{
    QLabel plain;
    SummaryLabel summary;
    for (QLabel* label : {&plain, static_cast<QLabel*>(&summary)}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    const QString rates = QStringLiteral("第7期起年利率 3.1%，月供由 7517.83 元变为 7393.73 元；");
    for (const QString& text : {QStringLiteral("等额法月供 2317.59 元。"), rates.repeated(3), rates.repeated(60),
                                QStringLiteral("1234567890").repeated(40), QString()}) {
        plain.setText(text);
        summary.setText(text);
        for (int width : {1, 97, 400, 1231, 2400})
            EXPECT_EQ(summary.heightForWidth(width), plain.heightForWidth(width)) << width << " " << text.size();
    }
}

// Ctrl+C copies the selected rows under their titles, tab-separated, as a
// spreadsheet pastes them; Ctrl+A first copies every row. The context menu
// offers the same.
TEST_F(ScheduleTest, CopyGivesRowsASpreadsheetPastes)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTableView* t = table("EqualTable");
    t->setFocus();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 2)).center());
    QTest::keyClick(t, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("期数\t月供\t本金\t利息\t剩余本金\n"
                                                                   "1\t2317.59\t847.59\t1470.00\t349152.41\n"
                                                                   "2\t2317.59\t851.15\t1466.44\t348301.27\n"));
    QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 241);
    EXPECT_EQ(lines.back(), QStringLiteral("240\t2317.59\t2307.89\t9.69\t0.00"));
    QStringList menu;
    for (QAction* a : t->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{"复制", "全选"}));
    EXPECT_EQ(t->contextMenuPolicy(), Qt::ActionsContextMenu);
}

// After a notice the focus is on the field it names, its text selected, so
// the user can type the mended value at once.
TEST_F(SchemeTest, ANoticeLeavesTheFocusOnItsField)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    chooseRate(1);
    typeInto(field("AnnualRateEdit"), QStringLiteral("abc"));
    addPrepayment(QStringLiteral("12"), QStringLiteral("1000"));
    addPrepayment(QStringLiteral("999"), QStringLiteral("1000"));
    ASSERT_TRUE(apply());
    EXPECT_EQ(window()->focusWidget(), field("AnnualRateEdit"));
    EXPECT_EQ(field("AnnualRateEdit")->selectedText(), QStringLiteral("abc"));
    typeInto(field("AnnualRateEdit"), QStringLiteral("4.9"));
    const auto seen = apply();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->text, QStringLiteral("第2笔提前还款的期数必须在1到239之间"));
    EXPECT_EQ(focusAt(), QStringLiteral("PrepaymentPeriod/1"));
    // A prepayment that neither plan can take: its amount.
    typeInto(rowField("PrepaymentPeriod", 1), QStringLiteral("24"));
    typeInto(rowField("PrepaymentAmount", 1), QStringLiteral("999999"));
    ASSERT_TRUE(apply());
    EXPECT_EQ(focusAt(), QStringLiteral("PrepaymentAmount/1"));
}

TEST_F(ScheduleTest, PrintGoesThroughThePreview)
{
    type({"5000", "100", "7", "12"});
    EXPECT_FALSE(chooseSchedule());
    const auto seen = withModal(
        [&] { QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("PrintButton")), Qt::LeftButton); },
        [](QWidget* dialog) {
            EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(dialog), nullptr);
            dialog->close();
        });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->caption.startsWith(QStringLiteral("打印")));
}

}  // namespace

// A real bank's bill, entered with the bank's rules: every line of the
// window's table in whole cents is the bank's, a prepayment's line with its
// amount where a period has its payment.
TEST_F(SchemeTest, ARealBanksBillComesOutLineByLine)
{
    type({"15000", "100", "6", "360"});
    EXPECT_FALSE(chooseSchedule());
    QTest::mouseClick(control<QCheckBox>("CentsCheck"), Qt::LeftButton);
    window()->setScenarioTexts(billScenario());
    EXPECT_FALSE(apply());
    QAbstractItemModel* model = table("EqualTable")->model();
    const auto column = [model](const char* title) {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(title))
                return c;
        ADD_FAILURE() << title;
        return 0;
    };
    const int date = column("还款日期"), payment = column("月供"), principal = column("本金"),
              interest = column("利息"), prepaid = column("提前还款"), balance = column("剩余本金");
    const std::vector<std::vector<std::string>> bill = bankBillLines();
    int equal = 0;
    for (int i = 0; i < static_cast<int>(bill.size()); ++i) {
        const auto at = [&](int c) { return cell("EqualTable", i, c); };
        const QString paid = at(payment).isEmpty() ? at(prepaid) : at(payment);
        const QStringList ours{at(date), paid, at(principal), at(interest), at(balance)};
        QStringList bank;
        for (const std::string& s : bill[static_cast<std::size_t>(i)])
            bank << QString::fromStdString(s);
        EXPECT_EQ(ours, bank) << "line " << i + 1;
        equal += ours == bank ? 1 : 0;
    }
    EXPECT_EQ(equal, 64);
    // A prepayment's days wait for the next due date, which charges them.
    const int days = column("计息天数");
    EXPECT_EQ(cell("EqualTable", 48, days), QStringLiteral("7"));
    EXPECT_TRUE(model->index(48, days)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(QStringLiteral("这些天的利息在下一还款日收取")));
    EXPECT_EQ(cell("EqualTable", 49, days), QStringLiteral("7+23"));
}

// A dated LPR 方案 takes the LPR as published: at the 放款日 and at each
// repricing as its year is typed, still editable; a month past the table
// is asked for.
TEST_F(SchemeTest, TheLprIsFilledAsPublished)
{
    type({"15000", "100", "6", "360"});
    EXPECT_FALSE(chooseSchedule());
    chooseRate(2);
    press(control<QCheckBox>("LoanDateCheck"));
    typeInto(field("LoanDateEdit"), QStringLiteral("2021-07-27"));
    QTest::keyClick(field("LoanDateEdit"), Qt::Key_Tab);
    typeInto(field("PayDayEdit"), QStringLiteral("27"));
    EXPECT_EQ(field("LprEdit")->text(), QStringLiteral("4.65"));
    auto* repricing = control<QComboBox>("RepricingCombo");
    repricing->setFocus();
    QTest::keyClick(repricing, Qt::Key_Down);
    QTest::mouseClick(control("AddRateChangeButton"), Qt::LeftButton);
    const auto year = [this] { return rowField("RateChangeStart"); };
    const auto rate = [this] { return rowCell("RateChangeRate").text; };
    typeInto(year(), QStringLiteral("2023"));
    EXPECT_EQ(rate(), QStringLiteral("4.3"));
    typeInto(year(), QStringLiteral("2025"));
    EXPECT_EQ(rate(), QStringLiteral("3.6"));
    // Typed over, the buyer's own figure stays.
    typeInto(rowField("RateChangeRate"), QStringLiteral("3.55"));
    typeInto(year(), QStringLiteral("2026"));
    EXPECT_EQ(rate(), QStringLiteral("3.55"));
    typeInto(rowField("RateChangeRate"), QString());
    QTest::keyClick(openField("RateChangeRate"), Qt::Key_Backspace);
    typeInto(year(), QStringLiteral("2040"));
    EXPECT_TRUE(rate().isEmpty());
    EXPECT_TRUE(rowField("RateChangeRate")->placeholderText().startsWith(QStringLiteral("LPR表只到")))
        << rowCell("RateChangeRate").placeholder.toStdString();
}

// 调基点 offers the national adjustments of existing loans, each once, and
// asks for the new 基点.
TEST_F(SchemeTest, ASpreadChangeOffersTheNationalAdjustments)
{
    type({"15000", "100", "6", "360"});
    EXPECT_FALSE(chooseSchedule());
    chooseLpr(QStringLiteral("4.65"), QStringLiteral("98"));
    press(control<QCheckBox>("LoanDateCheck"));
    typeInto(field("LoanDateEdit"), QStringLiteral("2021-07-27"));
    typeInto(field("PayDayEdit"), QStringLiteral("27"));
    for (const char* date : {"2023-09-25", "2024-10-25"}) {
        QTest::mouseClick(control("AddRateChangeButton"), Qt::LeftButton);
        const int last = rows("RateChangeStart") - 1;
        pressCell("RateChangeBasisPoints", last);
        EXPECT_EQ(rowCell("RateChangeStart", last).text, QString::fromLatin1(date));
        QLineEdit* rate = openField("RateChangeRate", last);
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(window()->focusWidget(), rate);
        EXPECT_EQ(rate->placeholderText(), QStringLiteral("新基点"));
        typeInto(rate, QStringLiteral("-30"));
    }
    const calc::ScenarioTexts t = window()->scenarioTexts();
    ASSERT_EQ(t.rateChanges.size(), 2u);
    EXPECT_EQ(t.rateChanges[1].date, "2024-10-25");
    EXPECT_TRUE(t.rateChanges[1].basisPoints);
    EXPECT_EQ(t.rateChanges[1].rate, "-30");
}

// LPR表 lists the LPR as published; a month added there (past the table,
// kept in the settings) fills a repricing after it; a month that does not
// read keeps the table open with a notice.
TEST_F(SchemeTest, AMonthAddedToTheLprTableFillsALaterRepricing)
{
    type({"15000", "100", "6", "360"});
    EXPECT_FALSE(chooseSchedule());
    chooseLpr(QStringLiteral("3.5"), QStringLiteral("0"));
    press(control<QCheckBox>("LoanDateCheck"));
    typeInto(field("LoanDateEdit"), QStringLiteral("2026-03-10"));
    typeInto(field("PayDayEdit"), QStringLiteral("20"));
    std::optional<SeenDialog> refused;
    const auto added =
        withModal([&] { QTest::mouseClick(control("LprTableButton"), Qt::LeftButton); },
                  [&](QWidget* dialog) {
                      QApplication::setActiveWindow(dialog);
                      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                      auto* table = child<QTableWidget>(dialog, QStringLiteral("LprTable"));
                      EXPECT_EQ(table->rowCount(), 15);
                      EXPECT_EQ(table->item(14, 2)->text(), QStringLiteral("3.5"));
                      QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("AddLprButton")), Qt::LeftButton);
                      // The new row's cells as the editor leaves them.
                      const auto cell = [&](int column, const QString& text) {
                          table->setCurrentCell(15, column);
                          table->currentItem()->setText(text);
                      };
                      cell(0, QStringLiteral("2026-12-21"));
                      cell(1, QStringLiteral("3"));
                      cell(2, QStringLiteral("3.4x"));
                      auto* ok =
                          child<QDialogButtonBox>(dialog, QStringLiteral("LprBox"))->button(QDialogButtonBox::Ok);
                      refused = withModal([&] { QTest::mouseClick(ok, Qt::LeftButton); });
                      cell(2, QStringLiteral("3.45"));
                      QTest::mouseClick(ok, Qt::LeftButton);
                  });
    ASSERT_TRUE(added);
    EXPECT_EQ(added->caption, QStringLiteral("LPR表"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, QStringLiteral("添加的第1个月份：5年期以上LPR（%）“3.4x”不是0%到36%之间的利率"));
    auto* repricing = control<QComboBox>("RepricingCombo");
    repricing->setFocus();
    QTest::keyClick(repricing, Qt::Key_Down);
    QTest::mouseClick(control("AddRateChangeButton"), Qt::LeftButton);
    typeInto(field("RateChangeStart"), QStringLiteral("2027"));
    EXPECT_EQ(rowCell("RateChangeRate").text, QStringLiteral("3.45"));
    ASSERT_EQ(addedLpr().size(), 1u);
}
