/*
 * Describes a captured frame by a start offset and two steps, so that turning or flipping it needs
 * no copy. The constructor works these out once, together with m_readable, which the reading and
 * drawing methods check before touching a byte. view(), getRow(), getMatrix() and showCorners()
 * work in the turned luminance coordinates, while showGrey() and showClipRect() walk the frame as
 * it lies in memory.
 */
#include "FilterSource.h"

#include <limits>

namespace {

// Smallest number of bytes a pixel of this format needs; 0 marks a format that is not read.
int pixelSize(QVideoFrame::PixelFormat format)
{
    switch (format) {
    case QVideoFrame::Format_ARGB32:
    case QVideoFrame::Format_ARGB32_Premultiplied:
    case QVideoFrame::Format_RGB32:
    case QVideoFrame::Format_BGRA32:
    case QVideoFrame::Format_BGRA32_Premultiplied:
    case QVideoFrame::Format_BGR32:
        return 4;
    case QVideoFrame::Format_RGB24:
    case QVideoFrame::Format_BGR24:
        return 3;
    default:
        return 0;
    }
}

} // namespace

FilterSource::FilterSource(uchar *data, int width, int height, int bytesPerLine,
    QVideoFrame::PixelFormat format, const QRect &clipRect, int orientation, bool flip)
    : m_clipRect(clipRect)
    , m_data(data)
    , m_frameWidth(qMax(0, width))
    , m_frameHeight(qMax(0, height))
    , m_bytesPerLine(bytesPerLine)
    , m_bytesPerPixel(width > 0 ? bytesPerLine / width : 0)
    , m_flip(flip)
    , m_rotated(orientation == 90 || orientation == -90 || orientation == 270 || orientation == -270)
{
    // Take a frame 4 pixels wide and 3 high with S = 16 and B = 4. Flipped, it starts at 32 with
    // dy = -16. Turned, it starts at 32, the bottom left pixel, with dx = -16 and dy = 4, so x
    // climbs a column and y moves right. Turned and flipped, it starts at 44 with dx = -16 and dy
    // = -4.
    const qint64 S = m_bytesPerLine;
    const qint64 B = m_bytesPerPixel;
    const qint64 W = m_frameWidth;
    const qint64 H = m_frameHeight;
    qint64 offset = 0;
    qint64 dx = B;
    qint64 dy = S;
    if (!m_rotated && m_flip) {
        offset = (H - 1) * S;
        dy = -S;
    } else if (m_rotated && !m_flip) {
        offset = (H - 1) * S;
        dx = -S;
        dy = B;
    } else if (m_rotated && m_flip) {
        offset = (H - 1) * S + (W - 1) * B;
        dx = -S;
        dy = -B;
    }
    // The offset and steps are kept as int. If one of them or the buffer size does not fit, all
    // three become 0 and the source is marked unreadable.
    const qint64 limit = std::numeric_limits<int>::max();
    const bool fits = qAbs(offset) <= limit && qAbs(dx) <= limit && qAbs(dy) <= limit && H * S <= limit;
    m_offset = fits ? int(offset) : 0;
    m_dx = fits ? int(dx) : 0;
    m_dy = fits ? int(dy) : 0;
    // A whole pixel per step keeps every read and overlay write inside the height * bytesPerLine bytes.
    const int size = pixelSize(format);
    m_readable = fits && m_data && W > 0 && H > 0 && size > 0 && B >= size;
}

bool FilterSource::isReadableFormat(QVideoFrame::PixelFormat format)
{
    return pixelSize(format) > 0;
}

QByteArray FilterSource::getRow(int y, QByteArray row) const
{
    const int width = getWidth();
    if (row.size() < width)
        row = QByteArray(width, '\0');
    if (!m_readable || y < 0 || y >= getHeight())
        return row;
    for (int x = 0; x < width; ++x)
        row[x] = char(pixelAt(x, y)[1]);
    return row;
}

QByteArray FilterSource::getMatrix() const
{
    const int width = getWidth();
    const int height = getHeight();
    // Widened before multiplying, so a large image does not overflow int.
    QByteArray matrix(qsizetype(width) * height, '\0');
    if (!m_readable)
        return matrix;
    for (int y = 0; y < height; ++y) {
        char *out = matrix.data() + qsizetype(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = char(pixelAt(x, y)[1]);
    }
    return matrix;
}

LuminanceView FilterSource::view() const
{
    LuminanceView view;
    if (!m_readable)
        return view;
    // The extra 1 points at the second byte of each pixel, which serves as the grey level. The
    // view shares the buffer, so drawing an overlay changes what it shows.
    view.data = m_data + m_offset + 1;
    view.width = getWidth();
    view.height = getHeight();
    view.rowStride = m_dy;
    view.pixelStride = m_dx;
    return view;
}

void FilterSource::showGrey()
{
    if (!m_readable)
        return;
    for (int row = 0; row < m_frameHeight; ++row) {
        uchar *pixel = m_data + qptrdiff(row) * m_bytesPerLine;
        for (int column = 0; column < m_frameWidth; ++column, pixel += m_bytesPerPixel) {
            // The weights add up to 32 and the shift divides by 32, so bytes of 255 stay 255.
            // Bytes 50, 100 and 200 give 4050 >> 5 = 126.
            const uchar grey = uchar((11 * pixel[2] + 16 * pixel[1] + 5 * pixel[0]) >> 5);
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
}

void FilterSource::showCorners()
{
    if (!m_readable)
        return;
    const int width = getWidth();
    const int rows = qMin(10, getHeight());
    const int columns = qMin(10, width);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // pixelAt() applies the turn and flip, so the marks show where the top left and top
            // right of the image lie as the reader sees it.
            uchar *left = pixelAt(x, y);
            left[0] = 0;
            left[1] = 255;
            left[2] = 0;
            uchar *right = pixelAt(width - 1 - x, y);
            right[0] = 0;
            right[1] = 0;
            right[2] = 255;
        }
    }
}

void FilterSource::showClipRect()
{
    if (!m_readable)
        return;
    for (int row = 0; row < m_frameHeight; ++row) {
        uchar *pixel = m_data + qptrdiff(row) * m_bytesPerLine;
        for (int column = 0; column < m_frameWidth; ++column, pixel += m_bytesPerPixel) {
            if (m_clipRect.contains(column, row))
                continue;
            // Dividing the sum of three bytes by 6 gives half their mean: 30, 60 and 90 become 30.
            // Pixels inside the clip rectangle keep their colour.
            const uchar half = uchar((pixel[0] + pixel[1] + pixel[2]) / 6);
            pixel[0] = pixel[1] = pixel[2] = half;
        }
    }
}
