/*
 * Declares a QObject that wraps a single QImage and lends it to QML as properties, invokable
 * methods and signals. The small getters read the wrapped image directly, so bindings stay right
 * only while the notify signals follow each change. Many transforms come in pairs: a void method
 * such as scale() and a const partner such as scaled() that returns an ImageObject. The registry
 * id ties the object to its entry in ImageRegistry, from which ImageProvider serves the picture to
 * Qt Quick by that id.
 */
#pragma once

#include "ExifInfo.h"

#include <QColor>
#include <QImage>
#include <QJSValue>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

// One raster image in memory for QML: load, save, transform, pixels, text pairs, the clipboard and the
// EXIF record of JPEG files. QML shows it through the "imageobject" provider at `url`.
class QImageReader;

class ImageObject : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList availableReadFormats READ availableReadFormats CONSTANT)
    Q_PROPERTY(QStringList availableWriteFormats READ availableWriteFormats CONSTANT)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY imageChanged)
    Q_PROPERTY(int width READ width NOTIFY imageChanged)
    Q_PROPERTY(int height READ height NOTIFY imageChanged)
    Q_PROPERTY(int depth READ depth NOTIFY imageChanged)
    Q_PROPERTY(int bitPlaneCount READ bitPlaneCount NOTIFY imageChanged)
    Q_PROPERTY(int byteCount READ byteCount NOTIFY imageChanged)
    Q_PROPERTY(QSize size READ size NOTIFY imageChanged)
    Q_PROPERTY(bool hasAlphaChannel READ hasAlphaChannel NOTIFY imageChanged)
    Q_PROPERTY(ImageFormat format READ format NOTIFY imageChanged)
    Q_PROPERTY(QStringList textKeys READ textKeys NOTIFY textChanged)
    Q_PROPERTY(QVariantMap textValues READ textValues NOTIFY textChanged)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageContentChanged)
    // Changes with every content change, so QML reloads the picture.
    Q_PROPERTY(QUrl url READ url NOTIFY imageContentChanged)
    // The same object for the whole life of the image object.
    Q_PROPERTY(ExifInfo *exifInfo READ exifInfo NOTIFY exifInfoChanged)
    Q_PROPERTY(bool canPasteFromClipboard READ canPasteFromClipboard NOTIFY canPasteFromClipboardChanged)

