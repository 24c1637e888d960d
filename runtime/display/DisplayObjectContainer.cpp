#include "runtime/display/DisplayObjectContainer.h"

#include "runtime/core/Deferred.h"
#include "runtime/core/Guard.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace runtime::display {
namespace {
// Sends a non-bubbling stage event to an object and every descendant, parents first
// (`reach` sees each object just before its event).
void sendToSubtree(DisplayObject& o, const char* type, const std::function<void(const DisplayObject&)>& reach = {}) {
    if (reach) reach(o);
    events::Event e(type);
    o.dispatchEvent(e);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o)) {
        auto kids = c->children(); // listeners may change the children
        for (auto& k : kids)
            if (k->parent() == c) sendToSubtree(*k, type, reach);
    }
}
// Removals whose events are running, and objects whose leaving of the stage is being
// announced: a listener of those events that removes the object (again) must not start the
// same events over. Both are empty between removals, and never destroyed: the loop's stage
// may be emptied during static destruction.
std::vector<const DisplayObject*>& removing() {
    static auto* r = new std::vector<const DisplayObject*>();
    return *r;
}
std::vector<const DisplayObject*>& leavingStage() {
    static auto* l = new std::vector<const DisplayObject*>();
    return *l;
}
bool listed(const std::vector<const DisplayObject*>& list, const DisplayObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}
// Takes `objects` off `list` when the removal is over, also when a listener threw.
struct Unlist {
    std::vector<const DisplayObject*>& list;
    std::vector<const DisplayObject*> objects;
    ~Unlist() {
        for (auto* o : objects)
            if (auto it = std::find(list.begin(), list.end(), o); it != list.end()) list.erase(it);
    }
};
} // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) c->setParent(nullptr);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    size_t n = children_.size();
    if (child && child->parent() == this) n--;
    return addChildAt(std::move(child), n);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, size_t index) {
    if (!child) throw std::invalid_argument("addChild: the child is null");
    for (const DisplayObject* p = this; p; p = p->parent())
        if (p == child.get()) throw std::invalid_argument("addChild: a container cannot hold itself or an ancestor");
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    // Checked before the child leaves its old parent, so a bad index changes nothing.
    if (index > children_.size()) throw std::out_of_range("addChildAt: index beyond the number of children");
    if (child->parent()) child->parent()->removeChild(child.get());
    if (index > children_.size()) index = children_.size();
    attach(child, index);
    return child;
}

void DisplayObjectContainer::attach(const DisplayObjectPtr& child, size_t index) {
    children_.insert(children_.begin() + long(index), child);
    child->setParent(this);
    boundsChanged();
    child->invalidate();
    events::Event added(events::Event::ADDED, true);
    child->dispatchEvent(added);
    if (child->parent() == this && stage()) sendToSubtree(*child, events::Event::ADDED_TO_STAGE);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) throw std::invalid_argument("removeChild: the object is not a child of this container");
    return removeChildAt(size_t(i));
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(size_t index) {
    if (index >= children_.size()) throw std::out_of_range("removeChildAt: no child at that index");
    DisplayObjectPtr child = children_[index];
    // A listener of this very removal asks for it again: the events are under way, the
    // child just leaves now.
    if (!listed(removing(), child.get())) {
        removing().push_back(child.get());
        Unlist doneRemoving{removing(), {child.get()}};
        events::Event removed(events::Event::REMOVED, true);
        child->dispatchEvent(removed);
        if (stage() && !listed(leavingStage(), child.get())) {
            Unlist doneLeaving{leavingStage(), {}};
            sendToSubtree(*child, events::Event::REMOVED_FROM_STAGE, [&](const DisplayObject& d) {
                leavingStage().push_back(&d);
                doneLeaving.objects.push_back(&d);
            });
        }
    }
    // Listeners may have moved it meanwhile.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return child;
    child->invalidate();
    children_.erase(it);
    child->setParent(nullptr);
    child->damageQueued_ = false;
    boundsChanged();
    core::Deferred::keep(child);
    return child;
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) removeChildAt(children_.size() - 1);
}

void DisplayObjectContainer::removeDomainObjects(core::DomainId domain) {
    const std::vector<DisplayObjectPtr> snapshot = children_;
    for (const DisplayObjectPtr& child : snapshot) {
        if (child->parent() != this) continue;
        if (child->domain() == domain) {
            core::guarded("removal of an unloaded module's object", [&] { removeChild(child.get()); });
            core::Deferred::keep(child);
        } else if (auto* container = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            container->removeDomainObjects(domain);
        }
    }
}

const DisplayObjectPtr& DisplayObjectContainer::getChildAt(size_t index) const {
    if (index >= children_.size()) throw std::out_of_range("getChildAt: no child at that index");
    return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); i++)
        if (children_[i].get() == child) return int(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, size_t index) {
    int i = getChildIndex(child);
    if (i < 0) throw std::invalid_argument("setChildIndex: the object is not a child of this container");
    if (index >= children_.size()) throw std::out_of_range("setChildIndex: index beyond the children");
    if (size_t(i) == index) return;
    DisplayObjectPtr c = children_[size_t(i)];
    c->invalidate();
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin() + long(index), c);
}

bool DisplayObjectContainer::contains(const DisplayObject* d) const {
    for (const DisplayObject* p = d; p; p = p->parent())
        if (p == this) return true;
    return false;
}

Rect DisplayObjectContainer::localBounds() const {
    if (!boundsValid_) {
        Rect b = contentBounds(), p = b;
        for (auto& c : children_)
            if (c->visible()) {
                b = b.united(c->matrix().apply(c->localBounds()));
                p = p.united(c->matrix().apply(c->paintBounds()));
            }
        bounds_ = b;
        paintBounds_ = p;
        boundsValid_ = true;
    }
    if (clipRect()) return bounds_.intersected(*clipRect());
    return bounds_;
}

Rect DisplayObjectContainer::unfilteredPaintBounds() const {
    localBounds();
    if (clipRect()) return paintBounds_.intersected(*clipRect());
    return paintBounds_;
}

void DisplayObjectContainer::boundsChanged() {
    // A stale cache here means every cache above is stale too (computing a parent's bounds
    // validates its children first), so the walk can stop.
    if (!boundsValid_) return;
    boundsValid_ = false;
    DisplayObject::boundsChanged();
}

} // namespace runtime::display
