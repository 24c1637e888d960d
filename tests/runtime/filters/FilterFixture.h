#pragma once
// Base of the filter tests: a fresh loop and 1024x600 stage on the manual clock, and readers of
// the stage's pixels.
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Log.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/filters/FilteredRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace runtime::filters::test {

class FilterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core::Log::reset();
        clock::Loop::reset();
        stage().setColor(0xFFFFFF);
        FilteredRenderer::resetBuildCount();
    }
    void TearDown() override {
        clock::Loop::reset();
        core::Deferred::drain();
    }

    display::Stage& stage() { return clock::Loop::instance().stage(); }

    // A sprite at (x, y) holding a filled w x h rectangle from its origin, on the stage.
    std::shared_ptr<display::Sprite> square(double x, double y, double w, double h, uint32_t rgb = 0xFF0000) {
        auto s = std::make_shared<display::Sprite>();
        s->setPosition(x, y);
        s->graphics().beginFill(rgb);
        s->graphics().drawRect(0, 0, w, h);
        s->graphics().endFill();
        stage().addChild(s);
        return s;
    }

    // The stage pixel after a render, unpremultiplied 0xRRGGBB (the stage is opaque).
    uint32_t pixel(int x, int y) {
        stage().render();
        cairo_surface_t* s = stage().surface();
        cairo_surface_flush(s);
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                      size_t(y) * size_t(cairo_image_surface_get_stride(s)));
        return row[x] & 0xFFFFFF;
    }
    // Brightness of a stage pixel, 0 (black) to 255 (white), as the mean of its channels.
    int grey(int x, int y) {
        uint32_t p = pixel(x, y);
        return int(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
    }
};

} // namespace runtime::filters::test
