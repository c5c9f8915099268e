/*
 * Gives QML a package by passing calls on to a shared implementation object and turning its
 * answers into QML types. Both constructors end in the same place, which registers the wrapper
 * with the implementation and then connects its signals. Without an implementation, calls do
 * nothing and getters return an empty, unknown or null value.
 */
#include "QmlGeoPackage.h"

#include "GeoPackageFeatureTableImpl.h"
#include "GeoPackageImpl.h"
#include "GeoPackageRasterImpl.h"
#include "QmlError.h"
#include "QmlGeoPackageFeatureTable.h"
#include "QmlGeoPackageRaster.h"
#include "QmlLoadableHelper.h"

#include <QQmlEngine>

QmlGeoPackage::QmlGeoPackage(QObject *parent)
    : QmlGeoPackage(std::make_shared<QGVImpl::GeoPackageImpl>(), parent)
{ }

QmlGeoPackage::QmlGeoPackage(const std::shared_ptr<QGVImpl::GeoPackageImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (m_impl) {
        m_impl->setOuter(this);
        connectSignals();
    }
}

QmlGeoPackage::~QmlGeoPackage() = default;

void QmlGeoPackage::connectSignals()
{
    // Needs a non-null m_impl, which the constructor checks before it calls here.
    QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    QmlObject::connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoPackage::rtObjectImplSP() const
{
    return m_impl;
}

void QmlGeoPackage::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlGeoPackage::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlGeoPackage::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

void QmlGeoPackage::emitLoadablePropertiesChanged()
{
    emit geoPackageRastersChanged();
    emit geoPackageFeatureTablesChanged();
}

QmlEnums::LoadStatus QmlGeoPackage::loadStatus() const
{
    // The cast carries the number over unchanged, so the two enums must agree value for value.
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

void QmlGeoPackage::close()
{
    if (m_impl)
        m_impl->close();
}

QUrl QmlGeoPackage::path() const
{
    return m_impl ? QUrl::fromLocalFile(m_impl->path()) : QUrl();
}

void QmlGeoPackage::setPath(const QUrl &path)
{
    if (!m_impl || path == this->path())
        return;
    m_impl->setPath(path.toLocalFile());
    emit pathChanged();
}

QQmlListProperty<QmlGeoPackageRaster> QmlGeoPackage::geoPackageRasters()
{
    // While the list is empty, each read asks the implementation again, so an early read does not
    // fix the empty result.
    if (m_rasters.isEmpty() && m_impl)
        m_rasters = m_impl->geoPackageRasters();
    // No append or clear function is passed, so QML can read the list but not change it.
    return QQmlListProperty<QmlGeoPackageRaster>(
        this, &m_rasters, &QmlGeoPackageRaster::listCount, &QmlGeoPackageRaster::listAt);
}

QQmlListProperty<QmlGeoPackageFeatureTable> QmlGeoPackage::geoPackageFeatureTables()
{
    if (m_tables.isEmpty() && m_impl)
        m_tables = m_impl->geoPackageFeatureTables();
    return QQmlListProperty<QmlGeoPackageFeatureTable>(
        this, &m_tables, &QmlGeoPackageFeatureTable::listCount, &QmlGeoPackageFeatureTable::listAt);
}

QmlError *QmlGeoPackage::loadError() const
{
    if (!m_impl || !m_impl->loadError())
        return nullptr;
    // Each read makes a new object without a parent, which the JavaScript collector can then own
    // and delete.
    auto *error = new QmlError(m_impl->loadError(), nullptr);
    QQmlEngine::setObjectOwnership(error, QQmlEngine::JavaScriptOwnership);
    return error;
}
