/*
 * Builds one of three particle effects, chosen by the element's `effectName`, and puts its
 * renderer on the item. Each effect is a recipe of emitter settings plus one particle picture;
 * create() picks the recipe, places the emitters and hands them to the renderer with that picture.
 * Snow goes through a layer renderer and is run ahead, while smoke and fire build up from nothing
 * on a fixed canvas. Emitter fields of the effects not chosen stay null, and an unknown name
 * leaves the renderer null too.
 */
#include "engine/menu/FlintEffectItem.h"

#include "engine/menu/ElementReader.h"
#include "runtime/particles/CanvasRenderer.h"
#include "runtime/particles/LayerRenderer.h"

#include <cmath>

namespace engine::menu {

namespace rp = runtime::particles;

namespace {

// Flakes falling over the width of the menu, each until it leaves the area around it.
struct Snowfall {
    static rp::EmitterSettings settings() {
        rp::EmitterSettings s;
        s.rate = 150;
        s.position = rp::Zone::line(-5, -5, 655, -5);
        s.velocity = rp::Zone::point(0, 65);
        s.scale = {0.75, 2};
        s.drift = 20;
        // The bottom edge lies at y 470 (-10 + 480), so a flake born at y -5 and falling about 65
        // units a second is gone after some 7.3 seconds. At 150 a second that keeps roughly 1100
        // flakes in the air.
        s.safeArea = runtime::geom::Rect{-10, -10, 680, 480};
        return s;
    }
    static std::shared_ptr<const rp::ParticleImage> image() {
        static const auto dot = std::make_shared<const rp::ParticleImage>(rp::ParticleImage::dot(2, 0.75, 2));
        return dot;
    }
};

// A thin plume rising from one point, growing and fading away.
struct Smoke {
    static rp::EmitterSettings settings() {
        rp::EmitterSettings s;
        s.rate = 10;
        s.lifetime = rp::Range{11, 12};
        // y grows downwards, so these angles, about -103 to -77 degrees, form a narrow cone around
        // straight up.
        s.velocity = rp::Zone::ringSector(0, 0, 30, 40, -4 * M_PI / 7, -3 * M_PI / 7);
        s.age = true;
        s.linearDrag = 0.01;
        s.scaleChange = rp::Range{1, 15};
        s.fade = rp::Range{0.15, 0};
        s.drift = 15;
        return s;
    }
    static std::shared_ptr<const rp::ParticleImage> image() {
        static const auto dot = std::make_shared<const rp::ParticleImage>(rp::ParticleImage::dot(6, 1, 15));
        return dot;
    }
};

// Flames licking upwards from a small disc, yellow-orange turning to a transparent dark red.
struct Fire {
    static rp::EmitterSettings settings() {
        rp::EmitterSettings s;
        s.rate = 60;
        s.lifetime = rp::Range{2, 3};
        s.position = rp::Zone::disc(0, 0, 3);
        s.velocity = rp::Zone::ringSector(0, 0, 10, 30, -M_PI, 0);
        s.age = true;
        s.linearDrag = 1;
        s.acceleration = {0, -30};
        // Alpha comes first: opaque (255, 204, 0) turns into transparent (204, 0, 0).
        s.tintFrom = rp::Tint{255, 255, 204, 0};
        s.tintTo = rp::Tint{0, 204, 0, 0};
        s.scaleChange = rp::Range{1, 1.2};
        s.rotateToDirection = true;
        return s;
    }
    static std::shared_ptr<const rp::ParticleImage> image() {
        // Built on first use and then shared by the emitters of every fire item.
        static const auto blob = std::make_shared<const rp::ParticleImage>(rp::ParticleImage::flame(14, 7, 1, 1.2));
        return blob;
    }
};

constexpr runtime::geom::Rect CANVAS{0, 0, 400, 400};

} // namespace

void FlintEffectItem::create() {
    MenuItemBase::create();
    effectName_ = std::string(ElementReader::text(myData_, "effectName"));
    if (effectName_ == "snow") {
        renderer_ = rp::LayerRenderer::make();
        emitter_ = std::make_shared<rp::Emitter>(Snowfall::settings());
        renderer_->addEmitter(emitter_, Snowfall::image());
        emitter_->start();
        // Longer than the 7.3 seconds of one fall, so flakes already reach the bottom edge when
        // the item appears.
        emitter_->runAhead(SNOW_RUN_AHEAD_SECONDS);
        renderer_->step(0);
    } else if (effectName_ == "smoke") {
        renderer_ = rp::CanvasRenderer::make(CANVAS);
        smoke_ = std::make_shared<rp::Emitter>(Smoke::settings(), 280, 189);
        smoke_->start();
        renderer_->addEmitter(smoke_, Smoke::image());
    } else if (effectName_ == "fire") {
        renderer_ = rp::CanvasRenderer::make(CANVAS);
        const auto image = Fire::image();
        struct Place {
            rp::EmitterPtr* field;
            double x, y;
        } places[] = {{&fire_, 268, 295}, {&fire2_, 243, 293}, {&fire3_, 312, 294}, {&fire4_, 291, 294}};
        // The table points at the member fields, so this loop fills fire_ to fire4_; the emitters
        // differ only in their place.
        for (const Place& p : places) {
            *p.field = std::make_shared<rp::Emitter>(Fire::settings(), p.x, p.y);
            (*p.field)->start();
            renderer_->addEmitter(*p.field, image);
        }
    }
    if (renderer_) addChild(renderer_);
}

void FlintEffectItem::dispose() {
    if (disposed_) return;
    if (renderer_) renderer_->stop();
    MenuItemBase::dispose();
}

} // namespace engine::menu
