// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two lines of the About dialog that describe the machine, as plain text
// built from what the platform reports. No toolkit here.

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

// Whole KiB grouped in threes with the locale's separator, then " KB"
// (pattern "#,###" plus a literal): 1048576 -> "1,048,576 KB", 0 -> " KB".
std::string formatMemoryFigure(std::uint64_t kib, const std::string& thousandsSeparator);

// "<family>\r          <major>.<minor> (Build <n>[: <service pack>])", or
// without the build for a platform that is neither of the Windows families.
std::string formatOsDescription(const OsVersion& version);

}  // namespace platform
