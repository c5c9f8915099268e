/*
 * Checks listing, lookup, reading, seeking and failures of ZipPackage, which holds one open
 * archive and a current entry that moves as entries are located or walked. The calls build on each
 * other: open() comes first, openFile() selects the entry that seekCurrentFile() and
 * readCurrentFile() work on, and closeCurrentFile() ends it, while readFile() does the whole round
 * by name. Where unzip can read the archive, its output gives the expected names and bytes;
 * damaged entries are judged by the log line they cause. Several tests run on a deflated and a
 * stored archive, which have to behave alike.
 */
#include "ZipPackage.h"

#include "GeoFixtures.h"
#include "LogCapture.h"

#include <QTest>

// Zip archives made by the zip program and by hand (damaged ones), read back and compared with unzip.
class TestZipPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entryListEqualsUnzip_data();
    void entryListEqualsUnzip();
    void lookup_data();
    void lookup();
    void findFirstFile_data();
    void findFirstFile();
    void readFile_data();
    void readFile();
    void readCurrentFileAtTheEnd_data();
    void readCurrentFileAtTheEnd();
    void seekCurrentFile_data();
    void seekCurrentFile();
    void enumerationEndsQuietly();
    void currentFileDateTime();
    void openAndClose();
    void damagedEntriesFail_data();
    void damagedEntriesFail();
    void declaredSizeAboveTheData();

private:
    GeoFixtures m_fixtures;
};

void TestZipPackage::initTestCase()
{
    if (!Peers::available("zip") || !Peers::available("unzip") || !Peers::available("python3"))
        QSKIP("zip, unzip and python3 make and check the fixtures");
    QVERIFY2(m_fixtures.make(), qPrintable(m_fixtures.error));
}

void TestZipPackage::entryListEqualsUnzip_data()
{
    QTest::addColumn<QString>("archive");
    QTest::newRow("deflated") << "healthy.zip";
    QTest::newRow("stored") << "stored.zip";
}

void TestZipPackage::entryListEqualsUnzip()
{
    QFETCH(QString, archive);
    const QString path = m_fixtures.zip(archive);
    // unzip -Z1 prints one name a line. The newline after the last name would give an empty part
    // at the end, which is skipped.
    const QStringList expected
        = QString::fromUtf8(Peers::run("unzip", { "-Z1", path })).split('\n', Qt::SkipEmptyParts);
    // Guards the comparison below: had unzip printed nothing, or had the archive lost its folder
    // entry, the expected list would prove little.
    QVERIFY(expected.contains("e/"));

    ZipPackage zip;
    QVERIFY(zip.entryList().isEmpty());
    QVERIFY(zip.open(path));
    QCOMPARE(zip.entryList(), expected);
    // Walking again gives the same list.
    QCOMPARE(zip.entryList(), expected);
}

// Names match only as they are stored: letter case, the kind of slash and the slash that ends a
// folder entry count. findFirstFile() is the lookup that ignores case.
void TestZipPackage::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");

    QTest::newRow("exact") << "d/a.txt" << true;
    QTest::newRow("folder entry") << "e/" << true;
    QTest::newRow("other letter case") << "D/A.TXT" << false;
    QTest::newRow("backslashes") << "d\\a.txt" << false;
    QTest::newRow("leading slash") << "/d/a.txt" << false;
    QTest::newRow("folder without its slash") << "e" << false;
    QTest::newRow("missing") << "d/c.txt" << false;
}

