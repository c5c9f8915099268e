#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <string>

// Barcode images for the tests and the benchmark: QR codes from qrencode, other symbols from zxing's
// writer, each checked where possible with an independent reader, zbarimg.
namespace BarcodeImages {

// A QR code of the bytes made by qrencode (8-bit mode keeps NULs and any byte), moduleSize pixels a
// module and margin modules of quiet zone; null when qrencode fails.
inline QImage qrencode(const QByteArray &data, int moduleSize = 4, int margin = 4, bool eightBit = false)
{
    QStringList arguments { QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("-t"),
        QStringLiteral("PNG"), QStringLiteral("-s"), QString::number(moduleSize), QStringLiteral("-m"),
        QString::number(margin) };
    if (eightBit)
        arguments << QStringLiteral("-8");
    QProcess process;
    process.start(QStringLiteral("qrencode"), arguments);
    if (!process.waitForStarted())
        return QImage();
    process.write(data);
    process.closeWriteChannel();
    if (!process.waitForFinished() || process.exitCode() != 0)
        return QImage();
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

// A symbol made by zxing's writer, scaled to at least width x height pixels, with margin pixels of
// quiet zone; white background, black bars.
inline QImage write(
    ZXing::BarcodeFormat format, const std::string &text, int width, int height, int margin = 10)
{
    const ZXing::BitMatrix bits
        = ZXing::MultiFormatWriter(format).setMargin(margin).encode(text, width, height);
    QImage image(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < bits.width(); ++x)
            line[x] = bits.get(x, y) ? 0 : 255;
    }
    return image;
}

inline bool hasZbar()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

// What zbarimg reads in the image, one "Type:text" line a symbol ("QR-Code:HELLO", "EAN-13:...").
inline QStringList zbarRead(const QImage &image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.png"));
    if (!dir.isValid() || !image.save(path, "PNG"))
        return QStringList();
    QProcess process;
    process.start(QStringLiteral("zbarimg"), { QStringLiteral("-q"), path });
    if (!process.waitForFinished())
        return QStringList();
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The symbol drawn at the position on a frame of the size filled with the background.
inline QImage place(const QImage &symbol, const QSize &size, const QPoint &position,
    const QColor &background = Qt::white, QImage::Format format = QImage::Format_ARGB32)
{
    QImage frame(size, format);
    frame.fill(background);
    QPainter painter(&frame);
    painter.drawImage(position, symbol);
    painter.end();
    return frame;
}

// The symbol centred on a frame of the size.
inline QImage centred(const QImage &symbol, const QSize &size, const QColor &background = Qt::white,
    QImage::Format format = QImage::Format_ARGB32)
{
    const QPoint position((size.width() - symbol.width()) / 2, (size.height() - symbol.height()) / 2);
    return place(symbol, size, position, background, format);
}

} // namespace BarcodeImages
