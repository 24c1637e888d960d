/*
 * Simulates the particles of one emitter. update() first runs act() on the particles already
 * there, then turns rate and time into births, and last erases those marked dead. runAhead()
 * repeats update() in fixed steps, so both do nothing until start() has been called.
 */
#include "runtime/particles/Emitter.h"

#include "runtime/core/Random.h"

#include <algorithm>
#include <cmath>

namespace runtime::particles {

namespace {

core::RandomStream& random() { return core::Random::stream("decorations"); }

// From the value at birth (energy 1) to the value at the end (energy 0).
double byEnergy(double birth, double end, double energy) { return end + (birth - end) * energy; }

} // namespace

Emitter::Emitter(EmitterSettings settings, double x, double y) : settings_(settings), x_(x), y_(y) {
    // birth() stops at the same limit, so the list does not reallocate later.
    particles_.reserve(settings_.maxParticles);
}

// The draws share one random stream, so changing their order or number changes what a given seed
// produces.
void Emitter::birth() {
    if (particles_.size() >= settings_.maxParticles) return;
    auto& rnd = random();
    Particle p;
    if (settings_.lifetime) p.lifetime = rnd.between(settings_.lifetime->low, settings_.lifetime->high);
    const geom::Point at = settings_.position.sample(rnd);
    p.x = x_ + at.x;
    p.y = y_ + at.y;
    const geom::Point v = settings_.velocity.sample(rnd);
    p.vx = v.x;
    p.vy = v.y;
    p.birthScale = p.scale = rnd.between(settings_.scale.low, settings_.scale.high);
    // Actions do not run on a particle in its birth step, so it takes their energy 1 values here:
    // the `low` ends and tintFrom.
    if (settings_.scaleChange) p.scale = settings_.scaleChange->low;
    if (settings_.fade) p.a = 255 * settings_.fade->low;
    if (settings_.tintFrom) {
        p.a = settings_.tintFrom->a;
        p.r = settings_.tintFrom->r;
        p.g = settings_.tintFrom->g;
        p.b = settings_.tintFrom->b;
    }
    if (settings_.rotateToDirection) p.rotation = std::atan2(p.vy, p.vx);
    particles_.push_back(p);
}

void Emitter::act(Particle& p, double t) {
    const EmitterSettings& s = settings_;
    if (s.age && s.lifetime) {
        p.age += t;
        if (p.age >= p.lifetime) {
            p.dead = true;
            return;
        }
        // Falls from 1 to 0: at age 1 of a lifetime of 4 it is 0.75.
        p.energy = 1 - p.age / p.lifetime;
    }
    if (s.move) {
        p.x += p.vx * t;
        p.y += p.vy * t;
    }
    if (s.linearDrag != 0) {
        // With a drag of 2 and t = 0.6 the factor would be -0.2; the floor of 0 stops the particle
        // instead of turning it back.
        const double f = std::max(0.0, 1 - s.linearDrag * t);
        p.vx *= f;
        p.vy *= f;
    }
    p.vx += s.acceleration.x * t;
    p.vy += s.acceleration.y * t;
    if (s.drift != 0) {
        auto& rnd = random();
        p.vx += rnd.between(-s.drift, s.drift) * t;
        p.vy += rnd.between(-s.drift, s.drift) * t;
    }
    // The edges count as inside. Testing for "not inside" also removes a particle whose position
    // is not a number.
    if (s.safeArea &&
        !(p.x >= s.safeArea->x && p.x <= s.safeArea->right() && p.y >= s.safeArea->y && p.y <= s.safeArea->bottom())) {
        p.dead = true;
        return;
    }
    // A fade from 1 to 0 at energy 0.25 gives 0.25, an opacity of 63.75.
    if (s.fade) p.a = 255 * byEnergy(s.fade->low, s.fade->high, p.energy);
    if (s.scaleChange) p.scale = byEnergy(s.scaleChange->low, s.scaleChange->high, p.energy);
    if (s.tintFrom && s.tintTo) {
        p.a = byEnergy(s.tintFrom->a, s.tintTo->a, p.energy);
        p.r = byEnergy(s.tintFrom->r, s.tintTo->r, p.energy);
        p.g = byEnergy(s.tintFrom->g, s.tintTo->g, p.energy);
        p.b = byEnergy(s.tintFrom->b, s.tintTo->b, p.energy);
    }
    if (s.rotateToDirection && (p.vx != 0 || p.vy != 0)) p.rotation = std::atan2(p.vy, p.vx);
}

void Emitter::update(double seconds) {
    if (!running_ || !(seconds > 0)) return;
    // The particles born before this period change first; those born in it start as born.
    const size_t older = particles_.size();
    for (size_t i = 0; i < older; i++) act(particles_[i], seconds);
    // A rate of 50 over 0.03 s owes 1.5: one birth now, 0.5 carried over. Births refused at the
    // limit are still paid off, so no burst follows when room appears.
    owed_ += settings_.rate * seconds;
    while (owed_ >= 1) {
        owed_ -= 1;
        birth();
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.dead; }),
                     particles_.end());
}

void Emitter::runAhead(double seconds, double step) {
    if (!(step > 0) || !(seconds > 0)) return;
    // 10 s in steps of 1/30 s make 300 updates.
    const double steps = std::min(std::round(seconds / step), MAX_RUN_AHEAD_STEPS);
    for (double i = 0; i < steps; i++) update(step);
}

} // namespace runtime::particles
