// Invariants of the sample game's generated scenes: the pictures, the difference patches and the
// imageSet/difArea elements of the merged configuration, as the game will read them.
#include "tests/games/GeneratedContent.h"
#include "tests/support/SceneDescriptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

using namespace games_test;

namespace {

constexpr int SCENES = 27;

// One difArea: position and choice rules come from the configuration, the size from the patch
// picture. A size of 0 x 0 means that the patch file does not exist.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    std::string difficulty;
    bool alwaysInclude = false;
};

// The element is a handle into the fixture's shared document, so a Scene must not outlive config_.
// The picture is a path only; whether the file exists is not checked here.
struct Scene {
    pugi::xml_node element;
    std::vector<Area> areas;
    fs::path picture;
};

std::string orgName(int i) { return "Org" + std::to_string(i); }

// Parses the merged configuration once for the whole suite. The tests share the document and only
// read it; a change made by one would show up in the others.
class MarshwellScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        config_ = new pugi::xml_document;
        const fs::path file = generatedDir() / "config.xml";
        const auto parsed = config_->load_file(file.c_str());
        ASSERT_TRUE(parsed) << file << ": " << parsed.description();
    }
    static void TearDownTestSuite() {
        delete config_;
        config_ = nullptr;
    }

    // Rebuilds the list on each call and decodes every existing patch to learn its size, so a test
    // should call it once and keep the result. File names follow from document order, counted from
    // 0: the second difArea of the third imageSet belongs to Org2Dif1.png.
    static std::vector<Scene> scenes() {
        std::vector<Scene> out;
        int i = 0;
        for (pugi::xml_node set : config_->child("difGame").children("imageSet")) {
            Scene s{set, {}, generatedDir() / "scenes" / (orgName(i) + ".png")};
            int k = 0;
            for (pugi::xml_node a : set.children("difArea")) {
                const fs::path patch = generatedDir() / "scenes" / (orgName(i) + "Dif" + std::to_string(k++) + ".png");
                // pugixml gives 0 or an empty string for an absent attribute. An empty difficulty
                // is kept as it is, for the difficulty test to interpret, and alwaysInclude holds
                // only for the exact text "true".
                Area area{a.attribute("x").as_int(),
                          a.attribute("y").as_int(),
                          0,
                          0,
                          a.attribute("difficulty").as_string(),
                          std::string(a.attribute("alwaysInclude").as_string()) == "true"};
                // Picture throws on a missing file, which would end the calling test here. Leaving
                // the size at 0 lets the tests name the patch concerned.
                if (fs::exists(patch)) {
                    const Picture p(patch);
                    area.w = p.width();
                    area.h = p.height();
                }
                s.areas.push_back(area);
            }
            out.push_back(std::move(s));
            ++i;
        }
        return out;
    }

    static pugi::xml_document* config_;
};

pugi::xml_document* MarshwellScenes::config_ = nullptr;

// Compares three sources: the described differences, the difArea elements and the patch files.
// Since patches are numbered from 0, the first number past the end equals the area count, and no
// file may have it.
TEST_F(MarshwellScenes, HasTwentySevenScenesWithAPatchForEachDescribedDifference) {
    const auto all = scenes();
    // Both sizes are asserted, not just expected, because the loop indexes both lists up to
    // SCENES.
    ASSERT_EQ(all.size(), SCENES);
    const std::vector<size_t> described = differencesPerScene();
    ASSERT_EQ(described.size(), size_t(SCENES));
    size_t total = 0;
    for (int i = 0; i < SCENES; ++i) {
        SCOPED_TRACE("scene " + std::to_string(i));
        EXPECT_EQ(all[i].areas.size(), described[i]);
        EXPECT_TRUE(fs::exists(all[i].picture));
        for (size_t k = 0; k < all[i].areas.size(); ++k)
            EXPECT_TRUE(fs::exists(generatedDir() / "scenes" / (orgName(i) + "Dif" + std::to_string(k) + ".png")))
                << "patch " << k;
        // No patch picture beyond the last difArea: the game would build no patch for it.
        EXPECT_FALSE(fs::exists(generatedDir() / "scenes" /
                                (orgName(i) + "Dif" + std::to_string(all[i].areas.size()) + ".png")));
        total += all[i].areas.size();
        EXPECT_FALSE(std::string(all[i].element.attribute("name").as_string()).empty());
    }
    EXPECT_EQ(total, std::accumulate(described.begin(), described.end(), size_t(0)));
}

TEST_F(MarshwellScenes, PicturesAreSquareSoTheGameLaysThemOutSideBySide) {
    // The game stacks pictures that are wider than tall; side by side needs width <= height, and
    // two of them with the 2 pixel gap must fit the 1024 pixel screen.
    for (const Scene& s : scenes()) {
        const Picture p(s.picture);
        SCOPED_TRACE(s.picture.string());
        EXPECT_LE(p.width(), p.height());
        // The widest picture that passes is 511 pixels, as 2 * 511 + 2 = 1024; 512 would need
        // 1026.
        EXPECT_LE(2 * p.width() + 2, 1024);
        EXPECT_LE(p.height(), 600 - 80);
        EXPECT_EQ(p.alpha(0, 0), 255);
    }
}

