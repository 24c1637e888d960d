#pragma once
// A signal carrying one value: listeners bound to it run, in the order they were bound, each
// time a value is dispatched. Listeners may unbind (themselves or others) while it runs.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace runtime::events {

template <class T>
class Signal {
public:
    using Listener = std::function<void(const T&)>;

    int add(Listener listener) {
        slots_.push_back({++next_, std::move(listener)});
        return next_;
    }
    void remove(int id) {
        std::erase_if(slots_, [&](const Slot& s) { return s.id == id; });
    }
    void removeAll() { slots_.clear(); }
    size_t numListeners() const { return slots_.size(); }

    void dispatch(const T& value) {
        const std::vector<Slot> snapshot = slots_;
        for (const Slot& s : snapshot)
            if (std::any_of(slots_.begin(), slots_.end(), [&](const Slot& x) { return x.id == s.id; })) s.fn(value);
    }

private:
    struct Slot {
        int id;
        Listener fn;
    };
    std::vector<Slot> slots_;
    int next_ = 0;
};

} // namespace runtime::events
