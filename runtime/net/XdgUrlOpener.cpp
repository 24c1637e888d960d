/*
 * Starts a helper program for each address and reaps it later without holding up the loop.
 * launch() records the child's pid and starts the turn hook, whose work polls collectChildren()
 * each turn until no child is left.
 */
#include "runtime/net/XdgUrlOpener.h"

#include "runtime/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace runtime::net {

XdgUrlOpener::XdgUrlOpener(std::string program)
    : program_(std::move(program)), hook_([this] {
          collectChildren();
          return !children_.empty();
      }) {}

OpenResult XdgUrlOpener::launch(const std::string& url) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The helper reads nothing from us, and inherits no other descriptor of the game (web
    // transfers' sockets, records, the module's file).
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    // argv takes writable strings, so the child gets copies rather than the members.
    std::string program = program_, address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const bool byPath = program_.find('/') != std::string::npos;
    int rc = byPath ? posix_spawn(&pid, program.c_str(), &files, nullptr, argv, environ)
                    : posix_spawnp(&pid, program.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    // The posix_spawn calls return the error number itself, so errno is not consulted.
    if (rc != 0) return {false, "cannot start " + program_ + ": " + std::strerror(rc)};
    children_.push_back(pid);
    hook_.start();
    return {true, ""};
}

// Without `wait`, waitpid answers 0 for a child still running, and its pid stays for the next
// turn. A reaped child is dropped, and so is one waitpid fails on, or the hook would poll it
// forever.
void XdgUrlOpener::collectChildren(bool wait) {
    std::erase_if(children_, [&](pid_t pid) {
        int status = 0;
        pid_t r;
        do r = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
        while (r < 0 && errno == EINTR);
        if (r == 0) return false;
        if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            core::Log::write(program_ + " ended with status " + std::to_string(WEXITSTATUS(status)));
        return true;
    });
}

} // namespace runtime::net