TEST_F(MarshwellScenes, EveryThumbAreaLiesInsideItsPictureAndFitsTheGalleryRow) {
    // The gallery of the sample menus: seven thumbnails 110 high, 10 pixel gaps on both sides.
    double row = 10;
    int i = 0;
    for (const Scene& s : scenes()) {
        const Picture p(s.picture);
        SCOPED_TRACE(s.picture.string());
        const pugi::xml_node t = s.element.child("thumbArea");
        ASSERT_TRUE(t);
        // The default of -1 makes an absent x or y fail, where 0 would pass as a valid corner. An
        // absent width or height reads as 0 and fails the checks for more than 0.
        const int x = t.attribute("x").as_int(-1), y = t.attribute("y").as_int(-1);
        const int w = t.attribute("width").as_int(), h = t.attribute("height").as_int();
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        EXPECT_LE(x + w, p.width());
        EXPECT_LE(y + h, p.height());
        // Only the first seven scenes add to the row, but i counts on for all. An area of 120 x
        // 100 scales to 132 wide and takes 142 with its gap; seven of these end at 10 + 7 * 142 =
        // 1004. The test on h avoids a division by zero after a failed expectation.
        if (i++ < 7 && h > 0) row += std::floor(110.0 * w / h) + 10;
    }
    EXPECT_LE(row, 1024);
}

TEST_F(MarshwellScenes, EveryPatchLiesInsideItsPictureAndApartFromTheOthers) {
    for (const Scene& s : scenes()) {
        const Picture p(s.picture);
        for (size_t k = 0; k < s.areas.size(); ++k) {
            const Area& a = s.areas[k];
            SCOPED_TRACE(s.picture.string() + " patch " + std::to_string(k));
            EXPECT_GT(a.w, 0);
            EXPECT_GT(a.h, 0);
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + a.w, p.width());
            EXPECT_LE(a.y + a.h, p.height());
            // Comparing with earlier patches only covers each pair once.
            for (size_t j = 0; j < k; ++j) {
                const Area& b = s.areas[j];
                // Areas are half-open, so patches may touch: one at x 10 with width 5 and one at x
                // 15 do not overlap, since 15 < 10 + 5 is false.
                const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                EXPECT_FALSE(overlap) << "overlaps patch " << j;
            }
        }
    }
}

// Lays each patch over the base picture at its configured position and compares pixel by pixel.
// Two things are counted: pixels that clearly change, which prove there is something to find, and
// edge pixels that match exactly, which prove the patch sits in the right place.
TEST_F(MarshwellScenes, EveryPatchChangesItsRegionVisiblyAndBlendsInAtItsEdges) {
    for (const Scene& s : scenes()) {
        const Picture base(s.picture);
        for (size_t k = 0; k < s.areas.size(); ++k) {
            const Area& a = s.areas[k];
            const std::string name = s.picture.stem().string() + "Dif" + std::to_string(k);
            SCOPED_TRACE(name);
            const Picture patch(generatedDir() / "scenes" / (name + ".png"));
            int visible = 0, edge = 0, edgeSame = 0;
            for (int y = 0; y < patch.height(); ++y)
                for (int x = 0; x < patch.width(); ++x) {
                    const uint32_t pp = patch.at(x, y), bp = base.at(a.x + x, a.y + y);
                    EXPECT_EQ(patch.alpha(x, y), 255) << "at " << x << "," << y;
                    if (channelDistance(pp, bp) >= 32) ++visible;
                    // The outermost ring, where it is not the picture's own border, shows the
                    // picture unchanged: a misplaced patch would show a seam there.
                    const bool ring = x == 0 || y == 0 || x == patch.width() - 1 || y == patch.height() - 1;
                    // At the border of the picture there is no neighbouring pixel to form a seam
                    // with, so a change may run right up to it.
                    const bool pictureBorder =
                        a.x + x == 0 || a.y + y == 0 || a.x + x == base.width() - 1 || a.y + y == base.height() - 1;
                    if (ring && !pictureBorder) {
                        ++edge;
                        if (pp == bp) ++edgeSame;
                    }
                }
            // About a 7x7 pixel area changed by a clearly visible step, at the least.
            EXPECT_GE(visible, 50);
            // For a 40 x 30 patch away from the border the ring has 136 pixels. Integer division
            // makes the limit 129, so up to 7 may differ.
            EXPECT_GE(edgeSame, edge * 95 / 100);
        }
    }
}

