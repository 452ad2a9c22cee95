/*
 * Builds, chains, inverts and applies 2-D affine transforms, held as six plain doubles that start
 * as the identity. A parent's matrix goes on the left of its child's in a product, so points pass
 * from child to parent coordinates; the inverse takes them back.
 */
#pragma once

#include <cmath>

#include "runtime/movie/movie.h"

namespace reel {

// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const Matrix&) const = default;

    // Scales first, then rotates, then moves: with scaleX 2 and 90 degrees, (1, 0) lands at (x, y
    // + 2).
    static Matrix compose(double x, double y, double scaleX, double scaleY, double degrees) {
        double r = degrees * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }

    // this * m: apply m first, then this.
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }

    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }

    bool invert(Matrix& out) const {
        double det = a * d - b * c;
        // Zero scale on either axis flattens the plane, so no inverse exists; `out` then stays
        // untouched.
        if (std::abs(det) < 1e-12) {
            return false;
        }
        out = {
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
        return true;
    }

    // Axis-aligned bounds of `r` after this transform.
    Rect map(const Rect& r) const {
        // Rotation can make any corner the extreme, so all four are mapped: {0, 0, 10, 4} turned
        // 90 degrees gives about {-4, 0, 4, 10}.
        double xs[4], ys[4];
        apply(r.x, r.y, xs[0], ys[0]);
        apply(r.x + r.width, r.y, xs[1], ys[1]);
        apply(r.x, r.y + r.height, xs[2], ys[2]);
        apply(r.x + r.width, r.y + r.height, xs[3], ys[3]);
        double x0 = xs[0], x1 = xs[0], y0 = ys[0], y1 = ys[0];
        for (int i = 1; i < 4; ++i) {
            x0 = std::fmin(x0, xs[i]);
            x1 = std::fmax(x1, xs[i]);
            y0 = std::fmin(y0, ys[i]);
            y1 = std::fmax(y1, ys[i]);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace reel
