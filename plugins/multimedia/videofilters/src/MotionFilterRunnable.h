#pragma once

#include "MotionFilter.h"

#include <QAbstractVideoFilter>
#include <QImage>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class MotionFilterRunnable : public QVideoFilterRunnable
{
public:
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    explicit MotionFilterRunnable(MotionFilter *filter);
    ~MotionFilterRunnable() override;

    QVideoFrame run(QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat,
        QVideoFilterRunnable::RunFlags flags) override;

    // The cell means of a frame, row by row; empty when the frame gives no image.
    QVariantList analyze(const QVideoFrame &frame, int rows, int cols);
    // The cell means of an image: one byte of each pixel (green, or the grey level), rows and cols
    // clamped to 1..256.
    static QVariantList analyzeBits(const QImage &image, int rows, int cols);
    // True when the lists have the same length and no cell differs by more than 32.
    static bool compare(const QVariantList &previous, const QVariantList &current);

    void setClock(const Clock &clock) { m_clock = clock; }

private:
    // Held weakly: Qt Multimedia may keep a runnable after its filter is gone.
    QPointer<MotionFilter> m_filter;
    Clock m_clock;
    qint64 m_lastAnalysis = 0;
    QVariantList m_previous;
    QVariantMap m_info; // this frame's entries, published at its end
};
