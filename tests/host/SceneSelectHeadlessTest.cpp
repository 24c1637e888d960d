// The scene selection and the gallery of the sample game through the real host program: with a
// saved record the selection shows the scenes not reached yet locked, a click on an open one
// plays it, the request for full screen that leads there is refused headless unless granted,
// and the gallery's highlight follows "advanceGallery".
#include "runtime/bitmap/BitmapData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The sample menus' layout: the buttons on "root", the selection's grid of 7 columns in a
// 1000 by 500 area at (12, 10) (square thumbnails 117.5 high, a column every 144.29 pixels, a
// row every 127.5), and the gallery's row of thumbnails 132 by 110 every 142 pixels from (20, 16).
constexpr int SCENES_X = 382, SCENES_Y = 406, GALLERY_X = 642, GALLERY_Y = 406;
int thumbX(int i) { return 12 + int((i % 7) * (1000 - 60) / 7.0 + (i % 7) * 10) + 58; }
int thumbY(int i) { return 10 + int((i / 7) * 127.5) + 58; }
int galleryX(int i) { return 20 + i * 142 + 66; }
constexpr int GALLERY_ROW_Y = 16 + 55;

class SceneSelectHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = fs::path(MW_OUT_DIR) / "host";
        ASSERT_TRUE(fs::exists(host_)) << host_;
        dir_ = fs::temp_directory_path() / ("mw-select-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        // Scenes 0 to 3 reached.
        std::ofstream(dir_ / "data" / "saveStatemarshwell.json") << R"({"highestSceneReached": 3})";
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run(const std::string& script, const std::string& options = "") {
        std::ofstream(dir_ / "script.txt") << script;
        const std::string cmd = "cd '" + dir_.string() + "' && '" + host_.string() +
                                "' --headless --script script.txt --seed 7 --data-dir data " + options + " 2> stderr.txt";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    nlohmann::json state(const std::string& name) { return nlohmann::json::parse(read(name)); }
    // The sum of the colour channels of a screenshot's pixel.
    int brightness(const runtime::bitmap::BitmapData& shot, int x, int y) {
        const uint32_t p = shot.getPixel32(x, y);
        return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
    }

    fs::path host_, dir_;
};

TEST_F(SceneSelectHeadlessTest, TheSelectionShowsTheLocksAndAClickPlaysAnOpenScene) {
    const std::string script = "click " + std::to_string(SCENES_X) + " " + std::to_string(SCENES_Y) +
                               "\nwait 1500\nshot select.png\nstate select.json\nclick " + std::to_string(thumbX(2)) + " " +
                               std::to_string(thumbY(2)) + "\nwait 1500\nstate played.json\nquit\n";
    ASSERT_EQ(run(script, "--full-screen grant"), 0) << read("stderr.txt");
    EXPECT_EQ(state("select.json")["currentMenuScreen"], "sceneSelect");
    auto shot = runtime::bitmap::BitmapData::fromPngFile((dir_ / "select.png").string());
    ASSERT_TRUE(shot);
    for (int i = 0; i < 27; i++) {
        const bool locked = i > 3;
        // Under the 95 % shade a scene is all but black; an open one shows its picture.
        if (locked) EXPECT_LT(brightness(*shot, thumbX(i), thumbY(i)), 60) << "scene " << i;
        else EXPECT_GT(brightness(*shot, thumbX(i), thumbY(i)), 150) << "scene " << i;
    }
    const auto played = state("played.json");
    EXPECT_EQ(played["currentScene"], 2);
    EXPECT_EQ(played["gameRunning"], true);
}

TEST_F(SceneSelectHeadlessTest, HeadlessTheFullScreenRequestIsRefusedAndTheMainMenuStays) {
    const std::string script = "click " + std::to_string(SCENES_X) + " " + std::to_string(SCENES_Y) +
                               "\nwait 1000\nstate refused.json\nquit\n";
    ASSERT_EQ(run(script), 0) << read("stderr.txt");
    const auto refused = state("refused.json");
    EXPECT_NE(refused["currentMenuScreen"], "sceneSelect");
    EXPECT_EQ(refused["fullScreenDisabled"], "true");
}

TEST_F(SceneSelectHeadlessTest, TheGalleryOpensOnSceneZeroAndItsHighlightFollowsAdvanceGallery) {
    const std::string script = "click " + std::to_string(GALLERY_X) + " " + std::to_string(GALLERY_Y) +
                               "\nwait 1500\nstate opened.json\naction advanceGallery\nwait 200\nshot gallery.png\n"
                               "state advanced.json\nquit\n";
    ASSERT_EQ(run(script), 0) << read("stderr.txt");
    EXPECT_EQ(state("opened.json")["currentMenuScreen"], "gallery");
    EXPECT_EQ(state("opened.json")["galleryScene"], "0");
    // The selection wrote the number back as text.
    EXPECT_EQ(state("advanced.json")["galleryScene"], "1");
    auto shot = runtime::bitmap::BitmapData::fromPngFile((dir_ / "gallery.png").string());
    ASSERT_TRUE(shot);
    // Lit without its cover, the others dimmed by it.
    const int lit = brightness(*shot, galleryX(1), GALLERY_ROW_Y);
    for (int i : {0, 2, 3, 4, 5, 6}) EXPECT_GT(lit, 2 * brightness(*shot, galleryX(i), GALLERY_ROW_Y)) << "scene " << i;
}

} // namespace
