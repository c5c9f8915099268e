#pragma once

#include "VideoInfoFilter.h"

#include <QAbstractVideoFilter>
#include <QPointer>

class VideoInfoFilterRunnable : public QVideoFilterRunnable
{
public:
    explicit VideoInfoFilterRunnable(VideoInfoFilter *filter);
    ~VideoInfoFilterRunnable() override;

    QVideoFrame run(QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat,
        QVideoFilterRunnable::RunFlags flags) override;

private:
    // Held weakly: Qt Multimedia may keep a runnable after its filter is gone.
    QPointer<VideoInfoFilter> m_filter;
    bool m_firstFrame = true;
};
