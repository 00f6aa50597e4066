// SPDX-License-Identifier: GPL-3.0-or-later
// 方案 files in the schedule window: saved and opened through Qt's file
// dialog (Ctrl+S, Ctrl+O), named, listed under 最近打开, refused whole when
// bad, and opened from the command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "full_disk.h"
#include "gui/scenariostore.h"
#include "gui_schedule_fixtures.h"
#include "gui_support.h"
#include "scenariofile/scenariofile.h"

namespace {

// With prepayments and rate changes by repricing year: every kind of row
// the tables and files have.
calc::ScenarioTexts bankOffer()
{
    calc::ScenarioTexts t = lprCombinedOffer();
    t.prepayments = {{"36", "100000"}, {"60", "20000", false, "12", "3"}};
    t.effect = calc::PrepaymentEffect::LowerPayment;
    t.order = calc::PrepaymentOrder::ProvidentFirst;
    t.repricing = calc::RepricingBasis::EveryJanuary;
    t.rateChanges = {{"2028", "3.3"}, {"2030", "2.6", true}};
    return t;
}

class ScenarioFileTest : public SchemeTest {
protected:
    void SetUp() override
    {
        SchemeTest::SetUp();
        // 最近打开 starts empty; the file dialogs start in this folder.
        programSettings().clear();
    }

    // A key pressed where the focus is, as a user presses it.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QApplication::setActiveWindow(window());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window(), k, modifiers);
    }
    void save(const QString& path, QString* proposed = nullptr)
    {
        namePath([&] { key(Qt::Key_S); }, path, {}, proposed);
    }
    // Opens path with Ctrl+O; the notice or error a check showed, if any.
    std::optional<SeenDialog> open(const QString& path)
    {
        std::optional<SeenDialog> seen;
        namePath([&] { key(Qt::Key_O); }, path,
                 [&](QWidget* box) {
                     auto* shown = qobject_cast<MessageDialog*>(box);
                     ASSERT_NE(shown, nullptr);
                     seen = SeenDialog{{}, shown->windowTitle(), shown->text(), shown->icon(), {}, false};
                     pressEnter(box);
                 });
        return seen;
    }
    // The visible plan and part as the window's CSV writes it.
    QByteArray exportCsv()
    {
        const QString path = dir.filePath(QStringLiteral("export.csv"));
        QFile::remove(path);
        namePath([&] { QTest::mouseClick(control("ExportCsvButton"), Qt::LeftButton); }, path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Every plan's and part's CSV, in both modes.
    std::vector<QByteArray> everyCsv()
    {
        std::vector<QByteArray> files;
        for (bool cents : {false, true}) {
            control<QCheckBox>("CentsCheck")->setChecked(cents);
            for (int tab : {0, 1}) {
                control<QTabWidget>("PlanTabs")->setCurrentIndex(tab);
                for (const char* part : {"TotalPartRadio", "CommercialPartRadio", "ProvidentPartRadio"}) {
                    QTest::mouseClick(control<QRadioButton>(part), Qt::LeftButton);
                    files.push_back(exportCsv());
                }
            }
        }
        control<QCheckBox>("CentsCheck")->setChecked(false);
        return files;
    }
    // The loan's boxes, the name and the panel as a file would hold them.
    QByteArray asFile() const
    {
        return writeScenarioFile({field("NameEdit")->text(),
                                  {edit(form, 1)->text().toStdString(), edit(form, 2)->text().toStdString(),
                                   edit(form, 3)->text().toStdString(), edit(form, 4)->text().toStdString()},
                                  window()->scenarioTexts()});
    }
    // A name as an input method commits it (Chinese is not typed key by key).
    void name(const QString& text)
    {
        QLineEdit* edit = field("NameEdit");
        edit->setFocus();
        edit->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
    }
    // The offer applied to its loan, named.
    void applyOffer()
    {
        type(kOfferLoan);
        EXPECT_FALSE(chooseSchedule());
        window()->setScenarioTexts(bankOffer());
        EXPECT_FALSE(apply());
        name(QStringLiteral("招行 LPR−30 组合"));
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QStringList recentMenu()
    {
        auto* button = control<QToolButton>("RecentButton");
        QMenu* menu = button->menu();
        QStringList items;
        QTimer::singleShot(0, menu, [&] {
            for (QAction* a : menu->actions())
                items << a->text();
            menu->close();
        });
        menu->exec(button->mapToGlobal(button->rect().bottomLeft()));
        return items;
    }
    QTemporaryDir dir;
};

// What a buyer relies on: the file brings back the same 方案, to the byte in
// every export of every plan and part.
TEST_F(ScenarioFileTest, SavedAndOpenedGivesTheSameExports)
{
    applyOffer();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("还款明细 — 招行 LPR−30 组合"));
    const QByteArray before = asFile();
    const std::vector<QByteArray> exports = everyCsv();
    ASSERT_EQ(exports.size(), 12u);
    EXPECT_TRUE(exports[0].contains("\r\n13,2028-01,3%/2.85%,")) << exports[0].left(400).toStdString();

    const QString path = dir.filePath(QStringLiteral("offer.qirelo"));
    QString proposed;
    save(path, &proposed);
    EXPECT_EQ(proposed, QStringLiteral("招行 LPR−30 组合.qirelo"));
    ASSERT_TRUE(QFile::exists(path));

    // Everything else in its place, then the file opened again.
    QTest::mouseClick(control("ResetButton"), Qt::LeftButton);
    field("NameEdit")->clear();
    type({"5000", "100", "7", "240"});
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), 240);
    EXPECT_FALSE(open(path));
    EXPECT_EQ(asFile(), before);
    EXPECT_EQ(edit(form, 1)->text(), QStringLiteral("25000"));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("还款明细 — 招行 LPR−30 组合"));
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), 360);
    const std::vector<QByteArray> again = everyCsv();
    for (std::size_t i = 0; i < exports.size(); ++i)
        EXPECT_EQ(again[i], exports[i]) << "export " << i;
    EXPECT_EQ(recentMenu(), QStringList{QStringLiteral("&1 offer.qirelo　") + QDir::toNativeSeparators(dir.path())});
}

