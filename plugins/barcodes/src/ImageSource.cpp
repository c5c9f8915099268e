/*
 * Turns a still image into 8-bit grey levels, by pixel, row or whole matrix. setImage() brings the
 * pixels into one 32-bit layout, and the getters weigh them with luminance() when called.
 * getPixel() and getMatrix() give 0 where the stored image has no pixel.
 */
#include "ImageSource.h"

ImageSource::ImageSource(const QImage &image)
    : m_width(image.width())
    , m_height(image.height())
{
    setImage(image);
}

bool ImageSource::setImage(const QImage &image)
{
    if (image.isNull())
        return false;
    // Unpremultiplied, as QImage::pixel() reads any format.
    m_image = image.convertToFormat(QImage::Format_ARGB32);
    return !m_image.isNull();
}

int ImageSource::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return 0;
    return luminance(reinterpret_cast<const QRgb *>(m_image.constScanLine(y))[x]);
}

QByteArray ImageSource::getRow(int y, QByteArray row) const
{
    // A buffer already long enough is reused and keeps its length, so bytes past the width stay as
    // they came.
    if (row.size() < m_width)
        row = QByteArray(m_width, '\0');
    if (y < 0 || y >= m_image.height())
        return row;
    const auto pixels = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
    const int width = qMin(m_width, m_image.width());
    for (int x = 0; x < width; ++x)
        row[x] = char(luminance(pixels[x]));
    return row;
}

QByteArray ImageSource::getMatrix() const
{
    // The cast comes before the product, so width times height is not computed in int.
    QByteArray matrix(qsizetype(m_width) * m_height, '\0');
    if (m_image.isNull())
        return matrix;
    const int width = qMin(m_width, m_image.width());
    for (int y = 0; y < m_height && y < m_image.height(); ++y) {
        const auto pixels = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        char *out = matrix.data() + qsizetype(y) * m_width;
        for (int x = 0; x < width; ++x)
            out[x] = char(luminance(pixels[x]));
    }
    return matrix;
}
