/*
 * Converts points to and from GARS, GEOREF, latitude-longitude, MGRS, USNG and UTM text, mostly
 * through GeographicLib. Writing goes through position(), which brings the point to WGS 84
 * degrees; reading ends in pointAt(), which builds the point and projects it to the wanted spatial
 * reference. The old MGRS lettering bypasses both and works on the datum of the spatial reference
 * itself. Failures, including GeographicLib's exceptions, go out through report() as
 * errorOccurred, and the caller gets an empty string or a null pointer.
 */
#include "CoordinateFormatterImpl.h"

#include "ErrorImpl.h"
#include "GeometryEngineImpl.h"
#include "PointImpl.h"
#include "ProjContext.h"
#include "SpatialReferenceImpl.h"

#include <GeographicLib/GARS.hpp>
#include <GeographicLib/Georef.hpp>
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <QRegularExpression>

#include <cmath>
#include <exception>
#include <string>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GarsConversionMode;
using Qelvo::TerrikRuntime::LatitudeLongitudeFormat;
using Qelvo::TerrikRuntime::MgrsConversionMode;
using Qelvo::TerrikRuntime::UtmConversionMode;

// Wraps the formatter for Q_GLOBAL_STATIC, which creates it thread-safely on first access and
// destroys it at program exit.
class CoordinateFormatterHolder
{
public:
    CoordinateFormatterImpl formatter;
};

Q_GLOBAL_STATIC(CoordinateFormatterHolder, s_coordinateFormatter)

