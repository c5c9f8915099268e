/*
 * Path texts, URLs and variant lists all end in the text overload of resolvedPath(), which applies
 * its steps in a fixed order: file URL, home folder, absolute, clean. readAtMost() stands apart
 * and bounds how much is taken from a device.
 */
#include "FileUtility.h"

#include <QDir>
#include <QIODevice>

namespace QGVImpl {

QString FileUtility::resolvedPath(const QString &pathOrUrl, bool absolute)
{
    if (pathOrUrl.isEmpty())
        return QString();
    QString path = pathOrUrl;
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    // For "~/maps", mid(1) keeps "/maps" to follow the home folder; "~name/maps" is left as it is.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // A file URL without a path ends up empty here; going on would turn it into the current
    // folder.
    if (path.isEmpty())
        return QString();
    if (absolute && QDir::isRelativePath(path))
        path = QDir::current().absoluteFilePath(path);
    return QDir::cleanPath(path);
}

QString FileUtility::resolvedPath(const QUrl &url, bool absolute)
{
    if (url.isLocalFile())
        return resolvedPath(url.toLocalFile(), absolute);
    return resolvedPath(url.toString(), absolute);
}

QStringList FileUtility::urisToStrings(const QVariantList &uris)
{
    QStringList paths;
    for (const QVariant &uri : uris) {
        QString path;
        // The exact type is tested because a QVariant holding a number would also convert to a
        // string and pass as a path.
        if (uri.userType() == QMetaType::QUrl)
            path = resolvedPath(uri.toUrl(), true);
        else if (uri.userType() == QMetaType::QString)
            path = resolvedPath(uri.toString(), true);
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

QByteArray FileUtility::readAtMost(QIODevice &device, qint64 maxSize)
{
    QByteArray bytes;
    while (bytes.size() < maxSize) {
        // With maxSize 100000 the requests are for 65536 and then 34464 bytes if the first is
        // filled. An empty piece ends the loop, be it the end of the data or a read error.
        const QByteArray piece = device.read(qMin<qint64>(maxSize - bytes.size(), 64 * 1024));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    return bytes;
}

} // namespace QGVImpl
