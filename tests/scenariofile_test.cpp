// SPDX-License-Identifier: GPL-3.0-or-later
// 方案 files: written and read back whole, and every bad file refused with a
// notice that names the problem.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "full_disk.h"
#include "scenariofile/scenariofile.h"
#include "scenariofile/wholefile.h"

namespace {

// Every field away from its default, so a field dropped by either side shows.
ScenarioFile everything()
{
    ScenarioFile f;
    f.name = QStringLiteral("招行 LPR−30 组合");
    f.loan = {"12500", "100", "8", "360"};
    calc::ScenarioTexts& t = f.scenario;
    t.rateKind = calc::RateKind::Lpr;
    t.annualRate = "4.9";
    t.lpr = "3.5";
    t.basisPoints = "-30";
    t.combined = true;
    t.providentAmount = "200000";
    t.providentRate = "3.1";
    t.prepayments = {{"12", "10000", false, "12", "5"}, {"100", "", true}};
    t.effect = calc::PrepaymentEffect::LowerPayment;
    t.order = calc::PrepaymentOrder::ProvidentFirst;
    t.firstMonth = calc::YearMonth{2027, 1};
    t.repricing = calc::RepricingBasis::EveryAnniversary;
    t.rateChanges = {{"2028", "3.3"}, {"2029", "2.85", true}};
    t.loanDate = calc::Date{2027, 3, 10};
    t.payDay = "20";
    t.firstDue = calc::Date{2027, 5, 20};
    t.firstDays = "70";
    t.firstPayment = calc::FirstPayment::SameAsOthers;
    t.prepayments.push_back({"", "50000", false, "", "", "2029-06-05"});
    return f;
}

void expectSame(const ScenarioFile& a, const ScenarioFile& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.loan.unitPrice, b.loan.unitPrice);
    EXPECT_EQ(a.loan.area, b.loan.area);
    EXPECT_EQ(a.loan.ratio, b.loan.ratio);
    EXPECT_EQ(a.loan.periods, b.loan.periods);
    const calc::ScenarioTexts& x = a.scenario;
    const calc::ScenarioTexts& y = b.scenario;
    EXPECT_EQ(x.rateKind, y.rateKind);
    EXPECT_EQ(x.annualRate, y.annualRate);
    EXPECT_EQ(x.lpr, y.lpr);
    EXPECT_EQ(x.basisPoints, y.basisPoints);
    EXPECT_EQ(x.combined, y.combined);
    EXPECT_EQ(x.providentAmount, y.providentAmount);
    EXPECT_EQ(x.providentRate, y.providentRate);
    ASSERT_EQ(x.prepayments.size(), y.prepayments.size());
    for (std::size_t i = 0; i < x.prepayments.size(); ++i) {
        EXPECT_EQ(x.prepayments[i].afterPeriod, y.prepayments[i].afterPeriod);
        EXPECT_EQ(x.prepayments[i].amount, y.prepayments[i].amount);
        EXPECT_EQ(x.prepayments[i].payOff, y.prepayments[i].payOff);
        EXPECT_EQ(x.prepayments[i].every, y.prepayments[i].every);
        EXPECT_EQ(x.prepayments[i].times, y.prepayments[i].times);
    }
    EXPECT_EQ(x.effect, y.effect);
    EXPECT_EQ(x.order, y.order);
    EXPECT_EQ(x.firstMonth, y.firstMonth);
    EXPECT_EQ(x.repricing, y.repricing);
    ASSERT_EQ(x.rateChanges.size(), y.rateChanges.size());
    for (std::size_t i = 0; i < x.rateChanges.size(); ++i) {
        EXPECT_EQ(x.rateChanges[i].start, y.rateChanges[i].start);
        EXPECT_EQ(x.rateChanges[i].rate, y.rateChanges[i].rate);
        EXPECT_EQ(x.rateChanges[i].provident, y.rateChanges[i].provident);
    }
    EXPECT_TRUE(x == y);
}

