// One screenshot per transition at its middle frame, at the real stage size and frame rate,
// rendered headless and kept under <build>/test-artifacts/transitions for a person to look at.
// The test itself checks only that the middle frame is neither snapshot.
#include "engine/ResetForTests.h"
#include "engine/transitions/TransitionManager.h"
#include "engine/transitions/core/TransitionBase.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine::transitions::test {
namespace {

namespace fs = std::filesystem;
using runtime::display::Sprite;

// <build>/test-artifacts/transitions, beside the folder of the built programs.
fs::path artifacts() {
#ifdef MW_OUT_DIR
    fs::path dir = fs::path(MW_OUT_DIR).parent_path() / "test-artifacts" / "transitions";
#else
    fs::path dir = fs::path(::testing::TempDir()) / "transitions";
#endif
    fs::create_directories(dir);
    return dir;
}

// A daytime landscape and a night one, so that a person sees which picture is which.
std::shared_ptr<Sprite> scene(bool night) {
    auto s = std::make_shared<Sprite>();
    auto& g = s->graphics();
    g.beginGradientFill(runtime::display::GradientType::Linear,
                        night ? std::vector<uint32_t>{0x0B0B3B, 0x3B1B5B} : std::vector<uint32_t>{0x4FA8FF, 0xDDF2FF},
                        {1, 1}, {0, 255},
                        runtime::display::Graphics::createGradientBox(1024, 420, runtime::geom::radians(M_PI / 2)));
    g.drawRect(0, 0, 1024, 420);
    g.beginFill(night ? 0x1E3A1E : 0x4CAF50);
    g.drawRect(0, 420, 1024, 180);
    g.beginFill(night ? 0xF0F0C8 : 0xFFD54F);
    g.drawCircle(night ? 780 : 220, 140, night ? 50 : 80);
    for (int i = 0; i < 8; i++) {
        g.beginFill(night ? 0x2E2E2E : 0x8D6E63);
        g.drawRect(60 + i * 120, 330 - (i % 3) * 40, 80, 90 + (i % 3) * 40);
        g.beginFill(night ? 0xFFEB3B : 0x90CAF9);
        g.drawRect(80 + i * 120, 350 - (i % 3) * 40, 20, 20);
        g.drawRect(110 + i * 120, 350 - (i % 3) * 40, 20, 20);
    }
    g.endFill();
    return s;
}

class TransitionScreenshotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { engine::resetForTests(); }
    void TearDown() override { engine::resetForTests(); }
};

TEST_P(TransitionScreenshotTest, MiddleFrameShowsBothPicturesChanging) {
    std::string name = GetParam();
    auto& loop = runtime::clock::Loop::instance();
    auto& stage = loop.stage();
    auto manager = std::make_shared<TransitionManager>(0, 0, 1024, 600);
    stage.addChild(manager);
    auto before = manager->drawBitmapClean(*scene(false));
    auto after = manager->drawBitmapClean(*scene(true));
    stage.mouseMove(512, 300);
    manager->setCurrentTransition(name);
    manager->setTransitionTime(1);
    double start = loop.now();
    manager->doTransition(before, after);
    auto* t = dynamic_cast<core::TransitionBase*>(manager->playingTransition());
    ASSERT_NE(t, nullptr);
    double middle = start + t->duration() / 2.0;
    // The plane of the flip stands edge-on at its middle: a frame on the way shows it better.
    if (name == "flipPlane") {
        loop.advance(start + t->duration() * 0.35 - loop.now());
        ASSERT_TRUE(stage.writePng((artifacts() / (name + "-0.35.png")).string()));
    }
    // The frame nearest to the middle, at the stage's own frame rate.
    while (loop.nextFrameTime() <= middle) loop.nextFrame();
    if (loop.nextFrameTime() - middle < middle - loop.now()) loop.nextFrame();
    fs::path file = artifacts() / (name + ".png");
    ASSERT_TRUE(stage.writePng(file.string())) << file;

    cairo_surface_t* s = stage.surface();
    cairo_surface_flush(s);
    int sameAsBefore = 0, sameAsAfter = 0, n = 0;
    for (int y = 0; y < 600; y += 4)
        for (int x = 0; x < 1024; x += 4, n++) {
            uint32_t p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                           y * cairo_image_surface_get_stride(s))[x];
            sameAsBefore += p == before->getPixel32(x, y);
            sameAsAfter += p == after->getPixel32(x, y);
        }
    EXPECT_LT(sameAsBefore, n * 9 / 10) << name << ": the middle frame is not the before picture";
    EXPECT_LT(sameAsAfter, n * 9 / 10) << name << ": the middle frame is not the after picture";
}

INSTANTIATE_TEST_SUITE_P(AllSeven, TransitionScreenshotTest,
                         ::testing::Values("crossFade", "fadeToBlack", "slideLeftSplit", "flipPlane", "pageTurn",
                                           "pageTurnV", "ripple"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace engine::transitions::test
