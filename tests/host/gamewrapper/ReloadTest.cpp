// The real game module loaded, played (a game started and clicked at), shut down and loaded
// again, twenty times in one process: every load is a fresh copy that starts as the first did,
// and what the process holds (mappings, descriptors) does not grow after the first round.
#include "tests/support/HostFixture.h"

#include "runtime/storage/RecordFolder.h"
#include "tests/host/ProcessHoldings.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

namespace host::gamewrapper::test {
namespace {

class ReloadTest : public HostFixture {
protected:
    // The game state as the module dumps it.
    static nlohmann::json state(GameWrapper& w) {
        auto m = w.gameLoader()->module();
        runtime::core::Domain::Scope scope(m->domain());
        char* text = m->table().testHooks->dumpState();
        nlohmann::json j = nlohmann::json::parse(text ? text : "{}");
        if (text) m->table().testHooks->freeText(text);
        return j;
    }
};

TEST_F(ReloadTest, TwentyLoadsStartAlikeAndLeaveNothingBehind) {
    const std::string module = std::string(MW_OUT_DIR) + "/libmarshwell.so";
    // No analytics service: its client would open its connections on its own schedule.
    runtime::net::AnalyticsClient::useServiceUrlForTests("");
    nlohmann::json firstStart;
    size_t maps = 0, descriptors = 0;
    for (int round = 0; round < 20; round++) {
        runtime::testing::TempFolder records;
        runtime::storage::RecordFolder::useForTests(records.path());
        hostLog.clear();
        auto w = std::make_unique<GameWrapper>(stage(), runtime::geom::Rect{0, 0, 1024, 600},
                                               contextWith(std::make_shared<RecordingURLHandler>()));
        w->log = catchLog();
        w->loadGame(module);
        ASSERT_TRUE(runUntil([&] { return w->hasApiProxy(); })) << "round " << round;
        ASSERT_TRUE(hostLogged("0: Game API Ready:pellory.marshwell")) << "round " << round;
        // The handshake ended the loading screen in every round: nothing was left of the last.
        nlohmann::json start = state(*w);
        EXPECT_EQ(start["gameReady"], "true") << "round " << round;
        // The stage's rate when the game arrives is the host's (it keeps the last game's rate).
        start.erase("orgFrameRate");
        EXPECT_FALSE(start.contains("playedInLastRound")) << "round " << round;
        if (round == 0)
            firstStart = start;
        else
            EXPECT_EQ(start, firstStart) << "round " << round << " started differently";

        // A game played: Easy chosen, a few clicks on the first scene, its clock running.
        gameAction(*w, "setVar,playedInLastRound,1;setVar,difficultyMode,normal;startGameEasy");
        loop().advance(2000);
        for (double x : {200.0, 420.0, 640.0}) {
            stage().mouseMove(x, 300);
            stage().mouseDown(x, 300);
            stage().mouseUp(x, 300);
            runtime::clock::Loop::endOfEvent();
        }
        loop().advance(1500);
        nlohmann::json played = state(*w);
        EXPECT_EQ(played["gameRunning"], true) << "round " << round;
        w->shutdownGame();
        w.reset();
        loop().advance(0);
        ASSERT_EQ(runtime::module::ModuleLoader::pendingReleases(), 0u);
        runtime::storage::RecordFolder::reset();
        if (round == 0) {
            maps = ProcessHoldings::fileMappings();
            descriptors = ProcessHoldings::descriptors();
        } else {
            EXPECT_LE(ProcessHoldings::fileMappings(), maps) << "round " << round;
            EXPECT_LE(ProcessHoldings::descriptors(), descriptors) << "round " << round;
        }
    }
}

} // namespace
} // namespace host::gamewrapper::test
