/*
 * Holds the vertices of a geometry as parts in one normal form: envelope corners ordered, polygon
 * rings open, and z and m present only where the flags say so. The named constructors bring input
 * into that form, and the queries and comparisons rely on it. A point is kept as a single vertex,
 * and its parts are made only on request. The flag m_pointOnly says whether those parts exist yet;
 * it is atomic because a const model may be read by several threads, and code that reads the parts
 * directly must deal with points first.
 */
#include "GeometryModel.h"

#include <QMutex>
#include <QtMath>

#include <algorithm>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GeometryType;

namespace {

// A comparison with NaN is false, so a pair with a missing bound stays as it is.
void order(double &low, double &high)
{
    if (low > high)
        std::swap(low, high);
}

// A missing ordinate matches only another missing one, never a number. A difference of exactly the
// tolerance still counts as near.
bool near(double a, double b, double tolerance)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return qAbs(a - b) <= tolerance;
}

// NaN stands for no value yet: smaller(NaN, 4) and smaller(4, NaN) both give 4. A plain qMin()
// would not handle NaN dependably. larger() works the same way.
double smaller(double current, double value)
{
    if (std::isnan(value))
        return current;
    return std::isnan(current) ? value : qMin(current, value);
}

double larger(double current, double value)
{
    if (std::isnan(value))
        return current;
    return std::isnan(current) ? value : qMax(current, value);
}

} // namespace

GeometryModel::GeometryModel(GeometryType type, const QVector<Path> &parts, bool hasZ, bool hasM)
    : m_type(type)
    , m_hasZ(hasZ)
    , m_hasM(hasM)
    , m_parts(parts)
{
    // Vertices carry z and m only when the geometry has them, so that what is written is all there is.
    // Parts are only touched (and so copied) when they hold an ordinate to drop.
    if (hasZ && hasM)
        return;
    const auto stray = [hasZ, hasM](const Vertex &vertex) {
        return (!hasZ && !std::isnan(vertex.z)) || (!hasM && !std::isnan(vertex.m));
    };
    for (int p = 0; p < m_parts.size(); ++p) {
        const Path &part = m_parts.at(p);
        if (std::none_of(part.cbegin(), part.cend(), stray))
            continue;
        // The non-const access detaches the vector from the caller's, which stays unchanged. The
        // reference part may point to the old data from here on and must not be used again.
        for (Vertex &vertex : m_parts[p]) {
            if (!hasZ)
                vertex.z = qQNaN();
            if (!hasM)
                vertex.m = qQNaN();
        }
    }
}

GeometryModel::GeometryModel(const GeometryModel &other)
{
    copyFrom(other);
}

GeometryModel::GeometryModel(GeometryModel &&other) noexcept
    : m_type(other.m_type)
    , m_hasZ(other.m_hasZ)
    , m_hasM(other.m_hasM)
    , m_point(other.m_point)
{
    // Moving from a model takes it from its owner, which no other thread reads meanwhile.
    const bool pointOnly = other.m_pointOnly.load(std::memory_order_relaxed);
    // While the flag is set the other model has no parts yet; this one starts without any too and
    // can make them later from its own vertex.
    if (!pointOnly)
        m_parts = std::move(other.m_parts);
    m_pointOnly.store(pointOnly, std::memory_order_relaxed);
}

