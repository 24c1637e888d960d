#pragma once
// Base of the asset tests: clean module stores, an empty asset library, a fresh loop on the
// manual clock, a recording sound backend, repeatable random numbers, and a way to run the
// loop until downloads have ended.
#include "engine/core/AssetLibrary.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Random.h"
#include "runtime/net/DownloadDecoder.h"
#include "runtime/net/WebClient.h"
#include "runtime/sound/SoundMixer.h"
#include "tests/support/CleanEngineTest.h"
#include "tests/support/PngBytes.h"
#include "tests/support/RecordingSoundBackend.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

using runtime::testing::pngBytes;

class AssetsFixture : public CleanEngineTest {
protected:
    void SetUp() override {
        CleanEngineTest::SetUp();
        runtime::sound::SoundMixer::setBackend(sounds);
    }

    // Runs frames, waiting for network activity and decoding in between, until `done` holds;
    // false after about ten seconds of real time. The manual clock moves one frame per round.
    template <class Done>
    static bool framesUntil(Done done) {
        for (int i = 0; i < 400; ++i) {
            if (done()) return true;
            runtime::net::WebClient::instance().waitForActivity(25);
            runtime::net::DownloadDecoder::waitForResult(25);
            runtime::clock::Loop::instance().nextFrame();
        }
        return done();
    }
    static bool queueDone() {
        return framesUntil([] { return runtime::core::Log::contains("Done downloading!"); });
    }
    static size_t logCount(const std::string& line) {
        auto lines = runtime::core::Log::lines();
        return size_t(std::count(lines.begin(), lines.end(), line));
    }
    // The log lines that start with `prefix`, in order.
    static std::vector<std::string> linesStartingWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : runtime::core::Log::lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    std::shared_ptr<runtime::sound::RecordingSoundBackend> sounds =
        std::make_shared<runtime::sound::RecordingSoundBackend>();
};

} // namespace engine::test
