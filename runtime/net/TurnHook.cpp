#include "runtime/net/TurnHook.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Domain.h"

namespace runtime::net {

struct TurnHook::State {
    std::function<bool()> work;
    bool ownerAlive = true;
    int id = 0;
    // Alive while the loop holds the hook (the loop owns the other end).
    std::weak_ptr<void> inLoop;
};

TurnHook::TurnHook(std::function<bool()> work) : state_(std::make_shared<State>()) { state_->work = std::move(work); }

TurnHook::~TurnHook() { state_->ownerAlive = false; }

bool TurnHook::installed() const { return !state_->inLoop.expired(); }

void TurnHook::start() {
    if (installed()) return;
    auto life = std::make_shared<int>(0);
    state_->inLoop = life;
    // The hook belongs to the runtime, not to whichever module's call installed it.
    core::Domain::Scope scope(core::HOST_DOMAIN);
    auto& loop = clock::Loop::instance();
    state_->id = loop.addTurnHook([s = state_, life] {
        auto leave = [&] {
            clock::Loop::instance().removeTurnHook(s->id);
            s->inLoop.reset();
        };
        if (!s->ownerAlive) return leave();
        const bool more = s->work();
        // The work may have destroyed the owner.
        if (!s->ownerAlive || !more) leave();
    });
}

} // namespace runtime::net
