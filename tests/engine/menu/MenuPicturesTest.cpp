// Widgets with pictures and animations from the asset library: which picture a "bitmap" item
// shows, "swf" items taking the registered animation itself, a button's picture under the
// pointer, and bars that reveal their picture through a rectangular mask.
#include "tests/engine/menu/MenuFixture.h"

#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"
#include "engine/menu/CustomBar.h"
#include "engine/menu/CustomButton.h"
#include "runtime/display/MovieClip.h"

namespace engine::menu::test {

using core::AssetLibrary;

class PicturesTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        for (auto [name, argb] :
             {std::pair{"red.png", 0xFFFF0000u}, {"green.png", 0xFF00FF00u}, {"blue.png", 0xFF0000FFu}})
            AssetLibrary::registerBitmap(name, std::make_shared<runtime::bitmap::BitmapData>(100, 50, false, argb));
    }
    std::shared_ptr<MenuScreenManager> show(const std::string& items) {
        load("<menu id=\"m\">" + items + "</menu>");
        auto m = manager();
        m->renderMenu("m");
        return m;
    }
};

TEST_F(PicturesTest, APictureIsFoundByItsIdWithPlaceholdersElseBySrcElseBySource) {
    GameState::set("colour", "green");
    auto m = show(R"(<item type="static" medium="bitmap" id="{colour}.png" src="red.png"/>
                     <item type="static" medium="bitmap" src="red.png" source="blue.png" x="100"/>
                     <item type="static" medium="bitmap" source="blue.png" x="200"/>
                     <item type="static" medium="bitmap" src="{colour}.png" x="300"/>)");
    EXPECT_EQ(pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(pixel(110, 10), 0xFF0000u);
    EXPECT_EQ(pixel(210, 10), 0x0000FFu);
    // `src` takes no placeholders.
    EXPECT_EQ(widget(*m, 3)->picture(), nullptr);
    EXPECT_TRUE(widget(*m, 0)->picture()->smoothing());
}

TEST_F(PicturesTest, TwoItemsOfOneAnimationLeaveItWithTheLaterOne) {
    auto clip = std::make_shared<runtime::display::MovieClip>(3);
    AssetLibrary::registerMovieclip("logo.swf", clip);
    auto m =
        show(R"(<item type="static" medium="swf" id="logo.swf"/><item type="static" medium="swf" id="logo.swf"/>)");
    EXPECT_EQ(widget(*m, 0)->animation(), clip); // the registered object itself, not a copy
    EXPECT_EQ(clip->parent(), widget(*m, 1).get());
    EXPECT_EQ(widget(*m, 0)->numChildren(), 0u);
}

// Left playing in the asset library after its screen went, the animation would change its
// frame every frame off the stage.
TEST_F(PicturesTest, AnAnimationStopsWithItsItemAndPlaysWhenShownAgain) {
    auto clip = std::make_shared<runtime::display::MovieClip>(3);
    AssetLibrary::registerMovieclip("logo.swf", clip);
    load(R"(<menu id="m"><item type="static" medium="swf" id="logo.swf"/></menu><menu id="other"/>)");
    auto m = manager();
    m->renderMenu("m");
    EXPECT_TRUE(clip->isPlaying());
    m->renderMenu("other");
    EXPECT_FALSE(clip->isPlaying());
    m->renderMenu("m");
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(PicturesTest, AButtonShowsItsOverSourceUnderThePointer) {
    auto m = show(R"(<item type="button" medium="bitmap" id="red.png" overSource="green.png" width="100" height="50"/>
                     <item type="button" medium="bitmap" id="red.png" overSource="gone.png" x="200" width="100" height="50"/>)");
    stage().mouseMove(50, 25);
    EXPECT_EQ(pixel(50, 25), 0x00FF00u);
    stage().mouseMove(500, 500);
    EXPECT_EQ(pixel(50, 25), 0xFF0000u);
    // A picture that is not registered: none while hovered.
    stage().mouseMove(250, 25);
    EXPECT_EQ(widget(*m, 1)->picture(), nullptr);
    EXPECT_EQ(pixel(250, 25), 0xFFFFFFu);
    stage().mouseMove(500, 500);
    EXPECT_EQ(pixel(250, 25), 0xFF0000u);
}

TEST_F(PicturesTest, PictureBarsRevealTheirPictureThroughAMask) {
    GameState::set("v", 0.25);
    auto m =
        show(R"(<item type="bar" medium="bitmap" id="red.png" varName="v" varIsPercent="true" width="10" height="10"/>
                     <item type="bar" medium="bitmap" id="blue.png" varName="v" varIsPercent="true" orientation="vertical"
                           x="200" width="10" height="10"/>)");
    auto horizontal = widget<CustomBar>(*m, 0);
    EXPECT_EQ(horizontal->mask(), horizontal->maskShape());
    // The picture's own size counts: 100 x 50, a quarter of it from the left...
    EXPECT_EQ(pixel(24, 25), 0xFF0000u);
    EXPECT_EQ(pixel(26, 25), 0xFFFFFFu);
    // ... and from the bottom.
    EXPECT_EQ(pixel(250, 39), 0x0000FFu);
    EXPECT_EQ(pixel(250, 36), 0xFFFFFFu);
    // Full, and over-full: the whole picture shows.
    for (double value : {1.0, 1e5}) {
        GameState::set("v", value);
        loop().nextFrame();
        EXPECT_EQ(pixel(98, 25), 0xFF0000u) << value;
        EXPECT_EQ(pixel(250, 2), 0x0000FFu) << value;
        EXPECT_EQ(pixel(250, 48), 0x0000FFu) << value;
    }
}

} // namespace engine::menu::test
