#include "QmlUtility.h"

#include "QmlGeometry.h"
#include "QmlPart.h"
#include "QmlPoint.h"

template<>
std::shared_ptr<QGVImpl::GeometryImpl> toTypeImplSP<QGVImpl::GeometryImpl, QmlGeometry>(QmlGeometry *wrapper)
{
    return wrapper->rtGeometryImplSP();
}

template<>
std::shared_ptr<QGVImpl::PointImpl> toTypeImplSP<QGVImpl::PointImpl, QmlPoint>(QmlPoint *wrapper)
{
    return wrapper->rtPointImplSP();
}

template<>
std::shared_ptr<QGVImpl::PartImpl> toTypeImplSP<QGVImpl::PartImpl, QmlPart>(QmlPart *wrapper)
{
    return wrapper->rtPartImplSP();
}
