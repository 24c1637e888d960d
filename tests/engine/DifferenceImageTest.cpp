// The hit test of a click on a picture, through the stage and the play input layer, and the
// choice of the patch a hint points at.
#include "tests/engine/PlayHarness.h"

#include <cmath>

namespace engine::test {
namespace {

// The fixture's patches (picture coordinates, patch picture sizes):
//  0 and 1 lie 30 pixels apart, so the point midway is 15 from both;
//  2 and 3 overlap; 4 is "hard" and never in play in normal mode;
//  5 and 6 lie 15 apart: a point 5 from 5 is 10 from 6.
const std::vector<PatchSpec> PATCHES = {
    {20, 20, 40, 30, ""},
    {90, 20, 40, 30, ""},
    {150, 100, 50, 50, ""},
    {170, 120, 50, 50, ""},
    {250, 20, 30, 30, "difficulty=\"hard\""},
    {20, 180, 20, 20, ""},
    {55, 180, 20, 20, ""},
};
// Index of the patch at (20, 180), 20 pixels square, which the preparatory click at (30, 190)
// lands in.
constexpr int FIND_FIRST = 5;

// One arrangement of the two pictures. The sizes and the scale are inputs; orientation is the
// result the scene must arrive at by itself, and the test asserts it.
struct Layout {
    const char* name;
    int baseWidth, baseHeight;
    double scale;
    const char* orientation;
};
// GoogleTest finds this overload by argument type and prints the name in a failure instead of the
// raw bytes.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }
// Scales such as 0.6, 0.8 and 1.28 turn a whole stage pixel into picture coordinates a hair
// off the whole number it stands for.
const Layout LAYOUTS[] = {
    {"SideBySide", 300, 300, 1, "leftRight"},
    {"SideBySideScaled", 300, 300, 0.5, "leftRight"},
    {"SideBySideScaled060", 300, 300, 0.6, "leftRight"},
    {"SideBySideScaled080", 300, 300, 0.8, "leftRight"},
    {"SideBySideScaled128", 300, 300, 1.28, "leftRight"},
    {"Stacked", 400, 240, 1, "topBottom"},
    {"StackedScaled", 400, 240, 0.5, "topBottom"},
    {"StackedScaled060", 400, 240, 0.6, "topBottom"},
    {"StackedScaled080", 400, 240, 0.8, "topBottom"},
    {"StackedScaled128", 400, 240, 1.28, "topBottom"},
};

// Both are negative, so outcome >= 0 is enough to tell a patch index from them. MISS expects one
// counted miss, NOTHING expects neither a find nor a miss.
constexpr int MISS = -1, NOTHING = -2;
// One click in unscaled picture coordinates. The tolerance is text so that a value that is no
// number can be tried as well. findFirst has patch 5 found before the click under test.
struct Click {
    const char* name;
    const char* tolerance;
    double x, y;
    int outcome; // a patch index, MISS or NOTHING
    bool findFirst = false;
};
void PrintTo(const Click& c, std::ostream* os) { *os << c.name; }
// Patch 0 covers 20..60 by 20..50. At x = 5 the gap is 15 and still hits, at 4.5 it is 15.5 and
// misses. (66, 58) is 6 right of and 8 below the corner, a distance of 10. x = 75 is 15 from patch
// 0's right edge and 15 from patch 1's left edge, and the higher index wins. x = 45 is 5 from
// patch 5 and 10 from patch 6: the found patch is nearer and takes the click, so patch 6 is not
// found.
const Click CLICKS[] = {
    {"Inside", "15", 30, 30, 0},
    {"OnLeftBorderTolerance0", "0", 20, 35, 0},
    {"OnCornerTolerance0", "0", 60, 50, 0},
    {"OnePixelOutsideTolerance0", "0", 61, 35, MISS},
    {"ExactlyTheTolerance", "15", 5, 35, 0},
    {"OnePixelPastTheTolerance", "15", 4, 35, MISS},
    {"HalfAPixelPastTheTolerance", "15", 4.5, 35, MISS},
    {"DiagonalDistance10", "15", 66, 58, 0},
    {"EquidistantLaterPatchWins", "15", 75, 35, 1},
    {"InsideOverlappingLastWins", "15", 180, 130, 3},
    {"OnAFoundPatch", "15", 30, 190, NOTHING, true},
    {"NearerFoundPatchTakesIt", "15", 45, 190, NOTHING, true},
    {"InsideUnchosenPatchMisses", "15", 265, 35, MISS},
    {"NegativeToleranceMisses", "-1", 30, 30, MISS},
    {"ToleranceNoNumberMisses", "wide", 30, 30, MISS},
};

using HitCase = std::tuple<Layout, int, Click>;

class HitTest : public PlayHarness, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, ClickOnPicture) {
    const auto& [layout, pictureNumber, c] = GetParam();
    GameState::set("clickTolerance", c.tolerance);
    // 99 is more than the seven patches, so the count leaves none out; patch 4 stays out of play
    // because of its difficulty.
    useDocument(imageSet(PATCHES, "displaycount=\"99\" correctSide=\"1\""));
    buildScreen(11, 10, 1002, 500, layout.scale);
    showScene(0, picture(layout.baseWidth, layout.baseHeight), patchPictures(PATCHES));
    // Without this a case could pass while testing the other arrangement.
    ASSERT_EQ(scene->orientation, layout.orientation);
    const DifferenceImage& clicked = pictureNumber == 1 ? *scene->orgImage : *scene->difImage;

