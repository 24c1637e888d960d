// The seconds-based particle package: the steady counter, start values from zones, the actions
// (age with linear energy, move, drag that stops at 0, acceleration, removal outside the safe
// area, fade, scale, tint per channel, turning to the direction of travel), the run-ahead, and
// the two renderers: the layer draws unclipped, the canvas only inside itself.
#include "tests/support/RuntimeFixture.h"

#include "runtime/particles/CanvasRenderer.h"
#include "runtime/particles/Emitter.h"
#include "runtime/particles/LayerRenderer.h"

#include <cmath>

using namespace runtime::particles;

namespace {

class EmitterTest : public runtime::testing::RuntimeFixture {
protected:
    // Stage pixel after a render, 0xRRGGBB.
    uint32_t pixel(int x, int y) {
        stage().render();
        return stagePixel(x, y) & 0xFFFFFF;
    }
};

TEST_F(EmitterTest, TheCounterMakesItsRateAndCarriesFractions) {
    EmitterSettings s;
    s.rate = 10;
    Emitter e(s);
    e.update(1);
    EXPECT_EQ(e.particles().size(), 0u) << "not started";
    e.start();
    for (int i = 0; i < 30; i++) e.update(1.0 / 30);
    EXPECT_NEAR(double(e.particles().size()), 10, 1);
    e.runAhead(2);
    EXPECT_NEAR(double(e.particles().size()), 30, 1);
    e.stop();
    e.update(1);
    EXPECT_NEAR(double(e.particles().size()), 30, 1);
}

TEST_F(EmitterTest, AgeingRunsEnergyDownLinearlyAndFadesScalesAndTintsByIt) {
    EmitterSettings s;
    s.rate = 1;
    s.lifetime = Range{2, 2};
    s.age = true;
    s.fade = Range{0.5, 0};
    s.scaleChange = Range{1, 3};
    s.tintFrom = Tint{255, 255, 204, 0};
    s.tintTo = Tint{0, 204, 0, 0};
    Emitter e(s);
    e.start();
    e.update(1); // one born, not changed yet
    ASSERT_EQ(e.particles().size(), 1u);
    EXPECT_DOUBLE_EQ(e.particles()[0].energy, 1);
    EXPECT_DOUBLE_EQ(e.particles()[0].scale, 1);
    e.update(0.5);
    const Particle& p = e.particles()[0];
    EXPECT_DOUBLE_EQ(p.energy, 0.75);
    EXPECT_DOUBLE_EQ(p.scale, 1.5);
    // The tint sets the opacity too: from 255 to 0 by energy, each colour channel likewise.
    EXPECT_DOUBLE_EQ(p.a, 0.75 * 255);
    EXPECT_DOUBLE_EQ(p.r, 204 + 0.75 * 51);
    EXPECT_DOUBLE_EQ(p.g, 0.75 * 204);
    EXPECT_DOUBLE_EQ(p.b, 0);
    e.update(1.5); // the first dies at age 2
    for (const Particle& q : e.particles()) EXPECT_LT(q.age, 2);
}

TEST_F(EmitterTest, MotionActionsMoveDragAccelerateTurnAndRemove) {
    EmitterSettings s;
    s.rate = 1;
    s.velocity = Zone::point(30, 0);
    s.linearDrag = 0.5;
    s.acceleration = {0, -10};
    s.rotateToDirection = true;
    s.safeArea = runtime::geom::Rect{-100, -100, 200, 200};
    Emitter e(s, 10, 20);
    e.start();
    e.update(1);
    ASSERT_EQ(e.particles().size(), 1u);
    EXPECT_DOUBLE_EQ(e.particles()[0].x, 10);
    EXPECT_DOUBLE_EQ(e.particles()[0].y, 20);
    e.update(0.5);
    const Particle& p = e.particles()[0];
    EXPECT_DOUBLE_EQ(p.x, 25);         // moved by its velocity
    EXPECT_DOUBLE_EQ(p.vx, 30 * 0.75); // then slowed by the drag
    EXPECT_DOUBLE_EQ(p.vy, -5);        // and accelerated upwards
    EXPECT_DOUBLE_EQ(p.rotation, std::atan2(-5, 22.5));
    // A drag of more than the whole speed stops a particle; it never turns it round.
    EmitterSettings hard = s;
    hard.linearDrag = 5;
    hard.acceleration = {};
    Emitter h(hard);
    h.start();
    h.update(1);
    h.update(0.5);
    EXPECT_DOUBLE_EQ(h.particles()[0].vx, 0);
    // Outside the safe area: removed, whatever its age.
    for (int i = 0; i < 10; i++) e.update(1);
    for (const Particle& q : e.particles()) EXPECT_LE(q.x, 100);
}

TEST_F(EmitterTest, ZonesPlaceEveryDrawInsideThemselves) {
    runtime::core::RandomStream& r = runtime::core::Random::stream("decorations");
    for (int i = 0; i < 200; i++) {
        auto l = Zone::line(-5, -5, 655, -5).sample(r);
        EXPECT_EQ(l.y, -5);
        EXPECT_GE(l.x, -5);
        EXPECT_LE(l.x, 655);
        auto d = Zone::disc(1, 2, 3).sample(r);
        EXPECT_LE(std::hypot(d.x - 1, d.y - 2), 3 + 1e-9);
        auto s = Zone::ringSector(0, 0, 30, 40, -4 * M_PI / 7, -3 * M_PI / 7).sample(r);
        const double speed = std::hypot(s.x, s.y), angle = std::atan2(s.y, s.x);
        EXPECT_GE(speed, 30 - 1e-9);
        EXPECT_LE(speed, 40 + 1e-9);
        EXPECT_GE(angle, -4 * M_PI / 7 - 1e-9);
        EXPECT_LE(angle, -3 * M_PI / 7 + 1e-9);
    }
}

// One white particle at a point, drawn by a renderer on the stage.
std::shared_ptr<Emitter> onePointAt(double x, double y) {
    EmitterSettings s;
    s.rate = 1;
    s.position = Zone::point(x, y);
    s.move = false;
    auto e = std::make_shared<Emitter>(s);
    e->start();
    e->update(1);
    return e;
}

TEST_F(EmitterTest, TheLayerDrawsUnclippedAndTheCanvasOnlyInsideItself) {
    stage().setColor(0x000000);
    auto dot = std::make_shared<const ParticleImage>(ParticleImage::dot(4, 1, 1));
    auto layer = LayerRenderer::make();
    layer->setPosition(100, 100);
    layer->addEmitter(onePointAt(-50, -50), dot);
    auto canvas = CanvasRenderer::make({0, 0, 40, 40});
    canvas->setPosition(300, 100);
    canvas->addEmitter(onePointAt(20, 20), dot);
    canvas->addEmitter(onePointAt(60, 20), dot);
    stage().addChild(layer);
    stage().addChild(canvas);
    loop().nextFrame();
    EXPECT_EQ(pixel(50, 50), 0xFFFFFFu);   // outside where the layer sits: drawn all the same
    EXPECT_EQ(pixel(320, 120), 0xFFFFFFu); // inside the canvas
    EXPECT_EQ(pixel(360, 120), 0x000000u); // outside it: not drawn
    // The dot is soft: opaque at its centre, part-covered inside, nothing at its rim.
    const uint32_t inside = pixel(50 + 2, 50);
    EXPECT_GT(inside & 0xFF, 0u);
    EXPECT_LT(inside & 0xFF, 0xFFu);
    EXPECT_EQ(pixel(50 + 4, 50), 0x000000u);
    layer->stop();
    EXPECT_FALSE(layer->emitters()[0]->running());
}

} // namespace
