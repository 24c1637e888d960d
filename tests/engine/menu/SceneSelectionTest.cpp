// The scene selection and the gallery: the grid and its locks from the saved progress, clicks
// that start a scene, the emulated pointer over the thumbnails; the gallery row cut from each
// scene's thumbArea, its placement, and the highlight that follows `galleryScene`.
#include "tests/engine/menu/ScenePicturesFixture.h"

#include "engine/GameState.h"
#include "engine/menu/GallerySelectorItem.h"
#include "engine/menu/SceneSelectorItem.h"

#include <cmath>

namespace engine::menu::test {

class SceneSelectorTest : public ScenePicturesFixture {
protected:
    std::shared_ptr<SceneSelectorItem> selector(const std::string& attributes = "", const std::string& config = "") {
        manager_ = show("<item type=\"sceneSelector\" " + attributes + "/>", "", config);
        return widget<SceneSelectorItem>(*manager_);
    }
    std::shared_ptr<MenuScreenManager> manager_;
};

TEST_F(SceneSelectorTest, ScenesUpToTheHighestReachedAreUnlocked) {
    registerScenes(8);
    for (int highest : {0, 5}) {
        GameState::set("highestSceneReached", highest);
        auto s = selector();
        ASSERT_EQ(s->sceneThumbArray().size(), 8u);
        for (const auto& t : s->sceneThumbArray()) {
            const bool open = t->myID() <= highest;
            EXPECT_EQ(t->locked(), !open) << "highest " << highest << ", scene " << t->myID();
            EXPECT_EQ(t->active(), open);
            EXPECT_EQ(t->buttonMode(), open);
        }
        // A locked thumbnail lies under the 95 % black shade.
        const auto& locked = s->sceneThumbArray()[7];
        const runtime::geom::Point p = locked->localToGlobal({10, 10});
        const uint32_t c = sceneColor(7), shaded = pixel(int(p.x), int(p.y));
        EXPECT_LE((shaded >> 16) & 0xFF, ((c >> 16) & 0xFF) / 10 + 1);
        const runtime::geom::Point q = s->sceneThumbArray()[0]->localToGlobal({10, 10});
        EXPECT_EQ(pixel(int(q.x), int(q.y)), sceneColor(0) & 0xFFFFFF);
    }
}

TEST_F(SceneSelectorTest, TheDefaultGridHasSevenColumnsOfFourRowsWithoutPaging) {
    registerScenes(30);
    auto s = selector();
    EXPECT_DOUBLE_EQ(s->availableWidth(), 940);
    EXPECT_DOUBLE_EQ(s->availableHeight(), 620);
    EXPECT_NEAR(s->maxSceneWidth(), 134.2857, 1e-4);
    EXPECT_DOUBLE_EQ(s->maxSceneHeight(), 155);
    const auto& thumbs = s->sceneThumbArray();
    ASSERT_EQ(thumbs.size(), 30u);
    // Row 1, column 1: one cell and one gap in from the item's origin.
    EXPECT_NEAR(thumbs[8]->x(), 144.2857, 1e-4);
    EXPECT_DOUBLE_EQ(thumbs[8]->y(), 165);
    EXPECT_DOUBLE_EQ(thumbs[27]->y(), 3 * 165);
    // Square pictures fill the cell's width and keep their top-left corner at the cell's.
    EXPECT_NEAR(thumbs[0]->width(), 134.2857, 1e-4);
    EXPECT_NEAR(thumbs[0]->height(), 134.2857, 1e-4);
    EXPECT_DOUBLE_EQ(thumbs[1]->x(), thumbs[8]->x());
    for (size_t i = 0; i < 28; i++) EXPECT_EQ(thumbs[i]->parent(), s.get()) << i;
    // Scenes past the last cell are built and never shown.
    EXPECT_EQ(thumbs[28]->parent(), nullptr);
    EXPECT_EQ(thumbs[29]->parent(), nullptr);
}

TEST_F(SceneSelectorTest, ASmallPictureIsEnlargedToItsCellAndAMissingOneLeavesAShadedCell) {
    registerScenes(3, 500, 500, {2});
    setScenePicture(1, std::make_shared<runtime::bitmap::BitmapData>(40, 20, true, 0xFF00FF00));
    auto s = selector(R"(width="320" height="100" hCount="3" vCount="1" hMargin="10")");
    const auto& thumbs = s->sceneThumbArray();
    // Cells of 100 by 100: the 40 by 20 picture is scaled by 2.5 up to the cell's width.
    EXPECT_NEAR(thumbs[1]->width(), 100, 0.5);
    EXPECT_NEAR(thumbs[1]->height(), 50, 0.5);
    EXPECT_DOUBLE_EQ(thumbs[1]->x(), 110);
    // No picture: an empty cell of the cell's size, locked by the progress as any other.
    EXPECT_EQ(thumbs[2]->myBitmapData(), nullptr);
    EXPECT_DOUBLE_EQ(thumbs[2]->myWidth(), 100);
    EXPECT_DOUBLE_EQ(thumbs[2]->scaleX(), 1);
    EXPECT_TRUE(thumbs[2]->locked());
}

TEST_F(SceneSelectorTest, AThumbnailOfItsOwnIsPreferredToTheScenePicture) {
    registerScenes(2);
    core::AssetLibrary::registerBitmap("images/thumb_1.png",
                                       std::make_shared<runtime::bitmap::BitmapData>(60, 30, true, 0xFFFF0000));
    auto s = selector();
    EXPECT_EQ(s->sceneThumbArray()[1]->myWidth(), 60);
    // Without one the scene's picture is made small once, to fit the cell.
    EXPECT_LE(s->sceneThumbArray()[0]->myWidth(), 155);
}

TEST_F(SceneSelectorTest, AClickOnAnUnlockedThumbnailStartsItsSceneAndALockedOneDoesNothing) {
    registerScenes(8);
    GameState::set("highestSceneReached", 5);
    auto s = selector();
    const auto& thumbs = s->sceneThumbArray();
    const runtime::geom::Point open = thumbs[4]->localToGlobal({50, 50});
    click(open.x, open.y);
    EXPECT_EQ(actions, (std::vector<std::string>{"setScene,4", "setVar,mouseEmulatedMoveAmount,25"}));
    EXPECT_TRUE(GameState::get("meezeResetScore").isBoolean());
    EXPECT_TRUE(GameState::get("meezeResetScore").toBoolean());
    actions.clear();
    const runtime::geom::Point shut = thumbs[6]->localToGlobal({50, 50});
    click(shut.x, shut.y);
    EXPECT_TRUE(actions.empty());
    // The emulated pointer's Enter: refused when locked, taken when open.
    EXPECT_FALSE(thumbs[6]->registerClick(0, 0));
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(thumbs[3]->registerClick(0, 0));
    EXPECT_EQ(actions.front(), "setScene,3");
    // Not when the selection is hidden.
    actions.clear();
    s->setVisible(false);
    EXPECT_FALSE(thumbs[3]->registerClick(0, 0));
    EXPECT_TRUE(actions.empty());
}

TEST_F(SceneSelectorTest, TheHighlightShowsOnlyOnAnUnlockedThumbnail) {
    registerScenes(3);
    GameState::set("highestSceneReached", 1);
    auto s = selector();
    const auto& thumbs = s->sceneThumbArray();
    const runtime::geom::Point p = thumbs[1]->localToGlobal({50, 50});
    stage().mouseMove(p.x, p.y);
    EXPECT_TRUE(thumbs[1]->mouseIsOver());
    EXPECT_GT(pixel(int(p.x), int(p.y)) & 0xFF, sceneColor(1) & 0xFF); // whitened
    const runtime::geom::Point q = thumbs[2]->localToGlobal({50, 50});
    stage().mouseMove(q.x, q.y);
    EXPECT_FALSE(thumbs[1]->mouseIsOver());
    EXPECT_FALSE(thumbs[2]->mouseIsOver());
}

TEST_F(SceneSelectorTest, TheEmulatedPointerTargetsThumbnailsAndLeavesThemAgain) {
    registerScenes(3);
    GameState::set("highestSceneReached", 1);
    core::MouseEmulator pointer;
    core::MouseEmulator::REFERENCE = &pointer;
    auto s = selector("", R"(<mouseEmulation enabled="true"/>)");
    const auto& thumbs = s->sceneThumbArray();
    auto moveTo = [&](size_t i) {
        const runtime::geom::Point p = thumbs[i]->localToGlobal({30, 30});
        pointer.xPos = p.x;
        pointer.yPos = p.y;
        loop().nextFrame();
    };
    moveTo(1);
    EXPECT_EQ(pointer.activeButton.lock().get(), static_cast<core::EmulatedMouseClickInterface*>(thumbs[1].get()));
    EXPECT_TRUE(thumbs[1]->mouseIsOver());
    // A locked thumbnail becomes the target without a highlight, and refuses Enter.
    moveTo(2);
    EXPECT_FALSE(thumbs[1]->mouseIsOver());
    auto target = pointer.activeButton.lock();
    ASSERT_EQ(target.get(), static_cast<core::EmulatedMouseClickInterface*>(thumbs[2].get()));
    EXPECT_FALSE(thumbs[2]->mouseIsOver());
    EXPECT_FALSE(target->registerClick(pointer.xPos, pointer.yPos));
    // Off every thumbnail: no target.
    pointer.xPos = 5000;
    loop().nextFrame();
    EXPECT_TRUE(pointer.activeButton.expired());
    core::MouseEmulator::REFERENCE = nullptr;
}

TEST_F(SceneSelectorTest, DisposingTheSelectionEndsItsThumbnails) {
    registerScenes(2);
    core::MouseEmulator pointer;
    core::MouseEmulator::REFERENCE = &pointer;
    auto s = selector("", R"(<mouseEmulation enabled="true"/>)");
    auto thumb = s->sceneThumbArray()[0];
    manager_->cleanUp();
    EXPECT_TRUE(s->sceneThumbArray().empty());
    const runtime::geom::Point p = thumb->localToGlobal({30, 30});
    pointer.xPos = p.x;
    pointer.yPos = p.y;
    loop().nextFrame();
    EXPECT_TRUE(pointer.activeButton.expired());
    core::MouseEmulator::REFERENCE = nullptr;
}

class GalleryTest : public ScenePicturesFixture {
protected:
    std::shared_ptr<GallerySelectorItem> gallery(const std::string& attributes = "",
                                                 const std::string& imageSets = "") {
        manager_ = show("<item type=\"gallerySelector\" " + attributes + "/>", imageSets);
        return widget<GallerySelectorItem>(*manager_);
    }
    static std::string thumbAreas(const std::vector<std::string>& areas) {
        std::string out;
        for (const auto& a : areas) out += "<imageSet>" + a + "</imageSet>";
        return out;
    }
    std::shared_ptr<MenuScreenManager> manager_;
};

TEST_F(GalleryTest, TheDefaultRowHasThumbnails150HighCentredOnItsBackground) {
    registerScenes(4);
    auto g = gallery(R"(backgroundColor="0x336699")");
    EXPECT_DOUBLE_EQ(g->maxSceneHeight(), 150);
    const auto& thumbs = g->sceneThumbArray();
    ASSERT_EQ(thumbs.size(), 4u);
    EXPECT_EQ(thumbs[0]->myBitmapData()->height(), 150);
    EXPECT_EQ(thumbs[0]->myBitmapData()->width(), 150);
    EXPECT_DOUBLE_EQ(thumbs[0]->x(), 10);
    EXPECT_DOUBLE_EQ(thumbs[0]->y(), 10);
    EXPECT_DOUBLE_EQ(thumbs[1]->x(), 170);
    // Four thumbnails make a row 650 wide: centred in the 1000, on the background.
    EXPECT_DOUBLE_EQ(g->thumbLayer()->x(), 175);
    EXPECT_EQ(pixel(180, 5), 0x336699u);
    // Dim at first: the 80 % cover over the picture.
    EXPECT_FALSE(thumbs[0]->lit());
}

TEST_F(GalleryTest, ARowAsWideAsTheItemStartsAtItsLeftEdgeWithoutBackground) {
    registerScenes(9);
    auto g = gallery(R"(backgroundColor="0x336699" hCount="7")");
    EXPECT_DOUBLE_EQ(g->thumbLayer()->x(), 0);
    EXPECT_TRUE(g->thumbLayer()->graphics().empty());
    // Only the first seven scenes are in the row.
    EXPECT_NE(g->sceneThumbArray()[6]->parent(), nullptr);
    EXPECT_EQ(g->sceneThumbArray()[7]->parent(), nullptr);
}

TEST_F(GalleryTest, EachThumbnailIsCutFromItsThumbAreaClippedToThePicture) {
    registerScenes(5);
    // Scene 0: a red square in the middle of the picture.
    auto picture = std::make_shared<runtime::bitmap::BitmapData>(500, 500, true, 0xFF0000FF);
    picture->fillRect({200, 200, 100, 100}, 0xFFFF0000);
    setScenePicture(0, picture);
    auto g = gallery(R"(hCount="5")", thumbAreas({R"(<thumbArea x="200" y="200" width="100" height="100"/>)",
                                                  R"(<thumbArea x="400" y="0" width="300" height="500"/>)",
                                                  R"(<thumbArea x="left" y="0" width="100" height="100"/>)",
                                                  R"(<thumbArea x="0" y="0" width="0" height="100"/>)"}));
    const auto& thumbs = g->sceneThumbArray();
    ASSERT_EQ(thumbs.size(), 5u);
    // Only the red square, enlarged to 150.
    ASSERT_TRUE(thumbs[0]);
    EXPECT_EQ(thumbs[0]->myBitmapData()->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(thumbs[0]->myBitmapData()->getPixel32(149, 149), 0xFFFF0000u);
    // Partly outside: clipped to the 100 wide strip that lies inside.
    ASSERT_TRUE(thumbs[1]);
    EXPECT_EQ(thumbs[1]->myBitmapData()->width(), 30);
    // An x that is no number: the whole picture.
    ASSERT_TRUE(thumbs[2]);
    EXPECT_EQ(thumbs[2]->myBitmapData()->width(), 150);
    // A width that is not positive: no thumbnail, and the row closes up.
    EXPECT_EQ(thumbs[3], nullptr);
    // No imageSet at all: the whole picture.
    ASSERT_TRUE(thumbs[4]);
    EXPECT_DOUBLE_EQ(thumbs[4]->x(), thumbs[2]->x() + 150 + 10);
}

TEST_F(GalleryTest, TheHighlightFollowsGallerySceneAndAClickSelects) {
    registerScenes(5);
    auto g = gallery(R"(hCount="4")");
    const auto& thumbs = g->sceneThumbArray();
    // As after "advanceGallery": the number 2.
    GameState::set("galleryScene", 2);
    loop().nextFrame();
    EXPECT_TRUE(thumbs[2]->lit());
    EXPECT_TRUE(thumbs[2]->selected());
    EXPECT_TRUE(GameState::get("galleryScene").isText("2"));
    EXPECT_EQ(GameState::getNumber("selectedImageId"), 2);
    for (size_t i : {0, 1, 3, 4}) EXPECT_FALSE(thumbs[i]->lit()) << i;
    // A click on scene 0 selects it at once; the old one dims on the next frame.
    const runtime::geom::Point p = thumbs[0]->localToGlobal({20, 20});
    click(p.x, p.y);
    stage().mouseMove(900, 590);
    EXPECT_TRUE(GameState::get("galleryScene").isText("0"));
    EXPECT_EQ(GameState::getNumber("selectedImageId"), 0);
    loop().nextFrame();
    EXPECT_TRUE(thumbs[0]->lit());
    EXPECT_FALSE(thumbs[2]->lit());
    // Past the row: the thumbnail of that scene is the one selected, and it is not shown.
    GameState::set("galleryScene", 4);
    loop().nextFrame();
    for (size_t i = 0; i < 4; i++) EXPECT_FALSE(thumbs[i]->lit()) << i;
    EXPECT_TRUE(thumbs[4]->selected());
    EXPECT_EQ(thumbs[4]->parent(), nullptr);
    // An unset key selects nothing.
    GameState::set("galleryScene", GameValue());
    loop().nextFrame();
    for (const auto& t : thumbs) EXPECT_FALSE(t->selected());
}

TEST_F(GalleryTest, HoverLightsADimThumbnailUntilThePointerLeaves) {
    registerScenes(2);
    auto g = gallery();
    const auto& thumbs = g->sceneThumbArray();
    const runtime::geom::Point p = thumbs[1]->localToGlobal({20, 20});
    stage().mouseMove(p.x, p.y);
    EXPECT_TRUE(thumbs[1]->lit());
    stage().mouseMove(5, 590);
    EXPECT_FALSE(thumbs[1]->lit());
    EXPECT_FALSE(thumbs[1]->selected());
}

} // namespace engine::menu::test
