// Opening the more-games page: from the panel going on the stage to the web view shown over it
// once its load has finished (WebKitGTK in a stage window on a private X server), the page
// being the DESKTOP build's shipped page served from an HTTP server on 127.0.0.1. Reported,
// with no target: the first opening apart ("first_ms", WebKit's processes starting), then the
// mean of the later ones. Each opening gets a new web view, as each "More Games" does.
// BM_MoreGamesFallback/<kind>: the page's address unreachable (a closed port, a server that
// accepts and never answers, a name that does not resolve): from the panel on the stage to its
// text saying that it cannot load, waited for up to FALLBACK_LIMIT_MS ("no_fallback" 1 when it
// did not come by then; target 0).
#include "bench/support/Target.h"
#include "bench/support/Unreachable.h"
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

// The private X server with GTK on it, once for the program (the server ends with it).
bool displayReady() {
    static std::unique_ptr<bench::Xvfb> x;
    static bool ready = false;
    if (x) return ready;
    x = std::make_unique<bench::Xvfb>();
    if (x->display.empty()) return false;
    setenv("DISPLAY", x->display.c_str(), 1);
    g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
    ready = gtk_init_check(nullptr, nullptr);
    return ready;
}

void BM_MoreGamesOpenToLoadFinished(benchmark::State& state) {
    if (!displayReady()) return state.SkipWithError("no private X server with GTK on it");

    std::ifstream file(std::string(MW_OUT_DIR) + "/more-games/index.html");
    std::stringstream page;
    page << file.rdbuf();
    httplib::Server server;
    server.Get("/index.html",
               [&](const httplib::Request&, httplib::Response& res) { res.set_content(page.str(), "text/html"); });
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
            auto shim =
                std::make_shared<host::gamewrapper::MoreGamesShim>(runtime::geom::Rect{0, 0, 1024, 600}, close, handler,
                                                                   url, std::make_unique<host::ui::GtkWebView>(window));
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

enum class Reach { ClosedPort, Silent, Unresolvable };
// Longer than the panel's own time-out for the first load.
constexpr int FALLBACK_LIMIT_MS = int(host::gamewrapper::MoreGamesShim::LOAD_TIMEOUT_MS) + 10000;

void BM_MoreGamesFallback(benchmark::State& state, Reach reach) {
    if (!displayReady()) return state.SkipWithError("no private X server with GTK on it");
    std::unique_ptr<bench::SilentServer> silent;
    std::string url;
    switch (reach) {
    case Reach::ClosedPort: url = "http://127.0.0.1:" + std::to_string(bench::closedPort()) + "/index.html"; break;
    case Reach::Silent:
        silent = std::make_unique<bench::SilentServer>();
        url = "http://127.0.0.1:" + std::to_string(silent->port()) + "/index.html";
        break;
    case Reach::Unresolvable: url = std::string("http://") + bench::UNRESOLVABLE_HOST + "/index.html"; break;
    }
    runtime::clock::Loop::reset(false, 1024, 600);
    bool fellBack = false;
    {
        host::ui::StageWindow window("More games benchmark", 1024, 600);
        window.show();
        pumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window.window())); }, 5000);
        for (auto _ : state) {
            auto shim = std::make_shared<host::gamewrapper::MoreGamesShim>(
                runtime::geom::Rect{0, 0, 1024, 600}, std::make_shared<host::ui::InlineCommand>("Close", [] {}),
                std::make_shared<NoLinks>(), url, std::make_unique<host::ui::GtkWebView>(window));
            auto t0 = Clock::now();
            runtime::clock::Loop::instance().stage().addChild(shim);
            fellBack =
                pumpUntil([&] { return shim->txtStatus()->text() == host::gamewrapper::MoreGamesShim::OFFLINE_TEXT; },
                          FALLBACK_LIMIT_MS);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
            runtime::clock::Loop::instance().stage().removeChild(shim.get());
            runtime::core::Deferred::drain();
            shim.reset();
            pumpUntil([] { return false; }, 200);
        }
    }
    runtime::clock::Loop::reset();
    state.counters["no_fallback"] = fellBack ? 0 : 1;
    state.SetLabel("panel on the stage to \"cannot load\", the page unreachable (target: shown, within the panel's 15 "
                   "s and a few frames)");
}
const bench::Target FALLBACK("BM_MoreGamesFallback", "no_fallback <= 0; time <= 15500");
BENCHMARK_CAPTURE(BM_MoreGamesFallback, closed_port, Reach::ClosedPort)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MoreGamesFallback, silent_server, Reach::Silent)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MoreGamesFallback, unresolvable, Reach::Unresolvable)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
