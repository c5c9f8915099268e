// Feeds bytes to the barcode decoder's image path (size bound, crop, luminance, read) and to the video
// filter's luminance source in every orientation, flip and pixel layout.
//
// Input: 8 parameter bytes, then the image file (or, for the frame source, raw pixel bytes).
//   0: decode hint selector   1-4: crop rectangle   5: frame width   6: frame height   7: row padding
#include "BarcodeDecoder.h"
#include "BarcodeDecoderWorker.h"
#include "BarcodeReader.h"
#include "FilterSource.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

// Bigger images are sound input but cost the fuzzer too much time a run.
constexpr qint64 fuzzPixelBudget = 2048 * 2048;

const int hintChoices[] = { -1, 0, 1, BarcodeDecoder::DecodeHintQR_CODE, BarcodeDecoder::DecodeHintEAN_13,
    BarcodeDecoder::DecodeHintQR_CODE | BarcodeDecoder::DecodeHintTryHarder,
    BarcodeDecoder::DecodeHintPDF_417,
    BarcodeDecoder::DecodeHintDATA_MATRIX | BarcodeDecoder::DecodeHintAZTEC };

void decodeImagePath(const QByteArray &file, const uint8_t *parameters)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > fuzzPixelBudget && pixels <= BarcodeDecoder::MaximumPixels)
        return;
    bool refused = false;
    QImage image = BarcodeDecoder::readImage(reader, &refused);
    if (refused || qint64(image.width()) * image.height() > fuzzPixelBudget)
        return;

    const int left = int(int8_t(parameters[1])) * 4;
    const int top = int(int8_t(parameters[2])) * 4;
    const QRect rect(left, top, parameters[3] * 4, parameters[4] * 4);
    image = BarcodeDecoder::cropImage(image, rect, &refused);
    if (refused)
        return;
    BarcodeDecoderWorker worker(image, hintChoices[parameters[0] % std::size(hintChoices)]);
    worker.process();
}

void readFrame(const QByteArray &pixels, const uint8_t *parameters)
{
    static const QVideoFrame::PixelFormat formats[] = { QVideoFrame::Format_ARGB32, QVideoFrame::Format_RGB32,
        QVideoFrame::Format_RGB24, QVideoFrame::Format_BGRA32, QVideoFrame::Format_BGR24,
        QVideoFrame::Format_YUV420P, QVideoFrame::Format_Invalid };
    const int width = 1 + parameters[5] % 96;
    const int height = 1 + parameters[6] % 96;
    const int hints = hintChoices[parameters[0] % std::size(hintChoices)];
    // One layout a run keeps the fuzzer fast; every addressing mode is walked.
    {
        const QVideoFrame::PixelFormat format = formats[parameters[7] / 8 % std::size(formats)];
        const int pixelBytes
            = format == QVideoFrame::Format_RGB24 || format == QVideoFrame::Format_BGR24 ? 3 : 4;
        const int bytesPerLine = width * pixelBytes + parameters[7] % 8;
        QByteArray frame = pixels.left(bytesPerLine * height);
        frame.append(QByteArray(bytesPerLine * height - frame.size(), '\0'));
        for (int orientation : { 0, 90, -270, 180 }) {
            for (bool flip : { false, true }) {
                QByteArray copy = frame;
                FilterSource source(reinterpret_cast<uchar *>(copy.data()), width, height, bytesPerLine,
                    format, QRect(parameters[1] % 8, 2, width / 2, height / 2), orientation, flip);
                source.getMatrix();
                source.getRow(parameters[1] % (height + 2) - 1);
                BarcodeReader::read(source.view(), hints);
                source.showGrey();
                source.showCorners();
                source.showClipRect();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Image format plugins are found through the application's library paths.
    static QCoreApplication application(*argc, *argv);
    // The decoder's diagnostics for every input would only slow the fuzzer down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uint8_t parameters[8] = {};
    const size_t head = size < sizeof(parameters) ? size : sizeof(parameters);
    for (size_t i = 0; i < head; ++i)
        parameters[i] = data[i];
    const QByteArray body(reinterpret_cast<const char *>(data + head), int(size - head));
    decodeImagePath(body, parameters);
    readFrame(body, parameters);
    return 0;
}
