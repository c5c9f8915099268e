// Zip archives from outside: listing, reading entries, describing them and extracting them. Whatever
// the archive holds, nothing may land outside the output folders.
#include "UnZipFile.h"
#include "ZipFileInfo.h"
#include "ZipReader.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> base;

void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

// Every file below the base must be the archive itself or inside one of the output folders.
void checkConfined()
{
    const QDir root(base->path());
    QDirIterator it(base->path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        if (relative == QLatin1String("input.zip") || relative.startsWith(QLatin1String("out")))
            continue;
        std::fprintf(stderr, "written outside the output folder: %s\n", qPrintable(relative));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Kept for the whole run and never destroyed: Qt's own statics go first at exit.
    static int arguments = *argc;
    new QCoreApplication(arguments, *argv);
    // PALLORA_FUZZ_VERBOSE=1 keeps the log, for looking into one input.
    if (qEnvironmentVariableIsEmpty("PALLORA_FUZZ_VERBOSE"))
        qInstallMessageHandler(quiet);
    base = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString archive = base->filePath(QStringLiteral("input.zip"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    const QString out = base->filePath(QStringLiteral("out/all"));
    const QString outBase = base->filePath(QStringLiteral("out/base"));
    const QString outUnzip = base->filePath(QStringLiteral("out/unzip"));
    QDir().mkpath(out);
    QDir().mkpath(outBase);

    {
        ZipReader reader;
        reader.setPath(archive);
        const QStringList names = reader.fileNames();
        reader.folderNames();
        reader.setCaseSensitive(true);
        reader.folderNames();
        for (const QString &name : names.mid(0, 8)) {
            reader.exists(name);
            std::unique_ptr<ZipFileInfo> info(reader.fileInfo(name));
            if (info) {
                info->path();
                info->suffix();
                info->lastModified();
            }
            reader.readTextFile(name);
            reader.readJsonFile(name);
        }
        reader.extractAll(out);
        reader.extractAll(
            outBase, names.isEmpty() ? QStringLiteral("d") : names.first().section(QLatin1Char('/'), 0, 0));
        if (!names.isEmpty())
            reader.extractFile(names.first(), base->filePath(QStringLiteral("out/one")));
    }
    {
        UnZipFile unzip;
        if (unzip.open(archive)) {
            unzip.entryList();
            unzip.extractAll(outUnzip);
        }
    }

    checkConfined();
    QDir(base->filePath(QStringLiteral("out"))).removeRecursively();
    return 0;
}
