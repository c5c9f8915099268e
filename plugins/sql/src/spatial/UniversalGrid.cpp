/*
 * Converts WGS 84 positions to UTM or UPS grid values and back, and reads UTM text. On the way out
 * the latitude chooses between the two grids, which gives the SRID; the cached projection for it
 * turns degrees into metres, and toInfo packs the values into a map. On the way in, parseUTM takes
 * zone, band and metres from the text and fromUTM projects them back to a coordinate. Zone 0
 * stands for UPS and band 0 for a missing letter throughout.
 */
#include "UniversalGrid.h"

#include "Coordinate.h"
#include "RegExpUtility.h"
#include "ST_Projection.h"
#include "ST_ProjectionCache.h"
#include "SqlLogging.h"

#include <QDebug>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

// Centre and height together give a band's edges: U is 52 with height 8, so it runs from 48 to 56.
// The rows go from south to north without a gap, and X alone is 12 degrees high.
const UniversalGrid::UtmBandInfo UniversalGrid::m_UtmBandInfo[20] = {
    { 'C', -76, 8, 1100000 },
    { 'D', -68, 8, 2000000 },
    { 'E', -60, 8, 2800000 },
    { 'F', -52, 8, 3700000 },
    { 'G', -44, 8, 4600000 },
    { 'H', -36, 8, 5500000 },
    { 'J', -28, 8, 6400000 },
    { 'K', -20, 8, 7300000 },
    { 'L', -12, 8, 8200000 },
    { 'M', -4, 8, 9100000 },
    { 'N', 4, 8, 0 },
    { 'P', 12, 8, 800000 },
    { 'Q', 20, 8, 1700000 },
    { 'R', 28, 8, 2600000 },
    { 'S', 36, 8, 3500000 },
    { 'T', 44, 8, 4400000 },
    { 'U', 52, 8, 5300000 },
    { 'V', 60, 8, 6200000 },
    { 'W', 68, 8, 7000000 },
    { 'X', 78, 12, 7900000 },
};

namespace {

// Starting value for eastings and northings; parseUTM relies on it to notice that neither pattern
// matched.
constexpr double kGridNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kUpsNorth = 32661;
constexpr int kUpsSouth = 32761;

const char kBands[] = "CDEFGHJKLMNPQRSTUVWX";

// Zone, then band, then easting and northing, as in "32U 500000 5400000". A separator is required
// before each of the two numbers.
const QString kZoneBandPattern = QStringLiteral(
    R"x(^\s*(?:UTM:?)?\s*((?:0?[1-9]|[1-5]\d|60))([C-HJ-NP-X])(?:[,;_\|\s])\s*((?:\d+)(?:(?:\.\d*)?))\s*M?\s*E?(?:[,;_\|\s])\s*((?:\d+)(?:(?:\.\d*)?))\s*M?\s*N?\s*$)x");
// Hemisphere or sign first, then the zone, as in "S33 500000 6200000". It has four groups too, but
// the zone is group 2 here.
const QString kHemiZonePattern = QStringLiteral(
    R"x(^\s*(?:UTM:?)?\s*([NS\+-])((?:0?[1-9]|[1-5]\d|60))(?:[,;_\|\s])\s*((?:\d+)(?:(?:\.\d*)?))\s*M?\s*E?(?:[,;_\|\s])\s*((?:\d+)(?:(?:\.\d*)?))\s*M?\s*N?\s*$)x");

// A character as the log shows it: the letter, or its code when it is not printable.
QString bandText(char band)
{
    // The length is passed because a lone char has no terminator; a band of 0 still gives a string
    // of one character.
    return QString::fromLatin1(&band, 1);
}

QGeoRectangle rectangle(double top, double left, double bottom, double right)
{
    return QGeoRectangle(QGeoCoordinate(top, left), QGeoCoordinate(bottom, right));
}

// The band letters as strings, shared by every info map.
QString bandString(char band)
{
    // Built on the first call; later calls hand out implicitly shared copies instead of allocating
    // a new string.
    static const auto letters = [] {
        std::array<QString, 26> strings;
        for (int i = 0; i < 26; ++i)
            strings[std::size_t(i)] = QString(QLatin1Char(char('A' + i)));
        return strings;
    }();
    return band >= 'A' && band <= 'Z' ? letters[std::size_t(band - 'A')] : bandText(band);
}

} // namespace

