/*
 * Creates, decodes, edits and saves pictures whose pixels live in one Cairo image surface. Colours
 * arrive straight and are stored premultiplied, so reading a pixel converts it back. Code that
 * touches the pixel memory directly flushes Cairo first and marks the surface dirty after a write,
 * while fills and copies go through a Cairo context. The edits here end in markChanged, which
 * hands the changed area to the listeners; once dispose has dropped the surface they return early
 * and tell nobody.
 */
#include "runtime/bitmap/BitmapData.h"

#include "runtime/bitmap/Argb.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace runtime::bitmap {

using core::ContextPtr;
using core::SurfacePtr;

namespace {
// A straight colour as this picture stores it: an opaque picture keeps no alpha.
PremultipliedArgb stored(uint32_t argb, bool transparent) {
    // Alpha is forced to full before premultiplying, so the channels keep their strength:
    // 0x80FF0000 is stored as 0x80800000 in a transparent picture and as 0xFFFF0000 in an opaque
    // one.
    Argb colour{argb};
    return premultiply(transparent ? colour : colour.opaque());
}
SurfacePtr makeSurface(int w, int h) {
    // Zero is a valid side and gives an empty picture. Public constructors let this exception
    // through, while adopt turns it into null.
    if (w < 0 || h < 0 || w > 16384 || h > 16384) throw std::invalid_argument("BitmapData: invalid size");
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 0), std::max(h, 0)));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("BitmapData: out of memory");
    return s;
}
// A read position in PNG bytes that the caller owns; they must outlive the decoding call.
struct PngReader {
    const unsigned char* data;
    size_t size, pos = 0;
};
cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    // A read past the end fails as a whole instead of copying what is left, so truncated data
    // leaves Cairo with an error surface, which adopt answers with null.
    if (r->pos + length > r->size) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}
// Cairo decodes opaque PNGs to RGB24, which has no fast scaled path: keep everything ARGB32,
// and drop the compressed bytes that cairo keeps on the surface.
std::shared_ptr<BitmapData> adopt(SurfacePtr s) {
    // Cairo reports a failed decode through the surface's status, not through a null pointer.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_set_mime_data(s.get(), CAIRO_MIME_TYPE_PNG, nullptr, 0, nullptr, nullptr);
    if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_ARGB32)
        return std::make_shared<BitmapData>(std::move(s), true);
    int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    SurfacePtr argb;
    try {
        argb = makeSurface(w, h);
    } catch (const std::exception&) {
        return nullptr;
    }
    ContextPtr cr(cairo_create(argb.get()));
    cairo_set_source_surface(cr.get(), s.get(), 0, 0);
    // SOURCE replaces the new surface's pixels, and an RGB24 source counts as fully opaque, so
    // every pixel ends with alpha 255.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return std::make_shared<BitmapData>(std::move(argb), false);
}
} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t argb)
    : width_(width), height_(height), transparent_(transparent), surface_(makeSurface(width, height)) {
    fillRect(rect(), argb);
}

// Members are initialised in the order the class declares them, so both sizes are read from `s`
// before surface_ takes it over. Declaring surface_ ahead of them would read an emptied pointer.
BitmapData::BitmapData(SurfacePtr s, bool transparent)
    : width_(cairo_image_surface_get_width(s.get())), height_(cairo_image_surface_get_height(s.get())),
      transparent_(transparent), surface_(std::move(s)) {}

BitmapData::~BitmapData() = default;