GeometryModel &GeometryModel::operator=(const GeometryModel &other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

GeometryModel &GeometryModel::operator=(GeometryModel &&other) noexcept
{
    if (this != &other) {
        m_type = other.m_type;
        m_hasZ = other.m_hasZ;
        m_hasM = other.m_hasM;
        m_point = other.m_point;
        const bool pointOnly = other.m_pointOnly.load(std::memory_order_relaxed);
        // Parts left from this model's former value must go, as they do not belong to the new
        // point.
        if (pointOnly)
            m_parts.clear();
        else
            m_parts = std::move(other.m_parts);
        m_pointOnly.store(pointOnly, std::memory_order_relaxed);
    }
    return *this;
}

void GeometryModel::copyFrom(const GeometryModel &other)
{
    m_type = other.m_type;
    m_hasZ = other.m_hasZ;
    m_hasM = other.m_hasM;
    m_point = other.m_point;
    // The other's parts may be made meanwhile by another thread; they are read only once published.
    const bool pointOnly = other.m_pointOnly.load(std::memory_order_acquire);
    // The acquire load pairs with the release in makePointParts(). A cleared flag means that the
    // parts are complete and may be copied; a set flag means that another thread may be writing
    // them, so they are not touched and the copy relies on the vertex alone.
    if (pointOnly)
        m_parts.clear();
    else
        m_parts = other.m_parts;
    m_pointOnly.store(pointOnly, std::memory_order_relaxed);
}

void GeometryModel::makePointParts() const
{
    // Rare (a point's parts are asked for once at most) and short, so one lock serves every model.
    static QBasicMutex lock;
    QMutexLocker locker(&lock);
    // Checked again under the lock, since two threads may both have found the flag set. The second
    // must not replace parts that the first has published and others may be reading.
    if (!m_pointOnly.load(std::memory_order_relaxed))
        return;
    m_parts = { { m_point } };
    // The flag is cleared last: a thread that sees it cleared must also see the filled parts.
    m_pointOnly.store(false, std::memory_order_release);
}

GeometryModel GeometryModel::point(const Vertex &vertex)
{
    GeometryModel model;
    model.m_type = GeometryType::GeometryTypePoint;
    model.m_hasZ = !std::isnan(vertex.z);
    model.m_hasM = !std::isnan(vertex.m);
    model.m_point = vertex;
    model.m_pointOnly.store(true, std::memory_order_relaxed);
    return model;
}

// Each ordinate is ordered by itself, so any two opposite corners will do: (5, 1) and (2, 8)
// become (2, 1) and (5, 8). The envelope has z only when both corners do; with one z bound alone,
// hasZ is false and the constructor drops that bound. The same holds for m.
GeometryModel GeometryModel::envelope(const Vertex &lower, const Vertex &upper)
{
    Vertex low = lower;
    Vertex high = upper;
    order(low.x, high.x);
    order(low.y, high.y);
    order(low.z, high.z);
    order(low.m, high.m);
    return GeometryModel(GeometryType::GeometryTypeEnvelope, { { low, high } },
        !std::isnan(low.z) && !std::isnan(high.z), !std::isnan(low.m) && !std::isnan(high.m));
}

GeometryModel GeometryModel::multipoint(const Path &points, bool hasZ, bool hasM)
{
    // There is one part even when there are no points, unlike a polyline, which may have no parts.
    return GeometryModel(GeometryType::GeometryTypeMultipoint, { points }, hasZ, hasM);
}

GeometryModel GeometryModel::polyline(const QVector<Path> &parts, bool hasZ, bool hasM)
{
    return GeometryModel(GeometryType::GeometryTypePolyline, parts, hasZ, hasM);
}

GeometryModel GeometryModel::polygon(const QVector<Path> &rings, bool hasZ, bool hasM)
{
    QVector<Path> open = rings;
    for (int r = 0; r < open.size(); ++r) {
        const Path &ring = open.at(r);
        int size = ring.size();
        // Strips every closing repeat, not just one: A B C A A becomes A B C. A ring of equal
        // vertices keeps one of them, as the size does not fall below 1.
        while (size > 1 && ring.at(size - 1) == ring.constFirst())
            --size;
        if (size != ring.size())
            open[r].resize(size);
    }
    return GeometryModel(GeometryType::GeometryTypePolygon, open, hasZ, hasM);
}

Vertex GeometryModel::firstVertex() const
{
    if (m_type == GeometryType::GeometryTypePoint)
        return m_point;
    if (m_parts.isEmpty() || m_parts.first().isEmpty())
        return Vertex();
    return m_parts.first().first();
}

int GeometryModel::vertexCount() const
{
    // A point counts as one vertex even without x and y, which is why isEmpty() tests its
    // coordinates instead of this count.
    if (m_type == GeometryType::GeometryTypePoint)
        return 1;
    int count = 0;
    for (const Path &part : m_parts)
        count += part.size();
    return count;
}

bool GeometryModel::isEmpty() const
{
    switch (m_type) {
    case GeometryType::GeometryTypePoint:
        return !firstVertex().hasXY();
    case GeometryType::GeometryTypeEnvelope:
        return m_parts.isEmpty() || m_parts.first().size() != 2 || !m_parts.first().at(0).hasXY()
            || !m_parts.first().at(1).hasXY();
    case GeometryType::GeometryTypeMultipoint:
    case GeometryType::GeometryTypePolyline:
    case GeometryType::GeometryTypePolygon:
        return vertexCount() == 0;
    case GeometryType::GeometryTypeUnknown:
        break;
    }
    return true;
}

int GeometryModel::dimension() const
{
    // The kind alone decides, not the content: an empty polygon or an envelope without width still
    // has dimension 2. An unknown kind gives -1.
    switch (m_type) {
    case GeometryType::GeometryTypePoint:
    case GeometryType::GeometryTypeMultipoint:
        return 0;
    case GeometryType::GeometryTypePolyline:
        return 1;
    case GeometryType::GeometryTypePolygon:
    case GeometryType::GeometryTypeEnvelope:
        return 2;
    case GeometryType::GeometryTypeUnknown:
        break;
    }
    return -1;
}

bool GeometryModel::bounds(Vertex *lower, Vertex *upper) const
{
    Vertex low;
    Vertex high;
    bool found = false;
    const auto grow = [&](const Vertex &vertex) {
        // A vertex without x or y is skipped whole, so its z and m do not widen the ranges either.
        // For the others a missing z is passed over: z values 3, NaN and 7 give 3 to 7.
        if (!vertex.hasXY())
            return;
        found = true;
        low.x = smaller(low.x, vertex.x);
        low.y = smaller(low.y, vertex.y);
        high.x = larger(high.x, vertex.x);
        high.y = larger(high.y, vertex.y);
        if (m_hasZ) {
            low.z = smaller(low.z, vertex.z);
            high.z = larger(high.z, vertex.z);
        }
        if (m_hasM) {
            low.m = smaller(low.m, vertex.m);
            high.m = larger(high.m, vertex.m);
        }
    };
    if (m_type == GeometryType::GeometryTypePoint) {
        grow(m_point);
    } else {
        for (const Path &part : m_parts) {
            for (const Vertex &vertex : part)
                grow(vertex);
        }
    }
    // Either pointer may be null when the caller needs just one corner or only the result.
    if (lower)
        *lower = low;
    if (upper)
        *upper = high;
    return found;
}

bool GeometryModel::operator==(const GeometryModel &other) const
{
    // Points are compared by their vertex, because one may have its parts made and the other not,
    // which would make equal points look different.
    if (m_type == GeometryType::GeometryTypePoint)
        return other.m_type == m_type && m_hasZ == other.m_hasZ && m_hasM == other.m_hasM
            && m_point == other.m_point;
    return m_type == other.m_type && m_hasZ == other.m_hasZ && m_hasM == other.m_hasM
        && m_parts == other.m_parts;
}

bool GeometryModel::equalsWithTolerance(const GeometryModel &other, double tolerance) const
{
    // Calling parts() here, rather than reading m_parts, makes the parts of two points before the
    // loop below reads m_parts directly. Without it the loop could find nothing to compare and
    // report different points as equal.
    if (m_type != other.m_type || m_hasZ != other.m_hasZ || m_hasM != other.m_hasM
        || parts().size() != other.parts().size())
        return false;
    for (int p = 0; p < m_parts.size(); ++p) {
        const Path &mine = m_parts.at(p);
        const Path &theirs = other.m_parts.at(p);
        if (mine.size() != theirs.size())
            return false;
        // Vertices are compared in order, so the same ring begun at another vertex is not equal.
        for (int v = 0; v < mine.size(); ++v) {
            const Vertex &a = mine.at(v);
            const Vertex &b = theirs.at(v);
            if (!near(a.x, b.x, tolerance) || !near(a.y, b.y, tolerance))
                return false;
            if (m_hasZ && !near(a.z, b.z, tolerance))
                return false;
            if (m_hasM && !near(a.m, b.m, tolerance))
                return false;
        }
    }
    return true;
}

GeometryModel GeometryModel::polygonToPolyline() const
{
    QVector<Path> parts = this->parts();
    for (Path &part : parts) {
        // Rings are stored open, so the first vertex is added again at the end: A B C becomes the
        // line A B C A. A ring of one vertex stays as it is.
        if (part.size() > 1 && part.first() != part.last())
            part.append(part.first());
    }
    return polyline(parts, m_hasZ, m_hasM);
}

// One vertex with z is enough, so true does not mean that all of them have it. anyM() does the
// same for m.
bool GeometryModel::anyZ(const QVector<Path> &parts)
{
    for (const Path &part : parts) {
        if (std::any_of(part.cbegin(), part.cend(), [](const Vertex &v) { return !std::isnan(v.z); }))
            return true;
    }
    return false;
}

bool GeometryModel::anyM(const QVector<Path> &parts)
{
    for (const Path &part : parts) {
        if (std::any_of(part.cbegin(), part.cend(), [](const Vertex &v) { return !std::isnan(v.m); }))
            return true;
    }
    return false;
}

} // namespace QGVImpl
