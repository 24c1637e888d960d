/*
 * Starts one shared Xvfb on the first call, points DISPLAY at it before GTK opens its display, and
 * gives later calls the same result, null included.
 */
#include "tests/host/ui/TestDisplay.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>

namespace host::ui::test {

XvfbServer* TestDisplay::get() {
    static std::unique_ptr<XvfbServer> server;
    static bool tried = false;
    if (tried) return server.get();
    tried = true;
    if (!XvfbServer::installed()) return nullptr;
    server = std::make_unique<XvfbServer>(1680, 800);
    setenv("DISPLAY", server->display().c_str(), 1);
    EXPECT_TRUE(gtk_init_check(nullptr, nullptr)) << "GTK cannot open " << server->display();
    return server.get();
}

} // namespace host::ui::test
