#pragma once
// A flat picture in 3D: a node of the small plane tree that a Layer3D shows under its
// perspective. Each plane has its own place and turn relative to the plane that holds it, so a
// chain of planes hinges like the strips of a page; a plane holds its children by ownership and
// they draw after it (over it), in order, with no depth sorting and no culling: a plane turned
// past 90 degrees shows its picture mirrored.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/geom/Angle.h"
#include "runtime/geom/Geometry.h"
#include "runtime/geom/Matrix3D.h"

#include <memory>
#include <vector>

namespace runtime::display {

class Layer3D;

class Plane3D {
public:
    // What the plane shows: a `width` x `height` rectangle from its origin, whose points take
    // the picture's colour at `toPicture`(point).
    struct Content {
        bitmap::BitmapDataPtr picture;
        double width = 0, height = 0;
        geom::Matrix toPicture;
        bool smoothing = false;
    };

    Plane3D() = default;
    ~Plane3D();
    Plane3D(const Plane3D&) = delete;
    Plane3D& operator=(const Plane3D&) = delete;

    double x() const { return x_; }
    double y() const { return y_; }
    double z() const { return z_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    // Right-hand turns about the plane's own axes through its origin.
    geom::Angle rotationX() const { return geom::degrees(rotationX_); }
    geom::Angle rotationY() const { return geom::degrees(rotationY_); }
    void setX(double v);
    void setY(double v);
    void setZ(double v);
    void setPosition(double x, double y) { setX(x), setY(y); }
    void setScaleX(double v);
    void setScaleY(double v);
    void setRotationX(geom::Angle angle);
    void setRotationY(geom::Angle angle);

    const Content& content() const { return content_; }
    void setContent(Content content);
    void clearContent() { setContent({}); }

    // A plane already held elsewhere moves here. Throws std::invalid_argument for null, this
    // plane or one of its holders.
    void addChild(std::shared_ptr<Plane3D> child);
    // Nothing when `child` is not a child of this plane.
    void removeChild(const Plane3D* child);
    const std::vector<std::shared_ptr<Plane3D>>& children() const { return children_; }
    Plane3D* parent() const { return parent_; }

    // Own coordinates into the holder's: scaled, turned about x, then about y, then moved.
    geom::Matrix3D matrix() const;

private:
    friend class Layer3D;
    // The layer showing the tree this plane belongs to (through its topmost holder).
    Layer3D* layer() const;
    void willChange() const;
    void changed() const;
    template <typename T>
    void set(T& field, T v);

    double x_ = 0, y_ = 0, z_ = 0, scaleX_ = 1, scaleY_ = 1, rotationX_ = 0, rotationY_ = 0;
    Content content_;
    std::vector<std::shared_ptr<Plane3D>> children_;
    Plane3D* parent_ = nullptr;
    Layer3D* layer_ = nullptr; // set on the root of a shown tree only
};

} // namespace runtime::display
