/*
 * Cuts a thumbnail out of each scene picture, scales it to the row height and lays the first ones
 * out in a single row. create() reads the grid, derives the size limits, then fills the thumbnail
 * array and places it, in that order, since each step uses the results of the one before. The
 * array index is the scene index throughout, so scenes without a thumbnail keep a null entry.
 * After that, checkStates() lets the thumbnails follow the game state.
 */
#include "engine/menu/GallerySelectorItem.h"

#include "engine/SceneConfig.h"
#include "engine/menu/ElementReader.h"
#include "engine/menu/MenuAssets.h"
#include "runtime/bitmap/ImageUtility.h"

#include <cmath>
#include <limits>
#include <string>

namespace engine::menu {

void GallerySelectorItem::create() {
    MenuItemBase::create();
    grid_ = ThumbGrid::read(myData_);
    thumbLayer_ = std::make_shared<runtime::display::Sprite>();
    addChild(thumbLayer_);
    // The margins count on both outer sides here.
    availableWidth_ = grid_.width - grid_.hMargin * (grid_.hCount + 1);
    availableHeight_ = grid_.height - grid_.vMargin * (grid_.vCount + 1);
    maxSceneWidth_ = availableWidth_ / grid_.hCount;
    // With height 120, vMargin 10 and vCount 1, 120 - 2 * 10 leaves 100 for each thumbnail.
    maxSceneHeight_ = availableHeight_ / grid_.vCount;
    fillSceneThumbArray();
    positionThumbs();
}

// Without a `thumbArea` element the whole picture is used. A missing or unreadable size means no
// thumbnail, but a missing or unreadable position falls back to the whole picture, so the size has
// to be tested first.
std::optional<runtime::geom::Rect> GallerySelectorItem::thumbArea(int index,
                                                                  const runtime::bitmap::BitmapData& picture) {
    const runtime::geom::Rect whole = picture.rect();
    const pugi::xml_node area = SceneConfig::imageSet(index).child("thumbArea");
    if (!area) return whole;
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const double x = ElementReader::number(area, "x", NaN), y = ElementReader::number(area, "y", NaN);
    const double w = ElementReader::number(area, "width", NaN), h = ElementReader::number(area, "height", NaN);
    // Written as !(w > 0) so that NaN, which fails every comparison, is refused as well.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    if (!std::isfinite(x) || !std::isfinite(y)) return whole;
    // An area at x -20 with width 100 keeps only its part from 0 to 80; one wholly outside the
    // picture gives no thumbnail.
    const runtime::geom::Rect clipped = runtime::geom::Rect{x, y, w, h}.intersected(whole);
    if (clipped.isEmpty()) return std::nullopt;
    return clipped;
}

void GallerySelectorItem::fillSceneThumbArray() {
    imageArray_ = MenuAssets::sceneImages();
    totalScenes_ = imageArray_ ? imageArray_->size() : 0;
    for (size_t i = 0; i < totalScenes_; i++) {
        ImageSelectorThumbPtr thumb;
        if (auto picture = MenuAssets::pictureAt(imageArray_.get(), i)) {
            if (auto area = thumbArea(int(i), *picture)) {
                auto cut = runtime::bitmap::ImageUtility::crop(*picture, *area);
                auto small =
                    runtime::bitmap::ImageUtility::resize(cut.get(), ROW_MAX_WIDTH, std::floor(maxSceneHeight_),
                                                          runtime::bitmap::ResizeStyle::ConstrainProportions);
                if (small) {
                    thumb = ImageSelectorThumb::make(std::move(small), "galleryScene", std::to_string(i));
                    thumb->sceneId = int(i);
                }
            }
        }
        // Pushed even when null, to keep index and scene number equal.
        sceneThumbArray_.push_back(std::move(thumb));
    }
}

void GallerySelectorItem::positionThumbs() {
    // One row of the first scenes; a scene without a thumbnail leaves no gap.
    double x = grid_.hMargin;
    // c counts scenes, not placed thumbnails: with hCount 3 and no thumbnail for scene 1, only
    // scenes 0 and 2 appear. Thumbnails past hCount are never added to the layer.
    for (size_t c = 0; double(c) < grid_.hCount && c < sceneThumbArray_.size(); c++) {
        const ImageSelectorThumbPtr& thumb = sceneThumbArray_[c];
        if (!thumb) continue;
        thumb->setPosition(x, grid_.vMargin);
        if (thumb->parent() != thumbLayer_.get()) thumbLayer_->addChild(thumb);
        x += thumb->width() + grid_.hMargin;
    }
    thumbLayer_->graphics().clear();
    thumbLayer_->setX(0);
    // x now includes the margin after the last thumbnail, so it is the full row width. With margin
    // 10 and widths 100 and 120 it is 250, and an item 400 wide shifts the layer by 75, background
    // included.
    if (x < grid_.width) {
        if (ElementReader::has(myData_, "backgroundColor")) {
            thumbLayer_->graphics().beginFill(ElementReader::color(ElementReader::text(myData_, "backgroundColor")), 1);
            thumbLayer_->graphics().drawRect(0, 0, x, grid_.height);
            thumbLayer_->graphics().endFill();
        }
        thumbLayer_->setX((grid_.width - x) / 2);
    }
}

void GallerySelectorItem::checkStates() {
    for (const ImageSelectorThumbPtr& thumb : sceneThumbArray_)
        if (thumb) thumb->update();
    MenuItemBase::checkStates();
}

void GallerySelectorItem::onDispose() {
    for (const ImageSelectorThumbPtr& thumb : sceneThumbArray_)
        if (thumb) thumb->dispose();
    MenuItemBase::onDispose();
}

} // namespace engine::menu
