/*
 * Decodes a still image synchronously and publishes the outcome through notifying properties. Both
 * decode() overloads go through decodeUrl(), which drops the previous result and picks a loader by
 * URL; the loader fetches and crops the image, then decodeImage() runs a worker whose signals feed
 * the private setters. Called on the object's own thread, decode() returns with the status already
 * at Ready or Error.
 */
#include "BarcodeDecoder.h"

#include "BarcodeDecoderWorker.h"

#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <iterator>

namespace {

// Widened to 64 bits before multiplying: 65536 x 65536 would overflow an int. Exactly 10000 x
// 10000 still passes, and so does an unknown size of -1 x -1, whose product is 1.
bool exceedsLimit(const QSize &size)
{
    return qint64(size.width()) * qint64(size.height()) > BarcodeDecoder::MaximumPixels;
}

} // namespace

BarcodeDecoder::BarcodeDecoder(QObject *parent)
    : QObject(parent)
{ }

BarcodeDecoder::~BarcodeDecoder() = default;

void BarcodeDecoder::setDecodeHints(int decodeHints)
{
    if (m_decodeHints == decodeHints)
        return;
    m_decodeHints = decodeHints;
    emit decodeHintsChanged();
}

// Only stores the URL; decoding starts with decode(), which takes its own source and rectangle.
void BarcodeDecoder::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
}

void BarcodeDecoder::setBoundingRect(const QRect &boundingRect)
{
    if (m_boundingRect == boundingRect)
        return;
    m_boundingRect = boundingRect;
    emit boundingRectChanged();
}

QVariantList BarcodeDecoder::points() const
{
    QVariantList points;
    points.reserve(m_points.size());
    for (const QPoint &point : m_points)
        points.append(point);
    return points;
}

void BarcodeDecoder::decode(const QUrl &source, const QRect &boundingRect)
{
    decodeUrl(source, boundingRect);
}

void BarcodeDecoder::decode(const QUrl &source)
{
    decodeUrl(source, QRect());
}

// Leaves the status alone. setPoints() does not compare, so pointsChanged fires here even if there
// were no points.
void BarcodeDecoder::clear()
{
    setBarcode(QString());
    setBarcodeType(BarcodeTypeNONE);
    setPoints(QList<QPoint>());
}

QString BarcodeDecoder::getBarcodeTypeString(BarcodeDecoder::BarcodeType barcodeType)
{
    // Indexed by the enum value, so the order must follow BarcodeType: 12 gives QR_CODE. Numbers
    // outside the table, such as -1 or 18, give a null string.
    static const char *const names[] = { "", "AZTEC", "CODABAR", "CODE_39", "CODE_93", "CODE_128",
        "DATA_MATRIX", "EAN_8", "EAN_13", "ITF", "MAXICODE", "PDF_417", "QR_CODE", "RSS_14", "RSS_EXPANDED",
        "UPC_A", "UPC_E", "UPC_EAN_EXTENSION" };
    const int index = int(barcodeType);
    if (index < 0 || index >= int(std::size(names)))
        return QString();
    return QString::fromLatin1(names[index]);
}

QImage BarcodeDecoder::readImage(QImageReader &reader, bool *refused)
{
    if (refused)
        *refused = false;
    // Most formats tell their size from the header, before any pixel is allocated.
    const QSize size = reader.size();
    QImage image;
    if (!exceedsLimit(size))
        image = reader.read();
    // The image is measured again because a format that cannot tell its size beforehand passes the
    // first check. A failed read is not a refusal: its null image is returned with *refused false.
    if (exceedsLimit(size) || exceedsLimit(image.size())) {
        const QSize refusedSize = exceedsLimit(size) ? size : image.size();
        qWarning() << Q_FUNC_INFO << "image of" << refusedSize.width() << "x" << refusedSize.height()
                   << "pixels exceeds the limit of 100 megapixels";
        if (refused)
            *refused = true;
        return QImage();
    }
    return image;
}

QImage BarcodeDecoder::cropImage(const QImage &image, const QRect &rect, bool *refused)
{
    if (refused)
        *refused = false;
    if (!rect.isValid())
        return image;
    // The copy is as large as the rectangle, not its overlap with the image, so a 20000 x 20000
    // rectangle would allocate 400 million pixels even for a tiny image.
    if (exceedsLimit(rect.size())) {
        qWarning() << Q_FUNC_INFO << "rectangle of" << rect.width() << "x" << rect.height()
                   << "pixels exceeds the limit of 100 megapixels";
        if (refused)
            *refused = true;
        return QImage();
    }
    return image.copy(rect);
}

