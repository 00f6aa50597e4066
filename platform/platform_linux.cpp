// Linux: the beep goes through the toolkit (an X bell), the rest comes from
// the kernel and the distribution's os-release file.
#include "platform/platform.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <QApplication>

namespace platform {
namespace {

// "PRETTY_NAME" of os-release, without its quotes.
std::string distributionName()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0)
                continue;
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                value = value.substr(1, value.size() - 2);
            return value;
        }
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

}  // namespace platform
