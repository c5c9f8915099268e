/*
 * Composes the launch pictures of an app and saves them as PNG files in the sizes each target
 * platform expects. createLaunchImage() picks the platform by name and builds a short-lived
 * writer, whose constructor reads the colour and loads the pictures from the options once for all
 * sizes. The platform's write method then walks its list of sizes and sends each one through
 * render(), which stacks the layers and saves the file. One failed file does not end a walk: the
 * rest are still tried, and the result is true only if nothing failed.
 */
#include "LaunchImageWriter.h"

#include "FileUtility.h"
#include "ImageDrawing.h"
#include "JsonUtility.h"
#include "PallforgeLogging.h"

#include <QDir>
#include <QVariantList>

namespace {

// One launch image for iOS: its size in pixels and the values that writeIOS() puts into
// Contents.json. An empty subtype or minimumSystemVersion means that the key is left out.
struct IOSLaunchImage
{
    int width;
    int height;
    const char *idiom;
    const char *subtype;
    int scale;
    const char *minimumSystemVersion;
};

// Some sizes occur twice, such as 640x1136 with no minimum version and again with "7.0". Both
// entries lead to the same file name, so the second render writes the same picture over the first,
// while Contents.json gets an entry for each.
const IOSLaunchImage kIOSLaunchImages[] = {
    { 320, 480, "iphone", "", 1, "" },
    { 640, 960, "iphone", "", 2, "" },
    { 640, 1136, "iphone", "retina4", 2, "" },
    { 768, 1024, "ipad", "", 1, "" },
    { 1536, 2048, "ipad", "", 2, "" },
    { 2048, 1536, "ipad", "", 2, "" },
    { 1024, 768, "ipad", "", 1, "" },
    { 1242, 2208, "iphone", "736h", 3, "8.0" },
    { 750, 1334, "iphone", "667h", 2, "8.0" },
    { 2208, 1242, "iphone", "736h", 3, "8.0" },
    { 640, 1136, "iphone", "retina4", 2, "7.0" },
    { 640, 960, "iphone", "", 2, "7.0" },
    { 1125, 2436, "iphone", "2436h", 3, "11.0" },
    { 2436, 1125, "iphone", "2436h", 3, "11.0" },
    { 768, 1024, "ipad", "", 1, "7.0" },
    { 1536, 2048, "ipad", "", 2, "7.0" },
    { 1024, 768, "ipad", "", 1, "7.0" },
    { 2048, 1536, "ipad", "", 2, "7.0" },
};

// Gives an empty string when the option is absent or empty, which the constructor takes as "no
// picture"; resolvedPath() is not asked about an empty path.
QString imagePath(const QVariantMap &options, const char *key)
{
    const QString path = options.value(QLatin1String(key)).toString();
    return path.isEmpty() ? QString() : FileUtility::resolvedPath(path, true);
}

} // namespace

// White stands in only when backgroundColor is absent. The options are kept as well, because
// accepts() reads its filters from them later. A picture without a path stays a null QImage, and
// that is how render() knows to skip the layer.
LaunchImageWriter::LaunchImageWriter(const QVariantMap &options)
    : m_options(options)
    , m_background(
          ImageDrawing::namedColor(options.value(QStringLiteral("backgroundColor")), QStringLiteral("white")))
    , m_backgroundPath(imagePath(options, "backgroundImage"))
    , m_overlayPath(imagePath(options, "overlayImage"))
    , m_iconPath(imagePath(options, "iconImage"))
{
    // A picture that is missing or does not load is simply left out.
    if (!m_backgroundPath.isEmpty())
        m_backgroundImage.load(m_backgroundPath);
    if (!m_overlayPath.isEmpty())
        m_overlayImage.load(m_overlayPath);
    if (!m_iconPath.isEmpty())
        m_iconImage.load(m_iconPath);
}

