/*
 * Keeps a thumbnail's cover and a game-state key in step, in both directions. A click goes through
 * select(), which writes the key; update() compares the key with the value and selects or dims
 * when the two disagree. Thumbnails sharing a key need no link to each other: choosing one changes
 * the key, and the former one dims at its next update().
 */
#include "engine/menu/ImageSelectorThumb.h"

#include "engine/GameState.h"
#include "runtime/events/MouseEvent.h"

namespace engine::menu {

namespace ev = runtime::events;

std::shared_ptr<ImageSelectorThumb> ImageSelectorThumb::make(runtime::bitmap::BitmapDataPtr picture,
                                                             std::string varName, std::string value) {
    std::shared_ptr<ImageSelectorThumb> thumb(
        new ImageSelectorThumb(std::move(picture), std::move(varName), std::move(value)));
    // Weak, because the thumbnail holds these registrations itself and a strong pointer would keep
    // it alive. This needs a finished shared_ptr, so it cannot move into the constructor.
    std::weak_ptr<ImageSelectorThumb> weak = thumb;
    auto on = [&](const char* type, void (ImageSelectorThumb::*handler)()) {
        thumb->addRegistration(thumb->listen(type, [weak, handler](ev::Event&) {
            if (auto t = weak.lock(); t && !t->disposed()) ((*t).*handler)();
        }));
    };
    on(ev::MouseEvent::CLICK, &ImageSelectorThumb::select);
    on(ev::MouseEvent::ROLL_OVER, &ImageSelectorThumb::mouseOver);
    on(ev::MouseEvent::ROLL_OUT, &ImageSelectorThumb::mouseOut);
    return thumb;
}

ImageSelectorThumb::ImageSelectorThumb(runtime::bitmap::BitmapDataPtr picture, std::string varName, std::string value)
    : myBitmapData_(std::move(picture)), varName_(std::move(varName)), value_(std::move(value)),
      cover_(std::make_shared<runtime::display::Shape>()) {
    // Read from the member, as the parameter has been moved from; without a picture the cover is
    // empty.
    const double w = myBitmapData_ ? myBitmapData_->width() : 0, h = myBitmapData_ ? myBitmapData_->height() : 0;
    // The picture as it was cut, not smoothed; the cover over all of it; dim at first.
    addChild(std::make_shared<runtime::display::Bitmap>(myBitmapData_, false));
    cover_->graphics().beginFill(0x000000, 1);
    cover_->graphics().drawRect(0, 0, w, h);
    cover_->graphics().endFill();
    cover_->setAlpha(DIM_ALPHA);
    addChild(cover_);
    setButtonMode(true);
}

ImageSelectorThumb::~ImageSelectorThumb() = default;

void ImageSelectorThumb::mouseOver() { cover_->setAlpha(0); }

void ImageSelectorThumb::mouseOut() {
    if (!selected_) cover_->setAlpha(DIM_ALPHA);
}

void ImageSelectorThumb::select() {
    cover_->setAlpha(0);
    GameState::set(varName_, value_);
    // sceneId is 0 until the owner sets it after make().
    GameState::set("selectedImageId", sceneId);
    selected_ = true;
}

// Acts only when the match changes, so the key is not written on every frame. If the key holds the
// number 3 and the value is "3", the loose match selects the thumbnail and the key becomes the
// text "3".
void ImageSelectorThumb::update() {
    const bool matches = GameState::get(varName_).looseEquals(GameValue(value_));
    if (!selected_ && matches) {
        select();
    } else if (selected_ && !matches) {
        selected_ = false;
        cover_->setAlpha(DIM_ALPHA);
    }
}

} // namespace engine::menu
