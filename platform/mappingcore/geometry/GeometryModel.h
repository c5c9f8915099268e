#pragma once

#include "CoreEnums.h"
#include "Vertex.h"

#include <QVector>

#include <atomic>

namespace QGVImpl {

// The core's plain value of a geometry: its kind, whether it carries z and m, and its vertices in parts.
// A point is one part of one vertex; an envelope one part of two, its lower and upper corner; a multipoint
// one part of all its points; a polyline one open run per part; a polygon one ring per part, each vertex
// once (the closing segment from the last vertex back to the first is implied). The geometry engine hands
// this form to GEOS and back.
//
// A point keeps its vertex beside the parts and makes them only when they are first asked for, so that the
// many points of a large answer cost no heap memory of their own. Models are values; like any Qt value, one
// object may be read by several threads at once, which includes that first making of its parts.
class GeometryModel
{
public:
    using Path = QVector<Vertex>;

    GeometryModel() = default;
    GeometryModel(const GeometryModel &other);
    GeometryModel(GeometryModel &&other) noexcept;
    GeometryModel &operator=(const GeometryModel &other);
    GeometryModel &operator=(GeometryModel &&other) noexcept;
    ~GeometryModel() = default;

    static GeometryModel point(const Vertex &vertex);
    // The corners are put in order, so that every minimum is at most its maximum; a z or m range needs both
    // of its bounds.
    static GeometryModel envelope(const Vertex &lower, const Vertex &upper);
    static GeometryModel multipoint(const Path &points, bool hasZ, bool hasM);
    static GeometryModel polyline(const QVector<Path> &parts, bool hasZ, bool hasM);
    // A ring given closed (its first vertex again at the end, maybe more than once) holds it once.
    static GeometryModel polygon(const QVector<Path> &rings, bool hasZ, bool hasM);

    Qelvo::TerrikRuntime::GeometryType type() const { return m_type; }
    bool hasZ() const { return m_hasZ; }
    bool hasM() const { return m_hasM; }
    const QVector<Path> &parts() const
    {
        if (m_pointOnly.load(std::memory_order_acquire))
            makePointParts();
        return m_parts;
    }

    // The first vertex of the first part; an empty vertex when there is none.
    Vertex firstVertex() const;
    int vertexCount() const;
    bool isEmpty() const;
    // 0 for points and multipoints, 1 for polylines, 2 for polygons and envelopes, -1 for no kind.
    int dimension() const;

    // The smallest and largest value of each ordinate over the vertices that have x and y; false when no
    // vertex has.
    bool bounds(Vertex *lower, Vertex *upper) const;

    // Same kind, same z and m flags, same parts and vertices.
    bool operator==(const GeometryModel &other) const;
    // As ==, but ordinates may differ by up to the tolerance.
    bool equalsWithTolerance(const GeometryModel &other, double tolerance) const;

    // A polygon's rings as the parts of a polyline, each closed by its first vertex again.
    GeometryModel polygonToPolyline() const;

    // True when some vertex carries the ordinate.
    static bool anyZ(const QVector<Path> &parts);
    static bool anyM(const QVector<Path> &parts);

private:
    GeometryModel(Qelvo::TerrikRuntime::GeometryType type, const QVector<Path> &parts, bool hasZ, bool hasM);
    void copyFrom(const GeometryModel &other);
    void makePointParts() const;

    Qelvo::TerrikRuntime::GeometryType m_type = Qelvo::TerrikRuntime::GeometryType::GeometryTypeUnknown;
    bool m_hasZ = false;
    bool m_hasM = false;
    // True while a point's parts are not made: its one vertex is then m_point alone.
    mutable std::atomic<bool> m_pointOnly { false };
    Vertex m_point;
    mutable QVector<Path> m_parts;
};

} // namespace QGVImpl
