#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

class QIODevice;

namespace QGVImpl {

// The core's path helpers. A namesake of the framework's class; it stays in this namespace so the two
// never meet.
class FileUtility
{
public:
    FileUtility() = delete;

    // A local path for a path or URL: a "file:" URL gives its local file, "~" alone or before a separator
    // the home folder, any other text is taken as a path. With absolute, a relative path is made absolute
    // against the current folder. The result is cleaned ("." and ".." folded); the empty text stays empty.
    static QString resolvedPath(const QString &pathOrUrl, bool absolute);
    static QString resolvedPath(const QUrl &url, bool absolute);
    // Absolute local paths of a list of URLs, local-file URLs and path texts; entries that give no path
    // (empty, or another kind of value) are left out.
    static QStringList urisToStrings(const QVariantList &uris);
    // At most maxSize bytes from the device, read in pieces: QIODevice::read(n) reserves n bytes whatever
    // the device holds, which costs a whole size limit on every small read.
    static QByteArray readAtMost(QIODevice &device, qint64 maxSize);
};

} // namespace QGVImpl
