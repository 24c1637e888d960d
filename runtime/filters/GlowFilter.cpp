/*
 * Draws a glow as a shadow with no offset, handing ShadowPass the same settings for the margins
 * and for the pixels.
 */
#include "runtime/filters/GlowFilter.h"

#include "runtime/filters/ShadowPass.h"

namespace runtime::filters {
namespace {
ShadowPass::Settings settingsOf(const GlowFilter& f) {
    // The mask drops bits above the low 24: 0xFF00FF00 becomes 0x00FF00, and opacity comes from
    // alpha.
    return {f.color & 0xFFFFFF, f.alpha, f.blurX, f.blurY, f.strength, f.quality, 0, 0};
}
} // namespace

GlowFilter::GlowFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality)
    : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength), quality(quality) {}

FilterMargins GlowFilter::margins(const geom::Matrix& linear) const {
    return ShadowPass::margins(settingsOf(*this), linear);
}

void GlowFilter::apply(PixelView image, const geom::Matrix& linear) const {
    ShadowPass::apply(image, settingsOf(*this), linear);
}

} // namespace runtime::filters