void TestZipPackage::lookup()
{
    QFETCH(QString, name);
    QFETCH(bool, found);

    const QString path = m_fixtures.zip("healthy.zip");
    ZipPackage zip(true);
    QVERIFY(zip.open(path));
    LogCapture capture;
    QCOMPARE(zip.locateFile(name), found);
    if (found) {
        QCOMPARE(zip.currentFileName(), name);
        QVERIFY(capture.lines().isEmpty());
    } else {
        // Counted before openFile() and readFile() are called below, so the one line is the
        // lookup's own.
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(capture.lines().constFirst().startsWith(
            "default|debug|bool ZipPackage::locateFile(const QString&) File not found: \""));
    }
    QCOMPARE(zip.openFile(name), found);
    // Null means that the name was not found. The folder entry e/ is found and must not give null,
    // even with nothing to read in it, so isEmpty() could not replace isNull() here.
    QCOMPARE(zip.readFile(name).isNull(), !found);
    if (found)
        QCOMPARE(zip.readFile(name), Peers::unzipEntry(path, name));

    // Without the debug flag a missing name is not logged by the lookup.
    ZipPackage quiet;
    QVERIFY(quiet.open(path));
    capture.clear();
    QCOMPARE(quiet.locateFile(name), found);
    QVERIFY(capture.lines().isEmpty());
}

void TestZipPackage::findFirstFile_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("other letter case") << "D/A.TXT"
                                       << "d/a.txt";
    QTest::newRow("star crosses slashes") << "*.BIN"
                                          << "d/b.bin";
    QTest::newRow("star inside a path") << "d/*.txt"
                                        << "d/empty.txt";
    QTest::newRow("question mark") << "?/a.tx?"
                                   << "d/a.txt";
    QTest::newRow("first match in archive order") << "*.txt"
                                                  << "big.txt";
    QTest::newRow("patterns separated by semicolons") << "*.none;*.bin"
                                                      << "d/b.bin";
    QTest::newRow("patterns separated by blanks") << "*.none *a.TXT"
                                                  << "d/a.txt";
    QTest::newRow("no match") << "*.png" << QString();
}

void TestZipPackage::findFirstFile()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    ZipPackage zip;
    // Without an open archive the search finds nothing instead of failing.
    QVERIFY(zip.findFirstFile(pattern).isEmpty());
    QVERIFY(zip.open(m_fixtures.zip("healthy.zip")));
    LogCapture capture;
    QCOMPARE(zip.findFirstFile(pattern), expected);
    QVERIFY(capture.lines().isEmpty());
}

void TestZipPackage::readFile_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");

    for (const char *archive : { "healthy.zip", "stored.zip" }) {
        const QByteArray tag(archive);
        QTest::newRow(tag + ": whole small entry") << archive << "d/a.txt" << -1;
        QTest::newRow(tag + ": whole binary entry") << archive << "d/b.bin" << -1;
        QTest::newRow(tag + ": whole big entry") << archive << "big.txt" << -1;
        QTest::newRow(tag + ": empty entry") << archive << "d/empty.txt" << -1;
        QTest::newRow(tag + ": folder entry") << archive << "e/" << -1;
        QTest::newRow(tag + ": first bytes") << archive << "big.txt" << 5000;
        QTest::newRow(tag + ": exact size") << archive << "d/a.txt" << 6;
        QTest::newRow(tag + ": zero tail") << archive << "d/a.txt" << 10;
        QTest::newRow(tag + ": empty entry, zero tail") << archive << "d/empty.txt" << 3;
    }
}

void TestZipPackage::readFile()
{
    QFETCH(QString, archive);
    QFETCH(QString, name);
    QFETCH(int, size);

    const QString path = m_fixtures.zip(archive);
    QByteArray expected = Peers::unzipEntry(path, name);
    // leftJustified() pads but does not cut, so left() has to cut first. With size 5000 the 232000
    // bytes of big.txt become 5000; with size 10 the 6 bytes of d/a.txt stay whole and gain 4
    // zeros.
    if (size >= 0)
        expected = expected.left(size).leftJustified(size, '\0');

    ZipPackage zip;
    QVERIFY(zip.open(path));
    LogCapture capture;
    const QByteArray bytes = zip.readFile(name, size);
    QCOMPARE(bytes.size(), expected.size());
    QCOMPARE(bytes, expected);
    QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
    // The entry is closed again: a sequential read needs its own open.
    QCOMPARE(zip.readFile(name, size), expected);
}

