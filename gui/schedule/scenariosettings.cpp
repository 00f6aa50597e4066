// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/scenariosettings.h"

#include <QSettings>

#include "scenariofile/choicenames.h"

namespace {

// Both the place of the saved 方案 and the sign that one was saved: loading looks for this group
// before it reads a value. The recent files stand outside it, under a key of their own, so
// clearing the group leaves that list alone.
constexpr char kGroup[] = "AppliedScenario";
constexpr char kRecent[] = "RecentScenarioFiles";

// A new object for each call, always with the same two names: they decide where the values are
// stored, so changing either would leave what was saved before unread.
QSettings settings()
{
    return QSettings(QStringLiteral("Qirelo"), QStringLiteral("Qirelo"));
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// A stored value of the kind expected, or nothing.
std::optional<std::string> readString(const QSettings& s, const QString& key)
{
    const QVariant v = s.value(key);
    // The type is checked before converting because toString would also turn a number into text.
    // An empty string passes and comes back as an empty text, not as nothing.
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString().toStdString();
}

// A key that an older version did not write reads as its default; one of
// the wrong kind does not.
std::optional<std::string> readNewer(const QSettings& s, const QString& key)
{
    return s.contains(key) ? readString(s, key) : std::optional<std::string>("");
}

using choicenames::kEffects;
using choicenames::kOrders;
using choicenames::kRateKinds;
using choicenames::kRepricing;
using choicenames::Names;
// Flags are stored as words, as the choices are.
constexpr Names kFlags{"no", "yes"};

template <typename Choice>
QString choiceName(const Names& names, Choice choice)
{
    return QString::fromLatin1(choicenames::nameOf(names, choice));
}

// A missing key, a value that is no string and a word choiceNamed finds no choice for all give
// nothing, so the caller has one test to make.
template <typename Choice>
std::optional<Choice> readChoice(const QSettings& s, const QString& key, const Names& names)
{
    const std::optional<std::string> v = readString(s, key);
    return v ? choicenames::choiceNamed<Choice>(names, *v) : std::nullopt;
}

}  // namespace

void saveAppliedScenario(const calc::ScenarioTexts& t)
{
    QSettings s = settings();
    // Done before beginGroup, since keys are relative to the open group. It also takes away the
    // entries of a longer earlier list: after three prepayments, saving one would otherwise leave
    // the second and third behind.
    s.remove(QString::fromLatin1(kGroup));
    s.beginGroup(QString::fromLatin1(kGroup));
    s.setValue(QStringLiteral("rateKind"), choiceName(kRateKinds, t.rateKind));
    s.setValue(QStringLiteral("annualRate"), text(t.annualRate));
    s.setValue(QStringLiteral("lpr"), text(t.lpr));
    s.setValue(QStringLiteral("basisPoints"), text(t.basisPoints));
    s.setValue(QStringLiteral("combined"), choiceName(kFlags, t.combined));
    s.setValue(QStringLiteral("providentAmount"), text(t.providentAmount));
    s.setValue(QStringLiteral("providentRate"), text(t.providentRate));
    s.setValue(QStringLiteral("effect"), choiceName(kEffects, t.effect));
    s.setValue(QStringLiteral("order"), choiceName(kOrders, t.order));
    // No month is written as an empty text, not left out: loading refuses the whole 方案 when this
    // key is missing.
    s.setValue(QStringLiteral("firstMonth"), t.firstMonth ? choicenames::monthName(*t.firstMonth) : QString());
    s.beginWriteArray(QStringLiteral("prepayments"), static_cast<int>(t.prepayments.size()));
    for (std::size_t i = 0; i < t.prepayments.size(); ++i) {
        s.setArrayIndex(static_cast<int>(i));
        s.setValue(QStringLiteral("afterPeriod"), text(t.prepayments[i].afterPeriod));
        s.setValue(QStringLiteral("amount"), text(t.prepayments[i].amount));
        s.setValue(QStringLiteral("payOff"), choiceName(kFlags, t.prepayments[i].payOff));
        s.setValue(QStringLiteral("every"), text(t.prepayments[i].every));
        s.setValue(QStringLiteral("times"), text(t.prepayments[i].times));
    }
    // The array has to be closed before the next key, or repricing would be stored under the last
    // prepayment.
    s.endArray();
    s.setValue(QStringLiteral("repricing"), choiceName(kRepricing, t.repricing));
    s.beginWriteArray(QStringLiteral("rateChanges"), static_cast<int>(t.rateChanges.size()));
    for (std::size_t i = 0; i < t.rateChanges.size(); ++i) {
        s.setArrayIndex(static_cast<int>(i));
        s.setValue(QStringLiteral("start"), text(t.rateChanges[i].start));
        s.setValue(QStringLiteral("rate"), text(t.rateChanges[i].rate));
        s.setValue(QStringLiteral("provident"), choiceName(kFlags, t.rateChanges[i].provident));
    }
    s.endArray();
    s.endGroup();
    s.sync();
}

// All or nothing: t is handed back only once every part has been read, so a bad row near the end
// discards the good fields before it too.
std::optional<calc::ScenarioTexts> loadAppliedScenario()
{
    QSettings s = settings();
    // childGroups lists the groups below the current one, so this test has to come before
    // beginGroup.
    if (s.status() != QSettings::NoError || !s.childGroups().contains(QString::fromLatin1(kGroup)))
        return std::nullopt;
    s.beginGroup(QString::fromLatin1(kGroup));
    calc::ScenarioTexts t;
    const auto kind = readChoice<calc::RateKind>(s, QStringLiteral("rateKind"), kRateKinds);
    const auto combined = readChoice<bool>(s, QStringLiteral("combined"), kFlags);
    const auto effect = readChoice<calc::PrepaymentEffect>(s, QStringLiteral("effect"), kEffects);
    const auto order = readChoice<calc::PrepaymentOrder>(s, QStringLiteral("order"), kOrders);
    const auto annual = readString(s, QStringLiteral("annualRate"));
    const auto lpr = readString(s, QStringLiteral("lpr"));
    const auto basisPoints = readString(s, QStringLiteral("basisPoints"));
    const auto providentAmount = readString(s, QStringLiteral("providentAmount"));
    const auto providentRate = readString(s, QStringLiteral("providentRate"));
    const auto firstMonth = readString(s, QStringLiteral("firstMonth"));
    // These test whether a value was read, not the value itself: a combined stored as "no" holds
    // false and passes, and so does an empty rate.
    if (!kind || !combined || !effect || !order || !annual || !lpr || !basisPoints || !providentAmount ||
        !providentRate || !firstMonth)
        return std::nullopt;
    t.rateKind = *kind;
    t.combined = *combined;
    t.effect = *effect;
    t.order = *order;
    t.annualRate = *annual;
    t.lpr = *lpr;
    t.basisPoints = *basisPoints;
    t.providentAmount = *providentAmount;
    t.providentRate = *providentRate;
    // Empty means no first month was chosen and leaves t.firstMonth unset; any other text must
    // name a month, or the load fails.
    if (!firstMonth->empty()) {
        t.firstMonth = choicenames::monthNamed(QString::fromStdString(*firstMonth));
        if (!t.firstMonth)
            return std::nullopt;
    }
    // The count is 0 when the array is missing, which reads as an empty list and not as a failure.
    const int count = s.beginReadArray(QStringLiteral("prepayments"));
    for (int i = 0; i < count; ++i) {
        s.setArrayIndex(i);
        const auto period = readString(s, QStringLiteral("afterPeriod"));
        const auto amount = readString(s, QStringLiteral("amount"));
        const auto payOff = readChoice<bool>(s, QStringLiteral("payOff"), kFlags);
        const auto every = readNewer(s, QStringLiteral("every"));
        const auto times = readNewer(s, QStringLiteral("times"));
        if (!period || !amount || !payOff || !every || !times)
            return std::nullopt;
        // Given by position: four of the five are texts, so two of them swapped would still
        // compile.
        t.prepayments.push_back({*period, *amount, *payOff, *every, *times});
    }
    s.endArray();
    // A missing key keeps the default ScenarioTexts starts with, while a word that cannot be read
    // fails the load.
    if (s.contains(QStringLiteral("repricing"))) {
        const auto repricing = readChoice<calc::RepricingBasis>(s, QStringLiteral("repricing"), kRepricing);
        if (!repricing)
            return std::nullopt;
        t.repricing = *repricing;
    }
    const int changes = s.beginReadArray(QStringLiteral("rateChanges"));
    for (int i = 0; i < changes; ++i) {
        s.setArrayIndex(i);
        const auto start = readString(s, QStringLiteral("start"));
        const auto rate = readString(s, QStringLiteral("rate"));
        const auto provident = readChoice<bool>(s, QStringLiteral("provident"), kFlags);
        if (!start || !rate || !provident)
            return std::nullopt;
        t.rateChanges.push_back({*start, *rate, *provident});
    }
    s.endArray();
    return t;
}

QStringList recentScenarioFiles()
{
    const QVariant v = settings().value(QString::fromLatin1(kRecent));
    // QSettings may give a list of one entry back as a plain string, so both types are taken;
    // toStringList makes one entry of it. A missing key has neither type and gives an empty list.
    QStringList files =
        v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QString ? v.toStringList() : QStringList();
    // An empty stored string would otherwise show as a file without a name.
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

// Removing before prepending moves a known file to the front instead of listing it twice. With A
// to F stored, D gives D, A, B, C, E, F, while a new G gives G, A to E and drops F. Paths are
// compared as exact text.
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
