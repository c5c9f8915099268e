/*
 * Presents one core chart feature to QML by forwarding reads to the shared core object given at
 * construction. The functions that hand out the core object differ in static type, constness and
 * ownership, but they all start from the same member. Without a core feature the reads give null
 * or an empty string. Geometry writes go through a shared helper, which is told which signal to
 * use.
 */
#include "QmlEncFeature.h"

#include "AttributeListImpl.h"
#include "EncFeatureImpl.h"
#include "GeometryImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlFollowedGeometry.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"

QmlEncFeature::QmlEncFeature(const std::shared_ptr<QGVImpl::EncFeatureImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlEncFeature::~QmlEncFeature() = default;

// Defined here because the upcast needs the complete EncFeatureImpl, which the header only
// forward-declares.
std::shared_ptr<QGVImpl::ObjectImpl> QmlEncFeature::rtObjectImplSP() const
{
    return m_impl;
}

// Goes through the virtual rtEncFeatureImpl(), so a subclass that overrides that one changes this
// result too; the shared-pointer functions read m_impl directly.
const QGVImpl::ObjectImpl *QmlEncFeature::rtObject() const
{
    return rtEncFeatureImpl();
}

QGVImpl::ObjectImpl *QmlEncFeature::rtObject()
{
    return rtEncFeatureImpl();
}

const QGVImpl::GeoElementImpl *QmlEncFeature::rtGeoElementImpl() const
{
    return m_impl.get();
}

QGVImpl::GeoElementImpl *QmlEncFeature::rtGeoElementImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlEncFeature::rtGeoElementImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlEncFeature::rtGeoElementImplSP() const
{
    return m_impl;
}

QmlGeometry *QmlEncFeature::geometry() const
{
    const auto *impl = rtEncFeatureImpl();
    return impl ? QmlGeometryFactory::create(impl->geometry()) : nullptr;
}

void QmlEncFeature::setGeometry(QmlGeometry *geometry)
{
    assignFollowedGeometry(this, m_impl, geometry, &QmlEncFeature::geometryChanged);
}

QmlAttributeListModel *QmlEncFeature::attributes() const
{
    const auto *impl = rtEncFeatureImpl();
    const auto list = impl ? impl->attributes() : nullptr;
    // A missing core feature and one without attributes both end here, so a script must test for
    // null before using the model.
    if (!list)
        return nullptr;
    // Built without a parent, because the QML engine does not garbage-collect an object that has
    // one.
    return javaScriptOwned(new QmlAttributeListModel(list, nullptr));
}

QString QmlEncFeature::acronym() const
{
    const auto *impl = rtEncFeatureImpl();
    return impl ? impl->acronym() : QString();
}

QString QmlEncFeature::description() const
{
    const auto *impl = rtEncFeatureImpl();
    return impl ? impl->description() : QString();
}

QString QmlEncFeature::attributeDescription(const QString &acronym) const
{
    const auto *impl = rtEncFeatureImpl();
    return impl ? impl->attributeDescription(acronym) : QString();
}
