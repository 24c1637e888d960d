#pragma once
// An emitter of a particle decoration: sits at a point, creates particles at a steady rate and
// changes them by its settings' actions each time it is advanced. Its random draws come from the
// stream "decorations", so a run with the same seed steps the same. Advancing allocates nothing
// once the particle list has reached its working size (reserved at construction).
#include "runtime/particles/EmitterSettings.h"
#include "runtime/particles/Particle.h"

#include <memory>
#include <vector>

namespace runtime::particles {

class Emitter {
public:
    explicit Emitter(EmitterSettings settings, double x = 0, double y = 0);

    void start() { running_ = true; }
    // Stops creating and changing particles; the live ones stay where they are.
    void stop() { running_ = false; }
    bool running() const { return running_; }
    // Advances the simulation by `seconds`: births of the period, then the actions.
    void update(double seconds);
    // Advances by `seconds` at once, in steps of `step` seconds (at most MAX_RUN_AHEAD_STEPS).
    static constexpr double MAX_RUN_AHEAD_STEPS = 100000;
    void runAhead(double seconds, double step = 1.0 / 30);

    double x() const { return x_; }
    double y() const { return y_; }
    void setPosition(double x, double y) {
        x_ = x;
        y_ = y;
    }
    const std::vector<Particle>& particles() const { return particles_; }
    const EmitterSettings& settings() const { return settings_; }

private:
    void birth();
    void act(Particle& p, double t);

    EmitterSettings settings_;
    double x_, y_;
    bool running_ = false;
    // Births owed but not made yet (a fraction of a particle).
    double owed_ = 0;
    std::vector<Particle> particles_;
};

using EmitterPtr = std::shared_ptr<Emitter>;

} // namespace runtime::particles
