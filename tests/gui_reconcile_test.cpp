// SPDX-License-Identifier: GPL-3.0-or-later
// 对账 as a buyer does it: the bank's 还款计划 pasted or opened (CSV in
// GB18030, TSV, .xls, the program's own PDF and a bank's PDF of another
// layout), each difference walked with F8, the bank's implied 方案 applied,
// the comparison exported, and every bad file said in a notice.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "bank_bill.h"
#include "bank_support.h"
#include "calc_support.h"
#include "gui/schedule/bankfile.h"
#include "gui/schedule/reconcilewindow.h"
#include "gui/schedule/scheduleexport.h"
#include "gui_schedule_fixtures.h"
#include "gui_support.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Text as a bank's GB18030 file holds it; a Qt without ICU (Windows) has no
// encoder for it, the system has (GBK's part alone under Wine).
QByteArray gb18030(const QString& text)
{
    QStringEncoder gb("GB18030");
    if (gb.isValid())
        return gb.encode(text);
#ifdef _WIN32
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    for (const UINT page : {54936u, 936u}) {
        const int size = WideCharToMultiByte(page, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
        if (size <= 0)
            continue;
        QByteArray out(size, '\0');
        WideCharToMultiByte(page, 0, wide, int(text.size()), out.data(), size, nullptr, nullptr);
        return out;
    }
#endif
    return {};
}

// The loan of bank_support.h, as typed into the main window.
const QStringList kLoanBoxes{"10000", "100", "6", "240"};
const calc::LoanTexts& kLoan = kBankLoan;

// A literal's bytes, NULs included.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

std::vector<BankLine> bankOf(const calc::ScenarioTexts& texts)
{
    return bankLines(calc::evaluate(kLoan, texts, Cents, "."));
}

// A bank's PDF laid out otherwise than ours: other headings, ¥ and thousands,
// a page header and footer, 40 rows a page.
void writeOtherPdf(const QString& path, const std::vector<BankLine>& lines)
{
    QPdfWriter pdf(path);
    pdf.setResolution(72);
    QPainter p(&pdf);
    p.setFont(QFont(scheduleDocumentFontFamily(), 9));
    const QStringList heading{"期次", "应还日期", "应还本息", "应还本金", "应还利息", "贷款余额"};
    const int x[] = {20, 70, 170, 260, 350, 440};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int onPage = static_cast<int>(i % 40);
        if (onPage == 0) {
            if (i > 0)
                pdf.newPage();
            p.drawText(20, 30, QStringLiteral("中国某银行 个人贷款还款计划表"));
            for (int c = 0; c < heading.size(); ++c)
                p.drawText(x[c], 60, heading[c]);
        }
        const BankLine& l = lines[i];
        const int y = 80 + onPage * 16;
        p.drawText(x[0], y, QString::number(l.period));
        p.drawText(x[1], y, QString::fromStdString(l.date));
        int c = 2;
        for (std::int64_t v : {l.payment, l.principal, l.interest, l.balance})
            p.drawText(QRect(x[c++] - 20, y - 12, 80, 16), Qt::AlignRight | Qt::AlignBottom,
                       QStringLiteral("¥") + QString::fromStdString(bankAmount(v, true)));
        if (onPage == 39 || i + 1 == lines.size())
            p.drawText(20, 760, QStringLiteral("第 %1 页").arg(i / 40 + 1));
    }
}