// Null for anything but the 20 upper-case UTM letters, so also for 0 and for the UPS letters A, B,
// Y and Z.
const UniversalGrid::UtmBandInfo *UniversalGrid::bandInfo(char band)
{
    for (const UtmBandInfo &info : m_UtmBandInfo) {
        if (info.band == band)
            return &info;
    }
    return nullptr;
}

// Both limits, -80 and 84, still belong to UTM. NaN counts as not polar, so the UTM side has to
// reject it.
bool UniversalGrid::isPolar(double latitude)
{
    return latitude < -80 || latitude > 84;
}

// Latitude 49, longitude 9 gives floor(189 / 6) + 1 = 32; latitude -34 with the same longitude
// gives -32. The equator counts as north.
int UniversalGrid::utmZone(double latitude, double longitude)
{
    int zone = 0;
    // The formula would give 61 here.
    if (longitude == 180) {
        zone = 60;
    } else {
        const double z = std::floor((180 + longitude) / 6) + 1;
        // Outside -180..180 the number is meaningless but must stay an int: utmSrid refuses it.
        zone = std::isfinite(z) ? int(qBound(-1000.0, z, 1000.0)) : 1000;
        // Zone 32 is widened to the west off Norway: at latitude 60, longitude 5 the formula says
        // 31, but the grid uses 32.
        if (latitude >= 56 && latitude < 64 && longitude >= 3 && longitude < 12) {
            zone = 32;
        } else if (latitude >= 72 && latitude < 84) {
            // Around Svalbard zones 32, 34 and 36 are not used, and their neighbours are widened
            // to cover the gap.
            if (longitude >= 0 && longitude < 9)
                zone = 31;
            else if (longitude >= 9 && longitude < 21)
                zone = 33;
            else if (longitude >= 21 && longitude < 33)
                zone = 35;
            else if (longitude >= 33 && longitude < 42)
                zone = 37;
        }
    }
    return latitude < 0 ? -zone : zone;
}

int UniversalGrid::zone(double latitude, double longitude)
{
    return isPolar(latitude) ? 0 : utmZone(latitude, longitude);
}

// Zone 32 gives 6 * 32 - 183 = 9 degrees east; the sign of the zone does not matter.
double UniversalGrid::utmMeridian(int zone)
{
    return 6.0 * std::abs(zone) - 183;
}

char UniversalGrid::utmBand(double latitude)
{
    // Written as a negated range so that NaN is refused as well and never reaches the array index.
    if (!(latitude >= -80 && latitude <= 84)) {
        qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid latitude:" << latitude;
        return 0;
    }
    // X covers 12 degrees, so from latitude 80 on the division below would give 20, one past the
    // last letter.
    if (latitude >= 72)
        return 'X';
    // Latitude 49 gives floor(129 / 8) = 16, the letter U.
    return kBands[int(std::floor((latitude + 80) / 8))];
}

// An unknown band is logged and gives 0, which is also the proper value for band N.
double UniversalGrid::utmBandNorthing(char band)
{
    if (const UtmBandInfo *info = bandInfo(band))
        return info->northing;
    qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid band:" << bandText(band);
    return 0;
}

double UniversalGrid::utmBandLatitude(char band)
{
    if (const UtmBandInfo *info = bandInfo(band))
        return info->latitude;
    qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid band:" << bandText(band);
    return 0;
}

double UniversalGrid::utmBandHeight(char band)
{
    if (const UtmBandInfo *info = bandInfo(band))
        return info->height;
    qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid band:" << bandText(band);
    return 0;
}

