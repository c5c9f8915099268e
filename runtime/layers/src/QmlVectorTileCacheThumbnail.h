#pragma once

#include "QmlImageSource.h"
#include "QmlObject.h"

#include <QImage>
#include <QMutex>
#include <QUrl>

class QmlVectorTileCache;

// Serves a vector tile cache's thumbnail to QML through the mapping image provider, under the image id
// "thumbnail". Until the cache delivers an image, each read of the URL asks the cache again and announces the
// URL. The image provider may ask from its own thread, so the held image is guarded.
class QmlVectorTileCacheThumbnail : public QmlObject, public QmlImageSource
{
    Q_OBJECT

public:
    explicit QmlVectorTileCacheThumbnail(QObject *parent);
    ~QmlVectorTileCacheThumbnail() override;

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QUrl url();

signals:
    void urlChanged();

private:
    QmlVectorTileCache *const m_cache;
    QMutex m_mutex;
    QImage m_thumbnail;
    QUrl m_url;
};
