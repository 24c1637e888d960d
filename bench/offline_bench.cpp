// A start with no network, on the real clock: the real testing build in its window on a private
// X server, its settings naming an analytics service and its configuration (through --config)
// an external asset list that cannot be reached in one of three ways (a closed port on
// 127.0.0.1, a server on 127.0.0.1 that accepts and never answers, a name that does not
// resolve), against the same start with a loopback server that answers both at once.
//  - BM_OfflineStart: each start from the host's own start, where its analytics visit starts,
//    to the game object building its first menu "root", the splash and the pause after it
//    (3100 ms) taken out ("<kind>_ms", the median of the runs), and the most any unreachable
//    kind took beyond the answering one ("worst_extra_ms"; target under 50 ms: nothing on the
//    start waits for the network).
//  - BM_RemoteAdFallback/<kind>: the remote advertisement, fetched when the game first asks
//    for one, unreachable in that way: from the host's "Loading Ad" to the packaged house
//    advertisement shown in its place (target: within the download's whole time-out, 8 s).
//    Headless, on the manual clock: the download's own time-outs are on the real clock.
//  - BM_MoreGamesPageFallback/<kind>: the more-games page, fetched when the player first asks
//    for it (a click on the main menu's "More Games" in the window), unreachable in that way:
//    from the click to the host's line saying the page cannot be loaded (target: within the
//    panel's 15 s time-out and a few frames).
#include "bench/support/ChildProcess.h"
#include "bench/support/HostStart.h"
#include "bench/support/Target.h"
#include "bench/support/Unreachable.h"
#include "bench/support/Xvfb.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::ChildProcess;
using bench::HostStart;

// The splash the host shows for 3000 ms and the 100 ms before the game's load, on the real clock.
constexpr double SPLASH_AND_PAUSE_MS = 3100;
// The host's and the game's lines that stamp a start.
constexpr const char* HOST_START = "host: Init Container.";
constexpr const char* FIRST_MENU = "DifferenceGame: the first menu is";
// Where the main menu's "More Games" button lies on the stage (its middle).
constexpr int MORE_GAMES_X = 522 + 120, MORE_GAMES_Y = 318 + 28;

enum class Reach { Answering, ClosedPort, Silent, Unresolvable };
const char* nameOf(Reach r) {
    switch (r) {
    case Reach::Answering: return "answering";
    case Reach::ClosedPort: return "closed_port";
    case Reach::Silent: return "silent_server";
    case Reach::Unresolvable: return "unresolvable";
    }
    return "?";
}

fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("mw-offline-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir / name;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The private X server of the window runs, once for the program (it ends with it).
const std::string& display() {
    static bench::Xvfb x;
    return x.display;
}

// The services of one kind of reachability, for the length of a run.
struct Services {
    explicit Services(Reach reach) {
        switch (reach) {
        case Reach::Answering: {
            answering.Post("/.*", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("{}", "application/json");
            });
            // A list that sets one game variable and fetches nothing more.
            answering.Get("/assets.xml", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("<assets><gameVar varName=\"offlineBench\" varValue=\"answered\"/></assets>",
                                "text/xml");
            });
            answering.Get("/.*", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
            const int port = answering.bind_to_any_port("127.0.0.1");
            thread = std::thread([this] { answering.listen_after_bind(); });
            while (!answering.is_running()) std::this_thread::yield();
            base = "127.0.0.1:" + std::to_string(port);
            break;
        }
        case Reach::ClosedPort: base = "127.0.0.1:" + std::to_string(bench::closedPort()); break;
        case Reach::Silent:
            silent = std::make_unique<bench::SilentServer>();
            base = "127.0.0.1:" + std::to_string(silent->port());
            break;
        case Reach::Unresolvable: base = bench::UNRESOLVABLE_HOST; break;
        }
    }
    ~Services() {
        answering.stop();
        if (thread.joinable()) thread.join();
    }
    // A settings file whose analytics service, remote advertisement and more-games page are
    // these services.
    fs::path settings() const {
        fs::path file = scratch("settings.json");
        std::ofstream(file)
            << "{\"analyticsUrl\": \"http://" << base << "/analytics\",\n"
            << " \"inGameAdURL\": \"https://" << base
            << "/GameAds.so\",\n"
            // Some key, so that the remote module is asked for at all.
            << " \"inGameAdPublicKey\": \"" << std::string(43, 'A') << "=\",\n"
            << " \"localAdURL\": \"" << MW_OUT_DIR << "/libhousead.so\",\n"
            << " \"moreGamesURL\": \"http://" << base << "/more-games/index.html\",\n"
            << " \"analytics\": {\"gameNumber\": 1, \"guid\": \"0\", \"apiKey\": \"0\", \"source\": \"bench\"}}\n";
        return file;
    }
    // The sample game's configuration with its external asset list at these services.
    fs::path configuration() const {
        std::string text = fileText(MW_GAME_CONFIG);
        const std::string open = "<config>";
        const size_t at = text.find(open);
        if (at == std::string::npos) return {};
        text.insert(at + open.size(), "<useExternalAssets value=\"true\" xmlPath=\"http://" + base + "/assets.xml\"/>");
        fs::path file = scratch("config.xml");
        std::ofstream(file) << text;
        return file;
    }

    httplib::Server answering;
    std::thread thread;
    std::unique_ptr<bench::SilentServer> silent;
    std::string base;
};

