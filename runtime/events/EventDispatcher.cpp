#include "runtime/events/EventDispatcher.h"

#include "runtime/core/Guard.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace runtime::events {
namespace {
std::unordered_set<EventDispatcher*>& alive() {
    // Never destroyed: objects that outlive static destruction (the loop's stage) still
    // unregister here on their way out.
    static auto* s = new std::unordered_set<EventDispatcher*>();
    return *s;
}
// Dispatchers in the order they started listening to a broadcast type.
struct BroadcastList {
    std::string type;
    std::vector<EventDispatcher*> members;
};
// Left undestroyed like the set above, because the destructor of a dispatcher walks it.
std::vector<BroadcastList>& broadcasts() {
    static auto* b = new std::vector<BroadcastList>();
    return *b;
}
bool isBroadcastType(const std::string& type) {
    return type == Event::ENTER_FRAME || type == Event::ACTIVATE || type == Event::DEACTIVATE;
}
// The pointer holds only until another type is added, as that may move the lists. Types are
// created only for the broadcast names, so the linear search covers three entries at most.
std::vector<EventDispatcher*>* broadcastMembers(const std::string& type, bool create) {
    for (auto& b : broadcasts())
        if (b.type == type) return &b.members;
    if (!create) return nullptr;
    broadcasts().push_back({type, {}});
    return &broadcasts().back().members;
}
// Shared by all dispatchers, so an id given out by one does not match a listener of another.
ListenerId nextId = 1;

// Snapshots of listener lists, reused from event to event so that dispatching allocates
// nothing once the buffers have grown. Nested dispatches take the next level; a deque keeps
// the outer levels in place while a new one is added.
template <class T>
class ScratchLists {
public:
    // Gives its level back at the end of the scope, also when a listener throws. clear() drops the
    // entries but keeps the buffer's capacity for the next event.
    class Lease {
    public:
        Lease(ScratchLists& owner, std::vector<T>& list) : owner_(owner), list_(list) {}
        ~Lease() {
            list_.clear();
            owner_.depth_--;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& list() { return list_; }

    private:
        ScratchLists& owner_;
        std::vector<T>& list_;
    };
    Lease take() {
        // An event sent from inside a listener finds depth 1 and takes the second level, leaving
        // the outer snapshot untouched.
        if (depth_ == levels_.size()) levels_.emplace_back();
        return Lease(*this, levels_[depth_++]);
    }

private:
    std::deque<std::vector<T>> levels_;
    size_t depth_ = 0;
};
} // namespace

EventDispatcher::EventDispatcher() {
    installUnloadHook();
    alive().insert(this);
}

EventDispatcher::~EventDispatcher() {
    // Registrations that outlive this dispatcher find no owner to remove their entry from.
    for (auto& e : entries_) e->owner = nullptr;
    alive().erase(this);
    for (auto& b : broadcasts()) std::erase(b.members, this);
}

void EventDispatcher::installUnloadHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    core::Domain::addUnloadHook([](core::DomainId d) {
        std::vector<EventDispatcher*> all(alive().begin(), alive().end());
        for (auto* p : all)
            if (alive().count(p)) p->removeDomain(d);
    });
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                             int priority) {
    return addEntry(type, std::move(listener), useCapture, priority)->id;
}

std::shared_ptr<EventDispatcher::Entry> EventDispatcher::addEntry(const std::string& type, Listener listener,
                                                                  bool useCapture, int priority) {
    auto e = std::make_shared<Entry>(
        Entry{nextId++, type, useCapture, priority, std::move(listener), core::Domain::current(), false, this});
    auto pos = std::find_if(entries_.begin(), entries_.end(), [&](auto& x) { return x->priority < priority; });
    entries_.insert(pos, e);
    if (isBroadcastType(type)) {
        auto* members = broadcastMembers(type, true);
        if (std::find(members->begin(), members->end(), this) == members->end()) members->push_back(this);
    }
    return e;
}

