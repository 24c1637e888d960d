// The application controller with the fixture game: focus changes once per change, the test
// console of the testing build with its log, the quit sequence of the game's request and of
// the console, and the more-games page.
#include "HostFixture.h"

#include "host/gamewrapper/SingleAppController.h"
#include "runtime/events/Event.h"
#include "runtime/module/Domain.h"

#include <gmock/gmock.h>

namespace host::gamewrapper::test {
namespace {

using ::testing::ElementsAre;

class AppControllerTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        AppShell shell;
        shell.logSink = catchLog();
        shell.exit = [this] {
            exits++;
            // What had happened by the time the application was told to exit.
            journalAtExit = fixtureLines();
            moduleAliveAtExit = moduleDomain && runtime::module::Domain::isAlive(moduleDomain);
        };
        BuildSettings settings;
        settings.moreGamesURL = "https://www.pellory-games.example/selector/nook/index.html";
        controller = std::make_unique<SingleAppController>(stage(), runtime::geom::Rect{0, 0, 1024, 600},
                                                           AppContext::DesktopContext(settings), shell, MW_GAME_FIXTURE);
        ASSERT_TRUE(runUntil([&] { return controller->gameWrapper().hasApiProxy(); }));
        moduleDomain = controller->gameWrapper().gameLoader()->module()->domain();
    }
    void TearDown() override {
        controller.reset();
        HostFixture::TearDown();
    }
    // The notifications the game has heard.
    static std::vector<std::string> heard() {
        std::vector<std::string> out;
        for (const auto& l : fixtureLines())
            if (l.rfind("message ", 0) == 0) out.push_back(l.substr(8, l.find('/') - 8));
        return out;
    }
    void focus(bool active) {
        stage().activationChanged(active);
        runtime::clock::Loop::endOfEvent();
    }

    std::unique_ptr<SingleAppController> controller;
    runtime::module::DomainId moduleDomain = 0;
    int exits = 0;
    std::vector<std::string> journalAtExit;
    bool moduleAliveAtExit = true;
};

TEST_F(AppControllerTest, FocusIsSentOncePerChange) {
    focus(true); // the first activation: the application was active already
    EXPECT_TRUE(heard().empty());
    focus(false);
    focus(false);
    EXPECT_THAT(heard(), ElementsAre("plwGamePausing"));
    EXPECT_FALSE(controller->isStageActive());
    focus(true);
    focus(true);
    EXPECT_THAT(heard(), ElementsAre("plwGamePausing", "plwGameResumed"));
    EXPECT_TRUE(controller->isStageActive());
}

TEST_F(AppControllerTest, TestingBuildHasTheConsoleWhoseLogIsTheHostsAndWhosePauseAlwaysSends) {
    ASSERT_NE(controller->harness(), nullptr);
    std::vector<std::string> labels;
    for (const auto& c : controller->harness()->commands()) labels.push_back(c->getLabel());
    EXPECT_THAT(labels, ElementsAre("Pause", "Resume", "Quit", "Test"));
    EXPECT_TRUE(hostLogged("0: Init Container."));
    EXPECT_TRUE(hostLogged("0: Game API Ready:pellory.fixture"));
    controller->log("from the controller", 2);
    EXPECT_EQ(hostLog.back(), "2: from the controller");
    // The console's Pause and Resume send at every press, whatever the focus, and change it not.
    controller->harness()->commands()[0]->execute();
    controller->harness()->commands()[0]->execute();
    controller->harness()->commands()[1]->execute();
    EXPECT_THAT(heard(), ElementsAre("plwGamePausing", "plwGamePausing", "plwGameResumed"));
    EXPECT_TRUE(controller->isStageActive());
    controller->harness()->commands()[3]->execute();
}

TEST_F(AppControllerTest, StoreBuildsHaveNoConsoleAndNoLog) {
    controller.reset();
    AppShell shell;
    shell.logSink = catchLog();
    hostLog.clear();
    SingleAppController store(stage(), runtime::geom::Rect{0, 0, 1024, 600}, AppContext::AmazonContext(BuildSettings{}),
                              shell, MW_GAME_FIXTURE);
    ASSERT_TRUE(runUntil([&] { return store.gameWrapper().hasApiProxy(); }));
    EXPECT_EQ(store.harness(), nullptr);
    EXPECT_TRUE(hostLog.empty());
}

TEST_F(AppControllerTest, GamesQuitRequestNotifiesDisposesUnloadsThenExits) {
    gameAction(controller->gameWrapper(), "send plRequestQuitGame");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(journalAtExit, (std::vector<std::string>{"containerReady", "message plwGameQuitting/0", "dispose"}));
    EXPECT_FALSE(moduleAliveAtExit) << "the module is unloaded before the exit";
    EXPECT_TRUE(hostLogged("0: Game Quit."));
    EXPECT_EQ(stage().numChildren(), 0u);
    // The module's code goes only after its call has returned, on the loop's next turn.
    EXPECT_EQ(runtime::module::ModuleLoader::pendingReleases(), 1u);
    loop().advance(0);
    EXPECT_EQ(runtime::module::ModuleLoader::pendingReleases(), 0u);
}

TEST_F(AppControllerTest, ConsolesQuitEndsTheGameAndLeavesTheApplicationRunning) {
    controller->harness()->commands()[2]->execute();
    EXPECT_EQ(exits, 0);
    EXPECT_THAT(heard(), ElementsAre("plwGameQuitting"));
    EXPECT_FALSE(runtime::module::Domain::isAlive(moduleDomain));
    EXPECT_FALSE(controller->gameWrapper().gameLoader());
}

TEST_F(AppControllerTest, RequestsThatChangeNothingInTheController) {
    for (const char* command : {"send plRequestPauseGame", "send plRequestResumeGame", "send plGameReady 0"})
        gameAction(controller->gameWrapper(), command);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(controller->moreGamesShim(), nullptr);
    EXPECT_TRUE(controller->isStageActive());
}

TEST_F(AppControllerTest, MoreGamesPageIsShownOnTopAndItsCloseTellsTheGame) {
    gameAction(controller->gameWrapper(), "send plRequestShowMoreGames");
    ASSERT_NE(controller->moreGamesShim(), nullptr);
    // Made during the game's call, it is the host's: it does not go when the game unloads.
    EXPECT_EQ(controller->moreGamesShim()->domain(), runtime::module::HOST_DOMAIN);
    EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1).get(), controller->moreGamesShim());
    EXPECT_TRUE(runtime::core::Log::contains("MoreGamesShim: the more-games page https://www.pellory-games.example/selector/nook/index.html is not "
                                                  "built yet; nothing is shown"));
    EXPECT_THAT(heard(), ElementsAre("plwMoreGamesShowing"));
    controller->moreGamesShim()->closeCommand()->execute();
    EXPECT_EQ(controller->moreGamesShim(), nullptr);
    EXPECT_EQ(stage().numChildren(), 1u);
    EXPECT_THAT(heard(), ElementsAre("plwMoreGamesShowing", "plwMoreGamesDismissed"));
}

} // namespace
} // namespace host::gamewrapper::test
