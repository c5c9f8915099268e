#pragma once

#include <QGeoCircle>
#include <QGeoCoordinate>
#include <QGeoRectangle>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// One written form of a latitude or a longitude in degree notation: decimal degrees (0), degrees and
// decimal minutes (1) or degrees, minutes and seconds (2), signed or with a hemisphere letter. Group
// indexes count among the ordinate's own capture groups, from 0.
struct LatitudeLongitudePattern
{
    int notation;
    const char *name;
    const char *latitudePattern; // UTF-8
    const char *longitudePattern; // UTF-8
    int captureCount;
    int degreesIndex;
    int hemisphereIndex; // -1 for a signed form
    bool hasHemisphere;
};

// The forms in the order they are tried, as latitude and as longitude.
extern const LatitudeLongitudePattern kLatitudeLongitudePatterns[9];

// One ordinate in signed decimal degrees from the captured texts; index is its first group.
double toOridinate(const QStringList &captured, int index, const LatitudeLongitudePattern &pattern);
// Tries one latitude form with one longitude form, both orders when both carry letters, with and
// without an altitude; writes nothing without a match.
bool matchOrdinates(const QString &text, const LatitudeLongitudePattern &latitudePattern,
    const LatitudeLongitudePattern &longitudePattern, double &latitude, double &longitude, double &altitude);

// Coordinate notations of the Coordinate singleton that are not grids: degree notations, geo URIs and
// spatial-reference text, and the result helpers every notation shares. WGS 84 degrees throughout.
class Coordinate
{
public:
    Coordinate() = delete;

    static QVariant toVariant(const QGeoCoordinate &coordinate);
    static QVariant toVariant(const QGeoRectangle &rectangle);
    static QVariant toVariant(const QGeoCircle &circle);
    // Keys given in ascending order go in at the end without a search.
    static void appendInOrder(QVariantMap &map, const QString &key, const QVariant &value)
    {
        map.insert(map.constEnd(), key, value);
    }
    static void setCoordinate(QVariantMap &result, const QGeoCoordinate &coordinate);
    static double hemiSign(const QChar &letter);
    // Metres from captured[index] and its unit in captured[index + 1] ("ft" or metres); NaN when absent.
    static double toAltitude(const QStringList &captured, int index);

    // Degree notations.
    static bool parse(const QString &text, double &latitude, double &longitude, double &altitude);
    static bool parse(const QString &text, QVariantMap &result, const QVariantMap &options);

    static QVariantMap convertDD(const QGeoCoordinate &coordinate, const QVariantMap &options);
    static QVariantMap convertDDM(const QGeoCoordinate &coordinate, const QVariantMap &options);
    static QVariantMap convertDMS(const QGeoCoordinate &coordinate, const QVariantMap &options);
    static QString dd(
        double value, const QVariantMap &options, bool isLatitude, double &degrees, QString &hemisphere);
    static QString ddm(double value, const QVariantMap &options, bool isLatitude, double &degrees,
        double &minutes, QString &hemisphere);
    static QString dms(double value, const QVariantMap &options, bool isLatitude, double &degrees,
        double &minutes, double &seconds, QString &hemisphere);
    static QString hemi(double value, const QVariantMap &options, bool isLatitude);

    // Geo URIs and "SRID:<id> <x> <y>" text.
    static bool parseGeoUri(const QString &text, QVariantMap &result, const QVariantMap &options);
    static bool parseSRS(const QString &text, QVariantMap &result, const QVariantMap &options);
    static QVariantMap convertSRS(const QGeoCoordinate &coordinate, const QVariantMap &options);
};
