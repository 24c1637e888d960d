#pragma once
// One strip of a turning page and, through its child, the strips after it: a chain of hinged
// planes, each turning relative to the one before and painted with the side that faces the
// viewer. Page (vertical hinges) and PageV (horizontal hinges) differ only in their axis.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/Plane3D.h"

#include <memory>
#include <span>

namespace engine::transitions::pageTurn {

class PageStrip {
public:
    // A page has NUM_COLS + 1 strips covering half the picture.
    static constexpr int NUM_COLS = 5;
    enum class Side { None, Front, Back };

    virtual ~PageStrip() = default;

    // Takes the first angle (radians) off `angles`, none left counting as 0, turns this strip by
    // it relative to the strip before, paints the side facing the viewer when that changed, and
    // hands the rest to the child with this strip's absolute angle (degrees).
    void update(std::span<const double> angles, double parentAngle = 0);

    // The plane of this strip; the child's plane hangs from it.
    const std::shared_ptr<runtime::display::Plane3D>& plane() const { return plane_; }
    int index() const { return index_; }
    double step() const { return step_; }
    PageStrip* child() const { return child_.get(); }
    // The turn of this strip relative to the one before, degrees.
    virtual double rotation() const = 0;
    Side sideShown() const { return side_; }
    // How often the strip was painted.
    int paints() const { return paints_; }

protected:
    PageStrip(runtime::bitmap::BitmapDataPtr front, runtime::bitmap::BitmapDataPtr back, int index, double step);
    // Derived constructors make the child (index + 1, up to NUM_COLS) of their own kind.
    void adopt(std::unique_ptr<PageStrip> child);
    // Sets the turn for a profile angle (radians).
    virtual void turn(double angle) = 0;
    // What the strip shows of the picture on `side`.
    virtual runtime::display::Plane3D::Content paint(Side side) const = 0;

    runtime::bitmap::BitmapDataPtr front_, back_;
    int index_;
    double step_;
    std::shared_ptr<runtime::display::Plane3D> plane_;

private:
    std::unique_ptr<PageStrip> child_;
    Side side_ = Side::None;
    int paints_ = 0;
};

} // namespace engine::transitions::pageTurn
