#pragma once

#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

// The suite installed from the build with "cmake --install" into a temporary prefix, as a user or a
// package build installs it, and then moved to another folder: whatever works there finds the rest of
// the installation through relative paths only.
class InstalledTree
{
public:
    // Installs and moves the tree; the reason when that failed, else nothing.
    QString install()
    {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        if (cmake.isEmpty())
            return QStringLiteral("cmake is not on the path");
        const QString first = m_dir.filePath(QStringLiteral("installed"));
        QProcess process;
        // Into the prefix itself, whatever staging folder the environment names.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DESTDIR"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(
            cmake, { QStringLiteral("--install"), TestPaths::buildDir(), QStringLiteral("--prefix"), first });
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return QStringLiteral("cmake --install failed: ") + QString::fromLocal8Bit(process.readAll());
        QDir().mkpath(m_dir.filePath(QStringLiteral("moved")));
        if (!QDir().rename(first, prefix()))
            return QStringLiteral("cannot move ") + first;
        return QString();
    }

    QString prefix() const { return m_dir.filePath(QStringLiteral("moved/prefix")); }
    QString binDir() const { return prefix() + QStringLiteral("/bin"); }
    QString shareDir() const { return prefix() + QStringLiteral("/share"); }
    // Debian's multiarch folder, as Qt's own libraries lie in it.
    QString libDir() const { return prefix() + QStringLiteral("/lib/") + multiarch(); }
    QString qmlDir() const { return libDir() + QStringLiteral("/qt5/qml"); }
    QString pluginDir() const { return libDir() + QStringLiteral("/qt5/plugins"); }
    // A folder of the test's own beside the installation.
    QString scratch(const QString &name) const
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    static QString multiarch()
    {
        return QFileInfo(QLibraryInfo::location(QLibraryInfo::LibrariesPath)).fileName();
    }

    // The environment of a program that finds nothing of the build: no library or import path into it.
    static QProcessEnvironment cleanEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "LD_LIBRARY_PATH", "QML2_IMPORT_PATH", "QML_IMPORT_PATH", "QT_PLUGIN_PATH",
                 "PALLORA_BUILD_DIR", "PALLORA_SOURCE_DIR" })
            env.remove(QString::fromLatin1(name));
        return env;
    }

private:
    QTemporaryDir m_dir;
};
