#pragma once
// A program started by a benchmark, with its standard output and error read line by line as
// they arrive, each line stamped with the time it arrived.
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;
    struct Line {
        Clock::time_point at;
        bool fromOutput; // standard output (else standard error)
        std::string text;
    };

    // `environment` (NAME=value) is added to this program's.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        std::vector<std::string> env;
        for (char** e = environ; *e; e++) env.emplace_back(*e);
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envp, args;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&files, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&files, out[0]);
        posix_spawn_file_actions_addclose(&files, err[0]);
        started = Clock::now();
        if (posix_spawn(&pid_, args[0], &files, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
        close(out[1]);
        close(err[1]);
        fds_[0] = out[0];
        fds_[1] = err[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }

    pid_t pid() const { return pid_; }
    // Reads what has arrived, waiting up to `ms`; false once both streams have ended.
    bool pump(int ms) {
        pollfd p[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
        if (fds_[0] < 0 && fds_[1] < 0) return false;
        if (poll(p, 2, ms) <= 0) return true;
        for (int i = 0; i < 2; i++) {
            if (fds_[i] < 0 || !(p[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds_[i], buf, sizeof buf);
            if (n <= 0) {
                close(fds_[i]);
                fds_[i] = -1;
                continue;
            }
            auto now = Clock::now();
            partial_[i].append(buf, size_t(n));
            for (size_t nl; (nl = partial_[i].find('\n')) != std::string::npos; partial_[i].erase(0, nl + 1))
                lines.push_back({now, i == 0, partial_[i].substr(0, nl)});
        }
        return true;
    }
    // The arrival of the first line holding `text` (waiting for it up to `timeoutMs`).
    std::optional<Clock::time_point> waitFor(const std::string& text, int timeoutMs) {
        auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (size_t seen = 0;;) {
            for (; seen < lines.size(); seen++)
                if (lines[seen].text.find(text) != std::string::npos) return lines[seen].at;
            if (Clock::now() >= end || !pump(20)) {
                for (; seen < lines.size(); seen++)
                    if (lines[seen].text.find(text) != std::string::npos) return lines[seen].at;
                return std::nullopt;
            }
        }
    }
    std::optional<Clock::time_point> arrivalOf(const std::string& text) const {
        for (const auto& l : lines)
            if (l.text.find(text) != std::string::npos) return l.at;
        return std::nullopt;
    }
    // Waits for the program to end; its exit status, or none.
    std::optional<int> wait() {
        while (pump(50)) {}
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

    Clock::time_point started;
    std::vector<Line> lines;

private:
    pid_t pid_ = -1;
    int fds_[2] = {-1, -1};
    std::string partial_[2];
    std::optional<int> status_;
};

} // namespace bench
