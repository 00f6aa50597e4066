// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the panel's choices and its first month are stored, in the settings
// and in 方案 files alike: a choice by the name the 方案's table of fields
// gives its value, a month as "2027-01", so what is written and what is
// read back come from here alone.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include <QRegularExpression>
#include <QString>

#include "calc/scenario/fieldtable.h"
#include "calc/schedule/calendar.h"

namespace choicenames {

// The names themselves are in the 方案's table of fields.
using Names = calc::ChoiceNames;

template <typename Choice>
const char* nameOf(const Names& names, Choice choice)
{
    return names[static_cast<std::size_t>(choice)];
}

// The value stored as name, or none.
template <typename Choice>
std::optional<Choice> choiceNamed(const Names& names, const std::string& name)
{
    for (std::size_t i = 0; i < names.size() && names[i]; ++i)
        if (name == names[i])
            return static_cast<Choice>(i);
    return std::nullopt;
}

// The first payment month as stored: "2027-01".
inline QString monthName(calc::YearMonth month)
{
    return QStringLiteral("%1-%2").arg(month.year, 4, 10, QChar(u'0')).arg(month.month, 2, 10, QChar(u'0'));
}

// The month stored as name, or none.
inline std::optional<calc::YearMonth> monthNamed(const QString& name)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d{4})-(\\d{2})$")).match(name);
    const int month = m.captured(2).toInt();
    if (!m.hasMatch() || month < 1 || month > 12)
        return std::nullopt;
    return calc::YearMonth{m.captured(1).toInt(), month};
}

}  // namespace choicenames