void TestZipPackage::readCurrentFileAtTheEnd_data()
{
    QTest::addColumn<QString>("archive");
    QTest::newRow("deflated") << "healthy.zip";
    QTest::newRow("stored") << "stored.zip";
}

void TestZipPackage::readCurrentFileAtTheEnd()
{
    QFETCH(QString, archive);

    ZipPackage zip;
    QVERIFY(zip.open(m_fixtures.zip(archive)));
    QVERIFY(zip.openFile("d/a.txt"));
    // The entry is "alpha\n", 6 bytes long. From position 4 two bytes are left, so the read of 4
    // returns 2, and the next returns 0, which marks the end and is no error.
    QVERIFY(zip.seekCurrentFile(4));
    char buffer[4] = { 'x', 'x', 'x', 'x' };
    QCOMPARE(zip.readCurrentFile(buffer, 4), 2);
    QCOMPARE(QByteArray(buffer, 2), QByteArray("a\n"));
    QCOMPARE(zip.readCurrentFile(buffer, 4), 0);
    QCOMPARE(zip.readCurrentFile(buffer, 0), 0);

    // The sized read always has its size; what the entry no longer has is zero.
    QVERIFY(zip.seekCurrentFile(3));
    // The length is spelled out because a plain C string would end at the first zero byte.
    QCOMPARE(zip.readCurrentFile(6), QByteArray("ha\n\0\0\0", 6));
    zip.closeCurrentFile();
}

void TestZipPackage::seekCurrentFile_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QList<int>>("reads"); // position and length pairs, in this order

    for (const char *archive : { "healthy.zip", "stored.zip" }) {
        const QByteArray tag(archive);
        QTest::newRow(tag + ": forward") << archive << QList<int> { 0, 10, 100, 50, 9000, 4096, 200000, 300 };
        // A deflate stream cannot be entered in the middle, so going back means inflating from the
        // start again. The row goes back to 20, then ahead from 84 to 149999, and back to 0.
        QTest::newRow(tag + ": backward") << archive << QList<int> { 150000, 64, 20, 64, 149999, 2, 0, 5 };
        // The read of length 0 leaves the position at 5000, and the read of 30 bytes ends at 5030,
        // so the second and third seek have no distance to go.
        QTest::newRow(tag + ": same position twice") << archive << QList<int> { 5000, 0, 5000, 30, 5030, 30 };
        // 231990 + 10 is exactly the end at 232000. From 231995 only 5 of the 100 bytes asked for
        // are left.
        QTest::newRow(tag + ": up to the end") << archive << QList<int> { 231990, 10, 231995, 100 };
    }
}

void TestZipPackage::seekCurrentFile()
{
    QFETCH(QString, archive);
    QFETCH(QList<int>, reads);

    const QString path = m_fixtures.zip(archive);
    const QByteArray entry = Peers::unzipEntry(path, "big.txt");
    QCOMPARE(entry.size(), 232000);

    ZipPackage zip;
    QVERIFY(zip.open(path));
    QVERIFY(zip.openFile("big.txt"));
    LogCapture capture;
    // The entry stays open over the whole list, so each seek starts where the read before it
    // stopped.
    for (int i = 0; i < reads.size(); i += 2) {
        const int position = reads.at(i);
        const int length = reads.at(i + 1);
        QVERIFY(zip.seekCurrentFile(quint64(position)));
        QByteArray buffer(length, '\0');
        const int read = zip.readCurrentFile(buffer.data(), length);
        const QByteArray expected = entry.mid(position, length);
        // mid() stops at the end of the entry, so its size is also the count that a short read has
        // to return.
        QCOMPARE(read, expected.size());
        QCOMPARE(buffer.left(read), expected);
    }
    // Past the end counts as reached; nothing follows.
    QVERIFY(zip.seekCurrentFile(1000000000));
    char byte = 0;
    QCOMPARE(zip.readCurrentFile(&byte, 1), 0);
    // And back from there.
    QVERIFY(zip.seekCurrentFile(0));
    QCOMPARE(zip.readCurrentFile(4), QByteArray("line"));
    QVERIFY(capture.lines().isEmpty());
}

