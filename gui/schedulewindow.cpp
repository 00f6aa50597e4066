// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedulewindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

#include "product.h"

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
