/*
 * Turns a video frame into at most one decoded() signal and, on request, a frame with overlays
 * drawn in. The first run() copies the settings, sets the pace from m_captureTime, captures a
 * QImage and passes it to the second run(), which reads, confirms and draws; finish() then
 * publishes. The averaged cost, the time of the last decode, the last reported code and the
 * candidate being counted carry over between frames. The second run() relies on m_settings,
 * m_flip, m_skipDecode and m_captureStart as the first one left them.
 */
#include "BarcodeFilterRunnable.h"

#include "BarcodeResultPoints.h"
#include "FilterSource.h"
#include "VideoFrameCapture.h"

#include <QDateTime>
#include <QDebug>
#include <QVideoSurfaceFormat>

BarcodeFilterRunnable::BarcodeFilterRunnable(BarcodeFilter *filter)
    : m_filter(filter)
    , m_clock(&QDateTime::currentMSecsSinceEpoch)
{ }

BarcodeFilterRunnable::~BarcodeFilterRunnable() = default;

QVideoFrame BarcodeFilterRunnable::run(
    QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat, QVideoFilterRunnable::RunFlags flags)
{
    if (!input)
        return QVideoFrame();
    BarcodeFilter *filter = m_filter.data();
    if (!filter)
        return *input;
    if (!input->isValid()) {
        qWarning() << Q_FUNC_INFO << "Invalid input format";
        return *input;
    }

    // One copy serves the whole frame, so a property changed meanwhile takes effect with the next
    // frame. Frames returned before this point publish no diagnostics.
    m_settings = filter->settings();
    m_info.clear();
    m_hasReport = false;
    m_info.insert(QStringLiteral("framePixelFormat"), pixelFormatString(input->pixelFormat()));
    m_info.insert(QStringLiteral("handleType"), int(input->handleType()));
    m_info.insert(QStringLiteral("frameRect"), QVariantList { input->width(), input->height() });
    m_info.insert(QStringLiteral("scanLineDirection"), int(surfaceFormat.scanLineDirection()));

    m_skipDecode = false;
    m_flip = 0;

    m_info.insert(QStringLiteral("captureTime"), m_captureTime);
    // Slower devices decode less often and remember a code for longer. m_captureTime starts at
    // 300, so scanning begins with an interval of 1000 and an expiry of 5000 until measured times
    // bring the average down.
    if (m_captureTime <= 100) {
        m_interval = 200;
        m_expires = 3000;
    } else if (m_captureTime <= 250) {
        m_interval = 500;
        m_expires = 3000;
    } else {
        m_interval = 1000;
        m_expires = 5000;
    }
    m_info.insert(QStringLiteral("interval"), m_interval);
    m_info.insert(QStringLiteral("expires"), m_expires);

    const bool overlay = m_settings.showGrey || m_settings.showCorners || m_settings.showClipRect;
    // Between decodes a frame passes through unread. With an overlay on it must still be captured
    // and drawn, or the overlay would flicker, so only the decode is skipped.
    if (m_clock() < m_lastDecodeTime + m_interval) {
        m_skipDecode = true;
        if (!overlay)
            return finish(*input);
    }

    // Nothing to capture or read in an empty frame.
    if (input->width() <= 0 || input->height() <= 0)
        return finish(*input);

    QImage image;
    if (input->handleType() == QAbstractVideoBuffer::NoHandle) {
        m_captureStart = m_clock();
        image = VideoFrameCapture::image(*input);
        // A null image falls through to the "NotImplemented" ending, which returns the input frame
        // unchanged.
        if (!image.isNull()) {
            if (image.format() != QImage::Format_ARGB32)
                image = image.convertToFormat(QImage::Format_ARGB32);
            // A bottom-to-top frame holds its last row first; read it bottom-up so the code is upright.
            m_flip = surfaceFormat.scanLineDirection() == QVideoSurfaceFormat::BottomToTop ? 1 : 0;
            m_info.insert(QStringLiteral("scanMode"), QStringLiteral("qt_imageFromVideoFrame"));
            return finish(run(input, surfaceFormat, flags, image));
        }
    }
    if (input->handleType() == QAbstractVideoBuffer::GLTextureHandle) {
        m_captureStart = m_clock();
        image = VideoFrameCapture::readTexture(*input);
        m_flip = 0;
        m_info.insert(QStringLiteral("scanMode"), QStringLiteral("GLTextureHandle"));
        if (image.isNull())
            return finish(*input);
        return finish(run(input, surfaceFormat, flags, image));
    }
    m_info.insert(QStringLiteral("scanMode"), QStringLiteral("NotImplemented"));
    return finish(*input);
}