    // Ends with one index at most: the cases that find patch 5 first expect NOTHING from the
    // second click.
    std::vector<int> expectFound;
    if (c.findFirst) {
        // The preparatory click uses tolerance 0 whatever the case asks for, then the case's own
        // value is put back for the click under test.
        GameState::set("clickTolerance", "0");
        clickPicture(clicked, 30, 190);
        GameState::set("clickTolerance", c.tolerance);
        ASSERT_EQ(screen->finds, std::vector<int>{FIND_FIRST});
        // Cleared so that the checks below see only what the second click reports.
        screen->finds.clear();
        expectFound.push_back(FIND_FIRST);
    }
    clickPicture(clicked, c.x, c.y);

    if (c.outcome >= 0) {
        EXPECT_EQ(screen->finds, std::vector<int>{c.outcome});
        EXPECT_EQ(screen->misses, 0);
        expectFound.push_back(c.outcome);
    } else {
        EXPECT_TRUE(screen->finds.empty());
        EXPECT_EQ(screen->misses, c.outcome == MISS ? 1 : 0);
    }
    // A find marks the patch on both pictures, whichever was clicked.
    EXPECT_EQ(foundOn(*scene->orgImage), expectFound);
    EXPECT_EQ(foundOn(*scene->difImage), expectFound);
    // A patch counts once although both of its copies are marked.
    EXPECT_EQ(scene->foundNumber, int(expectFound.size()));
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so the
// names in both tables must keep to that. An example is StackedScaled060Picture2OnAFoundPatch.
std::string hitCaseName(const ::testing::TestParamInfo<HitCase>& info) {
    return std::string(std::get<0>(info.param).name) + "Picture" + std::to_string(std::get<1>(info.param)) +
           std::get<2>(info.param).name;
}

// 10 layouts, 2 pictures and 15 clicks give 300 cases; a new row in either table multiplies
// through.
INSTANTIATE_TEST_SUITE_P(Clicks, HitTest,
                         ::testing::Combine(::testing::ValuesIn(LAYOUTS), ::testing::Values(1, 2),
                                            ::testing::ValuesIn(CLICKS)),
                         hitCaseName);

// Finds and hints on unscaled 500 x 500 pictures. show sets a tolerance of 15 before it builds the
// scene; a test that needs another value sets it afterwards, ahead of its click.
class DifferenceImageTest : public PlayHarness {
protected:
    void show(const std::vector<PatchSpec>& patches,
              const std::string& attributes = "displaycount=\"99\" correctSide=\"1\"") {
        GameState::set("clickTolerance", "15");
        useDocument(imageSet(patches, attributes));
        buildScreen(11, 10, 1002, 500);
        showScene(0, picture(500, 500), patchPictures(patches));
    }
    // rfind with position 0 matches only at the start of a line. The count covers all the lines
    // the log holds, not just those added since an earlier call.
    static size_t logCount(const std::string& prefix) {
        size_t n = 0;
        for (const auto& line : runtime::core::Log::lines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(DifferenceImageTest, SecondClickOnAFoundPatchChangesNothing) {
    show(PATCHES);
    clickPicture(*scene->orgImage, 30, 30);
    clickPicture(*scene->difImage, 30, 30);
    // Another point of the same patch: being found belongs to the whole patch, not to the spot
    // clicked.
    clickPicture(*scene->orgImage, 40, 40);
    EXPECT_EQ(screen->finds, std::vector<int>{0});
    EXPECT_EQ(screen->misses, 0);
    EXPECT_EQ(scene->foundNumber, 1);
}

TEST_F(DifferenceImageTest, PatchMovedByAShakeIsTestedWhereItStands) {
    show(PATCHES);
    GameState::set("clickTolerance", "0");
    scene->orgImage->differenceAreas[0]->setX(18);
    // Picture 2 has to be clicked first, because a find marks both copies. Its patch still begins
    // at 20, so 18.5 is outside, while the moved one on picture 1 covers 18..58.
    clickPicture(*scene->difImage, 18.5, 35);
    EXPECT_EQ(screen->misses, 1) << "picture 2's patch did not move";
    clickPicture(*scene->orgImage, 18.5, 35);
    EXPECT_EQ(screen->finds, std::vector<int>{0});
}

TEST_F(DifferenceImageTest, PictureWithoutPatchesMissesAndTakesNoHint) {
    show({});
    clickPicture(*scene->orgImage, 250, 250);
    EXPECT_EQ(screen->misses, 1);
    EXPECT_FALSE(scene->showHint(1));
    // One showHint call logs twice, once for each picture it tried.
    EXPECT_EQ(logCount("Was not able to display a hint"), 2u);
}

TEST_F(DifferenceImageTest, HintDrawsOncePerSceneThenOncePerPictureTried) {
    // correctSide "1": every chosen patch shows on picture 1 only, so picture 2 takes no hint.
    show({{20, 20, 40, 30, ""}, {120, 20, 40, 30, ""}, {220, 20, 40, 30, ""}, {320, 20, 40, 30, ""}});
    // 0.9 puts picture 1 first and 0.5 is its starting draw, floor(0.5 * 4) = 2. That picture
    // takes the hint, so picture 2 draws nothing.
    auto& script = scriptRandom({0.9, 0.5});
    EXPECT_TRUE(scene->showHint(1));
    EXPECT_EQ(script.asked, 2) << "scene, then picture 1 (r > 0.5)";
    // The hinted patch flickers: half a second in, one patch of picture 1 is fading.
    runtime::clock::Loop::instance().advance(500);
    int fading = 0;
    for (const auto& patch : scene->orgImage->differenceAreas) fading += patch->alpha() < 1;
    EXPECT_EQ(fading, 1);

    script.asked = 0;
    // 0.3 is used up by picture 2, which has no patch to offer; the hint then passes to picture 1
    // with 0.75.
    script.answers = {0.5, 0.3, 0.75};
    EXPECT_TRUE(scene->showHint(3));
    EXPECT_EQ(script.asked, 3) << "scene (0.5 is not above 0.5: picture 2 first), picture 2, picture 1";
    // Picture 1 starts at floor(0.75 * 4) = 3.
    ASSERT_EQ(screen->revealEffects.size(), 1u);
    const auto& pic1 = *scene->orgImage;
    EXPECT_EQ(screen->revealEffects[0], (std::array<int, 4>{int(pic1.x() + 320), int(pic1.y() + 20), 40, 30}));
    EXPECT_TRUE(pic1.differenceAreas[3]->revealed);
    EXPECT_EQ(GameState::getNumber("numHints"), 2);
    // Both hints are counted in numHints, but only the level 3 one is a reveal.
    EXPECT_EQ(GameState::getNumber("numReveals"), 1);
}

TEST_F(DifferenceImageTest, HintStyleByLevelAndPatchSize) {
    // Level 1 flickers even on a small patch. From level 2 on the width decides: 150 still shakes,
    // 151 flickers.
    struct Case {
        int level, width;
        const char* style;
    } cases[] = {{1, 40, "flicker"},  {2, 40, "shake"},    {5, 40, "shake"},
                 {2, 200, "flicker"}, {2, 151, "flicker"}, {2, 150, "shake"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " on " + std::to_string(c.width));
        startOver();
        show({{20, 20, c.width, 30, ""}});
        auto& patch = *scene->orgImage->differenceAreas[0];
        // Read before the hint, because a shake changes x.
        const double x0 = patch.x();
        EXPECT_TRUE(scene->showHint(c.level));
        // Half a second in, a flicker has dimmed the patch in place, a shake moved it.
        runtime::clock::Loop::instance().advance(500);
        const bool flicker = std::string(c.style) == "flicker";
        EXPECT_EQ(patch.alpha() < 1, flicker);
        EXPECT_EQ(patch.x() != x0, !flicker);
        // Both are over after 2 s, the patch where and as it was.
        runtime::clock::Loop::instance().advance(1600);
        // 500 + 1600 = 2100 ms have passed since the hint began.
        EXPECT_EQ(patch.alpha(), 1);
        EXPECT_EQ(patch.x(), std::trunc(x0));
    }
}

TEST_F(DifferenceImageTest, RevealedPatchTakesNoFurtherHintAndItsBorderWindsDownWhenFound) {
    show({{20, 20, 40, 30, ""}});
    EXPECT_TRUE(scene->showHint(3));
    // The only patch is already revealed, so each level is refused, and numHints staying at 1
    // shows that refused hints are not counted.
    for (int level : {1, 2, 3}) EXPECT_FALSE(scene->showHint(level)) << level;
    EXPECT_EQ(GameState::getNumber("numHints"), 1);
    // Held across the click so that the same emitter is compared before and after the find.
    auto sparkle = scene->orgImage->differenceAreas[0]->revealEmitter;
    ASSERT_TRUE(sparkle);
    EXPECT_TRUE(sparkle->infinite);
    clickPicture(*scene->orgImage, 30, 30);
    EXPECT_FALSE(sparkle->infinite);
    EXPECT_EQ(sparkle->numParticles, 5);
}

TEST_F(DifferenceImageTest, NoHintWhenEveryChosenPatchIsFoundOrRevealed) {
    show({{20, 20, 40, 30, ""}, {120, 20, 40, 30, ""}, {220, 20, 40, 30, "difficulty=\"hard\""}});
    clickPicture(*scene->orgImage, 30, 30);
    // The draws are not scripted here: patch 0 is found and patch 2 is out of play, so the reveal
    // can only take patch 1.
    EXPECT_TRUE(scene->showHint(3));
    const size_t revealed = screen->revealEffects.size();
    EXPECT_FALSE(scene->showHint(1));
    EXPECT_FALSE(scene->showHint(3));
    EXPECT_EQ(screen->revealEffects.size(), revealed);
}

} // namespace
} // namespace engine::test
