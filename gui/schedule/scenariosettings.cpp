// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/scenariosettings.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

constexpr char kGroup[] = "AppliedScenario";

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
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString().toStdString();
}

std::optional<int> readChoice(const QSettings& s, const QString& key, std::initializer_list<const char*> names)
{
    const std::optional<std::string> v = readString(s, key);
    int i = 0;
    for (const char* name : names) {
        if (v && *v == name)
            return i;
        ++i;
    }
    return std::nullopt;
}

}  // namespace

void saveAppliedScenario(const calc::ScenarioTexts& t)
{
    QSettings s = settings();
    s.remove(QString::fromLatin1(kGroup));
    s.beginGroup(QString::fromLatin1(kGroup));
    static const char* const kinds[] = {"default", "annual", "lpr"};
    s.setValue(QStringLiteral("rateKind"), QString::fromLatin1(kinds[int(t.rateKind)]));
    s.setValue(QStringLiteral("annualRate"), text(t.annualRate));
    s.setValue(QStringLiteral("lpr"), text(t.lpr));
    s.setValue(QStringLiteral("basisPoints"), text(t.basisPoints));
    s.setValue(QStringLiteral("combined"), t.combined ? QStringLiteral("yes") : QStringLiteral("no"));
    s.setValue(QStringLiteral("providentAmount"), text(t.providentAmount));
    s.setValue(QStringLiteral("providentRate"), text(t.providentRate));
    s.setValue(QStringLiteral("effect"),
               t.effect == calc::PrepaymentEffect::LowerPayment ? QStringLiteral("lower") : QStringLiteral("shorten"));
    s.setValue(QStringLiteral("order"), t.order == calc::PrepaymentOrder::ProvidentFirst
                                            ? QStringLiteral("provident")
                                            : QStringLiteral("commercial"));
    s.setValue(QStringLiteral("firstMonth"),
               t.firstMonth
                   ? QStringLiteral("%1-%2").arg(t.firstMonth->year).arg(t.firstMonth->month, 2, 10, QChar(u'0'))
                   : QString());
    s.beginWriteArray(QStringLiteral("prepayments"), static_cast<int>(t.prepayments.size()));
    for (std::size_t i = 0; i < t.prepayments.size(); ++i) {
        s.setArrayIndex(static_cast<int>(i));
        s.setValue(QStringLiteral("afterPeriod"), text(t.prepayments[i].afterPeriod));
        s.setValue(QStringLiteral("amount"), text(t.prepayments[i].amount));
        s.setValue(QStringLiteral("payOff"), t.prepayments[i].payOff ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    s.endArray();
    s.endGroup();
    s.sync();
}

std::optional<calc::ScenarioTexts> loadAppliedScenario()
{
    QSettings s = settings();
    if (s.status() != QSettings::NoError || !s.childGroups().contains(QString::fromLatin1(kGroup)))
        return std::nullopt;
    s.beginGroup(QString::fromLatin1(kGroup));
    calc::ScenarioTexts t;
    const auto kind = readChoice(s, QStringLiteral("rateKind"), {"default", "annual", "lpr"});
    const auto combined = readChoice(s, QStringLiteral("combined"), {"no", "yes"});
    const auto effect = readChoice(s, QStringLiteral("effect"), {"shorten", "lower"});
    const auto order = readChoice(s, QStringLiteral("order"), {"commercial", "provident"});
    const auto annual = readString(s, QStringLiteral("annualRate"));
    const auto lpr = readString(s, QStringLiteral("lpr"));
    const auto basisPoints = readString(s, QStringLiteral("basisPoints"));
    const auto providentAmount = readString(s, QStringLiteral("providentAmount"));
    const auto providentRate = readString(s, QStringLiteral("providentRate"));
    const auto firstMonth = readString(s, QStringLiteral("firstMonth"));
    if (!kind || !combined || !effect || !order || !annual || !lpr || !basisPoints || !providentAmount ||
        !providentRate || !firstMonth)
        return std::nullopt;
    t.rateKind = static_cast<calc::RateKind>(*kind);
    t.combined = *combined == 1;
    t.effect = *effect == 1 ? calc::PrepaymentEffect::LowerPayment : calc::PrepaymentEffect::ShortenTerm;
    t.order = *order == 1 ? calc::PrepaymentOrder::ProvidentFirst : calc::PrepaymentOrder::CommercialFirst;
    t.annualRate = *annual;
    t.lpr = *lpr;
    t.basisPoints = *basisPoints;
    t.providentAmount = *providentAmount;
    t.providentRate = *providentRate;
    if (!firstMonth->empty()) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(\\d{4})-(\\d{2})$")).match(QString::fromStdString(*firstMonth));
        const int month = m.captured(2).toInt();
        if (!m.hasMatch() || month < 1 || month > 12)
            return std::nullopt;
        t.firstMonth = calc::YearMonth{m.captured(1).toInt(), month};
    }
    const int count = s.beginReadArray(QStringLiteral("prepayments"));
    for (int i = 0; i < count; ++i) {
        s.setArrayIndex(i);
        const auto period = readString(s, QStringLiteral("afterPeriod"));
        const auto amount = readString(s, QStringLiteral("amount"));
        const auto payOff = readChoice(s, QStringLiteral("payOff"), {"no", "yes"});
        if (!period || !amount || !payOff)
            return std::nullopt;
        t.prepayments.push_back({*period, *amount, *payOff == 1});
    }
    s.endArray();
    return t;
}
