#pragma once
// The look of a decoration's particles: a soft white shape kept as coverage masks made in advance
// for a range of scales (and, for shapes that turn, of angles), so that drawing a particle is a
// lookup and a blend, with no scaling, turning or allocation per frame. The tint colours it.
#include <cstdint>
#include <vector>

namespace runtime::particles {

class ParticleImage {
public:
    // Coverage 0..255 of a w by h block; the shape's centre lies at (cx, cy) of it.
    struct Mask {
        int width = 0, height = 0, stride = 0, cx = 0, cy = 0;
        std::vector<uint8_t> coverage;
        // Per row, the columns [first, last) outside which the coverage is 0.
        std::vector<uint16_t> first, last;
    };

    // A soft round dot of `radius`, opaque at the centre and transparent at the rim, for scales
    // from `minScale` to `maxScale`.
    static ParticleImage dot(double radius, double minScale, double maxScale);
    // A soft flame blob `length` long along its direction and `width` across, for scales from
    // `minScale` to `maxScale` and every direction.
    static ParticleImage flame(double length, double width, double minScale, double maxScale);

    // The mask nearest to this scale and angle (radians).
    const Mask& mask(double scale, double angle) const;
    // The largest distance from a mask's centre to its edge, at the largest scale.
    double reach() const { return reach_; }

private:
    static constexpr int MAX_SCALE_STEPS = 128;
    static constexpr int ANGLE_STEPS = 32;
    // Half-extents of the shape and whether it is round (one angle serves all).
    ParticleImage(double halfLength, double halfWidth, bool round, double minScale, double maxScale);
    Mask render(double scale, double angle) const;

    double halfLength_, halfWidth_, minScale_, maxScale_, reach_ = 0;
    int scaleSteps_ = 1, angleSteps_ = 1;
    std::vector<Mask> masks_; // scale-major, then angle
};

} // namespace runtime::particles
