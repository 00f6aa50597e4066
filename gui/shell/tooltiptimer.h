// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tool tip with its own timing: shown once the pointer has rested on the
// widget for a while, hidden again after a fixed time. Qt's own delays are
// style-wide hints; this keeps them per widget.

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

class ToolTipTimer : public QObject {
    Q_OBJECT
public:
    ToolTipTimer(QWidget* widget, int restMs, int showMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();

    QWidget* widget_;
    int showMs_;
    QTimer rest_;
    QPoint lastPos_;
};
