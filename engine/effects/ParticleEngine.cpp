// The particles are copied onto the canvas by a small loop of our own: they are a few pixels
// each, and a Cairo paint per particle costs far more in set-up than the pixels themselves.
#include "engine/effects/ParticleEngine.h"

#include "runtime/core/Random.h"
#include "runtime/events/Event.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace engine::effects {

using runtime::geom::Rect;

namespace {
constexpr double DAMPING = 0.99;
constexpr double FIZZLE = 0.15;
constexpr double TRAIL_FADE = 0.8;

// One channel of premultiplied pixels times a / 255, rounded.
inline uint32_t scaled(uint32_t channel, uint32_t a) {
    const uint32_t t = channel * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Source over destination, both premultiplied ARGB32.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24;
    if (sa == 255) return s;
    if (sa == 0) return d;
    const uint32_t k = 255 - sa;
    return s + (scaled(d >> 24, k) << 24) + (scaled((d >> 16) & 0xFF, k) << 16) + (scaled((d >> 8) & 0xFF, k) << 8) +
           scaled(d & 0xFF, k);
}

struct Pixels {
    unsigned char* data;
    int stride, width, height;
    // Cairo's getters take a non-const handle though they only read it; a picture drawn from is
    // read through `row` and never written.
    explicit Pixels(const cairo_surface_t* picture) : Pixels(const_cast<cairo_surface_t*>(picture)) {}
    explicit Pixels(cairo_surface_t* s)
        : data(cairo_image_surface_get_data(s)), stride(cairo_image_surface_get_stride(s)),
          width(cairo_image_surface_get_width(s)), height(cairo_image_surface_get_height(s)) {}
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)); }
};

// The part of a w by h picture at (x, y) that lies on the canvas; empty when none does.
Rect onCanvas(int x, int y, int w, int h, const Pixels& canvas) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, canvas.width), y1 = std::min(y + h, canvas.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {double(x0), double(y0), double(x1 - x0), double(y1 - y0)};
}

// Whole pixels of a particle's position; positions far off the canvas stay far off.
inline int pixel(double v) {
    if (!(v > -1e6)) return -1000000;
    if (!(v < 1e6)) return 1000000;
    return int(std::floor(v));
}
} // namespace

ParticleEngine::ParticleEngine(int width, int height)
    : displayObject(std::make_shared<runtime::display::Sprite>()), random([] {
          static runtime::core::RandomStream& effects = runtime::core::Random::stream("effects");
          return effects.next();
      }),
      canvas_(std::make_shared<runtime::bitmap::BitmapData>(std::max(width, 1), std::max(height, 1), true, 0)),
      bitmap_(std::make_shared<runtime::display::Bitmap>(canvas_)) {
    // Sparks are drawn over the pictures and never take a click meant for them.
    displayObject->setMouseEnabled(false);
    displayObject->setMouseChildren(false);
    displayObject->addChild(bitmap_);
    drawn_.reserve(size_t(maxParticles));
    drawing_.reserve(size_t(maxParticles));
    changed_.reserve(2 * size_t(maxParticles));
}

ParticleEngine::~ParticleEngine() {
    if (auto source = frameSource_.lock(); source && frameListener_) source->removeEventListener(frameListener_);
}

std::shared_ptr<ParticleStyle> ParticleEngine::commonStyle() {
    if (!commonStyle_) commonStyle_ = std::make_shared<ParticleStyle>(*this, 5, 0xFF0000, 0xFFFF00);
    return commonStyle_;
}

void ParticleEngine::addEmitter(std::shared_ptr<ParticleEmitter> emitter) { emitters.push_back(std::move(emitter)); }

void ParticleEngine::addParticle(double x, double y, double speedX, double speedY, int life, unsigned picture) {
    x_.push_back(x);
    y_.push_back(y);
    px_.push_back(x - speedX);
    py_.push_back(y - speedY);
    life_.push_back(life);
    picture_.push_back(picture);
}

unsigned ParticleEngine::addParticleBitmap(runtime::bitmap::BitmapDataPtr picture) {
    pictures_.push_back(std::move(picture));
    return unsigned(pictures_.size());
}

void ParticleEngine::registerFrameEvent(runtime::display::DisplayObject& source) {
    if (auto old = frameSource_.lock(); old && frameListener_) old->removeEventListener(frameListener_);
    frameSource_ = source.weak_from_this();
    frameListener_ =
        source.addEventListener(runtime::events::Event::ENTER_FRAME, [this](runtime::events::Event&) { update(); });
}

void ParticleEngine::makeEmittersFinite() {
    for (const auto& emitter : emitters) emitter->infinite = false;
}

void ParticleEngine::removeParticles(size_t keepFrom, bool onlyMarked) {
    // In place, keeping the order: the marked ones (life used up), or the first `keepFrom`.
    size_t out = 0;
    for (size_t i = onlyMarked ? 0 : keepFrom; i < life_.size(); ++i) {
        if (onlyMarked && life_[i] <= 0) continue;
        x_[out] = x_[i], y_[out] = y_[i], px_[out] = px_[i], py_[out] = py_[i];
        life_[out] = life_[i], picture_[out] = picture_[i];
        ++out;
    }
    for (auto* v : {&x_, &y_, &px_, &py_}) v->resize(out);
    life_.resize(out);
    picture_.resize(out);
}

