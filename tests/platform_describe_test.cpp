// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/describe.h"

namespace {

struct MemoryCase {
    // Counted in KiB, not bytes, and 64 bits wide: the 137438953472 case does not fit in 32.
    std::uint64_t kib;
    // A string rather than a char, since the no-break space takes two bytes in UTF-8.
    const char* sep;
    // Zero expects " KB" with no digit at all.
    const char* text;
};

class MemoryFigureTest : public testing::TestWithParam<MemoryCase> {};

// Groups count from the right: 999 gets no separator, 1000 is the first to get one, and inner
// zeros stay, so 1048576 gives 1,048,576.
TEST_P(MemoryFigureTest, GroupedInThrees)
{
    EXPECT_EQ(platform::formatMemoryFigure(GetParam().kib, GetParam().sep), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Figures, MemoryFigureTest, testing::Values(
    MemoryCase{0, ",", " KB"},
    MemoryCase{7, ",", "7 KB"},
    MemoryCase{999, ",", "999 KB"},
    MemoryCase{1000, ",", "1,000 KB"},
    MemoryCase{1048576, ",", "1,048,576 KB"},
    MemoryCase{2097151, ",", "2,097,151 KB"},
    MemoryCase{137438953472ull, ",", "137,438,953,472 KB"},
    MemoryCase{1048576, ".", "1.048.576 KB"},
    MemoryCase{1048576, "\u00a0", "1\u00a0048\u00a0576 KB"}));
// clang-format on

struct OsCase {
    // Filled by position: platform id, major, minor, build, a text put after the build, and a name
    // that replaces "Windows NT" when not empty.
    platform::OsVersion version;
    const char* text;
};

class OsDescriptionTest : public testing::TestWithParam<OsCase> {};

// Platform 1 masks the build, so 0x040A08AE leaves 0x08AE, 2222; platform 3 drops both build and
// text. Spaces in " A " are kept.
TEST_P(OsDescriptionTest, Pattern)
{
    EXPECT_EQ(platform::formatOsDescription(GetParam().version), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Patterns, OsDescriptionTest, testing::Values(
    OsCase{{2, 6, 1, 7601, "Service Pack 1", ""}, "Windows NT\r          6.1 (Build 7601: Service Pack 1)"},
    OsCase{{2, 10, 0, 19045, "", ""}, "Windows NT\r          10.0 (Build 19045)"},
    // The 95 family keeps the build number's low 16 bits.
    OsCase{{1, 4, 10, 0x040A08AE, " A ", ""}, "Windows 95\r          4.10 (Build 2222:  A )"},
    OsCase{{3, 5, 0, 1234, "ignored", ""}, "Windows\r          5.0"},
    OsCase{{2, 6, 1, 0, "Debian GNU/Linux 12 (bookworm)", "Linux"},
           "Linux\r          6.1 (Build 0: Debian GNU/Linux 12 (bookworm))"}));
// clang-format on

}  // namespace