core::Result<std::shared_ptr<BitmapData>> BitmapData::fromPng(const unsigned char* data, size_t size,
                                                              size_t maxDecodedBytes) {
    auto refuse = [](std::string reason) { return core::Failure{std::move(reason)}; };
    // The signature, then the header chunk, which a PNG must begin with.
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (4 each), and the width and
    // height (4 each), which be32 reads at 16 and 20. The size is tested first so that the
    // comparisons stay inside the data.
    if (size < 24 || std::memcmp(data, sig, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return refuse("not a picture (PNG expected)");
    auto be32 = [&](size_t at) {
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
               uint32_t(data[at + 3]);
    };
    const uint64_t width = be32(16), height = be32(20);
    const std::string dimensions = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) return refuse("a picture of " + dimensions + " pixels");
    // Both sides are below 2^32: the pixels always fit in 64 bits, their bytes not always.
    const uint64_t pixels = width * height;
    // The limit is divided rather than the pixels multiplied, which could overflow. With 1000
    // bytes allowed, 250 pixels pass, and a 16x16 picture (256 pixels, 1024 bytes) is refused.
    if (pixels > maxDecodedBytes / 4) {
        const std::string bytes = pixels > UINT64_MAX / 4 ? "more than 2^64" : std::to_string(pixels * 4);
        return refuse("a picture of " + dimensions + " pixels decodes to " + bytes + " bytes, more than the " +
                      std::to_string(maxDecodedBytes) + " allowed");
    }
    PngReader r{data, size};
    auto picture = adopt(SurfacePtr(cairo_image_surface_create_from_png_stream(readPng, &r)));
    if (!picture) return refuse("corrupt picture data");
    return picture;
}

std::shared_ptr<BitmapData> BitmapData::fromPngFile(const std::string& path) {
    return adopt(SurfacePtr(cairo_image_surface_create_from_png(path.c_str())));
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    cairo_surface_t* s = surface_.get();
    cairo_surface_flush(s);
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                  size_t(y) * size_t(cairo_image_surface_get_stride(s)));
    // Low alpha loses colour on the way in and out: 0x01640000 is stored with red (100 * 1 + 127)
    // / 255 = 0 and reads back as 0x01000000.
    return unpremultiply({row[x]}).value;
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cairo_surface_t* s = surface_.get();
    // Drawing that Cairo still holds back must reach the memory before it is written here, and the
    // dirty mark below makes Cairo drop what it cached of the old pixels.
    cairo_surface_flush(s);
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                            size_t(y) * size_t(cairo_image_surface_get_stride(s)));
    row[x] = stored(argb, transparent_).value;
    cairo_surface_mark_dirty(s);
    // Even one pixel reports the whole picture as changed, so a loop over many pixels notifies the
    // listeners each time.
    markChanged();
}

void BitmapData::fillRect(const geom::Rect& r, uint32_t argb) {
    if (!surface_) return;
    ContextPtr context(cairo_create(surface_.get()));
    cairo_t* cr = context.get();
    uint32_t a = transparent_ ? argb >> 24 : 255;
    cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                          a / 255.0);
    // SOURCE replaces instead of blending, so a transparent colour clears the area. Edges at
    // fractional positions are anti-aliased and mix the old and new pixels.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    markChanged();
}

void BitmapData::copyPixels(const BitmapData& source, const geom::Rect& sr, geom::Point dp) {
    if (!surface_ || !source.surface_) return;
    ContextPtr context(cairo_create(surface_.get()));
    cairo_t* cr = context.get();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The offset puts the source's sr.x on dp.x: copying from x 30 to x 100 shifts the source by
    // 70. Where the rectangle reaches past the source, the copied pixels are transparent.
    cairo_set_source_surface(cr, source.surface_.get(), dp.x - sr.x, dp.y - sr.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, dp.x, dp.y, sr.width, sr.height);
    // The path is kept because the black fill below covers the same rectangle.
    cairo_fill_preserve(cr);
    if (!transparent_) {
        // An opaque picture stays opaque (it is drawn as covering what lies below it).
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
    }
    markChanged();
}

void BitmapData::draw(const Drawable& source, const geom::Matrix& matrix, bool smoothing, const geom::Rect* clip) {
    if (!surface_) return;
    source.drawInto(surface_.get(), matrix, smoothing, clip);
    markChanged();
}

// The copy has its own surface and no listeners. A disposed picture gives a 0 by 0 one.
std::shared_ptr<BitmapData> BitmapData::clone() const {
    auto c = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    c->copyPixels(*this, rect(), {0, 0});
    return c;
}

bool BitmapData::writePng(const std::string& path) const {
    return surface_ && cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// The size is zeroed before the listeners are told, so they hear an empty area and already find
// the picture without pixels. They stay registered.
void BitmapData::dispose() {
    surface_.reset();
    width_ = height_ = 0;
    markChanged();
}

void BitmapData::markChanged() { markChanged(rect()); }

void BitmapData::markChanged(const geom::Rect& area) { listeners_.call(area); }

int BitmapData::addChangeListener(std::function<void(const geom::Rect& area)> fn) {
    return int(listeners_.add(std::move(fn)));
}

void BitmapData::removeChangeListener(int id) { listeners_.remove(core::CallbackList<const geom::Rect&>::Id(id)); }

} // namespace runtime::bitmap
