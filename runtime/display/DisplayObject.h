#pragma once
// Hand-written: the display tree (position, scale, rotation, opacity, visibility, masks and
// clip rectangles, bounds, coordinate conversion, damage tracking); no packaged library keeps
// a retained scene graph with these event semantics.
#include "runtime/bitmap/Drawable.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/filters/BitmapFilter.h"
#include "runtime/filters/ColorTransform.h"
#include "runtime/geom/Angle.h"
#include "runtime/geom/Geometry.h"
#include "runtime/tween/TweenTarget.h"

#include <cairo.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runtime::display {

class DisplayObjectContainer;
class FilterCache;
class LoaderInfo;
class Stage;
using geom::Matrix;
using geom::Point;
using geom::Rect;

class DisplayObject : public events::EventDispatcher, public tween::TweenTarget, public bitmap::Drawable {
public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    // Kept within (-180, 180] degrees.
    geom::Angle rotation() const { return geom::degrees(rotation_); }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    void setRotation(geom::Angle angle);
    void setAlpha(double v);
    void setVisible(bool v);

    // Size of the bounds in the parent's coordinates; setting it changes the scale.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // Pointer switch of this object (interactive objects only take pointer events when on).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    virtual bool isInteractive() const { return false; }

    // Clip in own coordinates; nothing outside it shows or takes the pointer.
    const std::optional<Rect>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rect> r);
    // Another display object whose drawn shape limits what of this one shows.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);

    // Filters drawn with the object and its children (drop shadow, glow), in order. Their result
    // is kept until the content changes; moving or fading the object does not recompute it.
    const std::vector<filters::BitmapFilterPtr>& filters() const { return filters_; }
    void setFilters(std::vector<filters::BitmapFilterPtr> list);
    // Applied to everything the object draws, after its filters.
    const filters::ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const filters::ColorTransform& t);

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;
    // The topmost ancestor (the stage when on it).
    const DisplayObject* root() const;
    core::DomainId domain() const { return domain_; }
    // The load record of the module that created this object (its address and progress).
    LoaderInfo* loaderInfo() const;

    Matrix matrix() const { return Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_); }
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Own drawing plus children, in own coordinates (clipped by the clip rectangle).
    virtual Rect localBounds() const;
    // Bounds in another object's coordinates (null: the stage's).
    Rect getBounds(const DisplayObject* targetSpace) const;
    // Bounds on the stage of what currently shows (empty when this or an ancestor is hidden).
    Rect visibleStageBounds() const;
    // What the object paints, in own coordinates: its bounds widened by the reach of its own
    // filters and those of its descendants.
    Rect paintBounds() const;

    // Whether a stage point lies on this object: its bounds, or its drawn shape with shapeFlag.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // Drawing of the object's own content in its coordinates (the context's matrix is set).
    virtual void renderContent(cairo_t* cr, double alpha) const;
    // Own content bounds (without children), own coordinates.
    virtual Rect contentBounds() const { return {}; }
    // A part of the own content, in own coordinates, that drawing at full opacity covers with
    // opaque pixels everywhere (empty: none). The stage does not fill its colour under it.
    virtual Rect opaqueContentBounds() const { return {}; }
    // Whether a point in own coordinates hits the own content.
    virtual bool hitTestContent(double lx, double ly) const;

    // Must be called before anything that changes how the object looks: records the area it
    // covered so the next render repaints it.
    void invalidate();
    // Like invalidate(), when only `area` of the own content (own coordinates) changes: only
    // that area repaints, unless the object's own filters spread it.
    void invalidateContent(const Rect& area);
    // Tells the object that its own content changed size (after the change).
    void contentBoundsChanged() { boundsChanged(); }

    // Draws the object and its children into a picture (see Renderer::drawInto).
    void drawInto(cairo_surface_t* target, const Matrix& matrix, bool smoothing, const Rect* clip) const override;

    bool getTweenProperty(std::string_view name, double& value) const override;
    bool setTweenProperty(std::string_view name, double value) override;

protected:
    events::EventDispatcher* eventParent() const override;
    // Called when bounds of this object or a descendant may have changed.
    virtual void boundsChanged();
    // paintBounds() without the reach of this object's own filters.
    virtual Rect unfilteredPaintBounds() const { return localBounds(); }

private:
    friend class DisplayObjectContainer;
    friend class Stage;
    friend class Renderer;
    friend class FilteredRenderer;
    void setParent(DisplayObjectContainer* p) { parent_ = p; }
    // A change of position, scale, rotation, opacity or visibility: the object's own kept
    // filter result stays, those of its ancestors (whose content it is) go stale.
    void invalidatePlacement();
    void invalidateArea();
    void markFilterResultsStale(DisplayObject* from);
    bool hasEffects() const { return !filters_.empty() || !colorTransform_.isIdentity(); }

    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool damageQueued_ = false;
    bool usedAsMask_ = false;
    std::optional<Rect> clipRect_;
    std::shared_ptr<DisplayObject> mask_;
    std::vector<filters::BitmapFilterPtr> filters_;
    filters::ColorTransform colorTransform_;
    mutable std::unique_ptr<FilterCache> filterCache_;
    DisplayObjectContainer* parent_ = nullptr;
    core::DomainId domain_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace runtime::display
