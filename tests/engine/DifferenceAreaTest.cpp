// A patch: its found transition on both pictures, the actions it hands to the game's action
// table, and its per-frame visibility variable.
#include "tests/engine/PlayHarness.h"

namespace engine::test {
namespace {

// Clicks on patches, moves a simulated clock forward and then compares opacity, found flags and
// recorded actions on the two pictures. SetUp installs the recording action table that the action
// checks read, play builds one scene, a click starts the fades, and afterFades steps past them so
// that end states can be read. The derived fixture further down builds its scene in its own SetUp
// and works with a game variable and single frames instead of clicks and fades.
class DifferenceAreaTest : public PlayHarness {
protected:
    void SetUp() override {
        PlayHarness::SetUp();
        actionTable = std::make_unique<RecordingActionTable>();
        // With tolerance 0 a click has to land on the patch itself: (110, 70) hits because it lies
        // within 100..140 by 60..80.
        GameState::set("clickTolerance", "0");
    }
    // One scene of 500 x 500 pictures side by side with these patches.
    void play(const std::vector<PatchSpec>& patches, const std::string& attributes) {
        useDocument(imageSet(patches, attributes));
        // A width of 1002 holds two 500 pixel pictures with 2 pixels between them, so picture 2
        // begins 502 to the right of picture 1.
        buildScreen(11, 10, 1002, 500);
        showScene(0, picture(500, 500), patchPictures(patches));
    }
    // Any number other than 1 selects picture 2. k follows the order of the specs given to play
    // and is not range checked. The reference is good only until the scene receives new patches.
    DifferenceArea& patchOn(int pictureNumber, int k) {
        return *(pictureNumber == 1 ? scene->orgImage : scene->difImage)->differenceAreas[size_t(k)];
    }
    // The extra 100 ms carries the clock beyond the last step of the fade: 2 s becomes 2100 ms.
    void afterFades() { runtime::clock::Loop::instance().advance(DifferenceArea::FADE_SECONDS * 1000 + 100); }
};

const std::vector<PatchSpec> ONE = {
    {100, 60, 40, 20, "visibleAction=\"playSound,in;showMenu,{gameName}\" invisibleAction=\"fadeOut,1\""}};

TEST_F(DifferenceAreaTest, MatchClickOnTheCopyThatShowsHidesItOnBoth) {
    GameState::set("matchClick", "true");
    play(ONE, "correctSide=\"1\"");
    clickPicture(*scene->orgImage, 110, 70);
    afterFades();
    EXPECT_EQ(patchOn(1, 0).opacity(), 0);
    EXPECT_EQ(patchOn(2, 0).opacity(), 0);
    // One entry for two copies, whereas the run without matchClick records one for each.
    EXPECT_EQ(actionTable->actions, std::vector<std::string>{"fadeOut,1"});
    EXPECT_TRUE(patchOn(1, 0).found && patchOn(2, 0).found);
}

TEST_F(DifferenceAreaTest, MatchClickOnTheCopyThatLacksItShowsItOnBoth) {
    GameState::set("matchClick", "true");
    // The scene is the same as in the test above and only the clicked picture differs, so the
    // opposite end state comes from the click alone.
    play(ONE, "correctSide=\"1\"");
    clickPicture(*scene->difImage, 110, 70);
    afterFades();
    EXPECT_EQ(patchOn(1, 0).opacity(), 1);
    EXPECT_EQ(patchOn(2, 0).opacity(), 1);
    // One whole action, as written: no splitting at ";" and no placeholders.
    EXPECT_EQ(actionTable->actions, std::vector<std::string>{"playSound,in;showMenu,{gameName}"});
}

TEST_F(DifferenceAreaTest, WithoutMatchClickBothCopiesGoToTheirEndState) {
    GameState::set("matchClick", "false");
    // A "playSound" handler in the registry makes a wrong route visible: if the action text were
    // run from there, this counter would rise.
    int viaRegistry = 0;
    core::ActionManager::registerAction("playSound", core::ActionCallback::make(0, core::ActionCallback::OPEN_ENDED,
                                                                                [&](const auto&) { ++viaRegistry; }));
    play(ONE, "correctSide=\"2\"");
    clickPicture(*scene->orgImage, 110, 70);
    // Half of the two-second fade: an instant switch would already read 0 or 1 here.
    runtime::clock::Loop::instance().advance(1000);
    EXPECT_GT(patchOn(2, 0).opacity(), 0);
    EXPECT_LT(patchOn(2, 0).opacity(), 1) << "the fade takes two seconds";
    afterFades();
    EXPECT_EQ(patchOn(1, 0).opacity(), 1);
    EXPECT_EQ(patchOn(2, 0).opacity(), 1);
    EXPECT_EQ(actionTable->actions,
              (std::vector<std::string>{"playSound,in;showMenu,{gameName}", "playSound,in;showMenu,{gameName}"}));
    EXPECT_EQ(viaRegistry, 0) << "the action table is called directly, not through the registry";
}

TEST_F(DifferenceAreaTest, FoundBurstAtThePatchCentreOnBothPictures) {
    play(ONE, "correctSide=\"1\"");
    // A click on picture 2 alone must still give a burst on each picture, picture 1 first. For
    // this patch x is 100 + 40 / 2 = 120 and y is 60 + 20 / 2 = 70.
    clickPicture(*scene->difImage, 110, 70);
    // Centre in scene coordinates: picture position + patch position + half the patch size.
    EXPECT_EQ(screen->goodEffects, (std::vector<std::array<int, 4>>{{120, 70, 20, 10}, {502 + 120, 70, 20, 10}}));
    EXPECT_EQ(screen->finds, std::vector<int>{0});
}

TEST_F(DifferenceAreaTest, PatchOutOfPlayPickedDirectlyIsAMiss) {
    play({{100, 60, 40, 20, "difficulty=\"hard\""}}, "");
    // Calling the patch directly bypasses the picture's hit test, so the patch itself has to turn
    // the pick into a miss.
    patchOn(1, 0).triggerHit();
    EXPECT_EQ(screen->misses, 1);
    EXPECT_TRUE(screen->finds.empty());
}

class VisibilityVariableTest : public DifferenceAreaTest {
protected:
    void SetUp() override {
        DifferenceAreaTest::SetUp();
        core::DataXML::setSource("<difGame><config/></difGame>");
        GameState::init(); // registers "setVar" and "toggleVar"
        // Out of play and hidden on both pictures.
        patches = {{100, 60, 40, 20, "difficulty=\"hard\" hidden=\"true\" visibleVar=\"bubble\""},
                   {200, 60, 40, 20, "alwaysInclude=\"true\""}};
        play(patches, "correctSide=\"1\"");
    }
    // Kept as a member because CheckEndsWithThePatch needs the same specs again to make the
    // replacement pictures.
    std::vector<PatchSpec> patches;
};

TEST_F(VisibilityVariableTest, TextTrueShowsAHiddenPatchOnBothPictures) {
    frame();
    EXPECT_EQ(patchOn(1, 0).opacity(), 0);
    core::ActionManager::doAction("setVar,bubble,true");
    // The variable is looked at once per frame, so setting it shows nothing until a frame has run.
    frame();
    EXPECT_EQ(patchOn(1, 0).opacity(), 1);
    EXPECT_EQ(patchOn(2, 0).opacity(), 1);
    EXPECT_EQ(GameState::getText("bubbleRevealed"), "true");
    // Lowered by hand while the patch is already showing; if the next frame raised it again, the
    // check below would catch it.
    GameState::set("bubbleRevealed", "false");
    frame();
    EXPECT_EQ(GameState::getText("bubbleRevealed"), "false") << "only a hidden patch raises it";
    core::ActionManager::doAction("setVar,bubble,false");
    frame();
    EXPECT_EQ(patchOn(1, 0).opacity(), 0);
    EXPECT_EQ(patchOn(2, 0).opacity(), 0);
}

TEST_F(VisibilityVariableTest, BooleanTrueDoesNotShowIt) {
    core::ActionManager::doAction("toggleVar,bubble");
    // Guards the premise: the test proves something only if the variable holds a boolean, not the
    // text that setVar stores.
    ASSERT_TRUE(GameState::get("bubble").isBoolean());
    frame();
    EXPECT_EQ(patchOn(1, 0).opacity(), 0);
    EXPECT_EQ(GameState::getText("bubbleRevealed"), "false");
}

TEST_F(VisibilityVariableTest, SceneNotShownKeepsChecking) {
    // The fixture's own pointer keeps the scene and its patches alive, so only the display
    // changes.
    sceneLayer->removeChild(scene.get());
    core::ActionManager::doAction("setVar,bubble,true");
    frame();
    EXPECT_EQ(patchOn(2, 0).opacity(), 1);
}

TEST_F(VisibilityVariableTest, CheckEndsWithThePatch) {
    // New patches replace the old ones: the old ones check no more.
    std::weak_ptr<DifferenceArea> dropped = scene->orgImage->differenceAreas[0];
    // A second owner keeps picture 2's old patch alive after the swap, so its unchanged opacity
    // can still be read.
    auto kept = scene->difImage->differenceAreas[0];
    scene->receiveDifferenceAreas(scene->difAreaData, patchPictures(patches));
    core::ActionManager::doAction("setVar,bubble,true");
    frame();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(kept->opacity(), 0);
    // A dropped scene: its patches go with it and nothing checks the variable any more.
    GameState::set("bubble", "false");
    // This frame hides the replacement patches again. Only a hidden patch raises the variable, so
    // the last check would prove nothing if they were still showing.
    frame();
    sceneLayer->removeChild(scene.get());
    // The layer, the input and the test's own pointers all let go before the expiry check, since
    // one remaining owner would keep the scene alive.
    input->assignDifferenceImages(nullptr, nullptr);
    std::weak_ptr<DifferenceScene> gone = scene;
    scene.reset();
    kept.reset();
    runtime::clock::Loop::endOfEvent();
    EXPECT_TRUE(gone.expired());
    GameState::set("bubbleRevealed", "false");
    GameState::set("bubble", "true");
    frame();
    EXPECT_EQ(GameState::getText("bubbleRevealed"), "false");
}

} // namespace
} // namespace engine::test
