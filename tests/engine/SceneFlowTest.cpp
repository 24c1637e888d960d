// The scene flow of the game screen on the real objects: a scripted game of three scenes with
// its ordered trace of actions, events, saves and sounds, its metrics and its scene
// transitions; the scene list and its pictures; the scene moves and their guards; completion;
// scene audio; the extension hook; nested scene changes.
#include "tests/engine/GameFlowFixture.h"

#include "engine/DifferenceEvent.h"
#include "runtime/events/MouseEvent.h"

namespace engine::test {

using Trace = std::vector<std::string>;

std::string saveEvent(int highest, int score0, int score1, int score2) {
    return "event saveGame \"<saveGame highestSceneReached=\"" + std::to_string(highest) + "\" scene0score=\"" +
           std::to_string(score0) + "\" scene1score=\"" + std::to_string(score1) + "\" scene2score=\"" +
           std::to_string(score2) + "\"/>\"";
}

const Trace SCENE_START_END = {"event sceneAdvance \"null\"", "ActionManager:showScene"};

Trace concat(std::initializer_list<Trace> parts) {
    Trace out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class SceneFlowTest : public GameFlowFixture {
protected:
    // The scene transition plays `name` into the current scene: that scene hidden, input off.
    void expectSceneTransition(const char* name) {
        ASSERT_TRUE(screen().sceneTransition()->playing());
        EXPECT_EQ(screen().sceneTransition()->playingTransition()->name(), name);
        EXPECT_FALSE(screen().curScene->visible());
        EXPECT_FALSE(screen().userInput()->inputEnabled());
    }
    // The current scene shows alone on the scene layer and takes input.
    void expectShown(int n) {
        ASSERT_EQ(screen().currentSceneNumber, n);
        ASSERT_EQ(screen().curScene, screen().sceneAt(n));
        EXPECT_TRUE(screen().curScene->visible());
        EXPECT_TRUE(screen().userInput()->inputEnabled());
        ASSERT_EQ(screen().sceneLayer()->numChildren(), 1u);
        EXPECT_EQ(screen().sceneLayer()->getChildAt(0), screen().curScene);
        EXPECT_EQ(number("currentScene"), n);
        EXPECT_EQ(number("displayPageNumber"), n + 1);
    }
    // Both finds of the current scene, the last with the scene clock at `clock` seconds.
    void findBoth(double clock) {
        clickPatch(0);
        screen().curScene->timer.time = clock;
        clickPatch(1);
    }
};

TEST_F(SceneFlowTest, AScriptedGameOfThreeScenes) {
    startThreeScenes();
    EXPECT_EQ(game_->menuScreenManager->currentMenuName(), "root");

    // The start from the main menu: the first scene at once, without a scene transition.
    size_t mark = logSize();
    bus("startGame");
    EXPECT_EQ(playTrace(mark), concat({{"ActionManager:startGame", "event newGameStarted \"null\"",
                                        "ActionManager:recordStat,playerStartedGame", saveEvent(0, 0, 0, 0)},
                                       SCENE_START_END,
                                       {"playing sound:startGame", "ActionManager:gamersafeCheckMenu"}}));
    EXPECT_FALSE(screen().sceneTransition()->playing());
    EXPECT_TRUE(game_->transitionManager()->playing()) << "the whole-screen change into the game";
    EXPECT_FALSE(game_->menuScreenManager->visible());
    EXPECT_EQ(screen().hudMenuManager()->currentMenuName(), "interface");
    EXPECT_TRUE(GameState::get("gameRunning").toBoolean());
    EXPECT_EQ(number("totalScenes"), 3);
    expectShown(0);
    settle();

    // Back at scene 0: nothing, not even a sound.
    mark = logSize();
    direct("showPreviousScene");
    EXPECT_EQ(playTrace(mark), Trace{"ActionManager:showPreviousScene"});
    expectShown(0);

    // Both finds, the bonus at 30 s (45 points), and a second later the next scene through its
    // own transition.
    mark = logSize();
    findBoth(30);
    const Trace find = {"event updateScore \"null\"", "ActionManager:foundDifferenceSound",
                        "playing sound:foundObject"};
    EXPECT_EQ(playTrace(mark),
              concat({find, {"event foundDifference \"null\""}, find, {"event updateScore \"null\""}}));
    EXPECT_EQ(number("score"), 245);
    mark = logSize();
    advance(999);
    EXPECT_EQ(screen().currentSceneNumber, 0) << "the completion waits a second";
    advance(1);
    EXPECT_EQ(playTrace(mark), concat({{"event sceneAdvanceRuzu \"null\"", "ActionManager:nextSceneSound",
                                        "playing sound:sceneAdvance", saveEvent(1, 0, 245, 0)},
                                       SCENE_START_END}));
    expectSceneTransition("Fade-thru-Black");
    EXPECT_EQ(screen().sceneLayer()->numChildren(), 1u) << "the scene left is gone";
    settle();
    expectShown(1);

    // By name: the last scene of that name wins.
    mark = logSize();
    bus("gotoSceneName,b");
    EXPECT_EQ(playTrace(mark), concat({{"ActionManager:gotoSceneName,b", "ActionManager:nextSceneSound",
                                        "playing sound:sceneAdvance", saveEvent(2, 0, 245, 245)},
                                       SCENE_START_END}));
    expectSceneTransition("Ripple");
    settle();
    expectShown(2);

    // "setScene" during a game: at once, or through the scene's transition ("crossFade" for a
    // scene that names none).
    mark = logSize();
    bus("setScene,1");
    EXPECT_EQ(playTrace(mark), concat({{"ActionManager:setScene,1", saveEvent(2, 0, 245, 245)},
                                       SCENE_START_END,
                                       {"event setScene \"undefined\""}}));
    EXPECT_FALSE(screen().sceneTransition()->playing());
    expectShown(1);
    bus("setScene,0,showTransition");
    expectSceneTransition("Cross-Fade");
    settle();
    expectShown(0);

    // The win: one second after the last find of the last scene.
    bus("setScene,2");
    findBoth(0);
    mark = logSize();
    advance(1000);
    EXPECT_EQ(playTrace(mark),
              (Trace{"event sceneAdvanceRuzu \"null\"", "ActionManager:nextSceneSound", "playing sound:sceneAdvance",
                     "ActionManager:showWin", "ActionManager:winSound", "playing sound:gameWin",
                     "event autoSubmitScore \"showWin\"", "event naturalWin \"showWin\"", saveEvent(2, 245, 245, 245),
                     "ActionManager:showMenu,won", "ActionManager:gamersafeCheckMenu"}));
    EXPECT_EQ(text("currentMenuScreen"), "won");
    EXPECT_TRUE(GameState::get("gameRunning").isBoolean());
    EXPECT_FALSE(GameState::get("gameRunning").toBoolean());
    EXPECT_EQ(number("currentScene"), 0);
    EXPECT_EQ(text("hardModeUnlocked"), "true");
    EXPECT_EQ(number("highestSceneReached"), 2) << "the win is no scene reached";
    EXPECT_EQ(number("totalScenes"), 3);
    EXPECT_EQ(number("score"), 505);
    EXPECT_EQ(game_->menuScreenManager->currentMenuName(), "won");
    // The last scene stays on show behind the menu, its clock and the hint timer running.
    EXPECT_EQ(screen().currentSceneNumber, 3);
    EXPECT_EQ(screen().curScene, screen().sceneAt(2));
    EXPECT_EQ(screen().curScene->parent(), screen().sceneLayer().get());
    EXPECT_TRUE(screen().curScene->timer.running());
    EXPECT_TRUE(screen().hintTimer->running());

    EXPECT_EQ(savedRecord(), (nlohmann::json{{"highestSceneReached", 2},
                                             {"hardModeUnlocked", "true"},
                                             {"scene0score", 245},
                                             {"scene1score", 245},
                                             {"scene2score", 245}}));
    // One metric per scene start, none for the win.
    EXPECT_EQ(metrics(), (Trace{"root/menuScreens", "ShowScene_0/ShowScene", "interface/menuScreens",
                                "ShowScene_1/ShowScene", "ShowScene_2/ShowScene", "ShowScene_1/ShowScene",
                                "ShowScene_0/ShowScene", "ShowScene_2/ShowScene", "won/menuScreens"}));
}

TEST_F(SceneFlowTest, ScenesAreMadeFromTheirPicturesAndTheListIsOneObject) {
    startThreeScenes();
    bus("startGame");
    const core::DataArrayPtr list = core::AssetLibrary::getDataArray("scenes");
    ASSERT_EQ(list, screen().gameScenes);
    ASSERT_EQ(list->size(), 3u);
    const auto images = core::AssetLibrary::getDataArray("images");
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto scene = screen().sceneAt(double(i));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->loaded, i == 0) << "prepared on first showing only";
        EXPECT_EQ(scene->myData.attribute("name").value(), std::string(i == 0 ? "a" : "b"));
    }
    // The scene on show carries picture 0 itself, on both pictures.
    auto picture0 = std::static_pointer_cast<runtime::display::Bitmap>(images->object(0))->bitmapData();
    EXPECT_EQ(screen().curScene->orgImage->basePicture(), picture0);
    EXPECT_EQ(screen().curScene->difImage->basePicture(), picture0);
    const auto firstGameScene = screen().sceneAt(0);
    settle();
    bus("setScene,2");
    // A new game refills the same list with new scenes; those of the last game end.
    GameState::set("gameRunning", false);
    bus("setScene,0");
    EXPECT_EQ(core::AssetLibrary::getDataArray("scenes"), list);
    EXPECT_EQ(list->size(), 3u);
    EXPECT_NE(screen().sceneAt(0), firstGameScene);
    EXPECT_FALSE(firstGameScene->timer.running());
    expectShown(0);
}

