#pragma once
// One animated change between a manager's before and after snapshots.
#include <string>

namespace engine::transitions {
class TransitionManager;
}

namespace engine::transitions::core {

class ITransition {
public:
    virtual ~ITransition() = default;
    // The transition's display name.
    virtual std::string name() const = 0;
    // The manager that plays it.
    virtual void setTransitionManager(TransitionManager* manager) = 0;
    // Starts: reads the manager's snapshots and time, builds and attaches the working pictures.
    virtual void run() = 0;
    // Draws one frame; when the time is up, detaches what run() attached and completes the
    // manager.
    virtual void update() = 0;
    // Ends a run that another transition interrupts: detaches what run() attached and releases
    // its effects, without completing.
    virtual void stop() = 0;
};

} // namespace engine::transitions::core
