#pragma once
// A pixman image over the pixels of a picture, made once and reused, so that the per-frame
// pixel operations of a Compositor allocate nothing. It keeps the picture alive; the picture must not be disposed while
// it lives.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/core/OwnedHandles.h"

#include <pixman.h>

namespace runtime::bitmap {

class PixmanImage {
public:
    // Throws std::invalid_argument for a null or disposed picture.
    explicit PixmanImage(BitmapDataPtr picture);
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;

    const BitmapDataPtr& picture() const { return picture_; }
    int width() const { return picture_->width(); }
    int height() const { return picture_->height(); }
    // The pixels as they are stored (premultiplied ARGB).
    pixman_image_t* argb() { return argb_.get(); }
    // The same pixels read as opaque: alpha taken as 255 whatever is stored.
    pixman_image_t* opaque() { return opaque_.get(); }
    uint32_t* pixels() { return pixels_; }
    const uint32_t* pixels() const { return pixels_; }
    int stride() const { return stride_; } // in pixels

    // Before pixels are touched outside Cairo: finishes Cairo's pending drawing.
    void beginAccess();
    // After pixels changed outside Cairo.
    void endAccess();

private:
    BitmapDataPtr picture_;
    uint32_t* pixels_;
    int stride_;
    core::PixmanImagePtr argb_;
    core::PixmanImagePtr opaque_;
};

} // namespace runtime::bitmap
