#pragma once
// The browser opener of the desktop: starts xdg-open with the address as its one argument,
// through posix_spawn and an argument vector (never a shell), with no descriptor of the game
// but standard output and error, and collects the finished helper processes from the loop so
// none is left behind.
#include "runtime/net/TurnHook.h"
#include "runtime/net/UrlOpener.h"

#include <sys/types.h>
#include <vector>

namespace runtime::net {

class XdgUrlOpener : public UrlOpener {
public:
    // `program`: a name looked up on PATH, or a path.
    explicit XdgUrlOpener(std::string program = "xdg-open");

    // Collects helpers that have ended; with `wait`, waits for all of them (tests).
    void collectChildren(bool wait = false);
    size_t runningChildren() const { return children_.size(); }

protected:
    OpenResult launch(const std::string& url) override;

private:
    std::string program_;
    std::vector<pid_t> children_;
    TurnHook hook_;
};

} // namespace runtime::net
