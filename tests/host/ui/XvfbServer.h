#pragma once
// A private X server for the window tests: Xvfb on the first free display number, which it
// reports itself once it accepts connections.
#include <string>
#include <sys/types.h>

namespace host::ui::test {

class XvfbServer {
public:
    // Whether an Xvfb program is on the PATH.
    static bool installed();
    // Starts the server and waits (bounded) until it is ready; throws when it does not start.
    XvfbServer(int screenWidth, int screenHeight);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N"
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace host::ui::test
