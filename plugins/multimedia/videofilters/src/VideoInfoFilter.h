#pragma once

#include <QAbstractVideoFilter>
#include <QMutex>
#include <QVariantMap>

class QVideoSurfaceFormat;

// Publishes what Qt Multimedia tells about the frames and the surface format of a video stream; by
// default of the first frame each runnable sees. Its runnable works on the render thread; the flags
// and the maps are guarded by one mutex.
class VideoInfoFilter : public QAbstractVideoFilter
{
    Q_OBJECT

    // Logs every frame that reaches the runnable.
    Q_PROPERTY(bool debug READ debug WRITE setDebug)
    Q_PROPERTY(bool firstFrameOnly READ firstFrameOnly WRITE setFirstFrameOnly)
    Q_PROPERTY(QVariantMap frameInfo READ frameInfo NOTIFY frameInfoChanged)
    Q_PROPERTY(QVariantMap surfaceFormatInfo READ surfaceFormatInfo NOTIFY surfaceFormatInfoChanged)

public:
    explicit VideoInfoFilter(QObject *parent = nullptr);
    ~VideoInfoFilter() override;

    QVideoFilterRunnable *createFilterRunnable() override;

    bool debug() const;
    void setDebug(bool debug);
    bool firstFrameOnly() const;
    void setFirstFrameOnly(bool firstFrameOnly);
    QVariantMap frameInfo() const;
    QVariantMap surfaceFormatInfo() const;

    // Write the facts of a frame and of a surface format; called by the runnable.
    void updateFrame(const QVideoFrame &frame);
    void updateSurfaceFormat(const QVideoSurfaceFormat &format);

    static QString pixelFormatString(int pixelFormat);
    static QString fieldTypeString(int fieldType);
    static QString handleTypeString(int handleType);

signals:
    void frameInfoChanged();
    void surfaceFormatInfoChanged();

private:
    mutable QMutex m_mutex;
    bool m_debug = false;
    bool m_firstFrameOnly = true;
    QVariantMap m_frameInfo;
    QVariantMap m_surfaceFormatInfo;
};
