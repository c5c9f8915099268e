/*
 * Holds one position as four doubles and moves it between text, WKB, QGeoCoordinate and other
 * projections. In binary form the Z and M flags decide which doubles are present, while the texts
 * go by whether z and m are finite. Distance and azimuth first turn both points into WGS 84
 * through coordinate(), which takes the projection of the SRID from the shared cache. The two
 * transforming members work on a copy and leave the projecting itself to the static
 * transformGeometry.
 */
#include "ST_Point.h"

#include "ST_GeometryFactory.h"
#include "ST_Projection.h"
#include "ST_ProjectionCache.h"
#include "SqlLogging.h"

#include <QDebug>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr int kPointWgs84 = 4326;
constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

ST_Point::ST_Point(double x, double y, double z, double m, int srid)
    : ST_Geometry(ST_Geometry::ST_Point, srid)
    , m_x(x)
    , m_y(y)
    , m_z(z)
    , m_m(m)
{ }

ST_Point::ST_Point(int srid)
    : ST_Point(NaN, NaN, NaN, NaN, srid)
{ }

ST_Point::ST_Point(const QPointF &point, double z, double m, int srid)
    : ST_Point(point.x(), point.y(), z, m, srid)
{ }

ST_Point::ST_Point(const QGeoCoordinate &coordinate)
    : ST_Point(coordinate.longitude(), coordinate.latitude(), coordinate.altitude(), NaN, kPointWgs84)
{ }

ST_Point::ST_Point(const QString &text, int srid)
    : ST_Point(srid)
{
    parse(text);
}

ST_Point::ST_Point(BinaryFormat format, const char *&data, int &length, int srid)
    : ST_Point(srid)
{
    setBinary(format, data, length);
}

void ST_Point::set(double x, double y, double z, double m)
{
    m_x = x;
    m_y = y;
    m_z = z;
    m_m = m;
}

QGeoCoordinate ST_Point::coordinate() const
{
    // An SRID of 0 or below counts as unknown, and x and y are then read as WGS 84 degrees without
    // a projection. The same reading is the fallback, with a warning, when no projection can be
    // built for the SRID.
    if (m_srid > 0 && m_srid != kPointWgs84) {
        const ST_Projection &projection = ST_ProjectionCache::get(m_srid);
        if (projection.isValid())
            return projection.toCoordinate(m_x, m_y, m_z);
        qCWarning(SQL_ST) << Q_FUNC_INFO << "SRID warning:" << m_srid << "!=" << kPointWgs84;
    }
    if (!std::isfinite(m_x) || !std::isfinite(m_y))
        return QGeoCoordinate();
    // QGeoCoordinate takes the latitude first, so y comes before x: a point with x 13.4 and y 52.5
    // has latitude 52.5. Without a finite z the two-value form makes a 2D coordinate.
    return std::isfinite(m_z) ? QGeoCoordinate(m_y, m_x, m_z) : QGeoCoordinate(m_y, m_x);
}

void ST_Point::setCoordinate(const QGeoCoordinate &coordinate)
{
    m_srid = kPointWgs84;
    m_x = coordinate.longitude();
    m_y = coordinate.latitude();
    m_z = coordinate.altitude();
    m_m = NaN;
}

bool ST_Point::parse(const QString &text)
{
    // Only the bare keyword is accepted, in capitals and directly before the bracket: "POINT Z (1
    // 2 3)" and a text with an SRID prefix do not match. The members are assigned after both
    // checks, so a refused text leaves the point as it was.
    static const QRegularExpression pattern(QStringLiteral("^\\s*POINT\\s*\\((.*)\\)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Invalid POINT syntax:" << text;
        return false;
    }
    const QStringList parts = match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << "Unsufficient POINT ordinates:" << text;
        return false;
    }
    // The position alone tells the ordinates apart: "POINT(1 2 3)" gives x 1, y 2 and z 3, and m
    // becomes NaN.
    m_x = parts.at(0).toDouble();
    m_y = parts.at(1).toDouble();
    m_z = parts.size() >= 3 ? parts.at(2).toDouble() : NaN;
    m_m = parts.size() >= 4 ? parts.at(3).toDouble() : NaN;
    return true;
}

// The bracketed ordinates without the keyword, so that toString and the multipoint text can share
// them.
QString ST_Point::toWktString() const
{
    QString text = QLatin1Char('(') + number(m_x) + QLatin1Char(' ') + number(m_y);
    if (std::isfinite(m_z))
        text += QLatin1Char(' ') + number(m_z);
    if (std::isfinite(m_m))
        text += QLatin1Char(' ') + number(m_m);
    return text + QLatin1Char(')');
}

