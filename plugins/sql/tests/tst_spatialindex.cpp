/*
 * Checks the search of a binned spatial index and the two set types used around it. IndexBuilder
 * lays out an index pair byte by byte in either byte order and number format, write() saves it,
 * SpatialIndex opens it, and search() marks the matching records in a RecordSet that members()
 * reads back as a list. Features are numbered from 1 in the file and from 0 in the set, so feature
 * 3 comes back as 2. The damaged cases alter the built bytes before they are written.
 */
#include "RecordSet.h"
#include "SpatialIndex.h"
#include "VirtualTableTestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>

namespace {

// A box in grid cells from 0 to 255, and the number, counted from 1, of the shape it belongs to.
struct Feature
{
    quint8 x0, y0, x1, y1;
    qint32 number;
};

// A binned index pair built by hand: the data file (bin table, then one feature record per bin) and
// its position file, in the given byte order, with the extent as doubles or floats.
struct IndexBuilder
{
    bool bigEndian = true;
    bool doubles = true;
    // With this extent a grid cell equals a coordinate, so the boxes in sample() can be compared
    // directly with the search rectangles.
    double extent[4] = { 0, 0, 255, 255 };
    // Per bin (from bin 1), its features.
    QList<QList<Feature>> bins;
    qint32 shapeCount = 3;

    QByteArray int32(qint32 value) const
    {
        QByteArray bytes(4, '\0');
        if (bigEndian)
            qToBigEndian<qint32>(value, bytes.data());
        else
            qToLittleEndian<qint32>(value, bytes.data());
        return bytes;
    }

    // The file code is at 0, the length at 24, the shape count at 28 and the extent from 32. Four
    // doubles end at 64 and four floats at 48; the padding brings both to 100 bytes.
    QByteArray header(qint32 lengthWords) const
    {
        QByteArray bytes = int32(9994) + QByteArray(20, '\0') + int32(lengthWords) + int32(shapeCount);
        for (double value : extent) {
            QByteArray number(doubles ? 8 : 4, '\0');
            if (doubles) {
                quint64 bits;
                std::memcpy(&bits, &value, 8);
                bigEndian ? qToBigEndian<quint64>(bits, number.data())
                          : qToLittleEndian<quint64>(bits, number.data());
            } else {
                const float f = float(value);
                quint32 bits;
                std::memcpy(&bits, &f, 4);
                bigEndian ? qToBigEndian<quint32>(bits, number.data())
                          : qToLittleEndian<quint32>(bits, number.data());
            }
            bytes += number;
        }
        return bytes.leftJustified(100, '\0');
    }

    void build(QByteArray &data, QByteArray &positions) const
    {
        QList<QByteArray> records;
        QByteArray table;
        // Record 1 is the bin table, so features start at record 2. An empty bin stores record 0
        // and uses up no number: sample() gives the entries (0, 0), (2, 1) and (3, 2).
        int next = 2;
        for (const QList<Feature> &bin : bins) {
            table += int32(bin.isEmpty() ? 0 : next) + int32(bin.size());
            if (bin.isEmpty())
                continue;
            QByteArray record;
            for (const Feature &f : bin) {
                const char grid[4] = { char(f.x0), char(f.y0), char(f.x1), char(f.y1) };
                // The four cells are treated as one 32-bit word, so little-endian order reverses
                // them like the bytes of a number.
                const char reversed[4] = { grid[3], grid[2], grid[1], grid[0] };
                record += QByteArray(bigEndian ? grid : reversed, 4);
                record += int32(f.number);
            }
            records.append(record);
            ++next;
        }
        records.prepend(table);
        QByteArray body;
        QByteArray entries;
        for (int i = 0; i < records.size(); ++i) {
            // Offsets and lengths count 16-bit words. The entry must be made before the body
            // grows: the table of sample() goes to byte 100, word 50, and its 8 + 24 bytes put
            // record 2 at byte 132, word 66.
            entries += int32((100 + body.size()) / 2) + int32(records.at(i).size() / 2);
            body += int32(i + 1) + int32(records.at(i).size() / 2) + records.at(i);
        }
        data = header((100 + body.size()) / 2) + body;
        positions = header((100 + entries.size()) / 2) + entries;
    }
};

// Three features: bin 1 (the whole grid) holds none, bin 2 (right half) the second, bin 3 (left half)
// the first and the third.
IndexBuilder sample()
{
    IndexBuilder builder;
    builder.bins = { {}, { { 200, 200, 250, 250, 2 } }, { { 0, 0, 10, 10, 1 }, { 100, 0, 120, 5, 3 } } };
    return builder;
}

// Runs the set's cursor to the end, so a caller that wants to step on must start with getFirst()
// again.
QList<int> members(RecordSet &set)
{
    QList<int> result;
    for (int i = set.getFirst(); i >= 0; i = set.getNext())
        result.append(i);
    return result;
}

} // namespace

