// The start of the game module: the loading screen's creation and arrival steps in their
// order, loading progress, each skip mode, the hand-over, host detection and fitting.
#include "tests/game/StartupFixture.h"

#include "engine/SoundManager.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/DataXML.h"
#include "engine/externalAPIs/ExternalTabletAPI.h"
#include "game/Main.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestNames.h"

namespace game::test {

using engine::GameState;
using engine::GameValue;
using engine::core::ActionManager;
using engine::core::AssetLibrary;
using runtime::clock::Loop;

// An external interface that writes every event it receives to the log, so that the events
// can be checked in order with the other start-up steps. attach() puts one first in the list
// of the next manager made, as soon as that manager announces itself: "initGame" follows at once.
class EventRecorder : public engine::externalAPIs::ExternalAPIBase {
public:
    EventRecorder() : ExternalAPIBase(nullptr) {}
    // The whole event becomes one log line: the name, then each argument's describe() text after a
    // blank. An initGame event with one empty text argument is logged as: recorded event initGame
    // "".
    void doAction(const std::string& name, const std::vector<engine::externalAPIs::EventArgument>& args) override {
        std::string line = "recorded event " + name;
        for (const auto& a : args) line += " " + a.describe();
        runtime::core::Log::write(line);
    }
    // Call this before start(): the sink acts while the manager writes its "external api created"
    // line, so one added later misses that moment. It runs inside the log write, and by then
    // REFERENCE already points at the new manager. Being added there puts the recorder ahead of
    // the tablet adapter in APIList().
    static void attach() {
        runtime::core::Log::addSink([](const std::string& line) {
            // The comparison is with the whole line, so a reworded announcement would attach no
            // recorder, and the tests that look for "recorded event" lines would fail.
            if (line == "external api created" && engine::ExternalAPIManager::REFERENCE)
                engine::ExternalAPIManager::REFERENCE->addAPI(std::make_shared<EventRecorder>());
        });
    }
};

// A loading-screen menu whose enter and exit actions leave their mark in the game state.
const std::string PRELOADER_MENU = "<menu id=\"preloader\"><enterAction action=\"setVar,preloaderMenu,shown\"/>"
                                   "<exitAction action=\"setVar,preloaderMenu,gone\"/></menu>";

TEST_F(StartupFixture, CreationPreparesStateAndWaitsForTheStage) {
    // With false, start() creates the loading screen but leaves it off the stage, so everything
    // checked below comes from creation alone and nothing from arrival.
    Preloader& p = start(document(apiBased()), false);
    EXPECT_TRUE(logHasInOrder({"**PRELOADER INIT ** "}));
    EXPECT_NE(AssetLibrary::getBitmap("preloader.jpg"), nullptr);
    EXPECT_NE(AssetLibrary::getMovieClip("plLogo.swf"), nullptr);
    EXPECT_EQ(p.numChildren(), 2u);
    EXPECT_EQ(p.getChildAt(0), p.baseLayer());
    EXPECT_EQ(p.getChildAt(1), p.overlayLayer());
    // REFERENCE is filled on arrival, as the next test shows, so code that runs during creation
    // cannot reach the loading screen through it.
    EXPECT_EQ(Preloader::REFERENCE, nullptr);
    EXPECT_EQ(p.gameData().first_child(), pugi::xml_node()); // still the empty document
    EXPECT_EQ(text("gameName"), "marshwell game");
    EXPECT_EQ(text("controlMode"), "mouse");
    // "assetsReady" is written by the arrival steps; finding it here would mean that they ran
    // without a stage.
    EXPECT_FALSE(runtime::core::Log::contains("assetsReady"));
    // "continue" exists from creation on; no default handler yet.
    ActionManager::doAction("recordStat,x");
    EXPECT_TRUE(runtime::core::Log::contains("Unhandled action: recordStat"));
    EXPECT_FALSE(runtime::core::Log::contains("Passing to the default handler:"));
}

TEST_F(StartupFixture, ArrivalRunsItsStepsInOrder) {
    EventRecorder::attach();
    Preloader& p = start(document(apiBased(), "", "<gameVar varName=\"toggleNext\" varValue=\"5\"/>"));
    EXPECT_EQ(Preloader::REFERENCE, &p);
    // The addresses are compared, not the contents: after arrival gameData() gives out the shared
    // configuration document itself, where before it gave an empty one.
    EXPECT_EQ(&p.gameData(), &engine::core::DataXML::xml());
    EXPECT_EQ(GameState::getNumber("nativeGameWidth"), 1024);
    EXPECT_EQ(GameState::getNumber("nativeGameHeight"), 600);
    EXPECT_EQ(text("menuAppend"), "");
    EXPECT_EQ(text("toggleNext"), "5");
    // The configuration sets no orgFrameRate here, so the variable takes the stage's own rate.
    // FrameRateComesFromAGameVariable covers the other direction, where a configured value changes
    // the stage.
    EXPECT_EQ(GameState::getNumber("orgFrameRate"), stage().frameRate());
    ASSERT_NE(engine::StatsManager::REFERENCE, nullptr);
    EXPECT_FALSE(engine::StatsManager::REFERENCE->enabled());
    // The order matters as much as the presence: the manager is announced, the game id is logged,
    // adapters hear "initGame", and the assets are reported ready after that.
    EXPECT_TRUE(logHasInOrder({
        "external api created",
        "gameID:pellory.marshwell game",
        "recorded event initGame \"\"",
        "assetsReady",
    }));
    // The loading screen's manager shows "preloader" (an empty screen: this configuration has none).
    auto* menus = dynamic_cast<engine::menu::MenuScreenManager*>(p.baseLayer()->getChildAt(0).get());
    // An assertion and not an expectation, because a failed cast gives null and the lines below
    // use the pointer.
    ASSERT_NE(menus, nullptr);
    EXPECT_TRUE(menus->visible());
    EXPECT_EQ(menus->currentMenuName(), "preloader");
    EXPECT_TRUE(menus->currentMenu()->active());
    EXPECT_EQ(stage().scaleMode(), runtime::display::StageScaleMode::NO_SCALE);
    EXPECT_EQ(stage().align(), runtime::display::StageAlign::TOP_LEFT);
    ASSERT_NE(p.externalAPI(), nullptr);
    ASSERT_EQ(p.externalAPI()->APIList().size(), 2u); // the recorder, then the tablet adapter
    EXPECT_NE(dynamic_cast<engine::externalAPIs::ExternalTabletAPI*>(p.externalAPI()->APIList()[1].get()), nullptr);
}

TEST_F(StartupFixture, ApiBasedWaitsForContinueThenHandsOverOnce) {
    EventRecorder::attach();
    Preloader& p = start(document(apiBased(), PRELOADER_MENU));
    EXPECT_EQ(text("preloaderMenu"), "shown");
    // One frame is enough for loading to be found complete. With "apiBased" that sets gameLoaded()
    // and loadingPercent but creates no main object; the hand-over is left to "continue".
    Loop::instance().nextFrame();
    EXPECT_TRUE(p.gameLoaded());
    EXPECT_EQ(text("gameReady"), "false");
    EXPECT_TRUE(GameState::get("loadingPercent").looseEquals(GameValue(1.0)));
    EXPECT_TRUE(runtime::core::Log::contains("gameIsLoaded:"));
    EXPECT_EQ(p.mainObject(), nullptr);

    ActionManager::doAction("continue");
    EXPECT_EQ(text("gameReady"), "true");
    ASSERT_NE(p.mainObject(), nullptr);
    EXPECT_NE(dynamic_cast<Main*>(p.mainObject().get()), nullptr);
    // Exactly one child shows that the menu manager was taken off the layer and not merely covered
    // by the main object.
    EXPECT_EQ(p.baseLayer()->numChildren(), 1u); // the menu manager went, the main object came
    EXPECT_EQ(p.baseLayer()->getChildAt(0), p.mainObject());
    EXPECT_EQ(text("preloaderMenu"), "gone"); // disposed at the hand-over
    EXPECT_TRUE(logHasInOrder({
        "recorded event initGame \"\"",
        "recorded event gameDoneLoading \"undefined\"",
        "DifferenceGame: the first menu is \"root\"",
    }));
    ASSERT_NE(engine::DifferenceGame::REFERENCE, nullptr);
    EXPECT_EQ(engine::DifferenceGame::REFERENCE->menuScreenManager->currentMenuName(), "root");
    EXPECT_NE(engine::GameInterface::REFERENCE, nullptr);
    EXPECT_NE(AssetLibrary::getDataArray("images"), nullptr);
    EXPECT_NE(engine::SoundManager::REFERENCE, nullptr);
    ASSERT_NE(engine::DifferenceGame::REFERENCE, nullptr);
    // The game fades in: it is fully transparent right after the hand-over and has reached full
    // opacity once 1100 ms of loop time have passed.
    EXPECT_EQ(engine::DifferenceGame::REFERENCE->alpha(), 0);
    Loop::instance().advance(1100);
    EXPECT_EQ(engine::DifferenceGame::REFERENCE->alpha(), 1);

    // From now on "continue" does nothing at all, and a second start-up only sets gameReady.
    runtime::core::Log::clear();
    ActionManager::doAction("continue");
    // The log was emptied just before, so this also rules out an "Unhandled action" line: a late
    // "continue" is not even reported.
    EXPECT_TRUE(runtime::core::Log::lines().empty());
    // gameReady is already "true" after the hand-over. It is put back to "false" so that the one
    // thing a second startup() does can be seen.
    GameState::set("gameReady", "false");
    // This holds on to the first main object. If startup() replaced it, the new one could not be
    // given the same address, so the comparison below cannot pass by accident.
    auto main = p.mainObject();
    p.startup();
    EXPECT_EQ(text("gameReady"), "true");
    EXPECT_EQ(p.mainObject(), main);
}

// One skip mode and what it should do when loading completes: skip is the skipPreloader element,
// gameVars holds the gameVar elements the mode may read, and name becomes the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct SkipCase {
    const char* name;
    std::string skip;
    std::string gameVars;
    bool startsAtCompletion;
};
// GoogleTest finds this by its name and prints the case's name in messages; without it the struct
// would be shown as raw bytes.
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkipModeTest : public StartupFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipModeTest, CompletionStartsTheGameOnlyWhenTheModeSaysSo) {
    const SkipCase& c = GetParam();
    Preloader& p = start(document(c.skip, "", c.gameVars));
    Loop::instance().nextFrame();
    EXPECT_TRUE(p.gameLoaded());
    EXPECT_EQ(p.mainObject() != nullptr, c.startsAtCompletion);
    // gameReady does not tell whether the game started. It stays "false" only in the "apiBased"
    // mode that is still waiting; for "variableOther", "domainBlank" and "unknown" it is "true"
    // although no main object exists.
    EXPECT_EQ(text("gameReady"),
              c.startsAtCompletion || c.skip.find("apiBased") == std::string::npos ? "true" : "false");
}

