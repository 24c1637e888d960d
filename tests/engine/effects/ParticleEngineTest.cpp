// The play particle engine on a scripted random source: the emitters' budgets and rates, the
// cap across emitters, the step (damping, gravity, jitter, mirrored bounds), lives and how
// often a particle is drawn, spawn areas, style colours, the frame-rate scaling of spawn
// speeds, and the rectangles the canvas reports as changed.
#include "engine/effects/ParticleEngine.h"
#include "tests/support/CleanEngineTest.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine::effects {
namespace {

using runtime::geom::Rect;

class ParticleEngineTest : public engine::test::CleanEngineTest {
protected:
    void SetUp() override {
        CleanEngineTest::SetUp();
        GameState::set("orgFrameRate", 30);
        engine.random = [this] {
            const double u = script.empty() ? 0.5 : script[next % script.size()];
            ++next;
            return u;
        };
    }
    // Every draw answers these in turn, round and round.
    void answer(std::vector<double> values) {
        script = std::move(values);
        next = 0;
    }
    // A finite emitter of one-pixel particles that stand still, lives from `life` on.
    std::shared_ptr<ParticleEmitter> emitter(int rate, int budget, int life = 100) {
        auto e = ParticleEmitter::create(engine);
        e->particleStyle = std::make_shared<ParticleStyle>(engine, 1, 0xFFFFFF, 0xFFFFFF);
        e->spawnRate = rate;
        e->numParticles = budget;
        e->minLife = e->maxLife = life;
        e->setSpawnArea(SpawnAreaType::POINT, 50, 50);
        return e;
    }
    bool canvasBlank() const {
        for (int y = 0; y < engine.canvas()->height(); ++y)
            for (int x = 0; x < engine.canvas()->width(); ++x)
                if (engine.canvas()->getPixel32(x, y) >> 24) return false;
        return true;
    }

