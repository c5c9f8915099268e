/*
 * Picks the script wrapper class for a core builder by the kind the builder reports, casts the
 * shared pointer to that kind's class and builds the wrapper from it. The finished wrapper leaves
 * through javaScriptOwned.
 */
#include "QmlGeometryBuilderFactory.h"

#include "EnvelopeBuilderImpl.h"
#include "MultipointBuilderImpl.h"
#include "PointBuilderImpl.h"
#include "PolygonBuilderImpl.h"
#include "PolylineBuilderImpl.h"
#include "QmlEnvelopeBuilder.h"
#include "QmlJavaScriptOwned.h"
#include "QmlMultipointBuilder.h"
#include "QmlPointBuilder.h"
#include "QmlPolygonBuilder.h"
#include "QmlPolylineBuilder.h"

QmlGeometryBuilder *QmlGeometryBuilderFactory::create(
    const std::shared_ptr<QGVImpl::GeometryBuilderImpl> &builder)
{
    if (!builder)
        return nullptr;
    using Type = Qelvo::TerrikRuntime::GeometryBuilderType;
    // Stays null through the default branch, so a new builder kind needs its own case here before
    // script can see it.
    QmlGeometryBuilder *wrapper = nullptr;
    switch (builder->geometryBuilderType()) {
    case Type::GeometryBuilderTypePointBuilder:
        // The static cast tests nothing at run time, so the kind reported must match the object's
        // real class; the same holds for the cases below.
        wrapper = new QmlPointBuilder(std::static_pointer_cast<QGVImpl::PointBuilderImpl>(builder), nullptr);
        break;
    case Type::GeometryBuilderTypeEnvelopeBuilder:
        wrapper = new QmlEnvelopeBuilder(
            std::static_pointer_cast<QGVImpl::EnvelopeBuilderImpl>(builder), nullptr);
        break;
    case Type::GeometryBuilderTypePolylineBuilder:
        wrapper = new QmlPolylineBuilder(
            std::static_pointer_cast<QGVImpl::PolylineBuilderImpl>(builder), nullptr);
        break;
    case Type::GeometryBuilderTypePolygonBuilder:
        wrapper
            = new QmlPolygonBuilder(std::static_pointer_cast<QGVImpl::PolygonBuilderImpl>(builder), nullptr);
        break;
    case Type::GeometryBuilderTypeMultipointBuilder:
        wrapper = new QmlMultipointBuilder(
            std::static_pointer_cast<QGVImpl::MultipointBuilderImpl>(builder), nullptr);
        break;
    default:
        break;
    }
    return javaScriptOwned(wrapper);
}
