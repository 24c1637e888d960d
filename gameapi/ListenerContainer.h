#pragma once
// One listener that was registered through the game's host interface, so that the interface
// can remove all of them when the host disposes it.
#include "runtime/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace gameapi {

class PLGameAPI;

// A listener's identity is this pointer: the same function object registered twice is one
// listener.
using ApiListener = std::shared_ptr<const runtime::events::Listener>;

class ListenerContainer {
public:
    ListenerContainer(PLGameAPI* target, std::string type, ApiListener listener, bool useCapture)
        : type_(std::move(type)), listener_(std::move(listener)), useCapture_(useCapture), target_(target) {}

    bool equals(const std::string& type, const ApiListener& listener, bool useCapture) const;
    // Takes the listener off the interface's dispatcher (when it still has one of that type),
    // then clears the record.
    void dispose();

    const std::string& type() const { return type_; }
    const ApiListener& listener() const { return listener_; }
    bool useCapture() const { return useCapture_; }
    PLGameAPI* target() const { return target_; }

private:
    std::string type_;
    ApiListener listener_;
    bool useCapture_;
    PLGameAPI* target_;
};

} // namespace gameapi
