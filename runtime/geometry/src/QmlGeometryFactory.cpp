/*
 * Turns core geometries into script wrappers in two steps: the reported geometry type picks a pair
 * of classes, and wrap() then confirms the object's real class before it builds anything. The list
 * form runs the single form on each element.
 */
#include "QmlGeometryFactory.h"

#include "EnvelopeImpl.h"
#include "MultipointImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "QmlEnvelope.h"
#include "QmlMultipoint.h"
#include "QmlPoint.h"
#include "QmlPolygon.h"
#include "QmlPolyline.h"

#include <QQmlEngine>

namespace {

// The wrapper only when the object is of the class its type names.
template<typename Wrapper, typename Impl>
QmlGeometry *wrap(const std::shared_ptr<QGVImpl::GeometryImpl> &impl)
{
    // A failed cast gives an empty pointer, so an object whose type and class disagree ends as
    // null.
    const auto typed = std::dynamic_pointer_cast<Impl>(impl);
    return typed ? new Wrapper(typed, nullptr) : nullptr;
}

} // namespace

QmlGeometry *QmlGeometryFactory::create(const std::shared_ptr<QGVImpl::GeometryImpl> &impl)
{
    if (!impl)
        return nullptr;
    QmlGeometry *geometry = nullptr;
    switch (impl->geometryType()) {
    case Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint:
        geometry = wrap<QmlPoint, QGVImpl::PointImpl>(impl);
        break;
    case Qelvo::TerrikRuntime::GeometryType::GeometryTypeEnvelope:
        geometry = wrap<QmlEnvelope, QGVImpl::EnvelopeImpl>(impl);
        break;
    case Qelvo::TerrikRuntime::GeometryType::GeometryTypePolyline:
        geometry = wrap<QmlPolyline, QGVImpl::PolylineImpl>(impl);
        break;
    case Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon:
        geometry = wrap<QmlPolygon, QGVImpl::PolygonImpl>(impl);
        break;
    case Qelvo::TerrikRuntime::GeometryType::GeometryTypeMultipoint:
        geometry = wrap<QmlMultipoint, QGVImpl::MultipointImpl>(impl);
        break;
    default:
        break;
    }
    // Lets the garbage collector delete the wrapper once script drops it. This needs the null
    // parent passed in wrap(), since an object with a parent is not collected.
    if (geometry)
        QQmlEngine::setObjectOwnership(geometry, QQmlEngine::JavaScriptOwnership);
    return geometry;
}

QVariantList QmlGeometryFactory::create(const QList<std::shared_ptr<QGVImpl::GeometryImpl>> &impls)
{
    QVariantList geometries;
    for (const auto &impl : impls) {
        // A refused element does not end the list: a null between two points gives 2 entries.
        if (QmlGeometry *geometry = create(impl))
            geometries.append(QVariant::fromValue(geometry));
    }
    return geometries;
}