// Coming to the end is no failure to report: gotoNextFile() returns false without a log line and
// leaves the last entry as the current one.
void TestZipPackage::enumerationEndsQuietly()
{
    ZipPackage zip;
    QVERIFY(!zip.gotoFirstFile());
    QVERIFY(!zip.gotoNextFile());
    QVERIFY(zip.open(m_fixtures.zip("healthy.zip")));
    LogCapture capture;
    QVERIFY(zip.gotoFirstFile());
    QCOMPARE(zip.currentFileName(), QString("big.txt"));
    int count = 1;
    while (zip.gotoNextFile())
        ++count;
    QCOMPARE(count, 6);
    QCOMPARE(zip.currentFileName(), QString("d/a.txt"));
    QVERIFY(!zip.gotoNextFile());
    QVERIFY(capture.lines().isEmpty());
}

void TestZipPackage::currentFileDateTime()
{
    ZipPackage zip;
    QVERIFY(zip.currentFileDateTime().isNull());
    QVERIFY(zip.currentFileName().isEmpty());
    QVERIFY(zip.open(m_fixtures.zip("healthy.zip")));
    // DOS stamps carry no time zone and count seconds in steps of two, so the time is taken as
    // local and 30 is a second they can hold.
    const QDateTime stamp(QDate(2018, 1, 31), QTime(10, 20, 30), Qt::LocalTime);
    for (const char *name : { "d/a.txt", "big.txt", "e/" }) {
        QVERIFY(zip.locateFile(name));
        QCOMPARE(zip.currentFileDateTime(), stamp);
    }
    // Written by hand with the same DOS stamp.
    QVERIFY(zip.open(m_fixtures.zip("crc.zip")));
    QVERIFY(zip.gotoFirstFile());
    QCOMPARE(zip.currentFileDateTime(), stamp);
}

void TestZipPackage::openAndClose()
{
    ZipPackage zip;
    QVERIFY(!zip.isOpen());
    QVERIFY(zip.open(m_fixtures.zip("healthy.zip")));
    QVERIFY(zip.locateFile("big.txt"));

    // A second archive replaces the first.
    QVERIFY(zip.open(m_fixtures.zip("small.zip")));
    QVERIFY(!zip.locateFile("big.txt"));
    QCOMPARE(zip.readFile("a.txt"), QByteArray("alpha\n"));

    // A failed open leaves no archive.
    LogCapture capture;
    // small.zip is still open at this point, so isOpen() turning false below shows that a failed
    // open() also drops the archive before it. The return value alone tells of the failure; the
    // log stays empty until something is read.
    QVERIFY(!zip.open(m_fixtures.zip("missing.zip")));
    QVERIFY(!zip.open(m_fixtures.package("notzip.tpk")));
    QVERIFY(!zip.open(m_fixtures.path("zip")));
    QVERIFY(capture.lines().isEmpty());
    QVERIFY(!zip.isOpen());
    QVERIFY(zip.readFile("a.txt").isNull());
    QVERIFY(!zip.openFile("a.txt"));
    // One line from readFile() and one from openFile(). entryList() and closeCurrentFile() run
    // after the count and only have to cope with no archive.
    QCOMPARE(capture.matching("Archive not open").size(), 2);
    QVERIFY(capture.lines().constFirst().startsWith(
        "default|critical|QByteArray ZipPackage::readFile(const QString&, int) Archive not open"));
    QVERIFY(zip.entryList().isEmpty());
    zip.closeCurrentFile();

    QVERIFY(zip.open(m_fixtures.zip("small.zip")));
    zip.close();
    QVERIFY(!zip.isOpen());
    QVERIFY(!zip.locateFile("a.txt"));
}

