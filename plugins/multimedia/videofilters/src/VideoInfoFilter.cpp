/*
 * Keeps two maps that describe a video stream, one for its frames and one for its surface format,
 * for readers on other threads. The update methods collect the facts without the lock, store them
 * under it and emit after releasing it, because a directly connected slot may call a getter and
 * the mutex is not recursive. Static helpers supply the text that stands beside the enum numbers.
 */
#include "VideoInfoFilter.h"

#include "VideoFrameCapture.h"
#include "VideoInfoFilterRunnable.h"

#include <QDebug>
#include <QMutexLocker>
#include <QVideoSurfaceFormat>

VideoInfoFilter::VideoInfoFilter(QObject *parent)
    : QAbstractVideoFilter(parent)
{
    qDebug() << Q_FUNC_INFO;
}

VideoInfoFilter::~VideoInfoFilter() = default;

// The caller owns the returned runnable, which refers back to this filter only weakly.
QVideoFilterRunnable *VideoInfoFilter::createFilterRunnable()
{
    return new VideoInfoFilterRunnable(this);
}

bool VideoInfoFilter::debug() const
{
    QMutexLocker locker(&m_mutex);
    return m_debug;
}

// Needs no signal to reach the runnable, which asks for the flag on each frame.
void VideoInfoFilter::setDebug(bool debug)
{
    QMutexLocker locker(&m_mutex);
    m_debug = debug;
}

bool VideoInfoFilter::firstFrameOnly() const
{
    QMutexLocker locker(&m_mutex);
    return m_firstFrameOnly;
}

// Switching this off lets updates resume with the next frame; switching it on again stops them,
// and the maps keep their last values.
void VideoInfoFilter::setFirstFrameOnly(bool firstFrameOnly)
{
    QMutexLocker locker(&m_mutex);
    m_firstFrameOnly = firstFrameOnly;
}

// Returns a copy, so the caller can go on reading while the render thread writes.
QVariantMap VideoInfoFilter::frameInfo() const
{
    QMutexLocker locker(&m_mutex);
    return m_frameInfo;
}

QVariantMap VideoInfoFilter::surfaceFormatInfo() const
{
    QMutexLocker locker(&m_mutex);
    return m_surfaceFormatInfo;
}

// Each call writes the same set of keys, so inserting into the existing map leaves no stale entry.
// The signal follows each call, even when no value differs.
void VideoInfoFilter::updateFrame(const QVideoFrame &frame)
{
    // Queried only: the frame is never mapped.
    const QList<QPair<QString, QVariant>> entries {
        { QStringLiteral("bytesPerLine"), frame.bytesPerLine() },
        { QStringLiteral("endTime"), frame.endTime() },
        { QStringLiteral("fieldType"), int(frame.fieldType()) },
        { QStringLiteral("fieldTypeString"), fieldTypeString(frame.fieldType()) },
        { QStringLiteral("handle"), frame.handle() },
        { QStringLiteral("handleType"), int(frame.handleType()) },
        { QStringLiteral("handleTypeString"), handleTypeString(frame.handleType()) },
        { QStringLiteral("height"), frame.height() },
        { QStringLiteral("isReadable"), frame.isReadable() },
        { QStringLiteral("isWritable"), frame.isWritable() },
        { QStringLiteral("metaData"), frame.availableMetaData() },
        { QStringLiteral("pixelFormat"), int(frame.pixelFormat()) },
        { QStringLiteral("pixelFormatString"), pixelFormatString(frame.pixelFormat()) },
        { QStringLiteral("planeCount"), frame.planeCount() },
        { QStringLiteral("size"), frame.size() },
        { QStringLiteral("startTime"), frame.startTime() },
        { QStringLiteral("width"), frame.width() },
    };
    {
        QMutexLocker locker(&m_mutex);
        for (const auto &entry : entries)
            m_frameInfo.insert(entry.first, entry.second);
    }
    emit frameInfoChanged();
}

void VideoInfoFilter::updateSurfaceFormat(const QVideoSurfaceFormat &format)
{
    // Built afresh and stored whole, since formats can carry different properties: a name the new
    // format lacks disappears from the map.
    QVariantMap info;
    const QList<QByteArray> names = format.propertyNames();
    for (const QByteArray &name : names)
        info.insert(QString::fromLatin1(name), format.property(name.constData()));
    // Inserted after the loop, so this value holds whatever the format's own properties contain.
    info.insert(QStringLiteral("frameHeight"), format.frameHeight());
    {
        QMutexLocker locker(&m_mutex);
        m_surfaceFormatInfo = info;
    }
    emit surfaceFormatInfoChanged();
}

QString VideoInfoFilter::pixelFormatString(int pixelFormat)
{
    // A null name marks a format without one and is replaced by a fixed text.
    const QString name = VideoFrameCapture::pixelFormatName(pixelFormat);
    return name.isNull() ? QStringLiteral("Unknown PixelFormat") : name;
}

QString VideoInfoFilter::fieldTypeString(int fieldType)
{
    switch (fieldType) {
    case QVideoFrame::TopField:
        return QStringLiteral("TopField");
    case QVideoFrame::BottomField:
        return QStringLiteral("BottomField");
    case QVideoFrame::InterlacedFrame:
        return QStringLiteral("InterlacedFrame");
    // Any value without a case above gets this name, ProgressiveFrame included.
    default:
        return QStringLiteral("ProgressiveFrame");
    }
}

QString VideoInfoFilter::handleTypeString(int handleType)
{
    switch (handleType) {
    case QAbstractVideoBuffer::NoHandle:
        return QStringLiteral("NoHandle");
    case QAbstractVideoBuffer::GLTextureHandle:
        return QStringLiteral("GLTextureHandle");
    case QAbstractVideoBuffer::XvShmImageHandle:
        return QStringLiteral("XvShmImageHandle");
    case QAbstractVideoBuffer::CoreImageHandle:
        return QStringLiteral("CoreImageHandle");
    case QAbstractVideoBuffer::QPixmapHandle:
        return QStringLiteral("QPixmapHandle");
    default:
        return QStringLiteral("Uknown HandleType");
    }
}
