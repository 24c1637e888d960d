#pragma once
// A loop turn hook that runs an owner's work while the owner has some: `start` installs it
// (once), the work answers whether more is left, and the hook takes itself out when nothing
// is left or its owner is gone. It never removes a hook by an id of a loop that was replaced
// meanwhile, and it is installed again when the loop it was in went away.
#include <functional>
#include <memory>

namespace runtime::net {

class TurnHook {
public:
    // `work` runs once per turn of the loop while installed; it returns true while work is left.
    explicit TurnHook(std::function<bool()> work);
    ~TurnHook();
    TurnHook(const TurnHook&) = delete;
    TurnHook& operator=(const TurnHook&) = delete;

    void start();
    bool installed() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace runtime::net
