/*
 * Starts a program looked up on PATH, waits for it to end and returns its exit status, or -1 when
 * it cannot start or does not exit normally.
 */
#include "RunCommand.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace host::ui::test {

int runCommand(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace host::ui::test