// A and B are the western and eastern halves of the south cap, Y and Z those of the north cap.
// Longitude 0 and 180 count as east, -180 as west.
char UniversalGrid::upsBand(double latitude, double longitude)
{
    const bool west = longitude >= -180 && longitude < 0;
    const bool east = longitude >= 0 && longitude <= 180;
    if (west || east) {
        if (latitude >= -90 && latitude < -80)
            return west ? 'A' : 'B';
        if (latitude > 84 && latitude <= 90)
            return west ? 'Y' : 'Z';
    }
    qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid latitude:" << latitude << "longitude:" << longitude;
    return 0;
}

char UniversalGrid::band(double latitude, double longitude)
{
    return isPolar(latitude) ? upsBand(latitude, longitude) : utmBand(latitude);
}

// Zone 32 gives 32632 and zone -33 gives 32700 + 33 = 32733. Zone 0 is refused, as UPS has its own
// SRIDs.
int UniversalGrid::utmSrid(int zone)
{
    if (zone >= 1 && zone <= 60)
        return 32600 + zone;
    if (zone >= -60 && zone <= -1)
        return 32700 - zone;
    qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid zone:" << zone;
    return -1;
}

// The band alone decides the hemisphere and the sign of the zone is dropped: -32 with band U still
// gives 32632.
int UniversalGrid::utmSrid(int zone, char band)
{
    return utmSrid(band >= 'N' ? std::abs(zone) : -std::abs(zone));
}

int UniversalGrid::upsSrid(double latitude)
{
    if (latitude >= -90 && latitude < -80)
        return kUpsSouth;
    if (latitude > 84 && latitude <= 90)
        return kUpsNorth;
    qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid latitude:" << latitude;
    return -1;
}

int UniversalGrid::upsSrid(char band)
{
    if (band == 'A' || band == 'B')
        return kUpsSouth;
    if (band == 'Y' || band == 'Z')
        return kUpsNorth;
    qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid band:" << bandText(band);
    return -1;
}

int UniversalGrid::srid(double latitude, double longitude)
{
    return isPolar(latitude) ? upsSrid(latitude) : utmSrid(utmZone(latitude, longitude));
}

int UniversalGrid::srid(int zone, char band)
{
    return zone != 0 ? utmSrid(zone, band) : upsSrid(band);
}

// The regular six-degree strip from the equator to the UTM limit: zone 32 spans longitudes 6 to
// 12.
QGeoRectangle UniversalGrid::utmBoundingBox(int zone)
{
    const double meridian = utmMeridian(zone);
    return zone > 0 ? rectangle(84, meridian - 3, 0, meridian + 3)
                    : rectangle(0, meridian - 3, -80, meridian + 3);
}

// Zone 32 with band U gives latitudes 48 to 56 and longitudes 6 to 12.
QGeoRectangle UniversalGrid::utmBoundingBox(int zone, char band)
{
    const double meridian = utmMeridian(zone);
    const double latitude = utmBandLatitude(band);
    const double half = utmBandHeight(band) / 2;
    return rectangle(latitude + half, meridian - 3, latitude - half, meridian + 3);
}

QGeoRectangle UniversalGrid::upsBoundingBox(bool south)
{
    return south ? rectangle(-80, -180, -90, 180) : rectangle(90, -180, 84, 180);
}

QGeoCircle UniversalGrid::upsBoundingCircle(bool south)
{
    const QGeoCoordinate pole(south ? -90 : 90, 0);
    // Every point of the limiting parallel is equally far from the pole, so one at longitude 0
    // gives the radius.
    return QGeoCircle(pole, pole.distanceTo(QGeoCoordinate(south ? -80 : 84, 0)));
}

