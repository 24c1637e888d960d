// The play effects on the real game screen: the found burst's colours on the particle canvas
// and on the stage (screenshots under <build>/test-artifacts/effects), the switch that turns
// bursts off, the burst over a patch of a scaled scene layer, and the floating texts' timelines
// on the manual clock.
#include "tests/engine/GameFlowFixture.h"

#include "engine/effects/FoundAreaParticleSettings.h"
#include "engine/effects/SceneTextEffect.h"

#include <cmath>
#include <filesystem>

namespace engine::test {

using effects::SceneTextEffect;

// Runs whole games and looks at what the effects leave behind: emitters, canvas pixels, and texts
// on the overlay layer. Tests call play() or start() first, because screen() and engine() need a
// game screen.
class PlayEffectsTest : public GameFlowFixture {
protected:
    // The pictures are registered before the game starts. The interface argument is handed to the
    // document as attribute text, which is how one test scales the scene layer.
    void play(const std::string& interface = "", const std::string& config = TIME_BONUS) {
        registerPictures();
        start(document("", config, "", interface));
        bus("startGame");
        settle();
    }
    effects::ParticleEngine& engine() { return *screen().particleEngine(); }
    // The newest floating text on the overlay layer.
    std::shared_ptr<SceneTextEffect> newestText() {
        const auto& children = game_->overlayLayer->children();
        // Walks from the back because later children are added at the end, so the first match is
        // the latest text. Gives null when the overlay holds none.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto t = std::dynamic_pointer_cast<SceneTextEffect>(*it)) return t;
        return nullptr;
    }
    bool onOverlay(const std::shared_ptr<SceneTextEffect>& t) { return t->parent() == game_->overlayLayer.get(); }
    static std::filesystem::path artifacts() {
        const auto dir = std::filesystem::path(MW_OUT_DIR).parent_path() / "test-artifacts" / "effects";
        std::filesystem::create_directories(dir);
        return dir;
    }
    // An unpremultiplied colour 0xAARRGGBB lies on the way from the found style's first colour
    // to white, within the rounding of antialiased edges.
    static bool foundColour(uint32_t argb) {
        // For each channel, works out how far it has moved from the found colour (0) to white (1).
        // A colour on the straight line between the two has the same fraction in all three:
        // 0xBAB49A gives about 0.50 for each. Alpha is ignored, and pure white, at exactly 1, is
        // refused.
        const double r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        const double fr = (r - 0x76) / (255.0 - 0x76), fg = (g - 0x69) / (255.0 - 0x69),
                     fb = (b - 0x35) / (255.0 - 0x35);
        const double tolerance = 0.06;
        return fr > -tolerance && fr < 1 && std::abs(fr - fg) < tolerance && std::abs(fr - fb) < tolerance;
    }
};

TEST_F(PlayEffectsTest, AFindBurstsInTheFoundColoursOverThePatchAndTheStageShowsIt) {
    play();
    // Draws one frame first, so that the snapshot shows the running game and later differences
    // come from the find.
    loop().nextFrame();
    cairo_surface_t* before = cairo_surface_map_to_image(stage().surface(), nullptr);
    // Copies the pixels out while the surface is mapped, since the pointer is not valid after
    // unmapping and the stage is drawn over later. The single block of width times height counts
    // on rows without padding.
    std::vector<uint32_t> was(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(before)),
                              reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(before)) +
                                  STAGE_WIDTH * STAGE_HEIGHT);
    cairo_surface_unmap_image(stage().surface(), before);
    stage().writePng((artifacts() / "before-find.png").string());

    clickPatch(0);
    ASSERT_EQ(engine().emitters.size(), 2u) << "one burst on each picture";
    const auto& picture = *screen().curScene->orgImage;
    // The centre of the first patch in scene coordinates: the picture's place, plus the patch's
    // corner in it, plus half its size.
    const double cx = picture.x() + PATCH_AT[0][0] + PATCH / 2, cy = picture.y() + PATCH_AT[0][1] + PATCH / 2;
    EXPECT_EQ(engine().emitters[0]->spawnAreaPosition.x, cx);
    EXPECT_EQ(engine().emitters[0]->spawnAreaPosition.y, cy);
    loop().nextFrame();
    stage().writePng((artifacts() / "find.png").string());

    // The first frame's sparks: spawned inside the ellipse, then one step of at most 2.5 down
    // and 1 to the side (with gravity and jitter a little more).
    const double rx = PATCH / 2 + 2, top = cy - PATCH / 2 - 1, bottom = cy + PATCH / 2 + 4;
    int sparks = 0, changed = 0;
    const auto& canvas = *engine().canvas();
    for (int y = int(top); y <= int(bottom); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
            const uint32_t argb = canvas.getPixel32(x, y);
            // Fully transparent pixels carry no spark and have no meaningful colour to test.
            if (!(argb >> 24)) continue;
            ++sparks;
            EXPECT_TRUE(foundColour(argb)) << std::hex << argb << " at " << std::dec << x << "," << y;
            // Canvas positions are relative to the scene, so the scene's offset is added to find
            // the same pixel on the stage. It counts as changed when it differs from the snapshot
            // taken before the click.
            const int sx = SCENE_X + x, sy = SCENE_Y + y;
            changed +=
                was[size_t(sy * STAGE_WIDTH + sx)] !=
                reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(stage().surface()))[sy * STAGE_WIDTH + sx];
        }
    EXPECT_GT(sparks, 5);
    EXPECT_GT(changed, 0) << "the stage shows the sparks";
    // Nothing outside the two bursts was drawn.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.getPixel32(x, y) >> 24) {
                // Only the row is limited: the burst on the other picture lies at the same height
                // but in another column.
                ASSERT_LT(std::abs(y - cy), 12) << x << "," << y;
            }
    // Five frames emit the 50 of each burst; their lives end by frame 50.
    for (int i = 0; i < 5; ++i) loop().nextFrame();
    EXPECT_TRUE(engine().emitters.empty());
    for (int i = 0; i < 50; ++i) loop().nextFrame();
    EXPECT_EQ(engine().numParticles(), 0u);
}

