#pragma once

#include "QmlImageSource.h"
#include "QmlObject.h"

#include <QImage>
#include <QMutex>
#include <QUrl>

class QmlShapefileInfo;

// Serves a shapefile info's thumbnail to QML through the mapping image provider, under the image id
// "thumbnail". The thumbnail is fetched once: a shapefile without one keeps an empty URL and is not asked
// again, so a handler of the URL's change that reads the URL does not run without end. The image provider
// may ask from its own thread, so the held image is guarded.
class QmlShapefileInfoThumbnailHelper : public QmlObject, public QmlImageSource
{
    Q_OBJECT

public:
    explicit QmlShapefileInfoThumbnailHelper(QObject *parent);
    ~QmlShapefileInfoThumbnailHelper() override;

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QUrl url();

signals:
    void urlChanged();

private:
    // Fetches the thumbnail when it has not been; true when this call did.
    bool fetch();

    QmlShapefileInfo *const m_info;
    QMutex m_mutex;
    bool m_fetched = false;
    QImage m_thumbnail;
    QUrl m_url;
};
