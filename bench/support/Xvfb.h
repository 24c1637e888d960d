#pragma once
// A private X server on a free display for the window benchmarks, reported by the server
// itself; its screen has room for the game's window and the test console side by side.
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

struct Xvfb {
    pid_t pid = -1;
    // ":N", empty when the server did not start.
    std::string display;
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1624x800x24",
                   nullptr);
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n > 1) display = ":" + std::string(buf, size_t(n - 1));
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
};

} // namespace bench