QVideoFrame BarcodeFilterRunnable::run(QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat,
    QVideoFilterRunnable::RunFlags flags, QImage &image)
{
    Q_UNUSED(surfaceFormat)
    Q_UNUSED(flags)

    const QVideoFrame::PixelFormat pixelFormat = QVideoFrame::pixelFormatFromImageFormat(image.format());
    m_info.insert(QStringLiteral("imagePixelFormat"), pixelFormatString(pixelFormat));
    m_info.insert(QStringLiteral("flip"), m_flip);

    // A PDF417 symbol is read along the frame's longer side.
    int orientation = m_settings.orientation;
    // With this flag the filter's own orientation is ignored. A 480 x 640 image is turned and a
    // 640 x 480 one is not; a square one is turned as well.
    if (m_settings.decodeHints & BarcodeDecoder::DecodeHintPDF_417)
        orientation = image.width() <= image.height() ? 90 : 0;

    const QSize aspect = m_settings.aspect();
    const QRect clipRect = fitRect(image.width(), image.height(), aspect.width(), aspect.height());
    FilterSource source(image.bits(), image.width(), image.height(), image.bytesPerLine(), pixelFormat,
        clipRect, orientation, m_flip != 0);
    m_info.insert(QStringLiteral("offset"), source.getOffset());
    m_info.insert(QStringLiteral("dx"), source.getDX());
    m_info.insert(QStringLiteral("dy"), source.getDY());

    if (!m_skipDecode) {
        // Set before the read so that a failed attempt also starts the interval. A successful one
        // sets it again afterwards, which makes the pause count from the end of the read.
        m_lastDecodeTime = m_clock();

        BarcodeResultPoints collector(clipRect);
        QString text;
        int type = BarcodeDecoder::BarcodeTypeNONE;
        QVariantList points;
        const BarcodeReader::Result result = BarcodeReader::read(source.view(), m_settings.decodeHints);
        if (result.outcome == BarcodeReader::Found) {
            text = result.text;
            type = result.type;
            for (const QPoint &point : result.points)
                collector.add(point.x(), point.y());
            points = collector.points();
            m_lastDecodeTime = m_clock();
        } else if (result.outcome == BarcodeReader::OtherFailure) {
            qDebug() << Q_FUNC_INFO << "Other Exception:";
        }

        const qint64 now = m_clock();
        // Once a code has not been read for longer than m_expires it is forgotten, so showing it
        // again can report it again. The candidate expires separately, by its own time.
        if (m_lastTime > 0 && now > m_lastTime + m_expires) {
            m_lastType = 0;
            m_lastCount = 0;
            m_lastTime = 0;
        }
        if (m_candidateTime > 0 && now > m_candidateTime + m_expires) {
            m_candidateType = 0;
            m_candidateCount = 0;
            m_candidateTime = 0;
        }

        if (type != BarcodeDecoder::BarcodeTypeNONE) {
            // The code already reported is still in view: its time is refreshed, which holds off
            // expiry, and no new report is made. Any other candidate loses its count.
            if (type == m_lastType && text == m_lastBarcode) {
                ++m_lastCount;
                m_lastTime = now;
                m_candidateType = 0;
                m_candidateCount = 0;
                m_candidateTime = 0;
            } else {
                // Reads need not come from consecutive decodes, since a decode that finds nothing
                // leaves the count alone. A different text or type starts over at 1.
                if (type == m_candidateType && text == m_candidateBarcode) {
                    ++m_candidateCount;
                } else {
                    m_candidateBarcode = text;
                    m_candidateType = type;
                    m_candidateCount = 1;
                }
                m_candidateTime = now;
                // With a threshold of 3 the third matching read is reported and becomes the last
                // code; with 1 or less the first read is enough. Clearing the candidate lets the
                // next code count from the start.
                if (m_candidateCount >= m_settings.threshold) {
                    m_lastBarcode = m_candidateBarcode;
                    m_lastType = m_candidateType;
                    m_lastCount = m_candidateCount;
                    m_lastTime = m_candidateTime;
                    m_candidateType = 0;
                    m_candidateCount = 0;
                    m_candidateTime = 0;
                    m_hasReport = true;
                    m_report.barcode = text;
                    m_report.type = BarcodeDecoder::BarcodeType(type);
                    m_report.points = points;
                }
            }
        }

        // Half old average, half new cost, where the cost runs from before the capture to after
        // the read. From 300, a cost of 40 gives 170, and the next frame then uses the 500
        // interval.
        m_captureTime = (m_captureTime + (now - m_captureStart)) / 2;
    }

    // Overlays come after the read because the source draws into the same bytes that its view
    // reads.
    if (m_settings.showGrey)
        source.showGrey();
    if (m_settings.showCorners)
        source.showCorners();
    if (m_settings.showClipRect)
        source.showClipRect();
    if (!m_settings.showGrey && !m_settings.showCorners && !m_settings.showClipRect)
        return *input;
    // Qt gives an RGBA8888 image the pixel format ARGB32, which would swap red and blue on screen.
    if (image.format() == QImage::Format_RGBA8888)
        return QVideoFrame(image.convertToFormat(QImage::Format_ARGB32));
    return QVideoFrame(image);
}

