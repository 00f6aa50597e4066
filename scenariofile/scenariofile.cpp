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
#include "scenariofile/wholefile.h"

namespace {

using choicenames::kEffects;
using choicenames::kOrders;
using choicenames::kRateKinds;
using choicenames::kRepricing;
using choicenames::Names;

template <typename Choice>
QString nameOf(const Names& names, Choice choice)
{
    return QString::fromLatin1(choicenames::nameOf(names, choice));
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Reads fields of one object; the first failure keeps its notice.
class Reader {
public:
    Reader(const QJsonObject& object, QString path, QString& notice)
        : object_(object), path_(std::move(path)), notice_(notice)
    {
    }

    bool ok() const { return ok_; }

    std::string string(const char* key)
    {
        const QJsonValue v = field(key);
        if (!ok_)
            return {};
        if (!v.isString())
            return fail(key, "文字"), std::string();
        return v.toString().toStdString();
    }
    bool boolean(const char* key)
    {
        const QJsonValue v = field(key);
        if (ok_ && !v.isBool())
            fail(key, "真假值");
        return ok_ && v.toBool();
    }
    QJsonObject object(const char* key)
    {
        const QJsonValue v = field(key);
        if (ok_ && !v.isObject())
            fail(key, "对象");
        return v.toObject();
    }
    QJsonArray array(const char* key)
    {
        const QJsonValue v = field(key);
        if (ok_ && !v.isArray())
            fail(key, "列表");
        return v.toArray();
    }
    template <typename Choice>
    Choice choice(const char* key, const Names& names)
    {
        const std::string v = string(key);
        if (const std::optional<Choice> c = choicenames::choiceNamed<Choice>(names, v); ok_ && c)
            return *c;
        if (ok_) {
            QStringList allowed;
            for (const char* n : names)
                if (n)
                    allowed << QString::fromLatin1(n);
            notice_ = QStringLiteral("方案文件的字段“%1”的值“%2”无效（应为 %3 之一）")
                          .arg(where(key), text(v), allowed.join(QStringLiteral("、")));
            ok_ = false;
        }
        return Choice{};
    }
    QString where(const char* key) const
    {
        return path_.isEmpty() ? QString::fromLatin1(key) : path_ + u'.' + QString::fromLatin1(key);
    }
    // Continues the first failure from a nested reader.
    bool take(const Reader& nested)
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
    bool ok_ = true;
};

// Each object of a list of the panel's rows, read by readRow.
template <typename Row, typename ReadRow>
bool readRows(const QJsonArray& rows, const char* list, QString& notice, std::vector<Row>& out, ReadRow readRow)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString where = QStringLiteral("scenario.%1[%2]").arg(QString::fromLatin1(list)).arg(i);
        if (!rows[i].isObject()) {
            notice = QStringLiteral("方案文件的字段“%1”应为对象").arg(where);
            return false;
        }
        Reader reader(rows[i].toObject(), where, notice);
        Row row = readRow(reader);
        if (!reader.ok())
            return false;
        out.push_back(std::move(row));
    }
    return true;
}

}  // namespace

