/*
 * Keeps shared projections in two hash tables, one by SRID and one by definition text. Each get()
 * looks in its table, builds the projection on a miss and stores it only when it is valid. Both
 * tables hold shared pointers, so one projection can stand in both and the references handed out
 * survive a rehash.
 */
#include "ST_ProjectionCache.h"

#include "ST_Projection.h"
#include "SqlLogging.h"

#include <QHash>
#include <QSharedPointer>

namespace {

struct Cache
{
    QHash<int, QSharedPointer<ST_Projection>> bySrid;
    QHash<QString, QSharedPointer<ST_Projection>> byText;
};

// Never destroyed: the references handed out may be used by other statics at exit.
Cache &cache()
{
    static Cache *c = new Cache;
    return *c;
}

constexpr int kCacheWgs84 = 4326;

} // namespace

const ST_Projection &ST_ProjectionCache::get(int srid)
{
    // 4326 never enters the tables, so neither an installed lookup nor clear() affects it.
    if (srid == kCacheWgs84)
        return ST_Projection::wgs84();
    Cache &c = cache();
    if (const auto found = c.bySrid.constFind(srid); found != c.bySrid.constEnd())
        return **found;

    auto projection = QSharedPointer<ST_Projection>::create(srid);
    // A failure is not remembered: the next call for this SRID tries again and can succeed once a
    // lookup knows it.
    if (!projection->isValid()) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Invalid:" << srid;
        return nullSpatialReference();
    }
    qCDebug(SQL_ST) << Q_FUNC_INFO << "Adding:" << srid;
    c.bySrid.insert(srid, projection);
    const QString definition = projection->definition();
    // An entry already filed under this text stays, because replacing it could destroy a
    // projection that callers still refer to.
    if (!c.byText.contains(definition)) {
        qCDebug(SQL_ST) << Q_FUNC_INFO << "Adding:" << definition;
        c.byText.insert(definition, projection);
    }
    return *projection;
}

const ST_Projection &ST_ProjectionCache::get(const QString &text)
{
    Cache &c = cache();
    if (const auto found = c.byText.constFind(text); found != c.byText.constEnd())
        return **found;

    auto projection = QSharedPointer<ST_Projection>::create(text);
    if (!projection->isValid()) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Invalid:" << text;
        return nullSpatialReference();
    }
    qCDebug(SQL_ST) << Q_FUNC_INFO << "Adding:" << text;
    c.byText.insert(text, projection);
    return *projection;
}

void ST_ProjectionCache::clear()
{
    qCDebug(SQL_ST) << Q_FUNC_INFO;
    Cache &c = cache();
    // Destroys the projections in the tables; the WGS 84 and null projections live outside them
    // and stay valid.
    c.bySrid.clear();
    c.byText.clear();
}

const ST_Projection &ST_ProjectionCache::nullSpatialReference()
{
    static const ST_Projection *projection = new ST_Projection(-1);
    return *projection;
}
