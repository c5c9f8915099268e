#pragma once

#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class TileCacheImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlError;
class QmlTileInfo;

// A local tile package ("TileCache"): its path, its loading and, once loaded, its tiling and extent.
class QmlTileCache : public QmlObject, public QmlLoadable
{
    Q_OBJECT

    // Written once, while QML creates the cache; the core object is made for the path then.
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlTileInfo *tileInfo READ tileInfo NOTIFY tileInfoChanged)
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent NOTIFY fullExtentChanged)

public:
    Q_INVOKABLE explicit QmlTileCache(QObject *parent = nullptr);
    QmlTileCache(const std::shared_ptr<QGVImpl::TileCacheImpl> &impl, QObject *parent);
    ~QmlTileCache() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::TileCacheImpl> rtTileCacheImplSP() const { return m_impl; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    QString path() const;
    void setPath(const QString &path);
    QmlError *loadError() const;
    QmlTileInfo *tileInfo() const;
    QmlEnvelope *fullExtent() const;

signals:
    void pathChanged();
    void loadStatusChanged();
    void loadErrorChanged();
    void tileInfoChanged();
    void fullExtentChanged();

private:
    void adopt(const std::shared_ptr<QGVImpl::TileCacheImpl> &impl);

    std::shared_ptr<QGVImpl::TileCacheImpl> m_impl;
    QList<QMetaObject::Connection> m_connections;
};