// A spreadsheet printed as office suites print it: each heading at its
// cell's left, each figure at its cell's right, the cells wider than the
// figures, so a figure lies nearer the next heading than its own.
void writeSpreadsheetPdf(const QString& path, const std::vector<BankLine>& lines)
{
    QPdfWriter pdf(path);
    pdf.setResolution(72);
    QPainter p(&pdf);
    p.setFont(QFont(scheduleDocumentFontFamily(), 8));
    const QStringList heading{"期数", "还款日期", "月供", "本金", "利息", "剩余本金"};
    const int left[] = {20, 60, 150, 240, 330, 420}, width[] = {40, 90, 90, 90, 90, 90};
    const auto cell = [&](int c, int y, const QString& text, Qt::Alignment a) {
        p.drawText(QRect(left[c] + 2, y - 12, width[c] - 4, 16), a | Qt::AlignBottom, text);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int onPage = static_cast<int>(i % 45);
        if (onPage == 0) {
            if (i > 0)
                pdf.newPage();
            for (int c = 0; c < heading.size(); ++c)
                cell(c, 40, heading[c], Qt::AlignLeft);
        }
        const BankLine& l = lines[i];
        const int y = 56 + onPage * 15;
        cell(0, y, QString::number(l.period), Qt::AlignRight);
        cell(1, y, QString::fromStdString(l.date), Qt::AlignRight);
        int c = 2;
        for (std::int64_t v : {l.payment, l.principal, l.interest, l.balance})
            cell(c++, y, QString::fromStdString(bankAmount(v, false)), Qt::AlignRight);
    }
}

// A scan of a printed 还款计划: its first rows drawn on an A4 page at
// 300 dpi as a bank prints them (headings over figures set right), with the
// specks of a scanner's glass.
void writeScan(const QString& path, const std::vector<BankLine>& lines, std::size_t rows)
{
    QImage page(2480, 3508, QImage::Format_Grayscale8);
    page.fill(255);
    page.setDotsPerMeterX(11811);  // 300 dpi
    page.setDotsPerMeterY(11811);
    {
        QPainter p(&page);
        QFont font(scheduleDocumentFontFamily());
        font.setPixelSize(38);
        // Unhinted, every platform draws the same pixels: the page reads
        // the same everywhere.
        font.setHintingPreference(QFont::PreferNoHinting);
        p.setFont(font);
        const QStringList heading{"期数", "还款日期", "月供", "本金", "利息", "剩余本金"};
        const int right[] = {300, 760, 1180, 1600, 2000, 2400};
        const auto cell = [&](int c, int y, const QString& text) {
            p.drawText(QRect(right[c] - 400, y - 50, 400, 60), Qt::AlignRight | Qt::AlignBottom, text);
        };
        p.drawText(QRect(0, 120, 2480, 80), Qt::AlignCenter, QStringLiteral("个人住房贷款还款计划"));
        for (int c = 0; c < heading.size(); ++c)
            cell(c, 300, heading[c]);
        for (std::size_t i = 0; i < rows; ++i) {
            const BankLine& l = lines[i];
            const int y = 390 + static_cast<int>(i) * 72;
            cell(0, y, QString::number(l.period));
            cell(1, y, QString::fromStdString(l.date));
            int c = 2;
            for (std::int64_t v : {l.payment, l.principal, l.interest, l.balance})
                cell(c++, y, QString::fromStdString(bankAmount(v, true)));
        }
    }
    quint32 seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525 + 1013904223;
        page.scanLine(static_cast<int>(seed >> 8) % page.height())[(seed >> 3) % static_cast<quint32>(page.width())] =
            static_cast<uchar>(seed >> 24);
    }
    ASSERT_TRUE(page.save(path, "PNG"));
}

