// The play input layer: clicks in "mouse" mode with the mirror crosshair, taps and drags of the
// two crosshairs in "touch" mode, its keys, the emulated pointer, and dropped clicks.
#include "tests/engine/PlayHarness.h"

#include "runtime/events/Keyboard.h"

#include <cmath>

namespace engine::test {
namespace {

namespace Keyboard = runtime::events::Keyboard;

// A layer point as compared in the expectations.
using XY = std::pair<double, double>;

// A patch in play at the middle of 500 x 500 pictures: where the crosshairs start.
const std::vector<PatchSpec> MIDDLE = {{240, 240, 20, 20, ""}};

class DifferenceSceneUserInputTest : public PlayHarness {
protected:
    void play(const char* mode, double scale = 1, const std::vector<PatchSpec>& patches = MIDDLE,
              const std::string& config = "") {
        GameState::set("controlMode", mode);
        GameState::set("dragTolerance", "20");
        GameState::set("clickTolerance", "0");
        useDocument(imageSet(patches, "correctSide=\"1\""), "", config);
        buildScreen(11, 10, 1002, 500, scale);
        showScene(0, picture(500, 500), patchPictures(patches));
    }
    // The stage point of a layer point.
    Point at(double x, double y) const { return input->localToGlobal({x, y}); }
    static XY crosshair(const std::shared_ptr<runtime::display::Shape>& c) { return {c->x(), c->y()}; }
    void coverWithMenu(bool visible) {
        game = std::make_shared<DifferenceGame>(nullptr, nullptr);
        game->menuScreenManager = std::make_shared<menu::MenuScreenManager>();
        game->menuScreenManager->setVisible(visible);
    }
    std::shared_ptr<DifferenceGame> game;
};

TEST_F(DifferenceSceneUserInputTest, InputRectanglesAndCrosshairsAfterAScene) {
    play("touch");
    EXPECT_EQ(input->image1Rect, (Rect{0, 0, 500, 500}));
    EXPECT_EQ(input->image2Rect, (Rect{502, 0, 500, 500}));
    EXPECT_EQ(crosshair(input->crosshair1()), (XY{250, 250}));
    EXPECT_EQ(crosshair(input->crosshair2()), (XY{752, 250}));
    EXPECT_TRUE(input->hitTestPoint(at(501, 490).x, at(501, 490).y, true)) << "the whole scene area takes the pointer";
}

TEST_F(DifferenceSceneUserInputTest, HandlersComeOnceWithTheFirstArrival) {
    play("mouse", 1, {});
    stage().removeChild(screen.get());
    stage().addChild(screen);
    runtime::clock::Loop::endOfEvent();
    click(at(100, 100));
    EXPECT_EQ(screen->misses, 1);
}

TEST_F(DifferenceSceneUserInputTest, MouseClickOutsideThePicturesReachesNone) {
    play("mouse");
    for (double x : {500.0, 500.5, 501.0, 501.99}) click(at(x, 100));
    EXPECT_EQ(screen->misses, 0);
    EXPECT_EQ(GameState::getNumber("popupTextX"), 11 + 501.99);
    click(at(499.5, 100));
    EXPECT_EQ(screen->misses, 1) << "inside picture 1's rectangle";
    click(at(502, 100));
    EXPECT_EQ(screen->misses, 2) << "inside picture 2's rectangle";
}

TEST_F(DifferenceSceneUserInputTest, MouseClickIsTestedOnThePictureUnderIt) {
    play("mouse", 0.5);
    clickPicture(*scene->difImage, 250, 250);
    EXPECT_EQ(screen->finds, std::vector<int>{0});
    // The feedback is shown where the click was, in game coordinates.
    EXPECT_EQ(GameState::getNumber("popupTextX"), 11 + 0.5 * 752);
    EXPECT_EQ(GameState::getNumber("popupTextY"), 10 + 0.5 * 250);
}

TEST_F(DifferenceSceneUserInputTest, MouseCrosshairMirrorsThePointer) {
    play("mouse");
    moveTo(at(502 + 30, 40));
    frame();
    EXPECT_EQ(crosshair(input->crosshair1()), (XY{30, 40}));
    EXPECT_TRUE(input->crosshair1()->visible());
    moveTo(at(70, 80));
    frame();
    EXPECT_EQ(crosshair(input->crosshair1()), (XY{502 + 70, 80}));
    moveTo(at(501, 80));
    frame();
    EXPECT_FALSE(input->crosshair1()->visible());
    EXPECT_EQ(input->crosshair2(), nullptr);
}

struct Tap {
    const char* name;
    double pressRight; // from crosshair 1's centre
    double moveRight;  // after the press, before the release
    bool clicks;
};
void PrintTo(const Tap& c, std::ostream* os) { *os << c.name; }
class TouchTap : public DifferenceSceneUserInputTest, public ::testing::WithParamInterface<Tap> {};

TEST_P(TouchTap, PressNearACrosshairAndRelease) {
    const Tap& t = GetParam();
    play("touch");
    const Point start = at(250 + t.pressRight, 250);
    press(start);
    frame();
    const Point end{start.x + t.moveRight, start.y};
    moveTo(end);
    frame();
    releaseAt(end);
    if (t.clicks) {
        // At the crosshair's centre, whatever the press point: the patch at the middle.
        EXPECT_EQ(screen->finds, std::vector<int>{0});
        EXPECT_EQ(crosshair(input->crosshair1()), (XY{250, 250}));
    } else {
        EXPECT_TRUE(screen->finds.empty());
        EXPECT_EQ(screen->misses, 0);
        // A drag: crosshair 1 follows the pointer, crosshair 2 the same spot on picture 2.
        const Point p = input->globalToLocal(end);
        EXPECT_EQ(crosshair(input->crosshair1()), (XY{p.x, p.y}));
        EXPECT_EQ(crosshair(input->crosshair2()), (XY{p.x + 502, p.y}));
    }
}

INSTANTIATE_TEST_SUITE_P(Touch, TouchTap,
                         ::testing::Values(Tap{"PressStrictlyWithinTheTolerance", 19, 0, true},
                                           Tap{"PressAtTheTolerance", 20, 0, false},
                                           Tap{"MoveUpToTheTolerance", 0, 20, true},
                                           Tap{"MoveBeyondTheTolerance", 0, 21, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A crosshair on a patch's border at scales where a whole stage pixel comes out a hair off in
// layer coordinates. The patch's borders at 225 and 275 fall on whole stage pixels at each scale.
struct BorderAtScale {
    const char* name;
    double scale;
    double borderX;
};
void PrintTo(const BorderAtScale& c, std::ostream* os) { *os << c.name; }
class TouchAtScale : public DifferenceSceneUserInputTest, public ::testing::WithParamInterface<BorderAtScale> {};

TEST_P(TouchAtScale, ACrosshairDraggedOntoABorderFindsThePatch) {
    const BorderAtScale& c = GetParam();
    play("touch", c.scale, {{225, 225, 50, 50, ""}});
    // A drag takes crosshair 1 to the stage pixel over the border...
    const Point start = at(250, 250);
    press(start);
    moveTo({start.x - 40, start.y});
    frame();
    const Point border = at(c.borderX, 250);
    const Point pixel{std::round(border.x), std::round(border.y)};
    ASSERT_NEAR(pixel.x, border.x, 1e-9) << "the border lies on a whole stage pixel";
    moveTo(pixel);
    frame();
    releaseAt(pixel);
    EXPECT_TRUE(screen->finds.empty()) << "a drag clicks nothing";
    // ... where a tap on it tests picture 2.
    click(pixel);
    EXPECT_EQ(screen->finds, std::vector<int>{0});
    EXPECT_EQ(screen->misses, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, TouchAtScale,
    ::testing::Values(BorderAtScale{"LeftBorderScale100", 1, 225}, BorderAtScale{"RightBorderScale100", 1, 275},
                      BorderAtScale{"LeftBorderScale060", 0.6, 225}, BorderAtScale{"RightBorderScale060", 0.6, 275},
                      BorderAtScale{"LeftBorderScale080", 0.8, 225}, BorderAtScale{"RightBorderScale080", 0.8, 275},
                      BorderAtScale{"LeftBorderScale128", 1.28, 225}, BorderAtScale{"RightBorderScale128", 1.28, 275}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DifferenceSceneUserInputTest, TouchTapOnPicture1IsTestedOnPicture2) {
    play("touch", 0.5);
    click(at(250, 250));
    EXPECT_EQ(screen->finds, std::vector<int>{0});
    // The feedback shows on picture 2, at the spot that was tested.
    EXPECT_EQ(GameState::getNumber("popupTextX"), 11 + 0.5 * 752);
    EXPECT_EQ(GameState::getNumber("popupTextY"), 10 + 0.5 * 250);
}

TEST_F(DifferenceSceneUserInputTest, TouchTapChangesTheCopyOnTheOtherPicture) {
    GameState::set("matchClick", "true");
    play("touch");
    // The patch shows on picture 1 only; the finger is on picture 1, so picture 2's copy took
    // the click and fades in: both pictures show it.
    click(at(250, 250));
    runtime::clock::Loop::instance().advance(DifferenceArea::FADE_SECONDS * 1000 + 100);
    EXPECT_EQ(scene->orgImage->differenceAreas[0]->opacity(), 1);
    EXPECT_EQ(scene->difImage->differenceAreas[0]->opacity(), 1);
}

TEST_F(DifferenceSceneUserInputTest, TouchTapOnPicture2IsTestedOnPicture1) {
    play("touch", 1, {});
    click(at(752, 250));
    EXPECT_EQ(screen->misses, 1) << "picture 1 has nothing at (250, 250)";
    EXPECT_EQ(GameState::getNumber("popupTextX"), 11 + 250);
}

TEST_F(DifferenceSceneUserInputTest, TouchReleaseUsesUpTheTap) {
    play("touch", 1, {});
    click(at(250, 250));
    EXPECT_EQ(screen->misses, 1);
    // A press on something outside the layer, released before any frame ran.
    click({1020, 590});
    EXPECT_EQ(screen->misses, 1);
}

TEST_F(DifferenceSceneUserInputTest, TouchKeysMoveBothCrosshairsAndEnterClicksAtCrosshair1) {
    play("touch");
    key(Keyboard::RIGHT);
    key(Keyboard::DOWN);
    EXPECT_EQ(crosshair(input->crosshair1()), (XY{260, 260}));
    EXPECT_EQ(crosshair(input->crosshair2()), (XY{762, 260}));
    key(Keyboard::LEFT);
    key(Keyboard::UP);
    // Enter acts even while a menu covers the game.
    coverWithMenu(true);
    key(Keyboard::ENTER);
    EXPECT_EQ(screen->finds, std::vector<int>{0});
    for (int i = 0; i < 30; ++i) key(Keyboard::LEFT);
    EXPECT_EQ(crosshair(input->crosshair1()), (XY{-50, 250})) << "no limits";
    key(Keyboard::ENTER);
    EXPECT_EQ(screen->misses, 0) << "crosshair 1 lies outside both rectangles";
}

TEST_F(DifferenceSceneUserInputTest, MouseModeIgnoresKeys) {
    play("mouse");
    key(Keyboard::RIGHT);
    key(Keyboard::ENTER);
    EXPECT_EQ(crosshair(input->crosshair1()), (XY{250, 250}));
    EXPECT_TRUE(screen->finds.empty());
}

TEST_F(DifferenceSceneUserInputTest, ClicksWhileDisabledAreDropped) {
    play("mouse");
    input->disableInput();
    clickPicture(*scene->orgImage, 250, 250);
    input->enableInput();
    frame();
    EXPECT_TRUE(screen->finds.empty());
    clickPicture(*scene->orgImage, 250, 250);
    EXPECT_EQ(screen->finds, std::vector<int>{0});
}

TEST_F(DifferenceSceneUserInputTest, UnknownControlModeDeliversNothing) {
    auto emulator = std::make_shared<core::MouseEmulator>();
    play("keys", 1, MIDDLE, "<mouseEmulation enabled=\"true\"/>");
    emulator->xPos = 11 + 250;
    emulator->yPos = 10 + 250;
    clickPicture(*scene->orgImage, 250, 250);
    key(Keyboard::ENTER);
    moveTo(at(100, 100));
    frame();
    EXPECT_TRUE(input->registerClick(0, 0));
    EXPECT_TRUE(screen->finds.empty());
    EXPECT_EQ(screen->misses, 0);
    EXPECT_EQ(crosshair(input->crosshair1()), (XY{250, 250}));
}

TEST_F(DifferenceSceneUserInputTest, EmulatedPointerClicksWhereItIs) {
    auto emulator = std::make_shared<core::MouseEmulator>();
    play("mouse", 0.5, MIDDLE, "<mouseEmulation enabled=\"true\"/>");
    // Over the patch on picture 2, in game coordinates.
    emulator->xPos = 11 + 0.5 * 752;
    emulator->yPos = 10 + 0.5 * 250;
    moveTo({5, 5});
    frame();
    EXPECT_EQ(emulator->activeButton.lock().get(), static_cast<core::EmulatedMouseClickInterface*>(input.get()));
    EXPECT_EQ(crosshair(input->crosshair1()), (XY{250, 250})) << "the mirror follows the emulated pointer";
    EXPECT_TRUE(input->crosshair1()->visible());

    coverWithMenu(true);
    EXPECT_FALSE(input->registerClick(0, 0));
    EXPECT_TRUE(screen->finds.empty());
    game->menuScreenManager->setVisible(false);
    EXPECT_TRUE(input->registerClick(0, 0));
    EXPECT_EQ(screen->finds, std::vector<int>{0});
}

TEST_F(DifferenceSceneUserInputTest, EmulatedPointerIsNotClaimedUnderAMenu) {
    auto emulator = std::make_shared<core::MouseEmulator>();
    play("mouse", 1, MIDDLE, "<mouseEmulation enabled=\"true\"/>");
    coverWithMenu(true);
    emulator->xPos = 11 + 100;
    emulator->yPos = 10 + 100;
    frame();
    EXPECT_TRUE(emulator->activeButton.expired());
    game->menuScreenManager->setVisible(false);
    frame();
    EXPECT_FALSE(emulator->activeButton.expired());
}

} // namespace
} // namespace engine::test
