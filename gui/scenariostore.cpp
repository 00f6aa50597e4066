// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/scenariostore.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include "calc/purchase/purchasefields.h"
#include "scenariofile/scenariofile.h"

QSettings programSettings()
{
    // The default format (the system's own unless a test chose a folder).
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("Qirelo"),
                     QStringLiteral("Qirelo"));
}

namespace {

constexpr char kCurrent[] = "CurrentScenario";
// Where the 方案 last applied was kept before, group by group.
constexpr char kFormerGroup[] = "AppliedScenario";
constexpr char kRecent[] = "RecentScenarioFiles";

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
    QJsonObject o{{QStringLiteral("version"), scenarioFileVersion()},
                  {QStringLiteral("name"), c.name},
                  {QStringLiteral("applied"), scenarioObject(c.applied)}};
    if (c.edited)
        o.insert(QStringLiteral("edited"), scenarioObject(*c.edited));
    if (c.loan)
        o.insert(QStringLiteral("loan"), loanObject(*c.loan));
    QSettings s = programSettings();
    s.remove(QString::fromLatin1(kFormerGroup));
    s.setValue(QString::fromLatin1(kCurrent), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    s.sync();
}

std::optional<CurrentScenario> loadCurrentScenario()
{
    QSettings s = programSettings();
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
        if (version < 1 || version > scenarioFileVersion())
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
    const QVariant v = programSettings().value(QString::fromLatin1(kRecent));
    QStringList files =
        v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QString ? v.toStringList() : QStringList();
    files.removeAll(QString());
    return files.mid(0, kRecentScenarioFiles);
}

namespace {

void storeRecent(const QStringList& files)
{
    QSettings s = programSettings();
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
    return programSettings().value(QStringLiteral("ScheduleWindow/PanelFolded"), false).toBool();
}

void setPanelFolded(bool folded)
{
    QSettings s = programSettings();
    s.setValue(QStringLiteral("ScheduleWindow/PanelFolded"), folded);
}

namespace {

// Earlier versions kept 购房成本's choices as their enum's numbers: read as
// the names they stand for.
struct ChoicesByName {
    QJsonObject& o;
    template <typename T, typename Info>
    void text(T&, const Info&)
    {
    }
    template <typename T, typename Info>
    void flag(T&, const Info&)
    {
    }
    template <typename T, typename Info>
    void choice(T&, const Info& f)
    {
        const QJsonValue v = o.value(QLatin1String(f.key));
        const int i = v.toInt(-1);
        if (v.isDouble() && i >= 0 && static_cast<std::size_t>(i) < f.names.size() && f.names[i])
            o.insert(QLatin1String(f.key), QLatin1String(f.names[i]));
    }
};

}  // namespace

void savePurchaseTexts(const calc::PurchaseTexts& t)
{
    QSettings s = programSettings();
    s.setValue(QStringLiteral("Purchase"),
               QString::fromUtf8(QJsonDocument(purchaseObject(t)).toJson(QJsonDocument::Compact)));
}

std::optional<calc::PurchaseTexts> loadPurchaseTexts()
{
    const QJsonDocument doc =
        QJsonDocument::fromJson(programSettings().value(QStringLiteral("Purchase")).toString().toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    QJsonObject o = doc.object();
    ChoicesByName byName{o};
    const calc::PurchaseTexts defaults;
    calc::visitPurchaseFields(byName, defaults);
    QString notice;
    return readPurchaseObject(o, notice);
}

namespace {
constexpr char kAddedLpr[] = "Lpr/Added";
}

std::vector<calc::LprFixing> addedLpr()
{
    // "2026-12-21 3 3.45" each: a date and the two rates, per cent.
    std::vector<calc::LprFixing> months;
    for (const QString& entry : programSettings().value(QString::fromLatin1(kAddedLpr)).toStringList()) {
        const QStringList parts = entry.split(u' ');
        if (parts.size() != 3)
            continue;
        const std::optional<calc::Date> date = calc::parseDate(parts[0].toStdString());
        const std::optional<calc::DecimalRate> one = calc::parseRate(parts[1].toStdString(), ".");
        const std::optional<calc::DecimalRate> five = calc::parseRate(parts[2].toStdString(), ".");
        if (date && one && five && calc::rateInRange(*one) && calc::rateInRange(*five))
            months.push_back({*date, *one, *five});
    }
    std::sort(months.begin(), months.end(),
              [](const calc::LprFixing& a, const calc::LprFixing& b) { return a.date < b.date; });
    return months;
}

void saveAddedLpr(const std::vector<calc::LprFixing>& months)
{
    QStringList entries;
    for (const calc::LprFixing& m : months)
        entries << QString::fromStdString(calc::dateText(m.date) + " " + calc::percentText(m.oneYear, ".") + " " +
                                          calc::percentText(m.fiveYear, "."));
    QSettings s = programSettings();
    s.setValue(QString::fromLatin1(kAddedLpr), entries);
}
