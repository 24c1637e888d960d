/*
 * Wraps a cairo image surface in a single owner that destroys it. New surfaces, including the
 * target of crop, pass through adopt, where cairo's status is turned into an exception. The size,
 * pixel and crop methods need a held surface, which a default-constructed object lacks.
 */
#include "Surface.h"

#include <stdexcept>

namespace games::marshwell::generator {

Surface::Surface(int width, int height) {
    *this = adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                  "a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
}

Surface Surface::adopt(cairo_surface_t* surface, const std::string& what) {
    Surface s;
    // Ownership is taken before the status check, so the throw below also releases the failed
    // surface.
    s.surface_.reset(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(what + ": " + cairo_status_to_string(cairo_surface_status(surface)));
    return s;
}

int Surface::width() const { return cairo_image_surface_get_width(get()); }

int Surface::height() const { return cairo_image_surface_get_height(get()); }

uint32_t Surface::pixel(int x, int y) const {
    // Finishes pending cairo drawing before the memory is read directly.
    cairo_surface_flush(get());
    const unsigned char* data = cairo_image_surface_get_data(get());
    const int stride = cairo_image_surface_get_stride(get());
    // The stride is in bytes, so the row offset is applied before the cast; x then counts whole
    // pixels.
    return reinterpret_cast<const uint32_t*>(data + y * stride)[x];
}

Surface Surface::crop(int x, int y, int w, int h) const {
    Surface out(w, h);
    cairo_t* cr = cairo_create(out.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The shift puts source pixel (x, y) at (0, 0): with x = 10 and y = 20, pixel (12, 25) lands
    // at (2, 5).
    cairo_set_source_surface(cr, get(), -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

} // namespace games::marshwell::generator
