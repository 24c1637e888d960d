#pragma once
// One gallery entry: a picture under a black cover that dims it, bound to a game-state key. It is
// lit while the pointer is over it and while the key holds its value (compared loosely, every
// frame through update()); a click selects it, which writes its value into the key as text.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/core/Disposable.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::menu {

class ImageSelectorThumb : public runtime::display::Sprite, public runtime::core::Disposable {
public:
    static constexpr double DIM_ALPHA = 0.8;

    static std::shared_ptr<ImageSelectorThumb> make(runtime::bitmap::BitmapDataPtr picture, std::string varName,
                                                    std::string value);
    ~ImageSelectorThumb() override;

    // Selects the thumbnail when the key holds its value; dims it when the key moved away.
    void update();
    void mouseOver();
    void mouseOut();
    // dispose() ends the pointer listeners.

    bool selected() const { return selected_; }
    // Whether the cover is off (the thumbnail shows lit).
    bool lit() const { return cover_->alpha() == 0; }
    int sceneId = 0;
    const runtime::bitmap::BitmapDataPtr& myBitmapData() const { return myBitmapData_; }
    const std::string& varName() const { return varName_; }
    const std::string& value() const { return value_; }

private:
    ImageSelectorThumb(runtime::bitmap::BitmapDataPtr picture, std::string varName, std::string value);
    void select();

    runtime::bitmap::BitmapDataPtr myBitmapData_;
    std::string varName_, value_;
    bool selected_ = false;
    std::shared_ptr<runtime::display::Shape> cover_;
};

using ImageSelectorThumbPtr = std::shared_ptr<ImageSelectorThumb>;

} // namespace engine::menu
