// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests run inside the program's own application object, styled
// as the program is.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "gui/schedule/bankfile.h"
#include "gui/shell/application.h"
#include "gui/shell/fonts.h"
#include "gui/shell/stylemanager.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing needs no display: the build lists tests without the test's
    // environment.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Settings go to a folder of this run's own: not the user's, and not one
    // that tests running beside it write too.
    // Headless unless a platform is asked for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // As files there on every system (on Windows they would be the registry's).
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    Application app(argc, argv);
    // The text recogniser's module, as the build lays it out.
    setRecogniserDir(QStringLiteral(QIRELO_MODULE_BUILD_DIR));
    installFontFallbacks();
    trySetStyle(QString::fromLatin1(kMainStyle));
    // In the program's own font, as it lays its windows out.
    QApplication::setFont(mainWindowFont());
    return RUN_ALL_TESTS();
}
