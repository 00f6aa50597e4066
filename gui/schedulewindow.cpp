// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedulewindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

#include "gui/shell/dialogs.h"
#include "product.h"

std::optional<ScenarioFile> loadScenarioFileOrSay(QWidget* parent, const QString& path)
{
    QString notice;
    std::optional<ScenarioFile> file = loadScenarioFile(path, notice);
    if (!file)
        showNotice(parent, scenarioFileNotice(path, notice));
    return file;
}

ScheduleWindowFactory* findScheduleWindowFactory(QString& error, const QString& moduleDir)
{
    for (QObject* instance : QPluginLoader::staticInstances()) {
        if (auto* factory = qobject_cast<ScheduleWindowFactory*>(instance))
            return factory;
    }
    const QString dir =
        moduleDir.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(product::kModuleDir))
            : moduleDir;
    // Loaded once; Qt keeps it loaded while a loader refers to it.
    static QPluginLoader loader;
    loader.setFileName(QDir(dir).filePath(QStringLiteral("qirelo_schedule")));
    QObject* instance = loader.instance();
    auto* factory = qobject_cast<ScheduleWindowFactory*>(instance);
    if (!factory)
        error = loader.errorString();
    return factory;
}
