#pragma once
// Pixels of a picture: ARGB32, premultiplied, held in a Cairo image surface.
#include "runtime/bitmap/Drawable.h"
#include "runtime/core/CallbackList.h"
#include "runtime/core/OwnedHandles.h"
#include "runtime/core/Result.h"
#include "runtime/geom/Geometry.h"

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runtime::bitmap {

class BitmapData {
public:
    // A new picture filled with `argb` (unpremultiplied 0xAARRGGBB); an opaque one ignores alpha.
    BitmapData(int width, int height, bool transparent = true, uint32_t argb = 0xFFFFFFFF);
    // Takes over an image surface (ARGB32, or RGB24 for pixels without alpha).
    explicit BitmapData(core::SurfacePtr surface, bool transparent = true);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // Decodes PNG bytes; a failure, saying what failed, when they are no PNG, or when the size
    // in their header would decode to more than `maxDecodedBytes` (4 bytes a pixel), which is
    // refused before decoding. Safe on any thread.
    static core::Result<std::shared_ptr<BitmapData>> fromPng(const unsigned char* data, size_t size,
                                                             size_t maxDecodedBytes = SIZE_MAX);
    [[nodiscard]] static std::shared_ptr<BitmapData> fromPngFile(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    geom::Rect rect() const { return {0, 0, double(width_), double(height_)}; }
    // The pixels to draw with or into; null once disposed. A const picture hands out only a
    // handle to look at.
    cairo_surface_t* surface() { return surface_.get(); }
    const cairo_surface_t* surface() const { return surface_.get(); }

    // Unpremultiplied 0xAARRGGBB; 0 outside the picture.
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const geom::Rect& r, uint32_t argb);
    // Replaces the pixels of destination with those of source (alpha included).
    void copyPixels(const BitmapData& source, const geom::Rect& sourceRect, geom::Point destPoint);
    // Draws a display object (and its children) over the picture, its own origin at the
    // picture's origin, through `matrix`.
    void draw(const Drawable& source, const geom::Matrix& matrix = {}, bool smoothing = false,
              const geom::Rect* clip = nullptr);
    std::shared_ptr<BitmapData> clone() const;
    bool writePng(const std::string& path) const;
    // Frees the pixels; the picture is 0 by 0 afterwards.
    void dispose();

    // Bitmaps showing this picture repaint when it changes: all of it, or only `area` (in the
    // picture's pixels) when only that part changed.
    void markChanged();
    void markChanged(const geom::Rect& area);
    // `fn` hears the changed area; a listener added while the change is told hears the next.
    int addChangeListener(std::function<void(const geom::Rect& area)> fn);
    void removeChangeListener(int id);

private:
    int width_, height_;
    bool transparent_;
    core::SurfacePtr surface_;
    // A repaint may drop another Bitmap's listener while the change goes round.
    core::CallbackList<const geom::Rect&> listeners_;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

} // namespace runtime::bitmap
