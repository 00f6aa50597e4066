// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/scenarioactions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "gui/filedialogs.h"
#include "gui/scenariostore.h"
#include "gui/shell/dialogs.h"

namespace scenarioactions {

std::optional<ScenarioFile> load(QWidget* parent, const QString& path)
{
    QString notice;
    std::optional<ScenarioFile> file = loadScenarioFile(path, notice);
    if (!file) {
        showWindowNotice(parent, scenarioFileNotice(path, notice));
        if (!QFileInfo::exists(path))
            forgetScenarioFile(path);
    } else if (file->version < kRulesVersion && file->scenario.loanDate) {
        // Its figures stay those it was saved with, and the buyer is told
        // why; an undated loan's are what the rules give today too.
        showWindowNotice(parent,
                         QStringLiteral("“%1”是旧版本（版本%2）的方案文件，按当时的规则打开：计息天数按实际天数，"
                                        "利息和月供四舍五入。可在“银行的规则”中改用银行的规则；保存后为新版本。")
                             .arg(QFileInfo(path).fileName())
                             .arg(file->version),
                         DialogIcon::Information);
    }
    return file;
}

std::optional<Opened> choose(QWidget* parent, const QString& title, QString& folder)
{
    const QString path = chooseOpenFile(parent, title, folder, scenarioFileFilter());
    if (path.isEmpty())
        return std::nullopt;
    folder = QFileInfo(path).absolutePath();
    std::optional<ScenarioFile> file = load(parent, path);
    if (!file)
        return std::nullopt;
    return Opened{std::move(*file), path};
}

void remember(const QString& path, QString& folder)
{
    const QFileInfo info(path);
    rememberScenarioFile(info.absoluteFilePath());
    folder = info.absolutePath();
}

void fillRecentMenu(QMenu* menu, const std::function<void(const QString& path)>& open)
{
    menu->clear();
    const QStringList files = recentScenarioFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // A "&" in the name is the name's, not a shortcut's.
        const QString name = QFileInfo(path).fileName().replace(u'&', QStringLiteral("&&"));
        // Its folder too, shortened in the middle: two files of one name
        // in two folders tell apart.
        // The home folder is "~" where users write it so; Windows shows a
        // folder whole.
        QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
#ifndef Q_OS_WIN
        const QString home = QDir::toNativeSeparators(QDir::homePath());
        if (folder == home || folder.startsWith(home + QDir::separator()))
            folder = u'~' + folder.mid(home.size());
#endif
        folder = menu->fontMetrics().elidedText(folder, Qt::ElideMiddle, menu->fontMetrics().averageCharWidth() * 40);
        QAction* item = menu->addAction(
            QStringLiteral("&%1 %2　%3").arg(i + 1).arg(name, folder.replace(u'&', QStringLiteral("&&"))), menu,
            [open, path] { open(path); });
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setStatusTip(QDir::toNativeSeparators(path));
    }
    if (files.isEmpty())
        menu->addAction(QStringLiteral("（无）"))->setEnabled(false);
    menu->setToolTipsVisible(true);
}

QString save(QWidget* parent, const ScenarioFile& file, QString& folder)
{
    const QString title = QStringLiteral("保存方案");
    const QString name = fileNamePart(file.name.trimmed());
    const QString suffix = QString::fromLatin1(kScenarioFileSuffix);
    const QString path =
        chooseSaveFile(parent, title, folder, (name.isEmpty() ? QStringLiteral("方案") : name) + u'.' + suffix,
                       scenarioFileFilter(), suffix);
    if (path.isEmpty())
        return {};
    QString error;
    if (!saveScenarioFile(path, file, error)) {
        showFileError(parent, title, path, error);
        return {};
    }
    remember(path, folder);
    return path;
}

}  // namespace scenarioactions
