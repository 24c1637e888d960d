#pragma once
// Hand-written: a box blur of one 8-bit channel (the alpha of a shadow or glow), repeated for
// quality (three passes approach a Gaussian). No packaged library blurs a single plane with
// this box model; Cairo and pixman have no blur. Runs with SSE2 (the x86-64 baseline), with a
// plain loop elsewhere.
//
// A blur amount b spreads over a box of 2*floor(b/2)+1 pixels; pixels outside the plane count
// as transparent. A full plane stays full: averages never lose the top value.
#include <cstdint>
#include <vector>

namespace runtime::filters {

class BoxBlur {
public:
    // Box sums are kept in 16 bits: 255 * (2 * 127 + 1) still fits.
    static constexpr int MAX_RADIUS = 127;
    static constexpr int MAX_PASSES = 15;

    // The box radius of a blur amount in pixels (0 for amounts below 2, NaN included).
    static int radiusFor(double amount);

    // Blurs `plane` in place: `passes` box passes of radius `rx` along x, then along y.
    void blur(uint8_t* plane, int width, int height, int stride, int rx, int ry, int passes);

private:
    // One pass down the columns: dst row y is the mean of src rows y-r..y+r.
    void columnPass(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width, int height, int r);
    static void transpose(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width, int height);

    // Kept between calls so that a blur of the same size allocates nothing.
    std::vector<uint8_t> work_, swap_;
    std::vector<uint16_t> sums_;
};

} // namespace runtime::filters