// Both a platform without launch images and an unknown name return false before a writer is built,
// so no picture is loaded for them.
bool LaunchImageWriter::createLaunchImage(
    const QString &os, const QString &targetPath, const QVariantMap &options)
{
    const QString target = FileUtility::resolvedPath(targetPath, true);
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << os << target << options;

    const QString name = os.toLower();
    if (name == QLatin1String("windows") || name == QLatin1String("macos")) {
        qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creaating for" << os;
        return false;
    }

    // Built from the options of this call alone, so nothing carries over from one call to the
    // next.
    const LaunchImageWriter writer(options);
    bool written = false;
    if (name == QLatin1String("android")) {
        written = writer.writeAndroid(target);
    } else if (name == QLatin1String("ios")) {
        written = writer.writeIOS(target);
    } else if (name == QLatin1String("winrt")) {
        written = writer.writeWindowsStore(target);
    } else if (name == QLatin1String("installer")) {
        written = writer.writeInstaller(target);
    } else {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Unknown OS" << os;
        return false;
    }

    if (!written)
        qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creaating for" << os;
    return written;
}

// Layers go on from back to front: the fill colour, the background, then the overlay, or the icon
// if neither picture was loaded. A scaling failure returns before save(), so the file at path is
// not touched.
bool LaunchImageWriter::render(int width, int height, const QString &path) const
{
    QImage image = ImageDrawing::canvas(width, height, m_background);

    if (!m_backgroundImage.isNull()) {
        // Expanding makes the picture cover the whole canvas, and drawCentered() cuts off the
        // surplus. A 1000x1000 background on a 640x960 canvas becomes 960x960 and is drawn at x =
        // (640 - 960) / 2 = -160, losing 160 pixels on the left and on the right.
        const QImage scaled = m_backgroundImage.scaled(
            width, height, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        if (scaled.isNull()) {
            qCCritical(PALLFORGE_CORE)
                << Q_FUNC_INFO << "Error transforming background" << m_backgroundPath << width << height;
            return false;
        }
        ImageDrawing::drawCentered(image, scaled);
    }

    if (!m_overlayImage.isNull()) {
        // Unlike the background, the overlay must stay visible as a whole, so it is fitted inside
        // the canvas. A 1000x1000 overlay on 640x960 becomes 640x640 and starts at y = 160, with
        // the layers below showing above and under it.
        const QImage scaled
            = m_overlayImage.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull()) {
            qCCritical(PALLFORGE_CORE)
                << Q_FUNC_INFO << "Error transforming overlay" << m_overlayPath << width << height;
            return false;
        }
        ImageDrawing::drawCentered(image, scaled);
    }

    // The test looks at the loaded images, not the paths, so the icon also steps in when a
    // background or overlay was named but did not load.
    if (m_backgroundImage.isNull() && m_overlayImage.isNull() && !m_iconImage.isNull()) {
        // A third of the shorter edge, rounded down: 640x960 gives 213, so a square icon lands at
        // x = 213, y = 373.
        const int side = qMin(width, height) / 3;
        const QImage scaled = m_iconImage.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull()) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error transforming icon" << m_iconPath << side;
            return false;
        }
        ImageDrawing::drawCentered(image, scaled);
    }

    if (!image.save(path, "PNG")) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error saving image" << path;
        return false;
    }
    return true;
}

// Applies the caller's filters for device type and orientation. What the options do not mention is
// accepted: an empty deviceTypes list lets every type pass, and a missing orientation flag counts
// as true. With display.phone.landscape set to false, 2208x1242 is refused for "phone" but
// 1242x2208 is not, and tablets are unaffected. A square size would pass both orientation tests.
bool LaunchImageWriter::accepts(const QString &deviceType, int width, int height) const
{
    const QStringList deviceTypes = m_options.value(QStringLiteral("deviceTypes")).toStringList();
    if (!deviceTypes.isEmpty() && !deviceTypes.contains(deviceType))
        return false;

    const QVariantMap display = m_options.value(QStringLiteral("display")).toMap().value(deviceType).toMap();
    if (height < width && !display.value(QStringLiteral("landscape"), true).toBool())
        return false;
    if (width < height && !display.value(QStringLiteral("portrait"), true).toBool())
        return false;
    return true;
}