// The switch is judged by loose equality with true, so 1 and "1" turn the bursts off but the text
// "true" does not.
TEST_F(PlayEffectsTest, OnlyValuesThatCountAsTrueSwitchTheBurstsOffAndNeverTheRevealSparkle) {
    const struct {
        GameValue value;
        bool bursts;
    } cases[] = {{GameValue(true), false},  {GameValue(1), false},    {GameValue("1"), false},
                 {GameValue("true"), true}, {GameValue(false), true}, {GameValue("0"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toText());
        // Every row gets a fresh game, so emitters of the row before are not counted.
        restart();
        play();
        GameState::set("disableParticleEffects", c.value);
        EXPECT_EQ(screen().showGoodEffect(10, 10, 5, 5) != nullptr, c.bursts);
        // Taken after showGoodEffect, which may have added a burst itself, so that the difference
        // comes from the missed click alone.
        const size_t before = engine().emitters.size();
        clickMiss();
        EXPECT_EQ(engine().emitters.size(), before + (c.bursts ? 1 : 0)) << "the missed burst";
        // Expected in all six rows: the reveal sparkle ignores the switch.
        const auto sparkle = screen().showRevealEffect(10, 10, 20, 20);
        ASSERT_NE(sparkle, nullptr);
        EXPECT_TRUE(sparkle->infinite);
        EXPECT_EQ(sparkle->numParticles, 40);
    }
}

// The particle canvas is not scaled with the scene layer, so the burst has to be placed and sized
// in scaled coordinates itself. The spawn area is given in half sizes, hence PATCH / 2 times 0.8.
TEST_F(PlayEffectsTest, OnAScaledSceneLayerTheBurstLandsOnThePatch) {
    play("scaleX=\"0.8\" scaleY=\"0.8\"");
    clickPatch(0);
    ASSERT_FALSE(engine().emitters.empty()) << "the click at the scaled patch found it";
    const auto& picture = *screen().curScene->orgImage;
    const double cx = picture.x() + PATCH_AT[0][0] + PATCH / 2, cy = picture.y() + PATCH_AT[0][1] + PATCH / 2;
    const auto& burst = *engine().emitters[0];
    EXPECT_DOUBLE_EQ(burst.spawnAreaPosition.x, 0.8 * cx);
    EXPECT_DOUBLE_EQ(burst.spawnAreaPosition.y, 0.8 * cy);
    EXPECT_DOUBLE_EQ(burst.spawnAreaWidth, 0.8 * PATCH / 2);
    EXPECT_DOUBLE_EQ(burst.spawnAreaHeight, 0.8 * PATCH / 2);
    // The canvas itself keeps its place and size.
    EXPECT_EQ(engine().displayObject->x(), SCENE_X);
    EXPECT_EQ(engine().displayObject->scaleX(), 1);
    EXPECT_EQ(engine().canvas()->width(), 202);
    loop().nextFrame();
    stage().writePng((artifacts() / "find-scaled.png").string());
    // Counts drawn pixels in a small window around the scaled centre, so the sparks must really
    // appear there and not just have the right settings.
    int near = 0;
    for (int y = int(0.8 * cy) - 6; y <= int(0.8 * cy) + 8; ++y)
        for (int x = int(0.8 * cx) - 6; x <= int(0.8 * cx) + 6; ++x)
            near += (engine().canvas()->getPixel32(x, y) >> 24) != 0;
    EXPECT_GT(near, 3);
}

// The times add up: 900, 1600, 2550 and 3050 ms after the find. Holding the pointer in t keeps the
// text alive after the overlay drops it, so its final position can still be read.
TEST_F(PlayEffectsTest, AFindTextFadesFromOneSecondRisesAndGoesAtThree) {
    play();
    GameState::set("score", 0);
    clickPatch(0);
    auto t = newestText();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, "100");
    const double y0 = t->y();
    EXPECT_EQ(y0, GameState::getNumber("popupTextY") - 20);
    EXPECT_EQ(t->x(), GameState::getNumber("popupTextX") - 10);
    // One motion fades and one rises, and they end at different times.
    EXPECT_EQ(t->runningMotions(), 2);
    advance(900);
    EXPECT_EQ(t->alpha(), 1);
    EXPECT_LT(t->y(), y0);
    advance(700); // 1.6 s
    EXPECT_GT(t->alpha(), 0);
    EXPECT_LT(t->alpha(), 1);
    advance(950); // 2.55 s
    EXPECT_EQ(t->alpha(), 0);
    // Already invisible but not yet removed: the text leaves only when the longer motion, the
    // rise, has ended too.
    EXPECT_TRUE(onOverlay(t));
    advance(500); // 3.05 s
    EXPECT_FALSE(onOverlay(t));
    EXPECT_EQ(t->y(), y0 - 20);
    EXPECT_FALSE(t->visible());
}

