// The entry of the testing build: the stage unscaled, the build's analytics visit with the
// values of its settings, and a controller that loads the game by itself.
#include "tests/support/HostFixture.h"

#include "host/gamewrapper/Main.h"
#include "host/gamewrapper/StoreBuild.h"
#include "tests/support/LoopbackServer.h"

namespace host::gamewrapper::test {
namespace {

class MainTest : public HostFixture {};

TEST_F(MainTest, EntryStartsTheBuildsVisitAndAControllerThatLoadsTheGame) {
    runtime::testing::LoopbackServer server;
    runtime::net::AnalyticsClient::useServiceUrlForTests(server.url("/collect"));
    BuildSettings settings;
    settings.analytics = {6102, "00000000000000aa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                          "https://desktop.pellory-games.example/"};
    BuildSettings::useForTests(settings);
    AppShell shell;
    shell.logSink = catchLog();
    Main::main(shell, MW_GAME_FIXTURE);
    EXPECT_EQ(StoreBuild::platform(), PlatformType::DESKTOP);
    EXPECT_EQ(stage().scaleMode(), runtime::display::StageScaleMode::NO_SCALE);
    ASSERT_NE(Main::appController(), nullptr);
    EXPECT_EQ(Main::appController()->context().platform, PlatformType::DESKTOP);
    EXPECT_NE(Main::appController()->harness(), nullptr);
    ASSERT_TRUE(runUntil([] { return Main::appController()->gameWrapper().hasApiProxy(); }));
    runtime::net::AnalyticsClient::instance().flush();
    ASSERT_TRUE(runtime::testing::turnUntil([] { return !runtime::net::AnalyticsClient::instance().sending(); }));
    ASSERT_GE(server.count(), 1u);
    auto body = nlohmann::json::parse(server.received()[0].body);
    EXPECT_EQ(body["visit"], nlohmann::json({{"game", 6102},
                                             {"guid", "00000000000000aa"},
                                             {"source", "https://desktop.pellory-games.example/"}}));
    EXPECT_EQ(server.received()[0].header("X-Api-Key"), "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
    // The key goes to the service only, never into either log.
    for (const auto& l : hostLog) EXPECT_EQ(l.find("bbbbbbbbbbbbbbbb"), std::string::npos) << l;
    for (const auto& l : runtime::core::Log::lines()) EXPECT_EQ(l.find("bbbbbbbbbbbbbbbb"), std::string::npos) << l;
    Main::reset();
}

} // namespace
} // namespace host::gamewrapper::test
