// Project creation: Pallbuild::createProject on an app of 5,000 small files against its peers on the
// same app, `cp -r` of the folder plus `rcc --project` listing it. Aim: within 3x their summed time.
#include "Pallbuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Spreads the files over folders, 500 to a part and 50 to a sub: file 1234 goes to part2/sub4, as
// 1234 / 500 = 2 and 1234 / 50 = 24, whose last digit is 4. A file that cannot be opened ends the
// work with false.
bool benchWriteApp(const QString &app, int files)
{
    for (int i = 0; i < files; ++i) {
        const QString folder = QStringLiteral("%1/part%2/sub%3").arg(app).arg(i / 500).arg((i / 50) % 10);
        QDir().mkpath(folder);
        QFile file(QStringLiteral("%1/file%2.qml").arg(folder).arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("import QtQuick 2.15\nItem { property int index: " + QByteArray::number(i) + " }\n");
    }
    // Lies in the app's top folder, which exists by now because mkpath made it on the way to the
    // first sub folder. createProject is given this file as mainFile.
    QFile main(app + QStringLiteral("/main.qml"));
    return main.open(QIODevice::WriteOnly) && main.write("Item {}\n") > 0;
}

// Gives the elapsed milliseconds, process start included, or -1 when the program does not start,
// takes over ten minutes or exits with an error.
qint64 benchRun(const QString &program, const QStringList &arguments, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return -1;
    }
    return timer.elapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int files = 5000;
    QTemporaryDir dir;
    const QString appFolder = dir.filePath(QStringLiteral("app"));
    if (!benchWriteApp(appFolder, files))
        return 1;

    Pallbuild build;
    const QString out = dir.filePath(QStringLiteral("out"));
    build.setInputFolder(appFolder);
    build.setOutputFolder(out);
    QElapsedTimer timer;
    timer.start();
    build.createProject(
        out, { { QStringLiteral("mainFile"), QStringLiteral("main.qml") } }, Pallbuild::Linux);
    const qint64 ours = timer.elapsed();

    const QString copy = dir.filePath(QStringLiteral("copy"));
    // The copy folder must not exist yet: cp -r then makes it the copy itself, where an existing
    // one would receive the app as a subfolder. rcc lists its working folder, so it has to run
    // after cp; its output goes outside that folder.
    const qint64 cp = benchRun(QStringLiteral("cp"), { QStringLiteral("-r"), appFolder, copy }, dir.path());
    const qint64 rcc = benchRun(QStringLiteral("rcc"),
        { QStringLiteral("--project"), QStringLiteral("-o"), dir.filePath(QStringLiteral("peer.qrc")) },
        copy);
    if (cp < 0 || rcc < 0)
        return 1;
    // At least 1 ms in the divisor keeps two very quick peers from causing a division by zero.
    // With ours at 900 ms, cp at 200 and rcc at 100, the ratio is 3.00, just within the aim.
    const double ratio = double(ours) / double(qMax<qint64>(1, cp + rcc));
    std::printf(
        "createProject on %d files: %lld ms; cp -r %lld ms + rcc --project %lld ms; ratio %.2f (aim <= 3)\n",
        files, static_cast<long long>(ours), static_cast<long long>(cp), static_cast<long long>(rcc), ratio);
    return 0;
}
