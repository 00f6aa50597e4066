#pragma once

#include <QApplication>
#include <QIcon>

// The application object. Every handler guards itself; notify() is only the
// last net, so that no exception ever leaves the event loop.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The main icon at the sizes desktops ask for; the window and taskbar icon.
QIcon MainIcon();

// The designed fonts ("MS Sans Serif", "宋体") fall back to an installed CJK
// font, so Chinese captions never show as boxes.
void InstallFontFallbacks();
