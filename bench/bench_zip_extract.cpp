// Extraction of a large archive by ZipReader::extractAll against `unzip -qo`, each in a child process of
// its own: wall time and peak resident memory of both, and their ratio.
//
//   bench_zip_extract [--work DIR] [--small N] [--big-mb M] [--big-count K] [--runs R]
//
// The archive (by default 20,000 small files and four files of 100 MB) is made once with `zip` in the
// work folder (default: the system's temporary folder) and kept for later runs with the same shape.
#include "ZipReader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Serves both as the result of one run and, in main, as the best values so far of one tool. The
// initial status of -1 counts as a failure, since success is only 0.
struct Measure
{
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

// Runs a program to its end; its peak resident memory comes from the kernel's account of the child.
Measure runChild(const QString &program, const QStringList &arguments)
{
    // The argv pointers point into these byte arrays, so the list is filled completely before any
    // pointer is taken and must live until execvp has run.
    QByteArrayList storage;
    storage.append(program.toLocal8Bit());
    for (const QString &argument : arguments)
        storage.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        // Reached only if execvp fails. _exit leaves the parent's copied stdio buffers unflushed,
        // and the parent sees 127 as the child's status.
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    // wait4 reports the usage of this one child, where getrusage would give a maximum over all
    // children waited for so far. On Linux ru_maxrss is in KiB.
    wait4(pid, &status, 0, &usage);
    Measure measure;
    measure.seconds = timer.nsecsElapsed() / 1e9;
    measure.peakKiB = usage.ru_maxrss;
    // A child ended by a signal has no exit code and becomes -1, so the caller's test against 0
    // catches it too.
    measure.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return measure;
}

// Text-like content that compresses about as well as source code does.
void writeContent(QFile &file, qint64 size, QRandomGenerator &random)
{
    // The six spaces make a space six times as likely as any one letter. The terminating null is
    // left out of the draw by the "- 1" below.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz      ABCDEFGHIJ0123456789{}();=\n";
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 written = 0;
    while (written < size) {
        for (char &c : block)
            c = alphabet[random.bounded(int(sizeof alphabet - 1))];
        // Cuts the last block to size: 100,000,000 bytes take 95 full blocks of 1,048,576 and a
        // last one of 385,280.
        const qint64 count = qMin<qint64>(block.size(), size - written);
        file.write(block.constData(), count);
        written += count;
    }
}

// Builds the source tree, zips it and removes it again. After an early return the tree stays
// behind, which is why the next call clears the folder first.
bool makeArchive(const QString &archive, const QString &sourceFolder, int smallCount, int bigMb, int bigCount)
{
    QDir(sourceFolder).removeRecursively();
    QDir().mkpath(sourceFolder);
    // A fixed seed: the same counts and sizes give the same file contents each time the archive is
    // made.
    QRandomGenerator random(20240601);
    for (int i = 0; i < smallCount; ++i) {
        // At most 500 files share a folder: file 1234 goes to small/002/file1234.txt, and 20,000
        // files fill folders 000 to 039.
        const QString path = QStringLiteral("%1/small/%2/file%3.txt")
                                 .arg(sourceFolder)
                                 .arg(i / 500, 3, 10, QLatin1Char('0'))
                                 .arg(i);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Sizes run from 200 to 3199 bytes, as the upper bound of bounded() is exclusive.
        writeContent(file, 200 + random.bounded(3000), random);
    }
    for (int i = 0; i < bigCount; ++i) {
        QFile file(QStringLiteral("%1/big%2.bin").arg(sourceFolder).arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Widened before the multiplication, because an int would overflow from 2148 MB on.
        writeContent(file, qint64(bigMb) * 1000 * 1000, random);
    }
    // zip updates an archive that exists already, which would keep old entries.
    QFile::remove(archive);
    QProcess zip;
    // Run inside the source folder, so that "." gives entry names relative to it.
    zip.setWorkingDirectory(sourceFolder);
    zip.start(QStringLiteral("zip"), { QStringLiteral("-qr"), archive, QStringLiteral(".") });
    // -1 turns off the default limit of 30 seconds, which a large archive may exceed.
    zip.waitForFinished(-1);
    QDir(sourceFolder).removeRecursively();
    return zip.exitCode() == 0;
}

// File count, byte count and one digest over every file's relative path and content.
struct Tree
{
    int files = 0;
    qint64 bytes = 0;
    QByteArray digest;
};

// Relative paths let trees in two different folders give the same digest. Only files are listed,
// so an empty folder doesn't affect it.
Tree describe(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator promises no order, and the digest depends on the order in which files are
    // added.
    paths.sort();
    Tree tree;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &path : qAsConst(paths)) {
        QFile file(QDir(folder).filePath(path));
        file.open(QIODevice::ReadOnly);
        hash.addData(path.toUtf8());
        hash.addData(&file);
        ++tree.files;
        tree.bytes += file.size();
    }
    tree.digest = hash.result().toHex();
    return tree;
}

int extractWithZipReader(const QString &archive, const QString &output)
{
    ZipReader reader;
    reader.setPath(archive);
    return reader.extractAll(output) ? 0 : 1;
}

} // namespace

