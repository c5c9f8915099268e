/*
 * Offers points, geometries and projections to script and feeds projection definitions from a
 * spatial reference table. The constructor installs the static lookup functions in ST_Projection,
 * so building a projection for an SRID leads back here, to srsLookup and a query on the chosen
 * database. The database is a static pointer shared by these lookups, and without one they answer
 * with nothing and ST_Projection uses its own fallbacks. Results that were looked up stay in
 * ST_ProjectionCache until clearProjectionCache is called.
 */
#include "ST_Singleton.h"

#include "ST_GeometryFactory.h"
#include "ST_ProjectionCache.h"
#include "SqlDatabase.h"
#include "SqlLogging.h"
#include "SqlUtility.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSqlQuery>
#include <QSqlRecord>

// A QPointer turns null when its object is destroyed, which is what provider() and the lookups
// test for.
QPointer<ST_Singleton> ST_Singleton::m_Instance;
QPointer<SqlDatabase> ST_Singleton::m_SrsDatabase;
const QString ST_Singleton::m_SrsTableName = QStringLiteral("spatial_ref_sys");
const QString ST_Singleton::m_SrsIdColumnName = QStringLiteral("srid");
const QString ST_Singleton::m_SrsTextColumnName = QStringLiteral("srtext");
const QString ST_Singleton::m_SrsDefColumnName = QStringLiteral("proj4text");

namespace {

// The first row of a query that ran, as a map; empty when it failed or found nothing.
QVariantMap firstRow(QSqlQuery &query)
{
    // A query stands before its first row after exec, so next() has to succeed before record()
    // holds values.
    if (!query.exec() || !query.next())
        return QVariantMap();
    return SqlUtility::toVariantMap(query.record());
}

} // namespace

ST_Singleton::ST_Singleton(QQmlEngine *engine, QJSEngine *scriptEngine, QObject *parent)
    : QObject(parent)
    , m_scriptEngine(scriptEngine ? scriptEngine : engine)
{
    // The cast picks one of the two lookupDef overloads; lookupSrid has a single form and needs
    // none. All three are static and use only static members, so they do not depend on this object
    // staying alive.
    ST_Projection::setLookupSridDef(static_cast<QString (*)(int)>(&ST_Singleton::lookupDef));
    ST_Projection::setLookupSrtextDef(static_cast<QString (*)(const QString &)>(&ST_Singleton::lookupDef));
    ST_Projection::setLookupSrid(&ST_Singleton::lookupSrid);
}

QObject *ST_Singleton::provider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    qCDebug(SQL_ST) << Q_FUNC_INFO << m_Instance.data();
    // The first engine to ask creates the object, and later ones get the same one.
    if (!m_Instance) {
        m_Instance = new ST_Singleton(engine, scriptEngine);
        // Shared by every engine: none of them may delete it.
        QQmlEngine::setObjectOwnership(m_Instance, QQmlEngine::CppOwnership);
    } else if (!m_Instance->m_scriptEngine) {
        // The engine it was made for is gone.
        m_Instance->m_scriptEngine = scriptEngine ? scriptEngine : engine;
    }
    return m_Instance;
}

SqlDatabase *ST_Singleton::srsDatabase() const
{
    return m_SrsDatabase;
}

void ST_Singleton::setSrsDatabase(SqlDatabase *database)
{
    // Setting the same database again keeps the script value and sends no signal.
    if (database == m_SrsDatabase)
        return;
    m_SrsDatabase = database;
    // Lets go of the previous database first, so that script may collect it once nothing else
    // holds it.
    m_databaseValue = QJSValue();
    // Wrapping would hand a database that C++ owns over to script; one that script owns already
    // must not be collected while it is set.
    if (database && QQmlEngine::objectOwnership(database) == QQmlEngine::JavaScriptOwnership) {
        // The engine that already knows the object comes first, and the singleton's own is the
        // fallback. With neither, the value stays undefined and only the QPointer refers to the
        // database.
        QJSEngine *engine = qjsEngine(database);
        if (!engine)
            engine = m_scriptEngine;
        // The QJSValue counts as a reference for the garbage collector and keeps the database
        // alive as long as it is held.
        if (engine)
            m_databaseValue = engine->newQObject(database);
    }
    emit srsDatabaseChanged();
}

QStringList ST_Singleton::projectionDataPaths() const
{
    return Proj4::searchPaths();
}

void ST_Singleton::setProjectionDataPaths(const QStringList &paths)
{
    // An equal list leaves the search paths alone and sends no signal.
    if (paths == Proj4::searchPaths())
        return;
    Proj4::setSearchPaths(paths);
    emit projectionDataPathsChanged();
}

ST_Point ST_Singleton::point(double x, double y, int srid) const
{
    return ST_Point(x, y, ST_Geometry::NaN, ST_Geometry::NaN, srid);
}

ST_Point ST_Singleton::point(const QGeoCoordinate &coordinate) const
{
    return ST_Point(coordinate);
}

ST_Point ST_Singleton::point(const QString &text) const
{
    ST_Point point;
    // A text that does not parse gives a warning and the empty point made above, whose coordinates
    // are all NaN.
    if (!point.parse(text))
        SqlUtility::warning(this, { QStringLiteral("Failed to parse point:"), text });
    return point;
}