// The name is in the title and in every export's proposed name and title.
TEST_F(ScenarioFileTest, TheNameIsInTheTitleAndTheExports)
{
    applyOffer();
    QTest::mouseClick(control<QRadioButton>("CommercialPartRadio"), Qt::LeftButton);
    const auto seen = withModal([&] { QTest::mouseClick(control("ExportPdfButton"), Qt::LeftButton); },
                                [&](QWidget* dialog) {
                                    auto* files = qobject_cast<QFileDialog*>(dialog);
                                    ASSERT_NE(files, nullptr);
                                    EXPECT_EQ(QFileInfo(files->selectedFiles().value(0)).fileName(),
                                              QStringLiteral("还款明细-招行 LPR−30 组合-等额法-商业贷款.pdf"));
                                    static_cast<QDialog*>(files)->reject();
                                });
    EXPECT_TRUE(seen);
    // Characters a file name cannot hold are left out of it, not of the title.
    name(QStringLiteral("A/B: 30年?"));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("还款明细 — A/B: 30年?"));
    QString proposed;
    withModal([&] { key(Qt::Key_S); },
              [&](QWidget* dialog) {
                  proposed = QFileInfo(qobject_cast<QFileDialog*>(dialog)->selectedFiles().value(0)).fileName();
                  static_cast<QDialog*>(dialog)->reject();
              });
    EXPECT_EQ(proposed, QStringLiteral("A_B_ 30年_.qirelo"));
}

