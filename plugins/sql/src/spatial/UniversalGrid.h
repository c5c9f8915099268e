#pragma once

#include <QGeoCircle>
#include <QGeoCoordinate>
#include <QGeoRectangle>
#include <QString>
#include <QVariantMap>

// The UTM and UPS grids on WGS 84: zones, latitude bands, SRIDs and areas, positions through the
// projection cache, and UTM text. Zones are signed (negative in the south), 0 for UPS; a band is an
// ASCII letter, 0 for none. Degrees and metres throughout.
class UniversalGrid
{
public:
    struct UtmBandInfo
    {
        char band;
        int latitude; // centre
        int height;
        double northing; // lowest, whole 100 km
    };

    UniversalGrid() = delete;

    static bool isPolar(double latitude);
    static int utmZone(double latitude, double longitude);
    static int zone(double latitude, double longitude);
    static double utmMeridian(int zone);
    static char utmBand(double latitude);
    static double utmBandNorthing(char band);
    static double utmBandLatitude(char band);
    static double utmBandHeight(char band);
    static char upsBand(double latitude, double longitude);
    static char band(double latitude, double longitude);

    static int utmSrid(int zone);
    static int utmSrid(int zone, char band);
    static int upsSrid(double latitude);
    static int upsSrid(char band);
    static int srid(double latitude, double longitude);
    static int srid(int zone, char band);

    static QGeoRectangle utmBoundingBox(int zone);
    static QGeoRectangle utmBoundingBox(int zone, char band);
    static QGeoRectangle upsBoundingBox(bool south);
    static QGeoCircle upsBoundingCircle(bool south);

    static bool toUniversalGrid(const QGeoCoordinate &coordinate, int &srid, int &zone, char &band,
        double &easting, double &northing, const QVariantMap &options);
    static QVariantMap toInfo(int srid, int zone, char band, double easting, double northing, bool withType);

    static QVariantMap convert(const QGeoCoordinate &coordinate, const QVariantMap &options);
    static QVariantMap convertUTM(const QGeoCoordinate &coordinate, const QVariantMap &options);
    static QVariantMap convertUPS(const QGeoCoordinate &coordinate, const QVariantMap &options);

    static bool fromUTM(QVariantMap &result, int zone, char band, double easting, double northing,
        const QVariantMap &options);
    static bool parseUTM(const QString &text, QVariantMap &result, const QVariantMap &options);

private:
    static const UtmBandInfo *bandInfo(char band);

    static const UtmBandInfo m_UtmBandInfo[20];
};
