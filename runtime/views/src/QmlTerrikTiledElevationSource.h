/*
 * Declares a QML element whose properties forward to an implementation object held by the base
 * class. The default list property lets children be written directly inside the element, and
 * objectAppend routes them to the matching setter. Only the parked tile cache and two signal
 * connections are stored here; property values are read from the implementation.
 */
#pragma once

#include "QmlElevationSource.h"

#include <QUrl>

namespace QGVImpl {
class TerrikTiledElevationSourceImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlTerrikItem;
class QmlTileCache;

// Heights from a tiled elevation service or a local tile cache ("TerrikTiledElevationSource"). URL,
// credential, item and tile cache are fixed once the source loads; a tile cache declared inside is applied
// at completion.
class QmlTerrikTiledElevationSource : public QmlElevationSource
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QmlTileCache *tileCache READ tileCache WRITE setTileCache NOTIFY tileCacheChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)
    Q_CLASSINFO("DefaultProperty", "objects")

public:
    // Q_INVOKABLE makes this constructor reachable through the meta-object.
    Q_INVOKABLE explicit QmlTerrikTiledElevationSource(QObject *parent = nullptr);
    QmlTerrikTiledElevationSource(const std::shared_ptr<QGVImpl::ElevationSourceImpl> &impl, QObject *parent);
    ~QmlTerrikTiledElevationSource() override;

    void componentComplete() override;

    QGVImpl::TerrikTiledElevationSourceImpl *rtTerrikTiledElevationSourceImpl() const;
    std::shared_ptr<QGVImpl::TerrikTiledElevationSourceImpl> rtTerrikTiledElevationSourceImplSP() const;

    QUrl url() const;
    void setUrl(const QUrl &url);
    QmlCredential *credential() const;
    void setCredential(QmlCredential *credential);
    QmlTerrikItem *item() const;
    void setItem(QmlTerrikItem *item);
    QmlTileCache *tileCache() const;
    void setTileCache(QmlTileCache *tileCache);
    QQmlListProperty<QObject> objects();

signals:
    void urlChanged();
    void credentialChanged();
    void itemChanged();
    // Carries the same revision as the tileCache property, so both become visible to QML at the
    // same registered version.
    Q_REVISION(1) void tileCacheChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

    // Plain pointer, set only between a child's arrival during creation and componentComplete;
    // null otherwise.
    QmlTileCache *m_parkedTileCache = nullptr;
    // Kept so that the connection to the previous item can be cut when another replaces it.
    QMetaObject::Connection m_itemConnection;
    QMetaObject::Connection m_tileCacheConnection;
};
