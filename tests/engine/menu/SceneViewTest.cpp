// The scene viewer (which picture, fitted and centred, following its index from frame to frame)
// and the shared picture with its crop styles.
#include "tests/engine/menu/ScenePicturesFixture.h"

#include "engine/GameState.h"
#include "engine/menu/GallerySelectorItem.h"
#include "engine/menu/MenuAssets.h"
#include "engine/menu/SceneViewItem.h"
#include "engine/menu/SharedPictureItem.h"

#include <cmath>

namespace engine::menu::test {

using runtime::bitmap::BitmapData;

class SceneViewTest : public ScenePicturesFixture {
protected:
    std::shared_ptr<SceneViewItem> viewer(const std::string& attributes) {
        manager_ = show("<item type=\"sceneViewer\" " + attributes + "/>");
        return widget<SceneViewItem>(*manager_);
    }
    const BitmapData* shown(const SceneViewItem& v) { return v.myBitmapData().get(); }
    const BitmapData* scene(size_t i) {
        return MenuAssets::pictureAt(core::AssetLibrary::getDataArray("images").get(), i).get();
    }
    std::shared_ptr<MenuScreenManager> manager_;
};

TEST_F(SceneViewTest, TheIndexChoosesTheSceneAndPlaceholdersAreFollowedFrameByFrame) {
    registerScenes(6);
    EXPECT_EQ(shown(*viewer("")), scene(0));
    EXPECT_EQ(shown(*viewer(R"(id="3")")), scene(3));
    EXPECT_EQ(shown(*viewer(R"(id="{n}+1")")), nullptr); // NaN before the key is set
    GameState::set("galleryScene", 0);
    load(R"(<menu id="m"><item type="gallerySelector"/><item type="sceneViewer" id="{galleryScene}" y="200"/></menu>)");
    auto m = manager();
    m->renderMenu("m");
    auto v = widget<SceneViewItem>(*m, 1);
    EXPECT_EQ(shown(*v), scene(0));
    // A click on the gallery's scene 5 switches the picture on the next frame.
    auto g = widget<GallerySelectorItem>(*m, 0);
    ASSERT_EQ(g->sceneThumbArray().size(), 6u);
    const runtime::geom::Point p = g->sceneThumbArray()[5]->localToGlobal({10, 10});
    click(p.x, p.y);
    EXPECT_EQ(shown(*v), scene(0));
    loop().nextFrame();
    EXPECT_EQ(shown(*v), scene(5));
    EXPECT_EQ(v->currentID(), 5);
}

TEST_F(SceneViewTest, APictureIsFittedAndCentredInItsBox) {
    struct Case {
        int width, height;
        const char* attributes;
        double scale, x, y;
    } cases[] = {
        {1024, 600, "", 1000.0 / 1024, 0, 32.03125},
        {200, 100, "", 5, 0, 75},
        {200, 100, R"(width="100" height="100")", 0.5, 0, 25},
        {200, 100, R"(contrainImageWithinBounds="false")", 1, 0, 0},
        {200, 100, R"(contrainImageWithinBounds="no")", 5, 0, 75},
    };
    for (const Case& c : cases) {
        registerScenes(1, c.width, c.height);
        auto v = viewer(c.attributes);
        const auto& sprite = *v->myBitmapSprite();
        EXPECT_DOUBLE_EQ(sprite.scaleX(), c.scale) << c.width << "x" << c.height << " " << c.attributes;
        EXPECT_DOUBLE_EQ(sprite.scaleY(), c.scale);
        EXPECT_DOUBLE_EQ(sprite.x(), c.x);
        EXPECT_DOUBLE_EQ(sprite.y(), c.y) << c.attributes;
    }
}

TEST_F(SceneViewTest, SkipUpdateKeepsTheFirstPictureAndIgnoresTheVisibilityRules) {
    registerScenes(3);
    GameState::set("pick", 1);
    GameState::set("shown", "false");
    auto v = viewer(R"(id="{pick}" skipUpdate="true" visibleVar="shown")");
    EXPECT_EQ(shown(*v), scene(1));
    EXPECT_TRUE(v->visible());
    GameState::set("pick", 2);
    loop().nextFrame();
    EXPECT_EQ(shown(*v), scene(1));
    EXPECT_TRUE(v->visible());
    // Without it, the same item follows both.
    auto w = viewer(R"(id="{pick}" visibleVar="shown")");
    EXPECT_FALSE(w->visible());
    GameState::set("pick", 0);
    loop().nextFrame();
    EXPECT_EQ(shown(*w), scene(0));
}

TEST_F(SceneViewTest, AnIndexThatNamesNoSceneShowsNoPicture) {
    registerScenes(3);
    for (const char* id : {"{unset}", "1.5", "-1", "3", "x"}) {
        auto v = viewer(std::string("id=\"") + id + "\"");
        EXPECT_EQ(v->myBitmapData(), nullptr) << id;
        EXPECT_TRUE(v->myBitmapSprite()->graphics().empty()) << id;
        loop().nextFrame();
        EXPECT_TRUE(v->myBitmapSprite()->graphics().empty()) << id;
    }
    EXPECT_FALSE(runtime::core::Log::contains("ERROR"));
}

TEST_F(SceneViewTest, OtherModesHoldTheSceneObjectAndDrawNothingUntilTheIndexChanges) {
    registerScenes(2);
    GameState::set("pick", 0);
    // Before a game the scene objects do not exist.
    auto v = viewer(R"(mode="currentOrg" id="{pick}")");
    EXPECT_EQ(v->scene(), nullptr);
    EXPECT_TRUE(v->myBitmapSprite()->graphics().empty());
    GameState::set("pick", 1);
    loop().nextFrame();
    EXPECT_EQ(shown(*v), scene(1));
}

class SharedPictureTest : public ScenePicturesFixture {};

TEST_F(SharedPictureTest, FourByThreePicturesAreFramedByTheirEightyPercentWindow) {
    // 800 by 600, green where the 640 by 480 window of each style lies, blue elsewhere.
    struct Case {
        double style;
        runtime::geom::Rect window;
    } cases[] = {{1, {80, 60, 640, 480}},
                 {2, {80, 0, 640, 480}},
                 {3, {80, 120, 640, 480}},
                 {4, {0, 60, 640, 480}},
                 {5, {160, 60, 640, 480}}};
    for (const Case& c : cases) {
        BitmapData picture(800, 600, true, 0xFF0000FF);
        picture.fillRect(c.window, 0xFF00FF00);
        auto f = SharedPictureItem::frame(picture, 400, 400, c.style);
        ASSERT_TRUE(f.picture) << c.style;
        EXPECT_EQ(f.picture->width(), 400);
        EXPECT_EQ(f.picture->height(), 400);
        EXPECT_FALSE(f.backdrop);
        for (auto [x, y] : {std::pair{0, 0}, {399, 0}, {0, 399}, {399, 399}, {200, 200}})
            EXPECT_EQ(f.picture->getPixel32(x, y), 0xFF00FF00u) << "style " << c.style << " at " << x << "," << y;
    }
    // Style 0 stretches the whole picture.
    BitmapData picture(800, 600, true, 0xFF0000FF);
    picture.fillRect({0, 0, 400, 600}, 0xFFFF0000);
    auto f = SharedPictureItem::frame(picture, 400, 400, 0);
    EXPECT_EQ(f.picture->getPixel32(5, 200), 0xFFFF0000u);
    EXPECT_EQ(f.picture->getPixel32(395, 200), 0xFF0000FFu);
}

TEST_F(SharedPictureTest, OtherPicturesAreFramedByBandsFitsAndCrops) {
    // 1000 by 500: red left half, blue right half, in a 400 by 400 box.
    BitmapData picture(1000, 500, true, 0xFF0000FF);
    picture.fillRect({0, 0, 500, 500}, 0xFFFF0000);
    const uint32_t RED = 0xFFFF0000, BLUE = 0xFF0000FF, CLEAR = 0;
    struct Case {
        double style;
        std::optional<uint32_t> backdrop;
        uint32_t left, right, top; // at (5, 200), (395, 200), (100, 5)
    } cases[] = {
        {0, 0xFFFFFF, RED, BLUE, CLEAR}, // whole picture 400 by 200, centred on white
        {1, 0x000000, RED, BLUE, CLEAR}, // the same on black
        {2, {}, RED, BLUE, RED},         // squeezed to 400 by 400
        {3, {}, RED, RED, RED},          // the left square
        {4, {}, RED, BLUE, RED},         // the centred square
        {5, {}, BLUE, BLUE, BLUE},       // the right square from x 500
    };
    for (const Case& c : cases) {
        auto f = SharedPictureItem::frame(picture, 400, 400, c.style);
        ASSERT_TRUE(f.picture) << c.style;
        EXPECT_EQ(f.backdrop, c.backdrop) << c.style;
        EXPECT_EQ(f.picture->getPixel32(5, 200), c.left) << c.style;
        EXPECT_EQ(f.picture->getPixel32(395, 200), c.right) << c.style;
        EXPECT_EQ(f.picture->getPixel32(100, 5), c.top) << c.style;
    }
    // The centred crop: the seam of the two halves falls in the middle of the box.
    auto crop = SharedPictureItem::frame(picture, 400, 400, 4);
    EXPECT_EQ(crop.picture->getPixel32(150, 200), RED);
    EXPECT_EQ(crop.picture->getPixel32(250, 200), BLUE);
    // A style without a row frames nothing.
    for (double style : {6.0, 1.5, std::nan("")})
        EXPECT_FALSE(SharedPictureItem::frame(picture, 400, 400, style).picture);
}

TEST_F(SharedPictureTest, AspectsOfExactly131And135AreNotFramedAsFourByThree) {
    for (int width : {131, 135, 133}) {
        BitmapData picture(width, 100, true, 0xFF00FF00);
        auto f = SharedPictureItem::frame(picture, 200, 200, 1);
        const bool fourByThree = width == 133;
        EXPECT_EQ(f.backdrop.has_value(), !fourByThree) << width; // black backdrop, whole picture centred
    }
}

TEST_F(SharedPictureTest, TheItemReadsItsStyleOnceAndLaysBackdropThenPicture) {
    core::AssetLibrary::registerBitmap("board.png", std::make_shared<BitmapData>(1000, 500, true, 0xFFFF0000));
    const std::string item =
        R"(<item type="sharedPicture" source="board.png" width="400" height="400" x="100" y="50" action="pick"/>)";
    // Unset: no picture (an empty one), only the button's own media.
    auto none = widget<SharedPictureItem>(*show(item));
    ASSERT_TRUE(none->framedPicture());
    EXPECT_EQ(none->framedPicture()->bitmapData(), nullptr);
    EXPECT_EQ(none->backdrop(), nullptr);
    EXPECT_TRUE(std::isnan(none->cropStyle()));
    GameState::set("sharedPictureCropStyle", "0");
    auto m = show(item);
    auto s = widget<SharedPictureItem>(*m);
    ASSERT_TRUE(s->framedPicture());
    ASSERT_TRUE(s->backdrop());
    EXPECT_LT(s->getChildIndex(s->backdrop().get()), s->getChildIndex(s->framedPicture().get()));
    EXPECT_FALSE(s->framedPicture()->smoothing());
    EXPECT_FALSE(s->useAlternateFraming());
    EXPECT_EQ(s->rect2().x, 500);
    // White above and below the centred picture, the picture in the middle.
    EXPECT_EQ(pixel(300, 60), 0xFFFFFFu);
    EXPECT_EQ(pixel(300, 250), 0xFF0000u);
    // A change of the key shows only when the item is built again.
    GameState::set("sharedPictureCropStyle", 3);
    loop().nextFrame();
    EXPECT_EQ(s->cropStyle(), 0);
    // It is a button over its picture: a click runs its action.
    click(300, 250);
    EXPECT_EQ(count("pick"), 1u);
}

} // namespace engine::menu::test
