// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the beep, the memory and the version straight from the system.
#include <windows.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

std::string utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size - 1));
    return out;
}

class WindowsPlatform final : public Platform {
public:
    void MessageBeep(unsigned type) override { ::MessageBeep(type); }

    std::uint64_t totalPhysicalMemory() override
    {
        // The Ex form: GlobalMemoryStatus stops at 4 GiB (2 GiB for a
        // program not marked large-address aware).
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        if (!GlobalMemoryStatusEx(&status))
            throw std::runtime_error("GlobalMemoryStatusEx failed");
        return status.ullTotalPhys;
    }

    OsVersion osVersion() override
    {
        // RtlGetVersion tells the truth; GetVersionExW tells a program
        // without a compatibility manifest that Windows 10 and 11 are 6.2.
        using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        const auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                                               reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                                         : nullptr;
        OSVERSIONINFOEXW info{};
        info.dwOSVersionInfoSize = sizeof info;
        if (!rtlGetVersion || rtlGetVersion(&info) != 0)
            throw std::runtime_error("RtlGetVersion failed");
        OsVersion v;
        v.platformId = info.dwPlatformId;
        v.majorVersion = info.dwMajorVersion;
        v.minorVersion = info.dwMinorVersion;
        v.buildNumber = info.dwBuildNumber;
        v.servicePack = utf8(info.szCSDVersion);
        return v;
    }
};

}  // namespace

Platform& systemPlatform()
{
    static WindowsPlatform instance;
    return instance;
}

std::optional<std::string> gb18030ToUtf8(std::string_view bytes)
{
    if (bytes.empty())
        return std::string();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    // Windows knows GB18030 as code page 54936; Wine only its GBK part, 936.
    for (const UINT page : {54936u, 936u}) {
        const int wide = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
        if (wide <= 0)
            continue;
        std::wstring text(static_cast<std::size_t>(wide), L'\0');
        MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), length, text.data(), wide);
        const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
        std::string out(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, out.data(), size, nullptr, nullptr);
        return out;
    }
    return std::nullopt;
}

}  // namespace platform