    ParticleEngine engine{100, 80};
    std::vector<double> script;
    size_t next = 0;
};

TEST_F(ParticleEngineTest, EmitterBudgetsAndRatesSpawnAndDropAsTheyShould) {
    struct Case {
        const char* name;
        int rate, budget;
        std::vector<unsigned> spawned; // particles after each step (they live on)
        size_t deadAfter;              // the step at whose end the emitter is gone
    } cases[] = {
        {"20 of 50", 20, 50, {20, 40, 50, 50}, 3}, {"budget 0 still spawns one", 1, 0, {1, 1}, 1},
        {"budget below 0 too", 5, -3, {1, 1}, 1},  {"rate 0 and budget 0", 0, 0, {0, 0}, 1},
        {"exactly spent", 10, 10, {10, 10}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEngine fresh(100, 80);
        fresh.random = engine.random;
        auto e = ParticleEmitter::create(fresh);
        e->spawnRate = c.rate;
        e->numParticles = c.budget;
        for (size_t step = 0; step < c.spawned.size(); ++step) {
            fresh.update();
            EXPECT_EQ(fresh.numParticles(), c.spawned[step]) << "step " << step + 1;
            EXPECT_EQ(fresh.emitters.empty(), step + 1 >= c.deadAfter) << "step " << step + 1;
        }
        EXPECT_TRUE(e->dead);
    }
}

TEST_F(ParticleEngineTest, AnEndlessEmitterMadeFiniteSpendsWhatIsLeftOfItsBudget) {
    auto e = ParticleEmitter::create(engine);
    e->infinite = true;
    e->spawnRate = 10;
    e->minLife = e->maxLife = 1000;
    for (int i = 0; i < 5; ++i) engine.update();
    EXPECT_EQ(e->numParticles, 40) << "an endless emitter spends nothing";
    engine.makeEmittersFinite();
    for (int step = 1; step <= 4; ++step) {
        engine.update();
        EXPECT_EQ(engine.emitters.empty(), step == 4) << step;
    }
    EXPECT_EQ(engine.numParticles(), 90u);
}

TEST_F(ParticleEngineTest, TheCapDropsTheOldestParticlesWhateverEmittedThem) {
    engine.maxParticles = 5;
    auto first = emitter(3, 3);
    auto second = emitter(4, 4);
    first->spawnAreaPosition = {10, 10};
    second->spawnAreaPosition = {20, 20};
    engine.update();
    ASSERT_EQ(engine.numParticles(), 5u);
    // Two of the first emitter's three went; its youngest and all of the second's stay.
    EXPECT_EQ(engine.particle(0).previousX, 10);
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(engine.particle(i).previousX, 20) << i;
}

TEST_F(ParticleEngineTest, ALifeOfLIsDrawnLMinusOneTimes) {
    for (int life : {1, 2, 10}) {
        SCOPED_TRACE(life);
        ParticleEngine fresh(100, 80);
        fresh.particlesGravityY = 0;
        fresh.random = engine.random;
        auto e = ParticleEmitter::create(fresh);
        e->particleStyle = std::make_shared<ParticleStyle>(fresh, 1, 0xFFFFFF, 0xFFFFFF);
        e->numParticles = 1;
        e->minLife = e->maxLife = life;
        e->setSpawnArea(SpawnAreaType::POINT, 50, 50);
        int drawn = 0;
        for (int step = 0; step < life + 2; ++step) {
            fresh.update();
            drawn += fresh.canvas()->getPixel32(50, 50) != 0;
        }
        EXPECT_EQ(drawn, life - 1);
        EXPECT_EQ(fresh.numParticles(), 0u);
    }
}

TEST_F(ParticleEngineTest, TheStepDampsAddsGravityAndJittersThePreviousPosition) {
    engine.particlesGravityX = 0.5;
    engine.particlesGravityY = 1;
    engine.addParticle(50, 40, 2, -1, 100, 0);
    engine.update();
    auto p = engine.particle(0);
    EXPECT_DOUBLE_EQ(p.x, 50 + 2 * 0.99 + 0.5);
    EXPECT_DOUBLE_EQ(p.y, 40 - 1 * 0.99 + 1);
    EXPECT_DOUBLE_EQ(p.previousX, 50);
    EXPECT_DOUBLE_EQ(p.previousY, 40);
    EXPECT_EQ(p.life, 99);

    // Jitter moves the previous position by u * 0.3 - 0.15 on each axis.
    engine.particlesFizzle = true;
    engine.particlesGravityX = engine.particlesGravityY = 0;
    answer({0.0, 1.0 - 1e-12});
    const double x = p.x, y = p.y;
    engine.update();
    p = engine.particle(0);
    EXPECT_DOUBLE_EQ(p.previousX, x - 0.15);
    EXPECT_NEAR(p.previousY, y + 0.15, 1e-9);
}

TEST_F(ParticleEngineTest, BoundsMirrorThePositionOnlyAndWithoutThemParticlesLeave) {
    // 3 pixels below the 80-pixel canvas after the step: put 3 above its bottom.
    engine.particlesGravityY = 0;
    engine.addParticle(50, 80, 0, 3 / 0.99, 100, 0);
    engine.update();
    auto p = engine.particle(0);
    EXPECT_DOUBLE_EQ(p.y, 77);
    EXPECT_DOUBLE_EQ(p.previousY, 80) << "the previous position stays";
    // The mirrored speed carries it back up.
    engine.update();
    EXPECT_LT(engine.particle(0).y, 77);

    ParticleEngine loose(100, 80);
    loose.particlesUseBounds = false;
    loose.particlesGravityY = 0;
    loose.random = engine.random;
    auto style = std::make_shared<ParticleStyle>(loose, 2, 0xFFFFFF, 0xFFFFFF);
    loose.addParticle(50, 80, 0, 3 / 0.99, 100, style->bitmapIndices[0]);
    loose.update();
    EXPECT_DOUBLE_EQ(loose.particle(0).y, 83);
    loose.update();
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(loose.canvas()->getPixel32(x, y), 0u) << x << "," << y;
    EXPECT_EQ(loose.numParticles(), 1u) << "off the canvas it still lives";
}

TEST_F(ParticleEngineTest, SpawnAreasPlaceTheirParticles) {
    auto e = ParticleEmitter::create(engine);
    e->setSpawnArea(SpawnAreaType::RECTANGLE, 10, 20, 30);
    EXPECT_EQ(e->spawnAreaHeight, 30) << "a width alone gives an area as high";
    e->setSpawnArea(SpawnAreaType::RECTANGLE, 10, 20);
    EXPECT_EQ(e->spawnAreaWidth, 0);
    EXPECT_EQ(e->spawnAreaHeight, 0);

    engine.particlesGravityY = 0;
    struct Case {
        int type;
        std::vector<double> draws; // speed x, speed y, the area's, life, picture
        double x, y;
    } cases[] = {
        {SpawnAreaType::POINT, {0.5, 0.5, 0.5, 0.5}, 10, 20},
        {SpawnAreaType::RECTANGLE, {0.5, 0.5, 0.25, 0.5, 0.5, 0.5}, 10 + 0.25 * 40, 20 + 0.5 * 30},
        // Angle a quarter turn: sin 1, cos 0; x radius 40 * 0.5.
        {SpawnAreaType::CIRCLE,
         {0.5, 0.5, 0.25, 0.5, 0.9, 0.5, 0.5},
         10 + 40 * 0.5,
         20 + std::cos(M_PI / 2) * 30 * 0.9},
        // The point nearer the left edge moves onto it (u < 0.5), y stays.
        {SpawnAreaType::BORDER, {0.5, 0.5, 0.2, 0.6, 0.1, 0.5, 0.5}, 10, 20 + 0.6 * 30},
        // u >= 0.5: y moves to the nearer horizontal edge, the bottom.
        {SpawnAreaType::BORDER, {0.5, 0.5, 0.2, 0.6, 0.7, 0.5, 0.5}, 10 + 0.2 * 40, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ParticleEngine fresh(100, 80);
        fresh.particlesGravityY = 0;
        fresh.random = engine.random;
        answer(c.draws);
        auto one = ParticleEmitter::create(fresh);
        one->numParticles = 1;
        one->setSpawnArea(c.type, 10, 20, 40, 30);
        fresh.update();
        // Speeds of 0 (u 0.5 with no spread): the first step does not move it.
        EXPECT_NEAR(fresh.particle(0).previousX, c.x, 1e-9);
        EXPECT_NEAR(fresh.particle(0).previousY, c.y, 1e-9);
    }
}

TEST_F(ParticleEngineTest, SpawnSpeedsScaleWithTheRecordedFrameRateWhichMustBePositive) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        GameValue rate;
        double scale;
    } cases[] = {{GameValue(30), 1},  {GameValue(60), 0.5}, {GameValue(15), 2},    {GameValue(0), 1},
                 {GameValue(-12), 1}, {GameValue(nan), 1},  {GameValue("fast"), 1}};
    for (const auto& c : cases) {
        GameState::set("orgFrameRate", c.rate);
        EXPECT_DOUBLE_EQ(ParticleEmitter::speedScale(), c.scale) << c.rate.toText();
    }
    // Speed x from the mean and the spread: 2 + 0.75 * 4 - 2 = 3, at 60 frames a second 1.5.
    GameState::set("orgFrameRate", 60);
    answer({0.75, 0.5, 0.5, 0.5});
    auto e = ParticleEmitter::create(engine);
    e->numParticles = 1;
    e->spawnSpeedX = 2;
    e->spawnSpeedXRandom = 4;
    engine.particlesGravityY = 0;
    engine.update();
    EXPECT_DOUBLE_EQ(engine.particle(0).x - engine.particle(0).previousX, 1.5 * 0.99);
}

TEST_F(ParticleEngineTest, StyleColoursStepTowardTheSecondColourWithoutReachingIt) {
    std::vector<int> reds;
    for (int i = 0; i < ParticleStyle::PARTICLE_VARIATIONS; ++i) {
        const uint32_t c = ParticleStyle::variation(0xFF0000, 0xBB0000, i);
        EXPECT_EQ(c & 0xFFFF, 0u);
        reds.push_back(int(c >> 16));
    }
    EXPECT_EQ(reds, (std::vector<int>{255, 248, 241, 234, 227, 221, 214, 207, 200, 193}));
    EXPECT_EQ(ParticleStyle::variation(0x766935, 0xFFFFFF, 9),
              0xF1F0EAu); // 118 + 137 * 0.9, 105 + 150 * 0.9, 53 + 202 * 0.9

    // The pictures: single opaque pixels for 1, antialiased circles of the colour otherwise.
    ParticleStyle dots(engine, 1, 0x123456, 0x123456);
    EXPECT_EQ(engine.numParticles(), 0u) << "a style makes pictures, no particles";
    ParticleStyle circles(engine, 5, 0x00FF00, 0x00FF00);
    answer({0.95});
    EXPECT_EQ(circles.nextParticle(), circles.bitmapIndices[9]);
    answer({0.0});
    EXPECT_EQ(dots.nextParticle(), dots.bitmapIndices[0]);
}

TEST_F(ParticleEngineTest, TheCanvasReportsOnlyWhatItsParticlesCoveredAndNothingWhenEmpty) {
    std::vector<Rect> changed;
    engine.canvas()->addChangeListener([&](const Rect& r) { changed.push_back(r); });
    engine.update();
    EXPECT_TRUE(changed.empty()) << "no particles: nothing is drawn or told";

    engine.particlesGravityY = 0;
    auto style = std::make_shared<ParticleStyle>(engine, 2, 0xFFFFFF, 0xFFFFFF);
    engine.addParticle(10.5, 20.5, 1, 0, 2, style->bitmapIndices[0]);
    engine.update();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (Rect{11, 20, 2, 2}));
    EXPECT_FALSE(canvasBlank());
    changed.clear();
    // Its last frame: the old rectangle is cleared and told, nothing new is drawn.
    engine.update();
    EXPECT_EQ(changed, (std::vector<Rect>{{11, 20, 2, 2}}));
    EXPECT_TRUE(canvasBlank());
    changed.clear();
    engine.update();
    EXPECT_TRUE(changed.empty());
}

} // namespace
} // namespace engine::effects