public:
    // The values equal those of Qt::AspectRatioMode, so a cast converts between the two. For a
    // 400x200 picture and a 100x100 target, Qt's keep mode gives 100x50, the expanding mode
    // 200x100, and ignoring the ratio gives 100x100.
    enum AspectRatioMode {
        AspectRatioIgnore = Qt::IgnoreAspectRatio,
        AspectRatioKeep = Qt::KeepAspectRatio,
        AspectRatioKeepByExpanding = Qt::KeepAspectRatioByExpanding
    };
    // Registers the names with the meta-object system, which lets QML use the enumerators and lets
    // debug output print them.
    Q_ENUM(AspectRatioMode)

    enum TransformationMode {
        // Fast does no smoothing; smooth filters bilinearly and costs more time.
        TransformationModeFast = Qt::FastTransformation,
        TransformationModeSmooth = Qt::SmoothTransformation
    };
    Q_ENUM(TransformationMode)

    enum InvertMode { InvertRgb = QImage::InvertRgb, InvertRgba = QImage::InvertRgba };
    // InvertRgb leaves alpha alone: opaque red (255, 0, 0, 255) becomes (0, 255, 255, 255).
    // InvertRgba flips alpha too and gives (0, 255, 255, 0), which is fully transparent.
    Q_ENUM(InvertMode)

    enum ImageFormat {
        // format() casts straight from QImage::Format, so an enumerator here must keep the value
        // of its QImage counterpart.
        ImageFormatInvalid = QImage::Format_Invalid,
        // Both mono formats hold one bit per pixel; Mono puts the first pixel in the highest bit
        // of a byte, MonoLSB in the lowest.
        ImageFormatMono = QImage::Format_Mono,
        ImageFormatMonoLSB = QImage::Format_MonoLSB,
        ImageFormatIndexed8 = QImage::Format_Indexed8,
        ImageFormatRGB32 = QImage::Format_RGB32,
        ImageFormatARGB32 = QImage::Format_ARGB32,
        // Premultiplied formats store colours already scaled by alpha: red at alpha 128 is held as
        // (128, 0, 0, 128), not (255, 0, 0, 128).
        ImageFormatARGB32_Premultiplied = QImage::Format_ARGB32_Premultiplied,
        ImageFormatRGB16 = QImage::Format_RGB16,
        ImageFormatARGB8565_Premultiplied = QImage::Format_ARGB8565_Premultiplied,
        ImageFormatRGB666 = QImage::Format_RGB666,
        ImageFormatARGB6666_Premultiplied = QImage::Format_ARGB6666_Premultiplied,
        ImageFormatRGB555 = QImage::Format_RGB555,
        ImageFormatARGB8555_Premultiplied = QImage::Format_ARGB8555_Premultiplied,
        ImageFormatRGB888 = QImage::Format_RGB888,
        ImageFormatRGB444 = QImage::Format_RGB444,
        ImageFormatARGB4444_Premultiplied = QImage::Format_ARGB4444_Premultiplied,
        // The 8888 formats fix the order of bytes in memory, while the 32-bit RGB32 and ARGB32
        // formats are whole words whose byte order follows the machine.
        ImageFormatRGBX8888 = QImage::Format_RGBX8888,
        ImageFormatRGBA8888 = QImage::Format_RGBA8888,
        ImageFormatRGBA8888_Premultiplied = QImage::Format_RGBA8888_Premultiplied,
        ImageFormatBGR30 = QImage::Format_BGR30,
        ImageFormatA2BGR30_Premultiplied = QImage::Format_A2BGR30_Premultiplied,
        ImageFormatRGB30 = QImage::Format_RGB30,
        ImageFormatA2RGB30_Premultiplied = QImage::Format_A2RGB30_Premultiplied,
        ImageFormatAlpha8 = QImage::Format_Alpha8,
        ImageFormatGrayscale8 = QImage::Format_Grayscale8
    };
    Q_ENUM(ImageFormat)

    explicit ImageObject(QObject *parent = nullptr);
    explicit ImageObject(const QImage &image, QObject *parent = nullptr);
    ~ImageObject() override;

    QStringList availableReadFormats() const;
    QStringList availableWriteFormats() const;
    // A null QImage answers 0 for its dimensions, depth and byte count and Format_Invalid for its
    // format, so the getters below need no check of their own.
    bool isEmpty() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    int depth() const { return m_image.depth(); }
    int bitPlaneCount() const { return m_image.bitPlaneCount(); }
    // Counts the padding of scan lines to 4 bytes: a 3x2 RGB888 image has lines of 9 bytes padded
    // to 12, so it answers 24, not 18.
    int byteCount() const { return int(m_image.sizeInBytes()); }
    QSize size() const { return m_image.size(); }
    bool hasAlphaChannel() const { return m_image.hasAlphaChannel(); }
    ImageFormat format() const { return ImageFormat(m_image.format()); }
    QStringList textKeys() const { return m_image.textKeys(); }
    QVariantMap textValues() const;
    // Returns a QImage that shares the pixels; a later write to either one detaches it, so the
    // caller's image does not change afterwards.
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QUrl url() const;
    // The pointer is lent, not given: m_exifInfo keeps ownership, so callers must not delete it or
    // use it after this object is gone.
    ExifInfo *exifInfo() const { return m_exifInfo.get(); }
    bool canPasteFromClipboard() const;

    // ImageProvider::url() puts this id in front of the colon in the picture's URL, and
    // requestImage() parses it back to find the image.
    quint64 registryId() const { return m_registryId; }

    // The most pixel data a load may decode. Larger images are refused from their header alone, before
    // anything is decoded: a few kilobytes of file can declare gigabytes of pixels.
    static constexpr qint64 kMaximumImageBytes = 512 * 1024 * 1024;

    Q_INVOKABLE void clear(int width = 0, int height = 0, ImageFormat format = ImageFormatARGB32);
    Q_INVOKABLE ImageObject *create(int width, int height, ImageFormat format = ImageFormatARGB32) const;

    Q_INVOKABLE bool load(const QString &path, const QString &format = QString());
    Q_INVOKABLE bool load(const QUrl &url, const QString &format = QString());
    Q_INVOKABLE bool loadFromData(const QJSValue &data, const QString &format = QString());
    // The default -1 has the same value as in QImage::save(), where it asks for the format's
    // default quality.
    Q_INVOKABLE bool save(const QString &path, const QString &format = QString(), int quality = -1);
    Q_INVOKABLE bool save(const QUrl &url, const QString &format = QString(), int quality = -1);

    Q_INVOKABLE void fill(const QColor &color);
    Q_INVOKABLE void invertPixels(InvertMode invertMode = InvertRgb);
    Q_INVOKABLE QColor pixel(int x, int y) const;
    Q_INVOKABLE void setPixel(int x, int y, const QColor &color);

    // The default keeps the aspect ratio, unlike QImage::scaled(), whose own default ignores it.
    Q_INVOKABLE void scale(int width, int height, AspectRatioMode aspectRatioMode = AspectRatioKeep,
        TransformationMode transformationMode = TransformationModeFast);
    Q_INVOKABLE ImageObject *scaled(int width, int height, AspectRatioMode aspectRatioMode = AspectRatioKeep,
        TransformationMode transformationMode = TransformationModeFast) const;
    Q_INVOKABLE void scaleToWidth(int width, TransformationMode transformationMode = TransformationModeFast);
    Q_INVOKABLE ImageObject *scaledToWidth(
        int width, TransformationMode transformationMode = TransformationModeFast) const;
    Q_INVOKABLE void scaleToHeight(
        int height, TransformationMode transformationMode = TransformationModeFast);
    Q_INVOKABLE ImageObject *scaledToHeight(
        int height, TransformationMode transformationMode = TransformationModeFast) const;
    // The flags are a plain int; the default 0 has the value of Qt::AutoColor, which is also
    // QImage's default.
    Q_INVOKABLE void convertToFormat(ImageFormat format, int flags = 0);
    Q_INVOKABLE ImageObject *convertedToFormat(ImageFormat format, int flags = 0) const;
    Q_INVOKABLE void mirror(bool horizontal, bool vertical);
    Q_INVOKABLE ImageObject *mirrored(bool horizontal, bool vertical) const;
    Q_INVOKABLE ImageObject *copy(int x, int y, int width, int height) const;
    Q_INVOKABLE ImageObject *copy(const QRect &rect) const;
    Q_INVOKABLE void clip(int x, int y, int width, int height);
    Q_INVOKABLE void clip(const QRect &rect);
    Q_INVOKABLE void rotate(
        double angle, int x = -1, int y = -1, TransformationMode transformationMode = TransformationModeFast);
    Q_INVOKABLE ImageObject *rotated(double angle, int x = -1, int y = -1,
        TransformationMode transformationMode = TransformationModeFast) const;

    Q_INVOKABLE QString text(const QString &key = QString()) const;
    Q_INVOKABLE void setText(const QString &key, const QString &text);
    Q_INVOKABLE void sync();

    Q_INVOKABLE bool copyToClipboard();
    Q_INVOKABLE bool pasteFromClipboard();

