#pragma once

#include <QString>
#include <QUrl>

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
};

} // namespace QGVImpl
