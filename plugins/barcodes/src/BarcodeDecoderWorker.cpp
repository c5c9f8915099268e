/*
 * Runs the barcode reader once over an image, on the caller's thread, and reports the outcome by
 * signals. The image becomes a byte matrix, which a view describes to the reader.
 */
#include "BarcodeDecoderWorker.h"

#include "BarcodeReader.h"
#include "ImageSource.h"

#include <QDebug>

BarcodeDecoderWorker::BarcodeDecoderWorker(const QImage &image, int decodeHints)
    : m_image(image)
    , m_decodeHints(decodeHints)
{ }

BarcodeDecoderWorker::~BarcodeDecoderWorker() = default;

void BarcodeDecoderWorker::process()
{
    decodeImage(m_image);
}

bool BarcodeDecoderWorker::decodeImage(const QImage &image)
{
    const ImageSource source(image);
    // Must outlive the read, since the view only borrows its bytes. Rows are packed without
    // padding: at width 640, pixel (3, 2) is byte 1283.
    const QByteArray matrix = source.getMatrix();
    LuminanceView view;
    view.data = reinterpret_cast<const uchar *>(matrix.constData());
    view.width = source.getWidth();
    view.height = source.getHeight();
    view.rowStride = source.getWidth();
    view.pixelStride = 1;

    const BarcodeReader::Result result = BarcodeReader::read(view, m_decodeHints);
    if (result.outcome != BarcodeReader::Found) {
        if (result.outcome == BarcodeReader::NotFound)
            qDebug() << Q_FUNC_INFO << "ZXing Exception:" << qUtf8Printable(result.message);
        else
            qDebug() << Q_FUNC_INFO << "Other Exception:";
        emit barcodeType(BarcodeDecoder::BarcodeTypeNONE);
        emit barcode(QString());
        emit status(BarcodeDecoder::Error);
        return false;
    }

    m_points = result.points;
    emit barcode(result.text);
    emit barcodeType(result.type);
    emit barcodePoints(m_points);
    // Sent last, so a receiver reacting to Ready already has the text, type and points.
    emit status(BarcodeDecoder::Ready);
    return true;
}