signals:
    // Notifies for size, depth, format and the other plain facts about the image. The image and
    // url properties listen to imageContentChanged instead, so a change of both kinds needs both
    // signals.
    void imageChanged();
    void imageContentChanged();
    void textChanged();
    // Declared for QML; the record object never changes.
    void exifInfoChanged();
    void canPasteFromClipboardChanged();

private:
    void connectSignals();
    // The registry's copy is replaced before anyone hears of the change, so a QML binding that
    // reacts at once already finds the new image.
    void announceChange();
    void announceContentChange();
    bool loadFromProvider(const QUrl &url);
    bool isJpeg(const QString &path) const;
    // Decodes what the reader holds into the image, unless its header declares more pixel data than
    // kMaximumImageBytes; the image is empty after a failure, as after any failed load.
    bool read(QImageReader &reader);
    ImageObject *produce(const QImage &image) const;
    QImage rotatedImage(double angle, int x, int y, TransformationMode transformationMode) const;

    // QImage shares its pixels until someone writes. A write here detaches from the registry's
    // copy, so the provider's thread goes on reading the old pixels until that copy is replaced.
    QImage m_image;
    std::unique_ptr<ExifInfo> m_exifInfo;
    // Ids start at 1, so 0 matches no entry: ImageRegistry::image(0) gives the null image and
    // ImageProvider::url() then gives an empty URL.
    quint64 m_registryId = 0;
};
