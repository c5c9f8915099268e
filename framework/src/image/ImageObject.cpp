/*
 * Lets QML load, edit, save and paste one QImage, with an EXIF record beside it and an entry in
 * ImageRegistry that follows its pixels. Most edits come in pairs: one form replaces the own image
 * through setImage(), the other leaves it alone and returns a new object through produce().
 * Changes are announced by updating the registry first and emitting the signal second. fill() and
 * setPixel() change pixels silently, so a script calls sync() after a batch of them.
 */
#include "ImageObject.h"

#include "CorvalaObject.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "ImageProvider.h"
#include "ImageRegistry.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"

#include <QBuffer>
#include <QClipboard>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPixmap>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QQuickImageProvider>
#include <QTransform>

namespace {

// QGuiApplication::clipboard() needs a GUI application; under a plain QCoreApplication, or with no
// application at all, the cast fails and callers get null. loadFromProvider() also uses this as
// its test for a GUI application.
QClipboard *applicationClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                         : nullptr;
}

QStringList formatNames(const QList<QByteArray> &formats)
{
    QStringList names;
    for (const QByteArray &format : formats)
        names.append(QString::fromLatin1(format));
    return names;
}

QByteArray formatName(const QString &format)
{
    return format.toLatin1();
}

// The pointer leads into the caller's byte array, which must outlive its use; callers therefore
// keep the array in a named variable. Null lets Qt find the format itself, from the content when
// reading and from the file suffix when writing.
const char *formatOrNull(const QByteArray &format)
{
    return format.isEmpty() ? nullptr : format.constData();
}

// A new image of the size and format with every pixel 0 (transparent), never uninitialised memory.
QImage blankImage(int width, int height, ImageObject::ImageFormat format)
{
    // The cast relies on ImageFormat having the same numbers as QImage::Format. Qt returns a null
    // image for a size that is not positive or when memory runs out, and that null image is passed
    // on.
    QImage image(width, height, QImage::Format(format));
    if (!image.isNull())
        image.fill(0);
    return image;
}

} // namespace

ImageObject::ImageObject(QObject *parent)
    : ImageObject(QImage(), parent)
{ }

ImageObject::ImageObject(const QImage &image, QObject *parent)
    : QObject(parent)
    , m_exifInfo(std::make_unique<ExifInfo>())
{
    // The record belongs to this object; the script engine must never collect it.
    QQmlEngine::setObjectOwnership(m_exifInfo.get(), QQmlEngine::CppOwnership);
    if (!image.isNull()) {
        m_image = image;
        m_exifInfo->setImageValue(ExifInfo::ImageWidth, m_image.width());
        m_exifInfo->setImageValue(ExifInfo::ImageLength, m_image.height());
    }
    // The constructor itself emits no image signal, so the handler connected here does not need
    // the registry id before the next line sets it.
    connectSignals();
    m_registryId = ImageRegistry::add(this, m_image);
}

ImageObject::~ImageObject()
{
    // The registry was given a pointer to this object, so the entry must not outlive it.
    ImageRegistry::remove(m_registryId);
}

void ImageObject::connectSignals()
{
    // Replacing the image is also a change of content: a listener on imageContentChanged alone
    // hears of both new images and edited pixels.
    connect(this, &ImageObject::imageChanged, this, &ImageObject::imageContentChanged);
    // Keeps the registry current for each emission of the signal. With this object as context, the
    // connection ends when the object is destroyed.
    connect(this, &ImageObject::imageContentChanged, this,
        [this]() { ImageRegistry::update(m_registryId, m_image); });
    if (QClipboard *clipboard = applicationClipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &ImageObject::canPasteFromClipboardChanged);
}

// For an image that was replaced as a whole; announceContentChange() is for pixels edited in
// place. The registry goes first, so that a slot fetching the image from the registry already
// finds the new one.
void ImageObject::announceChange()
{
    ImageRegistry::update(m_registryId, m_image);
    emit imageChanged();
}

void ImageObject::announceContentChange()
{
    ImageRegistry::update(m_registryId, m_image);
    emit imageContentChanged();
}

QStringList ImageObject::availableReadFormats() const
{
    return formatNames(QImageReader::supportedImageFormats());
}

QStringList ImageObject::availableWriteFormats() const
{
    return formatNames(QImageWriter::supportedImageFormats());
}

QVariantMap ImageObject::textValues() const
{
    QVariantMap values;
    const QStringList keys = m_image.textKeys();
    for (const QString &key : keys)
        values.insert(key, m_image.text(key));
    return values;
}

