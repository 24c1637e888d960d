// A start with no network, on the real clock: the real testing build without a window, its
// settings naming an analytics service that cannot be reached in one of three ways (a closed
// port on 127.0.0.1, a server on 127.0.0.1 that accepts and never answers, a name that does
// not resolve), against the same start with a loopback server that answers at once.
//  - BM_OfflineStart: each start from the host's own start, where its analytics visit starts,
//    to the game's first frame, the splash and its pause running on the manual clock
//    ("<kind>_ms", the median of the runs; the phases as BM_HostStartToGameFrame of the start-up
//    benchmark stamps them), and the most any unreachable kind took beyond the answering one
//    ("worst_extra_ms"; target under 50 ms: nothing waits for the network).
//  - BM_RemoteAdFallback/<kind>: the remote advertisement, fetched when the game first asks
//    for one, unreachable in that way: from the host's "Loading Ad" to the packaged house
//    advertisement shown in its place (target: within the download's whole time-out, 8 s).
#include "bench/support/ChildProcess.h"
#include "bench/support/HostStart.h"
#include "bench/support/Target.h"
#include "bench/support/Unreachable.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::ChildProcess;
using bench::HostStart;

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

// The services of one kind of reachability, for the length of a run.
struct Services {
    explicit Services(Reach reach) {
        switch (reach) {
        case Reach::Answering: {
            answering.Post("/.*", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("{}", "application/json");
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
    // A settings file whose analytics service and remote advertisement are these services.
    fs::path settings() const {
        const fs::path file = scratch("settings.json");
        std::ofstream(file)
            << "{\"analyticsUrl\": \"http://" << base << "/analytics\",\n"
            << " \"inGameAdURL\": \"https://" << base
            << "/GameAds.so\",\n"
            // Some key, so that the remote module is asked for at all.
            << " \"inGameAdPublicKey\": \"" << std::string(43, 'A') << "=\",\n"
            << " \"localAdURL\": \"" << MW_OUT_DIR << "/libhousead.so\",\n"
            << " \"analytics\": {\"gameNumber\": 1, \"guid\": \"0\", \"apiKey\": \"0\", \"source\": \"bench\"}}\n";
        return file;
    }

    httplib::Server answering;
    std::thread thread;
    std::unique_ptr<bench::SilentServer> silent;
    std::string base;
};

ChildProcess startHost(const fs::path& script, const fs::path& settings) {
    return ChildProcess({std::string(MW_OUT_DIR) + "/host", "--headless", "--script", script.string(), "--data-dir",
                         scratch("data").string()},
                        {"SDL_AUDIODRIVER=dummy", "MW_LOG=1", "MW_SETTINGS=" + settings.string()});
}

void BM_OfflineStart(benchmark::State& state) {
    const fs::path script = scratch("start.txt");
    std::ofstream(script) << HostStart::firstFrameScript() << "quit\n";
    const Reach kinds[] = {Reach::Answering, Reach::ClosedPort, Reach::Silent, Reach::Unresolvable};
    std::vector<double> times[4];
    for (auto _ : state) {
        double whole = 0;
        for (int k = 0; k < 4; k++) {
            Services services(kinds[k]);
            ChildProcess p = startHost(script, services.settings());
            const HostStart start = HostStart::of(p);
            p.wait();
            if (!start.ok) {
                state.SkipWithError((std::string("the host did not start with ") + nameOf(kinds[k])).c_str());
                return;
            }
            // From the host's start (where the analytics visit starts) to the first frame: the
            // loading of the program before it (some 100 to 400 ms of linking here, however
            // the network is) is left out.
            const double fromInit = start.splashAndPause + start.moduleLoad + start.handshake + start.firstFrame;
            times[k].push_back(fromInit);
            whole += fromInit;
        }
        state.SetIterationTime(whole / 1000);
    }
    // Medians: the machine is shared, and one start now and then is slow for reasons of its own.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    double worst = 0;
    for (int k = 0; k < 4; k++) {
        state.counters[std::string(nameOf(kinds[k])) + "_ms"] = median(times[k]);
        if (k) worst = std::max(worst, median(times[k]) - median(times[0]));
    }
    state.counters["worst_extra_ms"] = worst;
    state.SetLabel(
        "host start to the first frame, analytics unreachable three ways against answering (target: under 50 ms more)");
}
const bench::Target OFFLINE_START("BM_OfflineStart", "worst_extra_ms < 50");
BENCHMARK(BM_OfflineStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

void BM_RemoteAdFallback(benchmark::State& state, Reach reach) {
    const fs::path script = scratch("ad.txt");
    // To the main menu, the game asks for an ad, then time runs on until the run is ended.
    std::ofstream(script) << "wait 1100\naction externalAPICall,showAd,278,540\nwait 1e9\n";
    for (auto _ : state) {
        Services services(reach);
        ChildProcess p = startHost(script, services.settings());
        const auto asked = p.waitFor("host: Loading Ad InGameAd", 30000);
        const auto shown = p.waitFor("host: Ad Loaded successfully.", 30000);
        const bool fellBack = p.arrivalOf("We will load local version") != std::nullopt;
        kill(p.pid(), SIGTERM);
        p.wait();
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

} // namespace

BENCHMARK_MAIN();
