/*
 * Declares the QML wrapper that owns a share of one core TileCacheImpl. A user sets the path,
 * calls load() and watches loadStatus; the remaining properties are then announced together by
 * emitLoadablePropertiesChanged(). Layers take the core cache through rtTileCacheImplSP(), so the
 * cache data can outlive this wrapper.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class TileCacheImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlError;
class QmlTileCacheThumbnail;
class QmlTileInfo;

// A local tile package or MBTiles file ("TileCache"): its path, fixed once it loads, its loading and, once
// loaded, its tiling, extent, storage format and thumbnail.
class QmlTileCache : public QmlObject, public QmlLoadable
{
    Q_OBJECT

    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QUrl thumbnailUrl READ thumbnailUrl NOTIFY thumbnailUrlChanged)
    Q_PROPERTY(QmlTileInfo *tileInfo READ tileInfo NOTIFY tileInfoChanged)
    Q_PROPERTY(bool antialiasing READ antialiasing NOTIFY antialiasingChanged)
    Q_PROPERTY(QmlEnums::CacheStorageFormat cacheStorageFormat READ cacheStorageFormat NOTIFY
            cacheStorageFormatChanged REVISION 2)
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent NOTIFY fullExtentChanged)

public:
    Q_INVOKABLE explicit QmlTileCache(QObject *parent = nullptr);
    // Wraps an existing core cache, or a new one when impl is null.
    QmlTileCache(const std::shared_ptr<QGVImpl::TileCacheImpl> &impl, QObject *parent);
    ~QmlTileCache() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Returns a copy of the shared pointer under its own type; rtObjectImplSP() returns the same
    // object as its ObjectImpl base.
    std::shared_ptr<QGVImpl::TileCacheImpl> rtTileCacheImplSP() const { return m_impl; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    QmlEnums::LoadStatus loadStatus() const override;
    void emitLoadablePropertiesChanged() override;

    QUrl path() const;
    // Refused once the cache has loaded; otherwise pathChanged() is sent even if the path is the
    // same.
    void setPath(const QUrl &path);
    QmlError *loadError() const;
    // Not const, unlike the other getters, because the first call creates m_thumbnail.
    QUrl thumbnailUrl();
    // Each call makes a new wrapper, so two reads cannot be compared by pointer; the same holds
    // for loadError() and fullExtent().
    QmlTileInfo *tileInfo() const;
    bool antialiasing() const;
    QmlEnums::CacheStorageFormat cacheStorageFormat() const;
    QmlEnvelope *fullExtent() const;

signals:
    void pathChanged();
    void loadStatusChanged();
    void loadErrorChanged();
    void thumbnailUrlChanged();
    void tileInfoChanged();
    void antialiasingChanged();
    Q_REVISION(2) void cacheStorageFormatChanged();
    void fullExtentChanged();

private:
    std::shared_ptr<QGVImpl::TileCacheImpl> m_impl;
    // Null until thumbnailUrl() is first called. It is a child of this object, so Qt deletes it
    // and the destructor has nothing to do.
    QmlTileCacheThumbnail *m_thumbnail = nullptr;
};
