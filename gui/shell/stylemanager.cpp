// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/stylemanager.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QStyleFactory>

#include "gui/shell/dialogs.h"

namespace {

constexpr char kStyleResources[] = ":/VCLSTYLE";

std::optional<QPalette::ColorRole> roleNamed(const QString& name)
{
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    bool ok = false;
    const int value = roles.keyToValue(name.toLatin1().constData(), &ok);
    if (!ok)
        return std::nullopt;
    return static_cast<QPalette::ColorRole>(value);
}

}  // namespace

std::optional<StyleData> parseStyle(const QString& data)
{
    StyleData style;
    const qsizetype sheetStart = data.indexOf(QStringLiteral("[Sheet]"));
    if (sheetStart >= 0)
        style.sheet = data.mid(sheetStart + 7).trimmed();

    const QString head = data.left(sheetStart);
    bool inPalette = false;
    for (const QString& raw : head.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line == QStringLiteral("[Palette]")) {
            inPalette = true;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (!inPalette && key == QStringLiteral("Name")) {
            style.name = value;
        } else if (inPalette) {
            // "Role" or "Disabled.Role".
            QPalette::ColorGroup group = QPalette::All;
            QString roleName = key;
            if (key.startsWith(QStringLiteral("Disabled."))) {
                group = QPalette::Disabled;
                roleName = key.mid(9);
            }
            if (const auto role = roleNamed(roleName))
                style.palette.setColor(group, *role, QColor(value));
        }
    }
    if (style.name.isEmpty())
        return std::nullopt;
    return style;
}

std::optional<StyleData> findStyle(const QString& name)
{
    QDirIterator it(QString::fromLatin1(kStyleResources));
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        std::optional<StyleData> style = parseStyle(QString::fromUtf8(file.readAll()));
        if (style && style->name.compare(name, Qt::CaseInsensitive) == 0)
            return style;
    }
    return std::nullopt;
}

bool trySetStyle(const QString& name)
{
    const std::optional<StyleData> style = findStyle(name);
    if (!style) {
        MessageDialog box(nullptr, QStringLiteral("Error"), QStringLiteral("Style '%1' not found").arg(name),
                          DialogIcon::Error, {QStringLiteral("&Close")}, 0);
        box.exec();
        return false;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(style->palette);
    qApp->setStyleSheet(style->sheet);
    return true;
}
