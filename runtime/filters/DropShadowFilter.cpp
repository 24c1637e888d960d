/*
 * Turns the shadow's distance and angle into an x and y offset, then leaves both margins and
 * pixels to ShadowPass.
 */
#include "runtime/filters/DropShadowFilter.h"

#include "runtime/filters/ShadowPass.h"

#include <cmath>

namespace runtime::filters {
namespace {
ShadowPass::Settings settingsOf(const DropShadowFilter& f) {
    // cos and sin take radians. With y growing downwards, distance 4 at angle 90 gives an offset
    // of about (0, 4), straight down.
    const double rad = f.angle * M_PI / 180.0;
    return {f.color & 0xFFFFFF,        f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.distance * std::cos(rad),
            f.distance * std::sin(rad)};
}
} // namespace

DropShadowFilter::DropShadowFilter(double distance, double angle, uint32_t color, double alpha, double blurX,
                                   double blurY, double strength, int quality)
    : distance(distance), angle(angle), color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength),
      quality(quality) {}

// Uses the same settings as apply(), so the reported reach belongs to the shadow drawn.
FilterMargins DropShadowFilter::margins(const geom::Matrix& linear) const {
    return ShadowPass::margins(settingsOf(*this), linear);
}

void DropShadowFilter::apply(PixelView image, const geom::Matrix& linear) const {
    ShadowPass::apply(image, settingsOf(*this), linear);
}

} // namespace runtime::filters