TEST_F(SceneFlowTest, TheScenesGoWithTheGameScreen) {
    startThreeScenes();
    bus("startGame");
    std::weak_ptr<DifferenceScene> scene = screen().sceneAt(0);
    const core::DataArrayPtr list = core::AssetLibrary::getDataArray("scenes");
    dropGame();
    EXPECT_EQ(list->size(), 0u) << "the asset library outlives the game screen and keeps no scene";
    EXPECT_TRUE(scene.expired());
}

TEST_F(SceneFlowTest, APictureThatCouldNotBeMadeSkipsItsScene) {
    registerPictures();
    core::AssetLibrary::getDataArray("images")->items[1] = runtime::display::DisplayObjectPtr();
    start(document());
    bus("startGame");
    settle();
    EXPECT_EQ(screen().sceneAt(1), nullptr);
    completeScene();
    expectShown(2);
    // Back from 2 lands on 1, which passes on to 2 again.
    direct("showPreviousScene");
    settle();
    expectShown(2);
    GameState::set("gameRunning", false);
    bus("setScene,0");
    EXPECT_EQ(logCount("GameInterface: scene 1 has no picture and is skipped"), 1u) << "said once";
    // The last scene without a picture: past it is the win.
    core::AssetLibrary::getDataArray("images")->items[2] = runtime::display::DisplayObjectPtr();
    GameState::set("gameRunning", false);
    bus("setScene,1");
    EXPECT_EQ(text("currentMenuScreen"), "won");
}