// A file the reader refuses changes nothing: not the boxes, not the panel,
// not the name; the notice names the file and the problem.
TEST_F(ScenarioFileTest, ABadFileChangesNothing)
{
    applyOffer();
    const QByteArray before = asFile();
    QByteArray good = writeScenarioFile({QStringLiteral("x"), {"5000", "100", "7", "240"}, {}});
    struct Bad {
        const char* what;
        QString path;
        const char* notice;
    };
    QByteArray big = good;
    big.append(QByteArray(kMaxScenarioFileBytes, ' '));
    const std::string newer =
        "方案文件的版本为 7，本程序只能打开版本 " + std::to_string(scenarioFileVersion()) + " 及以前的文件，请更新程序";
    // clang-format off
    const Bad cases[] = {
        {"NotJson", write("a.qirelo", "{\"format\": "), "不是方案文件：JSON 格式有误（第 11 个字节处：未终止的对象）"},
        {"Newer", write("b.qirelo", QByteArray(good).replace("\"version\": " + QByteArray::number(scenarioFileVersion()),
                                                             "\"version\": 7")),
         newer.c_str()},
        {"Missing", write("c.qirelo", QByteArray(good).replace("\"area\"", "\"areas\"")),
         "方案文件缺少字段“loan.area”"},
        {"Typed", write("d.qirelo", QByteArray(good).replace("\"periods\": \"240\"", "\"periods\": 240")),
         "方案文件的字段“loan.periods”应为文字"},
        {"Big", write("e.qirelo", big), "不是方案文件：文件大于 1 MiB"},
    };
    // clang-format on
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        const auto seen = open(c.path);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->caption, QStringLiteral("注意"));
        EXPECT_EQ(seen->icon, DialogIcon::Warning);
        const QString prefix = QStringLiteral("不能打开“%1”：").arg(QDir::toNativeSeparators(c.path));
        EXPECT_EQ(seen->text, prefix + QString::fromUtf8(c.notice));
        EXPECT_EQ(asFile(), before);
        EXPECT_EQ(table("EqualTable")->model()->rowCount(), 360);
    }
    EXPECT_TRUE(recentScenarioFiles().isEmpty());
}

// A field the checks refuse gives the notice typing it gives, once the
// file's other fields are in place; the focus waits on that field.
TEST_F(ScenarioFileTest, ARefusedFieldSaysWhatTypingItSays)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    calc::ScenarioTexts t = bankOffer();
    t.prepayments[1].afterPeriod = "400";
    const QString path = write(QStringLiteral("late.qirelo"),
                               writeScenarioFile({QStringLiteral("晚"), {"25000", "100", "7", "360"}, t}));
    const auto seen = open(path);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->text, QStringLiteral("第2笔提前还款的期数必须在1到359之间"));
    EXPECT_EQ(edit(form, 1)->text(), QStringLiteral("25000"));
    EXPECT_EQ(edit(form, 4)->text(), QStringLiteral("360"));
    EXPECT_EQ(window()->scenarioTexts().prepayments.size(), 2u);
    EXPECT_EQ(focusAt(), QStringLiteral("PrepaymentPeriod/1"));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("还款明细 — 晚"));

    // The main window's own check, as when its boxes are typed.
    const QString bad =
        write(QStringLiteral("ratio.qirelo"), writeScenarioFile({QString(), {"25000", "100", "10", "360"}, {}}));
    const auto ratio = open(bad);
    ASSERT_TRUE(ratio);
    EXPECT_EQ(ratio->text, QString::fromUtf8(calc::kRatioTooLarge));
    EXPECT_EQ(edit(form, 3)->text(), QStringLiteral("10"));
}

// The boxes take the file's texts as a paste would: their key filters, which
// refuse a letter typed into 按揭期数 with a beep, are not involved; the
// conversion that follows reports it.
TEST_F(ScenarioFileTest, TheLoanIsPastedNotTyped)
{
    type({"5000", "100", "7", "240"});
    EXPECT_FALSE(chooseSchedule());
    const QString path =
        write(QStringLiteral("o.qirelo"), writeScenarioFile({QString(), {"5000", "100", "7", "24O"}, {}}));
    const auto seen = open(path);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->icon, DialogIcon::Error);
    EXPECT_EQ(seen->text, QStringLiteral("'24O' is not a valid integer value."));
    EXPECT_EQ(edit(form, 4)->text(), QStringLiteral("24O"));
    EXPECT_TRUE(os.beeps.empty());
    // One step back, as after a paste.
    edit(form, 4)->undo();
    EXPECT_EQ(edit(form, 4)->text(), QStringLiteral("240"));
}

