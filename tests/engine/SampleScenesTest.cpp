// Play on the sample game's real scenes: its generated configuration and pictures, clicked
// through the stage in both layouts.
#include "tests/engine/PlayHarness.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Sits beside the MW_OUT_DIR folder, not inside it: for /b/out the result is
// /b/games/marshwell/generated. The macro must not end in a slash, or parent_path() strips only
// the slash.
fs::path generatedDir() { return fs::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated"; }

// Throws instead of using ASSERT, which needs a function returning void; GoogleTest reports the
// exception as a failure of the running test.
BitmapDataPtr load(const fs::path& file) {
    auto pixels = BitmapData::fromPngFile(file.string());
    if (!pixels) throw std::runtime_error(file.string() + ": missing or not a PNG; build the project first");
    return pixels;
}

// A copy one column wider, black on the right: the same scene as a picture wider than tall.
BitmapDataPtr widened(const BitmapDataPtr& base) {
    // Copying to the origin keeps every patch at its old coordinates, so the same patch pictures
    // fit both versions of the base. Only the added last column keeps the opaque black fill.
    auto wide = std::make_shared<BitmapData>(base->width() + 1, base->height(), false, 0xFF000000);
    wide->copyPixels(*base, base->rect(), {0, 0});
    return wide;
}

// One stage set-up: the sizes and scale go to buildScreen, while stacked picks both the widened
// picture and the orientation the scene must report.
struct Layout {
    const char* name;
    int sceneWidth, sceneHeight;
    double scale;
    bool stacked;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layout.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

// The parameters are the scene number, the layout and the random seed, in that order.
class SampleScenesTest : public PlayHarness, public ::testing::WithParamInterface<std::tuple<int, Layout, int>> {
protected:
    void SetUp() override {
        PlayHarness::SetUp();
        std::ifstream in(generatedDir() / "config.xml", std::ios::binary);
        ASSERT_TRUE(in) << (generatedDir() / "config.xml") << " is missing; build the project first";
        std::ostringstream text;
        text << in.rdbuf();
        core::DataXML::setSource(text.str());
        // The values go in as text, exactly as the attributes hold them, which is why the test
        // compares clickTolerance with "15" and not with a number.
        for (pugi::xml_node var : core::DataXML::presetGameVars().children("gameVar"))
            GameState::set(var.attribute("varName").value(), var.attribute("varValue").value());
    }
    // Patch files count from 0: scene 3 with a count of 2 loads Org3Dif0.png and Org3Dif1.png.
    static std::vector<BitmapDataPtr> patchesOf(int sceneNumber, size_t count) {
        std::vector<BitmapDataPtr> list;
        for (size_t k = 0; k < count; ++k)
            list.push_back(load(generatedDir() / "scenes" /
                                ("Org" + std::to_string(sceneNumber) + "Dif" + std::to_string(k) + ".png")));
        return list;
    }
    static Point centre(const DifferenceArea& patch) {
        const Rect r = patch.hitRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_P(SampleScenesTest, FindEveryChosenPatchOnBothPicturesThenMissTheSky) {
    const auto& [sceneNumber, layout, seed] = GetParam();
    // The sky search below keeps a distance of 16, which is outside the tolerance only while this
    // value stays at 15 or less.
    ASSERT_EQ(GameState::getText("clickTolerance"), "15");
    // Seeding comes before the scene is shown, so that random draws made while it is built repeat
    // for the same parameter.
    runtime::core::Random::seed(uint64_t(seed));
    buildScreen(11, 10, layout.sceneWidth, layout.sceneHeight, layout.scale);
    const pugi::xml_node element = SceneConfig::imageSet(sceneNumber);
    BitmapDataPtr base = load(generatedDir() / "scenes" / ("Org" + std::to_string(sceneNumber) + ".png"));
    if (layout.stacked) base = widened(base);
    showScene(sceneNumber, base, patchesOf(sceneNumber, SceneConfig::difAreas(element).size()));
    ASSERT_EQ(scene->orientation, layout.stacked ? "topBottom" : "leftRight");
    // pugixml compares node handles here: the scene must hold the very same element, not one with
    // equal content.
    ASSERT_EQ(scene->myData, element);

    const std::vector<int> chosen = activeOn(*scene->orgImage);
    ASSERT_EQ(chosen.size(), 5u);
    std::vector<int> found;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const int k = chosen[i];
        SCOPED_TRACE("patch " + std::to_string(k));
        // Alternate the picture that is clicked first.
        const DifferenceImage& first = i % 2 ? *scene->difImage : *scene->orgImage;
        const DifferenceImage& second = i % 2 ? *scene->orgImage : *scene->difImage;
        const Point c = centre(*first.differenceAreas[size_t(k)]);
        clickPicture(first, c.x, c.y);
        // The chosen order need not be ascending, so the local list is sorted to match the index
        // order expected from foundOn; finds.back() still checks the order of the clicks.
        found.push_back(k);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(screen->finds.size(), i + 1);
        EXPECT_EQ(screen->finds.back(), k);
        EXPECT_EQ(foundOn(*scene->orgImage), found);
        EXPECT_EQ(foundOn(*scene->difImage), found);
        // Once found, a patch must react on neither picture: these clicks may add no find and also
        // no miss.
        clickPicture(second, c.x, c.y);
        clickPicture(first, c.x, c.y);
        EXPECT_EQ(screen->finds.size(), i + 1) << "a second click changes nothing";
        EXPECT_EQ(screen->misses, 0);
    }
    EXPECT_EQ(scene->foundNumber, 5);

    // Sky: along the top edge, the first point farther than the tolerance from every patch in play.
    Point sky{-1, 8};
    // An x of -1 means that no point is found yet, and the first clear one ends the loop.
    for (double x = 10; x < 490 && sky.x < 0; x += 5) {
        bool clear = true;
        for (const auto& patch : scene->orgImage->differenceAreas) {
            const Rect r = patch->hitRect();
            // The gap to the rectangle on each axis, 0 where the point lies within its span. With
            // a patch from x 100 to 140 and top 20, the point (80, 8) gives dx 20 and dy 12, about
            // 23.3 away, so it is clear.
            const double dx = std::max({r.x - x, 0.0, x - r.right()}),
                         dy = std::max({r.y - sky.y, 0.0, sky.y - r.bottom()});
            clear = clear && !(patch->isValid() && std::hypot(dx, dy) <= 16);
        }
        if (clear) sky.x = x;
    }
    ASSERT_GE(sky.x, 0);
    clickPicture(*scene->orgImage, sky.x, sky.y);
    clickPicture(*scene->difImage, sky.x, sky.y);
    EXPECT_EQ(screen->misses, 2);
    EXPECT_EQ(screen->finds.size(), 5u);
}

const Layout LAYOUTS[] = {
    {"SideBySide", 1002, 500, 1, false},
    // The whole stacked pair, 1002 pixels high, shown at half size on the 600 pixel stage.
    {"Stacked", 502, 1002, 0.5, true},
};

// Test names must be unique and made of letters, digits and underscores, hence the layout's name
// and no separators: Scene0SideBySideSeed1.
std::string sampleName(const ::testing::TestParamInfo<std::tuple<int, Layout, int>>& info) {
    return "Scene" + std::to_string(std::get<0>(info.param)) + std::get<1>(info.param).name + "Seed" +
           std::to_string(std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Marshwell, SampleScenesTest,
                         ::testing::Combine(::testing::Values(0, 3), ::testing::ValuesIn(LAYOUTS),
                                            ::testing::Values(1, 2, 3)),
                         sampleName);

} // namespace
} // namespace engine::test
