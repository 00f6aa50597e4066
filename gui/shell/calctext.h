// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loan library writes its texts in UTF-8; the windows show them as
// QString through this one door.

#include <string>

#include <QString>

inline QString fromCalc(const std::string& text)
{
    return QString::fromStdString(text);
}
