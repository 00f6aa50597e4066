// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariofile/scenariofile.h"

#include <cmath>
#include <vector>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>

#include "scenariofile/choicenames.h"
#include "scenariofile/scenariofields.h"
#include "scenariofile/wholefile.h"

namespace {

using choicenames::Names;

// Writes the fields a visit names into one JSON object.
class JsonWriter {
public:
    QJsonObject object;

    void text(const char* key, const std::string& value, int = 1) { set(key, QString::fromStdString(value)); }
    void flag(const char* key, bool value, int = 1) { set(key, value); }
    template <typename Choice>
    void choice(const char* key, Choice value, const Names& names, int = 1)
    {
        set(key, QString::fromLatin1(choicenames::nameOf(names, value)));
    }
    void month(const char* key, const std::optional<calc::YearMonth>& value, int = 1)
    {
        set(key, value ? choicenames::monthName(*value) : QString());
    }
    void date(const char* key, const std::optional<calc::Date>& value, int = 1)
    {
        set(key, value ? QString::fromStdString(calc::dateText(*value)) : QString());
    }
    template <typename Row, typename VisitRow>
    void rows(const char* key, const std::vector<Row>& rows, VisitRow visitRow, int = 1)
    {
        QJsonArray list;
        for (const Row& row : rows) {
            JsonWriter w;
            visitRow(w, row);
            list.append(w.object);
        }
        set(key, list);
    }

private:
    void set(const char* key, const QJsonValue& value) { object.insert(QString::fromLatin1(key), value); }
};

// Reads the fields a visit names from one JSON object; the first failure
// keeps its notice, which names the field by its place in the file.
class JsonReader {
public:
    JsonReader(const QJsonObject& object, QString path, QString& notice, int version = scenarioFileVersion())
        : object_(object), path_(std::move(path)), notice_(notice), version_(version)
    {
    }

    bool ok() const { return ok_; }