TEST_F(SceneFlowTest, TheSceneCountIsTheSmallerOfPicturesAndSceneElements) {
    registerPictures(5);
    start(document());
    bus("startGame");
    EXPECT_EQ(number("totalScenes"), 3);
    EXPECT_EQ(screen().gameScenes->size(), 3u);
    EXPECT_TRUE(runtime::core::Log::contains(
        "GameInterface: 5 scene pictures and 3 imageSet elements; the game has the first 3 scenes"));
    GameState::set("gameRunning", false);
    bus("setScene,0");
    EXPECT_EQ(logCount("GameInterface: 5 scene pictures and 3 imageSet elements; the game has the first 3 scenes"), 1u);
}

TEST_F(SceneFlowTest, WithoutPicturesAGameIsWonAtOnce) {
    registerPictures(0);
    start(document());
    bus("startGame");
    EXPECT_EQ(number("totalScenes"), 0);
    EXPECT_EQ(text("currentMenuScreen"), "won");
    EXPECT_EQ(screen().curScene, nullptr);
}

TEST_F(SceneFlowTest, SceneMovesDoNothingBeforeTheFirstGameAndForNumbersThatAreNoScene) {
    startThreeScenes();
    size_t mark = logSize();
    for (const char* action : {"showNextScene", "showPreviousScene", "advanceGame", "gotoSceneName,b"}) direct(action);
    screen().showScene(1);
    EXPECT_EQ(screen().curScene, nullptr);
    EXPECT_EQ(metrics(), Trace{"root/menuScreens"});
    EXPECT_EQ(trace({"event "}, mark), Trace{});

    bus("startGame");
    settle();
    mark = logSize();
    for (double n : {-1.0, 1.5, std::nan("")}) screen().showScene(n);
    EXPECT_EQ(playTrace(mark), Trace{});
    expectShown(0);
}

