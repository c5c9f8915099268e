#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The build's and the checkout's folders, found when a test runs instead of compiled in: a test program
// then compiles alike in every clone, and one compiler cache serves them all. CTest passes
// PALLORA_BUILD_DIR and PALLORA_SOURCE_DIR; a test program started otherwise finds its build folder from
// its own path (build/tests/<program>) and the checkout in that folder's CMakeCache.txt.
namespace TestPaths {

inline QString buildDir()
{
    static const QString dir = [] {
        const QString given = qEnvironmentVariable("PALLORA_BUILD_DIR");
        if (!given.isEmpty())
            return given;
        const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        return QDir::cleanPath(QFileInfo(self).absolutePath() + QStringLiteral("/.."));
    }();
    return dir;
}

inline QString sourceDir()
{
    static const QString dir = [] {
        const QString given = qEnvironmentVariable("PALLORA_SOURCE_DIR");
        if (!given.isEmpty())
            return given;
        QFile cache(buildDir() + QStringLiteral("/CMakeCache.txt"));
        if (cache.open(QIODevice::ReadOnly)) {
            const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
            while (!cache.atEnd()) {
                const QByteArray line = cache.readLine().trimmed();
                if (line.startsWith(key))
                    return QString::fromUtf8(line.mid(key.size()));
            }
        }
        return QString();
    }();
    return dir;
}

inline QString qmlDir()
{
    return buildDir() + QStringLiteral("/qml");
}

inline QString binDir()
{
    return buildDir() + QStringLiteral("/bin");
}

#ifdef PALLORA_TEST_FOLDER
// The "data" folder beside the test's own sources.
inline QString testData()
{
    return sourceDir() + QStringLiteral("/" PALLORA_TEST_FOLDER "/data");
}
#endif

} // namespace TestPaths
