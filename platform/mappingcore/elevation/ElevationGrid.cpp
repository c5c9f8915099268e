/*
 * Answers height queries on a raster of one band. A grid is built from a raster's own placement or
 * from a tile's extent, and both ways end in place(), which checks the placement and derives the
 * inverse that turns map coordinates into cells. A query point is first projected into the grid's
 * spatial reference, then floored to one cell, with no blending between neighbours. Projection
 * operations are cached per thread, while pairs that need no projection are shared between threads
 * under a mutex. Outside points, no-data cells and failed projections all come back as NaN.
 */
#include "ElevationGrid.h"

#include "GdalAccess.h"
#include "ProjContext.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <mutex>

#include <cmath>

namespace QGVImpl {

namespace {

using SharedProjection = std::shared_ptr<PJ>;

ProjObject elevationCrsOf(const ElevationPoint &point)
{
    // A positive code wins over the text; a point with neither is read as EPSG:4326.
    if (point.code > 0)
        return ProjContext::crsFromCode(point.code);
    if (!point.wkt.isEmpty())
        return ProjContext::crsFromWkt(point.wkt);
    return ProjContext::crsFromCode(4326);
}

// The operations a thread used last, known by the identity of the texts they were asked with: a grid hands
// the same shared text on every query, so a point costs a few compares, not a hash of its well-known text.
struct RecentProjection
{
    int code = 0;
    QString wkt;
    QString targetWkt;
    SharedProjection operation;

    static bool same(const QString &a, const QString &b)
    {
        return a.size() == b.size() && (a.constData() == b.constData() || a == b);
    }
    bool matches(const ElevationPoint &point, const QString &target) const
    {
        // The target must be the same buffer, not just equal text; an equal copy elsewhere misses
        // here and is found by its key instead. The entry's own QString keeps that buffer alive,
        // so its address cannot be reused for another text. With a positive code the point's text
        // is ignored.
        return targetWkt.constData() == target.constData() && targetWkt.size() == target.size()
            && code == point.code && (code > 0 || same(wkt, point.wkt));
    }
};

QString projectionKey(const ElevationPoint &point, const QString &targetWkt)
{
    return (point.code > 0 ? QString::number(point.code) : point.wkt) + QLatin1Char('\n') + targetWkt;
}

// The pairs whose operation PROJ makes a no-op (one spatial reference, written two ways), for every thread: a
// thread that meets such a pair needs no PROJ objects of its own, and a point costs nothing. Never freed:
// workers may still ask while the program ends.
struct IdentityPairs
{
    std::mutex mutex;
    QSet<QString> keys;

    static IdentityPairs &instance()
    {
        // The language makes this first construction happen once even when several threads arrive
        // together.
        static auto *pairs = new IdentityPairs;
        return *pairs;
    }
    bool contains(const QString &key)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return keys.contains(key);
    }
    void insert(const QString &key)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // The pairs a program uses are few.
        if (keys.size() >= 64)
            keys.clear();
        keys.insert(key);
    }
};

bool isNoOperation(PJ *operation)
{
    const char *id = proj_pj_info(operation).id;
    return id && qstrcmp(id, "noop") == 0;
}

// PROJ reports a failed transformation as infinite coordinates, so this check also catches those.
// On false, x and y keep their old values.
bool keepFinite(double px, double py, double *x, double *y)
{
    if (!std::isfinite(px) || !std::isfinite(py))
        return false;
    *x = px;
    *y = py;
    return true;
}

} // namespace

