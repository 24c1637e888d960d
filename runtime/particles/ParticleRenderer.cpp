#include "runtime/particles/ParticleRenderer.h"

#include "runtime/clock/Loop.h"
#include "runtime/events/Event.h"

#include <algorithm>
#include <cmath>

namespace runtime::particles {

ParticleRenderer::ParticleRenderer() = default;

ParticleRenderer::~ParticleRenderer() {
    if (frameListener_) removeEventListener(frameListener_);
}

void ParticleRenderer::listenToFrames() {
    if (frameListener_) return;
    lastFrame_ = clock::Loop::instance().now();
    std::weak_ptr<events::EventDispatcher> weak = weak_from_this();
    frameListener_ = addEventListener(events::Event::ENTER_FRAME, [this, weak](events::Event&) {
        if (weak.expired()) return;
        const double now = clock::Loop::instance().now();
        const double seconds = std::min((now - lastFrame_) / 1000.0, MAX_STEP_SECONDS);
        lastFrame_ = now;
        step(seconds);
    });
}

void ParticleRenderer::addEmitter(EmitterPtr emitter, std::shared_ptr<const ParticleImage> image) {
    emitters_.push_back(emitter);
    sources_.push_back({std::move(emitter), std::move(image)});
    listenToFrames();
    particlesChanged();
}

void ParticleRenderer::step(double seconds) {
    invalidate();
    for (const Source& s : sources_) s.emitter->update(seconds);
    particlesChanged();
}

void ParticleRenderer::stop() {
    for (const Source& s : sources_) s.emitter->stop();
    if (frameListener_) removeEventListener(frameListener_);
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

void ParticleRenderer::blendAll(uint8_t* pixels, int strideBytes, const PixelClip& clip, int dx, int dy, double alpha) const {
    for (const Source& s : sources_) {
        if (!s.image) continue;
        for (const Particle& p : s.emitter->particles()) {
            const ParticleImage::Mask& m = s.image->mask(p.scale, p.rotation);
            MaskBlend::over(m, int(std::lround(p.x)) + dx, int(std::lround(p.y)) + dy, p.a * alpha, p.r, p.g, p.b, pixels,
                            strideBytes, clip);
        }
    }
}

void ParticleRenderer::paintAll(cairo_t* cr, double alpha) const {
    for (const Source& s : sources_) {
        if (!s.image) continue;
        for (const Particle& p : s.emitter->particles()) {
            const ParticleImage::Mask& m = s.image->mask(p.scale, p.rotation);
            if (m.coverage.empty()) continue;
            // A mask's rows as an A8 surface (its stride is cairo's for the width when it is a
            // multiple of 4; otherwise a copy with that stride).
            const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, m.width);
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, m.width, m.height);
            unsigned char* data = cairo_image_surface_get_data(surface);
            for (int y = 0; y < m.height; y++)
                std::copy_n(m.coverage.data() + size_t(y) * size_t(m.stride), m.width, data + size_t(y) * size_t(stride));
            cairo_surface_mark_dirty(surface);
            cairo_set_source_rgba(cr, p.r / 255, p.g / 255, p.b / 255, p.a / 255 * alpha);
            cairo_mask_surface(cr, surface, std::round(p.x) - m.cx, std::round(p.y) - m.cy);
            cairo_surface_destroy(surface);
        }
    }
}

} // namespace runtime::particles