void ParticleEngine::update() {
    // Emitters spawn in order; those that spent their budget go after the pass.
    const size_t count = emitters.size();
    for (size_t i = 0; i < count && i < emitters.size(); ++i) {
        const auto emitter = emitters[i];
        emitter->update(*this);
    }
    std::erase_if(emitters, [](const std::shared_ptr<ParticleEmitter>& e) { return e->dead; });

    const double width = canvas_->width(), height = canvas_->height();
    bool expired = false;
    for (size_t i = 0; i < life_.size(); ++i) {
        const double x = x_[i], y = y_[i];
        x_[i] += (x - px_[i]) * DAMPING;
        y_[i] += (y - py_[i]) * DAMPING;
        px_[i] = x;
        py_[i] = y;
        if (particlesFizzle) {
            // Moves the previous position, so the next step's velocity changes the other way.
            px_[i] += random() * 2 * FIZZLE - FIZZLE;
            py_[i] += random() * 2 * FIZZLE - FIZZLE;
        }
        if (--life_[i] <= 0) expired = true;
        x_[i] += particlesGravityX;
        y_[i] += particlesGravityY;
        if (particlesUseBounds) {
            // Only the position is mirrored: the next step takes the mirrored speed from it.
            if (y_[i] > height) y_[i] = 2 * height - y_[i];
            if (y_[i] < 0) y_[i] = -y_[i];
            if (x_[i] > width) x_[i] = 2 * width - x_[i];
            if (x_[i] < 0) x_[i] = -x_[i];
        }
    }
    if (expired) removeParticles(0, true);
    const size_t cap = size_t(std::max(maxParticles, 0));
    if (life_.size() > cap) removeParticles(life_.size() - cap, false);
    render();
}

void ParticleEngine::mergeNearby(std::vector<Rect>& areas) {
    constexpr double GAP = 16;
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const Rect& a = areas[i];
                if (!a.intersects(
                        {areas[j].x - GAP, areas[j].y - GAP, areas[j].width + 2 * GAP, areas[j].height + 2 * GAP}))
                    continue;
                areas[i] = a.united(areas[j]);
                areas[j] = areas.back();
                areas.pop_back();
                merged = true;
                --j;
            }
    }
}

void ParticleEngine::tellChanged(const std::vector<Rect>& areas) {
    for (const Rect& r : areas) canvas_->markChanged(r);
}

void ParticleEngine::render() {
    cairo_surface_t* surface = canvas_->surface();
    if (!surface) return;
    if (!particlesBlur && life_.empty() && drawn_.empty()) return;
    cairo_surface_flush(surface);
    const Pixels canvas(surface);
    if (particlesBlur) {
        // Trails: the whole canvas fades.
        const uint32_t keep = uint32_t(std::lround(TRAIL_FADE * 255));
        for (int y = 0; y < canvas.height; ++y) {
            uint32_t* row = canvas.row(y);
            for (int x = 0; x < canvas.width; ++x) {
                const uint32_t p = row[x];
                row[x] = (scaled(p >> 24, keep) << 24) | (scaled((p >> 16) & 0xFF, keep) << 16) |
                         (scaled((p >> 8) & 0xFF, keep) << 8) | scaled(p & 0xFF, keep);
            }
        }
    } else {
        for (const Rect& r : drawn_)
            for (int y = int(r.y); y < int(r.bottom()); ++y) std::fill_n(canvas.row(y) + int(r.x), int(r.width), 0u);
    }
    drawing_.clear();
    for (size_t i = 0; i < life_.size(); ++i) {
        if (picture_[i] >= pictures_.size()) continue;
        auto& picture = *pictures_[picture_[i]];
        if (!picture.surface()) continue;
        const int px = pixel(x_[i]), py = pixel(y_[i]);
        const Rect area = onCanvas(px, py, picture.width(), picture.height(), canvas);
        if (area.isEmpty()) continue;
        const Pixels source(picture.surface());
        for (int y = int(area.y); y < int(area.bottom()); ++y) {
            const uint32_t* from = source.row(y - py);
            uint32_t* to = canvas.row(y);
            for (int x = int(area.x); x < int(area.right()); ++x) to[x] = over(from[x - px], to[x]);
        }
        // Neighbouring sparks share one rectangle.
        if (!drawing_.empty() && drawing_.back().intersects({area.x - 1, area.y - 1, area.width + 2, area.height + 2}))
            drawing_.back() = drawing_.back().united(area);
        else
            drawing_.push_back(area);
    }
    cairo_surface_mark_dirty(surface);
    if (particlesBlur) {
        canvas_->markChanged();
    } else {
        // What was cleared and what was drawn, gathered into a few rectangles: a burst is one
        // small area to the stage rather than a hundred tiny ones.
        changed_.assign(drawn_.begin(), drawn_.end());
        changed_.insert(changed_.end(), drawing_.begin(), drawing_.end());
        mergeNearby(changed_);
        tellChanged(changed_);
    }
    std::swap(drawn_, drawing_);
}

} // namespace engine::effects
