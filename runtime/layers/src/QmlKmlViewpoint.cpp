/*
 * Shows one core viewpoint to QML through a shared pointer that keeps it alive as long as the
 * wrapper. Getters read from the core each time and cope with a null viewpoint by answering an
 * unknown enum value, NaN or null.
 */
#include "QmlKmlViewpoint.h"

#include "KmlViewpointImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

QmlKmlViewpoint::QmlKmlViewpoint(const std::shared_ptr<QGVImpl::KmlViewpointImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_viewpoint(impl)
{ }

QmlKmlViewpoint::~QmlKmlViewpoint() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlKmlViewpoint::rtObjectImplSP() const
{
    return m_viewpoint;
}

QmlEnums::KmlAltitudeMode QmlKmlViewpoint::altitudeMode() const
{
    return m_viewpoint ? static_cast<QmlEnums::KmlAltitudeMode>(m_viewpoint->altitudeMode())
                       : QmlEnums::KmlAltitudeMode::KmlAltitudeModeUnknown;
}

double QmlKmlViewpoint::heading() const
{
    // NaN marks the missing value because 0 is a real heading (north). It compares unequal even to
    // itself, so QML has to test it with isNaN().
    return m_viewpoint ? m_viewpoint->heading() : qQNaN();
}

QmlPoint *QmlKmlViewpoint::location() const
{
    return m_viewpoint ? javaScriptOwned<QmlPoint>(m_viewpoint->location()) : nullptr;
}

double QmlKmlViewpoint::pitch() const
{
    return m_viewpoint ? m_viewpoint->pitch() : qQNaN();
}

double QmlKmlViewpoint::range() const
{
    return m_viewpoint ? m_viewpoint->range() : qQNaN();
}

double QmlKmlViewpoint::roll() const
{
    return m_viewpoint ? m_viewpoint->roll() : qQNaN();
}

QmlEnums::KmlViewpointType QmlKmlViewpoint::type() const
{
    return m_viewpoint ? static_cast<QmlEnums::KmlViewpointType>(m_viewpoint->type())
                       : QmlEnums::KmlViewpointType::KmlViewpointTypeUnknown;
}
