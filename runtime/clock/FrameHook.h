#pragma once
// A per-frame callback that ends with its owner: stop() or the destructor removes it, from the
// loop it was added to only (a loop made afresh meanwhile, as tests do, is left alone).
#include <functional>
#include <memory>

namespace runtime::display {
class Stage;
}

namespace runtime::clock {

class FrameHook {
public:
    FrameHook() = default;
    ~FrameHook() { stop(); }
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

    // Runs `fn` every frame after "enterFrame", lower `order` first (see Loop::addFrameHook);
    // replaces a callback started before.
    void start(int order, std::function<void()> fn);
    void stop();
    bool active() const;

private:
    int id_ = 0;
    std::weak_ptr<display::Stage> loopStage_; // identifies the loop
};

} // namespace runtime::clock