// Easting and northing are written only on success, but srid, zone and band may already be set
// when this returns false, so callers must drop them.
bool UniversalGrid::toUniversalGrid(const QGeoCoordinate &coordinate, int &srid, int &zone, char &band,
    double &easting, double &northing, const QVariantMap &options)
{
    Q_UNUSED(options)
    if (!coordinate.isValid())
        return false;
    const double latitude = coordinate.latitude();
    const double longitude = coordinate.longitude();
    // The class name is needed here and for zone and band below, because the parameters hide the
    // functions of the same names.
    srid = UniversalGrid::srid(latitude, longitude);
    if (srid <= 0) {
        qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid srid:" << coordinate;
        return false;
    }
    const ST_Projection &projection = ST_ProjectionCache::get(srid);
    if (!projection.isValid()) {
        qCCritical(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid spatial reference:" << srid;
        return false;
    }
    zone = UniversalGrid::zone(latitude, longitude);
    band = UniversalGrid::band(latitude, longitude);

    // Longitude goes in as x and latitude as y; the transform overwrites both with metres.
    double x = longitude;
    double y = latitude;
    const int status = ST_Projection::wgs84().Proj4::transform(projection, x, y);
    if (status != 0) {
        qCCritical(SQL_COORDINATE).noquote()
            << Q_FUNC_INFO << "error:" << status << Proj4::errorString(status);
        return false;
    }
    easting = x;
    northing = y;
    return true;
}

// Builds the map for one position. The zone is stored without its sign; the hemisphere shows in
// the SRID.
QVariantMap UniversalGrid::toInfo(
    int srid, int zone, char band, double easting, double northing, bool withType)
{
    // The areas of the zones in both hemispheres and of the two caps, made once: every map holds one.
    static const auto zoneBoxes = [] {
        std::array<QVariant, 121> boxes;
        for (int signedZone = -60; signedZone <= 60; ++signedZone) {
            // Slot 60 would be zone 0 and stays empty, which keeps the index a plain zone + 60.
            if (signedZone != 0)
                boxes[std::size_t(signedZone + 60)] = Coordinate::toVariant(utmBoundingBox(signedZone));
        }
        return boxes;
    }();
    static const QVariant capBoxes[2]
        = { Coordinate::toVariant(upsBoundingBox(false)), Coordinate::toVariant(upsBoundingBox(true)) };

    // For UPS, A and B sort before C and pick the south cap, Y and Z the north one.
    const QVariant *boundingBox = &capBoxes[band < 'C' ? 1 : 0];
    // Declared out here because boundingBox may point to it until the map is filled.
    QVariant otherZoneBox;
    if (zone != 0) {
        // The band sets the hemisphere again: zone 33 with band H becomes -33 and uses slot 27.
        const int signedZone = band < 'N' ? -std::abs(zone) : std::abs(zone);
        if (std::abs(zone) <= 60) {
            boundingBox = &zoneBoxes[std::size_t(signedZone + 60)];
        } else {
            otherZoneBox = Coordinate::toVariant(utmBoundingBox(signedZone));
            boundingBox = &otherZoneBox;
        }
    }

    // The keys are added in ascending order, the order in which the map keeps them; a new key has
    // to go in its sorted place.
    QVariantMap info;
    if (band != 0)
        Coordinate::appendInOrder(info, QStringLiteral("band"), bandString(band));
    Coordinate::appendInOrder(info, QStringLiteral("boundingBox"), *boundingBox);
    Coordinate::appendInOrder(info, QStringLiteral("easting"), easting);
    Coordinate::appendInOrder(info, QStringLiteral("northing"), northing);
    Coordinate::appendInOrder(info, QStringLiteral("srid"), srid);
    if (withType)
        Coordinate::appendInOrder(
            info, QStringLiteral("type"), zone != 0 ? QStringLiteral("UTM") : QStringLiteral("UPS"));
    if (zone != 0)
        Coordinate::appendInOrder(info, QStringLiteral("zone"), std::abs(zone));
    return info;
}

// Accepts both grids, so the map carries a type to tell them apart; the two variants below leave
// it out.
QVariantMap UniversalGrid::convert(const QGeoCoordinate &coordinate, const QVariantMap &options)
{
    int srid = 0;
    int zone = 0;
    char band = 0;
    double easting = kGridNaN;
    double northing = kGridNaN;
    if (!toUniversalGrid(coordinate, srid, zone, band, easting, northing, options))
        return QVariantMap();
    return toInfo(srid, zone, band, easting, northing, true);
}

QVariantMap UniversalGrid::convertUTM(const QGeoCoordinate &coordinate, const QVariantMap &options)
{
    // An invalid coordinate has a NaN latitude and passes this test; toUniversalGrid then turns it
    // away.
    if (isPolar(coordinate.latitude())) {
        qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Out of UTM range:" << coordinate;
        return QVariantMap();
    }
    int srid = 0;
    int zone = 0;
    char band = 0;
    double easting = kGridNaN;
    double northing = kGridNaN;
    if (!toUniversalGrid(coordinate, srid, zone, band, easting, northing, options))
        return QVariantMap();
    return toInfo(srid, zone, band, easting, northing, false);
}

QVariantMap UniversalGrid::convertUPS(const QGeoCoordinate &coordinate, const QVariantMap &options)
{
    // An invalid coordinate already stops here, as NaN is not polar.
    if (!isPolar(coordinate.latitude())) {
        qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Out of UPS range:" << coordinate;
        return QVariantMap();
    }
    int srid = 0;
    int zone = 0;
    char band = 0;
    double easting = kGridNaN;
    double northing = kGridNaN;
    if (!toUniversalGrid(coordinate, srid, zone, band, easting, northing, options))
        return QVariantMap();
    return toInfo(srid, zone, band, easting, northing, false);
}

// Without a band the sign of the zone gives the hemisphere; with one, the band does.
bool UniversalGrid::fromUTM(
    QVariantMap &result, int zone, char band, double easting, double northing, const QVariantMap &options)
{
    Q_UNUSED(options)
    const int srid = band != 0 ? utmSrid(zone, band) : utmSrid(zone);
    const ST_Projection &projection = ST_ProjectionCache::get(srid);
    if (!projection.isValid()) {
        qCWarning(SQL_COORDINATE) << Q_FUNC_INFO << "Invalid spatial reference:" << srid;
        return false;
    }
    const QGeoCoordinate coordinate = projection.toCoordinate(easting, northing);
    // Only the hemisphere was given, so the letter comes from the computed latitude.
    if (band == 0 && coordinate.isValid())
        band = utmBand(coordinate.latitude());
    result.insert(QStringLiteral("utm"), toInfo(srid, zone, band, easting, northing, false));
    Coordinate::setCoordinate(result, coordinate);
    // The result is already filled at this point, even when the latitude is outside UTM and false
    // is returned, so callers must go by the return value.
    return coordinate.latitude() >= -80 && coordinate.latitude() <= 84;
}

bool UniversalGrid::parseUTM(const QString &text, QVariantMap &result, const QVariantMap &options)
{
    constexpr auto caseInsensitive = QRegularExpression::CaseInsensitiveOption;
    int zone = 0;
    char band = 0;
    double easting = kGridNaN;
    double northing = kGridNaN;
    const QString subject = RegExpUtility::withSingleBlanks(text);
    QRegularExpressionMatch match = RegExpUtility::match(kZoneBandPattern, subject, caseInsensitive);
    if (match.hasMatch()) {
        qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << "Matched: UTM ZoneBand" << match.capturedTexts();
        zone = match.captured(1).toInt();
        // The case-insensitive class also takes letters that stay outside ASCII upper-cased (the
        // Kelvin sign): no band.
        band = match.captured(2).at(0).toUpper().toLatin1();
        if (band < 'A' || band > 'Z')
            return false;
        easting = match.captured(3).toDouble();
        northing = match.captured(4).toDouble();
    } else {
        match = RegExpUtility::match(kHemiZonePattern, subject, caseInsensitive);
        if (match.hasMatch()) {
            qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << "Matched: UTM HemiZone" << match.capturedTexts();
            // The band stays 0 in this form, which makes fromUTM use the signed zone: "S33"
            // becomes -33 and SRID 32733.
            const QChar hemisphere = match.captured(1).at(0).toUpper();
            zone = match.captured(2).toInt();
            if (hemisphere == QLatin1Char('S') || hemisphere == QLatin1Char('-'))
                zone = -zone;
            easting = match.captured(3).toDouble();
            northing = match.captured(4).toDouble();
        }
    }
    // Catches text that matched neither pattern, where both are still NaN, and numbers too large
    // for a double.
    if (!std::isfinite(easting) || !std::isfinite(northing))
        return false;
    return fromUTM(result, zone, band, easting, northing, options);
}