std::vector<std::string> environment(const Services& services) {
    return {"SDL_AUDIODRIVER=dummy", "MW_LOG=1", "NO_AT_BRIDGE=1", "MW_SETTINGS=" + services.settings().string()};
}

// The window build on the private X server with the services' settings and configuration.
ChildProcess startWindow(const Services& services) {
    std::vector<std::string> env = environment(services);
    env.push_back("DISPLAY=" + display());
    return ChildProcess({std::string(MW_OUT_DIR) + "/host", "--data-dir", scratch("data").string(), "--config",
                         services.configuration().string()},
                        env);
}

void endRun(ChildProcess& p) {
    kill(p.pid(), SIGTERM);
    p.wait();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_OfflineStart(benchmark::State& state) {
    if (display().empty()) return state.SkipWithError("Xvfb did not start");
    const Reach kinds[] = {Reach::Answering, Reach::ClosedPort, Reach::Silent, Reach::Unresolvable};
    std::vector<double> times[4];
    for (auto _ : state) {
        double whole = 0;
        for (int k = 0; k < 4; k++) {
            Services services(kinds[k]);
            ChildProcess p = startWindow(services);
            const auto started = p.waitFor(HOST_START, 20000);
            // The external list's fetch is bounded by its own 30 s time-out; the start must not be.
            const auto menu = p.waitFor(FIRST_MENU, 40000);
            endRun(p);
            if (!started || !menu) {
                state.SkipWithError(
                    (std::string("the host did not reach the main menu with ") + nameOf(kinds[k]) + " services")
                        .c_str());
                return;
            }
            // From the host's start (where the analytics visit starts) to the main menu: the
            // loading of the program before it (some 100 to 400 ms of linking here, however
            // the network is) is left out, and so is the splash.
            const double fromInit = HostStart::msBetween(*started, *menu) - SPLASH_AND_PAUSE_MS;
            times[k].push_back(fromInit);
            whole += fromInit;
        }
        state.SetIterationTime(whole / 1000);
    }
    // Medians: the machine is shared, and one start now and then is slow for reasons of its own.
    double worst = 0;
    for (int k = 0; k < 4; k++) {
        state.counters[std::string(nameOf(kinds[k])) + "_ms"] = median(times[k]);
        if (k) worst = std::max(worst, median(times[k]) - median(times[0]));
    }
    state.counters["worst_extra_ms"] = worst;
    state.SetLabel("host start to the main menu in the window, analytics and external asset list unreachable three "
                   "ways against answering (target: under 50 ms more)");
}
const bench::Target OFFLINE_START("BM_OfflineStart", "worst_extra_ms < 50");
BENCHMARK(BM_OfflineStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_RemoteAdFallback(benchmark::State& state, Reach reach) {
    const fs::path script = scratch("ad.txt");
    // To the main menu, the game asks for an ad, then time runs on until the run is ended.
    std::ofstream(script) << "wait 1100\naction externalAPICall,showAd,278,540\nwait 1e9\n";
    for (auto _ : state) {
        Services services(reach);
        ChildProcess p({std::string(MW_OUT_DIR) + "/host", "--headless", "--script", script.string(), "--data-dir",
                        scratch("data").string()},
                       environment(services));
        const auto asked = p.waitFor("host: Loading Ad InGameAd", 30000);
        const auto shown = p.waitFor("host: Ad Loaded successfully.", 30000);
        const bool fellBack = p.arrivalOf("We will load local version") != std::nullopt;
        endRun(p);
        if (!asked || !shown || !fellBack) {
            state.SkipWithError("the house advertisement was not shown in place of the remote one");
            return;
        }
        state.SetIterationTime(HostStart::msBetween(*asked, *shown) / 1000);
    }
    state.SetLabel(std::string("remote ad ") + nameOf(reach) + " to the house ad shown (target: within 8 s)");
}
const bench::Target AD_FALLBACK("BM_RemoteAdFallback", "time <= 8000");
BENCHMARK_CAPTURE(BM_RemoteAdFallback, closed_port, Reach::ClosedPort)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RemoteAdFallback, silent_server, Reach::Silent)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RemoteAdFallback, unresolvable, Reach::Unresolvable)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// What a short helper program (xdotool) writes on its standard output.
std::string outputOf(const std::vector<std::string>& argv) {
    ChildProcess p(argv, {"DISPLAY=" + display()});
    p.wait();
    std::string out;
    for (const auto& l : p.lines)
        if (l.fromOutput) out += l.text + "\n";
    return out;
}

