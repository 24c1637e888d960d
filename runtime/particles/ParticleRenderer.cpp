/*
 * Frame events drive step(), which updates the emitters and then calls particlesChanged(), where
 * the subclass picks an area and calls redraw(). That fills the picture and records the area in
 * area_, and renderContent() later paints just this part. The picture may be larger than the area,
 * so its size says nothing about what is shown. The pattern wraps the picture's surface and is
 * replaced together with it.
 */
#include "runtime/particles/ParticleRenderer.h"

#include "runtime/clock/Loop.h"
#include "runtime/display/DirectOver.h"
#include "runtime/events/Event.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace runtime::particles {

ParticleRenderer::ParticleRenderer() = default;

ParticleRenderer::~ParticleRenderer() {
    if (frameListener_) removeEventListener(frameListener_);
    if (pattern_) cairo_pattern_destroy(pattern_);
}

void ParticleRenderer::listenToFrames() {
    // addEmitter() calls this for each emitter, but one listener serves them all.
    if (frameListener_) return;
    // The clock is read again on each start, so time spent stopped is not counted as a step.
    lastFrame_ = clock::Loop::instance().now();
    std::weak_ptr<events::EventDispatcher> weak = weak_from_this();
    // The listener holds only a weak reference, so the object does not keep itself alive. The
    // object must already be owned by a shared_ptr here: otherwise the reference is empty and
    // every frame is ignored.
    frameListener_ = addEventListener(events::Event::ENTER_FRAME, [this, weak](events::Event&) {
        if (weak.expired()) return;
        const double now = clock::Loop::instance().now();
        // The clock counts milliseconds: a frame 16 ms after the last gives 0.016, one 1000 ms
        // after gives 0.25.
        const double seconds = std::min((now - lastFrame_) / 1000.0, MAX_STEP_SECONDS);
        lastFrame_ = now;
        step(seconds);
    });
}

void ParticleRenderer::addEmitter(EmitterPtr emitter, std::shared_ptr<const ParticleImage> image) {
    // Copied here first, because the next line moves the pointer away.
    emitters_.push_back(emitter);
    sources_.push_back({std::move(emitter), std::move(image)});
    listenToFrames();
    particlesChanged();
}

void ParticleRenderer::step(double seconds) {
    // Called while area_ still holds the previous area, before particlesChanged() can replace it.
    invalidate();
    for (const Source& s : sources_) s.emitter->update(seconds);
    particlesChanged();
}

void ParticleRenderer::stop() {
    for (const Source& s : sources_) s.emitter->stop();
    if (frameListener_) removeEventListener(frameListener_);
    // Zero marks that nothing is registered, so the destructor does not remove the listener again
    // and a later addEmitter() can restart the frames.
    frameListener_ = 0;
}

size_t ParticleRenderer::particleCount() const {
    size_t n = 0;
    for (const Source& s : sources_) n += s.emitter->particles().size();
    return n;
}

double ParticleRenderer::largestReach() const {
    double reach = 0;
    for (const Source& s : sources_)
        if (s.image) reach = std::max(reach, s.image->reach());
    return reach;
}

void ParticleRenderer::redraw(const geom::Rect& wanted) {
    const geom::Rect area{std::floor(wanted.x), std::floor(wanted.y), std::ceil(std::max(0.0, wanted.width)),
                          std::ceil(std::max(0.0, wanted.height))};
    const int w = int(area.width), h = int(area.height);
    if (w > 0 && h > 0 && (!picture_ || picture_->width() < w || picture_->height() < h)) {
        // Grown with some room, so that an area that wobbles does not make a new picture each frame.
        const int pw = std::max(w + w / 8, picture_ ? picture_->width() : 0);
        // Neither side shrinks: a 90 by 45 picture asked for 100 by 20 becomes 112 by 45.
        const int ph = std::max(h + h / 8, picture_ ? picture_->height() : 0);
        if (pattern_) cairo_pattern_destroy(pattern_);
        picture_ = std::make_unique<bitmap::BitmapData>(pw, ph, true, 0x00000000);
        pattern_ = cairo_pattern_create_for_surface(picture_->surface());
    }
    // Stored even when empty, so that the bounds become empty and an old picture is no longer
    // shown.
    area_ = area;
    if (!picture_ || w <= 0 || h <= 0) return;
    cairo_surface_t* s = picture_->surface();
    // Cairo requires a flush before its pixels are touched directly, and the matching mark_dirty
    // afterwards.
    cairo_surface_flush(s);
    uint8_t* pixels = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Clears only the part in use; pixels beyond w by h may be stale, so painting must stay within
    // area_.
    for (int y = 0; y < h; y++) std::memset(pixels + size_t(y) * size_t(stride), 0, size_t(w) * 4);
    const PixelClip clip{0, 0, w, h};
    // The origin is already whole, so with the area at x 10 a particle at 12.4 lands in column 2.
    const int dx = -int(area.x), dy = -int(area.y);
    for (const Source& src : sources_) {
        if (!src.image) continue;
        for (const Particle& p : src.emitter->particles()) {
            const ParticleImage::Mask& m = src.image->mask(p.scale, p.rotation);
            MaskBlend::over(m, int(std::lround(p.x)) + dx, int(std::lround(p.y)) + dy, p.a, p.r, p.g, p.b, pixels,
                            stride, clip);
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_matrix_t m;
    // A pattern matrix maps from user space to the pattern, hence the minus signs: the area's
    // corner reads pixel (0, 0).
    cairo_matrix_init_translate(&m, -area.x, -area.y);
    cairo_pattern_set_matrix(pattern_, &m);
}

void ParticleRenderer::renderContent(cairo_t* cr, double alpha) const {
    if (!pattern_ || area_.isEmpty()) return;
    // Blended by our own loop where that is the same as Cairo's (it allocates nothing).
    if (display::DirectOver::paintPart(cr, picture_->surface(), int(area_.width), int(area_.height), area_.x, area_.y,
                                       alpha))
        return;
    // The kept pattern: setting it as the source allocates nothing.
    cairo_set_source(cr, pattern_);
    cairo_rectangle(cr, area_.x, area_.y, area_.width, area_.height);
    if (alpha >= 1) {
        cairo_fill(cr);
        return;
    }
    // The clip takes over the rectangle as its path and confines the paint to it; the restore then
    // removes the clip for later drawing.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

} // namespace runtime::particles