class ReconcileTest : public SchemeTest {
protected:
    // The dated loan computed and its 方案 applied, in whole cents.
    void openDated()
    {
        type(kLoanBoxes);
        ASSERT_FALSE(chooseSchedule());
        window()->setScenarioTexts(datedLpr());
        ASSERT_FALSE(apply());
    }
    ReconcileWindow* reconcile() const { return window()->findChild<ReconcileWindow*>(); }
    // 对账 from the schedule window's keyboard.
    ReconcileWindow* openReconcile()
    {
        key(window(), Qt::Key_B, Qt::ControlModifier);
        return reconcile();
    }
    // A key as the user presses it in the window in front.
    static void key(QWidget* window, Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QApplication::setActiveWindow(window);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, k, modifiers);
    }
    QString said(const char* name) const { return child<QLabel>(reconcile(), QString::fromLatin1(name))->text(); }
    // 按此设置方案 clicked; the dialog it opens, if any, answered and seen.
    std::optional<SeenDialog> applyImplied(const std::function<void(QWidget*)>& answer = pressEnter) const
    {
        return withModal(
            [&] {
                QTest::mouseClick(child<QPushButton>(reconcile(), QStringLiteral("ApplyImpliedButton")),
                                  Qt::LeftButton);
            },
            answer);
    }
    // The tests' loan under texts, applied, exported as the schedule's CSV
    // in whole cents, and that file read in 对账: the program's own export
    // as a bank's copy.
    void readOwnExport(const calc::ScenarioTexts& texts)
    {
        type(kLoanBoxes);
        ASSERT_FALSE(chooseSchedule());
        window()->setScenarioTexts(texts);
        ASSERT_FALSE(apply());
        press(control<QCheckBox>("CentsCheck"));
        namePath([&] { QTest::mouseClick(control("ExportCsvButton"), Qt::LeftButton); },
                 path(QStringLiteral("明细.csv")));
        ReconcileWindow* r = openReconcile();
        ASSERT_NE(r, nullptr);
        const std::optional<SeenDialog> notice = withModal([&] { r->readFile(path(QStringLiteral("明细.csv"))); });
        ASSERT_FALSE(notice) << notice->text.toStdString();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(ReconcileTest, APastedCopyWithACentOffIsFoundAndWalked)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    std::vector<BankLine> lines = bankOf(datedLpr());
    lines[99].interest += 1;
    lines[99].payment += 1;
    QGuiApplication::clipboard()->setText(QString::fromStdString(bankText(lines, BankForm::Spaces)));
    EXPECT_FALSE(withModal([&] { key(r, Qt::Key_V, Qt::ControlModifier); }));
    EXPECT_TRUE(said("Summary").contains(
        QStringLiteral("共 240 期：239 期一致，1 期不同，最大相差 0.01 元；利息合计相差 0.01 元")))
        << said("Summary").toStdString();
    EXPECT_TRUE(said("Summary").contains(QStringLiteral("第一处不同在第100期")));

    auto* table = child<QTableView>(r, QStringLiteral("Table"));
    key(r, Qt::Key_F8);
    EXPECT_EQ(table->currentIndex().row(), 99);
    EXPECT_TRUE(said("Current").startsWith(QStringLiteral("第100期：月供 银行 "))) << said("Current").toStdString();
    // The focus is on the cell that says it all, as the line does.
    EXPECT_EQ(table->currentIndex().data(Qt::AccessibleTextRole).toString(), said("Current"));
    // Each differing cell says both figures and the difference to a screen reader.
    EXPECT_TRUE(
        table->model()->index(99, 4).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("利息 银行 ")))
        << table->model()->index(99, 4).data(Qt::AccessibleTextRole).toString().toStdString();
    EXPECT_TRUE(table->model()->index(99, 4).data().toString().contains(QStringLiteral("（方案 ")));
    EXPECT_EQ(table->model()->index(99, 6).data().toString(), QStringLiteral("月供 0.01；利息 0.01"));
    key(r, Qt::Key_F8);
    EXPECT_EQ(said("Current"), QStringLiteral("后面没有不同的期了"));
    // A screen reader is told the line as it now stands, not the row before.
    EXPECT_EQ(child<QLabel>(r, QStringLiteral("Current"))->accessibleDescription(), said("Current"));
    key(r, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(said("Current"), QStringLiteral("前面没有不同的期了"));
    EXPECT_EQ(table->currentIndex().row(), 99);
    // Tab leaves the table for the next control, as in every other table;
    // the arrows walk its cells.
    ASSERT_EQ(QApplication::focusWidget(), table);
    key(r, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), table);
    EXPECT_EQ(QApplication::focusWidget()->window(), r);
}