TEST_F(PlayEffectsTest, TheBonusTextSlidesRightForTwoPointEightSeconds) {
    play();
    clickPatch(0);
    clickPatch(1);
    auto t = newestText();
    ASSERT_TRUE(t);
    // A search for the prefix at position 0 only, so it tests that the text starts with it; the
    // size of the bonus is left open.
    EXPECT_EQ(t->text.rfind("Time Bonus + ", 0), 0u) << t->text;
    EXPECT_EQ(t->x(), 0);
    EXPECT_EQ(t->y(), 50);
    advance(900);
    EXPECT_EQ(t->alpha(), 1);
    // Brings the clock to 2370 ms, where the fade is over but the slide to x 100 still holds the
    // text on the overlay.
    advance(1470); // 2.37 s
    EXPECT_EQ(t->alpha(), 0);
    EXPECT_TRUE(onOverlay(t));
    advance(500); // 2.87 s
    EXPECT_FALSE(onOverlay(t));
    EXPECT_EQ(t->x(), 100);
}

TEST_F(PlayEffectsTest, SimpleOverlaysOnlyFadeAndATextWithoutMotionStays) {
    play();
    GameState::set("simpleTextOverlays", "true");
    clickPatch(0);
    auto t = newestText();
    ASSERT_TRUE(t);
    const double y0 = t->y();
    // The rise is left out, so the fade alone decides when the text goes: by 2550 ms it is
    // removed, where a rising text would still be there.
    EXPECT_EQ(t->runningMotions(), 1);
    advance(2550);
    EXPECT_FALSE(onOverlay(t)) << "removed when the fade ends";
    EXPECT_EQ(t->y(), y0);

    // Only motion flags while simple overlays are on: nothing runs, the text stays.
    auto still = std::make_shared<SceneTextEffect>("still", SceneTextEffect::FLOAT + SceneTextEffect::ZOOMIN);
    game_->overlayLayer->addChild(still);
    int completions = 0;
    still->addEventListener(SceneTextEffect::COMPLETED_EVENT, [&](runtime::events::Event&) { ++completions; });
    still->run();
    advance(5000);
    EXPECT_TRUE(onOverlay(still));
    EXPECT_TRUE(still->visible());
    EXPECT_EQ(completions, 0);

    // An empty text leaves the overlay at once, without completing.
    auto empty = std::make_shared<SceneTextEffect>("", SceneTextEffect::FADE);
    // The text has to be on the overlay first, or its absence after run() would prove nothing. No
    // time is advanced, so the removal must happen inside run() itself.
    game_->overlayLayer->addChild(empty);
    empty->addEventListener(SceneTextEffect::COMPLETED_EVENT, [&](runtime::events::Event&) { ++completions; });
    empty->run();
    EXPECT_FALSE(onOverlay(empty));
    EXPECT_EQ(completions, 0);
}

