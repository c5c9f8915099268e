/*
 * Turns one picture into the icon files a target platform expects. createAppIcon loads the
 * picture, pads it to a square and picks a writer by platform name, so the writers can count on a
 * square, non-null image. Windows and macOS get a single file at the target path, while Android,
 * iOS and the Windows store get a folder of PNG files. The folder writers log a failed image,
 * carry on with the rest and return false at the end, so a false result can leave usable files
 * behind.
 */
#include "AppIconWriter.h"

#include "FileUtility.h"
#include "IcoWriter.h"
#include "ImageDrawing.h"
#include "JsonUtility.h"
#include "PallforgeLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QVariantList>

namespace {

const QString kBackgroundColor = QStringLiteral("backgroundColor");

// Fits the image inside the box with its proportions kept, so one side may come out shorter than
// asked. The callers check for a null result.
QImage scaledToFit(const QImage &image, int width, int height)
{
    return image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Opens the target file of a single-file icon, making its folder first.
bool openTarget(QFile &file)
{
    // An existing file is emptied as it opens, before the writer has encoded anything;
    // createAppIcon has loaded and squared the picture by then.
    const QString folder = QFileInfo(file.fileName()).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creating path" << folder;
        return false;
    }
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error opening" << file.fileName();
        return false;
    }
    return true;
}

// The size is in points, and points times scale gives the pixels. It is a double because one iPad
// entry is 83.5 points, which at scale 2 makes 167 pixels.
struct IOSIcon
{
    double points;
    int scale;
    const char *idiom;
};

const IOSIcon kIOSIcons[] = {
    { 20, 2, "iphone" },
    { 20, 3, "iphone" },
    { 29, 1, "iphone" },
    { 29, 2, "iphone" },
    { 29, 3, "iphone" },
    { 40, 2, "iphone" },
    { 40, 3, "iphone" },
    { 60, 2, "iphone" },
    { 60, 3, "iphone" },
    { 20, 1, "ipad" },
    { 20, 2, "ipad" },
    { 29, 1, "ipad" },
    { 29, 2, "ipad" },
    { 40, 1, "ipad" },
    { 40, 2, "ipad" },
    { 76, 1, "ipad" },
    { 76, 2, "ipad" },
    { 83.5, 2, "ipad" },
    { 1024, 1, "ios-marketing" },
};

// Width and height are pixels at scale 100. The insets are percentages of them, the box the icon
// must fit into when a background colour is given; without one they are not used.
struct StoreLogo
{
    int width;
    int height;
    int insetWidth;
    int insetHeight;
};

const StoreLogo kStoreLogos[] = {
    { 71, 71, 100, 100 },
    { 150, 150, 55, 55 },
    { 310, 150, 84, 55 },
    { 310, 310, 67, 67 },
    { 44, 44, 100, 100 },
    { 50, 50, 100, 100 },
};

const int kStoreScales[] = { 100, 125, 150, 200, 400 };
const int kStoreTargetSizes[] = { 16, 24, 32, 48, 256 };

// Six significant digits without trailing zeros: 20 gives "20" and 83.5 gives "83.5", the form
// used in file names and in Contents.json.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

bool AppIconWriter::createAppIcon(
    const QString &os, const QString &sourcePath, const QString &targetPath, const QVariantMap &options)
{
    const QString source = FileUtility::resolvedPath(sourcePath, true);
    const QString target = FileUtility::resolvedPath(targetPath, true);

    QImage picture(source);
    if (picture.isNull()) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error loading image" << source;
        return false;
    }

    // A 400x200 picture gets side 400: fitted into 400x400 it keeps its size, then goes onto a
    // 400x400 canvas in the background colour, black by default. This happens before the platform
    // is chosen, so the padding shows in the icons of every platform.
    if (picture.width() != picture.height()) {
        const int side = qMax(picture.width(), picture.height());
        const QImage scaled = scaledToFit(picture, side, side);
        if (scaled.isNull()) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error transforming image" << source << side;
            return false;
        }
        QImage square = ImageDrawing::canvas(
            side, side, ImageDrawing::namedColor(options.value(kBackgroundColor), QStringLiteral("black")));
        ImageDrawing::drawCentered(square, scaled);
        picture = square;
    }

    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << os << source << target << options;
    const QString name = os.toLower();
    bool written = false;
    if (name == QLatin1String("windows")) {
        written = writeWindows(picture, target);
    } else if (name == QLatin1String("android")) {
        written = writeAndroid(picture, target);
    } else if (name == QLatin1String("macos")) {
        written = writeMacOS(picture, target);
    } else if (name == QLatin1String("ios")) {
        written = writeIOS(picture, target, options);
    } else if (name == QLatin1String("winrt")) {
        written = writeWindowsStore(picture, target, options);
    } else {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Unknown format" << os;
        return false;
    }

    if (!written)
        qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "Error converting to format" << os;
    return written;
}

