#pragma once

#include "TestPaths.h"
#include "TestPython.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

// The fixtures of data/make_fixtures.py (zip archives and tile packages), made in a temporary folder, and
// the command-line peers the tests compare with.
class GeoFixtures
{
public:
    // Runs the script; false (with the reason in `error`) when it or a peer it needs is missing.
    bool make()
    {
        if (!m_dir.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        QProcess script;
        script.start(TestPython::interpreter(),
            { TestPaths::testData() + QStringLiteral("/make_fixtures.py"), m_dir.path() });
        if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit
            || script.exitCode() != 0) {
            error = QString::fromLocal8Bit(script.readAllStandardError());
            return false;
        }
        QFile manifestFile(path(QStringLiteral("manifest.json")));
        if (!manifestFile.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("no manifest");
            return false;
        }
        manifest = QJsonDocument::fromJson(manifestFile.readAll()).object();
        return true;
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString zip(const QString &name) const { return path(QStringLiteral("zip/") + name); }
    QString package(const QString &name) const { return path(QStringLiteral("packages/") + name); }

    // What the manifest says of a tile of a package ("city", "5/200/300").
    QJsonObject tile(const QString &package, const QString &key) const
    {
        return manifest.value(package).toObject().value(key).toObject();
    }
    // The bytes the package holds for a tile, from the script's own copy.
    QByteArray tileBytes(const QString &package, const QString &key) const
    {
        QFile file(
            path(QStringLiteral("tiles/") + tile(package, key).value(QStringLiteral("file")).toString()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QJsonObject manifest;
    QString error;

private:
    QTemporaryDir m_dir;
};

namespace Peers {

inline bool available(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The standard output of a peer program; a failure to run it fails the test.
inline QByteArray run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        qWarning() << program << "did not finish";
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

// `unzip -p`: an entry's bytes as the unzip program gives them.
inline QByteArray unzipEntry(const QString &archive, const QString &entry)
{
    return run(QStringLiteral("unzip"), { QStringLiteral("-p"), archive, entry });
}

} // namespace Peers

// While it lives, the process cannot map more than `megabytes` beyond what it has mapped now, so an
// allocation of a size read from damaged data fails the test instead of passing unnoticed. Without
// effect under AddressSanitizer, which reserves its shadow memory up front.
class AllocationLimit
{
public:
    explicit AllocationLimit(long megabytes)
    {
#if !defined(__SANITIZE_ADDRESS__)
        getrlimit(RLIMIT_AS, &m_previous);
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:")) {
                const rlim_t current = line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
                rlimit limit = m_previous;
                limit.rlim_cur = current + rlim_t(megabytes) * 1024 * 1024;
                m_active = setrlimit(RLIMIT_AS, &limit) == 0;
            }
        }
#else
        Q_UNUSED(megabytes)
#endif
    }
    ~AllocationLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_AS, &m_previous);
    }

private:
    rlimit m_previous {};
    bool m_active = false;
};
