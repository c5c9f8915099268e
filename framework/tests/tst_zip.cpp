/*
 * Exercises ZipReader, ZipWriter and UnZipFile against archives produced by the zip command,
 * Python's zipfile and minizip, and checks what ZipWriter produces with unzip, zipinfo and Python.
 * A test usually builds its archive with a helper, runs the class on it, then compares return
 * values, signals, captured log lines and the files left on disk. Functions ending in _data supply
 * the rows for the test of the same name. The shared state is one temporary folder, renewed by
 * init() before each test row, so tests do not depend on each other's files.
 */
#include "AndroidTestHooks.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "RepeatedDeflate.h"
#include "ResidentMemory.h"
#include "TestEngine.h"
#include "TestFiles.h"
#include "TestPython.h"
#include "UnZipFile.h"
#include "ZipFileInfo.h"
#include "ZipReader.h"
#include "ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Outcome of one external program. The initial -1 doubles as the failure value, so comparing
// exitCode with 0 also fails when the program never started, timed out or crashed.
struct ToolResult
{
    int exitCode = -1;
    QByteArray output;
};

// Runs a program to its end and blocks meanwhile, for at most 300000 ms, which is five minutes. A
// program that cannot be started also makes waitForFinished() return false, so both cases give the
// default ToolResult with -1 and no output.
ToolResult run(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    // Error text has to arrive in the same output, because the tests print that output when a tool
    // reports failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(300000))
        return {};
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1
    // instead of whatever exitCode() holds.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll() };
}

// Writes archives the zip tool would refuse to make, with Python's zipfile.
ToolResult python(const QString &script, const QStringList &arguments)
{
    // With -c, Python sets sys.argv[0] to "-c", so the first of the arguments is sys.argv[1] in
    // the scripts. No shell is involved, so names with backslashes or spaces need no quoting.
    return run(TestPython::interpreter(), QStringList { QStringLiteral("-c"), script } + arguments);
}

// Sets access and modification time to the same whole second; milliseconds in the given time are
// dropped by the conversion.
void setModified(const QString &path, const QDateTime &time)
{
    struct utimbuf times = {};
    times.actime = static_cast<time_t>(time.toSecsSinceEpoch());
    times.modtime = times.actime;
    // A failed QCOMPARE records the failure for the running test but returns only from this
    // helper, so the caller carries on with its next statement.
    QCOMPARE(::utime(path.toLocal8Bit().constData(), &times), 0);
}

