// The items a scene's imageSet element places on each picture: built with the picture, offered
// every click first, and ended with the picture.
#include "tests/engine/PlayHarness.h"

#include "engine/menu/MenuScreen.h"

#include <map>

namespace engine::test {
namespace {

// Counts how often the actions named in the document run, which shows when a picture's screen is
// built, entered and left.
class PictureItemsTest : public PlayHarness {
protected:
    void SetUp() override {
        PlayHarness::SetUp();
        for (const char* name : {"loaded", "entered", "left", "pressed"})
            core::ActionManager::registerAction(
                name, core::ActionCallback::make(0, 0, [this, name](const auto&) { ++runs[name]; }));
        GameState::set("clickTolerance", "15");
    }
    void play(const std::string& children) {
        std::string set = imageSet({{100, 60, 40, 20, ""}}, "correctSide=\"1\" onLoadAction=\"loaded\"");
        // Puts the children just before the closing tag, which works only while the text ends in
        // exactly "</imageSet>".
        set.insert(set.size() - std::string("</imageSet>").size(), children);
        useDocument(set);
        buildScreen(11, 10, 1002, 500);
        showScene(0, picture(500, 500), patchPictures({{100, 60, 40, 20, ""}}));
    }
    std::map<std::string, int> runs;
};

TEST_F(PictureItemsTest, EachPreparationBuildsEveryPicturesScreenTwice) {
    play("<enterAction action=\"entered\"/><exitAction action=\"left\"/>");
    // Two pictures times two builds each.
    EXPECT_EQ(runs["loaded"], 4);
    EXPECT_EQ(runs["entered"], 4);
    EXPECT_EQ(runs["left"], 2) << "each picture's first screen ends when its second is built";
    ASSERT_TRUE(scene->orgImage->menuScreen && scene->difImage->menuScreen);
    EXPECT_NE(scene->orgImage->menuScreen, scene->difImage->menuScreen);
}

TEST_F(PictureItemsTest, DroppedSceneEndsItsPicturesScreens) {
    play("<exitAction action=\"left\"/>");
    std::weak_ptr<menu::MenuScreen> items = scene->orgImage->menuScreen;
    // Every holder has to let go before the screens can end: the input, the layer and the
    // fixture's own pointer. The two remaining screens then add two exits to the two from
    // preparation.
    input->assignDifferenceImages(nullptr, nullptr);
    sceneLayer->removeChild(scene.get());
    scene.reset();
    runtime::clock::Loop::endOfEvent();
    EXPECT_EQ(runs["left"], 4);
    EXPECT_TRUE(items.expired());
}

TEST_F(PictureItemsTest, ButtonOverAPatchTakesTheClick) {
    play("<item type=\"button\" x=\"90\" y=\"50\" width=\"60\" height=\"40\" medium=\"rectFilled\" "
         "action=\"pressed\"/>");
    // The point lies inside both the button and the patch, so an empty list of finds shows that
    // the button was asked first.
    clickPicture(*scene->orgImage, 110, 70);
    EXPECT_EQ(runs["pressed"], 1);
    EXPECT_TRUE(screen->finds.empty()) << "the patch under the button is not tested";
    EXPECT_EQ(screen->misses, 0);
    // Beside the button the patch is tested as usual.
    clickPicture(*scene->difImage, 100, 95);
    // At y 95 the click is below the button, which ends at 90, and still within the tolerance of
    // 15 from the patch's lower edge at 80.
    EXPECT_EQ(screen->finds, std::vector<int>{0});
}

} // namespace
} // namespace engine::test
