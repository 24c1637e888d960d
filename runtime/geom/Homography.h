#pragma once
// A projective map of the plane (3x3 matrix on homogeneous coordinates): how a flat picture
// turned in 3D lands on the screen under a perspective projection, and back.
#include "runtime/geom/Geometry.h"

#include <cmath>

namespace runtime::geom {

struct Homography {
    // (x', y', w') = m * (x, y, 1); the point is (x'/w', y'/w').
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Homography fromAffine(const Matrix& a) {
        Homography h;
        h.m[0][0] = a.a, h.m[0][1] = a.c, h.m[0][2] = a.tx;
        h.m[1][0] = a.b, h.m[1][1] = a.d, h.m[1][2] = a.ty;
        return h;
    }

    // this applied after `inner`.
    Homography operator*(const Homography& inner) const {
        Homography r;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                r.m[i][j] = m[i][0] * inner.m[0][j] + m[i][1] * inner.m[1][j] + m[i][2] * inner.m[2][j];
        return r;
    }
    // The homogeneous weight of a point (positive in front of the viewer).
    double weight(Point p) const { return m[2][0] * p.x + m[2][1] * p.y + m[2][2]; }
    Point apply(Point p) const {
        double w = weight(p);
        return {(m[0][0] * p.x + m[0][1] * p.y + m[0][2]) / w, (m[1][0] * p.x + m[1][1] * p.y + m[1][2]) / w};
    }
    double determinant() const {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }
    // The inverse up to a positive factor (a projective map does not change under scaling);
    // false when the map is singular (a plane seen edge-on).
    bool inverted(Homography& out) const {
        double det = determinant();
        if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
        double s = 1.0 / det;
        out.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * s;
        out.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * s;
        out.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * s;
        out.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * s;
        out.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * s;
        out.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * s;
        out.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * s;
        out.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * s;
        out.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * s;
        return true;
    }
};

} // namespace runtime::geom
