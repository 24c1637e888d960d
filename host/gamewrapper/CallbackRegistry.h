#pragma once
// The callbacks the host has handed to modules. A module holds a callback as a C function and a
// context; the context is a number standing for the callback here, so that a call that comes
// after the callback's owner is gone finds nothing instead of freed memory.
#include <cstdint>
#include <map>
#include <optional>

namespace host::gamewrapper {

template <class Callback>
class CallbackRegistry {
public:
    // The one registry of this kind of callback; never destroyed, as a module may call back
    // while statics go away at exit.
    static CallbackRegistry& instance() {
        static auto* registry = new CallbackRegistry();
        return *registry;
    }

    // The context that stands for `callback` until remove().
    void* add(Callback callback) {
        uint64_t id = next_++;
        live_.emplace(id, std::move(callback));
        return reinterpret_cast<void*>(uintptr_t(id));
    }
    void remove(void* context) { live_.erase(idOf(context)); }
    // A copy of the callback, which may end its own registration while it runs; none when gone.
    std::optional<Callback> find(void* context) const {
        auto it = live_.find(idOf(context));
        if (it == live_.end()) return std::nullopt;
        return it->second;
    }

private:
    static uint64_t idOf(void* context) { return uint64_t(reinterpret_cast<uintptr_t>(context)); }
    std::map<uint64_t, Callback> live_;
    uint64_t next_ = 1;
};

} // namespace host::gamewrapper
