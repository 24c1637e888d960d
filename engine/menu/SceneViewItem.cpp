#include "engine/menu/SceneViewItem.h"

#include "engine/core/AssetLibrary.h"
#include "engine/core/Utility.h"
#include "engine/menu/ElementReader.h"
#include "engine/menu/MenuAssets.h"

#include <algorithm>
#include <cmath>

namespace engine::menu {

namespace {

// The index `value` names an entry of a list of `size`: a whole number from 0 below the size.
bool isIndex(double value, size_t size) { return value >= 0 && value == std::floor(value) && value < double(size); }

// Changed, where NaN stays NaN.
bool differs(double a, double b) { return !(a == b || (std::isnan(a) && std::isnan(b))); }

double indexValue(const pugi::xml_node& element) {
    return ElementReader::has(element, "id") ? core::Utility::calculateValue(ElementReader::text(element, "id")) : 0;
}

} // namespace

void SceneViewItem::create() {
    if (ElementReader::has(myData_, "mode")) mode_ = std::string(ElementReader::text(myData_, "mode"));
    myWidth_ = ElementReader::number(myData_, "width", myWidth_);
    myHeight_ = ElementReader::number(myData_, "height", myHeight_);
    // Read as the attribute is spelled in the configurations.
    constrainText_ = std::string(ElementReader::text(myData_, "contrainImageWithinBounds"));
    myID_ = currentID_ = indexValue(myData_);
    MenuItemBase::create();
    myBitmapSprite_ = std::make_shared<runtime::display::Sprite>();
    addChild(myBitmapSprite_);
    built_ = true;
    if (mode_ == ORIGINAL_IMAGE) {
        showImage();
        return;
    }
    // The scene object is held (it can give snapshots of its pictures) but asked for nothing.
    sceneArray_ = core::AssetLibrary::getDataArray("scenes");
    if (sceneArray_ && isIndex(myID_, sceneArray_->size()))
        scene_ = std::dynamic_pointer_cast<CaptureInterface>(sceneArray_->object(size_t(myID_)));
}

void SceneViewItem::showImage() {
    imageArray_ = MenuAssets::sceneImages();
    myBitmapData_ = imageArray_ && isIndex(currentID_, imageArray_->size())
                        ? MenuAssets::pictureAt(imageArray_.get(), size_t(currentID_))
                        : nullptr;
    myBitmapSprite_->graphics().clear();
    myBitmapSprite_->setScaleX(1);
    myBitmapSprite_->setScaleY(1);
    myBitmapSprite_->setPosition(0, 0);
    if (!myBitmapData_ || myBitmapData_->width() <= 0 || myBitmapData_->height() <= 0) return;
    myBitmapSprite_->graphics().beginBitmapFill(myBitmapData_, {}, false, true);
    myBitmapSprite_->graphics().drawRect(0, 0, myBitmapData_->width(), myBitmapData_->height());
    myBitmapSprite_->graphics().endFill();
    if (fits()) constrain();
}

void SceneViewItem::constrain() {
    const double w = myBitmapData_->width(), h = myBitmapData_->height();
    const double s = std::min(myWidth_ / w, myHeight_ / h);
    if (!std::isfinite(s)) return;
    myBitmapSprite_->setScaleX(s);
    myBitmapSprite_->setScaleY(s);
    myBitmapSprite_->setPosition((myWidth_ - w * s) / 2, (myHeight_ - h * s) / 2);
}

void SceneViewItem::checkStates() {
    // "true" turns off all per-frame work, the base's visibility and enabling rules included.
    if (ElementReader::isTrue(myData_, "skipUpdate")) return;
    const double value = indexValue(myData_);
    if (built_ && differs(value, currentID_)) {
        currentID_ = value;
        showImage();
    }
    MenuItemBase::checkStates();
}

} // namespace engine::menu
