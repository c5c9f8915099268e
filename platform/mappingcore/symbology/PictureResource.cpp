#include "PictureResource.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>

namespace QGVImpl {

PictureResource::PictureResource() = default;

PictureResource::~PictureResource() = default;

QImage PictureResource::image() const
{
    QMutexLocker lock(&m_imageMutex);
    return m_image;
}

void PictureResource::takePicture(const PictureResource &other)
{
    const QImage picture = other.image();
    QMutexLocker lock(&m_imageMutex);
    m_image = picture;
}

bool PictureResource::decode(const QByteArray &bytes, QImage *image, QString *reason)
{
    if (bytes.isEmpty()) {
        *reason = QStringLiteral("no data");
        return false;
    }
    if (bytes.size() > MaximumBytes) {
        *reason = QStringLiteral("larger than 16 MiB");
        return false;
    }
    // Qt's GIF reader makes an image of the logical screen the header declares, which its size() does not
    // report: that size is checked here (a screen of no size would take the first frame's, and is refused).
    if (bytes.startsWith("GIF8") && bytes.size() >= 10) {
        const int screenWidth = uchar(bytes.at(6)) | (uchar(bytes.at(7)) << 8);
        const int screenHeight = uchar(bytes.at(8)) | (uchar(bytes.at(9)) << 8);
        if (screenWidth == 0 || screenHeight == 0 || screenWidth > MaximumSide
            || screenHeight > MaximumSide) {
            *reason = QStringLiteral("%1 x %2 pixels, more than %3 a side or none")
                          .arg(screenWidth)
                          .arg(screenHeight)
                          .arg(MaximumSide);
            return false;
        }
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header's size, before any pixel is decoded.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MaximumSide || size.height() > MaximumSide)) {
        *reason = QStringLiteral("%1 x %2 pixels, more than %3 a side")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(MaximumSide);
        return false;
    }
    if (!size.isValid() && !reader.canRead()) {
        *reason = QStringLiteral("not a picture this core reads");
        return false;
    }
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) {
        *reason = reader.errorString();
        return false;
    }
    // Formats that declare no size in their header are checked once decoded.
    if (decoded.width() > MaximumSide || decoded.height() > MaximumSide) {
        *reason = QStringLiteral("%1 x %2 pixels, more than %3 a side")
                      .arg(decoded.width())
                      .arg(decoded.height())
                      .arg(MaximumSide);
        return false;
    }
    *image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}

bool PictureResource::takeContent(const QByteArray &bytes, QString *reason)
{
    QImage decoded;
    if (!decode(bytes, &decoded, reason))
        return false;
    QMutexLocker lock(&m_imageMutex);
    m_image = decoded;
    return true;
}

QString PictureResource::failureMessage(const QString &url, const QString &reason) const
{
    return QStringLiteral("Failed to load the picture %1: %2").arg(url, reason);
}

} // namespace QGVImpl
