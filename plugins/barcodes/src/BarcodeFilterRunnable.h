#pragma once

#include "BarcodeFilter.h"

#include <QAbstractVideoFilter>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QVariantMap>

#include <functional>

class FilterSource;

// Captures the frames of a BarcodeFilter on the render thread, decodes at an interval that follows the
// cost of decoding, confirms what it reads and draws the requested overlays.
class BarcodeFilterRunnable : public QVideoFilterRunnable
{
public:
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    explicit BarcodeFilterRunnable(BarcodeFilter *filter);
    ~BarcodeFilterRunnable() override;

    QVideoFrame run(QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat,
        QVideoFilterRunnable::RunFlags flags) override;
    // The decode and overlay step on a captured image, which it may draw into.
    QVideoFrame run(QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat,
        QVideoFilterRunnable::RunFlags flags, QImage &image);

    QRect getClipRect(int width, int height) const;
    static QRect fitRect(int width, int height, int aspectWidth, int aspectHeight);
    static QString pixelFormatString(QVideoFrame::PixelFormat pixelFormat);

    void setClock(const Clock &clock) { m_clock = clock; }

private:
    struct Report
    {
        QString barcode;
        BarcodeDecoder::BarcodeType type = BarcodeDecoder::BarcodeTypeNONE;
        QVariantList points;
    };

    QVideoFrame finish(QVideoFrame frame);

    // Held weakly: Qt Multimedia may keep a runnable after its filter is gone.
    QPointer<BarcodeFilter> m_filter;
    Clock m_clock;

    BarcodeFilter::Settings m_settings; // this frame's
    QVariantMap m_info; // this frame's diagnostics, published at its end
    bool m_hasReport = false;
    Report m_report;

    qint64 m_lastDecodeTime = 0;
    QString m_lastBarcode;
    int m_lastType = 0;
    int m_lastCount = 0;
    qint64 m_lastTime = 0;
    QString m_candidateBarcode;
    int m_candidateType = 0;
    int m_candidateCount = 0;
    qint64 m_candidateTime = 0;
    bool m_skipDecode = false;
    int m_flip = 0;
    qint64 m_captureStart = 0;
    qint64 m_captureTime = 300;
    int m_interval = 200;
    int m_expires = 3000;
};