// Each file form of an unaltered copy matches every row.
TEST_F(ReconcileTest, EveryFileFormReadsBack)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    const std::vector<BankLine> lines = bankOf(datedLpr());
    const std::string tsv = bankText(lines, BankForm::Tabs);
    write(QStringLiteral("网银导出.tsv"), QByteArray::fromStdString(tsv));
    write(QStringLiteral("还款计划.csv"), gb18030(QString::fromStdString(bankText(lines, BankForm::CsvQuoted))));
    writeOtherPdf(path(QStringLiteral("银行.pdf")), lines);
    writeSpreadsheetPdf(path(QStringLiteral("表格.pdf")), lines);
    // The program's own PDF export, in whole cents.
    press(control<QCheckBox>("CentsCheck"));
    namePath([&] { QTest::mouseClick(control("ExportPdfButton"), Qt::LeftButton); }, path(QStringLiteral("明细.pdf")));
    const QString xls = QStringLiteral(QIRELO_TEST_DATA "/bank-schedule.xls");
    // Its dates as date cells, its figures as numbers, its words shared.
    const QString xlsx = QStringLiteral(QIRELO_TEST_DATA "/bank-schedule.xlsx");
    // An empty 备注 in every row, which freexl refuses.
    const QString blanks = QStringLiteral(QIRELO_TEST_DATA "/bank-schedule-blanks.xls");
    for (const QString& file :
         {path(QStringLiteral("网银导出.tsv")), path(QStringLiteral("还款计划.csv")), path(QStringLiteral("银行.pdf")),
          path(QStringLiteral("表格.pdf")), path(QStringLiteral("明细.pdf")), xls, xlsx, blanks}) {
        const std::optional<SeenDialog> notice = withModal([&] { r->readFile(file); });
        EXPECT_FALSE(notice) << file.toStdString() << ": " << notice->text.toStdString();
        EXPECT_TRUE(said("Summary").contains(QStringLiteral("共 240 期：240 期一致，0 期不同")))
            << file.toStdString() << said("Summary").toStdString();
        EXPECT_EQ(r->implied().basisPoints, 320) << file.toStdString();
        EXPECT_EQ(r->implied().rateChanges.size(), 1U) << file.toStdString();
    }
}

// The closing case: a bank's PDF whose repricing came a row late is named so,
// and the 方案 its figures imply is set and applied.
TEST_F(ReconcileTest, ARepricingARowLateIsNamedAndTheBanksPlanApplied)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    calc::ScenarioTexts late = datedLpr();
    late.repricing = calc::RepricingBasis::ByPeriod;
    late.rateChanges = {{"13", "3.3"}};
    writeOtherPdf(path(QStringLiteral("late.pdf")), bankOf(late));
    EXPECT_FALSE(withModal([&] { r->readFile(path(QStringLiteral("late.pdf"))); }));
    EXPECT_TRUE(said("Summary").contains(
        QStringLiteral("利率调整的期数不同：银行自第13期起按年利率 3%，方案自第12期起（银行晚了 1 期）")))
        << said("Summary").toStdString();
    auto* implied = child<QListWidget>(r, QStringLiteral("ImpliedList"));
    QStringList items;
    for (int i = 0; i < implied->count(); ++i)
        items << implied->item(i)->text();
    EXPECT_TRUE(items.contains(QStringLiteral("第13期起年利率 3%"))) << items.join(u'|').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("放款日 2027-01-05，每月 15 日还款，首期 41 天（由首期利息得出）")))
        << items.join(u'|').toStdString();

    EXPECT_FALSE(applyImplied());
    EXPECT_EQ(field("AnnualRateEdit")->text(), QStringLiteral("3.2"));
    EXPECT_EQ(edit(form, 4)->text(), QStringLiteral("240"));
    // Set and applied: nothing is left not applied.
    EXPECT_FALSE(label("UnappliedMark")->isVisible());
    EXPECT_TRUE(said("Summary").contains(QStringLiteral("共 240 期：240 期一致，0 期不同")))
        << said("Summary").toStdString();
}

