#pragma once
// The widget of the item type "sharedPicture": a button that shows one picture of the asset
// library (its `source`) framed into its box in the crop style that the game-state key
// `sharedPictureCropStyle` gives when the item is built. Pictures of about 4:3 are framed by an
// 80 % window, all others by their bands, whole-picture fits or crops.
#include "engine/menu/CustomButton.h"
#include "runtime/display/Shape.h"

#include <memory>
#include <optional>

namespace engine::menu {

class SharedPictureItem : public CustomButton {
public:
    // Aspects strictly between these are framed as 4:3 pictures.
    static constexpr double ALTERNATE_LOW = 1.31, ALTERNATE_HIGH = 1.35;
    static constexpr double WINDOW_FRACTION = 0.8;

    // The framed picture for a box of `width` by `height` in `cropStyle` (null for a style
    // without framing), and the backdrop colour it lies on (none: no backdrop).
    struct Framing {
        runtime::bitmap::BitmapDataPtr picture;
        std::optional<uint32_t> backdrop;
    };
    static Framing frame(const runtime::bitmap::BitmapData& picture, double width, double height, double cropStyle);

    double cropStyle() const { return cropStyle_; }
    bool useAlternateFraming() const { return useAlternateFraming_; }
    const runtime::geom::Rect& rect1() const { return rect1_; }
    const runtime::geom::Rect& rect2() const { return rect2_; }
    const std::shared_ptr<runtime::display::Bitmap>& framedPicture() const { return framed_; }
    const std::shared_ptr<runtime::display::Shape>& backdrop() const { return backdrop_; }

protected:
    friend class MenuItemBase;
    using CustomButton::CustomButton;
    void create() override;

private:
    double cropStyle_ = 0;
    bool useAlternateFraming_ = false;
    runtime::geom::Rect rect1_, rect2_;
    double xOffset_ = 0, yOffset_ = 0;
    std::shared_ptr<runtime::display::Bitmap> framed_;
    std::shared_ptr<runtime::display::Shape> backdrop_;
};

} // namespace engine::menu
