// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 方案 files as every window that offers them opens, saves and remembers
// them: the file dialogs, the notice that names a refused file, 最近打开.
// The main window, the schedule window and 方案对比 share these.

#include <functional>
#include <optional>

#include <QString>

#include "scenariofile/scenariofile.h"

class QMenu;
class QWidget;

namespace scenarioactions {

struct Opened {
    ScenarioFile file;
    QString path;
};

// The file at path; or none, after a notice over parent that names the file
// and the problem (a file that is gone leaves 最近打开).
std::optional<ScenarioFile> load(QWidget* parent, const QString& path);

// A file chosen in the open dialog (titled title, starting in folder) and
// read; none when cancelled or refused. folder follows the choice.
std::optional<Opened> choose(QWidget* parent, const QString& title, QString& folder);

// In 最近打开, and where the dialogs start next.
void remember(const QString& path, QString& folder);

// 最近打开 as menu items, each opening its file through open.
void fillRecentMenu(QMenu* menu, const std::function<void(const QString& path)>& open);

// Writes file to a path chosen in the save dialog, proposed from its name;
// says why when it cannot. The path, or empty.
QString save(QWidget* parent, const ScenarioFile& file, QString& folder);

}  // namespace scenarioactions