// The program's own exports read back whole, and 按此设置方案 on a copy that
// agrees keeps it agreeing, the buyer's loan and 放款日 as they were.
TEST_F(ReconcileTest, OwnExportsReadBackAndTheBanksPlanKeepsThemAgreeing)
{
    openDated();
    calc::ScenarioTexts prepaid = datedLpr();
    prepaid.prepayments = {{"", "200000", false, "", "", "2028-03-05"}};
    window()->setScenarioTexts(prepaid);
    ASSERT_FALSE(apply());
    press(control<QCheckBox>("CentsCheck"));
    namePath([&] { QTest::mouseClick(control("ExportCsvButton"), Qt::LeftButton); }, path(QStringLiteral("明细.csv")));
    namePath([&] { QTest::mouseClick(control("ExportPdfButton"), Qt::LeftButton); }, path(QStringLiteral("明细.pdf")));
    ReconcileWindow* r = openReconcile();
    for (const QString& file : {path(QStringLiteral("明细.csv")), path(QStringLiteral("明细.pdf"))}) {
        const std::optional<SeenDialog> notice = withModal([&] { r->readFile(file); });
        ASSERT_FALSE(notice) << file.toStdString() << ": " << notice->text.toStdString();
        const QString before = said("Summary");
        EXPECT_TRUE(before.contains(QStringLiteral("期一致，0 期不同"))) << file.toStdString() << before.toStdString();
        EXPECT_FALSE(applyImplied());
        EXPECT_EQ(said("Summary"), before) << file.toStdString();
        EXPECT_EQ(edit(form, 1)->text(), QStringLiteral("10000"));
        EXPECT_EQ(edit(form, 3)->text(), QStringLiteral("6"));
        EXPECT_EQ(window()->scenarioTexts().loanDate, (calc::Date{2027, 1, 5}));
        EXPECT_EQ(window()->scenarioTexts().rateKind, calc::RateKind::Lpr);  // LPR + 基点, as typed
        EXPECT_FALSE(label("UnappliedMark")->isVisible());
    }
}

// The program's own export of an undated loan repriced right after a
// prepayment reads back, and 按此设置方案 keeps every row agreeing (it took
// the repricing a row late and the prepayment's effect from the lower
// payment the repricing gave).
TEST_F(ReconcileTest, ARepricingRightAfterAPrepaymentIsImplied)
{
    calc::ScenarioTexts texts = annual("3.2");
    texts.prepayments = {{"24", "100000"}};
    texts.rateChanges = {{"25", "3"}};
    ASSERT_NO_FATAL_FAILURE(readOwnExport(texts));
    const QString before = said("Summary");
    EXPECT_TRUE(before.contains(QStringLiteral("期一致，0 期不同"))) << before.toStdString();
    EXPECT_FALSE(applyImplied());
    EXPECT_EQ(said("Summary"), before);
}

// 按此设置方案 never makes a match worse without asking: a combined loan's
// schedule, which no one rate gives, is kept unless the buyer says so.
TEST_F(ReconcileTest, TheBanksPlanNeverMakesItWorseUnasked)
{
    calc::ScenarioTexts texts = annual("3.2");
    texts.combined = true;
    texts.providentAmount = "300000";
    texts.providentRate = "2.6";
    ASSERT_NO_FATAL_FAILURE(readOwnExport(texts));
    const QString before = said("Summary");
    ASSERT_TRUE(before.contains(QStringLiteral("共 240 期：240 期一致"))) << before.toStdString();
    // Enter keeps what is shown.
    const std::optional<SeenDialog> asked = applyImplied(pressEnter);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->text.contains(QStringLiteral("当前方案有 240 期一致。仍要按此设置方案吗？")))
        << asked->text.toStdString();
    EXPECT_EQ(asked->buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("仍然设置")}));
    EXPECT_EQ(said("Summary"), before);
    EXPECT_TRUE(window()->scenarioTexts().combined);
    // Said so, it is set.
    ASSERT_TRUE(applyImplied([](QWidget* dialog) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("仍然设置"))
                QTest::mouseClick(b, Qt::LeftButton);
    }));
    EXPECT_FALSE(window()->scenarioTexts().combined);
    EXPECT_NE(said("Summary"), before);
}

