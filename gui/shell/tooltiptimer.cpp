// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/tooltiptimer.h"

#include <QEvent>
#include <QHoverEvent>
#include <QToolTip>
#include <QWidget>

ToolTipTimer::ToolTipTimer(QWidget* widget, int restMs, int showMs) : QObject(widget), widget_(widget), showMs_(showMs)
{
    rest_.setSingleShot(true);
    // A coarse timer may fire up to 5 % early.
    rest_.setTimerType(Qt::PreciseTimer);
    rest_.setInterval(restMs);
    connect(&rest_, &QTimer::timeout, this, &ToolTipTimer::show);
    widget->setAttribute(Qt::WA_Hover);
    widget->installEventFilter(this);
}

bool ToolTipTimer::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: return true;  // Qt's own timing is not used
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // The pointer moved: its rest starts again.
        lastPos_ = widget_->mapToGlobal(static_cast<QHoverEvent*>(event)->position().toPoint());
        rest_.start();
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        rest_.stop();
        QToolTip::hideText();
        break;
    default: break;
    }
    return false;
}

void ToolTipTimer::show()
{
    if (widget_->isVisible())
        QToolTip::showText(lastPos_, widget_->toolTip(), widget_, widget_->rect(), showMs_);
}
