#pragma once

#include "Proj4.h"

#include <QGeoCoordinate>
#include <QMap>
#include <QMetaType>
#include <QPointF>

#include <limits>

class QDebug;

// A projection for an SRID or a proj4 definition text. An SRID's definition comes from the lookup that
// the ST singleton installs (its spatial-reference table), then the built-in table, then the UTM rule.
class ST_Projection : public Proj4
{
    Q_GADGET
    // -1 for a projection built from a definition text or one without a projection.
    Q_PROPERTY(int srid READ srid)

public:
    using LookupSridDefFunction = QString (*)(int);
    using LookupSrtextDefFunction = QString (*)(const QString &);
    using LookupSridFunction = int (*)(const QString &);

    explicit ST_Projection(int srid = -1);
    explicit ST_Projection(const QString &definition);
    ST_Projection(const ST_Projection &other);
    ST_Projection &operator=(const ST_Projection &other);
    ~ST_Projection() override;

    void clear() override;

    int srid() const { return m_srid; }
    void setSrid(int srid);

    Q_INVOKABLE QString toString() const { return definition(); }

    using Proj4::transform;
    QPointF transform(const QPointF &point, const ST_Projection &target) const;
    // From WGS 84 to this projection; a failure is logged.
    QPointF transform(const QGeoCoordinate &coordinate) const;
    // From this projection to WGS 84; z only when finite.
    QGeoCoordinate toCoordinate(
        double x, double y, double z = std::numeric_limits<double>::quiet_NaN()) const;

    static QString lookupDef(int srid);
    static QString lookupDef(const QString &text);
    static int lookupSrid(const QString &text);

    static LookupSridDefFunction setLookupSridDef(LookupSridDefFunction function);
    static LookupSrtextDefFunction setLookupSrtextDef(LookupSrtextDefFunction function);
    static LookupSridFunction setLookupSrid(LookupSridFunction function);

    // WGS 84, always from the built-in definition.
    static const ST_Projection &wgs84();
    static const QMap<int, QString> &sridData();

private:
    int m_srid = -1;

    static LookupSridDefFunction m_LookupSridDefFunction;
    static LookupSrtextDefFunction m_LookupSrtextDefFunction;
    static LookupSridFunction m_LookupSridFunction;
};

QDebug operator<<(QDebug debug, const ST_Projection &projection);

Q_DECLARE_METATYPE(ST_Projection)
