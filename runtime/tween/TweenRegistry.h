#pragma once
// The list of live tweens and their one per-frame update. The registry hooks itself into the
// current loop when the first tween is added, and drops every tween when that loop goes (a new
// loop is a new clock). Tweens that finish or are killed during an update are let go after it,
// so that a callback never outlives the function it runs in.
#include "runtime/core/Domain.h"

#include <functional>
#include <memory>
#include <vector>

namespace runtime::tween {

class Tween;
class TweenTarget;

class TweenRegistry {
public:
    // Frame hooks with a lower order run before the tweens.
    static constexpr int FRAME_HOOK_ORDER = 0;

    // Lives for the whole process: tweens let go of their targets even while statics go.
    static TweenRegistry& instance();

    void add(std::shared_ptr<Tween> tween);
    // Lets go of finished and killed tweens, unless an update is running (it does so after).
    void sweep();
    // Kills the active tweens for which `match` holds.
    void killWhere(const std::function<bool(const Tween&)>& match);
    // The live tweens in the order they were made (killed ones may still be among them).
    const std::vector<std::shared_ptr<Tween>>& tweens() const { return tweens_; }

    // Called when the loop that runs the update is destroyed.
    void loopGone();

private:
    TweenRegistry();
    void ensureHooked();
    void update();

    std::vector<std::shared_ptr<Tween>> tweens_;
    // Kept between frames so that an update allocates nothing.
    std::vector<std::shared_ptr<Tween>> spare_;
    bool hooked_ = false;
    int updating_ = 0;
};

} // namespace runtime::tween
