// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>

namespace {

class AccessibleWindow : public QAccessibleWidget {
public:
    AccessibleWindow(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (blockedByModal(widget()))
            state.disabled = true;
        if (const auto* dialog = qobject_cast<const QDialog*>(widget()); dialog && dialog->isModal())
            state.modal = true;
        return state;
    }
};

// Asked for each class of an object from the most derived one up, before
// Qt's own interfaces for the same class.
QAccessibleInterface* windowInterface(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow())
        return nullptr;
    if (className == QLatin1String("QDialog"))
        return new AccessibleWindow(widget, QAccessible::Dialog);
    if (className == QLatin1String("QWidget"))
        return new AccessibleWindow(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

void installAccessibleWindows()
{
    QAccessible::installFactory(windowInterface);
}

bool blockedByModal(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != window && !modal->isAncestorOf(window);
}

void announceBlockedChange(QWidget* window)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(window, changed);
    QAccessible::updateAccessibility(&event);
}
