/*
 * Checks the File class against real files in a temporary directory and against an emulated
 * Android permission system. Each test writes a fixture, drives a File through opening, reading,
 * writing and closing, and then compares three kinds of evidence: return values, signal counts and
 * the bytes left on disk. The bytes are read back through a plain QFile, so a mistake in File
 * cannot hide itself. Functions ending in _data supply the rows for the test of the same name. The
 * Android hooks and the path variable live outside the test object, so tests that switch emulation
 * on must reset it before they can return.
 */
#include "AndroidTestHooks.h"
#include "File.h"
#include "FileUtility.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "StringUtility.h"

#include <QFile>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestFile : public QObject
{
    Q_OBJECT

private:
    // Returns a null path when the file cannot be opened or is written short, because the QTest
    // macros cannot return from a function that has a result. WriteOnly truncates, so data rows
    // may reuse one name. The local QFile closes on return, so the bytes are on disk before the
    // caller uses the path.
    QString writeFixture(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        return path;
    }

    // Reads without the text flag so that line ends arrive unchanged. A file that cannot be opened
    // gives the same empty array as an empty file, so an expected empty result does not prove that
    // the file exists.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Shared by all tests of this class and deleted with its contents when the test object goes.
    // Tests therefore keep to their own file names or rewrite the file first.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Lets pathChanges() name this directory as $PALLORA_FILES.
        FileUtility::setPathVariable(QStringLiteral("PALLORA_FILES"), m_dir.path());
    }

    // The expected lines keep their line feed, which is how a caller can tell an empty line from
    // the end of the file.
    void readLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("windows line ends")
            << QByteArray("one\r\ntwo\r\n") << QStringList { "one\n", "two\n" };
        // The last line comes back without a line feed because the file has none there; nothing is
        // added.
        QTest::newRow("no final line feed") << QByteArray("one\ntwo") << QStringList { "one\n", "two" };
        // Two bare line feeds give two lines of their own, so three reads are expected before the
        // end: "\n", "\n" and "x".
        QTest::newRow("empty lines") << QByteArray("\n\nx") << QStringList { "\n", "\n", "x" };
    }

    // open() without argument reads in text mode, so the line ends come back as single line feeds.
    void readLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        File file(writeFixture(QStringLiteral("lines.txt"), content));
        QVERIFY(file.open());
        QCOMPARE(file.openMode(), int(File::OpenModeReadOnly | File::OpenModeText));
        QVERIFY(file.textMode());
        QStringList read;
        // The loop asks atEnd() instead of looking at the line read, so a wrong end-of-file answer
        // shows up as missing or surplus entries in the list.
        while (!file.atEnd())
            read.append(file.readLine());
        QCOMPARE(read, lines);
    }

    // Reading from a File that was never opened must give an empty string and a log message. The
    // capture has to exist before the call, since it can only hold what is logged during its life.
    void readLineWhenClosed()
    {
        LogCapture log;
        File file(writeFixture(QStringLiteral("closed.txt"), "x\n"));
        QCOMPARE(file.readLine(), QString());
        QVERIFY(log.contains(QStringLiteral("File not open")));
    }

    // A null text means that write() is not called for the row; the other columns give the
    // encoding, the line for writeLine() and the exact bytes expected on disk.
    void writeLineAndWrite_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");

        // Built from the units as they lie in memory, so the expected bytes follow the byte order
        // of the machine and carry no byte order mark. The loop also visits the terminating zero
        // of the literal, which the test for a nonzero unit drops: four units are visited and
        // three are kept, giving six bytes.
        QByteArray utf16;
        for (const char16_t unit : u"ab\n")
            if (unit)
                utf16.append(reinterpret_cast<const char *>(&unit), 2);

        QTest::newRow("utf-8") << 0 << QStringLiteral("grüß") << QString()
                               << QByteArray("gr\xc3\xbc\xc3\x9f\n");
        QTest::newRow("latin-1") << 1 << QStringLiteral("grüß") << QString() << QByteArray("gr\xfc\xdf\n");
        QTest::newRow("utf-16 units") << 3 << QStringLiteral("ab") << QString() << utf16;
        QTest::newRow("empty line is one line feed") << 0 << QString() << QString() << QByteArray("\n");
        QTest::newRow("write appends without line feed")
            << 0 << QStringLiteral("a") << QStringLiteral("bc") << QByteArray("a\nbc");
    }

    void writeLineAndWrite()
    {
        QFETCH(int, encoding);
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);

        const QString path = m_dir.filePath(QStringLiteral("written.txt"));
        File file(path);
        // The encoding is set before opening, so it already applies to the first line written.
        file.setTextEncoding(encoding);
        QVERIFY(file.open(File::OpenModeWriteOnly | File::OpenModeTruncate));
        // Created after open(), because opening emits positionChanged as well. A single signal is
        // then expected for the line and its line feed together.
        QSignalSpy positions(&file, &File::positionChanged);
        file.writeLine(line);
        QCOMPARE(positions.count(), 1);
        // Tests for null rather than empty, matching the rows that pass QString() to leave write()
        // out.
        if (!text.isNull())
            file.write(QJSValue(text));
        // Closing comes before the comparison so that buffered data has reached the disk when the
        // second handle reads it.
        file.close();
        QCOMPARE(contents(path), expected);
    }

    // Writing an empty string must leave the position at 0 and emit no positionChanged, unlike an
    // empty writeLine(), which still writes a line feed.
    void writeEmptyWritesNothing()
    {
        const QString path = m_dir.filePath(QStringLiteral("empty.txt"));
        File file(path);
        QVERIFY(file.open(File::OpenModeWriteOnly | File::OpenModeTruncate));
        QSignalSpy positions(&file, &File::positionChanged);
        file.write(QJSValue(QString()));
        QCOMPARE(positions.count(), 0);
        QCOMPARE(file.position(), 0);
        file.close();
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    // A line feed in UTF-16 is a whole two-byte unit; lines must not split inside one.
    void readLinesInUtf16()
    {
        const QString path = m_dir.filePath(QStringLiteral("utf16.txt"));
        File writer(path);
        writer.setTextEncoding(StringUtility::TextEncodingUtf16);
        QVERIFY(writer.open(File::OpenModeWriteOnly | File::OpenModeTruncate));
        writer.writeLine(QStringLiteral("eins"));
        writer.writeLine(QStringLiteral("zwei ✓"));
        writer.close();

        File reader(path);
        reader.setTextEncoding(StringUtility::TextEncodingUtf16);
        QVERIFY(reader.open(File::OpenModeReadOnly));
        // On a little-endian machine the line feed is the byte pair 0A 00. Stopping right after 0A
        // would leave the 00 at the head of the next line and shift all its units by one byte, so
        // the second line checks the split as much as the first.
        QCOMPARE(reader.readLine(), QStringLiteral("eins\n"));
        QCOMPARE(reader.readLine(), QStringLiteral("zwei ✓\n"));
        QVERIFY(reader.atEnd());
    }

    void readBytes()
    {
        // The size is given explicitly because the literal contains a zero byte, where the
        // conversion from a C string would stop.
        File file(writeFixture(QStringLiteral("bytes.bin"), QByteArray("a\0b\r\nc", 6)));
        QVERIFY(file.open(File::OpenModeReadOnly));
        QSignalSpy positions(&file, &File::positionChanged);
        QCOMPARE(file.read(2).toByteArray(), QByteArray("a\0", 2));
        QCOMPARE(file.position(), 2);
        // Four bytes are left after the first two. The carriage return survives because the file
        // was opened without the text flag.
        QCOMPARE(file.readAll().toByteArray(), QByteArray("b\r\nc"));
        QVERIFY(file.atEnd());
        // One signal for read() and one for readAll(), however many bytes each of them took.
        QCOMPARE(positions.count(), 2);
        QVERIFY(file.reset());
        QCOMPARE(file.position(), 0);
        // The bytes are a, 0, b, \r, \n, c at positions 0 to 5, so position 4 is the line feed.
        // Asking for ten bytes gives the two that remain.
        file.setPosition(4);
        QCOMPARE(file.read(10).toByteArray(), QByteArray("\nc"));
    }

    void openSignalsAndErrors()
    {
        const QString path = writeFixture(QStringLiteral("signals.txt"), "x");
        File file(path);
        QSignalSpy paths(&file, &File::pathChanged);
        QSignalSpy modes(&file, &File::openModeChanged);
        QSignalSpy positions(&file, &File::positionChanged);
        QSignalSpy errors(&file, &File::errorChanged);

        QVERIFY(file.open(File::OpenModeReadOnly));
        // Opening reports the path, the mode and the position once each, even though the path was
        // set in the constructor before the spies existed.
        QCOMPARE(paths.count(), 1);
        QCOMPARE(modes.count(), 1);
        QCOMPARE(positions.count(), 1);
        QVERIFY(file.isReadable());
        QVERIFY(!file.isWritable());
        file.close();
        file.close();
        // One change came from open() and one from the first close(); the second close() finds the
        // file closed and emits nothing.
        QCOMPARE(modes.count(), 2);
        QCOMPARE(file.openMode(), int(File::NotOpen));

        File missing(m_dir.filePath(QStringLiteral("missing.txt")));
        QSignalSpy missingErrors(&missing, &File::errorChanged);
        QVERIFY(!missing.open(File::OpenModeReadOnly));
        QCOMPARE(missingErrors.count(), 1);
        QCOMPARE(missing.error(), int(File::ErrorOpen));
        QVERIFY(!missing.errorString().isEmpty());
        // Counts over the whole life of the first file, showing that neither a successful open nor
        // the repeated close touched its error state.
        QCOMPARE(errors.count(), 0);
    }

    void pathChanges()
    {
        LogCapture log;
        const QString first = writeFixture(QStringLiteral("first.txt"), "1");
        File file;
        QSignalSpy paths(&file, &File::pathChanged);

        file.setPath(QStringLiteral("$PALLORA_FILES/first.txt"));
        QCOMPARE(file.path(), first);
        QVERIFY(file.exists());
        // The variable was already expanded by the first call, so this is the same path and emits
        // no second signal.
        file.setPath(first);
        QCOMPARE(paths.count(), 1);

        file.setUrl(file.url());
        QCOMPARE(paths.count(), 1);
        file.setUrl(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("second.txt"))));
        QCOMPARE(paths.count(), 2);
        QVERIFY(!file.exists());

        QVERIFY(file.open(File::OpenModeWriteOnly));
        // Opening emits pathChanged too, so the spy is emptied to count just what setPath() does
        // on an open file, which is nothing but a log message.
        paths.clear();
        file.setPath(first);
        QCOMPARE(file.path(), m_dir.filePath(QStringLiteral("second.txt")));
        QCOMPARE(paths.count(), 0);
        QVERIFY(log.contains(QStringLiteral("File is open:")));
    }

    void propertySettersEmitOnce()
    {
        File file(writeFixture(QStringLiteral("props.txt"), "x"));
        QSignalSpy encodings(&file, &File::textEncodingChanged);
        file.setTextEncoding(1);
        file.setTextEncoding(1);
        QCOMPARE(encodings.count(), 1);

        QVERIFY(file.open(File::OpenModeReadOnly));
        QSignalSpy modes(&file, &File::openModeChanged);
        // Text mode can be switched while the file is open and is reported through
        // openModeChanged. The spy starts after open() so that the opening is not counted.
        file.setTextMode(true);
        file.setTextMode(true);
        QCOMPARE(modes.count(), 1);
        QVERIFY(file.textMode());
    }

    void destructionCloses()
    {
        auto file = new File(writeFixture(QStringLiteral("destroyed.txt"), "x"));
        QVERIFY(file->open(File::OpenModeReadOnly));
        QSignalSpy modes(file, &File::openModeChanged);
        delete file;
        // The spy outlives the File and keeps its count, so it can show that the destructor of an
        // open file still announced the closing.
        QCOMPARE(modes.count(), 1);
    }

    // Rows that could change the file must be refused, including truncation combined with
    // read-only access, which would empty the file without a write.
    void readOnlyRefusesWriting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("opens");

        QTest::newRow("read") << int(File::OpenModeReadOnly) << true;
        QTest::newRow("read text") << int(File::OpenModeReadOnly | File::OpenModeText) << true;
        QTest::newRow("write") << int(File::OpenModeWriteOnly) << false;
        QTest::newRow("read-write") << int(File::OpenModeReadWrite) << false;
        QTest::newRow("append") << int(File::OpenModeAppend) << false;
        QTest::newRow("truncate") << int(File::OpenModeTruncate | File::OpenModeReadOnly) << false;
    }

    void readOnlyRefusesWriting()
    {
        QFETCH(int, mode);
        QFETCH(bool, opens);
        const QString path = writeFixture(QStringLiteral("readonly.txt"), "keep");
        LogCapture log;
        File file(path);
        file.setReadOnly(true);
        QCOMPARE(file.open(mode), opens);
        QCOMPARE(log.contains(QStringLiteral("This is a read only folder")), !opens);
        file.close();
        // Checked for each row, refused or not, because a mode that truncated on the way to its
        // refusal would return false and still lose the content.
        QCOMPARE(contents(path), QByteArray("keep"));
    }

    // The last column holds the one permission that opening is expected to request; an empty
    // string stands for no request.
    void androidPermission_data()
    {
        QTest::addColumn<bool>("android");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("asked");

        const QString read = PermissionUtility::READ_EXTERNAL_STORAGE;
        const QString write = PermissionUtility::WRITE_EXTERNAL_STORAGE;
        QTest::newRow("plain reading asks to read") << true << int(File::OpenModeReadOnly) << read;
        QTest::newRow("reading text asks to write")
            << true << int(File::OpenModeReadOnly | File::OpenModeText) << write;
        QTest::newRow("writing asks to write") << true << int(File::OpenModeWriteOnly) << write;
        QTest::newRow("appending asks to write") << true << int(File::OpenModeAppend) << write;
        QTest::newRow("desktop reading asks nothing") << false << int(File::OpenModeReadOnly) << QString();
        QTest::newRow("desktop writing asks nothing") << false << int(File::OpenModeWriteOnly) << QString();
    }

    // A refused permission is reported on the warning channel, and the file is opened all the same.
    void androidPermission()
    {
        QFETCH(bool, android);
        QFETCH(int, mode);
        QFETCH(QString, asked);
        const QString path = writeFixture(QStringLiteral("asked.txt"), "x\n");
        PalloraAndroid::TestHooks::setEmulated(android);
        // Both permissions are denied, so a request for the wrong one shows up as well.
        for (const QString &permission :
            { PermissionUtility::READ_EXTERNAL_STORAGE, PermissionUtility::WRITE_EXTERNAL_STORAGE })
            PalloraAndroid::TestHooks::setPermission(permission, PalloraAndroid::PermissionResult::Denied);

        // Resolving the file's path asks on its own; only what opening asks counts here.
        File file(path);
        const int asksBefore = PalloraAndroid::TestHooks::permissionRequests().size();
        // Started after the File is built, so warnings from resolving its path are not captured.
        // The dialogs need the saved count instead: with one earlier request, mid(1) leaves just
        // those made by open().
        LogCapture log;
        const bool opened = file.open(mode);
        const QList<QStringList> dialogs = PalloraAndroid::TestHooks::permissionRequests().mid(asksBefore);
        // Reset before the first check, because a failing QVERIFY returns at once and would leave
        // the emulation on for the tests that follow.
        PalloraAndroid::TestHooks::reset();

        QVERIFY(opened);
        const QStringList warnings = log.matching(QStringLiteral("PermissionUtility::"));
        if (asked.isEmpty()) {
            QCOMPARE(dialogs.size(), 0);
            QCOMPARE(warnings, QStringList());
            return;
        }
        QCOMPARE(dialogs, QList<QStringList> { QStringList { asked } });
        const QString name = asked == PermissionUtility::READ_EXTERNAL_STORAGE
            ? QStringLiteral("PermissionUtility::READ_EXTERNAL_STORAGE false")
            : QStringLiteral("PermissionUtility::WRITE_EXTERNAL_STORAGE false");
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(QLatin1String("File::open(")) && warnings.first().endsWith(name),
            qPrintable(warnings.first()));
    }

    void androidPermissionForNewFile()
    {
        // A file that does not exist yet is asked for too, so that it can be created.
        PalloraAndroid::TestHooks::setEmulated(true);
        PalloraAndroid::TestHooks::setPermission(
            PermissionUtility::WRITE_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Denied);
        // The permission starts out denied and the dialog grants it, so open() succeeds without a
        // refusal in the log.
        PalloraAndroid::TestHooks::setRequestAnswer(
            PermissionUtility::WRITE_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Granted);
        LogCapture log;
        File file(m_dir.filePath(QStringLiteral("created.txt")));
        const bool opened = file.open(File::OpenModeWriteOnly);
        const int dialogs = PalloraAndroid::TestHooks::permissionRequests().size();
        PalloraAndroid::TestHooks::reset();
        QVERIFY(opened);
        // No earlier requests are subtracted here, so building the File and opening it may raise
        // one dialog between them.
        QCOMPARE(dialogs, 1);
        QVERIFY(!log.contains(QStringLiteral("PermissionUtility::")));
    }
};

// The class is declared in a source file, so its moc output has to be included after the
// declaration.
QTEST_MAIN(TestFile)
#include "tst_file.moc"