// The program is its own child: runChild starts the same executable with --extract, so ZipReader's
// memory is measured apart from the parent's. Exit status is 0 for equal trees, 1 for a failed
// extraction or a difference, 2 if the tools or the archive can't be had.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();

    // The child: extract and exit, with logging off so that it measures the work alone.
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--extract")) {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return extractWithZipReader(arguments.at(2), arguments.at(3));
    }

    QString work = QDir::temp().filePath(QStringLiteral("pallora-bench-zip"));
    int smallCount = 20000;
    int bigMb = 100;
    int bigCount = 4;
    int runs = 2;
    // Options are read in pairs. An unknown one is skipped with its value, and a last one without
    // a value is ignored.
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString option = arguments.at(i);
        const QString value = arguments.at(i + 1);
        if (option == QLatin1String("--work"))
            work = value;
        else if (option == QLatin1String("--small"))
            smallCount = value.toInt();
        else if (option == QLatin1String("--big-mb"))
            bigMb = value.toInt();
        else if (option == QLatin1String("--big-count"))
            bigCount = value.toInt();
        else if (option == QLatin1String("--runs"))
            runs = value.toInt();
    }
    if (QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        std::fprintf(stderr, "zip and unzip are needed (Debian packages zip, unzip)\n");
        return 2;
    }

    QDir().mkpath(work);
    // The name carries the shape, such as archive-20000-4x100MB.zip, and an existing file is
    // reused by name alone. After a change to the generated content, the old archive has to be
    // deleted by hand.
    const QString archive = QDir(work).filePath(
        QStringLiteral("archive-%1-%2x%3MB.zip").arg(smallCount).arg(bigCount).arg(bigMb));
    if (!QFileInfo::exists(archive)) {
        std::printf("Making %s with zip ...\n", qPrintable(archive));
        std::fflush(stdout);
        if (!makeArchive(
                archive, QDir(work).filePath(QStringLiteral("source")), smallCount, bigMb, bigCount)) {
            std::fprintf(stderr, "could not make the archive\n");
            return 2;
        }
    }
    // Both tools read the archive from the page cache.
    {
        QFile file(archive);
        file.open(QIODevice::ReadOnly);
        while (!file.read(1 << 20).isEmpty()) { }
    }

    const QString ours = QDir(work).filePath(QStringLiteral("out-zipreader"));
    const QString theirs = QDir(work).filePath(QStringLiteral("out-unzip"));
    Measure best[2];
    for (int run = 0; run < runs; ++run) {
        for (int tool = 0; tool < 2; ++tool) {
            const QString output = tool == 0 ? ours : theirs;
            QDir(output).removeRecursively();
            QDir().mkpath(output);
            // Writes out what the removal and the previous extraction left dirty, so that this
            // disk work doesn't fall into the next tool's time.
            sync();
            const Measure measure = tool == 0
                ? runChild(
                    application.applicationFilePath(), { QStringLiteral("--extract"), archive, output })
                : runChild(QStringLiteral("unzip"),
                    { QStringLiteral("-qo"), archive, QStringLiteral("-d"), output });
            if (measure.status != 0) {
                std::fprintf(
                    stderr, "%s failed with status %d\n", tool == 0 ? "ZipReader" : "unzip", measure.status);
                return 1;
            }
            // Time keeps the minimum. The first run is taken as it is, since nothing could be
            // below the initial 0.
            if (run == 0 || measure.seconds < best[tool].seconds)
                best[tool].seconds = measure.seconds;
            // Memory keeps the maximum over the runs, unlike time.
            best[tool].peakKiB = qMax(best[tool].peakKiB, measure.peakKiB);
        }
    }

    // Compares what the last run left, outside the timed part.
    const Tree ourTree = describe(ours);
    const Tree theirTree = describe(theirs);
    const bool same = ourTree.digest == theirTree.digest;

    std::printf("archive: %s (%.1f MB; %d small files, %d x %d MB)\n", qPrintable(archive),
        QFileInfo(archive).size() / 1e6, smallCount, bigCount, bigMb);
    std::printf("extracted: %d files, %.1f MB, identical to unzip's: %s\n", ourTree.files,
        ourTree.bytes / 1e6, same ? "yes" : "NO");
    std::printf("%-22s %10s %14s\n", "", "wall (s)", "peak RSS (MB)");
    std::printf("%-22s %10.2f %14.1f\n", "ZipReader.extractAll", best[0].seconds, best[0].peakKiB / 1024.0);
    std::printf("%-22s %10.2f %14.1f\n", "unzip -qo", best[1].seconds, best[1].peakKiB / 1024.0);
    // A ratio below 1 favours ZipReader: 1.5 s against 2.0 s prints 0.75. The cast to double keeps
    // the memory ratio from being cut to a whole number.
    std::printf("ratio (ZipReader / unzip): time %.2f, peak RSS %.2f  (best of %d runs each)\n",
        best[0].seconds / best[1].seconds, double(best[0].peakKiB) / best[1].peakKiB, runs);

    // Only the extracted trees go; the archive stays for later runs.
    QDir(ours).removeRecursively();
    QDir(theirs).removeRecursively();
    return same ? 0 : 1;
}
