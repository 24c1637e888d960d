#pragma once
// Base of the transition tests: a small stage on the manual clock at 100 frames a second (a
// frame every 10 ms, so that time fractions land where a test wants them), a manager over the
// whole stage, and snapshots whose pixels tell where they came from.
#include "engine/ResetForTests.h"
#include "engine/transitions/TransitionManager.h"
#include "engine/transitions/core/TransitionBase.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine::transitions::test {

using runtime::bitmap::BitmapData;
using runtime::bitmap::BitmapDataPtr;

class TransitionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetForTests();
        runtime::clock::Loop::reset(true, W, H);
        stage().setFrameRate(100);
        manager = std::make_shared<TransitionManager>(0, 0, W, H);
        stage().addChild(manager);
    }
    void TearDown() override {
        manager.reset();
        engine::resetForTests();
    }

    runtime::clock::Loop& loop() { return runtime::clock::Loop::instance(); }
    runtime::display::Stage& stage() { return loop().stage(); }
    double now() { return loop().now(); }

    // Plays `name` from now with the transition time `seconds`.
    core::ITransition* play(const std::string& name, double seconds = 1) {
        manager->setCurrentTransition(name);
        manager->setTransitionTime(seconds);
        start = now();
        manager->doTransition(before, after);
        return manager->playingTransition();
    }
    // Runs the frames up to `ms` after the start (frames fall every 10 ms).
    void at(double ms) { loop().advance(start + ms - now()); }
    template <typename T>
    T* playing() {
        return dynamic_cast<T*>(manager->playingTransition());
    }

    // Opaque pictures with their own pattern each: before is bluish, after reddish, and every
    // pixel differs from its neighbours.
    static BitmapDataPtr pattern(bool isAfter, int w = W, int h = H) {
        auto bd = std::make_shared<BitmapData>(w, h, true, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint32_t a = uint32_t(x * 2 + 10) & 255, b = uint32_t(y * 4 + 7) & 255;
                bd->setPixel32(x, y,
                               isAfter ? 0xFF000000u | a << 16 | b << 8 | 0x20 : 0xFF000000u | 0x30 << 16 | b << 8 | a);
            }
        return bd;
    }
    // The stored (premultiplied) pixel of a picture or of the stage.
    static uint32_t raw(const BitmapDataPtr& bd, int x, int y) { return stored(bd->surface(), x, y); }
    uint32_t stagePixel(int x, int y) { return stored(stage().surface(), x, y); }
    static uint32_t stored(cairo_surface_t* s, int x, int y) {
        cairo_surface_flush(s);
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                      size_t(y) * size_t(cairo_image_surface_get_stride(s)));
        return row[x];
    }
    static int channel(uint32_t p, int shift) { return int((p >> shift) & 255); }
    // Every channel within `tolerance`.
    static ::testing::AssertionResult near(uint32_t got, uint32_t want, int tolerance) {
        for (int shift : {24, 16, 8, 0})
            if (std::abs(channel(got, shift) - channel(want, shift)) > tolerance)
                return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not within " << std::dec
                                                     << tolerance << " of " << std::hex << "0x" << want;
        return ::testing::AssertionSuccess();
    }
    // Every pixel of `got` is `over` faded by `a` over `under` (black when null), within 1.5 a
    // channel.
    static ::testing::AssertionResult isFade(const BitmapDataPtr& got, const BitmapDataPtr& over,
                                             const BitmapDataPtr& under, double a) {
        for (int y = 0; y < got->height(); y++)
            for (int x = 0; x < got->width(); x++) {
                const uint32_t o = raw(over, x, y), u = under ? raw(under, x, y) : 0xFF000000u, g = raw(got, x, y);
                for (int shift : {16, 8, 0}) {
                    const double want = channel(o, shift) * a + channel(u, shift) * (1 - a);
                    if (std::abs(channel(g, shift) - want) > 1.5)
                        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " channel " << shift
                                                             << " is " << channel(g, shift) << ", not " << want;
                }
            }
        return ::testing::AssertionSuccess();
    }
    // How many pixels of the stage equal those of `picture` (which has the stage's size).
    int stageMatches(const BitmapDataPtr& picture) {
        stage().render();
        int n = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) n += stagePixel(x, y) == raw(picture, x, y);
        return n;
    }

    static constexpr int W = 96, H = 60;
    std::shared_ptr<TransitionManager> manager;
    BitmapDataPtr before = pattern(false), after = pattern(true);
    double start = 0;
};

} // namespace engine::transitions::test
