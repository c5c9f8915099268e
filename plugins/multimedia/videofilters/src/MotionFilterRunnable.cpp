/*
 * Turns video frames into motion triggers and hands the frames on unchanged. For a frame that is
 * due, run() has analyze() reduce it to a list of cell means through analyzeBits(), and compare()
 * judges that list against the one kept from the last analysis. An empty list doubles as "no
 * baseline": it stands there at the start, after a stopped frame and after a frame without an
 * image, and the next analysis then cannot trigger.
 */
#include "MotionFilterRunnable.h"

#include "VideoFrameCapture.h"

#include <QDateTime>
#include <QDebug>

#include <cmath>

namespace {

// The byte of a pixel that is sampled, or -1 for a format that is not sampled.
int sampledByte(QImage::Format format)
{
    switch (format) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha, and RGB888
        // as red, green, blue.
        return 1; // green in these layouts
    case QImage::Format_Grayscale8:
        return 0;
    default:
        return -1;
    }
}

} // namespace

MotionFilterRunnable::MotionFilterRunnable(MotionFilter *filter)
    : m_filter(filter)
    , m_clock(&QDateTime::currentMSecsSinceEpoch)
{ }

MotionFilterRunnable::~MotionFilterRunnable() = default;

QVideoFrame MotionFilterRunnable::run(
    QVideoFrame *input, const QVideoSurfaceFormat &surfaceFormat, QVideoFilterRunnable::RunFlags flags)
{
    Q_UNUSED(surfaceFormat)
    Q_UNUSED(flags)
    if (!input)
        return QVideoFrame();
    MotionFilter *filter = m_filter.data();
    if (!filter)
        return *input;

    m_info.clear();
    m_info.insert(QStringLiteral("frame"), QVariantList { input->width(), input->height() });
    m_info.insert(QStringLiteral("framePixelFormat"), int(input->pixelFormat()));
    const MotionFilter::Settings settings = filter->settings();
    bool triggered = false;

    if (!settings.running) {
        // Without a baseline, the first analysis after a pause cannot report what changed
        // meanwhile as motion.
        m_previous.clear();
    } else if (!input->isValid()) {
        qWarning() << Q_FUNC_INFO << "Invalid input format";
    } else if (m_clock() >= m_lastAnalysis + qint64(settings.interval)) {
        // With an interval of 1000 and an analysis that ended at 5000, a frame at 5999 is skipped
        // and one at 6000 gets here.
        const QVariantList current = analyze(*input, settings.rows, settings.cols);
        triggered = !m_previous.isEmpty() && !compare(m_previous, current);
        m_previous = current;
        // The interval runs from the end of an analysis.
        m_lastAnalysis = m_clock();
    }

    // Publish under the filter's lock, then signal without it.
    filter->setInfoValues(m_info);
    if (triggered)
        emit filter->triggered();
    return *input;
}

QVariantList MotionFilterRunnable::analyze(const QVideoFrame &frame, int rows, int cols)
{
    if (frame.handleType() == QAbstractVideoBuffer::GLTextureHandle) {
        const QImage image = VideoFrameCapture::readTexture(frame);
        if (!image.isNull())
            return analyzeBits(image, rows, cols);
    } else {
        const QImage image = VideoFrameCapture::image(frame);
        if (!image.isNull()) {
            m_info.insert(QStringLiteral("imagePixelFormat"),
                int(QVideoFrame::pixelFormatFromImageFormat(image.format())));
            // Brings formats such as RGB32, which sampledByte() rejects, to a grey byte that it
            // accepts.
            const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
            m_info.insert(QStringLiteral("supportedPixelFormat"),
                int(QVideoFrame::pixelFormatFromImageFormat(grey.format())));
            return analyzeBits(grey, rows, cols);
        }
    }
    qDebug() << "analyze: Frame not processed. Handle Type " << frame.handleType() << "PixelFormat "
             << frame.pixelFormat();
    return QVariantList();
}

QVariantList MotionFilterRunnable::analyzeBits(const QImage &image, int rows, int cols)
{
    rows = qBound(1, rows, 256);
    cols = qBound(1, cols, 256);
    // Integer division leaves remainders out: 50 pixels over 4 columns give cells of 12, and
    // pixels 48 and 49 are not sampled. With fewer pixels than columns the width is 0.
    const int cellWidth = image.width() / cols;
    const int cellHeight = image.height() / rows;
    // The format's own pixel size: bytesPerLine / width would step into a row's padding.
    const int step = image.depth() / 8;
    const int byte = sampledByte(image.format());

    QVariantList means;
    means.reserve(rows * cols);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            double mean = 0;
            if (byte >= 0) {
                qint64 count = 0;
                for (int y = row * cellHeight; y < (row + 1) * cellHeight; ++y) {
                    const uchar *line = image.constScanLine(y);
                    for (int x = col * cellWidth; x < (col + 1) * cellWidth; ++x) {
                        // Running mean: 40 then 80 gives 40, then (40 * 1 + 80) / 2 = 60. A cell
                        // without pixels keeps 0 and divides nothing.
                        mean = (mean * double(count) + line[x * step + byte]) / double(count + 1);
                        ++count;
                    }
                }
            }
            means.append(mean);
        }
    }
    return means;
}

bool MotionFilterRunnable::compare(const QVariantList &previous, const QVariantList &current)
{
    // A different number of cells counts as a change; the check also keeps at(i) inside both
    // lists.
    if (previous.size() != current.size())
        return false;
    for (int i = 0; i < previous.size(); ++i) {
        if (std::fabs(previous.at(i).toDouble() - current.at(i).toDouble()) > 32.0)
            return false;
    }
    return true;
}
