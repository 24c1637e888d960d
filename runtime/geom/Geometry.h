/*
 * Computes with rectangles and 2D affine maps as plain values, with no shared state. A matrix maps
 * points, and through its four corners a rectangle, whose image is given as an upright bounding
 * box. In a product the right-hand map acts first, so a chain of nested maps is written outermost
 * first.
 */
#pragma once
// Points, rectangles and 2D affine matrices of the display tree.
#include <algorithm>
#include <cmath>

namespace runtime::geom {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    // Negated comparisons, so that a NaN size counts as empty, as a zero or negative one does.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Half-open containment: the right and bottom edges are outside.
    bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    // An empty side is ignored, so a union can be gathered starting from Rect{} without being
    // pulled toward the origin. {0,0,10,10} with {20,5,10,10} gives {0,0,30,15}.
    Rect united(const Rect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that only touch give Rect{}, not a strip of no width: {0,0,10,10} and
        // {10,0,5,5} have l = r = 10.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Builds scale, then rotation (degrees), then translation, the order of a display object.
    static Matrix compose(double x, double y, double sx, double sy, double rotationDeg) {
        // Skipping sin and cos keeps b and c exactly 0 for an unturned object.
        if (rotationDeg == 0) return {sx, 0, 0, sy, x, y};
        double r = rotationDeg * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    // this applied after `inner`: result(p) = this(inner(p)).
    Matrix operator*(const Matrix& inner) const {
        // The inner offset passes through this matrix too: scaling(2,2) * translation(3,0) has tx
        // 6, the reverse order has tx 3.
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool invertible() const { return a * d - b * c != 0; }
    Matrix inverted() const {
        double det = a * d - b * c;
        // A singular matrix gives all zeros, which sends every point to the origin; ask
        // invertible() first where that matters.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Bounding box of a transformed rectangle.
    Rect apply(const Rect& r) const {
        // Needed for negative sizes, which the minimum and maximum below would turn into a box of
        // positive size.
        if (r.isEmpty()) return {};
        Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}), apply(Point{r.x, r.bottom()}),
                      apply(Point{r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

} // namespace runtime::geom