void BarcodeDecoder::setBarcode(const QString &barcode)
{
    if (m_barcode == barcode)
        return;
    m_barcode = barcode;
    emit barcodeChanged();
}

void BarcodeDecoder::setBarcodeType(BarcodeDecoder::BarcodeType barcodeType)
{
    if (m_barcodeType == barcodeType)
        return;
    m_barcodeType = barcodeType;
    emit barcodeTypeChanged();
}

void BarcodeDecoder::setPoints(const QList<QPoint> &points)
{
    m_points = points;
    emit pointsChanged();
}

void BarcodeDecoder::setStatus(BarcodeDecoder::Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

// True means that an image reached the worker, not that a barcode was found; the status tells
// that.
bool BarcodeDecoder::decodeUrl(const QUrl &url, const QRect &rect)
{
    // Set before clear(), so that handlers of the signals it emits already see a decode in
    // progress.
    setStatus(Decoding);
    clear();

    if (url.isLocalFile())
        return decodeLocalFile(url, rect);

    if (url.scheme() == QLatin1String("image")) {
        const bool decoded = decodeImageProvider(url, rect);
        if (!decoded)
            setStatus(Error);
        return decoded;
    }

    qDebug() << Q_FUNC_INFO << "url" << url << "not local";
    setStatus(Error);
    return false;
}

bool BarcodeDecoder::decodeLocalFile(const QUrl &url, const QRect &rect)
{
    const QString fileName = url.toLocalFile().trimmed();
    if (!QFileInfo::exists(fileName)) {
        qDebug() << Q_FUNC_INFO << "fileName" << fileName << "does not exist.";
        setBarcodeType(BarcodeTypeNONE);
        setBarcode(QString());
        setStatus(Error);
        return false;
    }

    QImageReader reader(fileName);
    bool refused = false;
    QImage image = readImage(reader, &refused);
    // An unreadable file is not refused; its null image goes on to the worker, which reports the
    // outcome.
    if (!refused)
        image = cropImage(image, rect, &refused);
    if (refused) {
        setStatus(Error);
        return false;
    }
    decodeImage(image);
    return true;
}

bool BarcodeDecoder::decodeImageProvider(const QUrl &url, const QRect &rect)
{
    // Null unless the object belongs to a QML engine, so an instance merely constructed in C++
    // cannot resolve image URLs.
    QQmlEngine *engine = qmlEngine(this);
    if (!engine) {
        qCritical() << Q_FUNC_INFO << "no engine detected";
        return false;
    }

    const QString providerId = url.host(QUrl::FullyDecoded);
    QQmlImageProviderBase *provider = engine->imageProvider(providerId);
    if (!provider) {
        qCritical() << Q_FUNC_INFO << "no image provider detected:" << url;
        return false;
    }

    // Only an image-type provider answers requestImage; the others give no image.
    QImage image;
    auto imageProvider = dynamic_cast<QQuickImageProvider *>(provider);
    if (imageProvider && imageProvider->imageType() == QQmlImageProviderBase::Image) {
        const QString id = url.path(QUrl::FullyDecoded).mid(1);
        QSize size(-1, -1);
        image = imageProvider->requestImage(id, &size, QSize(-1, -1));
    }
    if (image.isNull()) {
        qWarning() << Q_FUNC_INFO << "no image retrieved from image provider:" << url;
        return false;
    }

    bool refused = false;
    image = cropImage(image, rect, &refused);
    if (refused)
        return false;
    decodeImage(image);
    return true;
}

bool BarcodeDecoder::decodeImage(const QImage &image)
{
    // The worker can live on the stack because process() finishes before returning, and its
    // destruction removes the connections.
    BarcodeDecoderWorker worker(image, m_decodeHints);
    connect(&worker, &BarcodeDecoderWorker::barcode, this, &BarcodeDecoder::setBarcode);
    connect(&worker, &BarcodeDecoderWorker::barcodeType, this, &BarcodeDecoder::setBarcodeType);
    connect(&worker, &BarcodeDecoderWorker::barcodePoints, this, &BarcodeDecoder::setPoints);
    connect(&worker, &BarcodeDecoderWorker::status, this, &BarcodeDecoder::setStatus);
    worker.process();
    return true;
}