QVariant ST_Singleton::geometry(const QJSValue &data) const
{
    const ST_GeometryPointer geometry = ST_GeometryFactory::create(data);
    if (!geometry)
        SqlUtility::warning(this, { QStringLiteral("Failed to create geometry") });
    return ST_GeometryFactory::toVariant(geometry.data());
}

QVariant ST_Singleton::spatialReference(int srid) const
{
    const QVariantMap row = srsLookup(srid);
    // An invalid variant reaches script as undefined, which is easier to test for than an empty
    // object.
    return row.isEmpty() ? QVariant() : QVariant(row);
}

ST_Projection ST_Singleton::projection(int srid) const
{
    // Returned by value, so what the caller holds outlives a clearing of the cache.
    return ST_ProjectionCache::get(srid);
}

void ST_Singleton::clearProjectionCache()
{
    // Makes the next request for an SRID look its definition up again, as is needed after the
    // table or the database has changed. References that ST_ProjectionCache::get gave out from its
    // tables end here.
    ST_ProjectionCache::clear();
}

// Opens the database on first need. Null stands for both no database and one that fails to open;
// only the second is logged, under the name of the calling function that is passed in.
SqlDatabase *ST_Singleton::openSrsDatabase(const char *function)
{
    SqlDatabase *database = m_SrsDatabase;
    if (!database)
        return nullptr;
    if (!database->isOpen() && !database->open()) {
        qCWarning(SQL_ST) << function << "Error opening:" << database->databaseName();
        return nullptr;
    }
    return database;
}

QVariantMap ST_Singleton::srsLookup(int srid)
{
    SqlDatabase *database = openSrsDatabase(Q_FUNC_INFO);
    if (!database)
        return QVariantMap();
    QSqlQuery query(database->connection());
    // The two names fill %1 and %2 in one call, and the next call fills the marker that is left:
    // for 3857 the condition ends in "= 3857".
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                      .arg(database->escapeIdentifier(m_SrsTableName, SqlDatabase::TableName),
                          database->escapeIdentifier(m_SrsIdColumnName, SqlDatabase::FieldName))
                      .arg(srid));
    const QVariantMap row = firstRow(query);
    if (row.isEmpty())
        qCWarning(SQL_ST) << Q_FUNC_INFO << "No match for:" << srid;
    return row;
}

QVariantMap ST_Singleton::srsLookup(const QString &text)
{
    SqlDatabase *database = openSrsDatabase(Q_FUNC_INFO);
    if (!database)
        return QVariantMap();
    // The text comes from outside files (a shapefile's projection file): bound, never spliced in.
    QSqlQuery query(database->connection());
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                      .arg(database->escapeIdentifier(m_SrsTableName, SqlDatabase::TableName),
                          database->escapeIdentifier(m_SrsTextColumnName, SqlDatabase::FieldName)));
    // Has to come after prepare() and before firstRow(), which runs the query; the value fills the
    // single question mark.
    query.addBindValue(text);
    const QVariantMap row = firstRow(query);
    if (row.isEmpty())
        qCWarning(SQL_ST) << Q_FUNC_INFO << "No match for:" << text;
    return row;
}

QString ST_Singleton::lookupDef(int srid)
{
    // Having no database is a normal state, so it returns before any "No match" message. The empty
    // text sends ST_Projection::lookupDef on to its built-in table.
    if (!m_SrsDatabase)
        return QString();
    const QVariantMap row = srsLookup(srid);
    // An empty map contains no key, so this one test covers a failed query, no matching row and a
    // table without this column.
    if (!row.contains(m_SrsDefColumnName)) {
        qCDebug(SQL_ST) << Q_FUNC_INFO << "No match for:" << srid;
        return QString();
    }
    const QString definition = row.value(m_SrsDefColumnName).toString();
    qCDebug(SQL_ST) << Q_FUNC_INFO << srid << "=" << definition;
    return definition;
}

QString ST_Singleton::lookupDef(const QString &text)
{
    // Unlike for an SRID, ST_Projection has no table to fall back on for a text, so an empty
    // result here is final.
    if (!m_SrsDatabase)
        return QString();
    const QVariantMap row = srsLookup(text);
    if (!row.contains(m_SrsDefColumnName)) {
        qCDebug(SQL_ST) << Q_FUNC_INFO << "No match for:" << text;
        return QString();
    }
    const QString definition = row.value(m_SrsDefColumnName).toString();
    qCDebug(SQL_ST) << Q_FUNC_INFO << text << "=" << definition;
    return definition;
}

int ST_Singleton::lookupSrid(const QString &text)
{
    // ST_Projection::lookupSrid also gives -1 when no lookup is installed, so its callers have one
    // value to test for "none".
    if (!m_SrsDatabase)
        return -1;
    const QVariantMap row = srsLookup(text);
    if (!row.contains(m_SrsDefColumnName)) {
        qCDebug(SQL_ST) << Q_FUNC_INFO << "No match for:" << text;
        return -1;
    }
    const int srid = row.value(m_SrsIdColumnName).toInt();
    qCDebug(SQL_ST) << Q_FUNC_INFO << srid << "=" << text;
    return srid;
}