Q_DECLARE_METATYPE(ShapeRect)

class tst_SpatialIndex : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void zeroWidthExtent();
    void damagedFiles_data();
    void damagedFiles();
    void recordSets();
    void bitSets();

private:
    QString write(const IndexBuilder &builder);
    QString write(const QByteArray &data, const QByteArray &positions);

    QTemporaryDir m_dir;
    int m_files = 0;
};

QString tst_SpatialIndex::write(const QByteArray &data, const QByteArray &positions)
{
    // The counter gives each call its own pair of files, whose names differ in the last letter:
    // i1.sbn and i1.sbx.
    const QString base = m_dir.filePath(QStringLiteral("i%1.sbn").arg(++m_files));
    VTableTest::writeFile(base, data);
    VTableTest::writeFile(base.left(base.size() - 1) + QLatin1Char('x'), positions);
    return base;
}

QString tst_SpatialIndex::write(const IndexBuilder &builder)
{
    QByteArray data;
    QByteArray positions;
    builder.build(data, positions);
    return write(data, positions);
}

void tst_SpatialIndex::search_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("doubles");
    QTest::addColumn<ShapeRect>("rect");
    QTest::addColumn<int>("hits");
    QTest::addColumn<QList<int>>("records");
    for (const bool bigEndian : { true, false }) {
        for (const bool doubles : { true, false }) {
            const QByteArray tag
                = QByteArray(bigEndian ? "big-endian" : "little-endian") + (doubles ? " doubles" : " floats");
            QTest::newRow(tag + ", whole extent")
                << bigEndian << doubles << ShapeRect(-1, -1, 300, 300) << 3 << QList<int> { 0, 1, 2 };
            QTest::newRow(tag + ", beside")
                << bigEndian << doubles << ShapeRect(300, 0, 400, 100) << 0 << QList<int> {};
            // The box of feature 1 ends at 10, 10, just where this rectangle starts: a shared
            // corner counts as a hit.
            QTest::newRow(tag + ", edge touching")
                << bigEndian << doubles << ShapeRect(10, 10, 50, 50) << 1 << QList<int> { 0 };
            QTest::newRow(tag + ", right half")
                << bigEndian << doubles << ShapeRect(190, 190, 255, 240) << 1 << QList<int> { 1 };
            QTest::newRow(tag + ", bottom strip")
                << bigEndian << doubles << ShapeRect(0, 0, 200, 2) << 2 << QList<int> { 0, 2 };
        }
    }
}

void tst_SpatialIndex::search()
{
    QFETCH(bool, bigEndian);
    QFETCH(bool, doubles);
    QFETCH(ShapeRect, rect);
    QFETCH(int, hits);
    QFETCH(QList<int>, records);
    IndexBuilder builder = sample();
    builder.bigEndian = bigEndian;
    builder.doubles = doubles;
    SpatialIndex index;
    // The number format has to be passed in, while the byte order is not and must be found from
    // the file.
    QVERIFY(index.open(write(builder), doubles));
    QCOMPARE(index.m_ShapeCount, 3);
    QCOMPARE(index.m_BinCount, 3);
    QCOMPARE(index.m_Extent[2], 255.0);
    RecordSet set(3);
    QCOMPARE(index.search(rect, set), hits);
    QCOMPARE(members(set), records);
}

// An extent of zero width spans the whole grid on that axis instead of dividing by zero.
void tst_SpatialIndex::zeroWidthExtent()
{
    IndexBuilder builder = sample();
    builder.extent[0] = builder.extent[2] = 5;
    SpatialIndex index;
    QVERIFY(index.open(write(builder), true));
    QCOMPARE(index.m_ScaleX, 0.0);
    RecordSet set(3);
    // On the x axis everything matches, so y alone decides: features 1 and 3 reach into 0 to 10,
    // while feature 2 starts at 200.
    QCOMPARE(index.search(ShapeRect(5, 0, 5, 10), set), 2);
    QCOMPARE(members(set), (QList<int> { 0, 2 }));
}

