// The application controller with the fixture game: focus changes once per change, the test
// console of the testing build with its log and its buttons (in a window that nothing shows),
// the quit sequence of the game's request and of the console, and the more-games page with the
// web view double, which cannot load.
#include "tests/support/HostFixture.h"

#include "host/gamewrapper/SingleAppController.h"
#include "runtime/core/Domain.h"
#include "runtime/events/Event.h"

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
        shell.makeWindow = [](const ui::NativeWindowOptions& o) { return std::make_unique<ui::NativeWindow>(o); };
        shell.exit = [this] {
            exits++;
            // What had happened by the time the application was told to exit.
            journalAtExit = fixtureLines();
            moduleAliveAtExit = moduleDomain && runtime::core::Domain::isAlive(moduleDomain);
        };
        BuildSettings settings;
        settings.moreGamesURL = "https://www.pellory-games.example/selector/nook/index.html";
        controller =
            std::make_unique<SingleAppController>(stage(), runtime::geom::Rect{0, 0, 1024, 600},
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
    static void clickOn(runtime::display::Stage& s, const runtime::display::DisplayObject& o) {
        auto r = o.getBounds(nullptr);
        s.mouseDown(r.x + r.width / 2, r.y + r.height / 2);
        s.mouseUp(r.x + r.width / 2, r.y + r.height / 2);
        runtime::clock::Loop::endOfEvent();
    }
    // A click on the console's button of that label.
    void clickConsole(const std::string& label) {
        TestHarness* h = controller->harness();
        ASSERT_TRUE(h && h->winConsole() && h->buttonLayout());
        for (const auto& b : h->buttonLayout()->buttons())
            if (b->cmd()->getLabel() == label) return clickOn(h->winConsole()->stage(), *b);
        FAIL() << "no button " << label;
    }

    std::unique_ptr<SingleAppController> controller;
    runtime::core::DomainId moduleDomain = 0;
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
    EXPECT_FALSE(runtime::core::Domain::isAlive(moduleDomain));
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

TEST_F(AppControllerTest, ConsolesPauseClickedSendsPausingWhileTheApplicationHasTheFocus) {
    ASSERT_TRUE(controller->isStageActive());
    clickConsole("Pause");
    clickConsole("Resume");
    clickConsole("Pause");
    EXPECT_THAT(heard(), ElementsAre("plwGamePausing", "plwGameResumed", "plwGamePausing"));
    EXPECT_TRUE(controller->isStageActive());
    // The log shows in the console's window.
    const auto& log = *controller->harness()->txtConsole();
    EXPECT_EQ(log.lineText(0), "[PL Test Shim Start]");
    EXPECT_EQ(log.lineText(1), "Init Container.");
}

TEST_F(AppControllerTest, ConsolesQuitClickedEndsTheGameAndLeavesTheApplicationWithAnEmptyWindow) {
    clickConsole("Quit");
    EXPECT_THAT(heard(), ElementsAre("plwGameQuitting"));
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(runtime::core::Domain::isAlive(moduleDomain));
    EXPECT_EQ(stage().numChildren(), 0u) << "an empty window";
    loop().advance(100);
    stage().render();
    cairo_surface_flush(stage().surface());
    auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(stage().surface()));
    for (int i = 0; i < 1024 * 600; i += 997) ASSERT_EQ(px[i], px[0]) << "one colour, nothing drawn";
    // The console lives on, and a second Quit does nothing.
    clickConsole("Quit");
    EXPECT_THAT(heard(), ElementsAre("plwGameQuitting"));
    EXPECT_EQ(controller->harness()->txtConsole()->lineText(controller->harness()->txtConsole()->numLines() - 1),
              "shutting down game");
}

TEST_F(AppControllerTest, MoreGamesPageIsShownOnTopOnceAndItsCloseTellsTheGame) {
    gameAction(controller->gameWrapper(), "send plRequestShowMoreGames");
    ASSERT_NE(controller->moreGamesShim(), nullptr);
    MoreGamesShim* page = controller->moreGamesShim();
    // Made during the game's call, it is the host's: it does not go when the game unloads.
    EXPECT_EQ(page->domain(), runtime::core::HOST_DOMAIN);
    EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1).get(), page);
    EXPECT_EQ(page->remoteURL(), "https://www.pellory-games.example/selector/nook/index.html");
    EXPECT_THAT(heard(), ElementsAre("plwMoreGamesShowing"));
    // Without a network the page says so.
    loop().advance(0);
    EXPECT_EQ(page->txtStatus()->text(), MoreGamesShim::OFFLINE_TEXT);
    // Asked again while it is shown: nothing changes and the game hears nothing.
    gameAction(controller->gameWrapper(), "send plRequestShowMoreGames");
    EXPECT_EQ(controller->moreGamesShim(), page);
    EXPECT_THAT(heard(), ElementsAre("plwMoreGamesShowing"));
    EXPECT_TRUE(hostLogged("0: More games are shown already; the request is ignored"));

    clickOn(stage(), *page->closeButton());
    EXPECT_EQ(controller->moreGamesShim(), nullptr);
    EXPECT_EQ(stage().numChildren(), 1u);
    EXPECT_THAT(heard(), ElementsAre("plwMoreGamesShowing", "plwMoreGamesDismissed"));
    // Shown again after it was closed.
    gameAction(controller->gameWrapper(), "send plRequestShowMoreGames");
    EXPECT_NE(controller->moreGamesShim(), nullptr);
    EXPECT_THAT(heard(), ElementsAre("plwMoreGamesShowing", "plwMoreGamesDismissed", "plwMoreGamesShowing"));
}

TEST_F(AppControllerTest, ShutdownTakesTheMoreGamesPageWithIt) {
    gameAction(controller->gameWrapper(), "send plRequestShowMoreGames");
    ASSERT_NE(controller->moreGamesShim(), nullptr);
    ASSERT_NE(controller->moreGamesShim()->webView(), nullptr);
    controller->quitGame();
    EXPECT_EQ(stage().numChildren(), 0u);
    EXPECT_EQ(controller->moreGamesShim()->webView(), nullptr) << "released with the page";
    loop().advance(10); // the double's failure, had it not gone, would come now
}

} // namespace
} // namespace host::gamewrapper::test
