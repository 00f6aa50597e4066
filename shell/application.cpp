#include "shell/application.h"

#include <QFont>

#include "shell/dialogs.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(TitleFromExecutable(applicationFilePath()));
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

void InstallFontFallbacks()
{
    const QStringList cjk{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                          QStringLiteral("Source Han Sans SC"), QStringLiteral("Microsoft YaHei")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), cjk);
    QFont::insertSubstitutions(QStringLiteral("宋体"), QStringList{QStringLiteral("SimSun")} + cjk);
}