namespace {

const QString s_formatterOldPolar
    = QStringLiteral("The old MGRS lettering covers the UTM zones only (80S to 84N)");
// The 100 km square row letters; the old lettering starts each zone's rows 10 letters on.
const QString s_formatterRowLetters = QStringLiteral("ABCDEFGHJKLMNPQRSTUV");

// Both old modes use the same lettering; they differ only in the zone that oldMgrs() gives the
// 180th meridian.
bool formatterOldMode(MgrsConversionMode mode)
{
    return mode == MgrsConversionMode::MgrsConversionModeOld180InZone01
        || mode == MgrsConversionMode::MgrsConversionModeOld180InZone60;
}

// Spaces between grid zone, square and the two halves of the digits of an MGRS text.
QString formatterSpacedMgrs(const QString &mgrs)
{
    // The number of leading digits tells where the grid zone ends: "18SUJ2348306479" has two, so
    // it splits into "18S", "UJ" and ten digits and becomes "18S UJ 23483 06479". A polar
    // reference has no zone digits, so its first letter alone is the grid zone.
    int split = 0;
    while (split < mgrs.size() && mgrs.at(split).isDigit())
        ++split;
    const QString gridZone = mgrs.left(split + 1);
    const QString square = mgrs.mid(split + 1, 2);
    const QString digits = mgrs.mid(split + 3);
    QString spaced = gridZone + QLatin1Char(' ') + square;
    // At precision 0 there are no digits, and the text ends after the square without a trailing
    // space.
    if (!digits.isEmpty())
        spaced += QLatin1Char(' ') + digits.left(digits.size() / 2) + QLatin1Char(' ')
            + digits.mid(digits.size() / 2);
    return spaced;
}

// The text with the row letter of its 100 km square moved by shift letters; empty when it has no zone
// digits, band and two square letters to work on.
QString formatterShiftedRow(const QString &mgrs, int shift)
{
    // Finds the band letter's index; the column letter follows at split + 1 and the row letter at
    // split + 2.
    int split = 0;
    while (split < mgrs.size() && mgrs.at(split).isDigit())
        ++split;
    // No leading digits means a polar reference, which the old lettering does not cover. The
    // second test makes sure that the row letter exists before it is read.
    if (split == 0 || split + 2 >= mgrs.size())
        return QString();
    const int row = s_formatterRowLetters.indexOf(mgrs.at(split + 2));
    // I, O and the letters after V are not row letters.
    if (row < 0)
        return QString();
    QString shifted = mgrs;
    // The 20 letters repeat in a circle. J has index 8, so a shift of 10 gives 18, which is U, and
    // a shift of -10 takes U back to J. Adding 20 first keeps the left side of % from going
    // negative: row 3 shifted by -10 gives 13, not -7.
    shifted[split + 2] = s_formatterRowLetters.at((row + shift + 20) % 20);
    return shifted;
}

// What the old lettering needs in place of WGS 84: the geographic system to compute in, the
// equatorial radius a in metres and the flattening f of its ellipsoid.
struct FormatterDatum
{
    std::shared_ptr<SpatialReferenceImpl> geographic;
    double a = 0;
    double f = 0;
};

// The geographic base of a spatial reference (WGS 84 for none) and its ellipsoid, from PROJ.
bool formatterDatum(const std::shared_ptr<SpatialReferenceImpl> &reference, FormatterDatum *datum)
{
    const auto own = reference && !reference->isEmpty() ? reference : SpatialReferenceImpl::wgs84();
    // A projected reference is replaced by the geographic system it is based on, so the angles
    // stay on the reference's own datum.
    datum->geographic = own->isGeographic() ? own : own->baseGeographic();
    if (!datum->geographic)
        return false;
    // PROJ looks the system up by its code when it has a positive one and parses its WKT
    // otherwise.
    PJ_CONTEXT *context = ProjContext::current();
    const ProjObject crs = datum->geographic->wkid() > 0
        ? ProjContext::crsFromCode(datum->geographic->wkid())
        : ProjContext::crsFromWkt(datum->geographic->wkText());
    if (!crs)
        return false;
    const ProjObject ellipsoid(proj_get_ellipsoid(context, crs.get()));
    double b = 0, inverseFlattening = 0;
    int computed = 0;
    // Written as !(a > 0) so that a NaN radius is refused too. On failure the datum may be partly
    // filled and must not be used.
    if (!ellipsoid
        || !proj_ellipsoid_get_parameters(
            context, ellipsoid.get(), &datum->a, &b, &computed, &inverseFlattening)
        || !(datum->a > 0))
        return false;
    // PROJ gives an inverse flattening of 0 for a sphere, which must become a flattening of 0 and
    // not a division by zero.
    datum->f = inverseFlattening > 0 ? 1 / inverseFlattening : 0;
    return true;
}

// One angle as degrees (width figures), then minutes and seconds as the format asks; the last figure with
// the decimal places.
QString formatterAngle(double value, int width, LatitudeLongitudeFormat format, int places)
{
    // The sign is dropped here; toLatitudeLongitude() states it as a hemisphere letter.
    const double magnitude = qAbs(value);
    const double scale = std::pow(10.0, places);
    if (format == LatitudeLongitudeFormat::LatitudeLongitudeFormatDecimalDegrees) {
        // The field width counts the point and the decimals as well as the degrees. With two
        // places, latitude has width 5 and longitude width 6, so 77.04 is written as "077.04" for
        // a longitude.
        const double rounded = std::round(magnitude * scale) / scale;
        return QStringLiteral("%1").arg(
            rounded, width + (places > 0 ? places + 1 : 0), 'f', places, QLatin1Char('0'));
    }
    // Work in the last unit so that rounding carries into the figures before it.
    const bool seconds = format == LatitudeLongitudeFormat::LatitudeLongitudeFormatDegreesMinutesSeconds;
    // With seconds and no decimals, 38.99999 degrees is 140399.964 seconds, rounded to 140400,
    // which gives "39 00 00". Rounding each figure by itself could leave 60 in the seconds.
    const double units = std::round(magnitude * (seconds ? 3600 : 60) * scale) / scale;
    const double perDegree = seconds ? 3600 : 60;
    // The tiny addition keeps a quotient that falls a hair below a whole number from losing a
    // degree. It can leave the rest slightly below zero, hence the clamp that follows.
    const double degrees = std::floor(units / perDegree + 1e-12);
    double rest = units - degrees * perDegree;
    if (rest < 0)
        rest = 0;
    QString text = QStringLiteral("%1 ").arg(int(degrees), width, 10, QLatin1Char('0'));
    // Two figures, plus the point and the decimals if there are any: one place gives width 4, as
    // in "24.0".
    const int lastWidth = 2 + (places > 0 ? places + 1 : 0);
    if (seconds) {
        // The same tolerance is used as for the degrees, so the seconds may come out just below
        // zero; qMax() below keeps a minus sign out of the text.
        const double minutes = std::floor(rest / 60 + 1e-12);
        const double secs = rest - minutes * 60;
        text += QStringLiteral("%1 %2")
                    .arg(int(minutes), 2, 10, QLatin1Char('0'))
                    .arg(qMax(0.0, secs), lastWidth, 'f', places, QLatin1Char('0'));
    } else {
        text += QStringLiteral("%1").arg(rest, lastWidth, 'f', places, QLatin1Char('0'));
    }
    return text;
}

// Degrees of one hemisphere part "38 53 24.0" (space, colon, °, ' or " between figures); NaN when not.
double formatterReadAngle(const QString &text)
{
    // The letters D and M count as separators too, so "38D53M24" gives three figures.
    static const QRegularExpression separators(QStringLiteral("[\\s:°'\"dDmM′″]+"));
    const QStringList figures = text.trimmed().split(separators, Qt::SkipEmptyParts);
    // NaN is the failure value: fromLatitudeLongitude() rejects it in its range check and reports
    // it there.
    if (figures.isEmpty() || figures.size() > 3)
        return qQNaN();
    // Each figure is divided by 60 times the unit of the one before: "38 53 24" is 38 + 53/60 +
    // 24/3600 = 38.89.
    double value = 0;
    double unit = 1;
    for (int i = 0; i < figures.size(); ++i) {
        bool ok = false;
        const double figure = figures.at(i).toDouble(&ok);
        // Minus signs are refused because the hemisphere letter carries the sign. Minutes and
        // seconds must stay below 60; the limit for degrees depends on the axis and is checked by
        // the caller.
        if (!ok || figure < 0 || (i > 0 && figure >= 60))
            return qQNaN();
        // Only the last figure may have decimals.
        if (i + 1 < figures.size() && figure != std::floor(figure))
            return qQNaN();
        value += figure / unit;
        unit *= 60;
    }
    return value;
}

// Undoes the spacing that addSpaces puts in, so "18S UJ 23483 06479" is read as "18SUJ2348306479".
QString formatterWithoutSpaces(const QString &text)
{
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    return compact.toUpper();
}

} // namespace