TEST(ScenarioFileRoundTrip, EveryFieldComesBack)
{
    for (const ScenarioFile& f : {everything(), ScenarioFile{}}) {
        QString notice;
        const std::optional<ScenarioFile> back = readScenarioFile(writeScenarioFile(f), notice);
        ASSERT_TRUE(back) << notice.toStdString();
        expectSame(f, *back);
    }
}

// Files as each version wrote them (version 1: the README's example), read
// whole: a key renamed in both the writer and the reader fails here, where a
// round trip would pass while every file users saved is refused. A
// version-1 file leaves the fields added since at their defaults, and files
// before version 3 keep the rules they were computed by.
TEST(ScenarioFileVersions, ReadAsWritten)
{
    const QByteArray version1 = R"({
    "format": "qirelo-scenario",
    "loan": {"area": "100", "periods": "360", "ratio": "7", "unitPrice": "25000"},
    "name": "招行 LPR−30 组合",
    "scenario": {
        "annualRate": "", "basisPoints": "-30", "combined": true, "effect": "shorten",
        "firstMonth": "2027-01", "lpr": "3.5", "order": "commercial",
        "prepayments": [{"afterPeriod": "36", "amount": "100000", "every": "", "payOff": false, "times": ""}],
        "providentAmount": "600000", "providentRate": "2.85",
        "rateChanges": [{"provident": false, "rate": "3.3", "start": "2028"}],
        "rateKind": "lpr", "repricing": "january"
    },
    "version": 1
})";
    ScenarioFile expected;
    expected.name = QStringLiteral("招行 LPR−30 组合");
    expected.loan = {"25000", "100", "7", "360"};
    calc::ScenarioTexts& t = expected.scenario;
    t.rateKind = calc::RateKind::Lpr;
    t.lpr = "3.5";
    t.basisPoints = "-30";
    t.combined = true;
    t.providentAmount = "600000";
    t.providentRate = "2.85";
    t.prepayments = {{"36", "100000"}};
    t.firstMonth = calc::YearMonth{2027, 1};
    t.repricing = calc::RepricingBasis::EveryJanuary;
    t.rateChanges = {{"2028", "3.3"}};
    t.rules = calc::kVersion2Rules;
    expected.version = 1;
    QString notice;
    std::optional<ScenarioFile> read = readScenarioFile(version1, notice);
    ASSERT_TRUE(read) << notice.toStdString();
    expectSame(*read, expected);

    QByteArray version2 = version1;
    version2.replace("\"version\": 1", "\"version\": 2")
        .replace("\"times\": \"\"}", "\"times\": \"\", \"date\": \"2030-01-05\"}")
        .replace("\"repricing\": \"january\"",
                 "\"repricing\": \"january\", \"loanDate\": \"2026-12-10\", \"payDay\": \"20\", "
                 "\"firstDue\": \"\", \"firstDays\": \"40\", \"firstPayment\": \"same\"");
    t.prepayments[0].date = "2030-01-05";
    t.loanDate = calc::Date{2026, 12, 10};
    t.payDay = "20";
    t.firstDays = "40";
    t.firstPayment = calc::FirstPayment::SameAsOthers;
    expected.version = 2;
    read = readScenarioFile(version2, notice);
    ASSERT_TRUE(read) << notice.toStdString();
    expectSame(*read, expected);

    // Version 3: the bank's rules by name, a rate change on a date.
    QByteArray version3 = version2;
    version3.replace("\"version\": 2", "\"version\": 3")
        .replace("\"start\": \"2028\"}",
                 "\"start\": \"\", \"date\": \"2028-09-25\", \"basisPoints\": true, \"billIssued\": true}")
        .replace("\"firstPayment\": \"same\"",
                 "\"firstPayment\": \"same\", \"dayCount\": \"30/360\", \"interestRounding\": \"carry\", "
                 "\"paymentRounding\": \"up\", \"prepaymentInterest\": \"next\", \"afterPrepayment\": \"own\", "
                 "\"atRepricing\": \"ownAfterPrepayment\"");
    t.rateChanges = {{"", "3.3"}};
    t.rateChanges[0].date = "2028-09-25";
    t.rateChanges[0].basisPoints = true;
    t.rateChanges[0].billIssued = true;
    t.rules = {calc::DayCount::Thirty360,           calc::InterestRounding::TruncateCarry,
               calc::PaymentRounding::Up,           calc::PrepaymentInterest::NextDue,
               calc::SplitPayment::WithOwnInterest, calc::SplitPayment::OwnAfterPrepayment};
    expected.version = 3;
    read = readScenarioFile(version3, notice);
    ASSERT_TRUE(read) << notice.toStdString();
    expectSame(*read, expected);
}

