#pragma once

// What the fuzz targets share: an application object made once, quiet logging (the readers log every
// refusal, which would only slow the fuzzer down), input split into parts and a check that stops the
// run the way a crash does, so the fuzzer keeps the input.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace FuzzSupport {

// The input as the whole content of the file at path, for readers that take a file; false when it cannot
// be written.
inline bool writeFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

// Runs queued work, waiting for what worker threads hand back, until the condition holds; 10 s at most, since
// every operation the targets start ends (a longer wait is a fault the caller's own check reports).
template<typename Condition>
void runUntil(Condition condition)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake;
    wake.start(50);
    while (!condition() && elapsed.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// A scratch file or folder of this process for the inputs, in memory where there is a memory file
// system (the inputs are written anew for every run), removed when the process ends.
inline QString scratchPath(const QString &name, const QString &suffix = QString())
{
    static QStringList paths;
    const QDir folder(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath());
    paths.append(folder.filePath(QStringLiteral("%1-%2%3").arg(name, QString::number(getpid()), suffix)));
    if (paths.size() == 1)
        std::atexit([] {
            for (const QString &path : qAsConst(paths)) {
                if (!QDir(path).removeRecursively())
                    QFile::remove(path);
            }
        });
    return paths.last();
}

inline void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) { }

// Makes the application object (a GUI one when asked, on the offscreen platform) and silences logging.
// The fuzzer's own arguments stay away from Qt's option parsing.
inline void initialize(bool gui = false)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) {
        if (gui)
            new QGuiApplication(argc, argv);
        else
            new QCoreApplication(argc, argv);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("PalloraFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("fuzz"));
    qInstallMessageHandler(dropMessage);
}

// The input cut at every line that holds only the marker "=====": a readable way to give one input
// several parts (missing parts are empty).
inline QList<QByteArray> parts(const uint8_t *data, size_t size, int count)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    QList<QByteArray> result;
    int from = 0;
    while (result.size() < count - 1) {
        const int marker = input.indexOf("\n=====\n", from);
        if (marker < 0)
            break;
        result.append(input.mid(from, marker - from));
        from = marker + 7;
    }
    result.append(input.mid(from));
    while (result.size() < count)
        result.append(QByteArray());
    return result;
}

[[noreturn]] inline void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "Fuzz check failed: %s\n%s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

} // namespace FuzzSupport

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FuzzSupport::fail(#condition, (detail));                                                         \
    } while (false)
