#pragma once

#include <QtGlobal>

#include <cmath>

namespace QGVImpl {

// One vertex of a geometry. A missing ordinate is NaN: a vertex without x or y is no position at all.
struct Vertex
{
    double x = qQNaN();
    double y = qQNaN();
    double z = qQNaN();
    double m = qQNaN();

    // std::isnan rather than qIsNaN: this runs for every vertex, and qIsNaN is not inline.
    bool hasXY() const { return !std::isnan(x) && !std::isnan(y); }

    // Ordinate by ordinate, with two missing ordinates counting as equal.
    bool operator==(const Vertex &other) const
    {
        return same(x, other.x) && same(y, other.y) && same(z, other.z) && same(m, other.m);
    }
    bool operator!=(const Vertex &other) const { return !(*this == other); }

    static bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
};

} // namespace QGVImpl
