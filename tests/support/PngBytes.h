#pragma once
// Test pictures as downloads carry them: the bytes of a PNG file, made in memory.
#include "runtime/bitmap/BitmapData.h"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace runtime::testing {

inline std::string pngBytes(const bitmap::BitmapData& picture) {
    std::string out;
    cairo_surface_write_to_png_stream(
        picture.surface(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}

// A PNG of w x h pixels in one colour (unpremultiplied 0xAARRGGBB).
inline std::string pngBytes(int w, int h, uint32_t argb = 0xFF336699) { return pngBytes(bitmap::BitmapData(w, h, true, argb)); }

} // namespace runtime::testing