    void text(const char* key, std::string& out, int since = 1)
    {
        if (since > version_)
            return;
        const QJsonValue v = field(key);
        if (!ok_)
            return;
        if (!v.isString())
            return fail(key, "文字");
        out = v.toString().toStdString();
    }
    void flag(const char* key, bool& out, int since = 1)
    {
        if (since > version_)
            return;
        const QJsonValue v = field(key);
        if (!ok_)
            return;
        if (!v.isBool())
            return fail(key, "真假值");
        out = v.toBool();
    }
    template <typename Choice>
    void choice(const char* key, Choice& out, const Names& names, int since = 1)
    {
        if (since > version_)
            return;
        std::string v;
        text(key, v);
        if (!ok_)
            return;
        if (const std::optional<Choice> c = choicenames::choiceNamed<Choice>(names, v)) {
            out = *c;
            return;
        }
        QStringList allowed;
        for (const char* n : names)
            if (n)
                allowed << QString::fromLatin1(n);
        notice_ = QStringLiteral("方案文件的字段“%1”的值“%2”无效（应为 %3 之一）")
                      .arg(where(key), QString::fromStdString(v), allowed.join(QStringLiteral("、")));
        ok_ = false;
    }
    void month(const char* key, std::optional<calc::YearMonth>& out, int since = 1)
    {
        if (since > version_)
            return;
        std::string v;
        text(key, v);
        if (!ok_ || v.empty()) {
            out.reset();
            return;
        }
        out = choicenames::monthNamed(QString::fromStdString(v));
        if (!out) {
            notice_ = QStringLiteral("方案文件的字段“%1”应为“年-月”，如“2027-01”").arg(where(key));
            ok_ = false;
        } else {
            inYears(key, out->year);
        }
    }
    void date(const char* key, std::optional<calc::Date>& out, int since = 1)
    {
        if (since > version_)
            return;
        std::string v;
        text(key, v);
        if (!ok_ || v.empty()) {
            out.reset();
            return;
        }
        out = calc::parseDate(v);
        if (!out) {
            notice_ = QStringLiteral("方案文件的字段“%1”应为“年-月-日”，如“2027-03-10”").arg(where(key));
            ok_ = false;
        } else {
            inYears(key, out->year);
        }
    }
    // A date outside the years the panel's date fields hold: refused, not
    // moved into them.
    void inYears(const char* key, int year)
    {
        if (year >= calc::kEarliestYear && year <= calc::kLatestYear)
            return;
        notice_ = QStringLiteral("方案文件的字段“%1”的年份%2不在%3年到%4年之间")
                      .arg(where(key))
                      .arg(year)
                      .arg(calc::kEarliestYear)
                      .arg(calc::kLatestYear);
        ok_ = false;
    }
    template <typename Row, typename VisitRow>
    void rows(const char* key, std::vector<Row>& out, VisitRow visitRow, int since = 1)
    {
        if (since > version_)
            return;
        const QJsonValue v = field(key);
        if (!ok_)
            return;
        if (!v.isArray())
            return fail(key, "列表");
        const QJsonArray list = v.toArray();
        // Refused before a row is read: no loan has more than a person can
        // read, and each row costs the panel a line of fields.
        if (static_cast<std::size_t>(list.size()) > calc::kMaxScenarioRows) {
            notice_ = QStringLiteral("方案文件的字段“%1”有%2行，最多%3行")
                          .arg(where(key))
                          .arg(list.size())
                          .arg(calc::kMaxScenarioRows);
            ok_ = false;
            return;
        }
        out.clear();
        for (qsizetype i = 0; i < list.size() && ok_; ++i) {
            const QString at = QStringLiteral("%1[%2]").arg(where(key)).arg(i);
            if (!list[i].isObject()) {
                notice_ = QStringLiteral("方案文件的字段“%1”应为对象").arg(at);
                ok_ = false;
                return;
            }
            JsonReader reader(list[i].toObject(), at, notice_, version_);
            Row row;
            visitRow(reader, row);
            ok_ = reader.ok_;
            if (ok_)
                out.push_back(std::move(row));
        }
    }
    // An object under key, read by a reader of its own.
    QJsonObject object(const char* key)
    {
        const QJsonValue v = field(key);
        if (ok_ && !v.isObject())
            fail(key, "对象");
        return v.toObject();
    }
    QString where(const char* key) const
    {
        return path_.isEmpty() ? QString::fromLatin1(key) : path_ + u'.' + QString::fromLatin1(key);
    }
    // Continues the first failure from a nested reader.
    bool take(const JsonReader& nested)
    {
        ok_ = ok_ && nested.ok_;
        return ok_;
    }

private:
    QJsonValue field(const char* key)
    {
        if (!ok_)
            return {};
        const QJsonValue v = object_.value(QString::fromLatin1(key));
        if (v.isUndefined()) {
            notice_ = QStringLiteral("方案文件缺少字段“%1”").arg(where(key));
            ok_ = false;
        }
        return v;
    }
    void fail(const char* key, const char* kind)
    {
        notice_ = QStringLiteral("方案文件的字段“%1”应为%2").arg(where(key), QString::fromUtf8(kind));
        ok_ = false;
    }

    QJsonObject object_;
    QString path_;
    QString& notice_;
    int version_;
    bool ok_ = true;
};

}  // namespace

QJsonObject scenarioObject(const calc::ScenarioTexts& texts)
{
    JsonWriter w;
    visitScenario(w, texts);
    return w.object;
}

std::optional<calc::ScenarioTexts> readScenarioObject(const QJsonObject& object, const QString& where, QString& notice,
                                                      int version)
{
    JsonReader r(object, where, notice, version);
    calc::ScenarioTexts texts;
    // Before the bank's rules were a choice, every figure was formed by these.
    if (version < kRulesVersion)
        texts.rules = calc::kVersion2Rules;
    visitScenario(r, texts);
    return r.ok() ? std::optional<calc::ScenarioTexts>(std::move(texts)) : std::nullopt;
}

QJsonObject loanObject(const calc::LoanTexts& loan)
{
    JsonWriter w;
    visitLoan(w, loan);
    return w.object;
}

std::optional<calc::LoanTexts> readLoanObject(const QJsonObject& object, const QString& where, QString& notice)
{
    JsonReader r(object, where, notice);
    calc::LoanTexts loan;
    visitLoan(r, loan);
    return r.ok() ? std::optional<calc::LoanTexts>(std::move(loan)) : std::nullopt;
}

QJsonObject purchaseObject(const calc::PurchaseTexts& texts)
{
    JsonWriter w;
    visitPurchase(w, texts);
    w.object.insert(QStringLiteral("version"), calc::newestPurchaseVersion());
    return w.object;
}

