#pragma once
// Fixture of the runtime's behaviour tests: the runtime as a fresh process has it (a new loop
// on the manual clock at time 0 with a new 1024x600 stage, an empty log), and helpers to build
// boxes and read stage pixels.
#include "runtime/ResetForTests.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Log.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace runtime::testing {

class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override { resetForTests(); }
    // The old stage goes while the fixture (and what its listeners record into) still lives.
    void TearDown() override { resetForTests(); }

    clock::Loop& loop() { return clock::Loop::instance(); }
    display::Stage& stage() { return loop().stage(); }

    // A sprite named `name` at (x, y) holding a filled w x h rectangle from its origin.
    static std::shared_ptr<display::Sprite> box(const std::string& name, double x, double y, double w, double h,
                                                uint32_t rgb = 0xFF0000, double fillAlpha = 1.0) {
        auto s = std::make_shared<display::Sprite>();
        s->setName(name);
        s->setPosition(x, y);
        s->graphics().beginFill(rgb, fillAlpha);
        s->graphics().drawRect(0, 0, w, h);
        s->graphics().endFill();
        return s;
    }

    // The stage surface's pixel as stored (premultiplied 0xAARRGGBB; the stage is opaque).
    uint32_t stagePixel(int x, int y) {
        cairo_surface_t* s = stage().surface();
        cairo_surface_flush(s);
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                      size_t(y) * size_t(cairo_image_surface_get_stride(s)));
        return row[x];
    }
    // Writes a pixel straight into the stage surface, behind the renderer's back: it survives
    // exactly when the next render does not repaint that pixel.
    void pokeStagePixel(int x, int y, uint32_t argb) {
        cairo_surface_t* s = stage().surface();
        cairo_surface_flush(s);
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                size_t(y) * size_t(cairo_image_surface_get_stride(s)));
        row[x] = argb;
        cairo_surface_mark_dirty(s);
    }

    // What listeners of a test saw, in order.
    std::vector<std::string> seen;
};

// Channel `shift` (16 red, 8 green, 0 blue, 24 alpha) of a 0xAARRGGBB value.
inline int channel(uint32_t argb, int shift) { return int((argb >> shift) & 255); }

} // namespace runtime::testing
