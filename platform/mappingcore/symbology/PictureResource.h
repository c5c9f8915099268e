#pragma once

#include "RemoteFileResource.h"

#include <QImage>
#include <QMutex>

namespace QGVImpl {

// The picture of a picture symbol, loaded from its URL (RemoteFileResource). A picture may have at most
// MaximumBytes bytes and MaximumSide pixels a side; the side is read from the header before anything is
// decoded. Any failure ends the load with "Failed to load the picture <url>: <reason>". image() may be read
// from any thread: it is kept under a lock and replaced whole.
class PictureResource : public RemoteFileResource
{
public:
    static constexpr qint64 MaximumBytes = 16 * 1024 * 1024;
    static constexpr int MaximumSide = 4096;

    ~PictureResource() override;

    QImage image() const;
    Qelvo::TerrikRuntime::LoadStatus pictureLoadStatus() const { return resourceLoadStatus(); }
    std::shared_ptr<ErrorImpl> pictureLoadError() const { return resourceLoadError(); }

    // Decodes picture bytes within the limits; false with the reason.
    static bool decode(const QByteArray &bytes, QImage *image, QString *reason);

protected:
    PictureResource();

    void cancelPictureLoad() { cancelResourceLoad(); }
    void retryPictureLoad(QObject *context) { retryResourceLoad(context); }
    // For copies: the picture as another symbol has it.
    void takePicture(const PictureResource &other);

    qint64 maximumBytes() const override { return MaximumBytes; }
    bool takeContent(const QByteArray &bytes, QString *reason) override;
    QString failureMessage(const QString &url, const QString &reason) const override;

private:
    mutable QMutex m_imageMutex;
    QImage m_image;
};

} // namespace QGVImpl
