// The window tests run inside the program's own application object, styled
// as the program is.
#include <gtest/gtest.h>

#include "shell/application.h"
#include "shell/stylemanager.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing needs no display: the build lists tests without the test's
    // environment.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    Application app(argc, argv);
    InstallFontFallbacks();
    TrySetStyle(QString::fromLatin1(kMainStyle));
    return RUN_ALL_TESTS();
}
