#pragma once
#include "runtime/display/DisplayObject.h"

#include <vector>

namespace runtime::display {

// A display object with children, drawn in order (the last on top). Owns its children.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    bool isInteractive() const override { return true; }
    // Whether the children take pointer events (off: this object takes them in their place).
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    // A child already elsewhere is moved here. Throws std::invalid_argument for null, self or
    // an ancestor of this container.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, size_t index);
    // Throws std::invalid_argument when `child` is not a child of this container.
    DisplayObjectPtr removeChild(const DisplayObject* child);
    DisplayObjectPtr removeChildAt(size_t index);
    void removeChildren();
    // Takes every descendant that `domain` made out of the tree, wherever it sits (the domain
    // unloads); each removal is an event of its own.
    void removeDomainObjects(core::DomainId domain);

    size_t numChildren() const { return children_.size(); }
    const DisplayObjectPtr& getChildAt(size_t index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    // -1 when not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, size_t index);
    bool contains(const DisplayObject* descendant) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    Rect localBounds() const override;

protected:
    void boundsChanged() override;
    Rect unfilteredPaintBounds() const override;

private:
    friend class DisplayObject;
    void attach(const DisplayObjectPtr& child, size_t index);
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
    mutable bool boundsValid_ = false;
    mutable Rect bounds_;
    // Bounds with the reach of the children's filters, kept and dropped with bounds_.
    mutable Rect paintBounds_;
};

} // namespace runtime::display
