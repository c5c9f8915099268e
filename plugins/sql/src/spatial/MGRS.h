#pragma once

#include <QGeoCoordinate>
#include <QGeoRectangle>
#include <QString>
#include <QVariantMap>

// MGRS references (and USNG, which reads the same) over the UTM and UPS grids: the standard WGS 84
// lettering of 100 km squares, the text form, and conversion both ways.
class MGRS
{
public:
    MGRS() = delete;

    // Letter arithmetic.
    static int gridSet(int zone);
    static QString gridSquareId(int zone, double easting, double northing);
    static double gridSquareEasting(int zone, const QString &gridSquareId);
    static double gridSquareNorthing(int zone, const QString &gridSquareId);
    static QString polarGridSquareId(bool south, double easting, double northing);
    static void gridSquareOrigin(const QString &gridZoneDesignator, const QString &gridSquareId, int &srid,
        int &zone, char &band, double &easting, double &northing);
    static QGeoRectangle boundingBox(const QString &gridZoneDesignator);
    static QGeoRectangle boundingBox(const QString &gridZoneDesignator, const QString &gridSquareId);
    static QGeoRectangle boundingBox(int srid, double easting, double northing, double size);
    static QString toString(const QString &gridZoneDesignator, const QString &gridSquareId,
        unsigned int easting, unsigned int northing, bool spaces, int digitCount);

    // Conversion and parsing.
    static QVariantMap convert(const QGeoCoordinate &coordinate, const QVariantMap &options);
    static QVariantMap toInfo(
        int zone, char band, double easting, double northing, const QVariantMap &options);
    static bool parse(const QString &text, QVariantMap &result, const QVariantMap &options);
    static QVariantMap universalGridFromMGRS(QGeoCoordinate &coordinate, const QString &gridZoneDesignator,
        const QString &gridSquareId, double easting, double northing, double scale);
};