// A scan of the bank's schedule is read by its words' places; a figure its
// row's arithmetic does not confirm is marked 需核对 and not compared, and
// every other agrees.
TEST_F(ReconcileTest, AScanReadsAndItsDoubtfulFiguresAreMarked)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    const std::vector<BankLine> lines = bankOf(datedLpr());
    writeScan(path(QStringLiteral("扫描.png")), lines, 30);
    // The same page as a scanner's PDF: a picture and no text.
    {
        QPdfWriter pdf(path(QStringLiteral("扫描.pdf")));
        pdf.setResolution(300);
        QPainter p(&pdf);
        p.drawImage(QPoint(0, 0), QImage(path(QStringLiteral("扫描.png"))));
    }
    for (const char* name : {"扫描.png", "扫描.pdf"}) {
        const std::optional<SeenDialog> notice = withModal([&] { r->readFile(path(QString::fromUtf8(name))); });
        ASSERT_FALSE(notice) << name << ": " << notice->text.toStdString();
        EXPECT_TRUE(r->bank().recognised) << name;
        EXPECT_GE(r->bank().rows.size(), 27U) << name << ": " << said("Summary").toStdString();
        for (const calc::RowComparison& row : r->reconciliation().rows)
            EXPECT_FALSE(row.differs()) << name << ": " << row.period << ": " << calc::differenceText(row);
        if (r->reconciliation().unconfirmed > 0) {
            EXPECT_TRUE(said("Summary").contains(QStringLiteral("标为“需核对”，未比较")))
                << said("Summary").toStdString();
        }
        std::fprintf(stderr, "%s: %zu rows, %lld unconfirmed\n", name, r->bank().rows.size(),
                     static_cast<long long>(r->reconciliation().unconfirmed));
    }
}

// On a 1366-pixel screen the 说明 of a row that differs in three figures
// shows whole: the 方案's figure stands under the bank's in its cell.
TEST_F(ReconcileTest, TheNoteShowsWhole)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    r->resize(1366, 728);
    std::vector<BankLine> lines = bankOf(datedLpr());
    lines[99].interest += 1;
    lines[99].principal -= 2;
    lines[99].payment -= 1;
    r->readText(QString::fromStdString(bankText(lines, BankForm::Csv)), QStringLiteral("粘贴"));
    QCoreApplication::processEvents();
    auto* table = child<QTableView>(r, QStringLiteral("Table"));
    const QString note = table->model()->index(99, 6).data().toString();
    ASSERT_TRUE(note.contains(QStringLiteral("利息"))) << note.toStdString();
    EXPECT_GE(table->columnWidth(6), table->fontMetrics().horizontalAdvance(note)) << note.toStdString();
    // A row where both agree takes one line, not two, as compact as the
    // schedule's.
    EXPECT_LT(table->rowHeight(0), table->rowHeight(99));
    auto* schedule = window()->findChild<QTableView*>();
    ASSERT_NE(schedule, nullptr);
    EXPECT_LE(table->rowHeight(0), schedule->verticalHeader()->defaultSectionSize());
}

// A paste of a file's bytes is said to be no text, not shown as boxes.
TEST_F(ReconcileTest, APastedBinaryIsSaidToBeNoText)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    const QString pasted = QString::fromUtf8(QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x02", 13));
    const auto seen = withModal([&] { r->readText(pasted, QStringLiteral("粘贴")); });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->text.contains(QStringLiteral("不是文字"))) << seen->text.toStdString();
    EXPECT_FALSE(seen->text.contains(QChar::ReplacementCharacter)) << seen->text.toStdString();
}

