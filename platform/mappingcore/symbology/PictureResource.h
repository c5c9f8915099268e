#pragma once

#include "CoreEnums.h"
#include "RemoteResourceImpl.h"

#include <QImage>
#include <QMutex>

#include <functional>
#include <memory>

class QObject;

namespace QGVImpl {

class ErrorImpl;

// The picture of a picture symbol, loaded from its URL: "file:" (or a plain path), "qrc:" and HTTP(S)
// (ServiceRequest: the request configuration, the credential only to the URL's host). A picture may have at
// most MaximumBytes bytes and MaximumSide pixels a side; the side is read from the header before anything
// is decoded. Any failure ends the load with "Failed to load the picture <url>: <reason>". The ends arrive
// queued, with the load status changed first. image() may be read from any thread: it is kept under a lock
// and replaced whole. Not a QObject: the symbol kinds mix it in and pass on its notifications as signals.
class PictureResource : public RemoteResourceImpl
{
public:
    static constexpr qint64 MaximumBytes = 16 * 1024 * 1024;
    static constexpr int MaximumSide = 4096;

    ~PictureResource() override;

    QImage image() const;
    Qelvo::TerrikRuntime::LoadStatus pictureLoadStatus() const { return m_status; }
    std::shared_ptr<ErrorImpl> pictureLoadError() const { return m_error; }

    // Decodes picture bytes within the limits; false with the reason.
    static bool decode(const QByteArray &bytes, QImage *image, QString *reason);

protected:
    using StatusChanged = std::function<void(Qelvo::TerrikRuntime::LoadStatus)>;
    using Done = std::function<void(const std::shared_ptr<ErrorImpl> &)>;

    PictureResource();

    // The kinds call these from load(), cancelLoad() and retryLoad(), with themselves as context.
    void startLoad(QObject *context);
    void cancelPictureLoad();
    void retryPictureLoad(QObject *context);
    // What the kinds emit.
    virtual void notifyLoadStatus(Qelvo::TerrikRuntime::LoadStatus status) = 0;
    virtual void notifyDoneLoading(const std::shared_ptr<ErrorImpl> &error) = 0;
    // For copies: the picture as another symbol has it.
    void takePicture(const PictureResource &other);

private:
    void begin(QObject *context);
    void finish(int attempt, const QByteArray &bytes, const QString &failure);
    void setStatus(Qelvo::TerrikRuntime::LoadStatus status);

    mutable QMutex m_imageMutex;
    QImage m_image;
    Qelvo::TerrikRuntime::LoadStatus m_status = Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded;
    std::shared_ptr<ErrorImpl> m_error;
    int m_attempt = 0;
};

} // namespace QGVImpl
