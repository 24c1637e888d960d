#pragma once
// An owned cairo image surface (ARGB32).
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace games::marshwell::generator {

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);
    // Takes over a surface cairo made; throws when cairo reports an error for it.
    static Surface adopt(cairo_surface_t* surface, const std::string& what);

    cairo_surface_t* get() const { return surface_.get(); }
    explicit operator bool() const { return static_cast<bool>(surface_); }
    int width() const;
    int height() const;
    // Pixel (x, y) as cairo keeps it: premultiplied 0xAARRGGBB.
    uint32_t pixel(int x, int y) const;
    // A copy of the rectangle (x, y, w, h).
    Surface crop(int x, int y, int w, int h) const;

private:
    struct Destroy {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    std::unique_ptr<cairo_surface_t, Destroy> surface_;
};

} // namespace games::marshwell::generator
