// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QIcon>

// The application object. Its notify() is the last net under every event
// handler: an error escaping one ends in the error report instead of
// unwinding through the event loop, which Qt cannot survive. Handlers that
// must do more than that (the About dialog's creation) guard themselves.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The main icon at the sizes a taskbar asks for; the window icon.
QIcon mainIcon();

// The application title: the executable's file name without its folder, cut
// at the first full stop, every character after the first in lower case.
QString titleFromExecutable(const QString& path);