QByteArray writeScenarioFile(const ScenarioFile& f)
{
    const calc::ScenarioTexts& t = f.scenario;
    QJsonArray prepayments;
    for (const calc::PrepaymentTexts& p : t.prepayments)
        prepayments.append(QJsonObject{{QStringLiteral("afterPeriod"), text(p.afterPeriod)},
                                       {QStringLiteral("amount"), text(p.amount)},
                                       {QStringLiteral("payOff"), p.payOff},
                                       {QStringLiteral("every"), text(p.every)},
                                       {QStringLiteral("times"), text(p.times)}});
    QJsonArray changes;
    for (const calc::RateChangeTexts& c : t.rateChanges)
        changes.append(QJsonObject{{QStringLiteral("start"), text(c.start)},
                                   {QStringLiteral("rate"), text(c.rate)},
                                   {QStringLiteral("provident"), c.provident}});
    const QString firstMonth = t.firstMonth ? choicenames::monthName(*t.firstMonth) : QString();
    const QJsonObject scenario{{QStringLiteral("rateKind"), nameOf(kRateKinds, t.rateKind)},
                               {QStringLiteral("annualRate"), text(t.annualRate)},
                               {QStringLiteral("lpr"), text(t.lpr)},
                               {QStringLiteral("basisPoints"), text(t.basisPoints)},
                               {QStringLiteral("combined"), t.combined},
                               {QStringLiteral("providentAmount"), text(t.providentAmount)},
                               {QStringLiteral("providentRate"), text(t.providentRate)},
                               {QStringLiteral("prepayments"), prepayments},
                               {QStringLiteral("effect"), nameOf(kEffects, t.effect)},
                               {QStringLiteral("order"), nameOf(kOrders, t.order)},
                               {QStringLiteral("firstMonth"), firstMonth},
                               {QStringLiteral("repricing"), nameOf(kRepricing, t.repricing)},
                               {QStringLiteral("rateChanges"), changes}};
    const QJsonObject loan{{QStringLiteral("unitPrice"), text(f.loan.unitPrice)},
                           {QStringLiteral("area"), text(f.loan.area)},
                           {QStringLiteral("ratio"), text(f.loan.ratio)},
                           {QStringLiteral("periods"), text(f.loan.periods)}};
    const QJsonObject root{{QStringLiteral("format"), QString::fromLatin1(kScenarioFileFormat)},
                           {QStringLiteral("version"), kScenarioFileVersion},
                           {QStringLiteral("name"), f.name},
                           {QStringLiteral("loan"), loan},
                           {QStringLiteral("scenario"), scenario}};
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
    if (version > kScenarioFileVersion) {
        notice = QStringLiteral("方案文件的版本为 %1，本程序只能打开版本 %2 及以前的文件，请更新程序")
                     .arg(version, 0, 'g', 15)
                     .arg(kScenarioFileVersion);
        return std::nullopt;
    }
    ScenarioFile f;
    Reader top(root, QString(), notice);
    const std::string name = top.string("name");
    const QJsonObject loanObject = top.object("loan");
    const QJsonObject scenarioObject = top.object("scenario");
    if (!top.ok())
        return std::nullopt;
    f.name = QString::fromStdString(name);

    Reader loan(loanObject, QStringLiteral("loan"), notice);
    f.loan = {loan.string("unitPrice"), loan.string("area"), loan.string("ratio"), loan.string("periods")};
    if (!top.take(loan))
        return std::nullopt;

    Reader s(scenarioObject, QStringLiteral("scenario"), notice);
    calc::ScenarioTexts& t = f.scenario;
    t.rateKind = s.choice<calc::RateKind>("rateKind", kRateKinds);
    t.annualRate = s.string("annualRate");
    t.lpr = s.string("lpr");
    t.basisPoints = s.string("basisPoints");
    t.combined = s.boolean("combined");
    t.providentAmount = s.string("providentAmount");
    t.providentRate = s.string("providentRate");
    const QJsonArray prepayments = s.array("prepayments");
    t.effect = s.choice<calc::PrepaymentEffect>("effect", kEffects);
    t.order = s.choice<calc::PrepaymentOrder>("order", kOrders);
    const std::string firstMonth = s.string("firstMonth");
    t.repricing = s.choice<calc::RepricingBasis>("repricing", kRepricing);
    const QJsonArray changes = s.array("rateChanges");
    if (!top.take(s))
        return std::nullopt;
    if (!firstMonth.empty()) {
        t.firstMonth = choicenames::monthNamed(QString::fromStdString(firstMonth));
        if (!t.firstMonth || t.firstMonth->year < 1900) {
            notice = QStringLiteral("方案文件的字段“scenario.firstMonth”应为“年-月”，如“2027-01”");
            return std::nullopt;
        }
    }
    const bool rowsRead =
        readRows(prepayments, "prepayments", notice, t.prepayments,
                 [](Reader& p) {
                     // Braced, so the fields are read, and the first failure named, in order.
                     return calc::PrepaymentTexts{p.string("afterPeriod"), p.string("amount"), p.boolean("payOff"),
                                                  p.string("every"), p.string("times")};
                 }) &&
        readRows(changes, "rateChanges", notice, t.rateChanges, [](Reader& c) {
            return calc::RateChangeTexts{c.string("start"), c.string("rate"), c.boolean("provident")};
        });
    if (!rowsRead)
        return std::nullopt;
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
        notice = QStringLiteral("无法读取方案文件：%1").arg(file.errorString());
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
        notice = QStringLiteral("无法读取方案文件：%1").arg(file.errorString());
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