// Looks from cheapest to dearest: this thread's recent no-op pairs, its recent operations, the
// shared no-op pairs, its keyed operations, and only then PROJ. Returns false when no operation
// exists or the result is not finite.
bool projectElevationPoint(const ElevationPoint &point, const QString &targetWkt, double *x, double *y)
{
    // The no-op pairs this thread met last: no PROJ context needed.
    thread_local std::array<RecentProjection, 4> s_recentIdentity;
    const auto identity
        = std::find_if(s_recentIdentity.begin(), s_recentIdentity.end(), [&](const RecentProjection &entry) {
              // Unfilled entries have an empty target and must not match.
              return entry.targetWkt.size() > 0 && entry.matches(point, targetWkt);
          });
    if (identity != s_recentIdentity.end()) {
        // Moves the hit to the front and keeps the others in order: a hit on C in A B C D gives C
        // A B D. The last entry is thus the least recently used.
        std::rotate(s_recentIdentity.begin(), identity, identity + 1);
        return keepFinite(point.x, point.y, x, y);
    }
    const auto rememberIdentity = [&] {
        // Brings the last entry to the front, where the next line overwrites it.
        std::rotate(s_recentIdentity.begin(), s_recentIdentity.end() - 1, s_recentIdentity.end());
        s_recentIdentity.front() = { point.code, point.code > 0 ? QString() : point.wkt, targetWkt, nullptr };
    };

    // The context first: thread-locals end in reverse order, so the kept operations end before it.
    PJ_CONTEXT *context = ProjContext::current();
    // Ownership is shared with s_recent, so clearing this map leaves the recent operations usable.
    thread_local QHash<QString, SharedProjection> s_operations;
    thread_local std::array<RecentProjection, 4> s_recent;
    SharedProjection operation;
    auto recent = std::find_if(s_recent.begin(), s_recent.end(), [&](const RecentProjection &entry) {
        return entry.targetWkt.size() > 0 && entry.matches(point, targetWkt);
    });
    if (recent != s_recent.end()) {
        operation = recent->operation;
        std::rotate(s_recent.begin(), recent, recent + 1);
    } else {
        const QString key = projectionKey(point, targetWkt);
        if (IdentityPairs::instance().contains(key)) {
            rememberIdentity();
            return keepFinite(point.x, point.y, x, y);
        }
        auto found = s_operations.constFind(key);
        if (found == s_operations.constEnd()) {
            const ProjObject source = elevationCrsOf(point);
            const ProjObject target = ProjContext::crsFromWkt(targetWkt);
            if (source && target) {
                const ProjObject raw(
                    proj_create_crs_to_crs_from_pj(context, source.get(), target.get(), nullptr, nullptr));
                // Normalizing fixes the axis order to x, then y. Without it EPSG:4326 would expect
                // latitude first, and points would be read with their axes swapped.
                if (PJ *normalized = raw ? proj_normalize_for_visualization(context, raw.get()) : nullptr)
                    operation = SharedProjection(normalized, ProjDeleter());
            }
            // A no-op is recorded only as a pair and never cached as an operation, so its PROJ
            // object is released on return.
            if (operation && isNoOperation(operation.get())) {
                IdentityPairs::instance().insert(key);
                rememberIdentity();
                return keepFinite(point.x, point.y, x, y);
            }
            // The pairs a program uses are few.
            if (s_operations.size() >= 64)
                s_operations.clear();
            // A null operation is stored too, so a pair PROJ cannot handle fails quickly next time
            // instead of being built again.
            s_operations.insert(key, operation);
        } else {
            operation = found.value();
        }
        std::rotate(s_recent.begin(), s_recent.end() - 1, s_recent.end());
        s_recent.front() = { point.code, point.code > 0 ? QString() : point.wkt, targetWkt, operation };
    }
    if (!operation)
        return false;
    // Height and time go in as zero, as only x and y are read back.
    PJ_COORD coordinate = proj_coord(point.x, point.y, 0, 0);
    coordinate = proj_trans(operation.get(), PJ_FWD, coordinate);
    return keepFinite(coordinate.xy.x, coordinate.xy.y, x, y);
}

// Takes the cells out of content by moving them, so the caller must not read that band afterwards,
// even when placing fails. A null result comes with a text in error, which must not be null.
std::shared_ptr<const ElevationGrid> ElevationGrid::fromRaster(RasterContent &content, QString *error)
{
    if (content.bands.size() != 1) {
        *error = QStringLiteral("it has %1 bands, not one band of heights").arg(content.bands.size());
        return nullptr;
    }
    if (content.wkt.isEmpty()) {
        *error = QStringLiteral("it has no spatial reference");
        return nullptr;
    }
    std::shared_ptr<ElevationGrid> grid(new ElevationGrid);
    grid->m_width = content.width;
    grid->m_height = content.height;
    grid->m_wkt = content.wkt;
    RasterBand &band = content.bands.first();
    grid->m_cells = std::move(band.cells);
    grid->m_hasNoData = band.hasNoData;
    grid->m_noData = band.noData;
    if (!grid->place(content.geoTransform, error))
        return nullptr;
    return grid;
}

std::shared_ptr<const ElevationGrid> ElevationGrid::fromTile(
    RasterContent &content, const std::array<double, 4> &extent, const QString &wkt, QString *error)
{
    if (content.bands.size() != 1) {
        *error = QStringLiteral("its tiles have %1 bands, not one band of heights").arg(content.bands.size());
        return nullptr;
    }
    // Checked before the cell sizes below divide by width and height.
    if (content.width <= 0 || content.height <= 0) {
        *error = QStringLiteral("its tile is empty");
        return nullptr;
    }
    std::shared_ptr<ElevationGrid> grid(new ElevationGrid);
    grid->m_width = content.width;
    grid->m_height = content.height;
    grid->m_wkt = wkt;
    RasterBand &band = content.bands.first();
    grid->m_cells = std::move(band.cells);
    grid->m_hasNoData = band.hasNoData;
    grid->m_noData = band.noData;
    // The extent is split evenly over the cells: from 0 to 512 with 256 columns, each is 2 wide.
    // The zero terms mean no rotation.
    const std::array<double, 6> transform { { extent[0], (extent[2] - extent[0]) / content.width, 0.0,
        extent[1], 0.0, (extent[3] - extent[1]) / content.height } };
    if (!grid->place(transform, error))
        return nullptr;
    return grid;
}

