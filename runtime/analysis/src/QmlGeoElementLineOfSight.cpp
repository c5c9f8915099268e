/*
 * Passes the properties of a line of sight between two geo elements on to its implementation
 * object. The base class keeps that object under the general analysis type, so an accessor casts
 * it down before a getter or setter uses it. When the cast gives null, getters answer null or 0.0
 * and offset setters do nothing. The element setters emit on every call, whereas the offset
 * setters emit after a real change.
 */
#include "QmlGeoElementLineOfSight.h"

#include "FeatureImpl.h"
#include "GeoElementLineOfSightImpl.h"
#include "QmlGeoElement.h"

// Makes a new implementation and hands it to the other constructor, so both ways of construction
// share one path.
QmlGeoElementLineOfSight::QmlGeoElementLineOfSight(QObject *parent)
    : QmlGeoElementLineOfSight(std::make_shared<QGVImpl::GeoElementLineOfSightImpl>(), parent)
{ }

// Accepts the general analysis type, so the compiler does not check that a line of sight between
// geo elements is passed. The cast in the accessor finds that out later.
QmlGeoElementLineOfSight::QmlGeoElementLineOfSight(
    const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent)
    : QmlLineOfSight(impl, parent)
{ }

QmlGeoElementLineOfSight::~QmlGeoElementLineOfSight() = default;

QGVImpl::GeoElementLineOfSightImpl *QmlGeoElementLineOfSight::rtGeoElementLineOfSightImpl() const
{
    // The temporary shared pointer ends with this statement, so the caller gets a pointer that
    // does not keep the object alive.
    return rtGeoElementLineOfSightImplSP().get();
}

std::shared_ptr<QGVImpl::GeoElementLineOfSightImpl>
QmlGeoElementLineOfSight::rtGeoElementLineOfSightImplSP() const
{
    // Gives an empty pointer when the object is of another analysis type or there is none, which
    // is why the methods below test the result.
    return std::dynamic_pointer_cast<QGVImpl::GeoElementLineOfSightImpl>(rtAnalysisImplSP());
}

QmlObject *QmlGeoElementLineOfSight::observerGeoElement() const
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    // The implementation stores a core element and QML needs a wrapper, so the factory supplies
    // one.
    return impl ? QmlGeoElementFactory::create(impl->observerGeoElement()) : nullptr;
}

void QmlGeoElementLineOfSight::setObserverGeoElement(QmlObject *element)
{
    if (const auto impl = rtGeoElementLineOfSightImplSP())
        impl->setObserverGeoElement(geoElementOf(element));
    // No comparison comes first, so assigning the same element again also emits. A handler must
    // not assign the property back unconditionally, or it would call itself without end.
    emit observerGeoElementChanged();
}

QmlObject *QmlGeoElementLineOfSight::targetGeoElement() const
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    return impl ? QmlGeoElementFactory::create(impl->targetGeoElement()) : nullptr;
}

void QmlGeoElementLineOfSight::setTargetGeoElement(QmlObject *element)
{
    if (const auto impl = rtGeoElementLineOfSightImplSP())
        impl->setTargetGeoElement(geoElementOf(element));
    emit targetGeoElementChanged();
}

double QmlGeoElementLineOfSight::observerOffsetX() const
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    return impl ? impl->observerOffsetX() : 0.0;
}

void QmlGeoElementLineOfSight::setObserverOffsetX(double value)
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    // Stops without a signal when there is nothing to write to or the value is the same. With 0.0
    // stored, writing 1.5 goes on to store and emit.
    if (!impl || !differs(impl->observerOffsetX(), value))
        return;
    impl->setObserverOffsetX(value);
    // Emitted after the value is stored, so a handler that reads the property gets the new offset.
    emit observerOffsetXChanged();
}

double QmlGeoElementLineOfSight::observerOffsetY() const
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    return impl ? impl->observerOffsetY() : 0.0;
}

void QmlGeoElementLineOfSight::setObserverOffsetY(double value)
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    if (!impl || !differs(impl->observerOffsetY(), value))
        return;
    impl->setObserverOffsetY(value);
    emit observerOffsetYChanged();
}

double QmlGeoElementLineOfSight::observerOffsetZ() const
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    return impl ? impl->observerOffsetZ() : 0.0;
}

void QmlGeoElementLineOfSight::setObserverOffsetZ(double value)
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    // The axes are compared one by one: going from (0, 0, 0) to (0, 0, 2) emits for Z and leaves X
    // and Y silent.
    if (!impl || !differs(impl->observerOffsetZ(), value))
        return;
    impl->setObserverOffsetZ(value);
    emit observerOffsetZChanged();
}

double QmlGeoElementLineOfSight::targetOffsetX() const
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    return impl ? impl->targetOffsetX() : 0.0;
}

// The target has its own offsets, and changing them leaves those of the observer as they are.
void QmlGeoElementLineOfSight::setTargetOffsetX(double value)
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    if (!impl || !differs(impl->targetOffsetX(), value))
        return;
    impl->setTargetOffsetX(value);
    emit targetOffsetXChanged();
}

double QmlGeoElementLineOfSight::targetOffsetY() const
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    return impl ? impl->targetOffsetY() : 0.0;
}

void QmlGeoElementLineOfSight::setTargetOffsetY(double value)
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    if (!impl || !differs(impl->targetOffsetY(), value))
        return;
    impl->setTargetOffsetY(value);
    emit targetOffsetYChanged();
}

double QmlGeoElementLineOfSight::targetOffsetZ() const
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    return impl ? impl->targetOffsetZ() : 0.0;
}

void QmlGeoElementLineOfSight::setTargetOffsetZ(double value)
{
    const auto impl = rtGeoElementLineOfSightImplSP();
    if (!impl || !differs(impl->targetOffsetZ(), value))
        return;
    impl->setTargetOffsetZ(value);
    emit targetOffsetZChanged();
}
