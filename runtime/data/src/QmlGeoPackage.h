/*
 * Declares a thin QML wrapper over a shared implementation, which holds the path and the load
 * state. The wrapper itself keeps only the implementation and the two lists of shared pointers
 * behind the QML list properties. Changes reach QML through the notify signals: a binding reads
 * its getter again when the signal is emitted.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class GeoPackageFeatureTableImpl;
class GeoPackageImpl;
class GeoPackageRasterImpl;
} // namespace QGVImpl

class QmlError;
class QmlGeoPackageFeatureTable;
class QmlGeoPackageRaster;

// A GeoPackage file ("GeoPackage"): the app sets its path and loads it; then it lists the package's feature
// tables and rasters. Each list is read from the core once it holds anything, so its wrappers stay the same.
class QmlGeoPackage : public QmlObject, public QmlLoadable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QQmlListProperty<QmlGeoPackageRaster> geoPackageRasters READ geoPackageRasters NOTIFY
            geoPackageRastersChanged)
    Q_PROPERTY(QQmlListProperty<QmlGeoPackageFeatureTable> geoPackageFeatureTables READ
            geoPackageFeatureTables NOTIFY geoPackageFeatureTablesChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)

public:
    // Makes a new implementation of its own; the other constructor shares the one it is given,
    // which may be null.
    explicit QmlGeoPackage(QObject *parent = nullptr);
    QmlGeoPackage(const std::shared_ptr<QGVImpl::GeoPackageImpl> &impl, QObject *parent);
    ~QmlGeoPackage() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;
    Q_INVOKABLE void close();

    // A borrowed pointer, valid only while some shared pointer keeps the implementation alive;
    // null when there is none.
    QGVImpl::GeoPackageImpl *rtGeoPackageImpl() { return m_impl.get(); }
    const QGVImpl::GeoPackageImpl *rtGeoPackageImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::GeoPackageImpl> rtGeoPackageImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::GeoPackageImpl> rtGeoPackageImplSP() const { return m_impl; }

    QUrl path() const;
    // Emits pathChanged only when the URL differs from the current one.
    void setPath(const QUrl &path);
    QQmlListProperty<QmlGeoPackageRaster> geoPackageRasters();
    QQmlListProperty<QmlGeoPackageFeatureTable> geoPackageFeatureTables();
    QmlError *loadError() const;

signals:
    void pathChanged();
    void geoPackageRastersChanged();
    void geoPackageFeatureTablesChanged();
    void loadErrorChanged();
    void loadStatusChanged();

private:
    void connectSignals();

    std::shared_ptr<QGVImpl::GeoPackageImpl> m_impl;
    // The list properties carry the addresses of these two members as untyped pointers, so their
    // types must match the ImplList types that the callbacks cast back to.
    QList<std::shared_ptr<QGVImpl::GeoPackageRasterImpl>> m_rasters;
    QList<std::shared_ptr<QGVImpl::GeoPackageFeatureTableImpl>> m_tables;
};
