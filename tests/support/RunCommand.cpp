/*
 * Starts programs through posix_spawnp without a shell, so arguments arrive exactly as given, and
 * waits for them to end. One runner returns the exit status, the other collects standard output
 * through a pipe. The PATH search starts nothing.
 */
#include "tests/support/RunCommand.h"

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host::ui::test {
namespace {
// The result points into argv's strings, so argv must outlive it unchanged; the null marks the
// end.
std::vector<char*> vectorOf(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}
} // namespace

int runCommand(const std::vector<std::string>& argv) {
    auto args = vectorOf(argv);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string commandOutput(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&files, fds[0]);
    auto args = vectorOf(argv);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // Closed before reading: while the parent holds a write end, read() never reports end of file.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[256];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        // Waits only after draining the pipe, since a child facing a full pipe would block and
        // never exit.
        waitpid(pid, nullptr, 0);
    }
    close(fds[0]);
    return out;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    // The <= also tries an empty last entry: "/bin:" has size 5 and gives "/bin", then "" at start
    // 5.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::filesystem::path p = std::filesystem::path(dirs.substr(start, end - start)) / program;
        if (access(p.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

} // namespace host::ui::test