TEST_F(SceneFlowTest, NextSceneTakesTheTargetSetOnceAndItsOwnAdvanceSound) {
    startThreeScenes();
    bus("startGame");
    settle();
    bus("setNextScene,2");
    direct("showNextScene");
    settle();
    expectShown(2);
    direct("showPreviousScene");
    settle();
    expectShown(1);
    // The target holds once: the next move after it counts on.
    GameState::set("scene1AdvanceSound", "voice");
    size_t mark = logSize();
    direct("showNextScene");
    EXPECT_EQ(trace({"playing sound:", "ActionManager:nextSceneSound"}, mark), Trace{"playing sound:voice"})
        << "played directly, not by the table";
    settle();
    expectShown(2);
    // A name that no scene bears changes nothing, but the action's sound plays.
    mark = logSize();
    bus("gotoSceneName,nowhere");
    EXPECT_EQ(trace({"playing sound:"}, mark), Trace{"playing sound:sceneAdvance"});
    expectShown(2);
}

TEST_F(SceneFlowTest, CompletionRunsTheSceneActionOrGoesOn) {
    struct Case {
        const char* name;
        const char* scene0;
        const char* skipOnComplete;
        int shownAfter;
        const char* varSet; // set by the completion action, or null
    } cases[] = {
        {"next", "", "false", 1, nullptr},
        {"action", "onCompleteAction=\"setVar,completedBy,{param1}\"", "false", 0, "{param1}"},
        {"skipAction", "onCompleteAction=\"setVar,completedBy,x\"", "true", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        registerPictures();
        start(document(c.scene0));
        GameState::set("skipSceneOnCompleteActionEvents", c.skipOnComplete);
        bus("startGame");
        settle();
        completeScene();
        expectShown(c.shownAfter);
        // A completion action is one whole action handed to the table: no placeholders.
        if (c.varSet)
            EXPECT_EQ(text("completedBy"), c.varSet);
        else
            EXPECT_TRUE(GameState::get("completedBy").isAbsent());
    }
}

TEST_F(SceneFlowTest, TheCompletionTimerCompletesTheSceneCurrentWhenItFires) {
    startThreeScenes();
    bus("startGame");
    settle();
    findBoth(0);
    // Within the second, the player moves on to scene 1 by hand; the timer then completes it.
    direct("showNextScene");
    EXPECT_EQ(screen().currentSceneNumber, 1);
    advance(1000);
    EXPECT_EQ(screen().currentSceneNumber, 2);
}

TEST_F(SceneFlowTest, SceneAudioPlaysForTheSceneCurrentWhenItIsDue) {
    registerPictures();
    start(document("sceneAudio=\"voice\""), [] { GameState::set("sceneDelayTime", "2000"); });
    size_t mark = logSize();
    bus("startGame");
    advance(1999);
    EXPECT_EQ(trace({"playing sound:voice"}, mark), Trace{});
    advance(1);
    EXPECT_EQ(trace({"playing sound:voice"}, mark), Trace{"playing sound:voice"});

    // "0": on the next timer event; a scene without sceneAudio starts no timer.
    GameState::set("sceneDelayTime", "0");
    settle();
    mark = logSize();
    bus("setScene,0");
    EXPECT_EQ(trace({"playing sound:voice"}, mark), Trace{});
    advance(0);
    EXPECT_EQ(trace({"playing sound:voice"}, mark), Trace{"playing sound:voice"});
    mark = logSize();
    bus("setScene,1");
    advance(3000);
    EXPECT_EQ(trace({"ActionManager:playSceneAudio"}, mark), Trace{});

    // Due after a scene change: the audio of the scene current then (scene 1 has none).
    GameState::set("sceneDelayTime", "2000");
    bus("setScene,0");
    bus("setScene,1");
    mark = logSize();
    advance(2000);
    EXPECT_EQ(trace({"ActionManager:playSceneAudio", "playing sound:"}, mark),
              (Trace{"ActionManager:playSceneAudio", "playing sound:"}));
}

TEST_F(SceneFlowTest, TheShowSceneHookMayStopTheMetric) {
    startThreeScenes();
    auto stopper = core::ActionCallback::make(0, 0, [](const std::vector<std::string>&) {
        EXPECT_EQ(GameState::getNumber("gamersafeCheckSceneNum"), GameState::getNumber("currentScene"));
        GameState::set("gamersafeStopNow", true);
    });
    bus("startGame");
    settle();
    core::ActionManager::registerAction("showScene", stopper);
    bus("setScene,1");
    core::ActionManager::unregisterAction("showScene", stopper);
    bus("setScene,2");
    EXPECT_EQ(metrics(),
              (Trace{"root/menuScreens", "ShowScene_0/ShowScene", "interface/menuScreens", "ShowScene_2/ShowScene"}));
}

TEST_F(SceneFlowTest, ASceneChangeInsideOnBeforeActionLeavesTheOuterScene) {
    // Scene 0's onBeforeAction shows scene 2 first; the outer change then shows scene 0.
    registerPictures();
    start(document("onBeforeAction=\"setScene,2,showTransition\""));
    bus("startGame");
    settle();
    bus("setScene,1");
    settle();
    size_t mark = logSize();
    bus("setScene,0,showTransition");
    EXPECT_EQ(trace({"ActionManager:setScene"}, mark),
              (Trace{"ActionManager:setScene,0,showTransition", "ActionManager:setScene,2,showTransition"}));
    EXPECT_EQ(screen().currentSceneNumber, 0);
    EXPECT_EQ(number("currentScene"), 0);
    expectSceneTransition("Cross-Fade");
    EXPECT_EQ(screen().sceneTransition()->numChildren(), 1u) << "the inner change's transition was stopped";
    EXPECT_FALSE(screen().sceneAt(2)->timer.running());
    settle();
    expectShown(0);
    EXPECT_TRUE(screen().sceneAt(2)->visible());
}

TEST_F(SceneFlowTest, SceneChangesThatKeepStartingThemselvesEnd) {
    registerPictures();
    start(document("onBeforeAction=\"setScene,0\""));
    bus("startGame");
    EXPECT_TRUE(runtime::core::Log::contains(
        "GameInterface.showScene: scene changes kept starting scene changes; scene 0 is not shown"));
    settle();
    expectShown(0);
}

TEST_F(SceneFlowTest, AnySceneChangeStopsTheSceneTransitionStillPlaying) {
    startThreeScenes();
    bus("startGame");
    settle();
    direct("showNextScene");
    expectSceneTransition("Fade-thru-Black");
    const auto interrupted = screen().curScene;
    // The key N completes scene 1 during its own transition: the next one starts over it.
    stage().keyDown(ActionManagerPellory::CHEAT_KEY);
    runtime::clock::Loop::endOfEvent();
    expectSceneTransition("Ripple");
    EXPECT_EQ(screen().sceneTransition()->numChildren(), 1u) << "nothing of the interrupted transition stays";
    EXPECT_TRUE(interrupted->visible()) << "the scene left shows in its picture";
    settle();
    expectShown(2);
    // Shown again without a transition, the interrupted scene is visible.
    bus("setScene,1");
    expectShown(1);
    // A scene change without transition in the middle of one: input comes back at once.
    direct("showNextScene");
    bus("setScene,0");
    EXPECT_FALSE(screen().sceneTransition()->playing());
    expectShown(0);
    settle();
    expectShown(0);
}

TEST_F(SceneFlowTest, ANewGameStopsTheSceneTransitionStillPlaying) {
    startThreeScenes();
    bus("startGame");
    settle();
    direct("showNextScene");
    GameState::set("gameRunning", false);
    bus("setScene,0");
    EXPECT_FALSE(screen().sceneTransition()->playing());
    expectShown(0);
    settle();
    expectShown(0);
}

TEST_F(SceneFlowTest, WithoutSceneTransitionsScenesChangeAtOnce) {
    for (const char* how : {"disabled at construction", "disabled later"}) {
        SCOPED_TRACE(how);
        restart();
        registerPictures();
        const bool atConstruction = std::string(how) == "disabled at construction";
        start(document(), [&] {
            if (atConstruction) GameState::set("disableSceneTransitions", "true");
        });
        EXPECT_EQ(screen().sceneTransition() == nullptr, atConstruction);
        if (!atConstruction) GameState::set("disableSceneTransitions", "true");
        bus("startGame");
        settle();
        direct("showNextScene");
        expectShown(1);
    }
}

TEST_F(SceneFlowTest, TheSceneTransitionCoversAScaledSceneArea) {
    registerPictures();
    start(document("", TIME_BONUS, "", "scaleX=\"0.5\" scaleY=\"0.75\""));
    bus("startGame");
    settle();
    direct("showNextScene");
    ASSERT_TRUE(screen().sceneTransition()->playing());
    // The scene area on the stage, from the scene layer's corners.
    const auto topLeft = screen().sceneLayer()->localToGlobal({0, 0});
    const auto bottomRight = screen().sceneLayer()->localToGlobal({202, 100});
    const runtime::geom::Rect scene{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    const runtime::geom::Rect covered = screen().sceneTransition()->getBounds(nullptr);
    const runtime::geom::Rect expected{10, 10, 101, 75};
    for (const auto& r : {scene, covered}) {
        EXPECT_NEAR(r.x, expected.x, 1e-9);
        EXPECT_NEAR(r.y, expected.y, 1e-9);
        EXPECT_NEAR(r.width, expected.width, 1e-9);
        EXPECT_NEAR(r.height, expected.height, 1e-9);
    }
}

} // namespace engine::test
