// Start-up: the application object, the style, the main window, the About
// dialog, then the message loop until the main window closes.
#include "Unit1.h"
#include "platform/platform.h"
#include "shell/application.h"
#include "shell/stylemanager.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    InstallFontFallbacks();
    TrySetStyle(QString::fromLatin1(kMainStyle));

    TForm1 Form1(platform::systemPlatform());
    Form1.show();
    return app.exec();
}
