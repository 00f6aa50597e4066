// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own readings, run where the platform layer needs no toolkit
// (Windows, and Wine): the About dialog's lines as this system gives them.
#include <iostream>

#include <gtest/gtest.h>

#include "platform/describe.h"
#include "platform/platform.h"

namespace {

TEST(SystemPlatform, MemoryLineGroupsTheWholeFigure)
{
    const std::uint64_t bytes = platform::systemPlatform().totalPhysicalMemory();
    // More than 4 GiB reads whole: the 32-bit reading is mended.
    EXPECT_GT(bytes, 64ull << 20);
    const std::string line = platform::formatMemoryFigure(bytes >> 10, ",");
    std::cout << "memory line: " << line << "\n";
    EXPECT_NE(line.find(','), std::string::npos);
    EXPECT_EQ(line.substr(line.size() - 3), " KB");
    std::string digits;
    for (char c : line)
        if (c >= '0' && c <= '9')
            digits += c;
    EXPECT_EQ(digits, std::to_string(bytes >> 10));
}

TEST(SystemPlatform, OsLineIsTheNtPatternWithItsBuild)
{
    const platform::OsVersion v = platform::systemPlatform().osVersion();
    EXPECT_EQ(v.platformId, 2u);
    // Not the 6.2 that GetVersionExW reports without a manifest.
    EXPECT_TRUE(v.majorVersion > 6 || (v.majorVersion == 6 && v.minorVersion != 2))
        << v.majorVersion << "." << v.minorVersion;
    EXPECT_GT(v.buildNumber, 0u);
    const std::string line = platform::formatOsDescription(v);
    std::cout << "system line: " << line.substr(0, line.find('\r')) << " / " << line.substr(line.find('\r') + 1)
              << "\n";
    const std::string start = "Windows NT\r          " + std::to_string(v.majorVersion) + "." +
                              std::to_string(v.minorVersion) + " (Build " + std::to_string(v.buildNumber);
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    EXPECT_EQ(line.back(), ')');
}

// A refused keystroke beeps and typing goes on: the call comes back (the
// sound plays on its own), and the system's readings are as before it.
TEST(SystemPlatform, BeepReturnsAndChangesNothing)
{
    platform::Platform& os = platform::systemPlatform();
    const std::string before = platform::formatOsDescription(os.osVersion());
    const std::uint64_t memory = os.totalPhysicalMemory();
    for (unsigned type : {1u, 0u, 0xFFFFFFFFu})  // the key filter's, the default, the simple beep
        os.MessageBeep(type);
    EXPECT_EQ(platform::formatOsDescription(os.osVersion()), before);
    EXPECT_EQ(os.totalPhysicalMemory(), memory);
}

// A bank's GB18030 text reaches the program as UTF-8 through the system,
// and what is not such text is said to be none.
TEST(SystemPlatform, ChineseTextConvertsThroughTheSystem)
{
    struct Case {
        std::string bytes;
        std::optional<std::string> utf8;
    };
    const Case cases[] = {
        {"\xbb\xb9\xbf\xee\xbc\xc6\xbb\xae,1", "还款计划,1"},
        {"", ""},
        {"\xbb", std::nullopt},  // a character cut in half
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::gb18030ToUtf8(c.bytes), c.utf8) << c.bytes;
}

}  // namespace
