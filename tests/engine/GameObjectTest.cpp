// The game object: its layers and first menu, the music at start, and the whole-screen changes
// (pictures before and after, the transition the last rendered menu names, pointer input off
// while it plays, one completion at a time).
#include "tests/engine/GameFlowFixture.h"

#include "runtime/events/MouseEvent.h"

namespace engine::test {

// Drives a full game through menu commands and checks the state of the whole-screen change after
// each one. A command sent through bus() starts a change, expectChange() looks at it while it
// still plays, and advance() or settle() moves the manual clock on until expectIdle() can confirm
// that pointer input, flags and the play input are back. Because nothing moves on without the
// clock, the checks made right after a command see the change at its beginning. Tests that loop
// over cases call restart() first, so that each case gets a newly built game.
class GameObjectTest : public GameFlowFixture {
protected:
    // The root menu fills the screen green, so that pictures of it are known.
    static std::string greenRoot() {
        // This goes in as the `extra` part of the document, ahead of the empty root menu there,
        // and so wins over it. The rectangle has the stage's 400 by 300, so any pixel of the
        // menu's picture is known to be green.
        return "<menu id=\"root\"><item type=\"static\" medium=\"rectFilled\" width=\"400\" height=\"300\" "
               "color=\"0x00ff00\"/></menu>";
    }
    // Call it before the clock moves past the change. The ASSERT leaves only this helper, so a
    // failure here does not stop the calling test.
    void expectChange(const char* name, double seconds) {
        ASSERT_TRUE(game_->transitionManager()->playing());
        EXPECT_TRUE(game_->transitionManager()->visible());
        EXPECT_EQ(game_->transitionManager()->playingTransition()->name(), name);
        EXPECT_EQ(game_->transitionManager()->transitionTime(), seconds);
        EXPECT_FALSE(game_->mouseEnabled());
        EXPECT_FALSE(game_->mouseChildren());
    }
    // Holds only once a change has completed. captureFirst() being true again means that the next
    // change takes a new picture to start from, and the two custom transition flags must not carry
    // over into it.
    void expectIdle() {
        EXPECT_FALSE(game_->transitionManager()->playing());
        EXPECT_FALSE(game_->transitionManager()->visible());
        EXPECT_TRUE(game_->mouseEnabled());
        EXPECT_TRUE(game_->mouseChildren());
        EXPECT_TRUE(game_->captureFirst());
        EXPECT_FALSE(GameState::get("useCustomTransition").toBoolean());
        EXPECT_FALSE(GameState::get("useCustomTransitionTime").toBoolean());
        EXPECT_TRUE(screen().userInput()->visible());
    }
};

TEST_F(GameObjectTest, IniBuildsTheLayersShowsTheFirstMenuAndStartsTheMusic) {
    struct Case {
        const char* firstMenu; // null: unset
        const char* musicOn;
        const char* shown;
        size_t musicStarts;
    } cases[] = {{nullptr, "true", "root", 1}, {"credits", "false", "credits", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        restart();
        registerPictures();
        // The callback runs after GameState::init() and before the game object is made, so ini()
        // already sees these values; set any earlier, they would be set before the start-up
        // values.
        start(document(), [&] {
            if (c.firstMenu) GameState::set("firstMenuScreen", c.firstMenu);
            GameState::set("musicOn", c.musicOn);
        });
        EXPECT_EQ(game_->menuScreenManager->currentMenuName(), c.shown);
        EXPECT_TRUE(game_->menuScreenManager->visible());
        EXPECT_TRUE(GameState::get("currentMenuScreen").isNoValue()) << "the first menu is not recorded";
        EXPECT_FALSE(game_->transitionManager()->playing()) << "no change into the first menu";
        EXPECT_EQ(starts("music"), c.musicStarts);
        // Bottom to top: the game layer (game screen, then the menus), the transition player, the overlay.
        ASSERT_EQ(game_->numChildren(), 3u);
        EXPECT_EQ(game_->getChildAt(0), game_->gameLayer());
        EXPECT_EQ(game_->getChildAt(1), game_->transitionManager());
        EXPECT_EQ(game_->getChildAt(2), game_->overlayLayer);
        EXPECT_EQ(game_->gameLayer()->getChildAt(0), game_->gameInterface);
        EXPECT_EQ(game_->gameLayer()->getChildAt(1), game_->menuScreenManager);
        EXPECT_FALSE(game_->overlayLayer->mouseEnabled());
        EXPECT_FALSE(game_->overlayLayer->mouseChildren());
        EXPECT_EQ(game_->overlayLayer->getChildAt(0), screen().particleEngine()->displayObject);
        // The game screen's layers, bottom to top.
        ASSERT_EQ(screen().numChildren(), 4u);
        EXPECT_EQ(screen().getChildAt(0), screen().interfaceLayer());
        EXPECT_EQ(screen().getChildAt(1), screen().sceneLayer());
        EXPECT_EQ(screen().getChildAt(2), screen().userInput());
        EXPECT_EQ(screen().getChildAt(3), screen().transitionLayer());
        EXPECT_EQ(screen().interfaceLayer()->getChildAt(0), screen().hudMenuManager());
        EXPECT_FALSE(screen().transitionLayer()->mouseEnabled());
        // The width is two pictures of 100 and the separator of 2.
        EXPECT_EQ(GameInterface::interfaceRectangle, (runtime::geom::Rect{10, 10, 202, 100}));
        // After the second restart these must point to the new objects, not to those of the case
        // before.
        EXPECT_EQ(ActionManagerPellory::REFERENCE, &table());
        EXPECT_EQ(DifferenceGame::REFERENCE, game_.get());
        EXPECT_EQ(GameInterface::REFERENCE, &screen());
    }
}

TEST_F(GameObjectTest, AGameStartChangesFromTheMenuToTheFirstSceneInTheTransitionOfTheBar) {
    struct Case {
        const char* interface;
        const char* name;
        double seconds;
    } cases[] = {{"", "Cross-Fade", 0.5},
                 {"transition=\"ripple\" transitionTime=\"0.25\"", "Ripple", 0.25},
                 {"transitionTime=\"2\"", "Cross-Fade", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        registerPictures();
        start(document("", TIME_BONUS, greenRoot(), c.interface));
        bus("startGame");
        expectChange(c.name, c.seconds);
        // Before: the main menu. After: scene 0's picture in the scene area.
        EXPECT_EQ(game_->currentBitmapData()->getPixel32(5, 5), 0xFF00FF00u);
        // The point is 90 pixels into the first picture, clear of the patches at 10 to 19 and 50
        // to 59, so it shows the plain base colour of scene 0.
        EXPECT_EQ(game_->nextBitmapData()->getPixel32(SCENE_X + 90, SCENE_Y + 90), 0xFF203040u);
        EXPECT_EQ(game_->nextBitmapData()->width(), 400);
        settle();
        expectIdle();
    }
}

TEST_F(GameObjectTest, EachMenuChangePlaysTheTransitionOfItsMenu) {
    registerPictures();
    start(document("", TIME_BONUS, "<menu id=\"pause\" transition=\"slideLeftSplit\"/>"),
          [] { GameState::set("defaultHideTransition", "fadeToBlack"); });
    // A time and no name: "crossFade" for that time.
    bus("showCredits");
    // The 2 seconds come from the credits menu in document(), which names no transition.
    expectChange("Cross-Fade", 2);
    // 1900 ms is just short of the 2 seconds; the 300 ms after it bring the total to 2200 and end
    // the change.
    advance(1900);
    EXPECT_TRUE(game_->transitionManager()->playing());
    advance(300);
    expectIdle();
    // A name and no time: 0.5 s.
    bus("showMenu,pause");
    expectChange("Slide-Left (Split)", 0.5);
    settle();
    // Hiding plays the default hide transition for 0.5 s.
    bus("hideMenu");
    expectChange("Fade-thru-Black", 0.5);
    // The menus are hidden as soon as the change starts, while it still plays.
    EXPECT_FALSE(game_->menuScreenManager->visible());
    settle();
    expectIdle();
}

TEST_F(GameObjectTest, ASecondChangeBeforeTheFirstCompletesStartsFromTheFirstPicture) {
    registerPictures();
    start(document("", TIME_BONUS, greenRoot()));
    int completions = 0;
    game_->transitionManager()->addCompleteHandler([&](const runtime::events::Event*) { ++completions; });
    bus("showCredits");
    const auto before = game_->currentBitmapData();
    // Only 100 ms of the 2 seconds have gone, so the next command interrupts a running change.
    advance(100);
    bus("showMenu,root");
    EXPECT_EQ(game_->currentBitmapData(), before);
    EXPECT_EQ(game_->transitionManager()->numChildren(), 1u) << "the first change's picture is gone";
    settle();
    EXPECT_EQ(completions, 1) << "the interrupted change never completes";
    expectIdle();
}

TEST_F(GameObjectTest, WhileAChangePlaysThePointerReachesNothingButKeysAct) {
    startThreeScenes();
    bus("startGame");
    ASSERT_TRUE(game_->transitionManager()->playing());
    clickPatch(0);
    EXPECT_FALSE(screen().curScene->orgImage->differenceAreas[0]->found);
    // The click is not counted as a miss either: it never reached the play input.
    EXPECT_EQ(number("badClicks"), 0);
    stage().keyDown(ActionManagerPellory::CHEAT_KEY);
    runtime::clock::Loop::endOfEvent();
    EXPECT_EQ(screen().currentSceneNumber, 1) << "the key N completes the scene at once";
    settle();
    clickPatch(0);
    EXPECT_TRUE(screen().curScene->orgImage->differenceAreas[0]->found);
}

TEST_F(GameObjectTest, ThePlayInputLeavesThePicturesAndComesBackAfterTheChange) {
    startThreeScenes();
    bus("startGame");
    settle();
    bus("showOptionsFromGame");
    EXPECT_FALSE(screen().userInput()->visible());
    settle();
    EXPECT_TRUE(screen().userInput()->visible());
    // The menu already shown: the picture is taken, and the input stays hidden until a change completes.
    bus("showMenu,optionsFromGame");
    // No change starts here, so no completion brings the input back; the hideMenu below starts
    // one, and its end restores both values.
    EXPECT_FALSE(screen().userInput()->visible());
    EXPECT_FALSE(game_->captureFirst());
    bus("hideMenu");
    settle();
    expectIdle();
}

} // namespace engine::test