// Pictures are cached by the text alone. The first find has already drawn "100", so the second
// text shares that picture although it asks for size 60 and green.
TEST_F(PlayEffectsTest, ATextKeepsItsFirstPictureWhateverTheLaterFormat) {
    play();
    clickPatch(0);
    auto first = newestText();
    ASSERT_TRUE(first && first->picture());
    runtime::text::TextFormat big;
    big.size = 60;
    big.color = 0x00FF00;
    auto again = std::make_shared<SceneTextEffect>("100", SceneTextEffect::FADE, 0, 0, 400, 100,
                                                   std::vector<runtime::filters::BitmapFilterPtr>{}, big);
    game_->overlayLayer->addChild(again);
    again->run();
    // Compares the picture pointers, not the pixels: both texts must use the very same object.
    EXPECT_EQ(again->picture(), first->picture());
    EXPECT_EQ(SceneTextEffect::cache().size(), 1u);
    // The positive colour is white: the text's pixels are light.
    bool light = false;
    for (int y = 0; y < first->picture()->height(); ++y)
        for (int x = 0; x < first->picture()->width(); ++x) {
            const uint32_t p = first->picture()->getPixel32(x, y);
            // One fully opaque, pure white pixel is enough; edge pixels are blended and would not
            // qualify.
            light = light || ((p >> 24) == 0xFF && (p & 0xFFFFFF) == 0xFFFFFF);
        }
    EXPECT_TRUE(light);
}

TEST_F(PlayEffectsTest, TheTextSettingsAreReadOnceWhenTheGameScreenIsBuilt) {
    registerPictures();
    // The function given to start() writes the variables before the game screen reads them.
    // Colours are accepted as hexadecimal or decimal text.
    start(document(), [] {
        GameState::set("popupTextFont", "No Such Face");
        GameState::set("positiveTextColor", "0x00ff00");
        GameState::set("negativeTextColor", "255");
        GameState::set("popupTextShadowColor", "no colour");
    });
    EXPECT_EQ(screen().popupTextFont, "No Such Face");
    EXPECT_EQ(screen().positiveTextColor, 0x00FF00u);
    EXPECT_EQ(screen().negativeTextColor, 255u);
    EXPECT_EQ(screen().popupTextShadowColor, 0u) << "a text that is no colour changes nothing";
    // Written after the screen was built, so the check at the end must still find the earlier
    // green.
    GameState::set("positiveTextColor", "0xff0000");
    bus("startGame");
    settle();
    // A find is needed to make a floating text draw, and with that to look up the font and log the
    // missing face.
    clickPatch(0);
    EXPECT_EQ(screen().positiveTextColor, 0x00FF00u);
    // A face the bundle lacks draws in the floating texts' own.
    EXPECT_TRUE(runtime::core::Log::contains(
        "SceneTextEffect: the font \"No Such Face\" is not embedded; \"Maiandra GD\" is used"));
}

} // namespace engine::test
