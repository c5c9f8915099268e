// Barcode reading speed and detection on 640 x 480 frames made at run time (QR codes and EAN-13 at
// several sizes, slight turns, noise, empty frames): the video filter's path, zxing-cpp's ReadBarcode
// on the same images with the module's hints and with its own defaults, and zbarimg when installed.
//   bench_barcodes [repeats]      (default 3: each frame is read that many times, the median kept)
#include "BarcodeImages.h"
#include "BarcodeReader.h"
#include "FilterSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTransform>

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QSize frameSize(640, 480);

// One test picture with its expected answer. The name also serves as the key to the picture's PNG
// file in the zbarimg run, so names must be unique.
struct Frame
{
    QString name;
    QImage image; // ARGB32
    QString text; // empty for a frame without a code
};

// The symbol turned by the angle and drawn at the frame's centre on white.
QImage compose(const QImage &symbol, double angle)
{
    QImage frame(frameSize, QImage::Format_ARGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the frame's centre before the rotation, and the symbol is drawn from
    // minus half its size. Together these turn it about its own middle; with the two calls swapped
    // it would swing around the frame's corner.
    painter.translate(frameSize.width() / 2.0, frameSize.height() / 2.0);
    painter.rotate(angle);
    painter.drawImage(QPointF(-symbol.width() / 2.0, -symbol.height() / 2.0), symbol);
    painter.end();
    return frame;
}

// Takes the image by value: scanLine detaches it from the caller's copy, so a frame passed in
// stays as it was and can be used again.
QImage withNoise(QImage image, int amplitude, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // With amplitude 40 the generator gives 0 to 80, so n runs from -40 to 40. The same n
            // goes to all three channels, which changes the brightness of a grey pixel without
            // tinting it.
            const int n = int(random.bounded(2 * amplitude + 1)) - amplitude;
            const QRgb p = line[x];
            line[x] = qRgb(
                qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    return image;
}

// Builds 27 frames: six symbols with three turns and one noisy version each, which makes 24 with a
// code, and three without one.
std::vector<Frame> makeFrames()
{
    std::vector<Frame> frames;
    struct Symbol
    {
        QString name;
        QImage image;
        QString text;
    };
    std::vector<Symbol> symbols;
    for (int module : { 2, 3, 5 }) {
        const QString text = QStringLiteral("HELLO %1").arg(module);
        QImage qr = BarcodeImages::qrencode(text.toUtf8(), module, 2);
        if (qr.isNull()) // without qrencode, zxing's writer makes the QR codes
            qr = BarcodeImages::write(
                ZXing::BarcodeFormat::QRCode, text.toStdString(), 25 * module, 25 * module, 0);
        symbols.push_back({ QStringLiteral("QR x%1").arg(module), qr, text });
    }
    for (int width : { 190, 300, 420 }) {
        // The height is a third of the width in whole pixels, so 190 gives 63, 300 gives 100 and
        // 420 gives 140.
        symbols.push_back({ QStringLiteral("EAN-13 %1px").arg(width),
            BarcodeImages::write(ZXing::BarcodeFormat::EAN13, "4006381333931", width, width / 3),
            QStringLiteral("4006381333931") });
    }
    // Raised after each noisy frame, so no two share a noise pattern, yet each run of the bench
    // sees the same pictures.
    quint32 seed = 1;
    for (const Symbol &symbol : symbols) {
        for (double angle : { 0.0, 3.0, -8.0 }) {
            frames.push_back({ QStringLiteral("%1 %2deg").arg(symbol.name).arg(angle),
                compose(symbol.image, angle), symbol.text });
        }
        frames.push_back({ symbol.name + QStringLiteral(" noise"),
            withNoise(compose(symbol.image, 2.0), 40, seed++), symbol.text });
    }
    QImage white(frameSize, QImage::Format_ARGB32);
    white.fill(Qt::white);
    // The empty text marks the frame as having no code, so anything a reader returns for it counts
    // as a false positive.
    frames.push_back({ QStringLiteral("empty"), white, QString() });
    frames.push_back({ QStringLiteral("empty noise"), withNoise(white, 60, seed++), QString() });
    QImage grey = white;
    grey.fill(QColor(128, 128, 128));
    frames.push_back({ QStringLiteral("empty grey noise"), withNoise(grey, 90, seed++), QString() });
    return frames;
}

// A reader returns the text it read, or an empty text.
using Reader = std::function<QString(const Frame &)>;

// The result of one reader over all frames. found is out of withCode, while falsePositives
// concerns only the frames without a code.
struct Figures
{
    double medianMs = 0;
    int found = 0;
    int withCode = 0;
    int falsePositives = 0;
};

// Works on its own copy, as sorting reorders the values. An even count averages the middle pair:
// 1, 2, 4, 9 gives 3. No values give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Times each frame on its own and takes the median twice, first over a frame's repeats and then
// over the frames, so a single slow run has little effect. Detection is judged by the text of the
// last repeat only.
Figures measure(const std::vector<Frame> &frames, const Reader &reader, int repeats)
{
    Figures figures;
    std::vector<double> perFrame;
    for (const Frame &frame : frames) {
        std::vector<double> runs;
        QString text;
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer timer;
            timer.start();
            text = reader(frame);
            runs.push_back(timer.nsecsElapsed() / 1e6);
        }
        perFrame.push_back(median(runs));
        if (frame.text.isEmpty()) {
            figures.falsePositives += text.isEmpty() ? 0 : 1;
        } else {
            ++figures.withCode;
            // The text must match exactly. A wrong text read from a frame that has a code is
            // counted neither as found nor as a false positive.
            figures.found += text == frame.text ? 1 : 0;
        }
    }
    figures.medianMs = median(perFrame);
    return figures;
}

QString readModule(const Frame &frame, int flags)
{
    // Calling bits() on this shared copy detaches it, so the original frame stays unchanged for
    // later readers. That copy of about 1.2 MB falls within the measured time. The source is given
    // a raw pointer into the image, so the image is declared first and outlives it.
    QImage image = frame.image; // the filter reads (and may draw into) its own capture
    FilterSource source(image.bits(), image.width(), image.height(), image.bytesPerLine(),
        QVideoFrame::Format_ARGB32, QRect(), 0, false);
    const BarcodeReader::Result result = BarcodeReader::read(source.view(), flags);
    return result.outcome == BarcodeReader::Found ? result.text : QString();
}

QString readZXing(const Frame &frame, const ZXing::DecodeHints &hints, bool luminance)
{
    // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha. Offset 1 with a
    // pixel step of 4 therefore walks the green bytes, and the same layout matches BGRX. Nothing
    // is copied here, since constBits does not detach.
    const QImage &image = frame.image;
    // The module's reading: the green byte of each pixel. zxing's own: its RGB weighting.
    const ZXing::ImageView view = luminance
        ? ZXing::ImageView(image.constBits() + 1, image.width(), image.height(), ZXing::ImageFormat::Lum,
            image.bytesPerLine(), 4)
        : ZXing::ImageView(
            image.constBits(), image.width(), image.height(), ZXing::ImageFormat::BGRX, image.bytesPerLine());
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

// Keeps the first line only, because zbarimg prints one line for each symbol it finds. No output
// gives an empty text, which measure treats as nothing read.
QString readZbar(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("zbarimg"), { QStringLiteral("-q"), QStringLiteral("--raw"), path });
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 0, 0);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so measure has at least one run
    // to take a median of.
    const int repeats = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 3;
    const std::vector<Frame> frames = makeFrames();

    ZXing::DecodeHints moduleHints;
    // Uses the same flags, -1, as the first reader below, so the direct ZXing line can be compared
    // with it.
    BarcodeDecoder::setDecodeHints(moduleHints, -1);
    const ZXing::DecodeHints defaultHints;

    struct Line
    {
        QString name;
        Reader reader;
    };
    // The order matters: the first entry supplies the base of the ratio column and the decode
    // interval printed under it.
    std::vector<Line> lines {
        { QStringLiteral("module, filter path, hints -1 (try harder)"),
            [](const Frame &f) { return readModule(f, -1); } },
        { QStringLiteral("module, filter path, hints QR|EAN-13"),
            [](const Frame &f) {
                return readModule(f, BarcodeDecoder::DecodeHintQR_CODE | BarcodeDecoder::DecodeHintEAN_13);
            } },
        { QStringLiteral("ZXing::ReadBarcode, module hints"),
            [&moduleHints](const Frame &f) { return readZXing(f, moduleHints, true); } },
        { QStringLiteral("ZXing::ReadBarcode, 1.4 defaults (RGB)"),
            [&defaultHints](const Frame &f) { return readZXing(f, defaultHints, false); } },
    };

    QTemporaryDir dir;
    QHash<QString, QString> paths;
    if (BarcodeImages::hasZbar() && dir.isValid()) {
        for (size_t i = 0; i < frames.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("frame%1.png").arg(i));
            // Saved before any timing starts, so writing the files is not charged to zbarimg. PNG
            // is lossless, so it reads the same pixels as the other readers.
            frames[i].image.save(path, "PNG");
            paths.insert(frames[i].name, path);
        }
        lines.push_back({ QStringLiteral("zbarimg (a process a frame, start included)"),
            [&paths](const Frame &f) { return readZbar(paths.value(f.name)); } });
    }

    std::printf(
        "%zu frames of 640 x 480 (%d with a code), each read %d times; median of the per-frame medians\n\n",
        frames.size(),
        int(std::count_if(frames.begin(), frames.end(), [](const Frame &f) { return !f.text.isEmpty(); })),
        repeats);
    std::printf("%-46s %10s %8s %10s %8s\n", "reader", "median ms", "ratio", "detected", "false+");
    double base = 0;
    for (const Line &line : lines) {
        const Figures figures = measure(frames, line.reader, repeats);
        // Set by the first reader, whose own ratio is then 1.00; a later reader that takes twice
        // as long shows 2.00.
        if (base == 0)
            base = figures.medianMs;
        std::printf("%-46s %10.2f %8.2f %5d/%-4d %8d\n", qPrintable(line.name), figures.medianMs,
            base > 0 ? figures.medianMs / base : 0.0, figures.found, figures.withCode,
            figures.falsePositives);
        if (&line == &lines.front()) {
            // A median of 80 ms gives 200, 180 ms gives 500 and 300 ms gives 1000. In the first
            // two steps the interval is at least twice the reading time.
            const int interval = figures.medianMs <= 100 ? 200 : figures.medianMs <= 250 ? 500 : 1000;
            std::printf("%-46s %10s -> the filter decodes every %d ms\n", "", "", interval);
        }
    }
    if (paths.isEmpty())
        std::printf("zbarimg not installed: no peer line\n");
    return 0;
}
