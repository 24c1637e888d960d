#pragma once
// The one private X server of the window tests, started on first use, with GTK opened on it
// (GTK opens its display once per process). Its screen, 1680 by 800, has room for the game's
// window and the test console side by side. It stops when the program ends.
#include "tests/host/ui/XvfbServer.h"

namespace host::ui::test {

class TestDisplay {
public:
    // The server, or null when Xvfb is not installed; fails the test when GTK cannot open it.
    static XvfbServer* get();
};

} // namespace host::ui::test