// Every file below the folder, as paths relative to it.
QStringList filesBelow(const QString &folder)
{
    // Only files are listed, so an empty folder left behind does not show up in a comparison.
    // Hidden files are included so that an unexpected one is noticed, and the list is sorted
    // because QDirIterator promises no order. A missing folder gives an empty list.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// An archive with one deflated entry of `size` bytes of `fill`, a few megabytes however large the entry.
bool writeRepeatedEntry(const QString &archive, const char *name, char fill, qint64 size)
{
    // RepeatedDeflate supplies both the finished deflate stream and the checksum of the unpacked
    // data. The entry is therefore written in raw mode: minizip copies the bytes as they are, and
    // the unpacked size and checksum are handed over when the entry is closed.
    const RepeatedDeflate data(fill, size);
    zipFile zip = zipOpen64(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    zip_fileinfo info {};
    const QByteArray raw = data.raw();
    // The last three arguments are the compression level 9, the raw flag 1 and the zip64 flag.
    // Zip64 must be chosen before any data is written because it affects the local header, and
    // 0xffffffff itself already needs it, being the marker value of the 32-bit size field. An
    // entry of 3 GiB, 3221225472 bytes, stays below that and gets 0.
    const bool written = zipOpenNewFileInZip2_64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr,
                             Z_DEFLATED, 9, 1, size >= 0xffffffffLL ? 1 : 0)
            == ZIP_OK
        && zipWriteInFileInZip(zip, raw.constData(), unsigned(raw.size())) == ZIP_OK
        && zipCloseFileInZipRaw64(zip, ZPOS64_T(size), data.crc()) == ZIP_OK;
    // zipClose() stands first in the condition so that the handle is released even when writing
    // the entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

} // namespace

// Qt Test calls the private slots: initTestCase() once, init() before every test row, and the
// others as tests or as their data functions. Helpers that are not tests must stay outside the
// slots section, or they would be run as tests.
class TestZip : public QObject
{
    Q_OBJECT

private:
    // Owns the current temporary folder. Assigning a new one in init() destroys the previous
    // object, which deletes its folder with all files in it.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Only joins the name to the temporary folder; nothing is created. The name must be relative,
    // since QTemporaryDir::filePath() does not accept an absolute one.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // a.txt, d/ and d/e/f.txt made by the zip tool, entries dated 2021-03-31 10:20:30.
    QString makeToolArchive()
    {
        // The inputs live in a folder of their own, which is also the tool's working directory, so
        // the entries get names relative to it.
        const QString source = path(QStringLiteral("source"));
        TestFiles::writeFile(source + QStringLiteral("/a.txt"), "alpha");
        TestFiles::writeFile(source + QStringLiteral("/d/e/f.txt"), "foxtrot");
        const QDateTime time(QDate(2021, 3, 31), QTime(10, 20, 30));
        // The 30 in the time is even on purpose of the format: ZIP's basic time field counts in
        // steps of two seconds, so this time can be compared exactly after a round trip.
        setModified(source + QStringLiteral("/a.txt"), time);
        setModified(source + QStringLiteral("/d/e/f.txt"), time);
        const QString archive = path(QStringLiteral("tool.zip"));
        // The order of the arguments becomes the order of the entries, which several tests
        // compare. The folder d/ gets an entry of its own, while d/e gets none and can only be
        // derived from the name of f.txt.
        const ToolResult made = run(QStringLiteral("zip"),
            { QStringLiteral("-q"), archive, QStringLiteral("a.txt"), QStringLiteral("d/"),
                QStringLiteral("d/e/f.txt") },
            source);
        // QVERIFY cannot be used here because it returns without a value. The output is printed
        // instead, the path is returned either way, and the caller's own checks then fail.
        if (made.exitCode != 0)
            qWarning() << made.output;
        return archive;
    }

    // One stored entry per (name, text) pair, written with Python's zipfile.
    QString makeCraftedArchive(const QString &fileName, const QStringList &namesAndTexts)
    {
        // The script takes names from sys.argv[2], [4] and so on, and texts from [3], [5] and so
        // on; a name without a text would be dropped by Python's zip(). ZipFile stores without
        // compression by default, so a text appears byte for byte in the archive, which
        // damagedEntryFails() relies on.
        const QString archive = path(fileName);
        const ToolResult made
            = python(QStringLiteral("import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                    "    for name, text in zip(sys.argv[2::2], sys.argv[3::2]):\n"
                                    "        z.writestr(name, text)\n"),
                QStringList { archive } + namesAndTexts);
        if (made.exitCode != 0)
            qWarning() << made.output;
        return archive;
    }

private slots:
    void initTestCase()
    {
        // Registered before any QSignalSpy is made, because the spy keeps signal arguments as
        // QVariant and needs the type to be known to the meta-object system.
        qRegisterMetaType<ZipReader::Result>();
        // A QSKIP in initTestCase() skips the whole test class, so a machine lacking one of these
        // tools reports a skip rather than a row of failures.
        for (const char *tool : { "zip", "unzip", "zipinfo", "python3" }) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        }
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void listsFilesAndFolders()
    {
        ZipReader reader;
        reader.setPath(makeToolArchive());
        // The folder entry d/ is not among the file names. The folders come from two sources: "."
        // and "d/e" are the parents of the two files, "d" is the entry itself.
        QCOMPARE(reader.fileNames(), (QStringList { "a.txt", "d/e/f.txt" }));
        QCOMPARE(reader.folderNames(), (QStringList { ".", "d", "d/e" }));
        QVERIFY(reader.isOpen());
        QCOMPARE(reader.readTextFile(QStringLiteral("d/e/f.txt")), QStringLiteral("foxtrot"));

        // A file deep down names only its own folder; backslashes read as slashes.
        reader.setPath(makeCraftedArchive(QStringLiteral("deep.zip"),
            { "a/b/c.txt", "c", "w\\x.txt", "x", "A/B/d.txt", "d", "Upper/", "" }));
        QCOMPARE(reader.fileNames(), (QStringList { "a/b/c.txt", "w/x.txt", "A/B/d.txt" }));
        // The parent "a" is not listed for a/b/c.txt. With the default case setting A/B counts as
        // a duplicate of a/b, and the spelling met first is kept.
        QCOMPARE(reader.folderNames(), (QStringList { "a/b", "w", "Upper" }));
        // Changing the setting must affect the next folderNames() call without the path being set
        // again: A/B now appears as a folder of its own.
        reader.setCaseSensitive(true);
        QCOMPARE(reader.folderNames(), (QStringList { "a/b", "w", "A/B", "Upper" }));
    }

    void pathSignalsAndRefresh()
    {
        ZipReader reader;
        QSignalSpy pathSpy(&reader, &ZipReader::pathChanged);
        QSignalSpy filesSpy(&reader, &ZipReader::fileNamesChanged);
        const QString archive = makeToolArchive();
        reader.setPath(archive);
        // Setting the same path a second time must not emit anything, so both counters stay at 1.
        reader.setPath(archive);
        QCOMPARE(pathSpy.count(), 1);
        QCOMPARE(filesSpy.count(), 1);
        QVERIFY(reader.exists(QStringLiteral("a.txt")));
        // refresh() closes the archive and announces the file names again although the path is
        // unchanged, which takes the second counter from 1 to 2.
        reader.refresh();
        QVERIFY(!reader.isOpen());
        QCOMPARE(filesSpy.count(), 2);
    }

    void missingArchive()
    {
        LogCapture log;
        ZipReader reader;
        // Setting the path to a missing file is not an error by itself. The failure shows in the
        // calls that need the archive: an empty list, false or a null pointer, with a log line.
        reader.setPath(path(QStringLiteral("nothing.zip")));
        QCOMPARE(reader.fileNames(), QStringList());
        QVERIFY(!reader.isOpen());
        QVERIFY(log.contains(QStringLiteral("ZIP not open")));
        QVERIFY(!reader.extractAll(path(QStringLiteral("out"))));
        QCOMPARE(reader.fileInfo(QStringLiteral("a.txt")), nullptr);
    }

    void notAnArchive()
    {
        LogCapture log;
        TestFiles::writeFile(path(QStringLiteral("text.zip")), "not a zip archive at all");
        ZipReader reader;
        reader.setPath(path(QStringLiteral("text.zip")));
        QCOMPARE(reader.fileNames(), QStringList());
        QVERIFY(log.contains(QStringLiteral("Unable to open:")));
        // UnZipFile reports the same problem through the result of open(). Calling extractAll()
        // after a failed open() must return false as well.
        UnZipFile unzip;
        QVERIFY(!unzip.open(path(QStringLiteral("text.zip"))));
        QVERIFY(!unzip.extractAll(path(QStringLiteral("out"))));
    }

    void extractAllBelowBase()
    {
        ZipReader reader;
        reader.setPath(makeToolArchive());
        const QString out = path(QStringLiteral("out"));
        QSignalSpy progress(&reader, &ZipReader::progress);
        QSignalSpy completed(&reader, &ZipReader::completed);
        LogCapture log;

        // The second argument is a base folder inside the archive. It is cut from the target path,
        // so d/e/f.txt lands as e/f.txt, and entries outside it, here a.txt, are skipped with a
        // log line while the call still succeeds.
        QVERIFY(reader.extractAll(out, QStringLiteral("d")));
        QCOMPARE(filesBelow(out), QStringList { "e/f.txt" });
        QCOMPARE(completed.count(), 1);
        QVERIFY(log.matching(QStringLiteral("skipped:")).filter(QStringLiteral("a.txt")).size() == 1);
        // The extracted file carries the time recorded in the archive, not the time of extraction.
        QCOMPARE(QFileInfo(out + QStringLiteral("/e/f.txt")).lastModified(),
            QDateTime(QDate(2021, 3, 31), QTime(10, 20, 30)));

        // One short entry: 0 before its only chunk, then 100.
        QCOMPARE(progress.count(), 2);
        // The progress signal carries the entry name, the target path and the percentage, in that
        // order.
        QCOMPARE(progress.at(0).at(0).toString(), QStringLiteral("d/e/f.txt"));
        QCOMPARE(progress.at(0).at(1).toString(), out + QStringLiteral("/e/f.txt"));
        QCOMPARE(progress.at(0).at(2).toDouble(), 0.0);
        QCOMPARE(progress.at(1).at(2).toDouble(), 100.0);
    }

    void extractAllReplacesFilesAndReportsProgress()
    {
        // 10000 bytes: chunks of 4096 give 0, 40.96, 81.92 and then 100.
        QByteArray text(10000, 'z');
        TestFiles::writeFile(path(QStringLiteral("src/big.txt")), text);
        TestFiles::writeFile(path(QStringLiteral("src/empty.txt")), QByteArray());
        // The option -0 stores the data without compressing it, and the order of the two names
        // fixes the order in which progress is reported.
        QCOMPARE(run(QStringLiteral("zip"),
                     { QStringLiteral("-q"), QStringLiteral("-0"), path("p.zip"), QStringLiteral("big.txt"),
                         QStringLiteral("empty.txt") },
                     path(QStringLiteral("src")))
                     .exitCode,
            0);
        TestFiles::writeFile(path(QStringLiteral("out/big.txt")), "old content that is replaced");

        ZipReader reader;
        reader.setPath(path(QStringLiteral("p.zip")));
        QSignalSpy progress(&reader, &ZipReader::progress);
        QVERIFY(reader.extractAll(path(QStringLiteral("out"))));
        QList<double> percents;
        for (const QList<QVariant> &arguments : qAsConst(progress))
            percents.append(arguments.at(2).toDouble());
        // Progress is reported before each chunk from the bytes already done: 0, 4096 / 10000 =
        // 40.96 %, 8192 / 10000 = 81.92 %, then 100 at the end. The second 100 belongs to
        // empty.txt, which has no chunk and so reports only its completion.
        QCOMPARE(percents, (QList<double> { 0, 40.96, 81.92, 100, 100 }));
        QFile extracted(path(QStringLiteral("out/big.txt")));
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll(), text);
        QCOMPARE(QFileInfo(path(QStringLiteral("out/empty.txt"))).size(), 0);
    }

    void unsafeNamesAreSkipped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unzipFile");

        // Every name is tried with both extracting classes, giving ten rows. The backslash
        // variants matter because backslashes are read as slashes and could form a parent step
        // that a check of the raw name would miss.
        for (const bool unzipFile : { false, true }) {
            const char *reader = unzipFile ? "UnZipFile" : "ZipReader";
            QTest::addRow("%s ../x.txt", reader) << "../x.txt" << unzipFile;
            // A placeholder, because the data function runs before init() has made the folder for
            // the row. The test replaces it with an absolute path inside its temporary folder.
            QTest::addRow("%s absolute", reader) << "<absolute>" << unzipFile;
            QTest::addRow("%s ..\\x.txt", reader) << "..\\x.txt" << unzipFile;
            QTest::addRow("%s d/../../x.txt", reader) << "d/../../x.txt" << unzipFile;
            QTest::addRow("%s d\\..\\..\\x.txt", reader) << "d\\..\\..\\x.txt" << unzipFile;
        }
    }

    void unsafeNamesAreSkipped()
    {
        QFETCH(QString, name);
        QFETCH(bool, unzipFile);
        if (name == QLatin1String("<absolute>"))
            name = path(QStringLiteral("x.txt"));

        // The second entry has an ordinary name and comes after the rejected one, so its presence
        // in the output shows that extraction went on.
        const QString archive
            = makeCraftedArchive(QStringLiteral("evil.zip"), { name, "evil", "ok/inside.txt", "fine" });
        // The output folder is two levels down so that an escape would stay within the temporary
        // folder and be seen. For example, d/../../x.txt resolved from deep/out would become
        // deep/x.txt.
        const QString out = path(QStringLiteral("deep/out"));
        QVERIFY(QDir().mkpath(out));
        LogCapture log;
        if (unzipFile) {
            UnZipFile zip;
            QVERIFY(zip.open(archive));
            // A skipped name does not count as a failure: extractAll() still returns true, unlike
            // with a damaged entry.
            QVERIFY(zip.extractAll(out));
        } else {
            ZipReader reader;
            reader.setPath(archive);
            QVERIFY(reader.extractAll(out));
        }
        QVERIFY(log.contains(QStringLiteral("skipped:")));
        // Nothing but the archive, its safe entry and the output folder anywhere in the temporary folder.
        QCOMPARE(filesBelow(m_dir->path()), (QStringList { "deep/out/ok/inside.txt", "evil.zip" }));
    }

    void damagedEntryFails()
    {
        // A stored entry with one byte changed under its original checksum.
        const QString archive = makeCraftedArchive(
            QStringLiteral("damaged.zip"), { "good.txt", "good", "bad.txt", "0123456789" });
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The text is stored uncompressed, so it can be found in the archive's bytes. The local
        // header comes before it, hence a position above 0.
        const int at = bytes.indexOf("0123456789");
        QVERIFY(at > 0);
        // Turns 0123456789 into 0123X56789. The length stays the same, so all sizes and offsets in
        // the archive remain valid and the checksum is the only thing that no longer matches.
        bytes[at + 4] = 'X';
        file.seek(0);
        file.write(bytes);
        file.close();

        ZipReader reader;
        reader.setPath(archive);
        QSignalSpy errors(&reader, &ZipReader::error);
        LogCapture log;
        const QString out = path(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(!reader.extractFile(QStringLiteral("bad.txt"), out + QStringLiteral("/bad.txt")));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("bad.txt"));
        // The numeric value is checked next to the name because it is what a QML handler receives;
        // -105 is also minizip's UNZ_CRCERROR.
        QCOMPARE(errors.at(0).at(2).value<ZipReader::Result>(), ZipReader::CrcError);
        QCOMPARE(static_cast<int>(ZipReader::CrcError), -105);
        QVERIFY(!log.matching(QStringLiteral("critical|")).isEmpty());
        // The mismatch is known only after all data has been read, so a target file begun before
        // that point must not remain.
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/bad.txt")));

        // The whole archive: the good entry lands, the call reports the failure.
        QVERIFY(!reader.extractAll(out));
        QCOMPARE(filesBelow(out), QStringList { "good.txt" });
        // Reading into memory follows the same rule: the altered text is not returned, only an
        // empty string.
        QCOMPARE(reader.readTextFile(QStringLiteral("bad.txt")), QString());

        UnZipFile unzip;
        QVERIFY(unzip.open(archive));
        QVERIFY(!unzip.extractAll(path(QStringLiteral("out2"))));
        QCOMPARE(filesBelow(path(QStringLiteral("out2"))), QStringList { "good.txt" });

        // A QML handler gets the result as its number.
        QQmlEngine engine;
        TestEngine::searchResourceImportsLast(&engine);
        QQmlComponent component(&engine);
        // JavaScript's concat() joins the elements of an array argument one by one, so a single
        // error gives the flat list of name and number that is compared below. A new array is
        // assigned because changing the old one in place would not update the property.
        component.setData("import Terrik.Corvala 1.0\n"
                          "ZipReader { property var results: []\n"
                          "    onError: results = results.concat([fileName, result]) }",
            QUrl());
        // Declared after the engine, so the object is destroyed before the engine it was created
        // in.
        QScopedPointer<QObject> qmlReader(component.create());
        QVERIFY2(qmlReader, qPrintable(component.errorString()));
        qmlReader->setProperty("path", archive);
        QMetaObject::invokeMethod(qmlReader.data(), "extractFile", Q_ARG(QString, QStringLiteral("bad.txt")),
            Q_ARG(QString, out + QStringLiteral("/qml.txt")));
        QCOMPARE(qmlReader->property("results").toList(), (QVariantList { "bad.txt", -105 }));
    }

    void declaredSizeIsNotTrusted()
    {
        // A deflated entry whose header claims about 4 GB: the text comes back without a buffer of that size.
        const QString archive = path(QStringLiteral("liar.zip"));
        // The script overwrites the unpacked size in both places that hold it: four bytes at
        // offset 22 of the local header and at offset 24 of the central directory record.
        // 0xFFFFFF00 is just below 0xFFFFFFFF, which would mean a zip64 size. The compressed data
        // is untouched and still unpacks to 17 bytes.
        const ToolResult made
            = python(QStringLiteral("import sys, zipfile, struct\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                    "    z.writestr('small.txt', 'hello small world')\n"
                                    "data = bytearray(open(sys.argv[1], 'rb').read())\n"
                                    "big = struct.pack('<I', 0xFFFFFF00)\n"
                                    "local = data.find(b'PK\\x03\\x04')\n"
                                    "data[local + 22:local + 26] = big\n"
                                    "central = data.find(b'PK\\x01\\x02')\n"
                                    "data[central + 24:central + 28] = big\n"
                                    "open(sys.argv[1], 'wb').write(data)\n"),
                { archive });
        QCOMPARE(made.exitCode, 0);

        ZipReader reader;
        reader.setPath(archive);
        // The returned object belongs to the caller, so it is held in a scoped pointer.
        QScopedPointer<ZipFileInfo> info(reader.fileInfo(QStringLiteral("small.txt")));
        QVERIFY(info);
        // fileInfo() passes on the size the header declares, whereas readTextFile() has to go by
        // the bytes that really come out.
        QCOMPARE(info->size(), qint64(0xFFFFFF00));
        QCOMPARE(reader.readTextFile(QStringLiteral("small.txt")), QStringLiteral("hello small world"));
    }

    void entryReadIntoMemoryIsBounded_data()
    {
        QTest::addColumn<char>("fill");
        QTest::addColumn<qint64>("size");
        // The bound is inclusive: an entry of exactly this size is read, one byte more is refused.
        // The zeros row, 3221225472 bytes, also exceeds what a signed 32-bit int can hold.
        constexpr qint64 bound = ZipReader::kMaximumReadSize;
        QTest::newRow("at the bound") << 'a' << bound;
        QTest::newRow("one byte over") << 'a' << bound + 1;
        QTest::newRow("3 GiB of zeros") << '\0' << (qint64(3) << 30);
    }

    void entryReadIntoMemoryIsBounded()
    {
        QFETCH(char, fill);
        QFETCH(qint64, size);
        const QString archive = path(QStringLiteral("repeated.zip"));
        QVERIFY(writeRepeatedEntry(archive, "data.txt", fill, size));
        // Makes sure the archive itself stays under 8 MiB, so the memory measured later cannot be
        // explained by the size of the file.
        QVERIFY(QFileInfo(archive).size() < 8 * 1024 * 1024);

        ZipReader reader;
        reader.setPath(archive);
        if (size <= ZipReader::kMaximumReadSize) {
            QCOMPARE(reader.readTextFile(QStringLiteral("data.txt")), QString(int(size), QLatin1Char(fill)));
            return;
        }

        LogCapture log;
        // Created right before the read, and the growth is taken right after it, so that neither
        // building the archive nor searching the log is counted.
        const ResidentMemory memory;
        QCOMPARE(reader.readTextFile(QStringLiteral("data.txt")), QString());
        const qint64 growth = memory.peakGrowth();
        const QStringList refusals
            = log.matching(QStringLiteral("Entry larger than %1 bytes").arg(ZipReader::kMaximumReadSize));
        // One refused read must give exactly one message, on the critical channel.
        QCOMPARE(refusals.size(), 1);
        QVERIFY(refusals.first().contains(QLatin1String("|critical|")));
        // What was read is dropped at the bound: about 1x the bound here, 3.5x under AddressSanitizer,
        // which keeps freed blocks a while; unbounded, the 3 GiB entry takes gigabytes.
        QVERIFY2(growth < 6 * ZipReader::kMaximumReadSize,
            qPrintable(QStringLiteral("peak grew by %1 MiB").arg(ResidentMemory::megabytes(growth))));

        // A file target takes what memory does not.
        if (size < (qint64(1) << 30)) {
            // extractFile() is not subject to the limit for reads into memory. The condition above
            // leaves only the row one byte over the bound and spares the disk a file of 3 GiB.
            const QString out = path(QStringLiteral("data.txt"));
            QVERIFY(reader.extractFile(QStringLiteral("data.txt"), out));
            QCOMPARE(QFileInfo(out).size(), size);
        }
    }

    void fileInfoDescribesEntry()
    {
        ZipReader reader;
        reader.setPath(makeToolArchive());
        QScopedPointer<ZipFileInfo> info(reader.fileInfo(QStringLiteral("d/e/f.txt")));
        QVERIFY(info);
        QCOMPARE(info->filePath(), QStringLiteral("d/e/f.txt"));
        QCOMPARE(info->path(), QStringLiteral("d/e"));
        QCOMPARE(info->fileName(), QStringLiteral("f.txt"));
        QCOMPARE(info->suffix(), QStringLiteral("txt"));
        QCOMPARE(info->size(), qint64(7));
        QCOMPARE(info->lastModified(), QDateTime(QDate(2021, 3, 31), QTime(10, 20, 30)));
        QCOMPARE(info->crc(), quint32(0x432ff998)); // zlib.crc32(b"foxtrot")

        // The independent peer's view of the same entry.
        const QString listing = QString::fromUtf8(
            run(QStringLiteral("unzip"), { QStringLiteral("-v"), reader.path(), QStringLiteral("d/e/f.txt") })
                .output);
        // QString::number() drops leading zeros, while unzip prints the checksum with eight
        // digits, so the value is padded before the search.
        QVERIFY2(listing.contains(QString::number(info->crc(), 16).rightJustified(8, QLatin1Char('0'))),
            qPrintable(listing));
        QVERIFY(listing.contains(QString::number(info->compressedSize())));

        QScopedPointer<ZipFileInfo> top(reader.fileInfo(QStringLiteral("a.txt")));
        // A file at the top level has "." as its folder, the same name folderNames() uses for it.
        QCOMPARE(top->path(), QStringLiteral("."));

        LogCapture log;
        QCOMPARE(reader.fileInfo(QStringLiteral("missing.txt")), nullptr);
        QVERIFY(log.contains(QStringLiteral("File not found")));
    }

    void readJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariantMap>("expected");
        // Only a JSON object gives a map; an array and text that is no JSON at all both give an
        // empty one. The number may come back in another numeric type than the int written here,
        // which QVariant's comparison allows for.
        QTest::newRow("object") << QByteArray("{\"a\": 1, \"b\": \"x\"}")
                                << QVariantMap { { "a", 1 }, { "b", "x" } };
        QTest::newRow("array") << QByteArray("[1, 2]") << QVariantMap();
        QTest::newRow("not json") << QByteArray("nope") << QVariantMap();
    }

    void readJson()
    {
        QFETCH(QByteArray, text);
        QFETCH(QVariantMap, expected);
        ZipReader reader;
        reader.setPath(makeCraftedArchive(QStringLiteral("j.zip"), { "j.json", QString::fromUtf8(text) }));
        QCOMPARE(reader.readJsonFile(QStringLiteral("j.json")), expected);
    }

    void caseSensitiveLookup()
    {
        ZipReader reader;
        reader.setPath(makeCraftedArchive(QStringLiteral("c.zip"), { "readme.txt", "r" }));
        // Lookup by name differs from folderNames(): there the default setting merges names that
        // differ only in case, here it does not find them.
        QVERIFY(reader.exists(QStringLiteral("readme.txt")));
        // Exact on this platform either way.
        QVERIFY(!reader.exists(QStringLiteral("README.TXT")));
        reader.setCaseSensitive(true);
        QVERIFY(!reader.exists(QStringLiteral("README.TXT")));
    }

    void writerNamesEntries_data()
    {
        QTest::addColumn<QString>("archivedName");
        QTest::addColumn<QString>("stored");
        // An empty archived name means that the entry takes the file name of the source, without
        // its folder.
        QTest::newRow("own file name") << ""
                                       << "source.txt";
        QTest::newRow("backslashes") << "sub\\x.txt"
                                     << "sub/x.txt";
        QTest::newRow("dot and double slash") << "./a//b.txt"
                                              << "a/b.txt";
        QTest::newRow("non-ASCII") << QString::fromUtf8("d\xc3\xa9j\xc3\xa0/\xe6\x97\xa5.txt")
                                   << QString::fromUtf8("d\xc3\xa9j\xc3\xa0/\xe6\x97\xa5.txt");
    }

    void writerNamesEntries()
    {
        QFETCH(QString, archivedName);
        QFETCH(QString, stored);
        const QString source = path(QStringLiteral("source.txt"));
        TestFiles::writeFile(source, "payload");
        const QString archive = path(QStringLiteral("w.zip"));

        ZipWriter writer;
        writer.setPath(archive);
        // The spy is attached after setPath(), so the one signal counted below comes from
        // addFile(), which announces the path although it did not change.
        QSignalSpy pathSpy(&writer, &ZipWriter::pathChanged);
        QVERIFY(writer.addFile(source, archivedName));
        QCOMPARE(pathSpy.count(), 1);

        ZipReader reader;
        reader.setPath(archive);
        QCOMPARE(reader.fileNames(), QStringList { stored });
        QCOMPARE(reader.readTextFile(stored), QStringLiteral("payload"));

        // The peers: unzip tests it, Python reads the UTF-8 name back.
        const ToolResult tested = run(QStringLiteral("unzip"), { QStringLiteral("-t"), archive });
        QVERIFY2(tested.exitCode == 0, tested.output.constData());
        // metadata_encoding makes Python decode names as UTF-8 even where the entry's UTF-8 flag
        // is not set. The script writes encoded bytes to stdout.buffer so that the locale of the
        // machine cannot alter them.
        const ToolResult names
            = python(QStringLiteral("import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1], metadata_encoding='utf-8')\n"
                                    "sys.stdout.buffer.write('\\n'.join(z.namelist()).encode())\n"),
                { archive });
        QCOMPARE(QString::fromUtf8(names.output), stored);
    }

    void writerAppendsOrReplaces()
    {
        TestFiles::writeFile(path(QStringLiteral("one.txt")), "1");
        TestFiles::writeFile(path(QStringLiteral("two.txt")), "2");
        const QString archive = path(QStringLiteral("w.zip"));
        ZipWriter writer;
        writer.setPath(archive);
        QVERIFY(writer.addFile(path(QStringLiteral("one.txt"))));
        QVERIFY(writer.addFile(path(QStringLiteral("two.txt"))));
        // zipinfo -1 prints bare names, one per line; skipping empty parts removes the one after
        // the last line break.
        QString listing
            = QString::fromUtf8(run(QStringLiteral("zipinfo"), { QStringLiteral("-1"), archive }).output);
        QCOMPARE(
            listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList { "one.txt", "two.txt" }));

        // The last argument selects between adding to the existing archive, the default, and
        // starting it anew. With false both earlier entries are gone and only the new one is
        // listed.
        QVERIFY(
            writer.addFile(path(QStringLiteral("two.txt")), QStringLiteral("only.txt"), QString(), false));
        listing = QString::fromUtf8(run(QStringLiteral("zipinfo"), { QStringLiteral("-1"), archive }).output);
        QCOMPARE(listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList { "only.txt" });
        QCOMPARE(run(QStringLiteral("unzip"), { QStringLiteral("-t"), archive }).exitCode, 0);
    }

    void writerMissingSource()
    {
        const QString archive = path(QStringLiteral("empty.zip"));
        ZipWriter writer;
        writer.setPath(archive);
        LogCapture log;
        // A missing source makes addFile() return false, yet an archive file is left behind that
        // has no entries.
        QVERIFY(!writer.addFile(path(QStringLiteral("nothing.txt"))));
        QVERIFY(log.contains(QStringLiteral("File not found:")));
        // minizip cannot open an archive without entries; Python reads it as empty.
        const ToolResult names
            = python(QStringLiteral("import sys, zipfile\n"
                                    "print(len(zipfile.ZipFile(sys.argv[1]).namelist()))\n"),
                { archive });
        QCOMPARE(names.output.trimmed(), QByteArray("0"));

        // Adding to it works all the same.
        TestFiles::writeFile(path(QStringLiteral("now.txt")), "now");
        QVERIFY(writer.addFile(path(QStringLiteral("now.txt"))));
        ZipReader reader;
        reader.setPath(archive);
        QCOMPARE(reader.fileNames(), QStringList { "now.txt" });
    }

    void datesRoundTrip_data()
    {
        QTest::addColumn<QDateTime>("time");
        // The rows sit at the edges of months and of the year, where a day or month counted from
        // the wrong base would give a different or invalid date.
        QTest::newRow("31st") << QDateTime(QDate(2023, 1, 31), QTime(12, 34, 56));
        QTest::newRow("1st") << QDateTime(QDate(2024, 3, 1), QTime(0, 0, 2));
        QTest::newRow("odd second rounds down") << QDateTime(QDate(2022, 12, 31), QTime(23, 59, 59));
    }

    void datesRoundTrip()
    {
        QFETCH(QDateTime, time);
        const QString source = path(QStringLiteral("dated.txt"));
        TestFiles::writeFile(source, "d");
        setModified(source, time);
        ZipWriter writer;
        writer.setPath(path(QStringLiteral("d.zip")));
        QVERIFY(writer.addFile(source));

        ZipReader reader;
        reader.setPath(path(QStringLiteral("d.zip")));
        QScopedPointer<ZipFileInfo> info(reader.fileInfo(QStringLiteral("dated.txt")));
        // Rounds down to an even second as the format does: 23:59:59 becomes 23:59:58, while
        // 12:34:56 stays as it is.
        const QDateTime expected = time.addSecs(-(time.time().second() % 2));
        QCOMPARE(info->lastModified(), expected);
        // The peer reads the same day.
        const QString listing = QString::fromUtf8(
            run(QStringLiteral("zipinfo"), { QStringLiteral("-T"), path("d.zip") }).output);
        // zipinfo -T prints times in the form yyyymmdd.hhmmss, so the last row is looked up as
        // 20221231.235958.
        QVERIFY2(listing.contains(expected.toString(QStringLiteral("yyyyMMdd.hhmmss"))), qPrintable(listing));
    }

    void largeSourceBecomesZip64()
    {
        // A sparse 4 GiB + 1 byte source: beyond what the classic format can describe.
        const QString archive = path(QStringLiteral("big.zip"));
        TestFiles::writeFile(path(QStringLiteral("first.txt")), "first");
        ZipWriter writer;
        writer.setPath(archive);
        // A small entry is written first, so the large one is added to an existing archive and the
        // first must still be readable at the end.
        QVERIFY(writer.addFile(path(QStringLiteral("first.txt"))));

        // Memory-backed when there is such a folder: reading a hole there costs no page to be zeroed.
        QTemporaryDir shm(QStringLiteral("/dev/shm/tst_zip-XXXXXX"));
        const QString source
            = QDir(shm.isValid() ? shm.path() : m_dir->path()).filePath(QStringLiteral("sparse.bin"));
        {
            // The inner scope closes the file before addFile() opens it by name. resize() extends
            // it without writing data; 2^32 + 1 is 4294967297, two more than the largest 32-bit
            // value.
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (!file.resize((qint64(1) << 32) + 1))
                QSKIP("no room for a sparse 4 GiB file");
        }
        QVERIFY(writer.addFile(source));
        QFile::remove(source);

        // unzip -t unpacks the entry completely and compares its checksum, so this covers the data
        // and not just the recorded sizes.
        const ToolResult tested = run(QStringLiteral("unzip"), { QStringLiteral("-tq"), archive });
        QVERIFY2(tested.exitCode == 0, tested.output.constData());
        ZipReader reader;
        reader.setPath(archive);
        QCOMPARE(reader.fileNames(), (QStringList { "first.txt", "sparse.bin" }));
        QScopedPointer<ZipFileInfo> info(reader.fileInfo(QStringLiteral("sparse.bin")));
        QCOMPARE(info->size(), (qint64(1) << 32) + 1);
        const ToolResult sizes
            = python(QStringLiteral("import sys, zipfile\n"
                                    "i = zipfile.ZipFile(sys.argv[1]).getinfo('sparse.bin')\n"
                                    "print(i.file_size, i.compress_size)\n"),
                { archive });
        // Python prints both sizes separated by a space. Comparing them as one text checks the
        // unpacked and the compressed size that ZipReader reports.
        QCOMPARE(sizes.output.trimmed(),
            QStringLiteral("%1 %2").arg(info->size()).arg(info->compressedSize()).toLatin1());
        QCOMPARE(reader.readTextFile(QStringLiteral("first.txt")), QStringLiteral("first"));
    }

    void androidPermissionsRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("warnings");
        // Each list gives the expected refusals in the order they are logged, and a name that
        // stands twice must be reported twice.
        QTest::newRow("listing") << "list" << QStringList { "ZipReader::fileNames(" };
        QTest::newRow("extracting") << "extract"
                                    << QStringList { "ZipReader::extractAll(", "ZipReader::extractAll(" };
        QTest::newRow("adding") << "add"
                                << QStringList { "ZipWriter::addFile(", "ZipWriter::addEntry(",
                                       "ZipWriter::addEntry(" };
    }

    // Refusals are reported on the warning channel and the work is done all the same.
    void androidPermissionsRefused()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, warnings);
        const QString archive = makeToolArchive();
        TestFiles::writeFile(path(QStringLiteral("add.txt")), "add");
        // The archive and the file to add are prepared before this point, so only the operation
        // under test runs with the permissions denied.
        PalloraAndroid::TestHooks::setEmulated(true);
        for (const QString &permission :
            { PermissionUtility::READ_EXTERNAL_STORAGE, PermissionUtility::WRITE_EXTERNAL_STORAGE })
            PalloraAndroid::TestHooks::setPermission(permission, PalloraAndroid::PermissionResult::Denied);
        LogCapture log;
        // The result is collected rather than verified in the branches: a failing QVERIFY would
        // return at once and skip the reset() below.
        bool done = false;
        if (operation == QLatin1String("list")) {
            ZipReader reader;
            reader.setPath(archive);
            done = reader.fileNames().size() == 2;
        } else if (operation == QLatin1String("extract")) {
            ZipReader reader;
            reader.setPath(archive);
            done = reader.extractAll(path(QStringLiteral("out")))
                && filesBelow(path(QStringLiteral("out"))).size() == 2;
        } else {
            ZipWriter writer;
            writer.setPath(archive);
            done = writer.addFile(path(QStringLiteral("add.txt")));
        }
        // Must come before the first check, because the hooks are not tied to this object and the
        // denied permissions would otherwise carry over into later tests.
        PalloraAndroid::TestHooks::reset();
        QVERIFY(done);
        // Folders made on the way ask through the file utility too; these are the zip classes' own.
        const QStringList refusals
            = log.matching(QStringLiteral("_EXTERNAL_STORAGE false")).filter(QStringLiteral(" Zip"));
        // The counts are compared first, so that the loop below cannot index past the end of the
        // shorter list.
        QCOMPARE(refusals.size(), warnings.size());
        for (int i = 0; i < warnings.size(); ++i)
            QVERIFY2(refusals.at(i).contains(warnings.at(i)), qPrintable(refusals.at(i)));
    }

    void unzipFileWalksEntries()
    {
        UnZipFile zip;
        QVERIFY(zip.open(makeToolArchive()));
        // Unlike ZipReader::fileNames(), entryList() returns the raw entries in archive order,
        // with the folder entry d/ included.
        QCOMPARE(zip.entryList(), (QStringList { "a.txt", "d/", "d/e/f.txt" }));
        // A successful locateFile() makes the entry current, and the currentFile functions then
        // describe it. The second argument is the case mode: 1 compares exactly, 2 ignores case,
        // as the two lookups of D/E/F.TXT show.
        QVERIFY(zip.locateFile(QStringLiteral("d/e/f.txt"), 1));
        QCOMPARE(zip.currentFileName(), QStringLiteral("d/e/f.txt"));
        QCOMPARE(zip.currentFileDateTime(), QDateTime(QDate(2021, 3, 31), QTime(10, 20, 30)));
        LogCapture log;
        QVERIFY(!zip.locateFile(QStringLiteral("D/E/F.TXT"), 1));
        QVERIFY(log.contains(QStringLiteral("UnZipFile::extractFile:File not found:")));
        QVERIFY(zip.locateFile(QStringLiteral("D/E/F.TXT"), 2));

        const QString out = path(QStringLiteral("out"));
        // The current entry is the last one at this point, yet a.txt is extracted too, so
        // extractAll() has to start from the first entry whatever was located before.
        QVERIFY(zip.extractAll(out));
        QCOMPARE(filesBelow(out), (QStringList { "a.txt", "d/e/f.txt" }));
        QCOMPARE(QFileInfo(out + QStringLiteral("/a.txt")).lastModified(),
            QDateTime(QDate(2021, 3, 31), QTime(10, 20, 30)));
    }
};

// Supplies main() and runs the slots of the class. The generated moc code is included below
// because a class with Q_OBJECT that is declared in a source file needs its meta-object compiled
// in the same file.
QTEST_MAIN(TestZip)

#include "tst_zip.moc"
