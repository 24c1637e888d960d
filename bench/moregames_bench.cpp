// Opening the more-games page: from the panel going on the stage to the web view shown over it
// once its load has finished (WebKitGTK in a stage window on a private X server), the page
// being the DESKTOP build's shipped page served from an HTTP server on 127.0.0.1. Reported,
// with no target: the first opening apart ("first_ms", WebKit's processes starting), then the
// mean of the later ones. Each opening gets a new web view, as each "More Games" does.
#include "bench/support/Xvfb.h"
#include "host/gamewrapper/MoreGamesShim.h"
#include "host/ui/GtkWebView.h"
#include "host/ui/InlineCommand.h"
#include "host/ui/StageWindow.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/display/Stage.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct NoLinks : host::gamewrapper::URLHandler {
    void handleURL(const host::gamewrapper::ParsedURL&) override {}
};

// Runs GTK's events until `done` holds; false after `limitMs`.
bool pumpUntil(const std::function<bool()>& done, int limitMs) {
    auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && Clock::now() < end)
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(500);
    return done();
}

void BM_MoreGamesOpenToLoadFinished(benchmark::State& state) {
    bench::Xvfb x;
    if (x.display.empty()) return state.SkipWithError("Xvfb did not start");
    setenv("DISPLAY", x.display.c_str(), 1);
    g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
    if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("GTK cannot open the display");

    std::ifstream file(std::string(MW_OUT_DIR) + "/more-games/index.html");
    std::stringstream page;
    page << file.rdbuf();
    httplib::Server server;
    server.Get("/index.html", [&](const httplib::Request&, httplib::Response& res) { res.set_content(page.str(), "text/html"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/index.html";

    runtime::clock::Loop::reset(false, 1024, 600);
    {
        host::ui::StageWindow window("More games benchmark", 1024, 600);
        window.show();
        pumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window.window())); }, 5000);
        auto handler = std::make_shared<NoLinks>();
        auto close = std::make_shared<host::ui::InlineCommand>("Close", [] {});
        double first = 0, later = 0;
        int n = 0;
        for (auto _ : state) {
            auto shim = std::make_shared<host::gamewrapper::MoreGamesShim>(
                runtime::geom::Rect{0, 0, 1024, 600}, close, handler, url, std::make_unique<host::ui::GtkWebView>(window));
            auto t0 = Clock::now();
            runtime::clock::Loop::instance().stage().addChild(shim);
            bool shown = pumpUntil([&] { return shim->webView() && shim->webView()->shown(); }, 20000);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            state.SetIterationTime(ms / 1000);
            if (!shown) {
                state.SkipWithError("the page did not finish loading");
                break;
            }
            (n++ == 0 ? first : later) += ms;
            runtime::clock::Loop::instance().stage().removeChild(shim.get());
            runtime::core::Deferred::drain();
            shim.reset();
            pumpUntil([] { return false; }, 200);
        }
        state.counters["first_ms"] = first;
        if (n > 1) state.counters["later_mean_ms"] = later / (n - 1);
        state.SetLabel("panel on the stage to the page shown, shipped page from 127.0.0.1 (reported)");
    }
    runtime::clock::Loop::reset();
    server.stop();
    serving.join();
}
BENCHMARK(BM_MoreGamesOpenToLoadFinished)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
