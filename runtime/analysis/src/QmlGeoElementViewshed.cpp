/*
 * Connects the properties of a viewshed tied to a geo element with its implementation object.
 * Calls go through a cast from the general analysis type kept by the base class, and a null result
 * makes getters return null or 0.0 and the numeric setters return early. Numeric setters compare,
 * store and then emit, in that order.
 */
#include "QmlGeoElementViewshed.h"

#include "FeatureImpl.h"
#include "GeoElementViewshedImpl.h"
#include "QmlGeoElement.h"

// The new implementation goes through the constructor below, so the base class is set up in the
// same way for both.
QmlGeoElementViewshed::QmlGeoElementViewshed(QObject *parent)
    : QmlGeoElementViewshed(std::make_shared<QGVImpl::GeoElementViewshedImpl>(), parent)
{ }

QmlGeoElementViewshed::QmlGeoElementViewshed(
    const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent)
    : QmlViewshed(impl, parent)
{ }

QmlGeoElementViewshed::~QmlGeoElementViewshed() = default;

QGVImpl::GeoElementViewshedImpl *QmlGeoElementViewshed::rtGeoElementViewshedImpl() const
{
    // Returns a bare pointer from a temporary shared one; callers that keep it must hold the
    // shared pointer as well.
    return rtGeoElementViewshedImplSP().get();
}

std::shared_ptr<QGVImpl::GeoElementViewshedImpl> QmlGeoElementViewshed::rtGeoElementViewshedImplSP() const
{
    // A checked cast, because the second constructor accepts any kind of analysis. A mismatch
    // shows up here as an empty pointer.
    return std::dynamic_pointer_cast<QGVImpl::GeoElementViewshedImpl>(rtAnalysisImplSP());
}

QmlObject *QmlGeoElementViewshed::geoElement() const
{
    const auto impl = rtGeoElementViewshedImplSP();
    return impl ? QmlGeoElementFactory::create(impl->geoElement()) : nullptr;
}

void QmlGeoElementViewshed::setGeoElement(QmlObject *element)
{
    // The wrapper is turned into its core element first, since the implementation does not deal in
    // QML objects.
    if (const auto impl = rtGeoElementViewshedImplSP())
        impl->setGeoElement(geoElementOf(element));
    // Emitted without a comparison, so assigning the present element again notifies too.
    emit geoElementChanged();
}

double QmlGeoElementViewshed::headingOffset() const
{
    const auto impl = rtGeoElementViewshedImplSP();
    return impl ? impl->headingOffset() : 0.0;
}

void QmlGeoElementViewshed::setHeadingOffset(double value)
{
    // One local shared pointer serves the comparison and the write, so the cast runs once and the
    // object stays alive throughout.
    const auto impl = rtGeoElementViewshedImplSP();
    if (!impl || !differs(impl->headingOffset(), value))
        return;
    impl->setHeadingOffset(value);
    emit headingOffsetChanged();
}

double QmlGeoElementViewshed::pitchOffset() const
{
    const auto impl = rtGeoElementViewshedImplSP();
    return impl ? impl->pitchOffset() : 0.0;
}

void QmlGeoElementViewshed::setPitchOffset(double value)
{
    const auto impl = rtGeoElementViewshedImplSP();
    if (!impl || !differs(impl->pitchOffset(), value))
        return;
    // Must come before the signal, as handlers may read pitchOffset() at once.
    impl->setPitchOffset(value);
    emit pitchOffsetChanged();
}

double QmlGeoElementViewshed::offsetX() const
{
    const auto impl = rtGeoElementViewshedImplSP();
    return impl ? impl->offsetX() : 0.0;
}

void QmlGeoElementViewshed::setOffsetX(double value)
{
    const auto impl = rtGeoElementViewshedImplSP();
    // An equal value ends here, which stops two properties bound to each other from notifying in
    // circles.
    if (!impl || !differs(impl->offsetX(), value))
        return;
    impl->setOffsetX(value);
    emit offsetXChanged();
}

double QmlGeoElementViewshed::offsetY() const
{
    const auto impl = rtGeoElementViewshedImplSP();
    return impl ? impl->offsetY() : 0.0;
}

void QmlGeoElementViewshed::setOffsetY(double value)
{
    const auto impl = rtGeoElementViewshedImplSP();
    if (!impl || !differs(impl->offsetY(), value))
        return;
    impl->setOffsetY(value);
    emit offsetYChanged();
}

double QmlGeoElementViewshed::offsetZ() const
{
    const auto impl = rtGeoElementViewshedImplSP();
    return impl ? impl->offsetZ() : 0.0;
}

void QmlGeoElementViewshed::setOffsetZ(double value)
{
    const auto impl = rtGeoElementViewshedImplSP();
    if (!impl || !differs(impl->offsetZ(), value))
        return;
    impl->setOffsetZ(value);
    emit offsetZChanged();
}