QString ST_Point::toString(StringFormat format) const
{
    QString text;
    initializeString(text, format);
    return text + QLatin1String("POINT") + toWktString();
}

bool ST_Point::isValid() const
{
    return m_type == ST_Geometry::ST_Point && std::isfinite(m_x) && std::isfinite(m_y);
}

void ST_Point::clear()
{
    set(NaN, NaN, NaN, NaN);
}

double ST_Point::distance(const ST_Geometry &other) const
{
    const auto point = dynamic_cast<const ST_Point *>(&other);
    // The kind is checked as well as the class, and both must be a point before its coordinate is
    // used.
    if (!point || point->type() != ST_Geometry::ST_Point) {
        qCCritical(SQL_ST) << Q_FUNC_INFO << "Not supported for:" << other;
        return NaN;
    }
    // QGeoCoordinate gives 0 for a coordinate that is not valid, which is no distance.
    const QGeoCoordinate from = coordinate();
    const QGeoCoordinate to = point->coordinate();
    // Both ends are WGS 84 by now, so points with different SRIDs can be compared and the result
    // is in metres whatever units those SRIDs use.
    return from.isValid() && to.isValid() ? from.distanceTo(to) : NaN;
}

double ST_Point::azimuth(const ST_Geometry &other) const
{
    const auto point = dynamic_cast<const ST_Point *>(&other);
    if (!point || point->type() != ST_Geometry::ST_Point) {
        qCCritical(SQL_ST) << Q_FUNC_INFO << "Not supported for:" << other;
        return NaN;
    }
    const QGeoCoordinate from = coordinate();
    const QGeoCoordinate to = point->coordinate();
    // azimuthTo counts degrees clockwise from north and callers get radians: due east is 90 *
    // 0.01745... = 1.5708.
    return from.isValid() && to.isValid() ? from.azimuthTo(to) * kRadiansPerDegree : NaN;
}

bool ST_Point::setWkb(const char *&data, int &length)
{
    if (getWkbHeader(data, length) < 0)
        return false;
    // The flags must be known before the size: x and y take 16 bytes, 24 with Z or M, 32 with
    // both. Checking the whole size first means a short input changes no coordinate and the reads
    // below need no check of their own.
    const int needed = 16 + (m_hasZ ? 8 : 0) + (m_hasM ? 8 : 0);
    if (length < needed)
        return false;
    readDouble(data, length, m_x);
    readDouble(data, length, m_y);
    if (m_hasZ)
        readDouble(data, length, m_z);
    if (m_hasM)
        readDouble(data, length, m_m);
    return true;
}

QByteArray ST_Point::toBinary(BinaryFormat format) const
{
    QByteArray bytes;
    bytes.reserve(8 + 9 + 32);
    initializeBinary(bytes, format);
    appendDouble(bytes, m_x);
    appendDouble(bytes, m_y);
    // The flag decides, not the value: a z set through setZ on a point without the Z flag is not
    // written.
    if (m_hasZ)
        appendDouble(bytes, m_z);
    if (m_hasM)
        appendDouble(bytes, m_m);
    return bytes;
}

QVariant ST_Point::transform(const ST_Projection &source, const ST_Projection &target) const
{
    ST_Point point(*this);
    const int status = transformGeometry(source, target, point);
    if (status != 0) {
        qCWarning(SQL_ST) << Q_FUNC_INFO << Proj4::errorString(status);
        return QVariant();
    }
    return QVariant::fromValue(point);
}

ST_GeometryPointer ST_Point::transformGeometry(const ST_Projection &source, const ST_Projection &target) const
{
    auto point = QSharedPointer<ST_Point>::create(*this);
    if (transformGeometry(source, target, *point) != 0)
        return ST_GeometryPointer();
    return point;
}

int ST_Point::transformGeometry(const ST_Projection &source, const ST_Projection &target, ST_Point &point)
{
    // Without the Z flag PROJ gets a null pointer for z and projects x and y alone.
    const int status
        = source.Proj4::transform(target, point.m_x, point.m_y, point.m_hasZ ? &point.m_z : nullptr);
    // The SRID changes only with a successful projection, so it does not name a system the
    // coordinates never reached.
    if (status == 0)
        point.m_srid = target.srid();
    return status;
}
