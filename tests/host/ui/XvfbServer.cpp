/*
 * Forks and execs Xvfb, then reads the display number from a pipe whose write end the child
 * inherits. The constructor returns only once a whole line has arrived, so display() is usable
 * from then on; the destructor ends the child and reaps it.
 */
#include "tests/host/ui/XvfbServer.h"

#include "tests/support/RunCommand.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace host::ui::test {

namespace {
constexpr int START_TIMEOUT_MS = 5000;
}

bool XvfbServer::installed() { return onPath("Xvfb"); }

XvfbServer::XvfbServer(int screenWidth, int screenHeight) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error(std::string("Xvfb: pipe failed: ") + std::strerror(errno));
    // The server writes its display number to this descriptor once it listens.
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    std::vector<std::string> argv = {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", screen};
    std::vector<char*> args;
    // The pointers lead into argv, which must stay unchanged until the exec. They are gathered
    // before the fork, so the child need not allocate.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
        // close may overwrite errno.
        int err = errno;
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error(std::string("Xvfb: cannot start: ") + std::strerror(err));
    }
    if (pid_ == 0) {
        // The server goes when the test does, even when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, 2); // its start-up chatter
        execvp(args[0], args.data());
        _exit(127);
    }
    // While the parent held a write end, a child that exits early would give no end of file, and
    // the poll below would wait out its timeout.
    close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    // The number may arrive in pieces; the newline marks it whole.
    while (number.empty() || number.back() != '\n') {
        if (poll(&pfd, 1, START_TIMEOUT_MS) <= 0) break;
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, size_t(n));
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("Xvfb: did not report a display within " + std::to_string(START_TIMEOUT_MS) + " ms");
    }
    number.pop_back();
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

} // namespace host::ui::test