core::Registration EventDispatcher::listen(const std::string& type, Listener listener, bool useCapture, int priority) {
    // The entry, not the dispatcher, is what the registration watches: it works for a
    // dispatcher that no shared pointer owns yet (a constructor listening to its own events).
    std::weak_ptr<Entry> entry = addEntry(type, std::move(listener), useCapture, priority);
    return core::Registration([entry] {
        if (auto e = entry.lock(); e && !e->removed && e->owner) e->owner->removeEventListener(e->id);
    });
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->id != id) continue;
        (*it)->removed = true;
        // Copied first, because the erase may destroy the entry. An entry that lives on in a
        // running snapshot is skipped through its removed flag.
        std::string type = (*it)->type;
        entries_.erase(it);
        // The dispatcher stays in the broadcast list until its last listener for the type is gone.
        if (isBroadcastType(type) && !hasEventListener(type))
            if (auto* m = broadcastMembers(type, false)) std::erase(*m, this);
        return;
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    // Marked before they are erased, so that a dispatch already under way does not call them.
    for (auto& e : entries_)
        if (e->type == type) e->removed = true;
    std::erase_if(entries_, [&](auto& e) { return e->type == type; });
    if (isBroadcastType(type))
        if (auto* m = broadcastMembers(type, false)) std::erase(*m, this);
}

void EventDispatcher::removeDomain(core::DomainId domain) {
    std::vector<ListenerId> ids;
    for (auto& e : entries_)
        if (e->domain == domain) ids.push_back(e->id);
    for (auto id : ids) removeEventListener(id);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->type == type; });
}

void EventDispatcher::callListeners(Event& event, bool capturePhase) {
    // Never destroyed: dispatches may still run during static destruction.
    static auto* scratch = new ScratchLists<std::shared_ptr<Entry>>();
    auto lease = scratch->take();
    auto& snapshot = lease.list();
    for (auto& e : entries_)
        if (e->type == event.type() && e->capture == capturePhase) snapshot.push_back(e);
    if (snapshot.empty()) return;
    event.currentTarget_ = this;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        core::Domain::Scope scope(e->domain);
        e->fn(event);
        if (event.stoppedNow_) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    event.stopped_ = event.stoppedNow_ = false;
    // Keep every dispatcher on the path alive until the event is done with it.
    std::vector<std::shared_ptr<EventDispatcher>> keep;
    std::vector<EventDispatcher*> path; // parents, nearest first
    // The path is fixed before any listener runs, so moving the target in the tree midway does not
    // change who gets the event.
    for (auto* p = eventParent(); p; p = p->eventParent()) path.push_back(p);
    // A dispatcher not owned by a shared_ptr yields nothing here and is not kept alive; its owner
    // must see to that.
    if (auto self = weak_from_this().lock()) keep.push_back(self);
    for (auto* p : path)
        if (auto s = p->weak_from_this().lock()) keep.push_back(s);

    event.phase_ = EventPhase::Capturing;
    // The path is nearest first, so the reverse walk starts at the root.
    for (auto it = path.rbegin(); it != path.rend() && !event.stopped_; ++it) (*it)->callListeners(event, true);
    if (!event.stopped_) {
        // Capture listeners listen to the capture phase only; the target runs its others.
        event.phase_ = EventPhase::AtTarget;
        callListeners(event, false);
    }
    if (event.bubbles()) {
        event.phase_ = EventPhase::Bubbling;
        for (auto* p : path) {
            if (event.stopped_) break;
            p->callListeners(event, false);
        }
    }
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    // False means that a listener stopped the event.
    return !event.stopped_;
}

void EventDispatcher::broadcast(const std::string& type) {
    auto* members = broadcastMembers(type, false);
    if (!members || members->empty()) return;
    static auto* scratch = new ScratchLists<EventDispatcher*>();
    auto lease = scratch->take();
    auto& snapshot = lease.list();
    // Copied because listeners may join, leave or destroy members during the broadcast.
    snapshot.assign(members->begin(), members->end());
    for (auto* d : snapshot) {
        // The pointer may dangle by now, so it is looked up by value before anything is read
        // through it.
        if (!alive().count(d)) continue;
        auto keep = d->weak_from_this().lock();
        // Broadcast events go to each listener's own dispatcher only: no capture, no bubbling.
        Event e(type);
        // The event is new for each dispatcher, so a stop in one does not keep it from the next.
        e.target_ = d;
        e.phase_ = EventPhase::AtTarget;
        core::guarded(type, [&] { d->callListeners(e, false); });
    }
}

size_t EventDispatcher::liveCount() { return alive().size(); }

} // namespace runtime::events