std::optional<calc::PurchaseTexts> readPurchaseObject(const QJsonObject& object, QString& notice)
{
    // A record without a version is the first; the fields added since keep
    // their defaults.
    const int version = object.value(QStringLiteral("version")).toInt(1);
    if (version < 1 || version > calc::newestPurchaseVersion())
        return std::nullopt;
    JsonReader r(object, {}, notice, version);
    calc::PurchaseTexts texts;
    visitPurchase(r, texts);
    return r.ok() ? std::optional<calc::PurchaseTexts>(std::move(texts)) : std::nullopt;
}

QByteArray writeScenarioFile(const ScenarioFile& f)
{
    const QJsonObject root{{QStringLiteral("format"), QString::fromLatin1(kScenarioFileFormat)},
                           {QStringLiteral("version"), scenarioFileVersion()},
                           {QStringLiteral("name"), f.name},
                           {QStringLiteral("loan"), loanObject(f.loan)},
                           {QStringLiteral("scenario"), scenarioObject(f.scenario)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<ScenarioFile> readScenarioFile(const QByteArray& bytes, QString& notice)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        notice = QStringLiteral("不是方案文件：JSON 格式有误（第 %1 个字节处：%2）")
                     .arg(error.offset)
                     .arg(error.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        notice = QStringLiteral("不是方案文件：内容不是 JSON 对象");
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QString::fromLatin1(kScenarioFileFormat)) {
        notice = QStringLiteral("不是方案文件：格式名不是“%1”").arg(QString::fromLatin1(kScenarioFileFormat));
        return std::nullopt;
    }
    // Compared as a double: a version of any size is refused, never cast.
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    const double version = versionValue.toDouble();
    if (!versionValue.isDouble() || !(version >= 1) || version != std::floor(version)) {
        notice = QStringLiteral("方案文件的字段“version”应为正整数");
        return std::nullopt;
    }
    if (version > scenarioFileVersion()) {
        notice = QStringLiteral("方案文件的版本为 %1，本程序只能打开版本 %2 及以前的文件，请更新程序")
                     .arg(version, 0, 'g', 15)
                     .arg(scenarioFileVersion());
        return std::nullopt;
    }
    ScenarioFile f;
    JsonReader top(root, QString(), notice);
    std::string name;
    top.text("name", name);
    const QJsonObject loanObject = top.object("loan");
    const QJsonObject scenarioObject = top.object("scenario");
    if (!top.ok())
        return std::nullopt;
    f.name = QString::fromStdString(name);
    JsonReader loan(loanObject, QStringLiteral("loan"), notice);
    visitLoan(loan, f.loan);
    if (!top.take(loan))
        return std::nullopt;
    std::optional<calc::ScenarioTexts> scenario =
        readScenarioObject(scenarioObject, QStringLiteral("scenario"), notice, static_cast<int>(version));
    if (!scenario)
        return std::nullopt;
    f.scenario = std::move(*scenario);
    f.version = static_cast<int>(version);
    return f;
}

std::optional<ScenarioFile> loadScenarioFile(const QString& path, QString& notice)
{
    QFile file(path);
    if (!file.exists()) {
        notice = QStringLiteral("找不到方案文件");
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        notice = QStringLiteral("无法读取方案文件：%1").arg(wholefile::reason(file.errorString()));
        return std::nullopt;
    }
    if (file.size() > kMaxScenarioFileBytes) {
        notice = QStringLiteral("不是方案文件：文件大于 1 MiB");
        return std::nullopt;
    }
    // A file that grows while read is cut at the limit, and then fails as JSON.
    const QByteArray bytes = file.read(kMaxScenarioFileBytes + 1);
    if (bytes.size() > kMaxScenarioFileBytes) {
        notice = QStringLiteral("不是方案文件：文件大于 1 MiB");
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        notice = QStringLiteral("无法读取方案文件：%1").arg(wholefile::reason(file.errorString()));
        return std::nullopt;
    }
    return readScenarioFile(bytes, notice);
}

QString scenarioFileNotice(const QString& path, const QString& notice)
{
    return QStringLiteral("不能打开“%1”：%2").arg(QDir::toNativeSeparators(path), notice);
}

bool saveScenarioFile(const QString& path, const ScenarioFile& f, QString& error)
{
    QSaveFile file(path);
    return wholefile::open(file, error) && wholefile::finish(file, writeScenarioFile(f), error);
}
