// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's look: styles are compiled-in resources of kind VCLSTYLE, each
// naming itself in its data. A style is Fusion plus a palette plus one style
// sheet, which reaches every window, message dialog and popup menu.

#include <optional>

#include <QPalette>
#include <QString>

struct StyleData {
    QString name;
    QPalette palette;
    QString sheet;
};

// Reads a style's data: "Name=...", then "[Palette]" lines "Role=#rrggbb",
// then "[Sheet]" and the style sheet. Nothing when the data has no name.
std::optional<StyleData> parseStyle(const QString& data);

// The compiled-in style whose stored name matches, in any case.
std::optional<StyleData> findStyle(const QString& name);

// Applies the named style to the application. When no style has that name,
// shows "Style '<name>' not found" and leaves the native look.
bool trySetStyle(const QString& name);

inline const char kMainStyle[] = "Metropolis UI Blue";
