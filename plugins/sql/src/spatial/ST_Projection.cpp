/*
 * Gives a Proj4 projection an SRID and finds the definition text that belongs to it. The SRID
 * constructor goes through setSrid and lookupDef, which asks the installed lookup function first
 * and then falls back to built-in definitions. The lookup functions are static and so shared by
 * every projection in the process; a change affects only definitions looked up afterwards.
 * Conversions to and from QGeoCoordinate use the one WGS 84 projection that wgs84() builds on its
 * first call.
 */
#include "ST_Projection.h"

#include "SqlLogging.h"

#include <QDebug>

#include <cmath>

// Null means that no lookup is installed; each user of these pointers checks for that first.
ST_Projection::LookupSridDefFunction ST_Projection::m_LookupSridDefFunction = nullptr;
ST_Projection::LookupSrtextDefFunction ST_Projection::m_LookupSrtextDefFunction = nullptr;
ST_Projection::LookupSridFunction ST_Projection::m_LookupSridFunction = nullptr;

namespace {

constexpr int kProjectionWgs84 = 4326;

// Debug text of a lookup function: its address.
template<typename Function>
const void *address(Function function)
{
    // A function pointer does not turn into const void * by itself, which is the form QDebug
    // prints as an address.
    return reinterpret_cast<const void *>(function);
}

} // namespace

ST_Projection::ST_Projection(int srid)
{
    // For 0 or below no lookup is made: the object has no definition and its SRID stays -1.
    if (srid > 0)
        setSrid(srid);
}

ST_Projection::ST_Projection(const QString &definition)
{
    setDefinition(definition);
}

ST_Projection::ST_Projection(const ST_Projection &other)
    : Proj4(other)
    , m_srid(other.m_srid)
{ }

ST_Projection &ST_Projection::operator=(const ST_Projection &other)
{
    Proj4::operator=(other);
    m_srid = other.m_srid;
    return *this;
}

ST_Projection::~ST_Projection()
{
    qCDebug(SQL_ST) << Q_FUNC_INFO << m_srid;
}

void ST_Projection::clear()
{
    Proj4::clear();
    m_srid = -1;
}

void ST_Projection::setSrid(int srid)
{
    setDefinition(lookupDef(srid));
    // The number is taken only once its definition has given a valid projection, so a new object
    // for an unknown SRID still reports -1.
    if (isValid())
        m_srid = srid;
}

QPointF ST_Projection::transform(const QPointF &point, const ST_Projection &target) const
{
    double x = point.x();
    double y = point.y();
    Proj4::transform(target, x, y);
    return QPointF(x, y);
}

QPointF ST_Projection::transform(const QGeoCoordinate &coordinate) const
{
    // x carries the longitude and y the latitude, the order that toCoordinate undoes when it
    // builds its result.
    double x = coordinate.longitude();
    double y = coordinate.latitude();
    const int status = wgs84().Proj4::transform(*this, x, y);
    if (status != 0)
        qCWarning(SQL_ST) << Q_FUNC_INFO << Proj4::errorString(status);
    return QPointF(x, y);
}

QGeoCoordinate ST_Projection::toCoordinate(double x, double y, double z) const
{
    const bool hasZ = std::isfinite(z);
    // Coordinates in 4326 are WGS 84 already and skip the projection. Otherwise x, y and a finite
    // z are overwritten in place, which works because they are this method's own copies.
    if (m_srid != kProjectionWgs84)
        Proj4::transform(wgs84(), x, y, hasZ ? &z : nullptr);
    return hasZ ? QGeoCoordinate(y, x, z) : QGeoCoordinate(y, x);
}