bool LaunchImageWriter::writeAndroid(const QString &targetPath) const
{
    static const struct
    {
        const char *density;
        int width;
        int height;
    } sizes[] = {
        { "ldpi", 240, 320 },
        { "mdpi", 320, 480 },
        { "hdpi", 480, 800 },
        { "xhdpi", 640, 960 },
        { "xxhdpi", 960, 1440 },
    };

    bool allWritten = true;
    for (const auto &size : sizes) {
        const QString folder = targetPath + QStringLiteral("/drawable-") + QLatin1String(size.density);
        if (!QDir().mkpath(folder)) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creating" << folder;
            allWritten = false;
            continue;
        }
        // The &= evaluates render() even after an earlier failure; a short-circuiting && with
        // allWritten in front would skip the remaining densities.
        allWritten &= render(size.width, size.height, folder + QStringLiteral("/splash.png"));
    }
    return allWritten;
}

bool LaunchImageWriter::writeIOS(const QString &targetPath) const
{
    const QString folder = targetPath + QStringLiteral("/LaunchImage.launchimage");
    if (!QDir().mkpath(folder))
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creating" << folder;

    bool allWritten = true;
    QVariantList images;
    for (const IOSLaunchImage &entry : kIOSLaunchImages) {
        const QString idiom = QLatin1String(entry.idiom);
        // The options speak of "tablet" and "phone", the table of "ipad" and "iphone"; this maps
        // one to the other for accepts().
        const QString deviceType = idiom.compare(QLatin1String("ipad"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("tablet")
            : QStringLiteral("phone");
        // An image the options rule out is not a failure, so allWritten stays as it is.
        if (!accepts(deviceType, entry.width, entry.height))
            continue;

        const QString fileName = QStringLiteral("LaunchImage-%1x%2.png").arg(entry.width).arg(entry.height);
        // The entry for Contents.json is added only after a successful render, so a failed picture
        // gets no entry of its own.
        if (!render(entry.width, entry.height, folder + QLatin1Char('/') + fileName)) {
            allWritten = false;
            continue;
        }

        QVariantMap image {
            { QStringLiteral("idiom"), idiom },
            { QStringLiteral("extent"), QStringLiteral("full-screen") },
            { QStringLiteral("filename"), fileName },
            { QStringLiteral("orientation"),
                entry.height < entry.width ? QStringLiteral("landscape") : QStringLiteral("portrait") },
            { QStringLiteral("scale"), QString::number(entry.scale) + QLatin1Char('x') },
        };
        // Looks at the first character: for an empty string that is the terminating zero.
        if (*entry.subtype)
            image.insert(QStringLiteral("subtype"), QLatin1String(entry.subtype));
        if (*entry.minimumSystemVersion)
            image.insert(QStringLiteral("minimum-system-version"), QLatin1String(entry.minimumSystemVersion));
        images.append(image);
    }

    const QVariantMap contents {
        { QStringLiteral("images"), images },
        { QStringLiteral("info"),
            QVariantMap {
                { QStringLiteral("version"), 1 }, { QStringLiteral("author"), QStringLiteral("xcode") } } },
    };
    // Written before the results are combined, so the pictures that did succeed are still listed
    // when others failed.
    const bool contentsWritten = JsonUtility::writeFile(folder + QStringLiteral("/Contents.json"), contents);
    return contentsWritten && allWritten;
}

// Neither this method nor render() creates targetPath, so the folder has to exist by now. The base
// size 620x300 stays in every file name, and scales other than 100 add a suffix: scale 125 gives
// SplashScreen620x300.scale-125.png with 775x375 pixels.
bool LaunchImageWriter::writeWindowsStore(const QString &targetPath) const
{
    bool allWritten = true;
    for (const int scale : { 100, 125, 150, 200, 400 }) {
        QString fileName = QStringLiteral("SplashScreen620x300");
        if (scale != 100)
            fileName += QStringLiteral(".scale-%1").arg(scale);
        const QString file = targetPath + QLatin1Char('/') + fileName + QStringLiteral(".png");
        if (!render(qRound(620 * scale / 100.0), qRound(300 * scale / 100.0), file)) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creating launch image" << file;
            allWritten = false;
        }
    }
    return allWritten;
}

// Draws the same 164x314 picture twice, under the two file names.
bool LaunchImageWriter::writeInstaller(const QString &targetPath) const
{
    bool allWritten = true;
    for (const char *name : { "background.png", "watermark.png" }) {
        const QString file = targetPath + QLatin1Char('/') + QLatin1String(name);
        if (!render(164, 314, file)) {
            qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error creating installer image" << file;
            allWritten = false;
        }
    }
    return allWritten;
}
