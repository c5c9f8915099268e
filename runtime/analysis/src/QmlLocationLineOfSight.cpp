/*
 * Connects a line of sight between two fixed points to QML, with observer and target as writable
 * locations. The base classes keep the implementation and forward its visibility signal; this
 * class adds the typed access and the two points, each with its own change signal.
 */
#include "QmlLocationLineOfSight.h"

#include "LocationLineOfSightImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

// Makes the core object first and hands it down, since the base constructor needs it to connect to
// the visibility signal.
QmlLocationLineOfSight::QmlLocationLineOfSight(QObject *parent)
    : QmlLocationLineOfSight(std::make_shared<QGVImpl::LocationLineOfSightImpl>(), parent)
{ }

QmlLocationLineOfSight::QmlLocationLineOfSight(
    const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent)
    : QmlLineOfSight(impl, parent)
{ }

QmlLocationLineOfSight::~QmlLocationLineOfSight() = default;

QGVImpl::LocationLineOfSightImpl *QmlLocationLineOfSight::rtLocationLineOfSightImpl() const
{
    return rtLocationLineOfSightImplSP().get();
}

std::shared_ptr<QGVImpl::LocationLineOfSightImpl> QmlLocationLineOfSight::rtLocationLineOfSightImplSP() const
{
    // Cast anew at each call from the pointer the base keeps; an analysis of another kind gives
    // null.
    return std::dynamic_pointer_cast<QGVImpl::LocationLineOfSightImpl>(rtAnalysisImplSP());
}

QmlPoint *QmlLocationLineOfSight::observerLocation() const
{
    const auto impl = rtLocationLineOfSightImplSP();
    // A null result means that there is no such implementation to ask.
    return impl ? javaScriptOwned<QmlPoint>(impl->observerLocation()) : nullptr;
}

void QmlLocationLineOfSight::setObserverLocation(QmlPoint *location)
{
    auto *impl = rtLocationLineOfSightImpl();
    // The name tells the helper which property is written; the core setter and the signal are
    // passed as functions, so the helper needs no knowledge of this class.
    setPointValue(
        "observerLocation", location,
        [impl](const std::shared_ptr<QGVImpl::PointImpl> &point) { impl->setObserverLocation(point); },
        [this] { emit observerLocationChanged(); });
}

QmlPoint *QmlLocationLineOfSight::targetLocation() const
{
    const auto impl = rtLocationLineOfSightImplSP();
    return impl ? javaScriptOwned<QmlPoint>(impl->targetLocation()) : nullptr;
}

void QmlLocationLineOfSight::setTargetLocation(QmlPoint *location)
{
    auto *impl = rtLocationLineOfSightImpl();
    setPointValue(
        "targetLocation", location,
        [impl](const std::shared_ptr<QGVImpl::PointImpl> &point) { impl->setTargetLocation(point); },
        [this] { emit targetLocationChanged(); });
}