bool AppIconWriter::writeWindows(const QImage &icon, const QString &targetPath)
{
    QFile file(targetPath);
    if (!openTarget(file))
        return false;

    IcoWriter ico;
    for (const int size : { 16, 32, 64, 96 }) {
        const QImage scaled = scaledToFit(icon, size, size);
        // A size that fails is logged and left out, and the remaining sizes still make a valid
        // file. The result is false for lack of images only when none of the four could be added.
        if (scaled.isNull()) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error scaling image" << size;
            continue;
        }
        if (!ico.addImage(scaled))
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error saving image" << size;
    }
    if (ico.count() == 0)
        return false;
    const QByteArray data = ico.data();
    return file.write(data) == data.size();
}

bool AppIconWriter::writeAndroid(const QImage &icon, const QString &targetPath)
{
    // Pixel sizes follow the density factors around mdpi at 48: ldpi is 0.75 times that (36),
    // xhdpi twice (96) and xxhdpi three times (144).
    static const std::pair<const char *, int> densities[] = {
        { "ldpi", 36 },
        { "mdpi", 48 },
        { "hdpi", 72 },
        { "xhdpi", 96 },
        { "xxhdpi", 144 },
    };

    bool allWritten = true;
    for (const auto &[density, size] : densities) {
        const QString folder = targetPath + QStringLiteral("/drawable-") + QLatin1String(density);
        if (!QDir().mkpath(folder)) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creating" << folder;
            allWritten = false;
            continue;
        }
        const QImage scaled = scaledToFit(icon, size, size);
        if (scaled.isNull()) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error scaling image" << size;
            allWritten = false;
            continue;
        }
        const QString file = folder + QStringLiteral("/icon.png");
        if (!scaled.save(file, "PNG")) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error saving image" << file;
            allWritten = false;
        }
    }
    return allWritten;
}

bool AppIconWriter::writeMacOS(const QImage &icon, const QString &targetPath)
{
    QFile file(targetPath);
    if (!openTarget(file))
        return false;

    // The format is named outright, so the suffix of the target path plays no part. Writing fails
    // when Qt has no icns handler that can write.
    QImageWriter writer(&file, "icns");
    if (!writer.write(icon)) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error saving image" << targetPath
                                   << writer.errorString();
        return false;
    }
    return true;
}