// A value "KEY=n" of xdotool's --shell output, or -1.
int shellValue(const std::string& out, const std::string& key) {
    const size_t at = out.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + key.size() + 1);
}

// The host's game window on the screen: its id and top-left corner; id empty when not found.
struct Window {
    std::string id;
    int x = 0, y = 0;
    static Window of(ChildProcess& p) {
        Window w;
        for (int tries = 0; tries < 100 && w.id.empty(); tries++) {
            std::string out = outputOf({"/usr/bin/xdotool", "search", "--all", "--onlyvisible", "--pid",
                                        std::to_string(p.pid()), "--name", "^Marshwell$"});
            w.id = out.substr(0, out.find('\n'));
            if (w.id.empty()) p.pump(50);
        }
        if (w.id.empty()) return w;
        const std::string geometry = outputOf({"/usr/bin/xdotool", "getwindowgeometry", "--shell", w.id});
        w.x = shellValue(geometry, "X");
        w.y = shellValue(geometry, "Y");
        if (w.x < 0 || w.y < 0) w.id.clear();
        return w;
    }
};

// Reads the host's lines for `ms` milliseconds.
void pumpFor(ChildProcess& p, int ms) {
    const auto end = ChildProcess::Clock::now() + std::chrono::milliseconds(ms);
    while (ChildProcess::Clock::now() < end && p.pump(20)) {}
}

// The panel's own time-out for the page's first load, and a few frames more.
constexpr double MORE_GAMES_LIMIT_MS = 15500;

void BM_MoreGamesPageFallback(benchmark::State& state, Reach reach) {
    if (display().empty()) return state.SkipWithError("Xvfb did not start");
    for (auto _ : state) {
        Services services(reach);
        ChildProcess p = startWindow(services);
        if (!p.waitFor(FIRST_MENU, 40000)) {
            endRun(p);
            return state.SkipWithError("the host did not reach the main menu");
        }
        const Window w = Window::of(p);
        if (w.id.empty()) {
            endRun(p);
            return state.SkipWithError("no window of the host on the private X server");
        }
        // The game's one-second fade-in and the menu's own.
        pumpFor(p, 1500);
        const auto clicked = ChildProcess::Clock::now();
        outputOf({"/usr/bin/xdotool", "mousemove", "--sync", std::to_string(w.x + MORE_GAMES_X),
                  std::to_string(w.y + MORE_GAMES_Y), "click", "1"});
        const auto fellBack = p.waitFor("MoreGamesShim: the page cannot be shown", int(MORE_GAMES_LIMIT_MS) + 10000);
        const bool asked = p.arrivalOf("host: GameAPIEvent:plRequestShowMoreGames") != std::nullopt;
        endRun(p);
        if (!fellBack || !asked) {
            state.counters["no_fallback"] = 1;
            return state.SkipWithError("the more-games page did not say that it cannot load");
        }
        state.counters["no_fallback"] = 0;
        state.SetIterationTime(HostStart::msBetween(clicked, *fellBack) / 1000);
    }
    state.SetLabel(std::string("more-games page ") + nameOf(reach) +
                   " from the click to \"cannot load\" (target: within the panel's 15 s and a few frames)");
}
const bench::Target MORE_GAMES_FALLBACK("BM_MoreGamesPageFallback", "no_fallback <= 0; time <= 15500");
BENCHMARK_CAPTURE(BM_MoreGamesPageFallback, closed_port, Reach::ClosedPort)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_MoreGamesPageFallback, silent_server, Reach::Silent)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_MoreGamesPageFallback, unresolvable, Reach::Unresolvable)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
