/*
 * Copies, blends, fades and fills pictures through pixman and PixelKernels. Rectangle operations
 * are first cut to whole pixels inside the pictures, and return at once when nothing is left; the
 * two fades instead work row by row from the top-left corner. An Access object spans the pixel
 * work, so Cairo's drawing is finished before it and the destination is marked afterwards. Fade
 * factors for pixman go through one mask pixel that each call to factor overwrites, so operations
 * on one Compositor must not overlap.
 */
#include "runtime/bitmap/Compositor.h"

#include "runtime/bitmap/PixelKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace runtime::bitmap {
namespace {

// Whole pixels. Clipping can leave w or h at zero or below, which the clip functions report as
// false.
struct Area {
    int x, y, w, h;
};

Area whole(const geom::Rect& r) {
    // Clamping comes before the conversion because an out-of-range double to int is undefined. The
    // bound also keeps x + w within 2e9, which still fits an int. Floor takes -0.5 to -1.
    auto i = [](double v) { return std::isfinite(v) ? int(std::floor(std::clamp(v, -1e9, 1e9))) : 0; };
    return {i(r.x), i(r.y), std::max(0, i(r.width)), std::max(0, i(r.height))};
}

// Clips a copy of `from` (source) to `at` (destination) to both pictures.
bool clipCopy(const PixmanImage& dst, const PixmanImage& src, const geom::Rect& from, geom::Point to, Area& s, int& dx,
              int& dy) {
    s = whole(from);
    dx = int(std::floor(to.x));
    dy = int(std::floor(to.y));
    // Cutting the start moves the position in the other picture by as much: from x -5, width 20,
    // to x 10 becomes from 0, width 15, to 15.
    auto cut = [](int& pos, int& other, int& len, int limit) {
        if (pos < 0) {
            len += pos;
            other -= pos;
            pos = 0;
        }
        len = std::min(len, limit - pos);
    };
    cut(s.x, dx, s.w, src.width());
    cut(s.y, dy, s.h, src.height());
    // Cutting the destination's start moves the source forward by exactly what the length loses,
    // so the source's end found above still holds.
    cut(dx, s.x, s.w, dst.width());
    cut(dy, s.y, s.h, dst.height());
    return s.w > 0 && s.h > 0;
}

bool clipArea(const PixmanImage& dst, const geom::Rect& r, Area& a) {
    a = whole(r);
    // The far edges are taken before the start is clamped: x -5 with width 20 ends at 15 and
    // leaves width 15, where clamping first would give 20.
    int x1 = std::min(dst.width(), a.x + a.w), y1 = std::min(dst.height(), a.y + a.h);
    a.x = std::max(0, a.x);
    a.y = std::max(0, a.y);
    a.w = x1 - a.x;
    a.h = y1 - a.y;
    return a.w > 0 && a.h > 0;
}

// The pixels of the pictures read and of the destination between Cairo's drawing: Cairo's
// pending work on them is finished first, and the destination is marked changed at the end.
class Access {
public:
    template <class... Sources>
    explicit Access(PixmanImage& dst, Sources&... sources) : dst_(dst) {
        (sources.beginAccess(), ...);
        dst.beginAccess();
    }
    ~Access() { dst_.endAccess(); }
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;

private:
    PixmanImage& dst_;
};

} // namespace

Compositor::Compositor() {
    // The image reads factorPixel_ in place, so writing that byte changes the mask without a new
    // image. This also ties the image to this object's address. The row is 4 bytes because pixman
    // wants strides in multiples of four.
    factorImage_.reset(
        pixman_image_create_bits_no_clear(PIXMAN_a8, 1, 1, reinterpret_cast<uint32_t*>(factorPixel_), 4));
    if (!factorImage_) throw std::runtime_error("Compositor: out of memory");
    pixman_image_set_repeat(factorImage_.get(), PIXMAN_REPEAT_NORMAL);
}

uint32_t Compositor::byte(double f) {
    // NaN is replaced first, as clamp would let it through. A factor of 0.5 gives 127.5, which
    // lrint takes to 128 in the default rounding mode.
    return uint32_t(std::lrint(std::clamp(std::isnan(f) ? 0.0 : f, 0.0, 1.0) * 255));
}

