#include "QmlWmsFeature.h"

#include "AttributeListImpl.h"
#include "GeometryImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlPropertyConnection.h"
#include "WmsFeatureImpl.h"

#include <QPointer>
#include <QQmlEngine>

namespace {

// Kept on the core feature, so a write through any wrapper ends the following begun through another.
const char *const wmsGeometryConnectionKey = "Qelvo_geometry";

} // namespace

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
    if (!m_impl)
        return;
    // The earlier geometry's following ends first, also for null: a cleared geometry never comes back.
    const QVariant held = m_impl->property(wmsGeometryConnectionKey);
    if (held.canConvert<QMetaObject::Connection>()) {
        const auto connection = held.value<QMetaObject::Connection>();
        if (connection)
            QObject::disconnect(connection);
    }
    if (geometry) {
        const std::weak_ptr<QGVImpl::WmsFeatureImpl> weakFeature = m_impl;
        QPointer<QmlGeometry> source(geometry);
        const QMetaObject::Connection connection
            = connect(geometry, &QmlObject::objectChanged, this, [this, weakFeature, source]() {
                  auto feature = weakFeature.lock();
                  if (!feature || !source)
                      return;
                  feature->setGeometry(source->rtGeometryImplSP());
                  emit geometryChanged();
              });
        m_impl->setProperty(wmsGeometryConnectionKey, QVariant::fromValue(connection));
    } else {
        m_impl->setProperty(wmsGeometryConnectionKey, QVariant());
    }
    m_impl->setGeometry(geometry ? geometry->rtGeometryImplSP() : nullptr);
    emit geometryChanged();
}

QmlAttributeListModel *QmlWmsFeature::attributes() const
{
    const auto list = m_impl ? m_impl->attributes() : nullptr;
    if (!list)
        return nullptr;
    auto *model = new QmlAttributeListModel(list, nullptr);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}
