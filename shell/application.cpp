#include "shell/application.h"

#include <QFont>

#include "shell/dialogs.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(TitleFromExecutable(applicationFilePath()));
    // Ties the windows to the installed desktop entry.
    setDesktopFileName(QStringLiteral("com.qirelo.MortgageCalculator"));
    // Under a style sheet, fonts and palettes set on a window would otherwise
    // stop at its children.
    setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunGuarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

QIcon MainIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/qirelo-%1.png").arg(size), QSize(size, size));
    return icon;
}

void InstallFontFallbacks()
{
    const QStringList cjk{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                          QStringLiteral("Source Han Sans SC"), QStringLiteral("Microsoft YaHei")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), cjk);
    QFont::insertSubstitutions(QStringLiteral("宋体"), QStringList{QStringLiteral("SimSun")} + cjk);
}
