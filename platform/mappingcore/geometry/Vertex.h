#pragma once

#include <QtGlobal>

namespace QGVImpl {

// One vertex of a geometry. A missing ordinate is NaN: a vertex without x or y is no position at all.
struct Vertex
{
    double x = qQNaN();
    double y = qQNaN();
    double z = qQNaN();
    double m = qQNaN();

    bool hasXY() const { return !qIsNaN(x) && !qIsNaN(y); }

    // Ordinate by ordinate, with two missing ordinates counting as equal.
    bool operator==(const Vertex &other) const
    {
        return same(x, other.x) && same(y, other.y) && same(z, other.z) && same(m, other.m);
    }
    bool operator!=(const Vertex &other) const { return !(*this == other); }

    static bool same(double a, double b) { return a == b || (qIsNaN(a) && qIsNaN(b)); }
};

} // namespace QGVImpl
