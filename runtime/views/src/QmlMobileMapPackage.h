/*
 * Declares the QML type for a mobile map package, a loadable object that shares ownership of one
 * core package at a time. Only the path can be written from QML; the other properties are read
 * from the core and carry change signals, so bindings follow a load. The core object behind the
 * wrapper can change during its life, while the wrapper stays the same.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class MapImpl;
class MobileMapPackageImpl;
} // namespace QGVImpl

class QmlError;
class QmlLocatorTask;
class QmlMap;
class QmlTerrikItem;

// A local mobile map package ("MobileMapPackage"): opened by path, which is fixed once it loads; then its
// version, item, locator task and maps. The maps are listed once and are the same objects on every read.
class QmlMobileMapPackage : public QmlObject, public QmlLoadable
{
    Q_OBJECT

    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item NOTIFY itemChanged)
    Q_PROPERTY(QmlLocatorTask *locatorTask READ locatorTask NOTIFY locatorTaskChanged)
    Q_PROPERTY(QQmlListProperty<QmlMap> maps READ maps NOTIFY mapsChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)

public:
    Q_INVOKABLE explicit QmlMobileMapPackage(QObject *parent = nullptr);
    // Wraps a package that already exists in the core and shares its ownership; null gives a new,
    // empty one.
    QmlMobileMapPackage(const std::shared_ptr<QGVImpl::MobileMapPackageImpl> &impl, QObject *parent);
    ~QmlMobileMapPackage() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    // Announces item, locatorTask and maps together, without comparing old and new values.
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    // Returns the current core object. A caller that keeps it across setPath still holds the
    // earlier package, not the one this wrapper then uses.
    std::shared_ptr<QGVImpl::MobileMapPackageImpl> rtMobileMapPackageImplSP() const { return m_impl; }

    QUrl path() const;
    void setPath(const QUrl &path);
    QString version() const;
    QmlTerrikItem *item() const;
    QmlLocatorTask *locatorTask() const;
    // Not const, because the first read fills m_maps.
    QQmlListProperty<QmlMap> maps();
    QmlError *loadError() const;

signals:
    void pathChanged();
    void versionChanged();
    void itemChanged();
    void locatorTaskChanged();
    void mapsChanged();
    void loadStatusChanged();
    void loadErrorChanged();

private:
    void wire();

    std::shared_ptr<QGVImpl::MobileMapPackageImpl> m_impl;
    QList<QMetaObject::Connection> m_connections;
    // Backs the list that maps() hands to QML; filled on demand and emptied when the path changes.
    QList<std::shared_ptr<QGVImpl::MapImpl>> m_maps;
};