CoordinateFormatterImpl::CoordinateFormatterImpl() = default;
CoordinateFormatterImpl::~CoordinateFormatterImpl() = default;

CoordinateFormatterImpl *CoordinateFormatterImpl::instance()
{
    return &s_coordinateFormatter()->formatter;
}

// The signal is the only place where the reason for a failure appears; the conversions return just
// an empty string or null.
void CoordinateFormatterImpl::report(const QString &message)
{
    emit errorOccurred(std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

// A point without a spatial reference is taken to be in WGS 84 already. Longitude is only checked
// to be finite, not brought into -180 to 180. The outputs may have been written even when false is
// returned, so callers must test the result first.
bool CoordinateFormatterImpl::position(
    const std::shared_ptr<PointImpl> &point, double *latitude, double *longitude)
{
    if (!point || point->isEmpty()) {
        report(QStringLiteral("The point is null or empty"));
        return false;
    }
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    std::shared_ptr<PointImpl> geographic = point;
    if (point->spatialReference() && !SpatialReferenceImpl::equal(point->spatialReference(), wgs84)) {
        geographic
            = std::dynamic_pointer_cast<PointImpl>(GeometryEngineImpl::instance()->project(point, wgs84));
        if (!geographic) {
            report(QStringLiteral("The point cannot be projected to WGS 84"));
            return false;
        }
    }
    *latitude = geographic->y();
    *longitude = geographic->x();
    // The negated comparison also catches a NaN latitude, for which every ordered comparison is
    // false.
    if (!(qAbs(*latitude) <= 90) || !qIsFinite(*longitude)) {
        report(QStringLiteral("The point lies outside the world's latitudes"));
        return false;
    }
    return true;
}

std::shared_ptr<PointImpl> CoordinateFormatterImpl::pointAt(
    double latitude, double longitude, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    // GeographicLib reads its "invalid" texts (GARS "INV...", GEOREF "INVALID") as NaN positions.
    if (!qIsFinite(latitude) || !qIsFinite(longitude)) {
        report(QStringLiteral("The text names no position"));
        return nullptr;
    }
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    // PointImpl takes x before y, so longitude goes first, while this function and GeographicLib
    // put latitude first.
    const auto point = std::make_shared<PointImpl>(longitude, latitude, wgs84);
    // Without a wanted spatial reference the point stays in WGS 84.
    if (!spatialReference || SpatialReferenceImpl::equal(spatialReference, wgs84))
        return point;
    const auto projected = std::dynamic_pointer_cast<PointImpl>(
        GeometryEngineImpl::instance()->project(point, spatialReference));
    if (!projected)
        report(QStringLiteral("The position cannot be projected to the spatial reference"));
    return projected;
}

// Precision 2 is the finest GARS has, a cell of 5 minutes, so the text names the cell that holds
// the point and not the exact position.
QString CoordinateFormatterImpl::toGars(const std::shared_ptr<PointImpl> &point)
{
    double latitude = 0, longitude = 0;
    if (!position(point, &latitude, &longitude))
        return QString();
    try {
        std::string gars;
        GeographicLib::GARS::Forward(latitude, longitude, 2, gars);
        return QString::fromStdString(gars);
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return QString();
}

QString CoordinateFormatterImpl::toGeoRef(const std::shared_ptr<PointImpl> &point, int precision)
{
    double latitude = 0, longitude = 0;
    if (!position(point, &latitude, &longitude))
        return QString();
    try {
        std::string georef;
        // Georef accepts precisions from -1 (a 15 degree tile) to 11; values beyond that are
        // clamped instead of being refused.
        GeographicLib::Georef::Forward(latitude, longitude, qBound(-1, precision, 11), georef);
        return QString::fromStdString(georef);
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return QString();
}

QString CoordinateFormatterImpl::toLatitudeLongitude(
    const std::shared_ptr<PointImpl> &point, LatitudeLongitudeFormat format, int decimalPlaces)
{
    double latitude = 0, longitude = 0;
    if (!position(point, &latitude, &longitude))
        return QString();
    // formatterAngle() would treat an unknown format as degrees and decimal minutes, so it has to
    // be refused before the call.
    if (int(format) < 0 || int(format) > 2) {
        report(QStringLiteral("Unknown latitude-longitude format %1").arg(int(format)));
        return QString();
    }
    // Brings a longitude such as 190 to -170, so it is written as 170 W. The sign must be settled
    // here because formatterAngle() drops it. In degrees, minutes and seconds without decimals,
    // 38.89 and -77.0365 give "38 53 24N 077 02 11W"; zero counts as N and E.
    longitude = std::remainder(longitude, 360.0);
    const int places = qBound(0, decimalPlaces, 12);
    return formatterAngle(latitude, 2, format, places) + (latitude < 0 ? QLatin1Char('S') : QLatin1Char('N'))
        + QLatin1Char(' ') + formatterAngle(longitude, 3, format, places)
        + (longitude < 0 ? QLatin1Char('W') : QLatin1Char('E'));
}

// Shared by toMgrs() and toUsng(). UTMUPS::Forward first picks the zone (0 for the polar UPS
// grids) and the metric position, then MGRS::Forward turns these into letters and digits.
QString CoordinateFormatterImpl::mgrs(
    double latitude, double longitude, int forcedZone, int precision, bool addSpaces)
{
    try {
        int zone = 0;
        bool north = false;
        double x = 0, y = 0;
        GeographicLib::UTMUPS::Forward(latitude, longitude, zone, north, x, y, forcedZone);
        std::string text;
        // The latitude is passed along for the band letter. The precision is the number of digits
        // per axis: 5 names a 1 m square, 0 only the 100 km square.
        GeographicLib::MGRS::Forward(zone, north, x, y, latitude, qBound(0, precision, 5), text);
        const QString mgrs = QString::fromStdString(text);
        // Grid zone (digits and a band letter, or a UPS letter), square, then the two halves of the digits.
        return addSpaces ? formatterSpacedMgrs(mgrs) : mgrs;
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return QString();
}

QString CoordinateFormatterImpl::toMgrs(
    const std::shared_ptr<PointImpl> &point, MgrsConversionMode mode, int precision, bool addSpaces)
{
    // The old modes must leave before position() is called, since that would move the point to WGS
    // 84 and lose the datum they depend on.
    if (formatterOldMode(mode))
        return oldMgrs(point, mode, precision, addSpaces);
    double latitude = 0, longitude = 0;
    if (!position(point, &latitude, &longitude))
        return QString();
    // STANDARD keeps the usual zone rules, including the exceptions around Norway and Svalbard.
    int forcedZone = GeographicLib::UTMUPS::STANDARD;
    // The 180th meridian is the border of zones 60 and 01; the mode says which one it belongs to.
    const bool onAntimeridian
        = std::remainder(longitude, 360.0) == 180 || std::remainder(longitude, 360.0) == -180;
    // Only the latitudes of the UTM zones are treated here; forcing a zone nearer the poles would
    // displace the UPS grid that applies there. The test is for exactly 180 degrees, so a point
    // just beside the meridian keeps its own zone.
    if (onAntimeridian && qAbs(latitude) < 84 && latitude >= -80) {
        if (mode == MgrsConversionMode::MgrsConversionModeNew180InZone60)
            forcedZone = 60;
        else if (mode == MgrsConversionMode::MgrsConversionModeNew180InZone01)
            forcedZone = 1;
    }
    return mgrs(latitude, longitude, forcedZone, precision, addSpaces);
}

// USNG shares the MGRS lettering on WGS 84, but offers no choice of zone on the 180th meridian.
QString CoordinateFormatterImpl::toUsng(
    const std::shared_ptr<PointImpl> &point, int precision, bool addSpaces)
{
    double latitude = 0, longitude = 0;
    if (!position(point, &latitude, &longitude))
        return QString();
    return mgrs(latitude, longitude, GeographicLib::UTMUPS::STANDARD, precision, addSpaces);
}

// The letter depends on the mode, so the text must be read back with the same one: "18S" means the
// southern hemisphere with north/south indicators, but a northern latitude band otherwise.
QString CoordinateFormatterImpl::toUtm(
    const std::shared_ptr<PointImpl> &point, UtmConversionMode mode, bool addSpaces)
{
    double latitude = 0, longitude = 0;
    if (!position(point, &latitude, &longitude))
        return QString();
    try {
        int zone = 0;
        bool north = false;
        double x = 0, y = 0;
        GeographicLib::UTMUPS::Forward(latitude, longitude, zone, north, x, y);
        QString indicator;
        if (mode == UtmConversionMode::UtmConversionModeNorthSouthIndicators) {
            indicator = north ? QStringLiteral("N") : QStringLiteral("S");
        } else {
            // The band letter MGRS gives the position (C to X, or A, B, Y, Z at the poles).
            std::string text;
            // Precision 0 is enough, as only the letter after the zone digits is wanted: in
            // "18SUJ" split stops at 2 and gives S. A polar text has no digits, so its first
            // letter is taken.
            GeographicLib::MGRS::Forward(zone, north, x, y, latitude, 0, text);
            int split = 0;
            while (split < int(text.size()) && std::isdigit(static_cast<unsigned char>(text[size_t(split)])))
                ++split;
            indicator = QString(QLatin1Char(text[size_t(split)]));
        }
        // Zone 0 stands for UPS and is written without digits; fromUtm() reads a missing zone the
        // same way.
        const QString zoneText
            = zone > 0 ? QStringLiteral("%1").arg(zone, 2, 10, QLatin1Char('0')) : QString();
        const QString separator = addSpaces ? QStringLiteral(" ") : QString();
        // Easting and northing are rounded to whole metres, so up to half a metre is lost on each
        // axis.
        return zoneText + indicator + separator + QString::number(qint64(std::llround(x))) + separator
            + QString::number(qint64(std::llround(y)));
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return QString();
}

std::shared_ptr<PointImpl> CoordinateFormatterImpl::fromGars(const QString &coordinates,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference, GarsConversionMode mode)
{
    try {
        double latitude = 0, longitude = 0;
        int precision = 0;
        // A GARS text names a cell; the mode chooses between its centre and its south-west corner.
        // The precision is an output that Reverse() requires, and it is not used further.
        GeographicLib::GARS::Reverse(formatterWithoutSpaces(coordinates).toStdString(), latitude, longitude,
            precision, mode == GarsConversionMode::GarsConversionModeCenter);
        return pointAt(latitude, longitude, spatialReference);
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

std::shared_ptr<PointImpl> CoordinateFormatterImpl::fromGeoRef(
    const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    try {
        double latitude = 0, longitude = 0;
        int precision = 0;
        // The last argument asks for the centre of the named cell, not its south-west corner.
        GeographicLib::Georef::Reverse(
            formatterWithoutSpaces(coordinates).toStdString(), latitude, longitude, precision, true);
        return pointAt(latitude, longitude, spatialReference);
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

// Two forms are read: figures with hemisphere letters, and two signed decimal numbers with the
// latitude first. Several figures without letters, such as "38 53 24 77 02 11", fit neither and
// are reported, while "38 53" is taken as latitude 38 and longitude 53.
std::shared_ptr<PointImpl> CoordinateFormatterImpl::fromLatitudeLongitude(
    const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    const QString text = coordinates.trimmed().toUpper();
    static const QRegularExpression hemispheres(QStringLiteral("^([^NSEW]+)([NS])[\\s,]*([^NSEW]+)([EW])$"));
    static const QRegularExpression decimals(
        QStringLiteral("^([+-]?\\d+(?:\\.\\d*)?)\\s*[,\\s]\\s*([+-]?\\d+(?:\\.\\d*)?)$"));
    // Starting from NaN lets one range check below handle text that fits neither form as well as
    // angles that formatterReadAngle() refused.
    double latitude = qQNaN(), longitude = qQNaN();
    const QRegularExpressionMatch lettered = hemispheres.match(text);
    if (lettered.hasMatch()) {
        latitude = formatterReadAngle(lettered.captured(1));
        longitude = formatterReadAngle(lettered.captured(3));
        if (lettered.captured(2) == QLatin1String("S"))
            latitude = -latitude;
        if (lettered.captured(4) == QLatin1String("W"))
            longitude = -longitude;
    } else {
        const QRegularExpressionMatch plain = decimals.match(text);
        if (plain.hasMatch()) {
            latitude = plain.captured(1).toDouble();
            longitude = plain.captured(2).toDouble();
        }
    }
    // The negated comparisons are true for NaN. Only the first 100 characters of the input go into
    // the message.
    if (!(qAbs(latitude) <= 90) || !(qAbs(longitude) <= 180)) {
        report(QStringLiteral("The text is no latitude and longitude: %1").arg(coordinates.left(100)));
        return nullptr;
    }
    return pointAt(latitude, longitude, spatialReference);
}

std::shared_ptr<PointImpl> CoordinateFormatterImpl::readMgrs(
    const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    try {
        int zone = 0, precision = 0;
        bool north = false;
        double x = 0, y = 0, latitude = 0, longitude = 0;
        // The final argument asks for the centre of the square: a reference to a 1 km square gives
        // the point 500 m in from its south-west corner on both axes.
        GeographicLib::MGRS::Reverse(
            formatterWithoutSpaces(coordinates).toStdString(), zone, north, x, y, precision, true);
        // Reverse() gives NaN instead of throwing for a text that begins with "INV", so this case
        // needs its own check.
        if (qIsNaN(x)) {
            report(QStringLiteral("The text is no MGRS reference: %1").arg(coordinates.left(100)));
            return nullptr;
        }
        GeographicLib::UTMUPS::Reverse(zone, north, x, y, latitude, longitude);
        return pointAt(latitude, longitude, spatialReference);
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

// The two old modes need no distinction here, because the text itself names the zone, even on the
// 180th meridian.
std::shared_ptr<PointImpl> CoordinateFormatterImpl::fromMgrs(const QString &coordinates,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference, MgrsConversionMode mode)
{
    if (formatterOldMode(mode))
        return readOldMgrs(coordinates, spatialReference);
    return readMgrs(coordinates, spatialReference);
}

// Computes on the datum of the point's own spatial reference instead of going through WGS 84, so
// position() is not used and its null and empty check is repeated here.
QString CoordinateFormatterImpl::oldMgrs(
    const std::shared_ptr<PointImpl> &point, MgrsConversionMode mode, int precision, bool addSpaces)
{
    if (!point || point->isEmpty()) {
        report(QStringLiteral("The point is null or empty"));
        return QString();
    }
    FormatterDatum datum;
    if (!formatterDatum(point->spatialReference(), &datum)) {
        report(QStringLiteral("PROJ gives no datum for the point's spatial reference"));
        return QString();
    }
    // A point without a spatial reference is used as it is, with the WGS 84 datum that
    // formatterDatum() chose for it.
    std::shared_ptr<PointImpl> geographic = point;
    if (point->spatialReference()
        && !SpatialReferenceImpl::equal(point->spatialReference(), datum.geographic)) {
        geographic = std::dynamic_pointer_cast<PointImpl>(
            GeometryEngineImpl::instance()->project(point, datum.geographic));
        if (!geographic) {
            report(QStringLiteral("The point cannot be projected to its geographic coordinate system"));
            return QString();
        }
    }
    const double latitude = geographic->y();
    const double longitude = std::remainder(geographic->x(), 360.0);
    // The negated range also refuses a NaN latitude. The limits are those of the UTM zones; 84
    // itself already belongs to the polar grid.
    if (!(latitude >= -80 && latitude < 84) || !qIsFinite(longitude)) {
        report(s_formatterOldPolar);
        return QString();
    }
    try {
        int zone = GeographicLib::UTMUPS::StandardZone(latitude, longitude);
        // Both signs of 180 name the same meridian, so the mode decides for either one.
        if (longitude == 180 || longitude == -180)
            zone = mode == MgrsConversionMode::MgrsConversionModeOld180InZone60 ? 60 : 1;
        // UTMUPS is fixed to WGS 84, so the projection is set up by hand with the ellipsoid of
        // this datum and the UTM scale factor.
        const GeographicLib::TransverseMercator utm(datum.a, datum.f, GeographicLib::Constants::UTM_k0());
        double x = 0, y = 0;
        // The second argument is not the point but its zone's central meridian: zone 18 gives 6 *
        // 18 - 183 = -75, zone 1 gives -177.
        utm.Forward(6.0 * zone - 183, latitude, longitude, x, y);
        const bool north = latitude >= 0;
        std::string text;
        // TransverseMercator measures from the central meridian and the equator. MGRS::Forward
        // expects UTM coordinates, so 500 km is added to the easting and, in the south, 10000 km
        // to the northing.
        GeographicLib::MGRS::Forward(
            zone, north, x + 500000, north ? y : y + 10000000, latitude, qBound(0, precision, 5), text);
        // GeographicLib writes the new row letters; moving them by 10 gives the old ones, for
        // example J to U.
        const QString mgrs = formatterShiftedRow(QString::fromStdString(text), 10);
        return addSpaces ? formatterSpacedMgrs(mgrs) : mgrs;
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return QString();
}

std::shared_ptr<PointImpl> CoordinateFormatterImpl::readOldMgrs(
    const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    FormatterDatum datum;
    if (!formatterDatum(spatialReference, &datum)) {
        report(QStringLiteral("PROJ gives no datum for the spatial reference"));
        return nullptr;
    }
    // The row letter must be shifted back before Reverse() reads the text, because Reverse() knows
    // only the new lettering. An empty result means the text lacks zone digits, a row letter or
    // enough characters.
    const QString text = formatterShiftedRow(formatterWithoutSpaces(coordinates).toUpper(), -10);
    if (text.isEmpty()) {
        report(
            QStringLiteral("The text is no MGRS reference of the UTM zones: %1").arg(coordinates.left(100)));
        return nullptr;
    }
    try {
        int zone = 0, precision = 0;
        bool north = false;
        double x = 0, y = 0, latitude = 0, longitude = 0;
        GeographicLib::MGRS::Reverse(text.toStdString(), zone, north, x, y, precision, true);
        // Zone 0 is the polar grid, which has no old lettering here.
        if (qIsNaN(x) || zone < 1) {
            report(QStringLiteral("The text is no MGRS reference of the UTM zones: %1")
                       .arg(coordinates.left(100)));
            return nullptr;
        }
        const GeographicLib::TransverseMercator utm(datum.a, datum.f, GeographicLib::Constants::UTM_k0());
        // Mirrors oldMgrs(): the offsets of 500 km and, in the south, 10000 km come off before the
        // inverse projection. The resulting angles are on the reference's datum, not WGS 84, which
        // is why pointAt() is not used.
        utm.Reverse(6.0 * zone - 183, x - 500000, north ? y : y - 10000000, latitude, longitude);
        const auto point = std::make_shared<PointImpl>(longitude, latitude, datum.geographic);
        // With no wanted reference the datum is WGS 84, so the point is returned in that.
        if (!spatialReference || SpatialReferenceImpl::equal(spatialReference, datum.geographic))
            return point;
        const auto projected = std::dynamic_pointer_cast<PointImpl>(
            GeometryEngineImpl::instance()->project(point, spatialReference));
        if (!projected)
            report(QStringLiteral("The position cannot be projected to the spatial reference"));
        return projected;
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

std::shared_ptr<PointImpl> CoordinateFormatterImpl::fromUsng(
    const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    return readMgrs(coordinates, spatialReference);
}

// Accepts zone, letter, easting and northing either separated by spaces or run together. Decimals
// are possible only in the spaced form, since the run-together form is split by counting digits.
std::shared_ptr<PointImpl> CoordinateFormatterImpl::fromUtm(const QString &coordinates,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference, UtmConversionMode mode)
{
    const QString text = coordinates.trimmed().toUpper();
    static const QRegularExpression spaced(
        QStringLiteral("^(\\d{1,2})?\\s*([A-Z])\\s+(\\d+(?:\\.\\d+)?)\\s+(\\d+(?:\\.\\d+)?)$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{1,2})?([A-Z])(\\d{12,15})$"));
    QString zoneText, indicator, easting, northing;
    QRegularExpressionMatch match = spaced.match(text);
    if (match.hasMatch()) {
        zoneText = match.captured(1);
        indicator = match.captured(2);
        easting = match.captured(3);
        northing = match.captured(4);
    } else if ((match = compact.match(text)).hasMatch()) {
        // Run together: eastings have six figures in UTM, seven in UPS; the northing takes the rest.
        zoneText = match.captured(1);
        indicator = match.captured(2);
        const QString digits = match.captured(3);
        const int eastingDigits = zoneText.isEmpty() ? 7 : 6;
        // "18S3234834306479" leaves the digits 3234834306479, split into easting 323483 and
        // northing 4306479.
        easting = digits.left(eastingDigits);
        northing = digits.mid(eastingDigits);
    } else {
        report(QStringLiteral("The text is no UTM coordinate: %1").arg(coordinates.left(100)));
        return nullptr;
    }
    // A missing zone becomes 0, the number GeographicLib uses for UPS; a written 0 or 00 is
    // treated the same way.
    const int zone = zoneText.isEmpty() ? 0 : zoneText.toInt();
    const QChar letter = indicator.at(0);
    bool north = false;
    // The patterns let two digits through, so zones 61 to 99 are refused here.
    bool valid = zone >= 0 && zone <= 60;
    if (zone == 0) {
        // UPS: A and B are south, Y and Z north (N and S in the other mode).
        valid = valid && QStringLiteral("ABYZNS").contains(letter);
        north = letter == QLatin1Char('Y') || letter == QLatin1Char('Z') || letter == QLatin1Char('N');
    } else if (mode == UtmConversionMode::UtmConversionModeNorthSouthIndicators) {
        valid = valid && (letter == QLatin1Char('N') || letter == QLatin1Char('S'));
        north = letter == QLatin1Char('N');
    } else {
        valid = valid && letter >= QLatin1Char('C') && letter <= QLatin1Char('X')
            && letter != QLatin1Char('I') && letter != QLatin1Char('O');
        north = letter >= QLatin1Char('N');
    }
    if (!valid) {
        report(QStringLiteral("The text is no UTM coordinate: %1").arg(coordinates.left(100)));
        return nullptr;
    }
    try {
        double latitude = 0, longitude = 0;
        // Reverse() throws for eastings or northings outside the zone's limits, and the handler
        // below turns that into a report.
        GeographicLib::UTMUPS::Reverse(
            zone, north, easting.toDouble(), northing.toDouble(), latitude, longitude);
        return pointAt(latitude, longitude, spatialReference);
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

} // namespace QGVImpl
