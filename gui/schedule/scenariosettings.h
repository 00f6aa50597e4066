// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last applied 方案, kept in the user's settings so that the next start
// shows it again. Texts as typed, never figures: applying them recomputes.

#include <optional>

#include <QStringList>

#include "calc/scenario.h"

void saveAppliedScenario(const calc::ScenarioTexts& texts);
// None when nothing was saved, or what was saved cannot be read whole (a
// damaged file, a value of the wrong kind): the panel then shows its defaults.
std::optional<calc::ScenarioTexts> loadAppliedScenario();

// 最近打开: the 方案 files last opened or saved, the newest first, at most
// kRecentScenarioFiles of them.
inline constexpr int kRecentScenarioFiles = 6;
QStringList recentScenarioFiles();
void rememberScenarioFile(const QString& path);
// A file that is gone leaves the list.
void forgetScenarioFile(const QString& path);
