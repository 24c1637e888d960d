#pragma once
// A scoped registration: it undoes what it registered (a listener, an action, a handler) when it
// is ended, replaced or destroyed, exactly once. An owner keeps one per registration in place of
// an id and a removal call of its own, so nothing it registered outlives it.
#include <functional>
#include <utility>

namespace runtime::core {

class Registration {
public:
    Registration() = default;
    // `undo` runs once: at end(), when another registration is assigned over this one, or at
    // destruction.
    explicit Registration(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~Registration() { end(); }
    Registration(Registration&& other) noexcept : undo_(std::exchange(other.undo_, nullptr)) {}
    Registration& operator=(Registration&& other) noexcept {
        if (this != &other) {
            end();
            undo_ = std::exchange(other.undo_, nullptr);
        }
        return *this;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    void end() {
        if (auto undo = std::exchange(undo_, nullptr)) undo();
    }
    // Whether it still has something to undo.
    bool active() const { return bool(undo_); }

private:
    std::function<void()> undo_;
};

} // namespace runtime::core