void ImageObject::setImage(const QImage &image)
{
    // Compares the content, not just the handle. Setting an equal image emits nothing, which also
    // stops a binding that writes back what it has read.
    if (image == m_image)
        return;
    m_image = image;
    // Keeps the size tags in step with the pixels after scaling, clipping or rotating.
    m_exifInfo->setImageValue(ExifInfo::ImageWidth, m_image.width());
    m_exifInfo->setImageValue(ExifInfo::ImageLength, m_image.height());
    announceChange();
    emit textChanged();
}

QUrl ImageObject::url() const
{
    return ImageProvider::url(this);
}

void ImageObject::clear(int width, int height, ImageFormat format)
{
    // A width or height of 0 or less empties the object: clear(0, 100) leaves a null image,
    // clear(4, 4) one of 16 zeroed pixels.
    setImage(width > 0 && height > 0 ? blankImage(width, height, format) : QImage());
}

ImageObject *ImageObject::create(int width, int height, ImageFormat format) const
{
    return produce(blankImage(width, height, format));
}

bool ImageObject::load(const QString &path, const QString &format)
{
    const QString resolved = FileUtility::resolvedPath(path, true);
    const QByteArray name = formatName(format);
    QImageReader reader(resolved, formatOrNull(name));
    // read() replaces m_image even when it fails, leaving it null. That is why the signals below
    // are sent whatever the result.
    const bool loaded = read(reader);
    if (loaded) {
        // Done before the JPEG test, so that a PNG loaded after a photo does not inherit the
        // photo's camera and position.
        m_exifInfo->clear();
        if (isJpeg(resolved))
            m_exifInfo->load(resolved);
    }
    announceChange();
    emit textChanged();
    return loaded;
}

bool ImageObject::load(const QUrl &url, const QString &format)
{
    // An image: URL names a provider in the QML engine and not a file, so it cannot be resolved to
    // a path.
    if (url.scheme().compare(QLatin1String("image"), Qt::CaseInsensitive) == 0)
        return loadFromProvider(url);
    return load(FileUtility::resolvedPath(url, true), format);
}

bool ImageObject::loadFromProvider(const QUrl &url)
{
    qDebug() << Q_FUNC_INFO << url;

    // Objects made by a script have no context of their own, but still belong to its engine.
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        engine = qobject_cast<QQmlEngine *>(qjsEngine(this));
    if (!engine) {
        qCDebug(FRAMEWORK_IMAGE) << Q_FUNC_INFO << "No QML engine";
        return false;
    }

    const QString host = url.host(QUrl::FullyDecoded);
    // The engine returns the base class, so the cast yields null both for an unknown name and for
    // a provider of another kind. The provider still belongs to the engine and must not be deleted
    // here.
    auto provider = dynamic_cast<QQuickImageProvider *>(engine->imageProvider(host));
    if (!provider) {
        qCDebug(FRAMEWORK_IMAGE) << Q_FUNC_INFO << "No image provider:" << host;
        return false;
    }

    const QString id = url.path(QUrl::FullyDecoded).mid(1);
    // A negative size tells the provider that no particular size is wanted.
    const QSize fullSize(-1, -1);
    QSize size;
    QImage image;
    // Pixmaps need a GUI application, hence the extra test in the second branch. Providers of
    // other types, such as textures, match neither branch and end at the null check.
    if (provider->imageType() == QQmlImageProviderBase::Image)
        image = provider->requestImage(id, &size, fullSize);
    else if (provider->imageType() == QQmlImageProviderBase::Pixmap && applicationClipboard())
        image = provider->requestPixmap(id, &size, fullSize).toImage();

    // Failures in this method keep the current image, unlike a failed read(), which leaves a null
    // one.
    if (image.isNull()) {
        qCDebug(FRAMEWORK_IMAGE) << Q_FUNC_INFO << "No image retrieved:" << id;
        return false;
    }
    setImage(image);
    return true;
}

bool ImageObject::loadFromData(const QJSValue &data, const QString &format)
{
    QByteArray bytes;
    // A string is taken as Base64, which is pure ASCII, so Latin-1 loses nothing. Other values
    // must convert to a byte array; if they don't, bytes stays empty and the read below fails.
    if (data.isString()) {
        bytes = QByteArray::fromBase64(data.toString().toLatin1());
    } else {
        const QVariant value = data.toVariant();
        if (value.canConvert<QByteArray>())
            bytes = value.toByteArray();
        else
            qWarning() << Q_FUNC_INFO << "Unsupported variant type:" << value;
    }

    const QByteArray name = formatName(format);
    // The buffer works on bytes without copying it, and the reader on the buffer, so the three
    // must be declared in this order to be destroyed in reverse.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatOrNull(name));
    const bool loaded = read(reader);
    announceChange();
    emit textChanged();
    return loaded;
}