// A save that fails keeps the old file and says why.
TEST_F(ScenarioFileTest, AFailedSaveKeepsTheOldFile)
{
    if (!FullDisk::kAvailable)
        GTEST_SKIP() << "no file-size limit to fill the disk with";
    applyOffer();
    const QString path = write(QStringLiteral("old.qirelo"), "old content");
    std::optional<QString> message;
    {
        const FullDisk full(100);
        namePath([&] { key(Qt::Key_S); }, path,
                 [&](QWidget* box) {
                     message = qobject_cast<MessageDialog*>(box)->text();
                     pressEnter(box);
                 });
    }
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(QStringLiteral("不能写入文件“%1”：").arg(QDir::toNativeSeparators(path))))
        << message->toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old content"));
    EXPECT_TRUE(recentScenarioFiles().isEmpty());
}

// 最近打开: the newest first; a file that has gone says so and leaves the
// list.
TEST_F(ScenarioFileTest, RecentFilesOpenAgain)
{
    applyOffer();
    const QString first = dir.filePath(QStringLiteral("first.qirelo"));
    const QString second = dir.filePath(QStringLiteral("second.qirelo"));
    save(first);
    name(QStringLiteral("第二个"));
    save(second);
    // Each with its folder, so that two of one name tell apart.
    const QString folder = QDir::toNativeSeparators(dir.path());
    EXPECT_EQ(recentMenu(), (QStringList{QStringLiteral("&1 second.qirelo　") + folder,
                                         QStringLiteral("&2 first.qirelo　") + folder}));
    // The second entry, chosen from the menu.
    QMenu* menu = control<QToolButton>("RecentButton")->menu();
    QTimer::singleShot(0, menu, [menu] {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    menu->exec(QPoint(0, 0));
    EXPECT_EQ(field("NameEdit")->text(), QStringLiteral("招行 LPR−30 组合"));
    EXPECT_EQ(recentScenarioFiles().value(0), first);

    ASSERT_TRUE(QFile::remove(second));
    std::optional<SeenDialog> seen = withModal([&] {
        QTimer::singleShot(0, menu, [menu] {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        menu->exec(QPoint(0, 0));
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->text, QStringLiteral("不能打开“%1”：找不到方案文件").arg(QDir::toNativeSeparators(second)));
    EXPECT_EQ(recentScenarioFiles(), QStringList{first});
}

// The main window opens a 方案 file too, by Ctrl+O or its menu, whatever its
// boxes hold (the file brings its loan), and lists 最近打开.
TEST_F(ScenarioFileTest, TheMainWindowOpensAFile)
{
    const QString path =
        write(QStringLiteral("main.qirelo"),
              writeScenarioFile({QStringLiteral("主窗口"), {"25000", "100", "7", "360"}, bankOffer()}));
    ASSERT_EQ(edit(form, 1)->text(), QString());
    QApplication::setActiveWindow(&form);
    namePath([&] { QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier); }, path);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("还款明细 — 主窗口"));
    EXPECT_EQ(edit(form, 1)->text(), QStringLiteral("25000"));
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), 360);
    window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The popup menu: 打开方案… with its keys, and 最近打开 with the file.
    QWidget* label = child(form, QStringLiteral("Label1"));
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, label->mapTo(&form, label->rect().center()));
    QMenu* menu = popupMenu(form);
    QStringList items;
    QMenu* recent = nullptr;
    for (QAction* a : menu->actions()) {
        items << a->text();
        if (a->menu())
            recent = a->menu();
    }
    EXPECT_TRUE(items.contains(QStringLiteral("打开方案…"))) << items.join(u'|').toStdString();
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->title(), QStringLiteral("最近打开"));
    menu->close();
    QTimer::singleShot(0, recent, [recent] {
        QTest::keyClick(recent, Qt::Key_Down);
        QTest::keyClick(recent, Qt::Key_Return);
    });
    edit(form, 1)->setText(QStringLiteral("1"));
    recent->exec(QPoint(0, 0));
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(edit(form, 1)->text(), QStringLiteral("25000"));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("还款明细 — 主窗口"));
}

