// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: the beep goes through the toolkit (an X bell), the rest comes from
// the kernel and the distribution's os-release file.
#include "platform/platform.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

#include <QApplication>

namespace platform {
namespace {

// The distribution's name and version from os-release ("Debian GNU/Linux
// 12"), short enough for the About dialog's line.
std::string distributionName()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        if (!in)
            continue;
        std::map<std::string, std::string> fields;
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            std::string value = line.substr(eq + 1);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                value = value.substr(1, value.size() - 2);
            fields[line.substr(0, eq)] = value;
        }
        if (!fields["NAME"].empty())
            return fields["VERSION_ID"].empty() ? fields["NAME"] : fields["NAME"] + " " + fields["VERSION_ID"];
        return fields["PRETTY_NAME"];
    }
    return {};
}

class LinuxPlatform final : public Platform {
public:
    void MessageBeep(unsigned) override { QApplication::beep(); }

    std::uint64_t totalPhysicalMemory() override
    {
        struct sysinfo info {};
        if (sysinfo(&info) != 0)
            throw std::runtime_error("sysinfo failed");
        return std::uint64_t{info.totalram} * info.mem_unit;
    }

    OsVersion osVersion() override
    {
        struct utsname uts {};
        if (uname(&uts) != 0)
            throw std::runtime_error("uname failed");
        OsVersion v;
        v.platformId = 2;  // shown with version, build and distribution
        v.familyName = uts.sysname;
        unsigned major = 0, minor = 0, patch = 0;
        std::sscanf(uts.release, "%u.%u.%u", &major, &minor, &patch);
        v.majorVersion = major;
        v.minorVersion = minor;
        v.buildNumber = patch;
        v.servicePack = distributionName();
        return v;
    }
};

}  // namespace

Platform& systemPlatform()
{
    static LinuxPlatform instance;
    return instance;
}

std::optional<std::string> gb18030ToUtf8(std::string_view)
{
    // The toolkit converts it here.
    return std::nullopt;
}

}  // namespace platform
