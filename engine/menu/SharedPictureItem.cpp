/*
 * Cuts or scales a picture to the button's box and layers the result on the button. create() reads
 * the style and the picture, keeps the aspect test and the two bands for the accessors, and hands
 * the picture to frame(), which chooses by aspect between the window styles and the band styles.
 * The result is a picture, a picture with a backdrop colour, or nothing, and the backdrop becomes
 * a child first so that it lies underneath.
 */
#include "engine/menu/SharedPictureItem.h"

#include "engine/GameState.h"
#include "engine/menu/ElementReader.h"
#include "engine/menu/MenuAssets.h"
#include "runtime/bitmap/ImageUtility.h"

#include <cmath>
#include <tuple>

namespace engine::menu {

using runtime::bitmap::ImageUtility;
using runtime::bitmap::ResizeStyle;
using runtime::geom::Rect;

namespace {

// Both limits are excluded: 1024 by 768 gives about 1.333 and passes, while 1280 by 1024 (1.25)
// and 1600 by 900 (about 1.78) do not.
bool alternate(double aspect) {
    return aspect > SharedPictureItem::ALTERNATE_LOW && aspect < SharedPictureItem::ALTERNATE_HIGH;
}

// The two bands of the box's aspect: top and bottom of a picture wider in aspect than the box is
// not, left and right otherwise.
std::pair<Rect, Rect> bands(double pw, double ph, double boxAspect) {
    // For a 1600 by 900 picture, a box aspect of 2 gives full-width bands 800 high at y 0 and y
    // 100; a box aspect of 1 gives full-height bands 900 wide at x 0 and x 700. A band has the
    // box's aspect, so stretching it to the box does not distort it. The two bands may overlap.
    if (boxAspect > pw / ph) {
        const double bh = pw / boxAspect;
        return {{0, 0, pw, bh}, {0, ph - bh, pw, bh}};
    }
    const double bw = ph * boxAspect;
    return {{0, 0, bw, ph}, {pw - bw, 0, bw, ph}};
}

} // namespace

SharedPictureItem::Framing SharedPictureItem::frame(runtime::bitmap::BitmapData& picture, double width, double height,
                                                    double cropStyle) {
    const double pw = picture.width(), ph = picture.height();
    if (!(pw > 0) || !(ph > 0)) return {};
    auto resized = [&](runtime::bitmap::BitmapData* source, ResizeStyle style) {
        return ImageUtility::resize(source, width, height, style);
    };
    if (alternate(pw / ph)) {
        if (cropStyle == 0) return {resized(&picture, ResizeStyle::Stretch), {}};
        // The 80 % window, in whole pixels, at the place the style names.
        const double ww = std::trunc(WINDOW_FRACTION * pw), wh = std::trunc(WINDOW_FRACTION * ph);
        // At 1024 by 768 the window is 819 by 614; it starts at 102, 77 when centred, and at x 205
        // or y 154 when it touches the far edge.
        const double left = 0, centreX = std::trunc((pw - ww) / 2), right = pw - ww;
        const double top = 0, centreY = std::trunc((ph - wh) / 2), bottom = ph - wh;
        Rect window;
        if (cropStyle == 1)
            window = {centreX, centreY, ww, wh};
        else if (cropStyle == 2)
            window = {centreX, top, ww, wh};
        else if (cropStyle == 3)
            window = {centreX, bottom, ww, wh};
        else if (cropStyle == 4)
            window = {left, centreY, ww, wh};
        else if (cropStyle == 5)
            window = {right, centreY, ww, wh};
        else
            return {};
        // `cut` must outlive the call below, which gets only a bare pointer to the cropped pixels.
        auto cut = ImageUtility::crop(picture, window);
        return {resized(cut.get(), ResizeStyle::Stretch), {}};
    }
    const auto [r1, r2] = bands(pw, ph, width / height);
    if (cropStyle == 0) return {resized(&picture, ResizeStyle::Center), 0xFFFFFF};
    if (cropStyle == 1) return {resized(&picture, ResizeStyle::Center), 0x000000};
    if (cropStyle == 2) return {resized(&picture, ResizeStyle::Stretch), {}};
    if (cropStyle == 3) return {resized(ImageUtility::crop(picture, r1).get(), ResizeStyle::Stretch), {}};
    if (cropStyle == 4) return {resized(&picture, ResizeStyle::Crop), {}};
    if (cropStyle == 5) return {resized(ImageUtility::crop(picture, r2).get(), ResizeStyle::Stretch), {}};
    // A fractional or NaN style equals none of the numbers above and ends here with a null
    // picture.
    return {};
}

void SharedPictureItem::create() {
    CustomButton::create();
    cropStyle_ = GameState::get("sharedPictureCropStyle").toNumber();
    // The item's own picture: by `source` alone; without one it stays a plain button.
    runtime::bitmap::BitmapDataPtr picture = MenuAssets::picture(std::string(ElementReader::text(myData_, "source")));
    // On this path framed_ and backdrop_ stay null, so users of their accessors must expect that.
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
    const double width = boxWidth(), height = boxHeight();
    const double pw = picture->width(), ph = picture->height();
    useAlternateFraming_ = alternate(pw / ph);
    std::tie(rect1_, rect2_) = bands(pw, ph, width / height);
    Framing framing = frame(*picture, width, height, cropStyle_);
    if (framing.backdrop) {
        backdrop_ = std::make_shared<runtime::display::Shape>();
        backdrop_->graphics().beginFill(*framing.backdrop, 1);
        backdrop_->graphics().drawRect(0, 0, width, height);
        backdrop_->graphics().endFill();
        backdrop_->setPosition(xOffset_, yOffset_);
        addChild(backdrop_);
    }
    // The framed picture above its backdrop, not smoothed; a style without framing adds an empty one.
    framed_ = std::make_shared<runtime::display::Bitmap>(framing.picture, false);
    framed_->setPosition(xOffset_, yOffset_);
    addChild(framed_);
}

} // namespace engine::menu
