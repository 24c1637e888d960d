#pragma once
// Downloaded bytes through the asset library, as a game downloads a picture or a sound: served
// by a real HTTP server on 127.0.0.1 (on its own thread, for the whole run), queued under a
// name, fetched, decoded and registered or refused, with frames turning until the queue is idle
// again.
#include "engine/core/AssetLibrary.h"
#include "runtime/clock/Loop.h"
#include "runtime/net/DownloadDecoder.h"
#include "runtime/net/WebClient.h"

#include "tests/fuzz/FuzzSupport.h"

#include <httplib.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace fuzz {

class DownloadHarness {
public:
    enum class Kind { PICTURE, SOUND };

    // Once per run: isolated, but the server of this run is reached directly.
    static void prepare() {
        startRun();
        ::setenv("NO_PROXY", "127.0.0.1", 1);
        ::setenv("no_proxy", "127.0.0.1", 1);
    }

    // Answers every request with the bytes of the input in hand. It keeps nothing per request,
    // so that an input leaves the memory as it found it and the fuzzer's leak check stays rare.
    DownloadHarness() {
        server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.set_content(bytes_, "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
        url_ = "http://127.0.0.1:" + std::to_string(port_) + "/asset";
    }

    // Each input starts from the fresh module the one before left.
    void download(Kind kind, std::string bytes) {
        {
            std::lock_guard lock(mutex_);
            bytes_ = std::move(bytes);
        }
        using engine::core::AssetLibrary;
        if (kind == Kind::PICTURE)
            AssetLibrary::downloadImage("fuzzed", url_);
        else
            AssetLibrary::downloadSound("fuzzed", url_);
        auto& loop = runtime::clock::Loop::instance();
        // An answer on 127.0.0.1 takes milliseconds; a download still running after some
        // thousand frames has hung.
        for (int frame = 0; AssetLibrary::runningDownload(); ++frame) {
            if (frame == 5000) std::abort();
            runtime::net::WebClient::instance().waitForActivity(25);
            runtime::net::DownloadDecoder::waitForResult(25);
            loop.nextFrame();
        }
        freshModule();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string url_;
    std::mutex mutex_;
    std::string bytes_;
};

} // namespace fuzz
