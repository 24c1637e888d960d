/*
 * Decodes a PNG through cairo and copies it into a tightly packed pixel array, noting whether
 * every pixel is opaque. The cairo surface lives only inside the constructor, so the object owns
 * all it keeps.
 */
#include "PngPixels.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>

namespace games::marshwell::embed {

PngPixels::PngPixels(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports failure through the surface's status rather than a null pointer, and a failed
    // surface is still released.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        throw std::runtime_error(path + ": cannot be read as PNG: " + why);
    }
    cairo_surface_flush(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    width_ = cairo_image_surface_get_width(s);
    height_ = cairo_image_surface_get_height(s);
    // The row copy below relies on four bytes per pixel, which both accepted formats have.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        cairo_surface_destroy(s);
        throw std::runtime_error(path + ": unexpected pixel format after decoding");
    }
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    pixels_.resize(size_t(width_) * size_t(height_));
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = pixels_.data() + size_t(y) * size_t(width_);
        // Rows are copied singly because cairo's stride may exceed width * 4.
        std::memcpy(row, data + size_t(y) * size_t(stride), size_t(width_) * 4);
        for (int x = 0; x < width_; ++x) {
            if (format == CAIRO_FORMAT_RGB24)
                row[x] |= 0xFF000000u;
            else if ((row[x] >> 24) != 0xFF)
                opaque_ = false;
        }
    }
    cairo_surface_destroy(s);
}

} // namespace games::marshwell::embed
