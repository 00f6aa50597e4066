// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program on the current X display and waits for its first top-level
// window to be mapped.
//   window_probe PROGRAM [ARGS...]
//       prints "<milliseconds to map> <peak KiB by then>", then kills it
//   window_probe --close TITLE PROGRAM [ARGS...]
//       checks the window's title, asks it to close as a window manager
//       would, and succeeds when the program then exits cleanly
//   window_probe --shows TITLE PROGRAM [ARGS...]
//       succeeds when any of its windows comes to be titled TITLE (a second
//       window, or a title set after mapping), then kills it
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Waits for an event that pred accepts; false after the timeout.
template <typename Pred>
bool waitFor(Display* display, int seconds, Pred pred)
{
    const int fd = ConnectionNumber(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (pred(event))
                return true;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval timeout{0, 100000};
        select(fd + 1, &fds, nullptr, nullptr, &timeout);
    }
    return false;
}

std::string windowTitle(Display* display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// Ends the child; true when it exited by itself with status 0 within the time.
bool reap(pid_t child, int seconds, rusage* usage)
{
    int status = 0;
    for (int i = 0; i < seconds * 20; ++i) {
        if (wait4(child, &status, WNOHANG, usage) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    wait4(child, &status, 0, usage);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const char* closeTitle = nullptr;
    const char* shownTitle = nullptr;
    if (argc > 3 && std::strcmp(argv[1], "--close") == 0) {
        closeTitle = argv[2];
        first = 3;
    } else if (argc > 3 && std::strcmp(argv[1], "--shows") == 0) {
        shownTitle = argv[2];
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--close TITLE | --shows TITLE] PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_probe: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }

    if (shownTitle) {
        // Every window mapped so far, its title read again as time goes by.
        std::vector<Window> windows;
        std::string seen;
        const bool shown = waitFor(display, 15, [&](const XEvent& e) {
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                windows.push_back(e.xmap.window);
                // A title set later arrives as a property change.
                XSelectInput(display, e.xmap.window, PropertyChangeMask);
            }
            seen.clear();
            for (Window w : windows) {
                const std::string title = windowTitle(display, w);
                if (title == shownTitle)
                    return true;
                if (!title.empty())
                    seen += " '" + title + "'";
            }
            return false;
        });
        rusage usage{};
        reap(child, 0, &usage);
        if (!shown) {
            std::fprintf(stderr, "window_probe: no window titled '%s'; seen:%s\n", shownTitle, seen.c_str());
            return 1;
        }
        std::printf("found a window titled '%s'\n", shownTitle);
        return 0;
    }

    Window mapped = None;
    const bool found = waitFor(display, 10, [&](const XEvent& e) {
        if (e.type != MapNotify || e.xmap.override_redirect)
            return false;
        mapped = e.xmap.window;
        return true;
    });
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    if (!found) {
        std::fprintf(stderr, "window_probe: no window was mapped\n");
        reap(child, 0, &usage);
        return 1;
    }

    if (!closeTitle) {
        kill(child, SIGKILL);
        int status = 0;
        wait4(child, &status, 0, &usage);
        std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
        return 0;
    }

    const std::string title = windowTitle(display, mapped);
    if (title != closeTitle) {
        std::fprintf(stderr, "window_probe: the window is titled '%s'\n", title.c_str());
        reap(child, 0, &usage);
        return 1;
    }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = mapped;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, mapped, False, NoEventMask, &message);
    XFlush(display);
    const bool exited = reap(child, 10, &usage);
    XCloseDisplay(display);
    if (!exited) {
        std::fprintf(stderr, "window_probe: the program did not end cleanly on close\n");
        return 1;
    }
    std::printf("found '%s' and closed it\n", title.c_str());
    return 0;
}