// A name longer than a name may be is cut to 200 and the cut said, pasted
// or read from a file; the file names proposed stay short enough to save.
TEST_F(ScenarioFileTest, ALongNameIsCutAndSaid)
{
    applyOffer();
    const QString longName = QString(500, u'长');
    std::optional<SeenDialog> said = withModal([&] { name(longName); });
    ASSERT_TRUE(said);
    EXPECT_EQ(said->text, QStringLiteral("方案名称最多200个字，这个名称有500个字，已截去后面的300个字"));
    EXPECT_EQ(field("NameEdit")->text(), QString(200, u'长'));
    QString proposed;
    const QString path = dir.filePath(QStringLiteral("长.qirelo"));
    save(path, &proposed);
    EXPECT_EQ(proposed, QString(60, u'长') + QStringLiteral(".qirelo"));
    QString notice;
    const std::optional<ScenarioFile> saved = loadScenarioFile(path, notice);
    ASSERT_TRUE(saved) << notice.toStdString();
    EXPECT_EQ(saved->name, QString(200, u'长')) << "the name whole inside the file";

    const QString longer = write(QStringLiteral("longer.qirelo"),
                                 writeScenarioFile({QString(10000, u'名'), {"25000", "100", "7", "360"}, bankOffer()}));
    said = open(longer);
    ASSERT_TRUE(said);
    EXPECT_EQ(said->text, QStringLiteral("方案名称最多200个字，这个名称有10000个字，已截去后面的9800个字"));
    EXPECT_EQ(field("NameEdit")->text().size(), 200);
}

// A file given to the program (on its command line, by a file manager).
TEST_F(ScenarioFileTest, OpensAFileGivenToTheProgram)
{
    const QString path = write(QStringLiteral("given.qirelo"),
                               writeScenarioFile({QStringLiteral("给定"), {"25000", "100", "7", "360"}, bankOffer()}));
    // A bad one first: the notice over the main window, no schedule window.
    const QString bad = write(QStringLiteral("bad.qirelo"), "[]");
    const auto refused = withModal([&] { form.openScenarioFile(bad); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text,
              QStringLiteral("不能打开“%1”：不是方案文件：内容不是 JSON 对象").arg(QDir::toNativeSeparators(bad)));
    EXPECT_EQ(window(), nullptr);

    EXPECT_FALSE(withModal([&] { form.openScenarioFile(path); }));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("还款明细 — 给定"));
    EXPECT_EQ(edit(form, 1)->text(), QStringLiteral("25000"));
    EXPECT_EQ(table("EqualTable")->model()->rowCount(), 360);
    EXPECT_EQ(recentScenarioFiles(), QStringList{path});
}

// Given a file whose loan the checks refuse, the notice shows and the window
// waits unseen with the file's 方案: the next 还款明细… shows it, a
// calculation alone does not open it.
TEST_F(ScenarioFileTest, AGivenFileWithARefusedLoanWaits)
{
    const QString path = write(QStringLiteral("given.qirelo"),
                               writeScenarioFile({QStringLiteral("给定"), {"25000", "100", "", "360"}, bankOffer()}));
    const auto seen = withModal([&] { form.openScenarioFile(path); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->text, QString::fromUtf8(calc::kNoRatio));
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->isVisible());
    edit(form, 3)->setText(QStringLiteral("7"));
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(chooseSchedule());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("还款明细 — 给定"));
    EXPECT_TRUE(window()->scenarioTexts().combined);
}

