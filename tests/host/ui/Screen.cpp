/*
 * Runs GTK's main context for the tests and reads colours off the display. A screenshot is taken
 * by the external `import` program into a per-process temporary directory, then loaded as a cairo
 * surface. screenPixels reads all its points from one such picture, so they show the same moment.
 */
#include "tests/host/ui/Screen.h"

#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <unistd.h>

namespace host::ui::test {

void PrintTo(const Pixel& p, std::ostream* os) { *os << "rgb(" << p.r << "," << p.g << "," << p.b << ")"; }

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    // The monotonic clock counts microseconds: 3000 ms become 3,000,000.
    gint64 deadline = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
    // A wake-up now and then, so that the wait ends even when no event comes.
    guint wake = g_timeout_add(
        10, +[](gpointer) { return gboolean(G_SOURCE_CONTINUE); }, nullptr);
    bool ok = done();
    while (!ok && g_get_monotonic_time() < deadline) {
        // Blocks until some source is ready; the 10 ms timer bounds that, so the deadline is
        // checked again soon.
        g_main_context_iteration(nullptr, TRUE);
        ok = done();
    }
    g_source_remove(wake);
    return ok;
}

void pump() {
    while (g_main_context_iteration(nullptr, FALSE)) {}
}

cairo_surface_t* screenshot(const std::string& keepAs) {
    auto dir = std::filesystem::temp_directory_path() / ("mw-screen-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "screen.png").string();
    EXPECT_EQ(runCommand({"import", "-window", "root", file}), 0) << "import failed";
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (!keepAs.empty() && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        std::filesystem::create_directories(std::filesystem::path(keepAs).parent_path());
        std::filesystem::copy_file(file, keepAs, std::filesystem::copy_options::overwrite_existing);
    }
    // The surface already holds the pixels in memory, so the file can go.
    std::filesystem::remove_all(dir);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << "cannot read the screenshot";
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    return s;
}

Pixel pixelOf(cairo_surface_t* s, int x, int y) {
    auto* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // The stride is in bytes and a pixel takes four. The value 0x00FF8000 comes out as 255, 128,
    // 0.
    uint32_t v = *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
    return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
}

std::vector<Pixel> screenPixels(const std::vector<std::pair<int, int>>& points) {
    std::vector<Pixel> out;
    cairo_surface_t* s = screenshot();
    // An empty result means no screenshot, so callers check the size before indexing.
    if (!s) return out;
    for (auto [x, y] : points) out.push_back(pixelOf(s, x, y));
    cairo_surface_destroy(s);
    return out;
}

} // namespace host::ui::test
