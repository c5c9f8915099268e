/*
 * Presents a core WMS feature to QML as a geo element. The wrapper shares ownership of the core
 * feature and returns it under several base types, so code that handles objects or geo elements in
 * general can use it. A null core feature is tolerated: geometry and attributes then read as null.
 */
#include "QmlWmsFeature.h"

#include "AttributeListImpl.h"
#include "GeometryImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlFollowedGeometry.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlPropertyConnection.h"
#include "WmsFeatureImpl.h"

#include <QPointer>
#include <QQmlEngine>

QmlWmsFeature::QmlWmsFeature(const std::shared_ptr<QGVImpl::WmsFeatureImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlWmsFeature::~QmlWmsFeature() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmsFeature::rtObjectImplSP() const
{
    return m_impl;
}

const QGVImpl::ObjectImpl *QmlWmsFeature::rtObject() const
{
    return m_impl.get();
}

QGVImpl::ObjectImpl *QmlWmsFeature::rtObject()
{
    return m_impl.get();
}

const QGVImpl::GeoElementImpl *QmlWmsFeature::rtGeoElementImpl() const
{
    return m_impl.get();
}

QGVImpl::GeoElementImpl *QmlWmsFeature::rtGeoElementImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlWmsFeature::rtGeoElementImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlWmsFeature::rtGeoElementImplSP() const
{
    return m_impl;
}

QmlGeometry *QmlWmsFeature::geometry() const
{
    return m_impl ? QmlGeometryFactory::create(m_impl->geometry()) : nullptr;
}

void QmlWmsFeature::setGeometry(QmlGeometry *geometry)
{
    // The signal is passed along so that the helper can emit it on this wrapper.
    assignFollowedGeometry(this, m_impl, geometry, &QmlWmsFeature::geometryChanged);
}

QmlAttributeListModel *QmlWmsFeature::attributes() const
{
    const auto list = m_impl ? m_impl->attributes() : nullptr;
    if (!list)
        return nullptr;
    auto *model = new QmlAttributeListModel(list, nullptr);
    // The model has no parent, and a property read does not hand ownership to the engine by
    // itself, so without this call the garbage collector would not delete it.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}
