/*
 * Start-up helpers that turn the app's description map and stored settings into a launch image,
 * translators, a controls style and command line options. They also choose how the window is shown
 * and pack arguments for the trip to another instance. Most read the map with defaults, so an
 * absent entry means a fallback or no action rather than an error.
 */
#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QTranslator>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

#ifdef PALLORA_QUICKCONTROLS2
#include <QQuickStyle>
#endif

namespace Utility {

// The fallback replaces a missing key, not an empty value: a key present with an empty string
// gives the bare ":/qml/" prefix.
inline QString resourceImage(const QVariantMap &resources, const char *key, const char *fallback)
{
    return QStringLiteral(":/qml/") + resources.value(QLatin1String(key), QLatin1String(fallback)).toString();
}

// The launch image: background colour, the background image covering the area, the overlay fitting
// inside; the app icon at a third of the smaller side when neither image exists.
inline QPixmap createLaunchImage(const QVariantMap &appInfo, int width, int height)
{
    const QVariantMap resources = appInfo.value(QStringLiteral("resources")).toMap();
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(resources.value(QStringLiteral("launchImageBackgroundColor"), QStringLiteral("white")).toString()));
    QPainter painter(&pixmap);

    const QString backgroundPath = resourceImage(resources, "launchImageBackground", "launchimage-background.png");
    const QString overlayPath = resourceImage(resources, "launchImageOverlay", "launchimage-overlay.png");
    const bool hasBackground = QFile::exists(backgroundPath);
    const bool hasOverlay = QFile::exists(overlayPath);

    // Scales an image to the bounds and centres it on the canvas. In a 620x300 area, a 400x300
    // background expands to 620x465 and is drawn at y = -82, which cuts off top and bottom, while
    // an overlay of that size stays 400x300 and is drawn at x = 110.
    const auto drawCentred = [&](const QString &path, const QSize &bounds, Qt::AspectRatioMode mode,
                                 const char *what) {
        const QPixmap image(path);
        const QPixmap scaled = image.isNull() ? QPixmap() : image.scaled(bounds, mode, Qt::SmoothTransformation);
        if (scaled.isNull()) {
            qDebug() << "Error transforming" << what;
            return false;
        }
        painter.drawPixmap((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
        return true;
    };

    // A file that doesn't exist is simply skipped, but one that exists and can't be loaded makes
    // the whole result a null pixmap, which callers can test with isNull().
    if (hasBackground && !drawCentred(backgroundPath, QSize(width, height), Qt::KeepAspectRatioByExpanding, "background"))
        return QPixmap();
    if (hasOverlay && !drawCentred(overlayPath, QSize(width, height), Qt::KeepAspectRatio, "overlay"))
        return QPixmap();
    if (!hasBackground && !hasOverlay) {
        // For a 620x300 image the icon is fitted into a 100x100 square.
        const int side = qMin(width, height) / 3;
        const QString iconPath = resourceImage(resources, "appIcon", "appicon.png");
        if (!drawCentred(iconPath, QSize(side, side), Qt::KeepAspectRatio, "icon"))
            return QPixmap();
    }
    return pixmap;
}

inline void installTranslator(const QVariantMap &appInfo, const QLocale &locale)
{
    const QVariant translations = appInfo.value(QStringLiteral("translations"));
    QVariantList entries;
    // A single map is treated as a list of one; any other type leaves the list empty and installs
    // nothing.
    if (translations.type() == QVariant::List)
        entries = translations.toList();
    else if (translations.type() == QVariant::Map)
        entries.append(translations);
    for (const QVariant &entry : qAsConst(entries)) {
        const QVariantMap map = entry.toMap();
        const QString folder = QStringLiteral(":/qml/") + map.value(QStringLiteral("path")).toString();
        const QStringList fileNames = map.value(QStringLiteral("fileName")).toStringList();
        for (const QString &fileName : fileNames) {
            // For "app" and the locale de_DE the name is "app_de_DE"; QTranslator::load() also
            // tries shorter names such as "app_de" when that file isn't found.
            const QString name = fileName + QLatin1Char('_') + locale.name();
            // installTranslator() doesn't take ownership, so the application is made the parent to
            // keep the translator alive. Qt searches the latest installed translator first, so
            // later entries win over earlier ones.
            auto translator = new QTranslator(QCoreApplication::instance());
            if (translator->load(name, folder)) {
                qDebug() << "Loading " << folder << name;
                QCoreApplication::installTranslator(translator);
            } else {
                delete translator;
            }
        }
    }
}

#ifdef PALLORA_QUICKCONTROLS2
// Has to run before any QML that imports the controls is loaded, since the style can't change
// after that. The default QSettings also needs the application and organization names to be set
// already.
inline void setQtQuickControls2Style()
{
    const QString conf = QStringLiteral(":/qml/qtquickcontrols2.conf");
    if (QFile::exists(conf))
        qputenv("QT_QUICK_CONTROLS_CONF", conf.toUtf8());
    const QSettings settings;
    qDebug() << "settings path" << settings.fileName();
    if (settings.contains(QStringLiteral("controlStyle"))) {
        const QString style = settings.value(QStringLiteral("controlStyle")).toString();
        qDebug() << "Setting Qt Quick 2 controls style to " << style;
        QQuickStyle::setStyle(style);
    }
}
#endif

// Names are matched exactly in lower case. Anything else, including "default" and an empty string,
// gets the platform's plain show().
inline void showView(const QString &value, QWindow *view)
{
    if (value == QLatin1String("minimized"))
        view->showMinimized();
    else if (value == QLatin1String("maximized"))
        view->showMaximized();
    else if (value == QLatin1String("normal"))
        view->showNormal();
    else if (value == QLatin1String("fullscreen"))
        view->showFullScreen();
    else
        view->show();
}

// Arguments travel between instances as one comma-separated message.
inline QString encodeStringList(const QStringList &list)
{
    // Percent encoding turns a comma inside an argument into %2C, so the joining commas stay
    // unambiguous: "a,b" and "c" become "a%2Cb,c".
    QStringList encoded;
    for (const QString &item : list)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(item)));
    return encoded.join(QLatin1Char(','));
}

inline QStringList decodeStringList(const QString &text)
{
    QStringList decoded;
    // Without this check split() would return one empty string for an empty message, and no
    // arguments would arrive as one.
    if (text.isEmpty())
        return decoded;
    // Splitting has to come before decoding, or a decoded %2C would be taken for a separator.
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts)
        decoded.append(QUrl::fromPercentEncoding(part.toLatin1()));
    return decoded;
}

// The options are added without a value name, so they are plain switches. Entries without a name
// are skipped, and this must run before the parser processes the arguments.
inline void addCommandLineOptions(const QVariantMap &appInfo, QCommandLineParser &parser)
{
    const QVariantList options = appInfo.value(QStringLiteral("commandLineOptions")).toList();
    for (const QVariant &option : options) {
        const QVariantMap map = option.toMap();
        const QString name = map.value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            parser.addOption(QCommandLineOption(name, map.value(QStringLiteral("description")).toString()));
    }
}

} // namespace Utility
