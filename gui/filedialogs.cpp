// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStandardPaths>

#include "gui/shell/dialogs.h"
#include "scenariofile/scenariofile.h"

namespace {

QString startFolder(const QString& folder)
{
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}

QString run(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

}  // namespace

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& fileName,
                       const QString& filter, const QString& suffix)
{
    QFileDialog dialog(parent, title, QDir(startFolder(folder)).filePath(fileName), filter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    return run(dialog);
}

QString chooseOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, title, startFolder(folder), filter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString scenarioFileFilter()
{
    return QStringLiteral("方案文件 (*.%1);;所有文件 (*)").arg(QString::fromLatin1(kScenarioFileSuffix));
}

QString fileNamePart(const QString& name)
{
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString part = QString(name).replace(refused, QStringLiteral("_")).trimmed();
    // File systems take 255 bytes a name: 60 characters, 180 bytes of
    // Chinese, leave room for what the exports add around them.
    constexpr qsizetype kMost = 60;
    if (part.size() > kMost) {
        qsizetype cut = kMost;
        if (part[cut - 1].isHighSurrogate())
            --cut;
        part = part.left(cut).trimmed();
    }
    return part;
}

void showFileError(QWidget* parent, const QString& title, const QString& path, const QString& reason)
{
    MessageDialog box(parent, title, QStringLiteral("不能写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason),
                      DialogIcon::Warning, {QStringLiteral("确定")}, 0);
    box.exec();
}
