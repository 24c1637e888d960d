#pragma once
// Base of the filter tests: a fresh loop and 1024x600 stage on the manual clock, and readers of
// the stage's pixels.
#include "runtime/display/FilteredRenderer.h"
#include "tests/support/RuntimeFixture.h"

#include <cstdint>
#include <memory>

namespace runtime::filters::test {

class FilterFixture : public runtime::testing::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        stage().setColor(0xFFFFFF);
    }

    // A sprite at (x, y) holding a filled w x h rectangle from its origin, on the stage.
    std::shared_ptr<display::Sprite> square(double x, double y, double w, double h, uint32_t rgb = 0xFF0000) {
        auto s = box("", x, y, w, h, rgb);
        stage().addChild(s);
        return s;
    }

    // The stage pixel after a render, unpremultiplied 0xRRGGBB (the stage is opaque).
    uint32_t pixel(int x, int y) {
        stage().render();
        return stagePixel(x, y) & 0xFFFFFF;
    }
    // Brightness of a stage pixel, 0 (black) to 255 (white), as the mean of its channels.
    int grey(int x, int y) {
        uint32_t p = pixel(x, y);
        return int(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
    }
};

} // namespace runtime::filters::test
