/*
 * Lays out one thumbnail per scene in cells of equal size. create() depends on its order: the grid
 * gives the cell size, the thumbnails are made with that size, and only then can they be placed.
 * Array index, scene id and cell number are the same number, counted from 0 along the rows.
 */
#include "engine/menu/SceneSelectorItem.h"

#include "engine/menu/MenuAssets.h"
#include "runtime/bitmap/ImageUtility.h"

#include <cmath>
#include <string>

namespace engine::menu {

void SceneSelectorItem::create() {
    MenuItemBase::create();
    grid_ = ThumbGrid::read(myData_);
    computeCells();
    fillSceneThumbArray();
    positionThumbs();
}

void SceneSelectorItem::computeCells() {
    // The gaps lie only between cells here.
    availableWidth_ = grid_.width - grid_.hMargin * (grid_.hCount - 1);
    availableHeight_ = grid_.height - grid_.vMargin * (grid_.vCount - 1);
    maxSceneWidth_ = availableWidth_ / grid_.hCount;
    maxSceneHeight_ = availableHeight_ / grid_.vCount;
}

void SceneSelectorItem::fillSceneThumbArray() {
    imageArray_ = MenuAssets::sceneImages();
    totalScenes_ = imageArray_ ? imageArray_->size() : 0;
    for (size_t i = 0; i < totalScenes_; i++) {
        runtime::bitmap::BitmapDataPtr picture = MenuAssets::picture("images/thumb_" + std::to_string(i) + ".png");
        // Without a thumbnail of its own, a scene shows its picture made small once, here.
        if (!picture)
            picture = runtime::bitmap::ImageUtility::resize(MenuAssets::pictureAt(imageArray_.get(), i).get(),
                                                            maxSceneWidth_, maxSceneHeight_,
                                                            runtime::bitmap::ResizeStyle::ConstrainProportions);
        // The cell size serves as the thumbnail's own size when there is no picture to take one
        // from.
        auto thumb = SceneThumb::make(int(i), maxSceneWidth_, maxSceneHeight_);
        thumb->receiveBitmapData(std::move(picture));
        sceneThumbArray_.push_back(std::move(thumb));
    }
}

void SceneSelectorItem::positionThumbs() {
    computeCells();
    // Row by row, column by column; thumbnails past the last cell stay off the item.
    for (double r = 0; r < grid_.vCount; r++) {
        if (!(r * grid_.hCount < double(totalScenes_))) break;
        for (double c = 0; c < grid_.hCount; c++) {
            const double i = r * grid_.hCount + c;
            if (!(i < double(totalScenes_))) break;
            // Counts may be fractional: with 2.5 columns the second row starts at 2.5, matches no
            // scene and is skipped, and the third starts at 5.
            if (i != std::floor(i)) continue;
            const SceneThumbPtr& thumb = sceneThumbArray_[size_t(i)];
            thumb->constrain(maxSceneWidth_, maxSceneHeight_);
            thumb->setPosition(c * (maxSceneWidth_ + grid_.hMargin), r * (maxSceneHeight_ + grid_.vMargin));
            // A repeated call only moves thumbnails that are already here, without adding them
            // again.
            if (thumb->parent() != this) addChild(thumb);
        }
    }
}

void SceneSelectorItem::onDispose() {
    // Works on the array rather than the children, so thumbnails without a cell are disposed too.
    while (!sceneThumbArray_.empty()) {
        SceneThumbPtr thumb = std::move(sceneThumbArray_.back());
        sceneThumbArray_.pop_back();
        thumb->dispose();
    }
    MenuItemBase::onDispose();
}

} // namespace engine::menu
