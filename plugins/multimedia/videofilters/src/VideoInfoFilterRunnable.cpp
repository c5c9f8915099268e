/*
 * Passes frames through unchanged and gives the filter the facts of the first one, or of each one
 * while firstFrameOnly is off.
 */
#include "VideoInfoFilterRunnable.h"

#include <QDebug>

VideoInfoFilterRunnable::VideoInfoFilterRunnable(VideoInfoFilter *filter)
    : m_filter(filter)
{
    qDebug() << Q_FUNC_INFO;
}

VideoInfoFilterRunnable::~VideoInfoFilterRunnable()
{
    qDebug() << Q_FUNC_INFO;
}

QVideoFrame VideoInfoFilterRunnable::run(
    QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat, QVideoFilterRunnable::RunFlags flags)
{
    Q_UNUSED(flags)
    if (!input)
        return QVideoFrame();
    VideoInfoFilter *filter = m_filter.data();
    if (!filter)
        return *input;

    if (m_firstFrame || !filter->firstFrameOnly()) {
        filter->updateFrame(*input);
        filter->updateSurfaceFormat(surfaceFormat);
    }
    if (filter->debug())
        qDebug() << Q_FUNC_INFO << input->pixelFormat();
    // Cleared only here, so a call with a null input does not use up the first frame.
    m_firstFrame = false;
    return *input;
}
