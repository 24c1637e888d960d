/*
 * Every mask is drawn once, in the constructor, by sampling the shape over a grid of scales and
 * angles; after that, mask() just turns a scale and an angle into an index. The constructor and
 * mask() must agree on the spacing of that grid and on its order, all angles of one scale before
 * the next scale.
 */
#include "runtime/particles/ParticleImage.h"

#include <algorithm>
#include <cmath>

namespace runtime::particles {

ParticleImage ParticleImage::dot(double radius, double minScale, double maxScale) {
    return ParticleImage(radius, radius, true, minScale, maxScale);
}

ParticleImage ParticleImage::flame(double length, double width, double minScale, double maxScale) {
    return ParticleImage(length / 2, width / 2, false, minScale, maxScale);
}

ParticleImage::ParticleImage(double halfLength, double halfWidth, bool round, double minScale, double maxScale)
    : halfLength_(halfLength), halfWidth_(halfWidth), minScale_(std::min(minScale, maxScale)),
      maxScale_(std::max(minScale, maxScale)) {
    // A mask every half pixel of size, within a bound.
    const double span = (maxScale_ - minScale_) * std::max(halfLength_, halfWidth_);
    // Radius 4 with scales 0.5 to 1.5 spans 4 pixels, so 8 half-pixel steps and 9 masks.
    scaleSteps_ = std::clamp(int(std::ceil(span / 0.5)) + 1, 1, MAX_SCALE_STEPS);
    angleSteps_ = round ? 1 : ANGLE_STEPS;
    masks_.reserve(size_t(scaleSteps_) * size_t(angleSteps_));
    for (int s = 0; s < scaleSteps_; s++) {
        // A single step takes the largest scale, which also avoids dividing by zero.
        const double scale = scaleSteps_ == 1 ? maxScale_ : minScale_ + (maxScale_ - minScale_) * s / (scaleSteps_ - 1);
        for (int a = 0; a < angleSteps_; a++) masks_.push_back(render(scale, 2 * M_PI * a / angleSteps_));
    }
    // A mask's half-size is rounded up by less than a pixel, which the added 1 covers.
    reach_ = std::max(halfLength_, halfWidth_) * maxScale_ + 1;
}

ParticleImage::Mask ParticleImage::render(double scale, double angle) const {
    // The half-pixel minimum keeps the divisions below valid at scale 0 and leaves at least the
    // centre pixel opaque.
    const double hl = std::max(halfLength_ * scale, 0.5), hw = std::max(halfWidth_ * scale, 0.5);
    const int half = int(std::ceil(std::max(hl, hw)));
    Mask m;
    // The odd size gives the shape a true centre pixel.
    m.width = m.height = m.stride = 2 * half + 1;
    m.cx = m.cy = half;
    m.coverage.assign(size_t(m.stride) * size_t(m.height), 0);
    const double cs = std::cos(angle), sn = std::sin(angle);
    for (int y = 0; y < m.height; y++)
        for (int x = 0; x < m.width; x++) {
            // The pixel centre in the shape's own axes, as a fraction of its half-extents.
            const double dx = x - half, dy = y - half;
            const double u = (dx * cs + dy * sn) / hl, v = (-dx * sn + dy * cs) / hw;
            const double d = std::sqrt(u * u + v * v);
            // Opaque at the centre, falling off smoothly to nothing at the rim.
            const double c = d >= 1 ? 0 : (1 - d) * (1 - d) * (1 + 2 * d);
            m.coverage[size_t(y) * size_t(m.stride) + size_t(x)] = uint8_t(std::lround(255 * c));
        }
    m.first.assign(size_t(m.height), 0);
    m.last.assign(size_t(m.height), 0);
    for (int y = 0; y < m.height; y++) {
        const uint8_t* row = m.coverage.data() + size_t(y) * size_t(m.stride);
        // A row without coverage ends with both bounds at the width, an empty range that the blend
        // skips.
        int a = 0, b = m.width;
        while (a < b && !row[a]) a++;
        while (b > a && !row[b - 1]) b--;
        m.first[size_t(y)] = uint16_t(a);
        m.last[size_t(y)] = uint16_t(b);
    }
    return m;
}

const ParticleImage::Mask& ParticleImage::mask(double scale, double angle) const {
    int s = 0;
    // A scale that is not finite cannot be rounded to an index, so it keeps the first one.
    if (scaleSteps_ > 1 && maxScale_ > minScale_ && std::isfinite(scale))
        s = std::clamp(int(std::lround((scale - minScale_) / (maxScale_ - minScale_) * (scaleSteps_ - 1))), 0,
                       scaleSteps_ - 1);
    int a = 0;
    if (angleSteps_ > 1 && std::isfinite(angle)) {
        const double turns = angle / (2 * M_PI);
        // The floor wraps negative angles: a quarter turn back is 0.75 turns, index 24 of 32. The
        // remainder folds 0.99 turns, rounded to 32, onto 0.
        a = int(std::lround((turns - std::floor(turns)) * angleSteps_)) % angleSteps_;
    }
    return masks_[size_t(s) * size_t(angleSteps_) + size_t(a)];
}

} // namespace runtime::particles
