/*
 * Unpacks zstd data straight into a new Cairo surface and wraps it in a BitmapData; the
 * decompression context is reused, so calls on one object must not overlap.
 */
#include "runtime/bitmap/CompressedPixels.h"

#include <zstd.h>

namespace runtime::bitmap {

CompressedPixels::CompressedPixels() : zstd_(ZSTD_createDCtx()) {}

CompressedPixels::~CompressedPixels() { ZSTD_freeDCtx(zstd_); }

core::Result<BitmapDataPtr> CompressedPixels::decode(const void* data, size_t size, int width, int height,
                                                     bool opaque) {
    using core::Failure;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return Failure{"invalid picture size"};
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const size_t rowBytes = size_t(width) * 4;
    // The packed rows have no padding, so any other stride would shift each row after the first.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || size_t(cairo_image_surface_get_stride(s)) != rowBytes) {
        cairo_surface_destroy(s);
        return Failure{"no memory for the pixels"};
    }
    cairo_surface_flush(s);
    const size_t expected = rowBytes * size_t(height);
    const size_t got = ZSTD_decompressDCtx(zstd_, cairo_image_surface_get_data(s), expected, data, size);
    // Too little data is no zstd error but would leave rows unfilled, hence the size check; too
    // much fails inside zstd, whose output is capped at `expected`.
    if (ZSTD_isError(got) || got != expected) {
        cairo_surface_destroy(s);
        return Failure{ZSTD_isError(got) ? ZSTD_getErrorName(got) : "wrong number of pixels"};
    }
    cairo_surface_mark_dirty(s);
    return std::make_shared<BitmapData>(s, !opaque);
}

} // namespace runtime::bitmap
