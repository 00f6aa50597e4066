// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/scenariostore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include "scenariofile/scenariofile.h"

namespace {

constexpr char kCurrent[] = "CurrentScenario";
// Where the 方案 last applied was kept before, group by group.
constexpr char kFormerGroup[] = "AppliedScenario";
constexpr char kRecent[] = "RecentScenarioFiles";

QSettings settings()
{
    return QSettings(QStringLiteral("Qirelo"), QStringLiteral("Qirelo"));
}

// The former group as the JSON object a file holds, so that it is read by
// the same rules: flags were stored as words, lists as arrays, and the
// fields added later may be missing.
QJsonObject formerObject(QSettings& s)
{
    QJsonObject o;
    const auto value = [&s](const QString& key) {
        const QVariant v = s.value(key);
        if (!v.isValid() || v.typeId() != QMetaType::QString)
            return QJsonValue();
        const QString text = v.toString();
        if (key == QLatin1String("combined") || key == QLatin1String("payOff") || key == QLatin1String("provident"))
            return text == QLatin1String("yes")  ? QJsonValue(true)
                   : text == QLatin1String("no") ? QJsonValue(false)
                                                 : QJsonValue();
        return QJsonValue(text);
    };
    const auto copy = [&](QJsonObject& into, const QStringList& keys) {
        for (const QString& key : keys)
            if (s.contains(key))
                into.insert(key, value(key));
    };
    copy(o, {"rateKind", "annualRate", "lpr", "basisPoints", "combined", "providentAmount", "providentRate", "effect",
             "order", "firstMonth", "repricing"});
    if (!o.contains(QLatin1String("repricing")))
        o.insert(QStringLiteral("repricing"), QStringLiteral("period"));
    for (const QString& list : {QStringLiteral("prepayments"), QStringLiteral("rateChanges")}) {
        QJsonArray rows;
        const int count = s.beginReadArray(list);
        for (int i = 0; i < count; ++i) {
            s.setArrayIndex(i);
            QJsonObject row{{QStringLiteral("every"), QString()}, {QStringLiteral("times"), QString()}};
            copy(row, {"afterPeriod", "amount", "payOff", "every", "times", "start", "rate", "provident"});
            if (list == QLatin1String("rateChanges")) {
                row.remove(QStringLiteral("every"));
                row.remove(QStringLiteral("times"));
            }
            rows.append(row);
        }
        s.endArray();
        o.insert(list, rows);
    }
    return o;
}

}  // namespace

