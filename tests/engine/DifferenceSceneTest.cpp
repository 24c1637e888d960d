// A scene: the display and find counts, the random choice of the patches in play with their
// sides, the layout of the two pictures, the input rectangles and the snapshots.
#include "tests/engine/PlayHarness.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace engine::test {
namespace {

// Builds small documents of patches, puts the resulting scene on a stage and checks what the scene
// made of them, in its own fields, in its two pictures and in rendered pixels. Most tests go
// through `play`, which leaves the result in the harness's `scene`; a few create a scene directly,
// to look at it before or between the steps of its preparation. Mode, overrides, random seed and
// script are shared state that the scene reads while it is being made, so a test sets them before
// `play`. A test that plays several scenes calls `startOver` first, or one case would leak into
// the next.
class DifferenceSceneTest : public PlayHarness {
protected:
    // `n` patches 10 pixels square in a row, each with these attributes.
    static std::vector<PatchSpec> row(int n, const std::string& attributes = "") {
        // Patch k starts at x = 10 + 30k, so neighbours are 20 pixels apart and patch 1 sits at x
        // = 40, a figure a later test relies on.
        std::vector<PatchSpec> patches;
        for (int k = 0; k < n; ++k) patches.push_back({double(10 + 30 * k), 10, 10, 10, attributes});
        return patches;
    }
    // `attributes` goes on the image set and `menu` on the menu settings that carry the gaps. The
    // scene area starts at stage point (11, 10) and measures 1002 x 500, which is why the pixel
    // checks add 11 and 10 to scene coordinates.
    std::shared_ptr<DifferenceScene> play(const std::vector<PatchSpec>& patches, const std::string& attributes,
                                          int baseWidth = 500, int baseHeight = 500, const std::string& menu = "") {
        useDocument(imageSet(patches, attributes), menu);
        buildScreen(11, 10, 1002, 500);
        return showScene(0, picture(baseWidth, baseHeight), patchPictures(patches));
    }
    // Index k of the result is patch k, in play or not, so the vectors of the two pictures can be
    // compared entry by entry.
    static std::vector<double> opacities(const DifferenceImage& picture) {
        std::vector<double> o;
        for (const auto& a : picture.differenceAreas) o.push_back(a->opacity());
        return o;
    }
    // The stage's pixel (0xAARRGGBB) after rendering.
    uint32_t pixel(double stageX, double stageY) {
        // Rendering comes first because the surface otherwise holds the previous frame; the flush
        // then completes pending drawing before the memory is read directly.
        stage().render();
        cairo_surface_t* s = stage().surface();
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        // The stride counts bytes, so the row offset is applied to the byte pointer and the column
        // only after the cast to 32-bit pixels. Fractions of a coordinate are cut off.
        return reinterpret_cast<const uint32_t*>(data + int(stageY) * stride)[int(stageX)];
    }
};

// An absent, zero or negative display count falls back to 5, while an override is taken as it
// stands, even "0". The find count has no such fallback and is 0 when absent.
TEST_F(DifferenceSceneTest, DisplayAndFindCounts) {
    struct Case {
        const char* attributes;
        const char* overrideDisplay;
        const char* overrideFind;
        double display, find;
    } cases[] = {
        {"", nullptr, nullptr, 5, 0},
        {"displaycount=\"0\" findcount=\"4\"", nullptr, nullptr, 5, 4},
        {"displaycount=\"-3\"", nullptr, nullptr, 5, 0},
        {"displaycount=\"7\" findcount=\"6\"", nullptr, nullptr, 7, 6},
        {"displaycount=\"7\"", "0", "2", 0, 2},
        {"displaycount=\"0\"", "3", nullptr, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Without this the overrides of one case would still be set in the next, as a case with
        // null overrides sets nothing itself.
        GameState::reset();
        if (c.overrideDisplay) GameState::set("overrideDisplayCount", c.overrideDisplay);
        if (c.overrideFind) GameState::set("overrideFindCount", c.overrideFind);
        useDocument(imageSet({}, c.attributes));
        auto s = DifferenceScene::create(nullptr, SceneConfig::imageSet(0));
        EXPECT_EQ(s->numDifferences, c.display);
        EXPECT_EQ(s->findCount, c.find);
    }
    GameState::reset();
    useDocument(imageSet({}, "displaycount=\"many\""));
    // Text that is no number gives NaN rather than the fallback of 5. NaN equals nothing, itself
    // included, so it needs `isnan` and can't stand in the table above.
    EXPECT_TRUE(std::isnan(DifferenceScene::create(nullptr, SceneConfig::imageSet(0))->numDifferences));
}

// The time limit and the fail scene stay text, while `end` becomes a bool.
TEST_F(DifferenceSceneTest, SceneAttributesAreCopied) {
    useDocument(imageSet({}, "transition=\"ripple\" timelimit=\"30\" type=\"bonus\" failscene=\"2\" end=\"true\""));
    auto s = DifferenceScene::create(nullptr, SceneConfig::imageSet(0));
    EXPECT_EQ(s->transition, "ripple");
    EXPECT_EQ(s->timeLimit, "30");
    EXPECT_EQ(s->sceneType, "bonus");
    EXPECT_EQ(s->failScene, "2");
    EXPECT_TRUE(s->isFinal);
}

TEST_F(DifferenceSceneTest, ChoiceOfPatchesInPlay) {
    // `patches` is taken by value, so the caller's row stays as it was. The attribute text
    // replaces whatever the patch had.
    auto forcedAt = [](std::vector<PatchSpec> patches, std::initializer_list<int> forced, const char* attribute) {
        for (int k : forced) patches[size_t(k)].attributes = attribute;
        return patches;
    };
    // Patches 0 and 1 are forced, 2 and 3 hard, and 4 to 7 normal, an empty difficulty counting as
    // none. Normal mode can therefore reach 2 + 4 = 6 patches and hard mode 2 + 2 = 4, whatever
    // larger count is asked for.
    auto mixed = row(8);
    mixed[0].attributes = "alwaysInclude=\"true\" difficulty=\"hard\"";
    mixed[1].attributes = "alwaysInclude=\"true\"";
    mixed[2].attributes = mixed[3].attributes = "difficulty=\"hard\"";
    mixed[4].attributes = "difficulty=\"\"";
    struct Case {
        const char* name;
        std::vector<PatchSpec> patches;
        const char* attributes;
        const char* mode;
        const char* overrideDisplay;
        std::vector<int> expected; // empty with a count: only the count is fixed
        size_t count;
    } cases[] = {
        {"DisplayCountAbsentChoosesFive", row(15), "", "normal", nullptr, {}, 5},
        {"DisplayCountZeroChoosesFive", row(15), "displaycount=\"0\"", "normal", nullptr, {}, 5},
        {"DisplayCountNegativeChoosesFive", row(15), "displaycount=\"-3\"", "normal", nullptr, {}, 5},
        {"OverrideZeroChoosesOnlyForced", forcedAt(row(15), {3}, "alwaysInclude=\"true\""), "", "normal", "0", {3}, 1},
        {"CountOfAllTakesForcedAndCurrentDifficulty",
         mixed,
         "displaycount=\"8\"",
         "normal",
         nullptr,
         {0, 1, 4, 5, 6, 7},
         6},
        {"CountAboveAllTakesForcedAndCurrentDifficulty",
         mixed,
         "displaycount=\"12\"",
         "normal",
         nullptr,
         {0, 1, 4, 5, 6, 7},
         6},
        {"HardModeAllTakesHardOnes", mixed, "displaycount=\"8\"", "hard", nullptr, {0, 1, 2, 3}, 4},
        {"ForcedAboveTheCountAreAllChosen",
         forcedAt(row(6), {1, 3, 5}, "alwaysInclude=\"true\""),
         "displaycount=\"2\"",
         "normal",
         nullptr,
         {1, 3, 5},
         3},
        {"HardModeWithoutHardPatchesHasNone", row(6), "displaycount=\"3\"", "hard", nullptr, {}, 0},
        {"DisplayCountNoNumberTakesForcedOnly",
         forcedAt(row(6), {2}, "alwaysInclude=\"true\""),
         "displaycount=\"many\"",
         "normal",
         nullptr,
         {2},
         1},
        {"UnknownModeTakesForcedOnly",
         forcedAt(row(6), {4}, "alwaysInclude=\"true\""),
         "displaycount=\"3\"",
         "easy",
         nullptr,
         {4},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        // Mode and override have to be in place before `play`, since the choice is made while the
        // scene is being shown.
        GameState::set("difficultyMode", c.mode);
        if (c.overrideDisplay) GameState::set("overrideDisplayCount", c.overrideDisplay);
        play(c.patches, c.attributes);
        const auto chosen = activeOn(*scene->orgImage);
        EXPECT_EQ(chosen.size(), c.count);
        // An empty list means the choice is random, or that nothing is chosen; the size check
        // above covers both.
        if (!c.expected.empty()) {
            EXPECT_EQ(chosen, c.expected);
        }
        // Both pictures must hold the same patches in play, or a difference could be found on one
        // side only.
        EXPECT_EQ(activeOn(*scene->difImage), chosen);
    }
}

// Side "1" and side "2" both start with the patches in play on picture 1; they differ in the
// complete state, and in whether patch 3 shows on both pictures or on neither. "left" is neither
// value, so its sides are drawn at random and only the general checks apply to it.
TEST_F(DifferenceSceneTest, StartAndEndStatesByCorrectSide) {
    // Patches 0-2 in play, 3 and 4 not, 4 hidden when out of play.
    auto patches = row(5);
    for (int k : {0, 1, 2}) patches[size_t(k)].attributes = "alwaysInclude=\"true\"";
    patches[3].attributes = "difficulty=\"hard\"";
    patches[4].attributes = "difficulty=\"hard\" hidden=\"true\"";
    // Twenty seeds, because one lucky draw could satisfy the checks on random sides.
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        for (const char* side : {"1", "2", "left"}) {
            SCOPED_TRACE(side);
            startOver();
            // Seeding follows `startOver` and comes right before `play`, so the scene's draws
            // start from a known point.
            runtime::core::Random::seed(uint64_t(seed));
            play(patches, std::string("correctSide=\"") + side + "\"");
            const auto o1 = opacities(*scene->orgImage), o2 = opacities(*scene->difImage);
            const auto& a1 = scene->orgImage->differenceAreas;
            const auto& a2 = scene->difImage->differenceAreas;
            for (int k : {0, 1, 2}) {
                EXPECT_NE(o1[k], o2[k]) << "a patch in play shows on exactly one picture";
                EXPECT_EQ(a1[k]->completeState, a2[k]->completeState);
            }
            // A patch out of play may show or not, but alike on both pictures; otherwise the
            // player would see a difference that can't be found.
            EXPECT_EQ(o1[3], o2[3]);
            EXPECT_EQ(o1[4], 0);
            EXPECT_EQ(o2[4], 0);
            if (side == std::string("1")) {
                EXPECT_EQ(o1, (std::vector<double>{1, 1, 1, 0, 0}));
                for (int k : {0, 1, 2}) EXPECT_FALSE(a1[k]->completeState);
            } else if (side == std::string("2")) {
                EXPECT_EQ(o1, (std::vector<double>{1, 1, 1, 1, 0}));
                EXPECT_EQ(o2, (std::vector<double>{0, 0, 0, 1, 0}));
                for (int k : {0, 1, 2}) EXPECT_TRUE(a1[k]->completeState);
            }
        }
    }
}

TEST_F(DifferenceSceneTest, DrawsInTheirFixedOrder) {
    // One of three patches in play: the choice, one draw per patch, two for the chosen one.
    auto& script = scriptRandom({0.7, 0.1, 0.9, 0.1, 0.8, 0.3});
    play(row(3), "displaycount=\"1\"");
    // 1 + 3 + 2 draws. One more or one fewer would shift every later draw and so change what a
    // fixed seed produces.
    EXPECT_EQ(script.asked, 6);
    EXPECT_EQ(activeOn(*scene->orgImage), std::vector<int>{2}) << "floor(0.7 * 3)";
    // Out of play: shown on both when the draw is above 0.5.
    EXPECT_EQ(opacities(*scene->orgImage), (std::vector<double>{0, 1, 0}));
    // In play: s = 0.8 > 0.5; 0.3 is not above 0.5, so picture 1 starts with not s.
    EXPECT_EQ(opacities(*scene->difImage), (std::vector<double>{0, 1, 1}));
    EXPECT_FALSE(scene->orgImage->differenceAreas[2]->completeState);
}

TEST_F(DifferenceSceneTest, FixedSeedGivesTheSameChoiceAndSides) {
    // Fifteen patches as the sample scenes have them: one forced, seven normal, seven hard.
    auto patches = row(15, "difficulty=\"hard\"");
    // The count of 5 is met by forced patch 7 and four of these seven normal ones; the hard ones
    // are out of reach in the default mode.
    for (int k : {1, 2, 4, 6, 9, 11, 13}) patches[size_t(k)].attributes = "";
    patches[7].attributes = "alwaysInclude=\"true\"";
    auto run = [&] {
        startOver();
        runtime::core::Random::seed(20240611);
        play(patches, "displaycount=\"5\"");
        std::vector<std::pair<int, bool>> result; // patch, shown on picture 1 at the start
        for (const auto& a : scene->orgImage->differenceAreas)
            if (a->active) result.emplace_back(a->indexPos, a->opacity() == 1);
        return result;
    };
    const auto first = run();
    // A second run from the same seed must match, which also shows that nothing of the first scene
    // carries over.
    EXPECT_EQ(run(), first);
    // The random source is defined bit for bit (64-bit Mersenne Twister, 53 bits a draw), so
    // these figures hold on every machine.
    EXPECT_EQ(first, (std::vector<std::pair<int, bool>>{{1, false}, {7, true}, {9, true}, {11, false}, {13, true}}));
}

TEST_F(DifferenceSceneTest, SquarePictureSideBySide) {
    play(row(2), "", 500, 500);
    EXPECT_EQ(scene->orientation, "leftRight");
    EXPECT_EQ(scene->getOrgRect(), (Rect{0, 0, 500, 500}));
    // The area's middle is 1002 / 2 = 501 and half the default gap of 2 is added, giving 502.
    EXPECT_EQ(scene->getDifRect(), (Rect{502, 0, 500, 500}));
    // The separator is black over the pictures' edges; the pictures show their colour beside it.
    EXPECT_EQ(pixel(11 + 499, 200), 0xFF3A6EA5u);
    EXPECT_EQ(pixel(11 + 500, 200), 0xFF000000u);
    EXPECT_EQ(pixel(11 + 501, 200), 0xFF000000u);
    EXPECT_EQ(pixel(11 + 502, 200), 0xFF3A6EA5u);
}

TEST_F(DifferenceSceneTest, ShorterAndTallerPicturesAreCentredVertically) {
    play(row(2), "", 300, 300);
    // (500 - 300) / 2 = 100 above and below. Picture 2 still starts at 502, because its place
    // depends on the middle and the gap and not on the picture's width.
    EXPECT_EQ(scene->getOrgRect(), (Rect{0, 100, 300, 300}));
    EXPECT_EQ(scene->getDifRect(), (Rect{502, 100, 300, 300}));
    EXPECT_EQ(pixel(11 + 100, 10 + 50), 0xFF000000u) << "the black background shows above a short picture";
    startOver();
    play(row(2), "", 400, 700);
    // The same sum gives (500 - 700) / 2 = -100, so the picture sticks out at both ends; its input
    // rectangle below is cut to the 500 pixels of the scene area.
    EXPECT_EQ(scene->getOrgRect(), (Rect{0, -100, 400, 700}));
    const auto rects = scene->getInputRects();
    EXPECT_EQ(rects.org, (Rect{0, 0, 400, 500}));
    EXPECT_EQ(rects.dif, (Rect{502, 0, 400, 500}));
}

TEST_F(DifferenceSceneTest, WidePictureStacked) {
    struct Case {
        const char* menu;
        // The middle line is at 250 and half of `vGap` is added: 250 + 1 with the default of 2,
        // 250 + 5 with 10. `hGapDrawOver` has no effect on a stacked layout.
        double difY;
    } cases[] = {{"", 251}, {"vGap=\"10\"", 255}, {"hGapDrawOver=\"40\"", 251}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        startOver();
        play(row(2), "", 600, 300, c.menu);
        EXPECT_EQ(scene->orientation, "topBottom");
        EXPECT_EQ(scene->getDifRect(), (Rect{0, c.difY, 600, 300}));
    }
    // The bar is sceneWidth wide and vGap high, centred on the middle line.
    EXPECT_EQ(pixel(11 + 300, 10 + 248), 0xFF3A6EA5u);
    // These pixels belong to the last case of the loop, where `vGap` is still 2, so the bar covers
    // rows 249 and 250.
    EXPECT_EQ(pixel(11 + 300, 10 + 249), 0xFF000000u);
    EXPECT_EQ(pixel(11 + 300, 10 + 250), 0xFF000000u);
}

TEST_F(DifferenceSceneTest, SeparatorWidthFromHGapDrawOver) {
    play(row(2), "", 500, 500, "hGapDrawOver=\"20\"");
    EXPECT_EQ(scene->getDifRect(), (Rect{502, 0, 500, 500})) << "the pictures stay where hGap puts them";
    EXPECT_EQ(pixel(11 + 490, 200), 0xFF3A6EA5u);
    // A bar 20 wide around 501 covers columns 491 to 510, so it hides 9 columns of each picture
    // besides the gap of 2.
    EXPECT_EQ(pixel(11 + 491, 200), 0xFF000000u);
    EXPECT_EQ(pixel(11 + 510, 200), 0xFF000000u);
    EXPECT_EQ(pixel(11 + 511, 200), 0xFF3A6EA5u);
    startOver();
    play(row(2), "", 500, 500, "hGap=\"10\"");
    // Here the gap itself grows, and picture 2 moves to 501 + 10 / 2 = 506.
    EXPECT_EQ(scene->getDifRect(), (Rect{506, 0, 500, 500}));
}

TEST_F(DifferenceSceneTest, InputRectanglesNeverOverlap) {
    // A stacked layout of pictures taller than half the scene area: picture 2 covers the lower
    // part of picture 1, so picture 1 takes clicks only above the separator's middle line.
    play(row(2), "", 600, 500);
    const auto rects = scene->getInputRects();
    EXPECT_EQ(rects.org, (Rect{0, 0, 600, 250}));
    // Picture 2 starts at 251 and would reach 751; cut at the area's bottom it keeps 500 - 251 =
    // 249 rows. Row 250 belongs to neither picture.
    EXPECT_EQ(rects.dif, (Rect{0, 251, 600, 249}));
    EXPECT_FALSE(rects.org.intersects(rects.dif));
}

TEST_F(DifferenceSceneTest, EventsOfPreparationAndLayout) {
    useDocument(imageSet(row(2)));
    buildScreen(11, 10, 1002, 500);
    // Created by hand and not through `play`, so that the listeners are in place before the first
    // layout.
    auto s = DifferenceScene::create(screen, SceneConfig::imageSet(0));
    std::vector<std::string> events;
    for (const char* type : {DifferenceEvent::SCENE_START, DifferenceEvent::LAYOUT_CHANGED})
        s->addEventListener(type, [&events](runtime::events::Event& e) { events.push_back(e.type()); });
    s->updateLayout();
    EXPECT_TRUE(events.empty()) << "no base picture, no layout event";
    // This accounts for the first layout event, `prepareDifferences` for the other three. The
    // start event comes last, when layout and states are settled.
    s->setBitmaps(picture(500, 500));
    s->prepareDifferences(s->difAreaData, patchPictures(row(2)));
    // After setBitmaps, after the patches, after the states and once more at the end.
    EXPECT_EQ(events, (std::vector<std::string>{"layoutchanged", "layoutchanged", "layoutchanged", "layoutchanged",
                                                "scenestart"}));
}

TEST_F(DifferenceSceneTest, PatchesOnlyWhereElementAndPictureMeet) {
    useDocument(imageSet(row(4)));
    buildScreen(11, 10, 1002, 500);
    auto s = DifferenceScene::create(screen, SceneConfig::imageSet(0));
    s->setBitmaps(picture(500, 500));
    // Four elements but three pictures: the shorter list sets the number of patches.
    s->prepareDifferences(s->difAreaData, patchPictures(row(3)));
    EXPECT_EQ(s->orgImage->differenceAreas.size(), 3u);
    // Now two elements and four pictures. The result of 2, not 5, shows that a second preparation
    // replaces the patches of the first.
    s->prepareDifferences(std::vector<pugi::xml_node>(s->difAreaData.begin(), s->difAreaData.begin() + 2),
                          patchPictures(row(4)));
    EXPECT_EQ(s->difImage->differenceAreas.size(), 2u);
    EXPECT_EQ(s->difImage->differenceAreas[1]->x(), 40);
    EXPECT_EQ(s->difImage->differenceAreas[1]->indexPos, 1);
}

TEST_F(DifferenceSceneTest, SnapshotsOfThePictures) {
    // One patch in play, shown on picture 1 only.
    play({{100, 100, 10, 10, ""}}, "correctSide=\"1\"", 300, 200);
    auto org = scene->getBitmapData("currentOrg");
    auto dif = scene->getBitmapData("currentDif");
    ASSERT_TRUE(org && dif);
    EXPECT_EQ(org->width(), 300);
    EXPECT_EQ(org->height(), 200);
    EXPECT_FALSE(org->transparent());
    // Snapshot coordinates are the picture's own, without the scene's offset. (105, 105) lies
    // inside the patch, which spans 100 to 110; picture 2 shows its base colour there.
    EXPECT_EQ(org->getPixel32(105, 105), 0xFFE04040u);
    EXPECT_EQ(dif->getPixel32(105, 105), 0xFF3A6EA5u);
    // Any name but the known ones gives null, not an empty picture.
    EXPECT_EQ(scene->getBitmapData("current"), nullptr);
}

} // namespace
} // namespace engine::test
