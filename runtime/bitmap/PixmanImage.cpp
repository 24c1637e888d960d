/*
 * Gives pixman two views of one Cairo picture's memory, one with its alpha and one that ignores
 * it. Nothing is copied, so writes through either view change the picture itself and belong
 * between beginAccess and endAccess.
 */
#include "runtime/bitmap/PixmanImage.h"

#include <stdexcept>

namespace runtime::bitmap {

PixmanImage::PixmanImage(BitmapDataPtr picture) : picture_(std::move(picture)) {
    if (!picture_ || !picture_->surface()) throw std::invalid_argument("PixmanImage: the picture is null or disposed");
    cairo_surface_t* s = picture_->surface();
    pixels_ = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    int bytes = cairo_image_surface_get_stride(s);
    stride_ = bytes / 4;
    int w = picture_->width(), h = picture_->height();
    // Both images borrow the memory, which picture_ keeps alive; pixman takes the stride in bytes,
    // not pixels.
    argb_.reset(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, w, h, pixels_, bytes));
    opaque_.reset(pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, w, h, pixels_, bytes));
    if (!argb_ || !opaque_) throw std::runtime_error("PixmanImage: out of memory");
}

void PixmanImage::beginAccess() { cairo_surface_flush(picture_->surface()); }

void PixmanImage::endAccess() { cairo_surface_mark_dirty(picture_->surface()); }

} // namespace runtime::bitmap
