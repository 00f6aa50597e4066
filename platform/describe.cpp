// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/describe.h"

namespace platform {

std::string formatMemoryFigure(std::uint64_t kib, const std::string& sep)
{
    std::string digits = kib == 0 ? std::string() : std::to_string(kib);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += sep;
        grouped += digits[i];
    }
    return grouped + " KB";
}

std::string formatOsDescription(const OsVersion& v)
{
    std::string family;
    std::uint32_t build = 0;
    switch (v.platformId) {
    case 1:
        family = "Windows 95";
        build = v.buildNumber & 0xFFFF;
        break;
    case 2:
        family = "Windows NT";
        build = v.buildNumber;
        break;
    default: family = "Windows"; break;
    }
    if (!v.familyName.empty())
        family = v.familyName;

    // The carriage return splits the label into two lines; ten blanks indent
    // the version under the caption.
    std::string text = family + "\r          " + std::to_string(v.majorVersion) + "." + std::to_string(v.minorVersion);
    if (v.platformId == 1 || v.platformId == 2) {
        text += " (Build " + std::to_string(build);
        if (!v.servicePack.empty())
            text += ": " + v.servicePack;
        text += ")";
    }
    return text;
}

}  // namespace platform