pixman_image_t* Compositor::factor(double f) {
    factorPixel_[0] = uint8_t(byte(f));
    return factorImage_.get();
}

void Compositor::composite(pixman_op_t op, PixmanImage& dst, PixmanImage& src, pixman_image_t* source,
                           pixman_image_t* mask, const geom::Rect& from, geom::Point to) {
    Area s;
    int dx, dy;
    if (!clipCopy(dst, src, from, to, s, dx, dy)) return;
    Access access(dst, src);
    pixman_image_composite32(op, source, mask, dst.argb(), s.x, s.y, 0, 0, dx, dy, s.w, s.h);
}

void Compositor::copy(PixmanImage& dst, PixmanImage& src, const geom::Rect& from, geom::Point to) {
    composite(PIXMAN_OP_SRC, dst, src, src.argb(), nullptr, from, to);
}

void Compositor::blend(PixmanImage& dst, PixmanImage& src, const geom::Rect& from, geom::Point to, double alpha) {
    // Written as a negation so that NaN draws nothing either.
    if (!(alpha > 0)) return;
    composite(PIXMAN_OP_OVER, dst, src, src.argb(), alpha >= 1 ? nullptr : factor(alpha), from, to);
}

void Compositor::copyOverBlack(PixmanImage& dst, PixmanImage& src, const geom::Rect& from, geom::Point to) {
    // Premultiplied colour over black keeps its channels and becomes opaque: the source read
    // as opaque is exactly that.
    composite(PIXMAN_OP_SRC, dst, src, src.opaque(), nullptr, from, to);
}

void Compositor::fadeOver(PixmanImage& dst, PixmanImage& under, PixmanImage& over, double alpha) {
    // Only the area common to all three is written: a 100x80 destination with a 90x90 `under` and
    // a 120x70 `over` changes 90x70 pixels and keeps the rest.
    int w = std::min({dst.width(), under.width(), over.width()});
    int h = std::min({dst.height(), under.height(), over.height()});
    uint32_t a = byte(alpha);
    Access access(dst, under, over);
    for (int y = 0; y < h; y++) {
        // The stride is added to a uint32_t pointer, so it counts pixels, not bytes.
        uint32_t* out = dst.pixels() + std::ptrdiff_t(y) * dst.stride();
        const uint32_t* u = under.pixels() + std::ptrdiff_t(y) * under.stride();
        const uint32_t* o = over.pixels() + std::ptrdiff_t(y) * over.stride();
        PixelKernels::fadeOver(out, u, o, w, a);
    }
}

void Compositor::fadeOverBlack(PixmanImage& dst, PixmanImage& src, double alpha) {
    int w = std::min(dst.width(), src.width()), h = std::min(dst.height(), src.height());
    uint32_t a = byte(alpha);
    Access access(dst, src);
    for (int y = 0; y < h; y++)
        PixelKernels::fadeOverBlack(dst.pixels() + std::ptrdiff_t(y) * dst.stride(),
                                    src.pixels() + std::ptrdiff_t(y) * src.stride(), w, a);
}

void Compositor::fill(PixmanImage& dst, const geom::Rect& area, Argb colour) {
    Area a;
    if (!clipArea(dst, area, a)) return;
    Access access(dst);
    // Must come before premultiply: 0x80FF0000 then fills as 0xFFFF0000, not with red halved.
    if (!dst.picture()->transparent()) colour = colour.opaque();
    pixman_fill(dst.pixels(), dst.stride(), 32, a.x, a.y, a.w, a.h, premultiply(colour).value);
}

void Compositor::multiplyAlpha(PixmanImage& dst, const geom::Rect& area, double f) {
    Area a;
    // A factor of 1 or more changes nothing. NaN passes this test and becomes 0 in byte, which
    // clears the area.
    if (!clipArea(dst, area, a) || f >= 1) return;
    Access access(dst);
    // Destination times the alpha of a solid source.
    pixman_image_composite32(PIXMAN_OP_IN_REVERSE, factor(f), nullptr, dst.argb(), 0, 0, 0, 0, a.x, a.y, a.w, a.h);
}

} // namespace runtime::bitmap
