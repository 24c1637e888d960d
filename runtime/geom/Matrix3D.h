#pragma once
// Affine transforms of 3D space (x right, y down, z away from the viewer), for the planes that
// transitions turn under a perspective projection.
#include <cmath>

namespace runtime::geom {

struct Point3D {
    double x = 0, y = 0, z = 0;
};

// Rows of a 3x4 matrix: p' = M * (x, y, z, 1).
struct Matrix3D {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    static Matrix3D translation(double x, double y, double z) {
        Matrix3D r;
        r.m[0][3] = x;
        r.m[1][3] = y;
        r.m[2][3] = z;
        return r;
    }
    static Matrix3D scaling(double sx, double sy, double sz = 1) {
        Matrix3D r;
        r.m[0][0] = sx;
        r.m[1][1] = sy;
        r.m[2][2] = sz;
        return r;
    }
    // Right-hand turns: a positive turn about x moves +y toward +z, about y moves +z toward +x.
    static Matrix3D rotationX(double degrees) {
        double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        Matrix3D r;
        r.m[1][1] = c;
        r.m[1][2] = -s;
        r.m[2][1] = s;
        r.m[2][2] = c;
        return r;
    }
    static Matrix3D rotationY(double degrees) {
        double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        Matrix3D r;
        r.m[0][0] = c;
        r.m[0][2] = s;
        r.m[2][0] = -s;
        r.m[2][2] = c;
        return r;
    }

    // this applied after `inner`.
    Matrix3D operator*(const Matrix3D& inner) const {
        Matrix3D r;
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 4; j++) {
                double v = m[i][0] * inner.m[0][j] + m[i][1] * inner.m[1][j] + m[i][2] * inner.m[2][j];
                r.m[i][j] = j == 3 ? v + m[i][3] : v;
            }
        }
        return r;
    }
    Point3D apply(Point3D p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
};

} // namespace runtime::geom
