#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class PointImpl;
class SpatialReferenceImpl;

// The process-wide coordinate formatter: points as text in six notations and back, through GeographicLib
// (MGRS, UTMUPS, GARS, Georef). Points of another spatial reference are projected to WGS 84 first; a point
// read back is in the given spatial reference (WGS 84 for none).
//
// Texts written:
// - MGRS as GeographicLib writes it (digits truncated to the precision, 0 to 5 digits a coordinate), with
//   spaces "33U XP 05004 44996" when asked; USNG is the same grid and text.
// - UTM "33U 505004 5444996" (latitude band) or "33N 505004 5444996" (north or south), whole metres
//   rounded; near the poles the UPS letter of MGRS ("Z 2009640 1945331") or N/S without zone. Without
//   spaces the parts are run together.
// - GARS of 5 minutes ("206LT26"); GEOREF at the precision GeographicLib takes (-1 to 11).
// - Latitude-longitude "38.89000N 077.04000W", "38 53.400N 077 02.400W" or "38 53 24.0N 077 02 24.0W"
//   with the asked decimal places (0 to 12) on the last figure.
// MGRS modes New180InZone01 and New180InZone60 put the 180th meridian in zone 01 or 60; Automatic is
// GeographicLib's (zone 01). The Old modes write and read the old lettering of the grids of Clarke and
// Bessel datums: the grid on the datum of the point's own spatial reference (of the given one when
// reading; WGS 84 for none), not on WGS 84 (transverse Mercator of that ellipsoid, the UTM zones with their
// Norway and Svalbard exceptions), and each zone's 100 km square rows lettered 10 letters on from the new
// lettering (odd zones start at L, even ones at R; columns as in the new). The 180th meridian lies in zone
// 01 or 60 as the mode says. They cover the UTM zones only: beyond 80S and 84N they report an error and
// give empty text.
//
// Reading: MGRS and USNG with or without spaces, at the centre of the square the text names; UTM in the
// two forms written (band or N/S as the mode says); GARS at its cell's lower-left corner or centre by
// mode; GEOREF at its square's centre; latitude-longitude with hemisphere letters in the three forms
// written (separators space, colon, °, ', "), or two signed decimal numbers "lat, lon". Text that does not
// read reports an error and gives no point.
class CoordinateFormatterImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static CoordinateFormatterImpl *instance();

    QString toGars(const std::shared_ptr<PointImpl> &point);
    QString toGeoRef(const std::shared_ptr<PointImpl> &point, int precision);
    QString toLatitudeLongitude(const std::shared_ptr<PointImpl> &point,
        Qelvo::TerrikRuntime::LatitudeLongitudeFormat format, int decimalPlaces);
    QString toMgrs(const std::shared_ptr<PointImpl> &point, Qelvo::TerrikRuntime::MgrsConversionMode mode,
        int precision, bool addSpaces);
    QString toUsng(const std::shared_ptr<PointImpl> &point, int precision, bool addSpaces);
    QString toUtm(const std::shared_ptr<PointImpl> &point, Qelvo::TerrikRuntime::UtmConversionMode mode,
        bool addSpaces);

    std::shared_ptr<PointImpl> fromGars(const QString &coordinates,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
        Qelvo::TerrikRuntime::GarsConversionMode mode);
    std::shared_ptr<PointImpl> fromGeoRef(
        const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    std::shared_ptr<PointImpl> fromLatitudeLongitude(
        const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    std::shared_ptr<PointImpl> fromMgrs(const QString &coordinates,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
        Qelvo::TerrikRuntime::MgrsConversionMode mode);
    std::shared_ptr<PointImpl> fromUsng(
        const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    std::shared_ptr<PointImpl> fromUtm(const QString &coordinates,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference,
        Qelvo::TerrikRuntime::UtmConversionMode mode);

private:
    CoordinateFormatterImpl();
    ~CoordinateFormatterImpl() override;
    friend class CoordinateFormatterHolder;

    void report(const QString &message);
    // The point's longitude and latitude on WGS 84; false, reported, when there is none.
    bool position(const std::shared_ptr<PointImpl> &point, double *latitude, double *longitude);
    // A WGS 84 position as a point of the spatial reference; null, reported, when it cannot be projected.
    std::shared_ptr<PointImpl> pointAt(
        double latitude, double longitude, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    QString mgrs(double latitude, double longitude, int forcedZone, int precision, bool addSpaces);
    std::shared_ptr<PointImpl> readMgrs(
        const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    QString oldMgrs(const std::shared_ptr<PointImpl> &point, Qelvo::TerrikRuntime::MgrsConversionMode mode,
        int precision, bool addSpaces);
    std::shared_ptr<PointImpl> readOldMgrs(
        const QString &coordinates, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
};

} // namespace QGVImpl