void saveCurrentScenario(const CurrentScenario& c)
{
    QJsonObject o{{QStringLiteral("version"), kScenarioFileVersion},
                  {QStringLiteral("name"), c.name},
                  {QStringLiteral("applied"), scenarioObject(c.applied)}};
    if (c.edited)
        o.insert(QStringLiteral("edited"), scenarioObject(*c.edited));
    if (c.loan)
        o.insert(QStringLiteral("loan"), loanObject(*c.loan));
    QSettings s = settings();
    s.remove(QString::fromLatin1(kFormerGroup));
    s.setValue(QString::fromLatin1(kCurrent), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    s.sync();
}

std::optional<CurrentScenario> loadCurrentScenario()
{
    QSettings s = settings();
    if (s.status() != QSettings::NoError)
        return std::nullopt;
    QString notice;
    CurrentScenario c;
    const QVariant stored = s.value(QString::fromLatin1(kCurrent));
    if (stored.isValid()) {
        if (stored.typeId() != QMetaType::QString)
            return std::nullopt;
        const QJsonDocument doc = QJsonDocument::fromJson(stored.toString().toUtf8());
        const QJsonObject o = doc.object();
        const QJsonValue name = o.value(QStringLiteral("name"));
        // Kept by a program of the first version when it says none.
        const int version = o.value(QStringLiteral("version")).toInt(1);
        if (version < 1 || version > kScenarioFileVersion)
            return std::nullopt;
        std::optional<calc::ScenarioTexts> applied = readScenarioObject(o.value(QStringLiteral("applied")).toObject(),
                                                                        QStringLiteral("applied"), notice, version);
        if (!doc.isObject() || !name.isString() || !applied)
            return std::nullopt;
        c.name = name.toString();
        c.applied = std::move(*applied);
        if (o.contains(QStringLiteral("edited"))) {
            c.edited = readScenarioObject(o.value(QStringLiteral("edited")).toObject(), QStringLiteral("edited"),
                                          notice, version);
            if (!c.edited)
                return std::nullopt;
        }
        // A loan kept whole, or none (kept before the loan was).
        if (o.value(QStringLiteral("loan")).isObject())
            c.loan = readLoanObject(o.value(QStringLiteral("loan")).toObject(), QStringLiteral("loan"), notice);
        return c;
    }
    if (!s.childGroups().contains(QString::fromLatin1(kFormerGroup)))
        return std::nullopt;
    s.beginGroup(QString::fromLatin1(kFormerGroup));
    std::optional<calc::ScenarioTexts> applied = readScenarioObject(formerObject(s), QString(), notice, 1);
    if (!applied)
        return std::nullopt;
    c.applied = std::move(*applied);
    return c;
}

QStringList recentScenarioFiles()
{
    const QVariant v = settings().value(QString::fromLatin1(kRecent));
    QStringList files =
        v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QString ? v.toStringList() : QStringList();
    files.removeAll(QString());
    return files.mid(0, kRecentScenarioFiles);
}

namespace {

void storeRecent(const QStringList& files)
{
    QSettings s = settings();
    s.setValue(QString::fromLatin1(kRecent), files);
    s.sync();
}

}  // namespace

void rememberScenarioFile(const QString& path)
{
    QStringList files = recentScenarioFiles();
    files.removeAll(path);
    files.prepend(path);
    storeRecent(files.mid(0, kRecentScenarioFiles));
}

void forgetScenarioFile(const QString& path)
{
    QStringList files = recentScenarioFiles();
    files.removeAll(path);
    storeRecent(files);
}

bool panelFolded()
{
    return settings().value(QStringLiteral("ScheduleWindow/PanelFolded"), false).toBool();
}

void setPanelFolded(bool folded)
{
    QSettings s = settings();
    s.setValue(QStringLiteral("ScheduleWindow/PanelFolded"), folded);
}

namespace {

// 购房成本's fields under their keys.
struct PurchaseKey {
    const char* key;
    std::string calc::PurchaseTexts::*text;
};

const PurchaseKey kPurchaseKeys[] = {
    {"thirdHomeDeedRate", &calc::PurchaseTexts::thirdHomeDeedRate},
    {"vatRate", &calc::PurchaseTexts::vatRate},
    {"cityTaxRate", &calc::PurchaseTexts::cityTaxRate},
    {"educationRate", &calc::PurchaseTexts::educationRate},
    {"localEducationRate", &calc::PurchaseTexts::localEducationRate},
    {"sellerPrice", &calc::PurchaseTexts::sellerPrice},
    {"incomeTaxRate", &calc::PurchaseTexts::incomeTaxRate},
    {"maintenance", &calc::PurchaseTexts::maintenancePerSquareMetre},
    {"agencyRate", &calc::PurchaseTexts::agencyRate},
    {"appraisalFee", &calc::PurchaseTexts::appraisalFee},
    {"otherFees", &calc::PurchaseTexts::otherFees},
    {"income", &calc::PurchaseTexts::income},
    {"otherDebts", &calc::PurchaseTexts::otherDebts},
    {"limit", &calc::PurchaseTexts::limit},
    {"lenderFee", &calc::PurchaseTexts::lenderFee},
    {"yearlyLenderFee", &calc::PurchaseTexts::yearlyLenderFee},
    {"quotedPayment", &calc::PurchaseTexts::quotedPayment},
    {"investReturn", &calc::PurchaseTexts::investReturn},
    {"penaltyRate", &calc::PurchaseTexts::penaltyRate},
    {"penaltyYears", &calc::PurchaseTexts::penaltyYears},
};

}  // namespace

void savePurchaseTexts(const calc::PurchaseTexts& t)
{
    QJsonObject o;
    for (const PurchaseKey& k : kPurchaseKeys)
        o.insert(QLatin1String(k.key), QString::fromStdString(t.*k.text));
    o.insert(QStringLiteral("kind"), int(t.kind));
    o.insert(QStringLiteral("count"), int(t.count));
    o.insert(QStringLiteral("holding"), int(t.holding));
    o.insert(QStringLiteral("onlyHome"), t.onlyHome);
    o.insert(QStringLiteral("buyerPaysSellerTaxes"), t.buyerPaysSellerTaxes);
    QSettings s = settings();
    s.setValue(QStringLiteral("Purchase"), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

std::optional<calc::PurchaseTexts> loadPurchaseTexts()
{
    const QJsonDocument doc = QJsonDocument::fromJson(settings().value(QStringLiteral("Purchase")).toString().toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    calc::PurchaseTexts t;
    for (const PurchaseKey& k : kPurchaseKeys) {
        const QJsonValue v = o.value(QLatin1String(k.key));
        if (!v.isString())
            return std::nullopt;
        t.*k.text = v.toString().toStdString();
    }
    const auto choice = [&o](const char* key, int count, int& out) {
        const QJsonValue v = o.value(QLatin1String(key));
        out = v.toInt(-1);
        return v.isDouble() && out >= 0 && out < count;
    };
    int kind = 0, homes = 0, holding = 0;
    if (!choice("kind", 2, kind) || !choice("count", 3, homes) || !choice("holding", 3, holding) ||
        !o.value(QStringLiteral("onlyHome")).isBool() || !o.value(QStringLiteral("buyerPaysSellerTaxes")).isBool())
        return std::nullopt;
    t.kind = static_cast<calc::HomeKind>(kind);
    t.count = static_cast<calc::HomeCount>(homes);
    t.holding = static_cast<calc::Holding>(holding);
    t.onlyHome = o.value(QStringLiteral("onlyHome")).toBool();
    t.buyerPaysSellerTaxes = o.value(QStringLiteral("buyerPaysSellerTaxes")).toBool();
    return t;
}
