#include "OfflineMapParametersImpl.h"

#include "GeometryImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace QGVImpl {

OfflineMapItemInfoImpl::OfflineMapItemInfoImpl() = default;
OfflineMapItemInfoImpl::~OfflineMapItemInfoImpl() = default;

void OfflineMapItemInfoImpl::setThumbnailPath(const QUrl &path)
{
    if (path == m_thumbnailPath)
        return;
    m_thumbnailPath = path;
    emit thumbnailPathChanged();
    QImage image;
    // Only local files: a thumbnail path is no reason to reach out to the network.
    const QString file = path.isLocalFile() ? path.toLocalFile() : QString();
    if (!file.isEmpty() && QFileInfo(file).isFile() && QFileInfo(file).size() <= maxThumbnailBytes) {
        QImageReader reader(file);
        // A small file may still claim a huge picture; thumbnails are small.
        const QSize size = reader.size();
        if (size.isValid() && size.width() <= 4096 && size.height() <= 4096)
            image = reader.read();
    }
    setThumbnail(image);
}

void OfflineMapItemInfoImpl::setThumbnail(const QImage &image)
{
    if (image == m_thumbnail)
        return;
    m_thumbnail = image;
    emit thumbnailBytesChanged();
}

GenerateOfflineMapParametersImpl::GenerateOfflineMapParametersImpl() = default;
GenerateOfflineMapParametersImpl::~GenerateOfflineMapParametersImpl() = default;

} // namespace QGVImpl