void tst_SpatialIndex::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("positions");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("binCount");
    QTest::addColumn<int>("hits");
    QByteArray data;
    QByteArray positions;
    sample().build(data, positions);
    QTest::newRow("whole") << data << positions << true << 3 << 3;
    // The bin table is record 0 at 108 (24 bytes); the features follow.
    QTest::newRow("bin table cut short") << data.left(108 + 12) << positions << true << 1 << 0;
    // Feature 3 loses its number, the last 4 bytes, and is dropped; feature 1 in the same record
    // and feature 2 remain.
    QTest::newRow("feature record cut short") << data.left(data.size() - 4) << positions << true << 3 << 2;
    QByteArray far = positions;
    QByteArray beyond(4, '\0');
    qToBigEndian<qint32>(0x3fffffff, beyond.data());
    // The third entry is at 116. Without it the record of bin 3 cannot be read, which leaves
    // feature 2 alone.
    far.replace(100 + 16, 4, beyond);
    QTest::newRow("index entry beyond the file") << data << far << true << 3 << 1;
    // Every bin claims every feature record: each record is still read once per search.
    QByteArray shared = data;
    // Each entry now starts at record 2 and claims the largest count. Reading records 2 and 3
    // again for each bin could add up to nine hits instead of three.
    for (int bin = 0; bin < 3; ++bin) {
        QByteArray entry(8, '\0');
        qToBigEndian<qint32>(2, entry.data());
        qToBigEndian<qint32>(0x7fffffff, entry.data() + 4);
        shared.replace(108 + 8 * bin, 8, entry);
    }
    QTest::newRow("bins sharing records") << shared << positions << true << 3 << 3;
    QByteArray code = data;
    code[3] = char(0x09);
    QTest::newRow("file code not 9994") << code << positions << false << 0 << 0;
    QTest::newRow("no position entries") << data << positions.left(100) << true << 0 << 0;
}

// Damaged bin tables, feature records and position entries are read only as far as their bytes go.
void tst_SpatialIndex::damagedFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, positions);
    QFETCH(bool, opens);
    QFETCH(int, binCount);
    QFETCH(int, hits);
    SpatialIndex index;
    QCOMPARE(index.open(write(data, positions), true), opens);
    QCOMPARE(index.m_BinCount, binCount);
    RecordSet set(3);
    // Runs even when open() failed, so a search on an index that did not open must find nothing.
    QCOMPARE(index.search(ShapeRect(0, 0, 254, 254), set), hits);
}

void tst_SpatialIndex::recordSets()
{
    RecordSet set(10);
    QCOMPARE(set.getFirst(), -1);
    QVERIFY(set.addRange(2, 4));
    QCOMPARE(members(set), (QList<int> { 2, 3, 4 }));
    QVERIFY(!set.add(10));
    QVERIFY(!set.add(-1));
    // Both ends of the range are included, and it is refused as a whole: 8 and 9 are not added
    // either, as numSet() shows below.
    QVERIFY(!set.addRange(8, 10));
    QVERIFY(set.remove(3));
    QVERIFY(!set.remove(3));
    QCOMPARE(set.numSet(), 2);
    QCOMPARE(set.getFirst(), 2);
    QCOMPARE(set.getNext(), 4);
    QCOMPARE(set.getPrevious(), 2);
    QCOMPARE(set.getPrevious(), -1);

    RecordSet full(40);
    full.setAll();
    QCOMPARE(full.getFirst(), 0);
    full.extend(3, true);
    QCOMPARE(full.size(), 43);
    QCOMPARE(full.numSet(), 43);
    QVERIFY(full.isSet(42));
    // The size grows to 45 and the two new places must come up clear, so the count stays at 43.
    full.extend(2, false);
    QCOMPARE(full.numSet(), 43);
    QVERIFY(!full.isSet(44));
    RecordSet copy(full);
    QCOMPARE(copy.m_Cursor, 0);
    QVERIFY(copy == full);
}

void tst_SpatialIndex::bitSets()
{
    BitSet a(70);
    BitSet b(70);
    QVERIFY(!a.set(70));
    QVERIFY(!BitSet().set(0));
    // The second argument is a count here, not the last index as in RecordSet::addRange(): 10 to
    // 59 are set. The next range is cut off at the size and adds only 65 to 69.
    a.setRange(10, 50);
    QCOMPARE(a.numSet(), 50);
    a.setRange(65, 100);
    QCOMPARE(a.numSet(), 55);
    b.setRange(30, 10);
    BitSet c = a;
    c &= b;
    QCOMPARE(c.numSet(), 10);
    QCOMPARE(c.getNextSet(-1), 30);
    QCOMPARE(c.getPreviousSet(70), 39);
    c |= a;
    QVERIFY(c == a);
    c ^= a;
    QCOMPARE(c.numSet(), 0);
    a.Not();
    // Left are 0 to 9 and 60 to 64. Clearing the first ten leaves five, and the new size of 62
    // keeps only 60 and 61. Not() then turns over 62 places and no stray bits above them, which
    // gives 60.
    QCOMPARE(a.numSet(), 15);
    QVERIFY(a.isSet(0) && a.isSet(64) && !a.isSet(65));
    a.clearRange(0, 10);
    QCOMPARE(a.numSet(), 5);
    a.setSize(62);
    QCOMPARE(a.numSet(), 2);
    a.Not();
    QCOMPARE(a.numSet(), 60);
    a.clearAll();
    QVERIFY(a.isEmpty());
}

QTEST_MAIN(tst_SpatialIndex)
#include "tst_spatialindex.moc"