// The main window keeps in step with the 方案: a file opened takes the old
// loan's figures from its boxes with it, and the next start finds the loan
// the remembered 方案 was applied to, so 还款明细 (Ctrl+M) opens on it.
TEST_F(ScenarioFileTest, TheMainWindowKeepsInStep)
{
    type({"5000", "100", "7", "240"});
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    ASSERT_FALSE(edit(form, 5)->text().isEmpty());
    const QString path = write(QStringLiteral("given.qirelo"),
                               writeScenarioFile({QStringLiteral("给定"), {"25000", "100", "7", "360"}, bankOffer()}));
    EXPECT_FALSE(withModal([&] { form.openScenarioFile(path); }));
    EXPECT_EQ(edit(form, 1)->text(), QStringLiteral("25000"));
    for (int box = 5; box <= 18; ++box)
        EXPECT_TRUE(edit(form, box)->text().isEmpty()) << box;
    window()->close();

    FakePlatform again;
    TForm1 next{again};
    next.show();
    QApplication::setActiveWindow(&next);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&next));
    EXPECT_EQ(edit(next, 1)->text(), QStringLiteral("25000"));
    EXPECT_EQ(edit(next, 4)->text(), QStringLiteral("360"));
    EXPECT_FALSE(withModal([&] { QTest::keyClick(&next, Qt::Key_M, Qt::ControlModifier); }));
    auto* reopened = next.findChild<TscheduleF*>();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isVisible());
    EXPECT_EQ(reopened->windowTitle(), QStringLiteral("还款明细 — 给定"));
    // The file's 方案 was applied when it opened: it is again, not an edit.
    EXPECT_FALSE(child<QLabel>(reopened, QStringLiteral("UnappliedMark"))->isVisible());
}

}  // namespace

// A dated file of an earlier version opens with the figures it was saved
// with (the dates' own days, before the bank's rules were a choice), and
// says so once; saved again, it is of this version with those rules.
TEST_F(ScenarioFileTest, AnOlderFileKeepsItsFiguresAndSaysSo)
{
    const QByteArray version2 = R"({
    "format": "qirelo-scenario",
    "loan": {"area": "100", "periods": "240", "ratio": "6", "unitPrice": "10000"},
    "name": "旧方案",
    "scenario": {
        "annualRate": "3.6", "basisPoints": "0", "combined": false, "effect": "shorten",
        "firstDays": "", "firstDue": "", "firstMonth": "", "firstPayment": "days",
        "loanDate": "2027-03-10", "lpr": "", "order": "commercial", "payDay": "20",
        "prepayments": [], "providentAmount": "", "providentRate": "",
        "rateChanges": [], "rateKind": "annual", "repricing": "period"
    },
    "version": 2
})";
    const QString path = write(QStringLiteral("old.qirelo"), version2);
    const auto said = withModal([&] { form.openScenarioFile(path); });
    ASSERT_TRUE(said);
    EXPECT_EQ(said->icon, DialogIcon::Information);
    EXPECT_TRUE(said->text.startsWith(QStringLiteral("“old.qirelo”是旧版本（版本2）的方案文件，按当时的规则打开")))
        << said->text.toStdString();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->scenarioTexts().rules.days, calc::DayCount::Actual);
    // The first period's 41 days of the dates, as the file showed them.
    EXPECT_EQ(cell("DecreasingTable", 0, 2), QStringLiteral("41"));
    QString notice;
    const std::optional<ScenarioFile> again = readScenarioFile(
        writeScenarioFile({QStringLiteral("旧方案"), {"10000", "100", "6", "240"}, window()->scenarioTexts()}), notice);
    ASSERT_TRUE(again) << notice.toStdString();
    EXPECT_EQ(again->version, scenarioFileVersion());
    EXPECT_EQ(again->scenario.rules.days, calc::DayCount::Actual);

    // Undated, its figures are what today's rules give: nothing to say.
    QByteArray undated = version2;
    undated.replace("\"loanDate\": \"2027-03-10\"", "\"loanDate\": \"\"");
    const QString plain = write(QStringLiteral("plain.qirelo"), undated);
    EXPECT_FALSE(withModal([&] { form.openScenarioFile(plain); }));
}