void TestZipPackage::damagedEntriesFail_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("log");

    // A CRC covers the whole entry, so the changed byte shows only when all its data has been
    // read.
    QTest::newRow("changed stored byte") << "crc.zip"
                                         << "a.txt" << -1 << "CRC error";
    QTest::newRow("changed stored byte, size given") << "crc.zip"
                                                     << "a.txt" << 20 << "CRC error";
    QTest::newRow("cut deflate stream") << "cut.zip"
                                        << "big.txt" << -1 << "unzReadCurrentFile \"big.txt\" -5";
    QTest::newRow("cut deflate stream, size given")
        << "cut.zip"
        << "big.txt" << 200000 << "unzReadCurrentFile \"big.txt\" -5";
    // Without a size given, the declared one would decide the buffer. 2 GiB is 2147483648 bytes,
    // one more than an int can hold, so the entry has to be refused before anything is allocated
    // for it.
    QTest::newRow("5 bytes declared as 2 GiB") << "huge2g.zip"
                                               << "x.bin" << -1 << "Entry too large";
    QTest::newRow("5 bytes declared as 4 GiB") << "huge4g.zip"
                                               << "x.bin" << -1 << "Entry too large";
    // The missing 5 of the 10 bytes are not filled with zeros here, because the entry declares far
    // more than it delivers. The zero tail rows of readFile_data() differ in that their entry has
    // given everything it declares.
    QTest::newRow("5 bytes declared as 2 GiB, size given") << "huge2g.zip"
                                                           << "x.bin" << 10 << "Entry data cut short";
    // The entry itself is healthy. What is refused is the size asked for, 2147483632 bytes, which
    // would otherwise be almost all zeros.
    QTest::newRow("size near 2 GiB asked") << "healthy.zip"
                                           << "d/a.txt" << 0x7ffffff0 << "Size out of range";
}

void TestZipPackage::damagedEntriesFail()
{
    QFETCH(QString, archive);
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QString, log);

    ZipPackage zip;
    QVERIFY(zip.open(m_fixtures.zip(archive)));
    LogCapture capture;
    {
        // A buffer made to the declared or the requested size would run into this limit, which
        // ends with the braces.
        AllocationLimit limit(256);
        QVERIFY(zip.readFile(name, size).isEmpty());
    }
    QVERIFY2(capture.matching("default|critical|QByteArray ZipPackage::readFile(const QString&, int) " + log)
                 .size()
            == 1,
        qPrintable(capture.lines().join('\n')));
    // The archive stays usable.
    QVERIFY(zip.locateFile(name));
}

void TestZipPackage::declaredSizeAboveTheData()
{
    // minizip reads what an entry holds, whatever it declares.
    ZipPackage zip;
    QVERIFY(zip.open(m_fixtures.zip("huge2g.zip")));
    QVERIFY(zip.openFile("x.bin"));
    char buffer[10];
    // The first read gives the 5 bytes there are and the second returns 0, as at a normal end,
    // although readFile() refuses the same entry.
    QCOMPARE(zip.readCurrentFile(buffer, 10), 5);
    QCOMPARE(QByteArray(buffer, 5), QByteArray("12345"));
    QCOMPARE(zip.readCurrentFile(buffer, 10), 0);

    LogCapture capture;
    {
        AllocationLimit limit(256);
        QVERIFY(zip.readCurrentFile(0x7ffffff0).isEmpty());
        // For readFile() -1 means the whole entry, but here it is out of range. The overload that
        // returns bytes answers with an empty array, the one that fills a buffer with -1.
        QVERIFY(zip.readCurrentFile(-1).isEmpty());
        QCOMPARE(zip.readCurrentFile(buffer, -1), -1);
    }
    // One line for each of the three refused calls.
    QCOMPARE(capture.matching("Size out of range").size(), 3);
}

QTEST_GUILESS_MAIN(TestZipPackage)
#include "tst_zippackage.moc"