bool ImageObject::read(QImageReader &reader)
{
    // Formats whose header gives no size are decoded without this check.
    const QSize size = reader.size();
    if (size.isValid()) {
        // The limit is turned from bytes into pixels of this depth: 1000 bytes at 32 bits would
        // allow 1000 * 8 / 32 = 250 pixels, so 16 x 16 = 256 would be refused. An unknown format
        // counts as 32 bits, and the lower bound of 1 prevents a division by zero.
        const QImage::Format format = reader.imageFormat();
        const int bits = format == QImage::Format_Invalid
            ? 32
            : qMax(1, int(QImage::toPixelFormat(format).bitsPerPixel()));
        // Dimensions may be up to 2^31 each: compare pixels, which cannot overflow.
        if (qint64(size.width()) * size.height() > kMaximumImageBytes * 8 / bits) {
            qCWarning(FRAMEWORK_IMAGE)
                << Q_FUNC_INFO << "Image too large:" << size.width() << "x" << size.height() << "pixels of"
                << bits << "bits; the limit is" << kMaximumImageBytes << "bytes";
            // Drops the previous image, so that a refused file looks the same to callers as one
            // that could not be decoded.
            m_image = QImage();
            return false;
        }
    }
    m_image = reader.read();
    return !m_image.isNull();
}

bool ImageObject::save(const QString &path, const QString &format, int quality)
{
    const QString resolved = FileUtility::resolvedPath(path, true);
    const QByteArray name = formatName(format);
    // The pixels must be written first: the EXIF record is added to the finished file, and
    // isJpeg() below inspects what was really written, whatever the suffix says.
    const bool saved = m_image.save(resolved, formatOrNull(name), quality);
    // The image is saved either way; a record that cannot be written (too large for its segment) is
    // only reported.
    if (saved && m_exifInfo->isExifValid() && isJpeg(resolved) && !m_exifInfo->save(resolved))
        qCWarning(FRAMEWORK_IMAGE) << Q_FUNC_INFO << "EXIF data not written to" << resolved;
    return saved;
}

bool ImageObject::save(const QUrl &url, const QString &format, int quality)
{
    return save(FileUtility::resolvedPath(url, true), format, quality);
}

bool ImageObject::isJpeg(const QString &path) const
{
    QFile file(path);
    if (!file.exists())
        return false;
    // A refusal is only reported; whether the file can be read is decided by open() below.
    if (RunningPlatform::isAndroid()
        && !PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, path))
        qmlWarning(this) << Q_FUNC_INFO << " PermissionUtility::READ_EXTERNAL_STORAGE"
                         << " false";
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Every JPEG starts with the marker FF D8, followed by the FF of the next marker. An empty or
    // shorter file simply doesn't match.
    return file.read(4).startsWith("\xFF\xD8\xFF");
}

void ImageObject::fill(const QColor &color)
{
    // The alpha of the colour is ignored, so fill() cannot make pixels transparent; clear() with a
    // size does that. No signal is sent until sync().
    QColor opaque = color;
    opaque.setAlpha(255);
    m_image.fill(opaque);
}

void ImageObject::invertPixels(InvertMode invertMode)
{
    m_image.invertPixels(QImage::InvertMode(invertMode));
    announceContentChange();
}

QColor ImageObject::pixel(int x, int y) const
{
    // Coordinates outside the image, and any on a null image, give an invalid colour instead of a
    // read out of bounds.
    if (!m_image.valid(x, y))
        return QColor();
    // QColor drops the pixel's alpha.
    return QColor(m_image.pixel(x, y));
}

// Ignores coordinates outside the image and stores the colour as opaque, since rgb() drops alpha.
// It stays silent so that a loop over 10000 pixels followed by one sync() costs one registry
// update and not 10000.
void ImageObject::setPixel(int x, int y, const QColor &color)
{
    if (m_image.valid(x, y))
        m_image.setPixel(x, y, color.rgb());
}

void ImageObject::scale(
    int width, int height, AspectRatioMode aspectRatioMode, TransformationMode transformationMode)
{
    // The casts rely on the enums having Qt's numbers. Fitting 400 x 200 into 100 x 100 gives 100
    // x 50 when the ratio is kept, 200 x 100 when it is kept by expanding, and 100 x 100 when it
    // is ignored.
    setImage(m_image.scaled(
        width, height, Qt::AspectRatioMode(aspectRatioMode), Qt::TransformationMode(transformationMode)));
}

ImageObject *ImageObject::scaled(
    int width, int height, AspectRatioMode aspectRatioMode, TransformationMode transformationMode) const
{
    return produce(m_image.scaled(
        width, height, Qt::AspectRatioMode(aspectRatioMode), Qt::TransformationMode(transformationMode)));
}

void ImageObject::scaleToWidth(int width, TransformationMode transformationMode)
{
    // The height follows from the ratio: 400 x 200 at width 100 becomes 100 x 50. Qt returns a
    // null image for a width of 0 or less, and that empties this object.
    setImage(m_image.scaledToWidth(width, Qt::TransformationMode(transformationMode)));
}

