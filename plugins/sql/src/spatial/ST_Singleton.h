#pragma once

#include "ST_Point.h"
#include "ST_Projection.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class QJSEngine;
class QQmlEngine;
class SqlDatabase;

// The QML singleton ST: makes geometry values, holds the database whose "spatial_ref_sys" table
// defines spatial references, looks them up, hands out projections and sets PROJ's data folders.
// Its lookups serve every projection built by SRID once it exists. One instance for the process,
// shared by every engine; GUI thread only.
class ST_Singleton : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        SqlDatabase *spatialReferenceDatabase READ srsDatabase WRITE setSrsDatabase NOTIFY srsDatabaseChanged)
    // The folders where PROJ finds its data files, before its own; Qt resource folders too.
    Q_PROPERTY(QStringList projectionDataPaths READ projectionDataPaths WRITE setProjectionDataPaths NOTIFY
            projectionDataPathsChanged)

public:
    ST_Singleton(QQmlEngine *engine, QJSEngine *scriptEngine, QObject *parent = nullptr);

    // Made without parent on the first request; no engine can delete it.
    static QObject *provider(QQmlEngine *engine, QJSEngine *scriptEngine);

    // Null once the database object is gone.
    SqlDatabase *srsDatabase() const;
    void setSrsDatabase(SqlDatabase *database);
    QStringList projectionDataPaths() const;
    void setProjectionDataPaths(const QStringList &paths);

    Q_INVOKABLE ST_Point point(double x, double y, int srid = -1) const;
    Q_INVOKABLE ST_Point point(const QGeoCoordinate &coordinate) const;
    Q_INVOKABLE ST_Point point(const QString &text) const;
    // Undefined when no geometry can be built.
    Q_INVOKABLE QVariant geometry(const QJSValue &data) const;
    // The table's row as an object of its columns; undefined when there is none.
    Q_INVOKABLE QVariant spatialReference(int srid) const;
    // Not valid, SRID -1, for an unknown SRID.
    Q_INVOKABLE ST_Projection projection(int srid) const;
    Q_INVOKABLE void clearProjectionCache();

    // The row of the spatial-reference table for an SRID or a spatial-reference text; empty without
    // a database or a match.
    static QVariantMap srsLookup(int srid);
    static QVariantMap srsLookup(const QString &text);
    // The row's proj4 definition; empty without one.
    static QString lookupDef(int srid);
    static QString lookupDef(const QString &text);
    // The SRID of the row for a spatial-reference text; -1 without one.
    static int lookupSrid(const QString &text);

signals:
    void srsDatabaseChanged();
    void projectionDataPathsChanged();

private:
    static SqlDatabase *openSrsDatabase(const char *function);

    // Wraps a database that script owns; the engine of the first request, or of a later one once that
    // engine is gone.
    QPointer<QJSEngine> m_scriptEngine;
    // Keeps a database that script owns alive while it is set.
    QJSValue m_databaseValue;

    static QPointer<ST_Singleton> m_Instance;
    static QPointer<SqlDatabase> m_SrsDatabase;
    static const QString m_SrsTableName;
    static const QString m_SrsIdColumnName;
    static const QString m_SrsTextColumnName;
    static const QString m_SrsDefColumnName;
};