QVideoFrame BarcodeFilterRunnable::finish(QVideoFrame frame)
{
    // Publish under the filter's lock, then signal without it.
    if (BarcodeFilter *filter = m_filter.data()) {
        // infoChanged goes out before decoded, so a slot on decoded already finds this frame's
        // diagnostics in the info map. Both are emitted from the thread that called run().
        filter->setInfoValues(m_info);
        if (m_hasReport) {
            emit filter->decoded(m_report.barcode, m_report.type,
                BarcodeDecoder::getBarcodeTypeString(m_report.type), m_report.points);
        }
    }
    m_hasReport = false;
    return frame;
}

// Uses the filter's current settings, not the copy taken for the frame, and an aspect of 1 x 1
// once the filter is gone.
QRect BarcodeFilterRunnable::getClipRect(int width, int height) const
{
    QSize aspect(1, 1);
    if (BarcodeFilter *filter = m_filter.data())
        aspect = filter->settings().aspect();
    return fitRect(width, height, aspect.width(), aspect.height());
}

// Centres the largest rectangle of the given aspect, shrunk to 95 percent. For 640 x 480 and 1 x
// 1, the width is fitted to 480, both sides become 456, and the corner lies at (92, 12). For 50 x
// 18 the height becomes 230, and the result is 608 x 218 at (16, 131).
QRect BarcodeFilterRunnable::fitRect(int width, int height, int aspectWidth, int aspectHeight)
{
    if (aspectWidth <= 0 || aspectHeight <= 0)
        return QRect();
    // The products are formed in 64 bits, as a large frame size times a large aspect could
    // overflow an int.
    const qint64 W = width;
    const qint64 H = height;
    qint64 fittedWidth = W;
    qint64 fittedHeight = H;
    if (W * aspectHeight > H * aspectWidth)
        fittedWidth = H * aspectWidth / aspectHeight;
    else
        fittedHeight = W * aspectHeight / aspectWidth;
    const qint64 clipWidth = fittedWidth * 95 / 100;
    const qint64 clipHeight = fittedHeight * 95 / 100;
    return QRect(int((W - clipWidth) >> 1), int((H - clipHeight) >> 1), int(clipWidth), int(clipHeight));
}

QString BarcodeFilterRunnable::pixelFormatString(QVideoFrame::PixelFormat pixelFormat)
{
    const QString name = VideoFrameCapture::pixelFormatName(pixelFormat);
    return name.isNull() ? QStringLiteral("UserType(%1)").arg(int(pixelFormat)) : name;
}
