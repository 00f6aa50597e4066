// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few calls into the operating system. The windows get a Platform from
// start-up; tests hand them a fake that records and feeds values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the system says about itself, in the shape of the Windows version
// record: the platform identifier chooses the family name shown.
struct OsVersion {
    std::uint32_t platformId = 0;  // 1: Windows 95 family, 2: NT family
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::string servicePack;  // UTF-8; may be empty
    std::string familyName;  // set where the system names its own family
};

class Platform {
public:
    virtual ~Platform() = default;
    // The sound of a refused keystroke; type as the Windows call takes it.
    virtual void MessageBeep(unsigned type) = 0;
    // Total physical memory in bytes.
    virtual std::uint64_t totalPhysicalMemory() = 0;
    virtual OsVersion osVersion() = 0;
};

// The implementation for the system the program was built for.
Platform& systemPlatform();

// Chinese text in GB18030 (GBK where the system knows only that) as UTF-8,
// by the system's own converter: for a toolkit built without one. Nothing
// where the system has none, or the bytes are not such text.
std::optional<std::string> gb18030ToUtf8(std::string_view bytes);

}  // namespace platform
