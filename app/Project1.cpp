// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the application object, the main window and its style, the
// icon, the About dialog, then the message loop until the main window
// closes. A 方案 file given on the command line (a file manager opening one)
// opens once the loop runs.
#include <QTimer>

#include "gui/Unit1.h"
#include "gui/shell/application.h"
#include "gui/shell/dialogs.h"
#include "gui/shell/fonts.h"
#include "gui/shell/stylemanager.h"
#include "platform/platform.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    installFontFallbacks();

    // The application's font is the window's, so that its controls are made
    // in it and none lays out its text twice; menus and message dialogs
    // share it.
    QApplication::setFont(mainWindowFont());
    TForm1 Form1(platform::systemPlatform());
    // The style once the window's widgets are made, before any is shown:
    // under a style sheet each property set while making them works its
    // rules out again (a third of making the window); polished once when
    // shown, the window looks the same.
    trySetStyle(QString::fromLatin1(kMainStyle));
    // Shown (and the request sent to the display) before the About dialog is
    // made, so that the window appears as soon as it can; the dialog is still
    // created before the loop runs.
    Form1.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The icon once the window is up: the first image read loads Qt's image
    // plugins. The window takes it as it comes; the About dialog shows it.
    QApplication::setWindowIcon(mainIcon());
    Form1.createAboutF();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        QTimer::singleShot(
            0, &Form1, [&Form1, path = arguments.at(1)] { runGuarded(&Form1, [&] { Form1.openScenarioFile(path); }); });
    return app.exec();
}