QString ST_Projection::lookupDef(int srid)
{
    // An empty answer is not an error here: the search goes on with the table and the UTM rule, so
    // a lookup needs to know only the SRIDs it wants to supply or override.
    if (m_LookupSridDefFunction) {
        qCDebug(SQL_ST) << Q_FUNC_INFO << "Looking up:" << srid;
        const QString found = m_LookupSridDefFunction(srid);
        if (!found.isEmpty())
            return found;
    }
    const QString builtIn = sridData().value(srid);
    qCDebug(SQL_ST) << Q_FUNC_INFO << srid << "=" << builtIn;
    if (!builtIn.isEmpty())
        return builtIn;
    // The last two digits are the UTM zone: 32633 gives zone 33 north, and 32733 gives zone 33
    // with +south below. Both ranges end at zone 60, so 32661 and 32761, which are polar systems,
    // come from the table instead.
    if (srid >= 32601 && srid <= 32660)
        return QStringLiteral("+proj=utm +zone=%1 +ellps=WGS84 +datum=WGS84 +units=m +no_defs")
            .arg(srid - 32600);
    if (srid >= 32701 && srid <= 32760) {
        return QStringLiteral("+proj=utm +zone=%1 +south +ellps=WGS84 +datum=WGS84 +units=m +no_defs")
            .arg(srid - 32700);
    }
    return QString();
}

QString ST_Projection::lookupDef(const QString &text)
{
    // There is no built-in fallback for a text, so without a lookup the answer is empty.
    if (!m_LookupSrtextDefFunction)
        return QString();
    qCDebug(SQL_ST) << Q_FUNC_INFO << "Looking up:" << text;
    return m_LookupSrtextDefFunction(text);
}

int ST_Projection::lookupSrid(const QString &text)
{
    // An empty text is answered here and never reaches the lookup.
    if (text.isEmpty() || !m_LookupSridFunction)
        return -1;
    return m_LookupSridFunction(text);
}

ST_Projection::LookupSridDefFunction ST_Projection::setLookupSridDef(LookupSridDefFunction function)
{
    qCDebug(SQL_ST) << Q_FUNC_INFO << address(m_LookupSridDefFunction) << ">>" << address(function);
    // The old function goes back to the caller, who can install it again later; null as the new
    // one removes the lookup.
    const LookupSridDefFunction previous = m_LookupSridDefFunction;
    m_LookupSridDefFunction = function;
    return previous;
}

ST_Projection::LookupSrtextDefFunction ST_Projection::setLookupSrtextDef(LookupSrtextDefFunction function)
{
    qCDebug(SQL_ST) << Q_FUNC_INFO << address(m_LookupSrtextDefFunction) << ">>" << address(function);
    const LookupSrtextDefFunction previous = m_LookupSrtextDefFunction;
    m_LookupSrtextDefFunction = function;
    return previous;
}

ST_Projection::LookupSridFunction ST_Projection::setLookupSrid(LookupSridFunction function)
{
    qCDebug(SQL_ST) << Q_FUNC_INFO << address(m_LookupSridFunction) << ">>" << address(function);
    const LookupSridFunction previous = m_LookupSridFunction;
    m_LookupSridFunction = function;
    return previous;
}

const QMap<int, QString> &ST_Projection::sridData()
{
    // Built on the first call and kept, so the reference stays usable.
    static const QMap<int, QString> data {
        { 4326, QStringLiteral("+proj=longlat +ellps=WGS84 +datum=WGS84 +no_defs") },
        { 3857,
            QStringLiteral("+proj=merc +a=6378137 +b=6378137 +lat_ts=0.0 +lon_0=0.0 +x_0=0.0 +y_0=0 +k=1.0 "
                           "+units=m +nadgrids=@null +wktext  +no_defs") },
        { 32661,
            QStringLiteral("+proj=stere +lat_0=90 +lat_ts=90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000 "
                           "+ellps=WGS84 +datum=WGS84 +units=m +no_defs ") },
        { 32761,
            QStringLiteral("+proj=stere +lat_0=-90 +lat_ts=-90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000 "
                           "+ellps=WGS84 +datum=WGS84 +units=m +no_defs ") },
    };
    return data;
}

const ST_Projection &ST_Projection::wgs84()
{
    // Built from the table itself, whatever lookup is installed; never destroyed, since statics that
    // outlive it may still transform at exit.
    static const ST_Projection *projection = [] {
        auto p = new ST_Projection;
        p->setDefinition(sridData().value(kProjectionWgs84));
        // setDefinition is given only a text, so the number has to be set by hand. setSrid would
        // set it too, but it asks the installed lookup first.
        p->m_srid = kProjectionWgs84;
        return p;
    }();
    return *projection;
}

QDebug operator<<(QDebug debug, const ST_Projection &projection)
{
    // Restores the caller's spacing, which nospace() switches off below.
    QDebugStateSaver saver(debug);
    debug.nospace() << projection.definition();
    return debug;
}