ImageObject *ImageObject::scaledToWidth(int width, TransformationMode transformationMode) const
{
    return produce(m_image.scaledToWidth(width, Qt::TransformationMode(transformationMode)));
}

void ImageObject::scaleToHeight(int height, TransformationMode transformationMode)
{
    setImage(m_image.scaledToHeight(height, Qt::TransformationMode(transformationMode)));
}

ImageObject *ImageObject::scaledToHeight(int height, TransformationMode transformationMode) const
{
    return produce(m_image.scaledToHeight(height, Qt::TransformationMode(transformationMode)));
}

void ImageObject::convertToFormat(ImageFormat format, int flags)
{
    setImage(m_image.convertToFormat(QImage::Format(format), Qt::ImageConversionFlags(flags)));
}

ImageObject *ImageObject::convertedToFormat(ImageFormat format, int flags) const
{
    return produce(m_image.convertToFormat(QImage::Format(format), Qt::ImageConversionFlags(flags)));
}

void ImageObject::mirror(bool horizontal, bool vertical)
{
    // Mirroring both ways equals a turn by 180 degrees and keeps the size.
    setImage(m_image.mirrored(horizontal, vertical));
}

ImageObject *ImageObject::mirrored(bool horizontal, bool vertical) const
{
    return produce(m_image.mirrored(horizontal, vertical));
}

ImageObject *ImageObject::copy(int x, int y, int width, int height) const
{
    // The result has the size asked for even where the rectangle leaves the image; Qt sets the
    // pixels outside to 0. A rectangle with both width and height 0 copies the whole image.
    return produce(m_image.copy(x, y, width, height));
}

ImageObject *ImageObject::copy(const QRect &rect) const
{
    return produce(m_image.copy(rect));
}

void ImageObject::clip(int x, int y, int width, int height)
{
    setImage(m_image.copy(x, y, width, height));
}

void ImageObject::clip(const QRect &rect)
{
    setImage(m_image.copy(rect));
}

QImage ImageObject::rotatedImage(double angle, int x, int y, TransformationMode transformationMode) const
{
    // Each negative coordinate is replaced on its own by the middle of its axis: 200 for a width
    // of 400.
    if (x < 0)
        x = m_image.width() / 2;
    if (y < 0)
        y = m_image.height() / 2;
    QTransform transform;
    transform.translate(x, y);
    transform.rotate(angle);
    // Qt enlarges the result to hold the whole turned picture: 400 x 200 turned by 90 degrees
    // becomes 200 x 400.
    return m_image.transformed(transform, Qt::TransformationMode(transformationMode));
}

void ImageObject::rotate(double angle, int x, int y, TransformationMode transformationMode)
{
    setImage(rotatedImage(angle, x, y, transformationMode));
}

ImageObject *ImageObject::rotated(double angle, int x, int y, TransformationMode transformationMode) const
{
    return produce(rotatedImage(angle, x, y, transformationMode));
}

QString ImageObject::text(const QString &key) const
{
    return m_image.text(key);
}

void ImageObject::setText(const QString &key, const QString &text)
{
    m_image.setText(key, text);
    // Text is no pixel data, so neither image signal is sent.
    emit textChanged();
}

void ImageObject::sync()
{
    // Publishes what fill() and setPixel() changed; without it the registry and listeners are not
    // told of those edits.
    announceContentChange();
}

bool ImageObject::canPasteFromClipboard() const
{
    QClipboard *clipboard = applicationClipboard();
    if (!clipboard) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Null clipboard";
        return false;
    }
    const QMimeData *data = clipboard->mimeData();
    return data && data->hasImage();
}

bool ImageObject::copyToClipboard()
{
    QClipboard *clipboard = applicationClipboard();
    if (!clipboard) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Null clipboard";
        return false;
    }
    // Returns before touching the clipboard, so an empty object does not wipe what the user copied
    // earlier.
    if (m_image.isNull())
        return false;
    clipboard->setImage(m_image);
    return true;
}

bool ImageObject::pasteFromClipboard()
{
    // This check also covers a missing clipboard, which is why the pointer below is used without a
    // test.
    if (!canPasteFromClipboard())
        return false;
    QClipboard *clipboard = applicationClipboard();
    // Falls back to the pixmap when the clipboard yields no image directly.
    QImage image = clipboard->image();
    if (image.isNull())
        image = clipboard->pixmap().toImage();
    if (image.isNull())
        return false;
    setImage(image);
    return true;
}

ImageObject *ImageObject::produce(const QImage &image) const
{
    // The new object has no parent and starts with a fresh EXIF record that holds only width and
    // height; this object's other tags are not carried over.
    return CorvalaObject::setJavaScriptOwnership(new ImageObject(image));
}