// Refuses a transform that cannot be inverted and a cell count other than width times height,
// which the lookups rely on for their indexes. The product is taken in 64 bits so it cannot
// overflow int.
bool ElevationGrid::place(const std::array<double, 6> &t, QString *error)
{
    const double determinant = t[1] * t[5] - t[2] * t[4];
    if (!std::isfinite(determinant) || std::abs(determinant) < 1e-300
        || m_cells.size() != qint64(m_width) * m_height) {
        *error = QStringLiteral("its placement cannot be used");
        return false;
    }
    m_geoTransform = t;
    // GDAL's inverse geotransform: pixel = i0 + x * i1 + y * i2, line = i3 + x * i4 + y * i5.
    m_inverse[1] = t[5] / determinant;
    m_inverse[2] = -t[2] / determinant;
    m_inverse[4] = -t[4] / determinant;
    m_inverse[5] = t[1] / determinant;
    m_inverse[0] = (t[2] * t[3] - t[0] * t[5]) / determinant;
    m_inverse[3] = (-t[1] * t[3] + t[0] * t[4]) / determinant;
    return true;
}

std::array<double, 4> ElevationGrid::extent() const
{
    const auto &t = m_geoTransform;
    double xMin = qInf(), yMin = qInf(), xMax = -qInf(), yMax = -qInf();
    // All four corners are needed, since a rotated grid can have its extremes at any of them and a
    // negative row step puts row 0 at the top.
    for (const auto &corner : { std::make_pair(0, 0), std::make_pair(m_width, 0), std::make_pair(0, m_height),
             std::make_pair(m_width, m_height) }) {
        const double x = t[0] + corner.first * t[1] + corner.second * t[2];
        const double y = t[3] + corner.first * t[4] + corner.second * t[5];
        xMin = qMin(xMin, x);
        yMin = qMin(yMin, y);
        xMax = qMax(xMax, x);
        yMax = qMax(yMax, y);
    }
    return { { xMin, yMin, xMax, yMax } };
}

double ElevationGrid::valueAt(double x, double y) const
{
    // Floor, not a cast: -0.5 must become -1 and fall outside, where a cast would give column 0.
    const double pixel = std::floor(m_inverse[0] + x * m_inverse[1] + y * m_inverse[2]);
    const double line = std::floor(m_inverse[3] + x * m_inverse[4] + y * m_inverse[5]);
    // Written as a negated test so that NaN coordinates, which fail every comparison, are rejected
    // too. The far edges count as outside.
    if (!(pixel >= 0 && pixel < m_width && line >= 0 && line < m_height))
        return qQNaN();
    const float value = m_cells.at(int(line) * m_width + int(pixel));
    // The first test is true only for NaN.
    if (value != value || (m_hasNoData && double(value) == m_noData))
        return qQNaN();
    return value;
}

// Finds the same cell as valueAt but does not look at its content, so a no-data cell still has an
// index. Outside the grid it is -1.
qint64 ElevationGrid::cellIndexAt(double x, double y) const
{
    const double pixel = std::floor(m_inverse[0] + x * m_inverse[1] + y * m_inverse[2]);
    const double line = std::floor(m_inverse[3] + x * m_inverse[4] + y * m_inverse[5]);
    if (!(pixel >= 0 && pixel < m_width && line >= 0 && line < m_height))
        return -1;
    return qint64(line) * m_width + qint64(pixel);
}

double ElevationGrid::cellSize() const
{
    const auto &t = m_geoTransform;
    // The lengths of one column step and one row step, whatever their sign or rotation; cells of
    // 10 by 5 give 5. The unit is that of the grid's spatial reference.
    return qMin(std::hypot(t[1], t[4]), std::hypot(t[2], t[5]));
}

double ElevationGrid::valueAt(const ElevationPoint &point) const
{
    double x = 0.0;
    double y = 0.0;
    if (!projectElevationPoint(point, m_wkt, &x, &y))
        return qQNaN();
    return valueAt(x, y);
}

} // namespace QGVImpl
