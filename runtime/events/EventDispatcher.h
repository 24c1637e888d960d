#pragma once
// Hand-written: the event model of the display tree (capture, target and bubble phases,
// priorities, removal during dispatch), which no packaged library provides in this form.
#include "runtime/core/Domain.h"
#include "runtime/core/Registration.h"
#include "runtime/events/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runtime::events {

using ListenerId = uint64_t;
using Listener = std::function<void(Event&)>;

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Higher priority runs first; equal priorities run in the order they were added.
    ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false, int priority = 0);
    // The same listener, removed when the returned registration ends (or this dispatcher goes).
    [[nodiscard]] core::Registration listen(const std::string& type, Listener listener, bool useCapture = false,
                                            int priority = 0);
    void removeEventListener(ListenerId id);
    void removeEventListeners(const std::string& type);
    bool hasEventListener(const std::string& type) const;

    // Sends the event through its path (capture listeners of the ancestors from the root down,
    // the target's other listeners, then bubbling up when the event bubbles). Returns false
    // when a listener stopped it.
    bool dispatchEvent(Event& event);

    // Sends an event to every dispatcher listening for `type` (used for frame events), each as
    // an event of its own: an error in one listener does not stop the others.
    static void broadcast(const std::string& type);

    static size_t liveCount();

protected:
    // The next dispatcher up the propagation path (a display object's parent).
    virtual EventDispatcher* eventParent() const { return nullptr; }

private:
    struct Entry {
        ListenerId id;
        std::string type;
        bool capture;
        int priority;
        Listener fn;
        core::DomainId domain;
        bool removed = false;
        // The dispatcher that lists it; cleared when that dispatcher goes.
        EventDispatcher* owner = nullptr;
    };
    std::shared_ptr<Entry> addEntry(const std::string& type, Listener listener, bool useCapture, int priority);
    void callListeners(Event& event, bool capturePhase);
    void removeDomain(core::DomainId domain);
    static void installUnloadHook();

    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace runtime::events
