/*
 * Adds a start direction and a sector angle to the ellipse parameters without storing anything
 * itself. Both values live in the core object the base class holds, reached by casting the base's
 * pointer down to the sector type. The casts are unchecked, so they depend on the constructors
 * handing the base a sector object.
 */
#include "QmlGeodesicSectorParameters.h"

#include "GeodesicEllipseParametersImpl.h"

QmlGeodesicSectorParameters::QmlGeodesicSectorParameters(QObject *parent)
    : QmlGeodesicSectorParameters(std::make_shared<QGVImpl::GeodesicSectorParametersImpl>(), parent)
{ }

// Null must be replaced here, before the base sees it. The base would substitute a plain ellipse
// object, and the casts below would then treat it as a sector's.
QmlGeodesicSectorParameters::QmlGeodesicSectorParameters(
    const std::shared_ptr<QGVImpl::GeodesicSectorParametersImpl> &parameters, QObject *parent)
    : QmlGeodesicEllipseParameters(
        parameters ? parameters : std::make_shared<QGVImpl::GeodesicSectorParametersImpl>(), parent)
{ }

QmlGeodesicSectorParameters::~QmlGeodesicSectorParameters() = default;

double QmlGeodesicSectorParameters::startDirection() const
{
    return rtGeodesicSectorParametersImpl()->startDirection();
}

// Shares the base's exact comparison, so an unchanged direction neither reaches the core nor
// signals.
void QmlGeodesicSectorParameters::setStartDirection(double direction)
{
    if (sameDouble(startDirection(), direction))
        return;
    rtGeodesicSectorParametersImpl()->setStartDirection(direction);
    emit startDirectionChanged();
}

double QmlGeodesicSectorParameters::sectorAngle() const
{
    return rtGeodesicSectorParametersImpl()->sectorAngle();
}

void QmlGeodesicSectorParameters::setSectorAngle(double angle)
{
    if (sameDouble(sectorAngle(), angle))
        return;
    rtGeodesicSectorParametersImpl()->setSectorAngle(angle);
    emit sectorAngleChanged();
}

// The core object is always a sector's: both constructors make or take one.
QGVImpl::GeodesicSectorParametersImpl *QmlGeodesicSectorParameters::rtGeodesicSectorParametersImpl()
{
    return static_cast<QGVImpl::GeodesicSectorParametersImpl *>(rtGeodesicEllipseParametersImpl());
}

const QGVImpl::GeodesicSectorParametersImpl *
QmlGeodesicSectorParameters::rtGeodesicSectorParametersImpl() const
{
    return static_cast<const QGVImpl::GeodesicSectorParametersImpl *>(rtGeodesicEllipseParametersImpl());
}

// The cast pointer shares its reference count with the base's, so both keep the same core object
// alive.
std::shared_ptr<QGVImpl::GeodesicSectorParametersImpl>
QmlGeodesicSectorParameters::rtGeodesicSectorParametersImplSP() const
{
    return std::static_pointer_cast<QGVImpl::GeodesicSectorParametersImpl>(
        rtGeodesicEllipseParametersImplSP());
}