// When no row reads, the notice says why the first that looked like one
// does not, not the title above the table.
TEST_F(ReconcileTest, NothingReadSaysWhyTheFirstRowIsNot)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    QStringList lines = QString::fromStdString(bankText(bankOf(datedLpr()), BankForm::Tabs)).split(u'\n');
    for (QString& line : lines)
        if (!line.isEmpty() && line[0].isDigit())
            line.replace(line.indexOf(u'\t'), 0, QStringLiteral("-240"));
    const auto seen = withModal([&] { r->readText(lines.join(u'\n'), QStringLiteral("粘贴")); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->text.section(u'\n', 0, 1),
              QStringLiteral("找到了表格的各列，但没有一行能读作还款计划\n第 3 行：“期数”不是期数：1-240"));
    EXPECT_TRUE(seen->text.section(u'\n', 2).startsWith(QStringLiteral("1-240\t2027-02-15\t")))
        << seen->text.toStdString();
}

TEST_F(ReconcileTest, TheComparisonExportsAsCsv)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    std::vector<BankLine> lines = bankOf(datedLpr());
    lines[0].interest -= 5;
    lines[0].payment -= 5;
    r->readText(QString::fromStdString(bankText(lines, BankForm::Csv)), QStringLiteral("粘贴"));
    namePath([&] { QTest::mouseClick(child<QPushButton>(r, QStringLiteral("ExportButton")), Qt::LeftButton); },
             path(QStringLiteral("对账.csv")));
    QFile f(path(QStringLiteral("对账.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(csv.contains(QStringLiteral("期数,银行还款日期,方案还款日期,银行月供,方案月供,月供差额")))
        << csv.left(200).toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("1,2027-02-15,2027-02-15,3974.60,3974.65,-0.05")))
        << csv.left(400).toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("共 240 期：239 期一致，1 期不同")));
}

// The bank's own faults are named even with no 方案 to hold them against.
TEST_F(ReconcileTest, TheBanksFaultsAreSaidWithoutAScenario)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    r->setScenario(calc::Evaluation{}, ".");
    std::vector<BankLine> lines = bankOf(datedLpr());
    lines[4].interest += 3;
    r->readText(QString::fromStdString(bankText(lines, BankForm::Tabs)), QStringLiteral("粘贴"));
    EXPECT_TRUE(said("Summary").startsWith(QStringLiteral("还款明细里还没有可比较的方案")))
        << said("Summary").toStdString();
    EXPECT_TRUE(said("Summary").contains(QStringLiteral("银行数据本身有 1 处问题"))) << said("Summary").toStdString();
    auto* faults = child<QListWidget>(r, QStringLiteral("FaultList"));
    ASSERT_EQ(faults->count(), 1);
    EXPECT_TRUE(faults->item(0)->text().startsWith(QStringLiteral("第5期：月供 ")))
        << faults->item(0)->text().toStdString();
}