// Repeats the choice of patches by counting, without running the game. Take display 5 with 1
// forced, 6 normal and 5 hard patches: normal has 7 candidates, hard has 6, and both show 5. With
// only 4 hard ones the hard mode would still show 5, but always the same 5, and the last check
// fails.
TEST_F(MarshwellScenes, BothDifficultyModesCanCompleteEveryScene) {
    // Chosen patches: every alwaysInclude one, then patches of the mode's difficulty (an absent
    // difficulty counts as "normal") up to the display count; the scene is complete after
    // findcount finds, so findcount must not exceed what is chosen.
    for (const Scene& s : scenes()) {
        const std::string name = s.element.attribute("name").as_string();
        const int n = static_cast<int>(s.areas.size());
        const int display = s.element.attribute("displaycount").as_int();
        const int find = s.element.attribute("findcount").as_int();
        SCOPED_TRACE(name);
        EXPECT_GE(display, 1) << "0 or less would silently become 5";
        EXPECT_GE(find, 1) << "0 finds needed never completes the scene by play";
        for (const std::string mode : {"normal", "hard"}) {
            SCOPED_TRACE(mode);
            int forced = 0, pool = 0;
            for (const Area& a : s.areas) {
                EXPECT_TRUE(a.difficulty.empty() || a.difficulty == "normal" || a.difficulty == "hard") << a.difficulty;
                const std::string d = a.difficulty.empty() ? "normal" : a.difficulty;
                // A forced patch counts in both modes, whatever its difficulty says.
                if (a.alwaysInclude)
                    ++forced;
                else if (d == mode)
                    ++pool;
            }
            // Forced patches are not dropped to meet the display count, hence the outer max: 6
            // forced with a display of 5 gives 6, which the equality check then rejects.
            const int chosen = display >= n ? forced + pool : std::max(forced, std::min(display, forced + pool));
            EXPECT_LE(find, chosen);
            EXPECT_EQ(chosen, display) << "every play shows the same number of differences";
            // More candidates than places, so plays of the scene differ.
            EXPECT_GT(forced + pool, display);
        }
    }
}

// Root elements are compared by name and order only; game variables are compared by value as well.
TEST_F(MarshwellScenes, MergedConfigurationKeepsTheHandWrittenPartsInPlace) {
    pugi::xml_document source;
    ASSERT_TRUE(source.load_file((sourceDir() / "games" / "marshwell" / "config.xml").c_str()));
    const pugi::xml_node src = source.child("difGame"), merged = config_->child("difGame");
    ASSERT_TRUE(merged);
    // The merged root holds the source root's elements, in order, with the scenes added.
    std::vector<std::string> expected, actual;
    for (pugi::xml_node n : src.children())
        if (n.type() == pugi::node_element) expected.push_back(n.name());
    for (pugi::xml_node n : merged.children())
        if (n.type() == pugi::node_element && std::string(n.name()) != "imageSet") actual.push_back(n.name());
    EXPECT_EQ(actual, expected);
    for (pugi::xml_node gv : src.child("gameVars").children("gameVar")) {
        // When the variable is missing, pugixml returns a null node whose value reads as an empty
        // string, so a source value with text in it fails the comparison.
        const pugi::xml_node m =
            merged.child("gameVars").find_child_by_attribute("gameVar", "varName", gv.attribute("varName").value());
        EXPECT_STREQ(m.attribute("varValue").value(), gv.attribute("varValue").value())
            << gv.attribute("varName").value();
    }
    // The placeholder is searched for in the raw text because pugixml drops comments when it
    // parses with default options.
    std::ifstream in(generatedDir() / "config.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("<!-- imageSets -->"), std::string::npos);
}

// Checks every listed file against the disk, then matches patch entries and difArea elements in
// both directions: each area must find its entry, and equal counts at the end rule out entries
// without an area.
TEST_F(MarshwellScenes, AssetListAgreesWithTheConfigurationAndTheFiles) {
    const auto list = assetList();
    const auto all = scenes();
    std::map<std::pair<int, int>, nlohmann::json> patches;
    for (const auto& e : list["files"]) {
        SCOPED_TRACE(e.dump());
        const fs::path file = generatedDir() / e["file"].get<std::string>();
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(fs::file_size(file), e["bytes"].get<uintmax_t>());
        if (e["kind"] == "patch") patches[{e["scene"].get<int>(), e["patch"].get<int>()}] = e;
    }
    size_t areas = 0;
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        for (int k = 0; k < static_cast<int>(all[i].areas.size()); ++k, ++areas) {
            SCOPED_TRACE("scene " + std::to_string(i) + " patch " + std::to_string(k));
            // Asserted because operator[] below would insert an empty entry for a missing key and
            // spoil the final count.
            ASSERT_TRUE(patches.count({i, k}));
            const auto& e = patches[{i, k}];
            EXPECT_EQ(e["x"].get<int>(), all[i].areas[k].x);
            EXPECT_EQ(e["y"].get<int>(), all[i].areas[k].y);
            // The expected size was read from the patch picture, so this compares the list with
            // the file itself, while x and y are compared with the configuration.
            EXPECT_EQ(e["width"].get<int>(), all[i].areas[k].w);
            EXPECT_EQ(e["height"].get<int>(), all[i].areas[k].h);
            EXPECT_EQ(e["class"].get<std::string>(), orgName(i) + "Dif" + std::to_string(k));
        }
    EXPECT_EQ(patches.size(), areas);
}

} // namespace
