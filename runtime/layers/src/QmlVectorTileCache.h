/*
 * Declares the QML face of a core vector tile cache, combining the object base with the loadable
 * interface. The wrapper shares ownership of the core object and keeps no copy of the path, status
 * or error, so each read asks the core. The thumbnail is the exception, held by a helper.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class VectorTileCacheImpl;
} // namespace QGVImpl

class QmlError;
class QmlVectorTileCacheThumbnail;
class QmlVectorTileSourceInfo;

// A local file of vector tiles ("VectorTileCache"): its path, fixed once it loads, its loading and, once
// loaded, its source info.
class QmlVectorTileCache : public QmlObject, public QmlLoadable
{
    Q_OBJECT

    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QUrl thumbnailUrl READ thumbnailUrl NOTIFY thumbnailUrlChanged)
    Q_PROPERTY(QmlVectorTileSourceInfo *sourceInfo READ sourceInfo NOTIFY sourceInfoChanged)

public:
    Q_INVOKABLE explicit QmlVectorTileCache(QObject *parent = nullptr);
    QmlVectorTileCache(const std::shared_ptr<QGVImpl::VectorTileCacheImpl> &impl, QObject *parent);
    ~QmlVectorTileCache() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Shares ownership, so a caller such as the thumbnail helper keeps the core object alive
    // during its call.
    std::shared_ptr<QGVImpl::VectorTileCacheImpl> rtVectorTileCacheImplSP() const { return m_impl; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    QmlEnums::LoadStatus loadStatus() const override;
    void emitLoadablePropertiesChanged() override;

    QUrl path() const;
    void setPath(const QUrl &path);
    QmlError *loadError() const;
    // Not const, because the first read creates the helper.
    QUrl thumbnailUrl();
    QmlVectorTileSourceInfo *sourceInfo() const;

signals:
    void pathChanged();
    void loadStatusChanged();
    void loadErrorChanged();
    void thumbnailUrlChanged();
    void sourceInfoChanged();

private:
    std::shared_ptr<QGVImpl::VectorTileCacheImpl> m_impl;
    // Null until thumbnailUrl() is first read; afterwards a QObject child, deleted with this
    // wrapper.
    QmlVectorTileCacheThumbnail *m_thumbnail = nullptr;
};
