/*
 * Renders a style's pictures once, in the constructor, and leaves them in the engine's list, so
 * choosing one per spark costs a single random draw. The style keeps a plain pointer to its
 * engine, which must therefore still exist whenever nextParticle is called.
 */
#include "engine/effects/ParticleStyle.h"

#include "engine/effects/ParticleEngine.h"

#include <cairo.h>
#include <cmath>

namespace engine::effects {

// From 0xFF0000 to 0xFFFF00, step 5 has green 127.5, cut to 127, giving 0xFF7F00.
uint32_t ParticleStyle::variation(uint32_t firstColor, uint32_t secondColor, int i) {
    const double f = i * 0.1;
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const int a = int((firstColor >> shift) & 0xFF), b = int((secondColor >> shift) & 0xFF);
        // Signed, so channels that fall from the first colour to the second fall too.
        out |= uint32_t(int(a + (b - a) * f)) << shift;
    }
    return out;
}

ParticleStyle::ParticleStyle(ParticleEngine& engine, int diameter, uint32_t firstColor, uint32_t secondColor)
    : engine_(&engine) {
    const int d = std::max(diameter, 1);
    for (int i = 0; i < PARTICLE_VARIATIONS; ++i) {
        const uint32_t rgb = variation(firstColor, secondColor, i);
        runtime::bitmap::BitmapDataPtr picture;
        if (d == 1) {
            picture = std::make_shared<runtime::bitmap::BitmapData>(1, 1, false, 0xFF000000u | rgb);
        } else {
            picture = std::make_shared<runtime::bitmap::BitmapData>(d, d, true, 0);
            cairo_t* cr = cairo_create(picture->surface());
            cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
            cairo_arc(cr, d / 2.0, d / 2.0, d / 2.0, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_destroy(cr);
            // Finishes Cairo's pending drawing, because the engine reads these pixels directly
            // when it renders.
            cairo_surface_flush(picture->surface());
        }
        // addParticleBitmap answers the new list length, so the index is one less.
        bitmapIndices[size_t(i)] = engine.addParticleBitmap(std::move(picture)) - 1;
    }
}

unsigned ParticleStyle::nextParticle() {
    // A draw of 0.37 picks picture 3; the upper clamp keeps a scripted 1.0 at 9.
    const int i = std::min(int(engine_->random() * PARTICLE_VARIATIONS), PARTICLE_VARIATIONS - 1);
    return bitmapIndices[size_t(std::max(i, 0))];
}

} // namespace engine::effects