// Whatever is opened, a notice says what was wrong; nothing is shown of it.
TEST_F(ReconcileTest, ABadFileIsSaidInANotice)
{
    openDated();
    ReconcileWindow* r = openReconcile();
    write(QStringLiteral("照片.pdf"), bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"));
    write(QStringLiteral("坏.pdf"), bytes("%PDF-1.7\nnot really a pdf\n"));
    write(QStringLiteral("表.xlsx"), bytes("PK\x03\x04 zipped"));
    write(QStringLiteral("一列.csv"), QByteArray("1\n2\n3\n"));
    write(QStringLiteral("英文.txt"), QByteArray("Loan schedule\nno numbers here at all\n"));
    write(QStringLiteral("坏.xls"), bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 broken"));
    QFile big(path(QStringLiteral("大.csv")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.resize(kMaxBankFileBytes + 1);
    big.close();
    const std::pair<const char*, const char*> cases[] = {
        {"照片.pdf", "不是可读的图片"},
        {"坏.pdf", "不是可读的 PDF 文件"},
        {"表.xlsx", "不是可读的 Excel（.xlsx）文件"},
        {"一列.csv", "无法识别还款计划的各列"},
        {"英文.txt", "无法识别还款计划的各列"},
        {"坏.xls", "不是可读的 Excel（.xls）文件"},
        {"大.csv", "文件太大（20 MB）"},
    };
    for (const auto& [name, notice] : cases) {
        const std::optional<SeenDialog> seen = withModal([&] { r->readFile(path(QString::fromUtf8(name))); });
        ASSERT_TRUE(seen) << name;
        EXPECT_TRUE(seen->text.contains(QString::fromUtf8(notice))) << name << ": " << seen->text.toStdString();
    }
    EXPECT_TRUE(said("Summary").startsWith(QStringLiteral("尚未读取"))) << said("Summary").toStdString();
    QGuiApplication::clipboard()->clear();
    const std::optional<SeenDialog> empty = withModal([&] { key(r, Qt::Key_V, Qt::ControlModifier); });
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->text.startsWith(QStringLiteral("剪贴板里没有文字")));
}

// A long PDF is read page by page with progress; Cancel stops it
// there and what was read is kept, said as a part.
TEST(BankFileTest, ALongPdfStopsWhereCancelled)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("long.pdf"));
    const std::vector<BankLine> lines = bankOf(datedLpr());
    {
        QPdfWriter pdf(file);
        pdf.setResolution(72);
        QPainter p(&pdf);
        p.setFont(QFont(scheduleDocumentFontFamily(), 9));
        for (int page = 0; page < 200; ++page) {
            if (page > 0)
                pdf.newPage();
            const int x[] = {20, 70, 170, 260, 350, 440};
            const QStringList heading{"期数", "还款日期", "月供", "本金", "利息", "剩余本金"};
            const BankLine& l = lines[static_cast<std::size_t>(page) % lines.size()];
            const QStringList row{QString::number(l.period),
                                  QString::fromStdString(l.date),
                                  QString::fromStdString(calc::bankCents(l.payment)),
                                  QString::fromStdString(calc::bankCents(l.principal)),
                                  QString::fromStdString(calc::bankCents(l.interest)),
                                  QString::fromStdString(calc::bankCents(l.balance))};
            for (int c = 0; c < 6; ++c) {
                p.drawText(x[c], 60, heading[c]);
                p.drawText(x[c], 80, row[c]);
            }
        }
    }
    int asked = 0, total = 0;
    const BankFile read = readBankFile(file, [&](int done, int pages) {
        ++asked;
        total = pages;
        return done < 10;
    });
    EXPECT_EQ(total, 200);
    EXPECT_EQ(asked, 11);
    EXPECT_EQ(read.partial, QStringLiteral("已取消：只读取了前 10 页（共 200 页）"));
    const calc::BankSchedule bank = calc::readBankText(read.text.toStdString());
    EXPECT_EQ(bank.rows.size(), 10U) << bank.notice;
}

}  // namespace

// A real bank's bill against the same loan at a new 方案's rules: 对账 names
// the bank's rules, and 按此设置方案 gives every one of its 64 lines.
TEST_F(ReconcileTest, ARealBanksBillNamesItsRulesAndTheirSchemeGivesEveryLine)
{
    type({"15000", "100", "6", "360"});
    ASSERT_FALSE(chooseSchedule());
    calc::ScenarioTexts plain = billScenario();
    plain.rules = {};
    window()->setScenarioTexts(plain);
    ASSERT_FALSE(apply());
    ReconcileWindow* r = openReconcile();
    ASSERT_NE(r, nullptr);
    write(QStringLiteral("bill.csv"), QByteArray(kBankBill2021));
    EXPECT_FALSE(withModal([&] { r->readFile(path(QStringLiteral("bill.csv"))); }));
    EXPECT_TRUE(said("Summary").contains(
        QStringLiteral("银行的规则：30/360，利息截尾并结转，月供向上取分，提前还款的利息计入下一期")))
        << said("Summary").toStdString();
    EXPECT_FALSE(applyImplied());
    EXPECT_TRUE(said("Summary").contains(QStringLiteral("共 64 期：64 期一致，0 期不同")))
        << said("Summary").toStdString();
    EXPECT_EQ(window()->scenarioTexts().rules.interest, calc::InterestRounding::TruncateCarry);
}
