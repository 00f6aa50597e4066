// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/fonts.h"

#include <QStringList>

namespace {

const QString kMainFamily = QStringLiteral("MS Sans Serif");
const QString kAboutFamily = QStringLiteral("宋体");

QFont designed(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

QFont mainWindowFont()
{
    return designed(kMainFamily, 11);
}

QFont aboutDialogFont()
{
    return designed(kAboutFamily, 12);
}

void installFontFallbacks()
{
    const QStringList cjk{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                          QStringLiteral("Source Han Sans SC"), QStringLiteral("Microsoft YaHei")};
    QFont::insertSubstitutions(kMainFamily, cjk);
    QFont::insertSubstitutions(kAboutFamily, QStringList{QStringLiteral("SimSun")} + cjk);
}
