#pragma once

#include "SqlTestSupport.h"

#include <QGeoCoordinate>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>
#include <QVector>

// GeoConvert (GeographicLib) is the peer of the coordinate notations.
namespace CoordinateTest {

inline QString geoConvertProgram()
{
    return SqlTest::peer(QStringLiteral("GeoConvert"));
}

// Fixed notation: GeoConvert reads "1e-07" as something else.
inline QString fixed(double value)
{
    return QString::number(value, 'f', 10);
}

inline QString latLon(const QGeoCoordinate &c)
{
    return fixed(c.latitude()) + QLatin1Char(' ') + fixed(c.longitude());
}

// Runs GeoConvert over input lines; one output line per input line, or an empty list when it failed.
inline QStringList geoConvert(const QStringList &arguments, const QStringList &lines)
{
    const QString output = SqlTest::runPeer(
        geoConvertProgram(), arguments, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QString geoConvertOne(const QStringList &arguments, const QString &line)
{
    return geoConvert(arguments, { line }).value(0);
}

// Seeded points over the whole globe, polar caps included.
inline QVector<QGeoCoordinate> randomPoints(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<QGeoCoordinate> points;
    for (int i = 0; i < count; ++i)
        points.append(QGeoCoordinate(random.bounded(180.0) - 90, random.bounded(360.0) - 180));
    return points;
}

// A point of the table; `zone` forces GeoConvert's zone where it and we take different ones on purpose
// (latitude 84: band X for us, UPS for GeoConvert; longitude 180: zone 60 for us, 1 for GeoConvert);
// `band` is ours where GeoConvert's band differs (a pole with a negative longitude).
inline void addGridPoints()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("band");

    const auto row
        = [](const char *tag, double lat, double lon, const QString &zone = QString(),
              const QString &band = QString()) { QTest::newRow(tag) << lat << lon << zone << band; };
    row("north pole", 90, 0);
    row("north pole, west", 90, -30, QString(), QStringLiteral("Y"));
    row("south pole", -90, 120);
    row("south pole, west", -90, -1, QString(), QStringLiteral("A"));
    row("above 84", 84.000001, 10);
    row("84", 84, 10, QStringLiteral("32n"), QStringLiteral("X"));
    row("below 84", 83.999999, 10);
    row("84, west", 84, -120, QStringLiteral("11n"), QStringLiteral("X"));
    row("-80", -80, 10);
    row("below -80", -80.000001, 10);
    row("above -80", -79.999999, -170);
    row("polar cap, east", 86.5, 123.4);
    row("polar cap, south west", -87.25, -100.5);
    row("zone edge, west side", 10, 5.999999);
    row("zone edge, east side", 10, 6);
    row("equator", 0, 0);
    row("just south of the equator", -0.000001, 0.000001);
    row("band edge 8", 8, 20);
    row("band edge below 8", 7.999999, 20);
    row("band X", 72, 20);
    row("band W", 71.999999, 20);
    row("Norway 56", 56, 3);
    row("below Norway", 55.999999, 3);
    row("Norway corner", 63.999999, 11.999999);
    row("above Norway", 64, 3);
    row("west of Norway", 60, 2.999999);
    row("east of Norway", 60, 12);
    row("Svalbard 31 edge", 72, 8.999999);
    row("Svalbard 33", 72, 9);
    row("Svalbard 33 edge", 75, 20.999999);
    row("Svalbard 35", 75, 21);
    row("Svalbard 35 corner", 83.999999, 32.999999);
    row("Svalbard 37", 75, 33);
    row("Svalbard 37 edge", 75, 41.999999);
    row("east of Svalbard", 75, 42);
    row("below Svalbard", 71.999999, 8);
    row("antimeridian", 0, 180, QStringLiteral("60n"), QStringLiteral("N"));
    row("antimeridian south", -45, 180, QStringLiteral("60s"), QStringLiteral("G"));
    row("-180", 10, -180);
    row("before the antimeridian", -10, 179.999999);
    row("Sydney", -33.9, 151.2);
    row("Hawaii", 21.4, -157.9);
}

} // namespace CoordinateTest

#define SKIP_WITHOUT_GEOCONVERT()                                                                            \
    if (CoordinateTest::geoConvertProgram().isEmpty())                                                       \
    QSKIP("GeoConvert (geographiclib-tools) is not installed")
