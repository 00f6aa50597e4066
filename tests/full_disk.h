// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disk that is full for this process while one lives: files may grow to a
// few bytes only, and a write past them fails (as on a full disk) instead of
// ending the process. Windows has no such limit for a process: there the
// tests that need one are skipped.

#ifdef _WIN32

class FullDisk {
public:
    static constexpr bool kAvailable = false;
    explicit FullDisk(long long) {}
};

inline bool runsAsRoot()
{
    return false;
}

#else

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

class FullDisk {
public:
    static constexpr bool kAvailable = true;
    explicit FullDisk(rlim_t bytes)
    {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit small = before_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &before_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
};

inline bool runsAsRoot()
{
    return ::geteuid() == 0;
}

#endif
