/*
 * Runs the candidate tools found on the search path and turns what they print into the path of an
 * executable qmake. Each candidate goes through the same chain: the program is run, the first line
 * of its output is checked as a folder, and that folder is probed for a qmake. An empty text
 * stands for failure at each stage, so a failed step falls through to the next candidate.
 */
#include "QmakeLocator.h"

#include "PallbuildLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A path answer is one short line; anything longer is not one.
constexpr int kAnswerLimit = 4096;
constexpr int kAnswerTimeout = 10000;

} // namespace

QString QmakeLocator::find(const QStringList &searchPath)
{
    QString fallback;
    for (const char *name : { "qmake", "qmake-qt5" }) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(name), searchPath);
        if (program.isEmpty())
            continue;
        const QString qmake = qmakeIn(
            binariesFolder(ask(program, { QStringLiteral("-query"), QStringLiteral("QT_INSTALL_BINS") })));
        if (!qmake.isEmpty())
            return qmake;
        if (fallback.isEmpty())
            fallback = program;
    }
    for (const char *name : { "qtpaths", "qtpaths-qt5" }) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(name), searchPath);
        if (program.isEmpty())
            continue;
        const QString qmake = qmakeIn(binariesFolder(ask(program, { QStringLiteral("--binaries-dir") })));
        if (!qmake.isEmpty())
            return qmake;
    }
    // A qmake on the path that names no folder of its own (a Qt installation's, not qtchooser).
    return fallback;
}

QString QmakeLocator::binariesFolder(const QByteArray &answer)
{
    const int end = answer.indexOf('\n');
    const QString line = QString::fromLocal8Bit(answer.left(end < 0 ? answer.size() : end)).trimmed();
    // A folder on disk: Qt also counts a resource path (":/...") as absolute.
    if (line.isEmpty() || line.startsWith(QLatin1Char(':')) || !QDir::isAbsolutePath(line))
        return QString();
    // trimmed() strips the ends alone, so a control character inside the line, such as a tab, has
    // to be refused here.
    for (const QChar c : line) {
        if (c.category() == QChar::Other_Control)
            return QString();
    }
    const QString folder = QDir::cleanPath(line);
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

QByteArray QmakeLocator::ask(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // read() below then takes standard output alone, which keeps warnings on standard error out of
    // the answer.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    // waitForFinished() is also false for a program that could not start, so that case, a timeout,
    // a crash and a non-zero exit code all end here.
    if (!process.waitForFinished(kAnswerTimeout) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qCDebug(PALLBUILD_CORE) << Q_FUNC_INFO << program << arguments << "gave no answer";
        process.kill();
        // kill() does not wait, and the process should be gone before its QProcess is destroyed.
        process.waitForFinished();
        return QByteArray();
    }
    return process.read(kAnswerLimit);
}

QString QmakeLocator::qmakeIn(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    const QFileInfo qmake(QDir(folder).filePath(QStringLiteral("qmake")));
    return qmake.isFile() && qmake.isExecutable() ? qmake.absoluteFilePath() : QString();
}