bool AppIconWriter::writeIOS(const QImage &icon, const QString &targetPath, const QVariantMap &options)
{
    const QString folder = targetPath + QStringLiteral("/AppIcon.appiconset");
    // A failure is just logged here: without the folder the saves below fail too, and they make
    // the result false.
    if (!QDir().mkpath(folder))
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creating" << folder;

    // The presence of the option switches the fill on, whatever its value. Without it, transparent
    // parts of the picture stay transparent.
    const bool fill = options.contains(kBackgroundColor);
    const QColor background
        = ImageDrawing::namedColor(options.value(kBackgroundColor), QStringLiteral("black"));
    bool allWritten = true;
    QVariantList images;
    for (const IOSIcon &entry : kIOSIcons) {
        // Entries with equal pixel counts share a file: 20 points at scale 2 and 40 points at
        // scale 1 both write AppIcon-40.png. The later save replaces it with the same picture, and
        // each entry still gets its own line in the list.
        const double pixels = entry.points * entry.scale;
        const int side = qRound(pixels);
        const QString fileName = QStringLiteral("AppIcon-") + number(pixels) + QStringLiteral(".png");

        QImage image = scaledToFit(icon, side, side);
        if (image.isNull()) {
            qCCritical(PALLFORGE_CORE)
                << Q_FUNC_INFO << (fill ? "Error scaling draw image" : "Error scaling image") << side;
            allWritten = false;
            continue;
        }
        if (fill) {
            QImage canvas = ImageDrawing::canvas(side, side, background);
            ImageDrawing::drawCentered(canvas, image);
            image = canvas;
        }
        const QString file = folder + QLatin1Char('/') + fileName;
        if (!image.save(file, "PNG")) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error saving image" << file;
            allWritten = false;
            continue;
        }

        const QString size = number(entry.points);
        // Reached only after a successful save, so Contents.json lists no image that failed in
        // this run.
        images.append(QVariantMap {
            { QStringLiteral("size"), size + QLatin1Char('x') + size },
            { QStringLiteral("idiom"), QLatin1String(entry.idiom) },
            { QStringLiteral("filename"), fileName },
            { QStringLiteral("scale"), QString::number(entry.scale) + QLatin1Char('x') },
        });
    }

    const QVariantMap contents {
        { QStringLiteral("images"), images },
        { QStringLiteral("info"),
            QVariantMap {
                { QStringLiteral("version"), 1 }, { QStringLiteral("author"), QStringLiteral("xcode") } } },
    };
    const bool contentsWritten = JsonUtility::writeFile(folder + QStringLiteral("/Contents.json"), contents);
    return contentsWritten && allWritten;
}

bool AppIconWriter::writeWindowsStore(
    const QImage &icon, const QString &targetPath, const QVariantMap &options)
{
    if (!QDir().mkpath(targetPath)) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creating path:" << targetPath;
        return false;
    }

    const bool fill = options.contains(kBackgroundColor);
    const QColor background
        = ImageDrawing::namedColor(options.value(kBackgroundColor), QStringLiteral("black"));
    bool allWritten = true;
    // Captures allWritten by reference, so one failed logo makes the whole result false while the
    // loops below go on.
    const auto writeLogo
        = [&](const QString &fileName, int width, int height, int insetWidth, int insetHeight) {
              QImage image;
              if (fill) {
                  // For the 310x150 logo at scale 200, the canvas is 620x300 and the insets 84 and
                  // 55 give a box of 521x165. The square icon becomes 165x165 in it, and the
                  // background fills the rest.
                  const int fitWidth = qRound(insetWidth / 100.0 * width);
                  const int fitHeight = qRound(insetHeight / 100.0 * height);
                  const QImage scaled = scaledToFit(icon, fitWidth, fitHeight);
                  if (scaled.isNull()) {
                      qCCritical(PALLFORGE_CORE)
                          << Q_FUNC_INFO << "Error scaling draw image" << fitWidth << fitHeight;
                      allWritten = false;
                      return;
                  }
                  image = ImageDrawing::canvas(width, height, background);
                  ImageDrawing::drawCentered(image, scaled);
              } else {
                  image = scaledToFit(icon, width, height);
              }
              const QString file = targetPath + QLatin1Char('/') + fileName;
              if (image.isNull() || !image.save(file, "PNG")) {
                  qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error saving image" << file;
                  allWritten = false;
              }
          };

    for (const StoreLogo &logo : kStoreLogos) {
        for (const int scale : kStoreScales) {
            // Scale 100 has no suffix: the 44x44 logo gives Logo_44x44.png at 44 pixels and
            // Logo_44x44.scale-125.png at 55. Sizes are rounded, so 71 at scale 125 is 88.75 and
            // becomes 89.
            QString fileName = QStringLiteral("Logo_%1x%2").arg(logo.width).arg(logo.height);
            if (scale != 100)
                fileName += QStringLiteral(".scale-%1").arg(scale);
            fileName += QStringLiteral(".png");
            writeLogo(fileName, qRound(logo.width * scale / 100.0), qRound(logo.height * scale / 100.0),
                logo.insetWidth, logo.insetHeight);
        }
    }
    // Here the number is the pixel size itself, not a percentage, and the insets of 100 let the
    // icon fill the whole square.
    for (const int size : kStoreTargetSizes)
        writeLogo(QStringLiteral("Logo_44x44.targetsize-%1.png").arg(size), size, size, 100, 100);
    return allWritten;
}
