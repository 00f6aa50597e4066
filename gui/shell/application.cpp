// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/application.h"

#include <QFileInfo>

#include "gui/shell/dialogs.h"
#include "product.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(titleFromExecutable(applicationFilePath()));
    // Ties the windows to the installed desktop entry.
    setDesktopFileName(QString::fromLatin1(product::kAppId));
    // Under a style sheet, fonts and palettes set on a window would otherwise
    // stop at its children.
    setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runGuarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

QIcon mainIcon()
{
    // Given with their sizes, the files are read only when a size is drawn.
    QIcon icon;
    for (int size : product::kWindowIconSizes)
        icon.addFile(QStringLiteral(":/icons/window/qirelo-%1.png").arg(size), QSize(size, size));
    return icon;
}

QString titleFromExecutable(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    name = name.left(name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}