// Matching is exact. The variable must hold the text "true", so "yes" waits. Domain lists are
// split at commas and not trimmed: "a.com, b.com" gives "a.com" and " b.com", and the latter is
// not the host "b.com". A trailing comma, as in "a.com,", adds an empty entry that matches an
// empty host. An unknown mode waits like "apiBased".
INSTANTIATE_TEST_SUITE_P(
    Modes, SkipModeTest,
    ::testing::Values(
        SkipCase{"autoTrue", "<skipPreloader autoSkip=\"true\"/>", "", true},
        SkipCase{"apiBased", "<skipPreloader autoSkip=\"apiBased\"/>", "", false},
        SkipCase{"variableText", "<skipPreloader autoSkip=\"variableBased\" varName=\"go\"/>",
                 "<gameVar varName=\"go\" varValue=\"true\"/>", true},
        SkipCase{"variableOther", "<skipPreloader autoSkip=\"variableBased\" varName=\"go\"/>",
                 "<gameVar varName=\"go\" varValue=\"yes\"/>", false},
        // The host of a file:// address is the empty text.
        SkipCase{"domainEmptyHost", "<skipPreloader autoSkip=\"domainBased\" skipOnDomains=\"a.com,\"/>", "", true},
        SkipCase{"domainBlank", "<skipPreloader autoSkip=\"domainBased\" skipOnDomains=\"a.com, b.com\"/>",
                 "<gameVar varName=\"host\" varValue=\"b.com\"/>", false},
        SkipCase{"domainMatch", "<skipPreloader autoSkip=\"domainBased\" skipOnDomains=\"a.com,b.com\"/>",
                 "<gameVar varName=\"host\" varValue=\"b.com\"/>", true},
        SkipCase{"unknown", "<skipPreloader autoSkip=\"later\"/>", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupFixture, VariableBasedIgnoresABooleanTrue) {
    // The screen is created but kept off the stage, so that the variable can be toggled before
    // arrival and before the frame in which the skip mode is judged.
    Preloader& p = start(document("<skipPreloader autoSkip=\"variableBased\" varName=\"go\"/>"), false);
    ActionManager::doAction("toggleVar,go"); // an added name holds the Boolean true
    stage().addChild(preloader_);
    Loop::instance().nextFrame();
    EXPECT_TRUE(p.gameLoaded());
    // The mode compares with the text "true" and does not convert, so the Boolean true that
    // "toggleVar" stores is no match, while a configured varValue="true" is.
    EXPECT_EQ(p.mainObject(), nullptr);
}

TEST_F(StartupFixture, MissingSkipPreloaderIsLoggedAndWaits) {
    Preloader& p = start(document(""));
    Loop::instance().nextFrame();
    EXPECT_TRUE(runtime::core::Log::contains(
        "skipPreloader is undefined... and that is not allowed.  See gameIsLoaded() in Preloader!"));
    // Without the element the screen falls back to waiting. That is not a dead end, since
    // "continue" still hands over below.
    EXPECT_EQ(p.mainObject(), nullptr);
    ActionManager::doAction("continue");
    EXPECT_NE(p.mainObject(), nullptr);
}

TEST_F(StartupFixture, DomainActionsCompareWithTheHostAfterTheGameVariables) {
    std::string actions = "<domainActions>"
                          "<domainAction domain=\"x.org,site.com\" action=\"setVar,hit1,yes\"/>"
                          "<domainAction domain=\"other.com\" action=\"setVar,hit2,yes\"/>"
                          "<domainAction domain=\"site.com\" action=\"showMenu,credits\"/>"
                          "</domainActions>";
    // The host comes from a configured game variable here, so these actions can only match if the
    // variables are read before the domain actions run.
    start(document(apiBased(), actions, "<gameVar varName=\"host\" varValue=\"site.com\"/>"));
    // "x.org,site.com" is a list, and its second entry matches the host. hit2 below stays absent
    // because "other.com" is not the host, so its action never ran.
    EXPECT_EQ(text("hit1"), "yes");
    EXPECT_TRUE(GameState::get("hit2").isAbsent());
    // Only "setVar", "toggleVar" and "continue" exist then, and no default handler.
    EXPECT_TRUE(runtime::core::Log::contains("Unhandled action: showMenu"));
    EXPECT_FALSE(runtime::core::Log::contains("Passing to the default handler:"));
}

TEST_F(StartupFixture, ContinueAsADomainActionStartsAfterTheMenusAreDrawn) {
    std::string actions = "<domainActions><domainAction domain=\"\" action=\"continue\"/></domainActions>";
    // The empty domain matches the empty host of the fixture's address, so "continue" runs during
    // arrival itself; the test runs no frame of its own before it finds the main object.
    Preloader& p = start(document(apiBased(), actions + PRELOADER_MENU));
    ASSERT_NE(p.mainObject(), nullptr);
    EXPECT_EQ(text("preloaderMenu"), "gone"); // shown, then disposed at the hand-over
    EXPECT_TRUE(logHasInOrder({"assetsReady"}));
    EXPECT_NE(AssetLibrary::getDataArray("images"), nullptr);
}

TEST_F(StartupFixture, AFailingStartUpActionIsLoggedAndStartUpGoesOn) {
    // Each case pairs one action that fails with a later one that sets "after". "setVar" needs a
    // name and a value, so "setVar,lonely" is one argument short; "toggleVar" takes one name, so
    // "toggleVar,a,b" is one too many. The third case puts the failure into the menu's enter
    // action instead.
    struct Case {
        const char* name;
        std::string extra;
        const char* logged;
    } cases[] = {
        {"domainActionWithTooFewArguments",
         "<domainActions><domainAction domain=\"\" action=\"setVar,lonely\"/>"
         "<domainAction domain=\"\" action=\"setVar,after,ran\"/></domainActions>",
         "Preloader: the domain action \"setVar,lonely\" failed: "},
        {"domainActionWithTooManyArguments",
         "<domainActions><domainAction domain=\"\" action=\"toggleVar,a,b\"/>"
         "<domainAction domain=\"\" action=\"setVar,after,ran\"/></domainActions>",
         "Preloader: the domain action \"toggleVar,a,b\" failed: "},
        {"failingEnterActionOfThePreloaderMenu",
         "<menu id=\"preloader\"><enterAction action=\"setVar,lonely\"/></menu>"
         "<domainActions><domainAction domain=\"\" action=\"setVar,after,ran\"/></domainActions>",
         "Preloader: the menu \"preloader\" failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture sets up once for the whole test, so each round makes its own fresh start.
        // The previous loading screen is let go first, so that it does not live on into the reset
        // module.
        preloader_.reset();
        engine::resetForTests();
        stage().setOwnerURL("file:///usr/bin/host"); // host "": every domain list above matches
        // A pointer, because start() returns a reference, and one declared inside the assertion
        // would not be visible after it.
        Preloader* p = nullptr;
        ASSERT_NO_THROW(p = &start(document(apiBased(), c.extra)));
        // Only the beginning is compared: the text of the error follows "failed: " on the same
        // line.
        EXPECT_FALSE(linesStartingWith(c.logged).empty());
        EXPECT_EQ(text("after"), "ran");
        EXPECT_TRUE(logHasInOrder({"external api created", "assetsReady"}));
        // "continue" still ends the loading screen.
        ActionManager::doAction("continue");
        EXPECT_NE(p->mainObject(), nullptr);
    }
}

TEST_F(StartupFixture, AFailingExitActionOfThePreloaderMenuStillHandsOver) {
    Preloader& p = start(document(apiBased(), "<menu id=\"preloader\"><exitAction action=\"setVar,lonely\"/></menu>"));
    // The exit action runs as the menu is disposed during the hand-over, so its error is raised in
    // the middle of startup(). The checks below show that the old menu still goes and the main
    // object still arrives.
    ActionManager::doAction("continue");
    EXPECT_FALSE(linesStartingWith("Preloader: leaving the menu \"preloader\" failed: ").empty());
    ASSERT_NE(p.mainObject(), nullptr);
    EXPECT_EQ(p.baseLayer()->numChildren(), 1u);
    EXPECT_EQ(p.baseLayer()->getChildAt(0), p.mainObject());
    // "continue" is gone.
    runtime::core::Log::clear();
    ActionManager::doAction("continue");
    EXPECT_TRUE(runtime::core::Log::lines().empty());
}

TEST_F(StartupFixture, FrameRateComesFromAGameVariable) {
    start(document(apiBased(), "", "<gameVar varName=\"orgFrameRate\" varValue=\"20\"/>"));
    // The configured "20" wins over the stage's own rate and is applied to the stage, not just
    // kept as a variable.
    EXPECT_EQ(stage().frameRate(), 20);
}

TEST_F(StartupFixture, RefusedStageSettingsAreLoggedAndStartUpGoesOn) {
    engine::core::DataXML::setSource(document(apiBased()));
    // The refusal has to be in force before addChild, because the stage is set up on arrival.
    stage().setRefuseSettings(true);
    preloader_ = std::make_shared<Preloader>();
    stage().addChild(preloader_);
    EXPECT_TRUE(logHasInOrder({"don't have access to stage", "assetsReady"}));
    // No resize listener was added, so switching the fitting back on fits nothing.
    GameState::set("allowResize", true);
    stage().resize(2048, 1200);
    EXPECT_FALSE(runtime::core::Log::contains("stage width:2048"));
}

struct HostCase {
    const char* url;
    const char* host; // null: left unset
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.url; }

class HostDetectionTest : public StartupFixture, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostDetectionTest, HostIsTheLastTwoLabelsWithoutThePort) {
    // The address must be set before start(), which reads the host from it.
    stage().setOwnerURL(GetParam().url);
    start(document(apiBased()));
    if (GetParam().host)
        EXPECT_EQ(text("host"), GetParam().host);
    else
        EXPECT_TRUE(GameState::get("host").isNoValue());
}

INSTANTIATE_TEST_SUITE_P(Addresses, HostDetectionTest,
                         ::testing::Values(HostCase{"https://games.site.com:8080/play/game.swf", "site.com"},
                                           HostCase{"http://10.0.0.5/x", "0.5"},
                                           HostCase{"http://localhost:81/x", "localhost"},
                                           HostCase{"file:///usr/bin/host", ""}, HostCase{"nohost", nullptr}),
                         [](const auto& info) { return testnames::readableName(info.param.url); });

TEST_F(StartupFixture, TheTabletAdapterLeavesThePlacementToTheHost) {
    Preloader& p = start(document(apiBased()));
    // Starting up with the tablet adapter leaves allowResize false, which is why the tests of the
    // fitting switch it on again after start().
    EXPECT_FALSE(GameState::get("allowResize").toBoolean());
    stage().resize(2048, 1400);
    EXPECT_DOUBLE_EQ(p.scaleX(), 1);
    EXPECT_FALSE(runtime::core::Log::contains("stage width:2048"));
}

TEST_F(StartupFixture, SizeGameFitsAndCentresWhileResizeIsAllowed) {
    Preloader& p = start(document(apiBased()));
    // Any text set by "setVar" switches the fitting back on.
    engine::core::ActionManager::doAction("setVar,allowResize,yes");
    // The design size is 1024 by 600, so the stage allows 2048/1024 = 2 across and 1400/600 = 2.33
    // down, and the smaller factor is used. The game is then 2048 by 1200, which leaves nothing at
    // the sides and 200 in height, half of it above: y is 100.
    stage().resize(2048, 1400);
    EXPECT_DOUBLE_EQ(p.scaleX(), 2);
    EXPECT_DOUBLE_EQ(p.x(), 0);
    EXPECT_DOUBLE_EQ(p.y(), 100);
    EXPECT_TRUE(runtime::core::Log::contains("smallest percent:2"));
    GameState::set("allowResize", false);
    stage().resize(1024, 600);
    // This stage size would give a scale of 1; the 2 still standing shows that nothing was fitted.
    EXPECT_DOUBLE_EQ(p.scaleX(), 2);
}

TEST_F(StartupFixture, SizeGameWithASecondDesignSizePicksTheNearerRatio) {
    Preloader& p =
        start(document(apiBased() + "<gameSize2 nativeWidth=\"600\" nativeHeight=\"600\" menuAppend=\"sq_\"/>"));
    EXPECT_EQ(text("menuAppend"), "");
    GameState::set("allowResize", true);
    // The stage's ratio is 1. The first design size has 1024/600 = 1.71 and the second 600/600 =
    // 1, so the second is chosen. Its size and its menuAppend replace the first one's in the game
    // variables, and the scale becomes 700/600.
    stage().resize(700, 700);
    EXPECT_EQ(text("menuAppend"), "sq_");
    EXPECT_EQ(GameState::getNumber("nativeGameWidth"), 600);
    EXPECT_NEAR(p.scaleX(), 700.0 / 600, 1e-12);
}

TEST_F(StartupFixture, MissingDesignSizeIsNotFitted) {
    // The document is written out in full because the one from document() carries a design size.
    engine::core::DataXML::setSource("<difGame><config><skipPreloader autoSkip=\"apiBased\"/></config></difGame>");
    preloader_ = std::make_shared<Preloader>();
    stage().addChild(preloader_);
    GameState::set("allowResize", true);
    stage().resize(2048, 1400);
    EXPECT_TRUE(runtime::core::Log::contains("sizeGame: no design size in the configuration, the game is not fitted"));
    EXPECT_DOUBLE_EQ(preloader_->scaleX(), 1);
}

TEST_F(StartupFixture, ALoadingScreenThatIsGoneLeavesNothingOnTheStageOrInTheRegistry) {
    using runtime::events::Event;
    start(document(apiBased()));
    // The listeners must be seen to exist first, or finding none at the end would prove nothing.
    ASSERT_TRUE(stage().hasEventListener(Event::RESIZE));
    ASSERT_TRUE(stage().hasEventListener(Event::FULLSCREEN));
    stage().removeChild(preloader_.get());
    // The fixture holds the screen as well as the stage, so both have to let go before it can be
    // destroyed.
    preloader_.reset();
    runtime::clock::Loop::endOfEvent();
    EXPECT_FALSE(stage().hasEventListener(Event::RESIZE));
    EXPECT_FALSE(stage().hasEventListener(Event::FULLSCREEN));
    // Either would reach the freed loading screen.
    GameState::set("allowResize", true);
    stage().resize(2048, 1400);
    EXPECT_FALSE(runtime::core::Log::contains("stage width:2048"));
    // startup() sets gameReady to "true", so an unchanged value shows that "continue" did not
    // reach it.
    const std::string ready = text("gameReady");
    ActionManager::doAction("continue");
    EXPECT_EQ(text("gameReady"), ready) << "\"continue\" no longer reaches the loading screen";
    EXPECT_FALSE(runtime::core::Log::contains("Preloader.startup: the class Main is missing"));
}

TEST_F(StartupFixture, ExternalAssetsHoldTheLoadingScreen) {
    engine::core::DataXML::setSource(document(apiBased()));
    preloader_ = std::make_shared<Preloader>();
    GameState::set("gameUsesExternalAssets", true);
    GameState::set("externalAssetDownloadPercent", "0.25");
    // Both variables are set between creation and arrival, so they are in place when the first
    // frame asks how far the loading is. A share of 0.25 holds the screen, and the next frame
    // after it becomes "1" completes the loading.
    stage().addChild(preloader_);
    Loop::instance().nextFrame();
    EXPECT_FALSE(preloader_->gameLoaded());
    EXPECT_TRUE(runtime::core::Log::contains("Loading Percent:0.25"));
    GameState::set("externalAssetDownloadPercent", "1");
    Loop::instance().nextFrame();
    EXPECT_TRUE(preloader_->gameLoaded());
}

// A list on a real server on 127.0.0.1 that takes the request and holds its answer: the loading
// screen waits for it only for its short wait, then the game starts, and the list that answers
// later still sets its game variable.
TEST_F(StartupFixture, AnExternalListThatDoesNotAnswerHoldsTheLoadingOnlyBriefly) {
    runtime::testing::LoopbackServer server;
    server.answerWith(200, "<assets><gameVar varName=\"lateVar\" varValue=\"arrived\"/></assets>");
    // The request is accepted but not answered until release(), so the waiting below does not
    // depend on how fast the server is.
    server.hold();
    start(document(apiBased() + "<useExternalAssets value=\"true\" xmlPath=\"" + server.url("/list.xml") + "\"/>"));
    auto& loop = Loop::instance();
    const double arrival = loop.now();
    // Within the wait, frame by frame: the list holds the loading screen at 0.
    while (loop.nextFrameTime() < arrival + Preloader::EXTERNAL_ASSETS_WAIT_MS) {
        loop.nextFrame();
        EXPECT_FALSE(preloader_->gameLoaded()) << "at " << loop.now() - arrival << " ms";
    }
    EXPECT_TRUE(runtime::core::Log::contains("Loading Percent:0"));
    loop.nextFrame();
    EXPECT_TRUE(preloader_->gameLoaded());
    // Counted, not just looked for: the message belongs to the moment the wait ends and must not
    // come again with each frame.
    EXPECT_EQ(logCount("Preloader: the external assets are not in after 50 ms; loading goes on without waiting "
                       "for them"),
              1u);
    // The list is still on its way, and the progress shown is still its own.
    EXPECT_EQ(runtime::net::WebClient::instance().activeCount(), 1u);
    EXPECT_EQ(text("externalAssetDownloadPercent"), "0");
    EXPECT_TRUE(GameState::get("lateVar").isAbsent());
    server.release();
    // The number of rounds is bounded, so an answer that never comes fails the checks below
    // instead of hanging the test.
    for (int i = 0; i < 400 && text("externalAssetDownloadPercent") != "1"; ++i) {
        runtime::net::WebClient::instance().waitForActivity(25);
        loop.nextFrame();
    }
    EXPECT_EQ(text("lateVar"), "arrived");
    EXPECT_EQ(text("externalAssetDownloadPercent"), "1");
}

TEST_F(StartupFixture, ActivationChangesDoNothingUnlessMobileApp) {
    start(document("<skipPreloader autoSkip=\"true\"/>"));
    // With autoSkip "true" this one frame completes the loading and starts the game, which creates
    // the SoundManager used below.
    Loop::instance().nextFrame();
    runtime::core::Log::clear();
    ASSERT_NE(engine::SoundManager::REFERENCE, nullptr);
    stage().activationChanged(false);
    EXPECT_FALSE(engine::SoundManager::REFERENCE->audioSuspended);
    // The value made from the configuration text "false" still switches the behaviour on, so the
    // variable must be left unset to keep it off.
    GameState::set("mobileApp", GameValue::fromConfig("false"));
    stage().activationChanged(false);
    EXPECT_TRUE(engine::SoundManager::REFERENCE->audioSuspended);
    // Losing activation suspends the sound and slows the stage to one frame a second; coming back
    // restores the rate kept in orgFrameRate.
    EXPECT_EQ(stage().frameRate(), 1);
    stage().activationChanged(true);
    EXPECT_EQ(stage().frameRate(), GameState::getNumber("orgFrameRate"));
}

TEST_F(StartupFixture, ADocumentThatIsNoXmlFailsWithOneClearMessage) {
    // Setting the source does not throw even for this text. The error comes when the loading
    // screen is created, before any stage is involved.
    engine::core::DataXML::setSource("this is not xml <<<");
    EXPECT_THROW(std::make_shared<Preloader>(), engine::core::ConfigError);
}

} // namespace game::test
