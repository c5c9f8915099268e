#include "PictureResource.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "ServiceRequest.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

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

void PictureResource::setStatus(LoadStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    notifyLoadStatus(status);
}

void PictureResource::startLoad(QObject *context)
{
    if (m_status != LoadStatus::LoadStatusNotLoaded)
        return;
    begin(context);
}

void PictureResource::retryPictureLoad(QObject *context)
{
    if (m_status == LoadStatus::LoadStatusNotLoaded || m_status == LoadStatus::LoadStatusFailedToLoad)
        begin(context);
}

void PictureResource::cancelPictureLoad()
{
    if (m_status != LoadStatus::LoadStatusLoading)
        return;
    ++m_attempt;
    m_error = std::make_shared<ErrorImpl>(int(ErrorImpl::CodeCanceled));
    setStatus(LoadStatus::LoadStatusFailedToLoad);
    notifyDoneLoading(m_error);
}

void PictureResource::begin(QObject *context)
{
    const int attempt = ++m_attempt;
    m_error.reset();
    setStatus(LoadStatus::LoadStatusLoading);
    const QUrl address = url();
    const QString scheme = address.scheme().toLower();
    QPointer<QObject> guard(context);
    const auto deliver = [this, guard, attempt](const QByteArray &bytes, const QString &failure) {
        CoreScheduler::post(guard, [this, guard, attempt, bytes, failure] {
            if (guard)
                finish(attempt, bytes, failure);
        });
    };
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        ServiceRequest::get(context, address, this, MaximumBytes + 1,
            [this, guard, attempt](const ServiceRequest::Answer &answer) {
                if (guard)
                    finish(attempt, answer.body, answer.ok() ? QString() : answer.error);
            });
        return;
    }
    QString path;
    if (scheme == QLatin1String("qrc"))
        path = QLatin1Char(':') + address.path();
    else if (scheme == QLatin1String("file") || scheme.isEmpty())
        path = address.isLocalFile() ? address.toLocalFile() : address.path();
    if (path.isEmpty() || path == QLatin1String(":")) {
        deliver(QByteArray(),
            address.isEmpty() ? QStringLiteral("no URL") : QStringLiteral("the URL scheme is not supported"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        deliver(QByteArray(), file.errorString());
        return;
    }
    if (file.size() > MaximumBytes) {
        deliver(QByteArray(), QStringLiteral("larger than 16 MiB"));
        return;
    }
    deliver(file.read(MaximumBytes + 1), QString());
}

void PictureResource::finish(int attempt, const QByteArray &bytes, const QString &failure)
{
    // A cancelled or superseded attempt ends silently.
    if (attempt != m_attempt || m_status != LoadStatus::LoadStatusLoading)
        return;
    QString reason = failure;
    QImage decoded;
    if (reason.isEmpty())
        decode(bytes, &decoded, &reason);
    if (!reason.isEmpty()) {
        m_error = std::make_shared<ErrorImpl>(QStringLiteral("Failed to load the picture %1: %2")
                                                  .arg(ServiceRequest::displayUrl(url()), reason),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNetworkError, QString());
        setStatus(LoadStatus::LoadStatusFailedToLoad);
        notifyDoneLoading(m_error);
        return;
    }
    {
        QMutexLocker lock(&m_imageMutex);
        m_image = decoded;
    }
    setStatus(LoadStatus::LoadStatusLoaded);
    notifyDoneLoading(nullptr);
}

} // namespace QGVImpl