TEST(ScenarioFileRoundTrip, SavedWholeAndLoaded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("方案.qirelo"));
    QString error;
    ASSERT_TRUE(saveScenarioFile(path, everything(), error)) << error.toStdString();
    QString notice;
    const std::optional<ScenarioFile> back = loadScenarioFile(path, notice);
    ASSERT_TRUE(back) << notice.toStdString();
    expectSame(everything(), *back);
    // A folder that does not exist: it says why, and writes nothing.
    EXPECT_FALSE(saveScenarioFile(dir.filePath(QStringLiteral("无此文件夹/x.qirelo")), everything(), error));
    EXPECT_FALSE(error.isEmpty());
}

// A disk that fills while the file is written: the old file stays as it was,
// and the error says why.
TEST(ScenarioFileRoundTrip, AFullDiskKeepsTheOldFile)
{
    if (!FullDisk::kAvailable)
        GTEST_SKIP() << "no file-size limit to fill the disk with";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("方案.qirelo"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    QString error;
    bool saved = false;
    {
        const FullDisk full(100);
        saved = saveScenarioFile(path, everything(), error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary left";
}

// A bad file: its notice, and nothing read.
struct BadFile {
    const char* what;
    QByteArray bytes;
    std::string notice;
};

class BadScenarioFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadScenarioFileTest, RefusedWithItsNotice)
{
    QString notice;
    EXPECT_FALSE(readScenarioFile(GetParam().bytes, notice));
    EXPECT_EQ(notice.toStdString(), GetParam().notice);
}

// A good file with one change. Built before any test runs, so it expects
// nothing itself: a change it cannot make gives bytes whose notice names
// the text it did not find, and the case fails on it.
QByteArray edited(const QByteArray& from, const QByteArray& to)
{
    QByteArray bytes = writeScenarioFile(everything());
    if (!bytes.contains(from))
        return "edited: no " + from;
    return bytes.replace(from, to);
}

// The version this program writes, as the file has it, and the notice for
// a newer one.
const QByteArray kVersionField = "\"version\": " + QByteArray::number(scenarioFileVersion());
std::string newerNotice(const std::string& version)
{
    return "方案文件的版本为 " + version + "，本程序只能打开版本 " + std::to_string(scenarioFileVersion()) +
           " 及以前的文件，请更新程序";
}

// A file of n prepayment rows, each a valid one.
QByteArray withRows(std::size_t n)
{
    ScenarioFile f = everything();
    f.scenario.prepayments.assign(n, {"12", "1000"});
    return writeScenarioFile(f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, BadScenarioFileTest, testing::Values(
    BadFile{"NotJson", QByteArray("PK\x03\x04"), "不是方案文件：JSON 格式有误（第 1 个字节处：illegal value）"},
    BadFile{"NotAnObject", QByteArray("[1, 2]"), "不是方案文件：内容不是 JSON 对象"},
    BadFile{"OtherFormat", edited("\"qirelo-scenario\"", "\"other\""), "不是方案文件：格式名不是“qirelo-scenario”"},
    BadFile{"NewerVersion", edited(kVersionField, "\"version\": " + QByteArray::number(scenarioFileVersion() + 1)),
            newerNotice(std::to_string(scenarioFileVersion() + 1))},
    BadFile{"HugeVersion", edited(kVersionField, "\"version\": 1e79"), newerNotice("1e+79")},
    BadFile{"VersionText", edited(kVersionField, "\"version\": \"2\""), "方案文件的字段“version”应为正整数"},
    BadFile{"NotADate", edited("\"loanDate\": \"2027-03-10\"", "\"loanDate\": \"2027-02-30\""),
            "方案文件的字段“scenario.loanDate”应为“年-月-日”，如“2027-03-10”"},
    BadFile{"MissingVersion2Field", edited("\"payDay\":", "\"payday\":"), "方案文件缺少字段“scenario.payDay”"},
    BadFile{"MissingField", edited("\"lpr\":", "\"lpx\":"), "方案文件缺少字段“scenario.lpr”"},
    BadFile{"NumberForText", edited("\"unitPrice\": \"12500\"", "\"unitPrice\": 12500"),
            "方案文件的字段“loan.unitPrice”应为文字"},
    BadFile{"TextForFlag", edited("\"combined\": true", "\"combined\": \"yes\""),
            "方案文件的字段“scenario.combined”应为真假值"},
    BadFile{"UnknownChoice", edited("\"effect\": \"lower\"", "\"effect\": \"faster\""),
            "方案文件的字段“scenario.effect”的值“faster”无效（应为 shorten、lower 之一）"},
    BadFile{"RowField", edited("\"times\": \"5\"", "\"times\": 5"),
            "方案文件的字段“scenario.prepayments[0].times”应为文字"},
    BadFile{"ChangeRow", edited("\"provident\": true", "\"provident\": 1"),
            "方案文件的字段“scenario.rateChanges[1].provident”应为真假值"},
    BadFile{"Month", edited("\"2027-01\"", "\"2027-13\""),
            "方案文件的字段“scenario.firstMonth”应为“年-月”，如“2027-01”"},
    BadFile{"TooManyRows", withRows(501), "方案文件的字段“scenario.prepayments”有501行，最多500行"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.what); });
// clang-format on

// As many rows as a 方案 may hold are read.
TEST(ScenarioFileRows, TheMostAreRead)
{
    QString notice;
    const std::optional<ScenarioFile> f = readScenarioFile(withRows(calc::kMaxScenarioRows), notice);
    ASSERT_TRUE(f) << notice.toStdString();
    EXPECT_EQ(f->scenario.prepayments.size(), calc::kMaxScenarioRows);
}

// The system's reasons a buyer reads in Chinese, the original kept.
struct ReasonCase {
    const char* original;
    const char* shown;
};

class FileReasonTest : public testing::TestWithParam<ReasonCase> {};

TEST_P(FileReasonTest, SaysItInChinese)
{
    EXPECT_EQ(wholefile::reason(QString::fromUtf8(GetParam().original)).toStdString(), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reasons, FileReasonTest, testing::Values(
    ReasonCase{"Permission denied", "没有权限（Permission denied）"},
    ReasonCase{"Operation not permitted", "没有权限（Operation not permitted）"},
    ReasonCase{"Read-only file system", "文件系统是只读的（Read-only file system）"},
    ReasonCase{"No space left on device", "磁盘已满（No space left on device）"},
    ReasonCase{"File name too long", "文件名太长（File name too long）"},
    ReasonCase{"No such file or directory", "找不到文件或文件夹（No such file or directory）"},
    ReasonCase{"Unknown error", "Unknown error"}));
// clang-format on

TEST(BadScenarioFile, OverOneMiBOrUnreadable)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.qirelo"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes = writeScenarioFile(everything());
    bytes.append(QByteArray(kMaxScenarioFileBytes, ' '));
    file.write(bytes);
    file.close();
    QString notice;
    EXPECT_FALSE(loadScenarioFile(big, notice));
    EXPECT_EQ(notice.toStdString(), "不是方案文件：文件大于 1 MiB");
    EXPECT_FALSE(loadScenarioFile(dir.filePath(QStringLiteral("none.qirelo")), notice));
    EXPECT_EQ(notice.toStdString(), "找不到方案文件");
    // A folder in the file's place exists but cannot be read as one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.qirelo")));
    EXPECT_FALSE(loadScenarioFile(dir.filePath(QStringLiteral("folder.qirelo")), notice));
    EXPECT_TRUE(notice.startsWith(QStringLiteral("无法读取方案文件："))) << notice.toStdString();
}

}  // namespace
