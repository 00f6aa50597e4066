// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/application.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWindow>

#include "gui/shell/accessibility.h"
#include "gui/shell/dialogs.h"
#include "gui/shell/habits.h"
#include "product.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(titleFromExecutable(applicationFilePath()));
    // Ties the windows to the installed desktop entry.
    setDesktopFileName(QString::fromLatin1(product::kAppId));
    // Under a style sheet, fonts and palettes set on a window would otherwise
    // stop at its children.
    setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    installAccessibleWindows();
    installChineseQtTranslations();
}

namespace {

bool isShiftF10(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

// As the Menu key does: the window hands a keyboard context-menu event to
// its focus widget, at the cursor or the widget's middle.
void openContextMenuFromKeyboard(QWidget* widget)
{
    if (QWindow* window = widget->window()->windowHandle()) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint(), Qt::ShiftModifier);
        QCoreApplication::sendEvent(window, &menu);
    }
}

}  // namespace

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runGuarded(activeWindow(), [&] {
        if (isShiftF10(event) && receiver->isWidgetType()) {
            openContextMenuFromKeyboard(static_cast<QWidget*>(receiver));
            handled = true;
            return;
        }
        handled = QApplication::notify(receiver, event);
        if ((event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) &&
            receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow())
            announceBlockedChange(static_cast<QWidget*>(receiver));
    });
    return handled;
}

QIcon mainIcon()
{
    // One file for each size.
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
