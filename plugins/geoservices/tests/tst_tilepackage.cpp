/*
 * Tests TilePackage, which reads map tiles from compact-cache packages kept as a folder or as a
 * zip archive. One source of packages is GeoFixtures, whose manifest and tile bytes give the
 * expected results; the other is a set of helpers that lay out bundles byte by byte and zip them,
 * with false sizes or checksums where a test wants them. A typical test opens a package, reads
 * tiles by level, row and column, and then checks the bytes, the log lines caught by LogCapture
 * and the reader's own fields. Functions ending in _data supply the rows that Qt Test feeds to the
 * function of the same name. The fixtures are made once, before the other tests, and shared by
 * them.
 */
#include "TilePackage.h"
#include "Utility.h"

#include "GeoFixtures.h"
#include "LogCapture.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>

namespace {

// Packages the tests write themselves, for bundles larger than the script's and archives that lie.
struct PackageFile
{
    // Path inside the package with forward slashes. It serves both as a path below the package
    // folder and as the entry name in the archive, so it must stay relative.
    QString name;
    QByteArray data;
};

// (column, row) to the tile's bytes: the map's order is the order of the index records.
using Tiles = QMap<QPair<int, int>, QByteArray>;

// Has to agree with the LevelID in confXml(); bundleFiles() also builds the folder name from it,
// giving L07.
constexpr int testLevel = 7;

// The smallest configuration the written packages use: one level and a packet size of 128. The
// packet size must match the 128 by 128 records that bundleFiles() lays out, or the reader would
// look for other bundle names and records.
QByteArray confXml()
{
    return "<CacheInfo><TileCacheInfo><SpatialReference><WKID>3857</WKID></SpatialReference>"
           "<TileCols>256</TileCols><TileRows>256</TileRows><LODInfos><LODInfo><LevelID>7</LevelID>"
           "</LODInfo></LODInfos></TileCacheInfo><CacheStorageInfo><PacketSize>128</PacketSize>"
           "</CacheStorageInfo></CacheInfo>";
}

// A bundle's index and data: the tiles in record order after a 64-byte header, whose last four bytes
// are the zero length that records without a tile point at; `padding` zero bytes before the last tile.
QVector<PackageFile> bundleFiles(int row0, int column0, const Tiles &tiles, int padding = 0)
{
    // All zero, so the four bytes at offset 60 read as a length of 0. The first tile's length
    // field therefore starts at offset 64.
    QByteArray data(64, '\0');
    // A 16-byte header, 128 * 128 records of five bytes and 16 bytes at the end: 81,952 bytes in
    // all. Only the records are filled in below.
    QByteArray index(16 + 5 * 128 * 128 + 16, '\0');
    // A record is the low five bytes of a little-endian 64-bit offset. The replacement is as long
    // as what it replaces, so the index keeps its size and the later records stay in place.
    const auto setRecord = [&](int record, qint64 offset) {
        char bytes[8];
        qToLittleEndian<quint64>(quint64(offset), bytes);
        index.replace(16 + 5 * record, 5, bytes, 5);
    };
    // Every record first points at the zero length; the loop after this one overwrites those that
    // have a tile. A record left at offset 0 would only work because the header is zero there too.
    for (int record = 0; record < 128 * 128; ++record)
        setRecord(record, 60);
    // The map iterates by column and then row, the same order as the record numbers, so the
    // offsets rise with the record number among the records that have tiles.
    for (auto tile = tiles.begin(); tile != tiles.end(); ++tile) {
        if (tile + 1 == tiles.end())
            data.append(QByteArray(padding, '\0'));
        // Records run down the rows of one column before the next column. With row0 0 and column0
        // 128, the tile at column 131, row 16 gets record 3 * 128 + 16 = 400, at byte 16 + 5 * 400
        // = 2016 of the index. The offset is taken before anything is appended, so it points at
        // the length field and not at the tile's first byte.
        setRecord((tile.key().first - column0) * 128 + (tile.key().second - row0), data.size());
        char length[4];
        qToLittleEndian<qint32>(tile.value().size(), length);
        data.append(length, 4).append(tile.value());
    }
    // Row and column are those of the bundle's first tile, as four lower-case hexadecimal digits:
    // row0 0 and column0 128 give R0000C0080.
    const QString name = QStringLiteral("v101/Layers/_alllayers/L%1/R%2C%3")
                             .arg(testLevel, 2, 10, QLatin1Char('0'))
                             .arg(row0, 4, 16, QLatin1Char('0'))
                             .arg(column0, 4, 16, QLatin1Char('0'));
    // The bundle data must stay last: anyOrderReadsAsBundleOrder() takes the size of the last file
    // as the inflated size of the bundle.
    return { { name + ".bundlx", index }, { name + ".bundle", data } };
}

// Random tiles of 200 to 5,000 bytes, each starting like a PNG.
QByteArray randomTile(QRandomGenerator &random)
{
    // The upper bound is exclusive, so sizes run from 200 to 4,999. A tile is never empty and
    // cannot be mistaken for a record of length 0.
    QByteArray tile(int(random.bounded(200, 5000)), Qt::Uninitialized);
    for (char &byte : tile)
        byte = char(random.bounded(256));
    return tile.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
}

// Stops at the first file that cannot be opened or fully written and leaves the earlier ones in
// place; the callers write into a temporary folder that is removed as a whole.
bool writeFolder(const QString &folder, const QVector<PackageFile> &files)
{
    for (const PackageFile &file : files) {
        const QString path = folder + '/' + file.name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.data) != file.data.size())
            return false;
    }
    return true;
}

// How the bundle entries are zipped: stored or deflated, and deflated with a declared size or CRC
// that differs from what the data gives.
struct ZipForm
{
    // A stored form ignores the three fields below, as writeZip() falsifies deflated bundles only.
    bool stored = false;
    // Uncompressed size to declare for each bundle, with -1 for the true one. When it is 0 or more
    // it takes precedence over undeclaredBundleBytes.
    qint64 declaredBundleSize = -1;
    // Number of bytes by which the declared size falls short of the real one; the compressed data
    // still holds the whole bundle.
    qint64 undeclaredBundleBytes = 0;
    bool wrongBundleCrc = false;
};

// Compresses in one call to the bare deflate stream that a zip entry holds: the negative window
// bits leave out zlib's own header and checksum. Returns an empty array on failure.
QByteArray rawDeflate(const QByteArray &data)
{
    z_stream stream {};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound gives the largest size the output can take, so a single deflate call with
    // Z_FINISH has room to reach Z_STREAM_END.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// Writes the files as one archive, in the given order. Honest entries go through minizip's own
// compression, which works out size and CRC itself. For falsified ones the data is deflated
// beforehand and written raw, because only then does minizip take both values from the caller when
// the entry is closed.
bool writeZip(const QString &path, const QVector<PackageFile> &files, const ZipForm &form)
{
    zipFile zip = zipOpen64(path.toLocal8Bit().constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const PackageFile &file : files) {
        // Index and configuration entries stay truthful: a name ending in .bundlx does not end in
        // .bundle. A form with default values falsifies nothing.
        const bool lies = file.name.endsWith(".bundle") && !form.stored
            && (form.declaredBundleSize >= 0 || form.undeclaredBundleBytes > 0 || form.wrongBundleCrc);
        const QByteArray bytes = lies ? rawDeflate(file.data) : file.data;
        zip_fileinfo info {};
        // Once a step fails, the short-circuit skips the remaining steps for all further files.
        // The last argument turns on zip64 fields, without which a declared size of 1 << 32 would
        // not fit the 32-bit ones.
        ok = ok
            && zipOpenNewFileInZip4_64(zip, file.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                   nullptr, form.stored ? 0 : Z_DEFLATED, form.stored ? 0 : Z_BEST_SPEED, lies ? 1 : 0,
                   -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0, 1)
                == ZIP_OK
            && zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
        if (lies) {
            // A zip entry's CRC covers the uncompressed data, so it is computed from file.data and
            // not from the deflated bytes. Flipping its lowest bit below is enough to make it
            // wrong.
            const uLong crc
                = crc32(0, reinterpret_cast<const Bytef *>(file.data.constData()), uInt(file.data.size()));
            ok = ok
                && zipCloseFileInZipRaw64(zip,
                       ZPOS64_T(form.declaredBundleSize >= 0 ? form.declaredBundleSize
                                                             : file.data.size() - form.undeclaredBundleBytes),
                       form.wrongBundleCrc ? crc ^ 1 : crc)
                    == ZIP_OK;
        } else {
            ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        }
    }
    // zipClose stands first in the condition so that the archive is closed and its memory released
    // even when an earlier step failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace

// Tile packages as a folder and zipped by the zip program, deflated and stored; tiles compared with the
// script's own copies and with unzip's view of the bundles.
class TestTilePackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void metadata_data();
    void metadata();
    void tiles_data();
    void tiles();
    void tilesInAnyOrder_data();
    void tilesInAnyOrder();
    void anyOrderReadsAsBundleOrder_data();
    void anyOrderReadsAsBundleOrder();
    void bundleCacheStaysBounded();
    void failingTiles_data();
    void failingTiles();
    void bundles();
    void configurationMissing();
    void notAnArchive();
    void notAFile();
    void mapNameAndDocumentInfo();
    void sideFileComesFirst();
    void anotherPathStartsFresh();
    void staticTiles();

private:
    void addPackageForms();
    QString packagePath(const QString &form) const;

    // Holds the generated packages, the manifest that describes their tiles and the error text if
    // making them fails.
    GeoFixtures m_fixtures;
};

void TestTilePackage::initTestCase()
{
    // Skipping in initTestCase() skips every test of the class, so a machine without these
    // programs reports a skip and no failures.
    if (!Peers::available("zip") || !Peers::available("unzip") || !Peers::available("python3"))
        QSKIP("zip, unzip and python3 make and check the fixtures");
    QVERIFY2(m_fixtures.make(), qPrintable(m_fixtures.error));
}

// Adds the column only; the calling data function supplies the rows.
void TestTilePackage::addPackageForms()
{
    QTest::addColumn<QString>("form");
}

// The form is a package name or a path inside a folder package, such as the thumbnail file that
// metadata() compares with.
QString TestTilePackage::packagePath(const QString &form) const
{
    return m_fixtures.package(form);
}

void TestTilePackage::metadata_data()
{
    addPackageForms();
    QTest::newRow("folder") << "city";
    QTest::newRow("deflated zip") << "city.tpk";
    QTest::newRow("stored zip") << "city-stored.tpk";
}

// Opens each form of the same city package and expects equal metadata from all three, so the
// folder and the archive readers are held to one result.
void TestTilePackage::metadata()
{
    QFETCH(QString, form);

    TilePackage package;
    // Created before open() so that a warning logged while opening also fails the test.
    LogCapture capture;
    QVERIFY(package.open(packagePath(form)));
    QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
    QCOMPARE(package.m_Path, packagePath(form));
    QCOMPARE(package.m_Zipped, form.endsWith(".tpk"));
    QCOMPARE(package.m_MapName, QString("Layers"));
    // The item description comes before the service description.
    QCOMPARE(package.m_Title, QString("City tiles"));
    QCOMPARE(package.m_Description, QString("Streets of the city"));
    QCOMPARE(package.m_CopyrightText, QString("Map data: the city"));
    QCOMPARE(package.m_Author, QString("Surveyor"));
    QCOMPARE(package.m_Comments, QString("Made for tests"));
    // QGeoCoordinate takes latitude first: the south-west corner is 40.25 north, 10.5 west.
    QCOMPARE(package.m_Extent.bottomLeft(), QGeoCoordinate(40.25, -10.5));
    QCOMPARE(package.m_Extent.topRight(), QGeoCoordinate(60.5, 10.75));
    QCOMPARE(package.m_Wkid, 3857);
    QCOMPARE(package.m_Wkt, QString("PROJCS[\"WGS_1984_Web_Mercator_Auxiliary_Sphere\"]"));
    QCOMPARE(package.m_TileCols, 256);
    QCOMPARE(package.m_TileRows, 256);
    QCOMPARE(package.m_MinLevel, 0);
    QCOMPARE(package.m_MaxLevel, 16);
    QCOMPARE(package.m_PacketSize, 128);
    QCOMPARE(package.m_TileFormat, QString("PNG"));
    QCOMPARE(package.m_StorageFormat, QString("CompactCache"));
    QCOMPARE(
        package.mapServiceInfo().value("contents").toMap().value("mapName").toString(), QString("Layers"));
    QCOMPARE(
        package.thumbnailData(), Utility::readFile(packagePath("city/qelvoinfo/thumbnail/thumbnail.png")));

    // The same path again reads nothing.
    const int minLevel = package.m_MinLevel;
    package.m_MinLevel = 42;
    // The 42 set above is a marker: reading the configuration again would put back the 0 checked
    // earlier.
    QVERIFY(package.open(packagePath(form)));
    QCOMPARE(package.m_MinLevel, 42);
    package.m_MinLevel = minLevel;
}

void TestTilePackage::tiles_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("key");

    for (const char *form : { "city", "city.tpk", "city-stored.tpk" }) {
        // Keys are level/row/column. They include the corners of a bundle: 5/255/383 lies in the
        // bundle starting at row 128, column 256, so both distances are 127 and its record is the
        // last, 127 * 128 + 127 = 16383.
        for (const char *key :
            { "5/200/300", "5/201/300", "5/200/301", "5/203/300", "5/255/383", "12/4095/4096", "16/2/1" }) {
            QTest::newRow(QByteArray(form) + ' ' + key) << form << key;
        }
    }
}

// Checks one tile step by step: its offset, the bundle chosen, its length and its bytes. For
// archives the same values are worked out a second time from what unzip extracts, so an error
// shared by reader and fixture script would still show.
void TestTilePackage::tiles()
{
    QFETCH(QString, form);
    QFETCH(QString, key);

    const QStringList parts = key.split('/');
    const int level = parts.at(0).toInt();
    const int row = parts.at(1).toInt();
    const int column = parts.at(2).toInt();
    const QJsonObject tile = m_fixtures.tile("city", key);
    const QByteArray expected = m_fixtures.tileBytes("city", key);
    QVERIFY(!expected.isEmpty());

    TilePackage package;
    QVERIFY(package.open(packagePath(form)));
    // The first tile request on this package, and so the one that has to open the bundle;
    // m_BundlePath, checked next, is empty before that.
    const qint64 offset = package.tileOffset(level, row, column);
    QCOMPARE(offset, qint64(tile.value("offset").toInt()));
    QVERIFY(package.m_BundlePath.endsWith(tile.value("bundle").toString()));
    QCOMPARE(package.tileLength(level, row, column), qint64(expected.size()));
    LogCapture capture;
    const QByteArray bytes = package.readTile(level, row, column);
    QCOMPARE(bytes, expected);
    QVERIFY(capture.lines().isEmpty());

    if (form.endsWith(".tpk")) {
        // unzip's view: the record of the index gives the offset, the bundle the length and the bytes.
        const QString bundle = tile.value("bundle").toString();
        const QByteArray index
            = Peers::unzipEntry(packagePath(form), QString(bundle).replace(".bundle", ".bundlx"));
        // The manifest's record is a byte position in the index, not a record number. For
        // 5/200/300 the distances from the bundle's start are 300 - 256 = 44 columns and 200 - 128
        // = 72 rows.
        const int record = tile.value("record").toInt();
        if (key == "5/200/300")
            QCOMPARE(record, 28536); // 16 + 5 * (44 * 128 + 72): column-major records
        QCOMPARE(index.size(), 16 + 5 * 128 * 128 + 16);
        const auto *recordBytes = reinterpret_cast<const uchar *>(index.constData() + record);
        // The low four bytes come first and the fifth holds bits 32 to 39. The cast to qint64 has
        // to precede the shift, since a 32-bit int cannot be shifted by 32.
        const qint64 indexOffset = qFromLittleEndian<quint32>(recordBytes) | (qint64(recordBytes[4]) << 32);
        QCOMPARE(indexOffset, offset);
        const QByteArray data = Peers::unzipEntry(packagePath(form), bundle);
        const qint32 length = qFromLittleEndian<qint32>(data.constData() + offset);
        QCOMPARE(data.mid(int(offset) + 4, length), bytes);
    }
}

void TestTilePackage::tilesInAnyOrder_data()
{
    metadata_data();
}

// Reads all tiles of the city through one package object in shuffled rounds, so that any position
// or buffer kept between reads is put to use from many directions.
void TestTilePackage::tilesInAnyOrder()
{
    QFETCH(QString, form);

    QStringList keys;
    QHash<QString, QByteArray> expected;
    const QJsonObject city = m_fixtures.manifest.value("city").toObject();
    for (auto it = city.begin(); it != city.end(); ++it) {
        // The manifest also lists entries of other kinds; those that are not plain tiles have no
        // bytes to compare with here.
        if (it.value().toObject().value("kind").toString() == "tile") {
            keys.append(it.key());
            expected.insert(it.key(), m_fixtures.tileBytes("city", it.key()));
        }
    }
    // Guards the loops below, which would pass without checking anything if the manifest gave no
    // tiles.
    QCOMPARE(keys.size(), 7);

    TilePackage package;
    QVERIFY(package.open(packagePath(form)));
    // The seed is fixed so that a failure can be repeated with the same sequence.
    QRandomGenerator random(26);
    LogCapture capture;
    for (int round = 0; round < 6; ++round) {
        std::shuffle(keys.begin(), keys.end(), random);
        for (const QString &key : qAsConst(keys)) {
            const QStringList parts = key.split('/');
            QCOMPARE(package.readTile(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()),
                expected.value(key));
        }
        // Another entry of the archive in between: the bundle is opened again for the next tile.
        QVERIFY(!package.thumbnailData().isEmpty());
        package.m_ThumbnailData.clear();
    }
    QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
}

void TestTilePackage::anyOrderReadsAsBundleOrder_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("inflated"); // the bundles end up in the cache
    QTest::addColumn<QStringList>("logs"); // what each bundle logs once
    QTest::addColumn<bool>("mapped"); // files read from memory mappings, else through the files

    // Two lines for each damaged bundle, so four for the two bundles of the package.
    const QStringList damaged { "CRC error", "Damaged bundle entry, read as it streams:" };
    QTest::newRow("folder") << "folder" << false << QStringList() << true;
    QTest::newRow("folder, read through the files") << "folder" << false << QStringList() << false;
    QTest::newRow("stored zip") << "stored" << false << QStringList() << true;
    QTest::newRow("stored zip, read through the file") << "stored" << false << QStringList() << false;
    QTest::newRow("deflated zip") << "deflated" << true << QStringList() << true;
    // Too large for the cache by what it declares: read as it streams, without a buffer of that size.
    QTest::newRow("deflated zip declaring 4 GiB bundles")
        << "declares 4 GiB" << false << QStringList() << true;
    // Damaged: what reads of it is what streaming gives.
    QTest::newRow("deflated zip with a wrong CRC") << "wrong CRC" << false << damaged << true;
    QTest::newRow("deflated zip declaring 20,000 bytes less") << "declares less" << false << damaged << true;
}

// Writes a package in the row's form, reads it front to back with one reader and then in shuffled
// order with a second one, and expects the same result for each tile. The second pass also checks
// the memory used, what the cache holds at the end and that damage is logged once for each bundle
// and not again on every return to it.
void TestTilePackage::anyOrderReadsAsBundleOrder()
{
    QFETCH(QString, form);
    QFETCH(bool, inflated);
    QFETCH(QStringList, logs);
    QFETCH(bool, mapped);

    // Two neighbouring bundles of about 300 tiles each, some records without data between them.
    QRandomGenerator random(7);
    QVector<PackageFile> files { { "v101/Layers/conf.xml", confXml() } };
    // Every requested position, with or without a tile, in the order of the index records. The
    // pairs are (row, column), the reverse of the keys of Tiles.
    QVector<QPair<int, int>> keys; // (row, column)
    QHash<QPair<int, int>, QByteArray> written;
    qint64 bundleBytes = 0;
    for (const int column0 : { 0, 128 }) {
        Tiles tiles;
        for (int column = column0; column < column0 + 128; column += 3) {
            for (int row = 0; row < 128; row += 16) {
                // Leaves out about one tile in eight: 43 columns by 8 rows make 344 positions in a
                // bundle, of which some 300 are written. The positions left out are still
                // requested and must give the empty tile.
                if (random.bounded(8) != 0) {
                    tiles.insert({ column, row }, randomTile(random));
                    written.insert({ row, column }, tiles.value({ column, row }));
                }
                keys.append({ row, column });
            }
        }
        const QVector<PackageFile> bundle = bundleFiles(0, column0, tiles);
        files << bundle;
        // Counts the bundle data only; the index files are added separately when the cache size is
        // checked.
        bundleBytes += bundle.constLast().data.size();
    }

    QTemporaryDir dir;
    QString path = dir.filePath("package");
    if (form == "folder") {
        QVERIFY(writeFolder(path, files));
    } else {
        // A plain "deflated" form matches none of the names below and keeps the defaults, so its
        // entries are written truthfully.
        ZipForm zipForm;
        zipForm.stored = form == "stored";
        if (form == "declares 4 GiB")
            zipForm.declaredBundleSize = qint64(1) << 32;
        if (form == "declares less")
            zipForm.undeclaredBundleBytes = 20000;
        zipForm.wrongBundleCrc = form == "wrong CRC";
        path += ".tpk";
        QVERIFY(writeZip(path, files, zipForm));
    }

    // Bundle order: the records of each bundle in the order they lie.
    TilePackage ordered;
    QVERIFY(ordered.open(path));
    QHash<QPair<int, int>, QByteArray> expected;
    LogCapture capture;
    // The "EMPTY" argument tells two outcomes apart: a record of length 0 gives that text, a
    // failed read gives a null array.
    for (const auto &key : qAsConst(keys))
        expected.insert(key, ordered.readTile(testLevel, key.first, key.second, "EMPTY"));
    // A tile with its length field takes at most 5,003 bytes, so the last one written lies wholly
    // within the 20,000 undeclared bytes and must fail, while the first one is still read. The
    // tiles near the cut are not compared with what was written, only between the two readers.
    if (form == "declares less") {
        // The tail of each bundle is past its declared end.
        const auto last = std::find_if(
            keys.crbegin(), keys.crend(), [&](const auto &key) { return written.contains(key); });
        QVERIFY(expected.value(*last).isNull());
        QCOMPARE(expected.value(keys.constFirst()), written.value(keys.constFirst(), "EMPTY"));
    } else {
        // Holds for the wrong CRC as well: the data itself is intact, so each tile must come out
        // as written.
        for (const auto &key : qAsConst(keys))
            QCOMPARE(expected.value(key), written.value(key, "EMPTY"));
    }

    // Any order: steps back and far ahead, the same tile again, from bundle to bundle, and other
    // entries of the package read in between.
    QVector<QPair<int, int>> order = keys;
    std::shuffle(order.begin(), order.end(), random);
    // Adds fixed jumps to the shuffle. With 688 keys, the index 688 / 2 + 1 = 345 is the second
    // position of the second bundle, and keys.at(1) is the same position in the first.
    order << keys.constLast() << keys.constFirst() << keys.constFirst() << keys.at(keys.size() / 2 + 1)
          << keys.at(1) << keys.constLast();
    TilePackage anyOrder;
    anyOrder.setMemoryMapping(mapped);
    QVERIFY(anyOrder.open(path));
    // Drops what the ordered reader and the opening logged, so the counts below belong to the
    // shuffled reads alone.
    capture.clear();
    // Set only now, when the test's own copies of the bundles and tiles are already in memory.
    AllocationLimit limit(256);
    for (int i = 0; i < order.size(); ++i) {
        const auto &key = order.at(i);
        QCOMPARE(anyOrder.readTile(testLevel, key.first, key.second, "EMPTY"), expected.value(key));
        QVERIFY(anyOrder.bundleCacheBytes() <= TilePackage::BundleCacheSize);
        // Reads another entry every 50 tiles, so the reader has to find its way back to the bundle
        // afterwards.
        if (i % 50 == 0)
            anyOrder.readFile(anyOrder.m_LayerDir.filePath("conf.xml"));
    }
    // Both indexes stay in the cache, 2 * 81,952 = 163,904 bytes. Bundle data is added only in the
    // form that inflates it into memory; the other forms read in place or as a stream.
    const qint64 indexBytes = 2 * (16 + 5 * 128 * 128 + 16);
    QCOMPARE(anyOrder.bundleCacheBytes(), indexBytes + (inflated ? bundleBytes : 0));
    // Past the declared end, tiles fail as they are read.
    const QStringList lines
        = capture.lines().filter(QRegularExpression("^(?!.*Tile (length|data) read error)"));
    // Tile read errors are left out by the filter because their number depends on how many tiles
    // lie past the cut. What remains must be exactly the expected lines, once for each of the two
    // bundles.
    QCOMPARE(lines.size(), 2 * logs.size());
    for (const QString &part : qAsConst(logs))
        QCOMPARE(lines.filter(part).size(), 2);
}

void TestTilePackage::bundleCacheStaysBounded()
{
    // Two deflated bundles that inflate to 50 MiB each, a tile at either end: together more than the
    // cache holds, each alone within it.
    constexpr int padding = 50 * 1024 * 1024;
    // Keeps the test meaningful: with a cache large enough for both bundles, nothing would ever
    // have to be dropped.
    QVERIFY(2 * qint64(padding) > TilePackage::BundleCacheSize);
    QRandomGenerator random(11);
    QHash<QPair<int, int>, QByteArray> written;
    QTemporaryDir dir;
    const QString path = dir.filePath("big.tpk");
    {
        // The enclosing block frees the 100 MiB of bundle data before the allocation limit below
        // begins.
        QVector<PackageFile> files { { "v101/Layers/conf.xml", confXml() } };
        for (const int column0 : { 0, 128 }) {
            // Keys are (column, row): the first and the last record of the bundle. The padding
            // goes before the last tile and so puts the two about 50 MiB apart.
            const Tiles tiles { { { column0, 0 }, randomTile(random) },
                { { column0 + 127, 127 }, randomTile(random) } };
            for (auto tile = tiles.begin(); tile != tiles.end(); ++tile)
                written.insert({ tile.key().second, tile.key().first }, tile.value());
            files << bundleFiles(0, column0, tiles, padding);
        }
        QVERIFY(writeZip(path, files, ZipForm()));
    }

    TilePackage package;
    QVERIFY(package.open(path));
    // Far less than the two bundles together.
    AllocationLimit limit(90);
    // As (row, column), this visits the bundles in the order first, second, first, first, second,
    // second, first. Each of the four changes needs data that cannot share the cache with the
    // other bundle, and within a bundle the reads go both ahead and back.
    const QVector<QPair<int, int>> order { { 127, 127 }, { 127, 255 }, { 0, 0 }, { 127, 127 }, { 0, 128 },
        { 127, 255 }, { 0, 0 } };
    for (const auto &key : order) {
        QCOMPARE(package.readTile(testLevel, key.first, key.second), written.value(key));
        QVERIFY(package.bundleCacheBytes() <= TilePackage::BundleCacheSize);
    }
}

void TestTilePackage::failingTiles_data()
{
    // An empty log means that the failure is silent without debug logging; failingTiles() then
    // expects the general "Error getting length: Level" line from a debug package.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("log"); // always logged, or empty

    for (const char *form : { "city", "city.tpk", "city-stored.tpk" }) {
        const QByteArray tag(form);
        QTest::newRow(tag + ": top bit of the length set") << form << "5/204/300" << QString();
        QTest::newRow(tag + ": length of 2 GiB - 16") << form << "5/205/300"
                                                      << "Tile length out of range: 2147483632";
        // Read in place or from memory, the bundle's size is known before the read; streamed, it is not.
        QTest::newRow(tag + ": data past the end of the bundle")
            << form << "5/206/300"
            << (tag == "city.tpk" ? "Tile data read error 10 of 1000" : "past the end");
        QTest::newRow(tag + ": offset past the end of the bundle") << form << "5/207/300"
                                                                   << "Tile length read error 0 @ 1000000000";
        QTest::newRow(tag + ": bundle missing") << form << "6/0/0" << QString();
        QTest::newRow(tag + ": level missing") << form << "100/0/0" << QString();
    }
    QTest::newRow("folder: index one byte short") << "cutindex"
                                                  << "5/200/300"
                                                  << "Error reading:";
    QTest::newRow("deflated zip: index one byte short") << "cutindex.tpk"
                                                        << "5/200/300" << QString();
    QTest::newRow("packet size 64: record outside the index data") << "packet64"
                                                                   << "5/255/383" << QString();
    // By the index layout, 5 * 2e9 * 2e9 would be 2e19 bytes, more than a signed 64-bit number can
    // hold, so no size can be worked out for such an index.
    QTest::newRow("packet size 2e9: no index") << "packethuge"
                                               << "5/200/300" << QString();
}

// Reads one broken tile twice: with a quiet package, which may log at most the one expected line,
// and with a debug package, which must explain the failure. The quiet package is then used again,
// to show that the failure left nothing behind that spoils the next read.
void TestTilePackage::failingTiles()
{
    QFETCH(QString, form);
    QFETCH(QString, key);
    QFETCH(QString, log);

    const QStringList parts = key.split('/');
    const int level = parts.at(0).toInt();
    const int row = parts.at(1).toInt();
    const int column = parts.at(2).toInt();

    TilePackage package;
    QVERIFY(package.open(packagePath(form)));
    LogCapture capture;
    {
        // Fails the test if a false length, such as the one just under 2 GiB, leads to a buffer of
        // that size.
        AllocationLimit limit(256);
        // Null although an empty tile is given: a failure must not pass for a tile of length 0.
        QVERIFY(package.readTile(level, row, column, "EMPTY").isNull());
    }
    if (log.isEmpty()) {
        QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
    } else {
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY2(capture.lines().constFirst().startsWith("default|critical|"),
            qPrintable(capture.lines().join('\n')));
        QVERIFY2(capture.lines().constFirst().contains(log), qPrintable(capture.lines().join('\n')));
    }

    // With debug logging, the failure is explained.
    TilePackage debugPackage(true);
    QVERIFY(debugPackage.open(packagePath(form)));
    // Opening with debug logging may write lines of its own; only those of the read count.
    capture.clear();
    QVERIFY(debugPackage.readTile(level, row, column).isNull());
    QVERIFY(capture.contains(log.isEmpty() ? QString("Error getting length: Level") : log));

    // The reader goes on: a healthy tile of the same bundle still reads.
    if (key.startsWith("5/") && form.startsWith("city"))
        QCOMPARE(package.readTile(5, 201, 300), m_fixtures.tileBytes("city", "5/201/300"));
}

// Follows which bundle is current as tiles are requested: none after opening, replaced when a tile
// lies in another bundle, and none again after a failure or close().
void TestTilePackage::bundles()
{
    for (const char *form : { "city", "city.tpk" }) {
        TilePackage package(true);
        QVERIFY(package.open(packagePath(form)));
        QVERIFY(package.m_BundlePath.isEmpty());

        // Level folders are two digits at least; bundle names four hexadecimal digits.
        QVERIFY(package.openBundle(5, 200, 300));
        // Row and column are rounded down to multiples of 128: 200 gives 128, or 0080 in
        // hexadecimal, and 300 gives 256, or 0100.
        QVERIFY(package.m_BundlePath.endsWith("v101/Layers/_alllayers/L05/R0080C0100.bundle"));
        QCOMPARE(package.m_BundleRow, 128);
        QCOMPARE(package.m_BundleColumn, 256);
        QCOMPARE(package.m_BundleIndex.size(), 81952);
        QVERIFY(package.openBundle(12, 4095, 4096));
        // Row 4095 is the last of its bundle, which starts at 31 * 128 = 3968, or 0f80; column
        // 4096 is the first of the next one, 1000.
        QVERIFY(package.m_BundlePath.endsWith("v101/Layers/_alllayers/L12/R0f80C1000.bundle"));

        // Two tiles of one bundle open it once; the neighbouring bundle replaces it.
        LogCapture capture;
        QVERIFY(!package.readTile(5, 200, 300).isEmpty());
        const QString first = package.m_BundlePath;
        QVERIFY(!package.readTile(5, 255, 383).isEmpty());
        QCOMPARE(package.m_BundlePath, first);
        // Column 400 rounds down to 384, or 0180, a bundle the package does not have. The failed
        // attempt must also clear the bundle that was open, so that its index is not used for the
        // wrong tiles.
        QVERIFY(package.readTile(5, 200, 400).isNull());
        QVERIFY(package.m_BundlePath.isEmpty());
        // A folder package logs the full path, an archive the entry name alone.
        QVERIFY(capture.contains("Error reading index data: \""
            + QString(form == QLatin1String("city") ? packagePath(form) + '/' : QString())
            + "v101/Layers/_alllayers/L05/R0080C0180.bundlx\""));
        capture.clear();
        QVERIFY(package.readTile(100, 0, 0).isNull());
        QVERIFY(capture.contains("_alllayers/L100/R0000C0000.bundlx"));

        // A tile of length 0: the empty tile the caller gives.
        QCOMPARE(package.readTile(5, 202, 300, "EMPTY"), QByteArray("EMPTY"));
        // Without that argument the result is a null array, the same as for a failure.
        QVERIFY(package.readTile(5, 202, 300).isNull());
        QCOMPARE(package.readTile(5, 130, 260, "EMPTY"), QByteArray("EMPTY"));
        package.close();
        QVERIFY(package.m_Path.isEmpty());
        QVERIFY(package.m_BundlePath.isEmpty());
    }
}

// A folder without its configuration makes open() return false, yet the package counts as open:
// the fields hold their start values, the title falls back to the folder's name, and tile requests
// fail quietly.
void TestTilePackage::configurationMissing()
{
    TilePackage package;
    LogCapture capture;
    QVERIFY(!package.open(packagePath("noconf")));
    QCOMPARE(capture.matching("default|warning|").size(), 3);
    QVERIFY(capture.contains("bool TilePackage::readItemInfo() Null XML content: \"" + packagePath("noconf")
        + "/qelvoinfo/iteminfo.xml\""));
    QVERIFY(capture.contains("bool TilePackage::readConfiguration() Null XML content:"));
    QVERIFY(capture.contains("bool TilePackage::open(const QString&) Unable to read configuration: \""
        + packagePath("noconf") + "/v101/Layers\""));
    // Start values of an empty range: with the minimum above the maximum, no level lies within it.
    QCOMPARE(package.m_MinLevel, 9999);
    QCOMPARE(package.m_MaxLevel, -1);
    QCOMPARE(package.m_Wkid, -1);
    QCOMPARE(package.m_TileCols, -1);
    QCOMPARE(package.m_PacketSize, 0);
    QCOMPARE(package.m_Title, QString("noconf"));
    QVERIFY(!package.m_Extent.isValid());

    // Still open: opening it again succeeds without reading, and every tile is a null array.
    capture.clear();
    // True this time although the first call returned false, because the path is already the open
    // one. Callers cannot tell from a later call that the configuration is missing.
    QVERIFY(package.open(packagePath("noconf")));
    QVERIFY(capture.lines().isEmpty());
    QVERIFY(package.readTile(5, 200, 300, "EMPTY").isNull());
    QVERIFY(package.readTile(5, 202, 300, "EMPTY").isNull());
    QVERIFY(package.readTile(0, 0, 0, "EMPTY").isNull());
}

// A file that exists but is no archive gives one warning more than a folder without configuration,
// and the reader still goes on to try each description. The order of the warnings is the order of
// those steps.
void TestTilePackage::notAnArchive()
{
    TilePackage package;
    LogCapture capture;
    QVERIFY(!package.open(packagePath("notzip.tpk")));
    const QStringList warnings = capture.matching("default|warning|");
    QVERIFY2(warnings.size() == 4, qPrintable(warnings.join('\n')));
    QVERIFY(warnings.at(0).contains("Unable to open package: \"" + packagePath("notzip.tpk") + '"'));
    QVERIFY(warnings.at(1).contains("Null XML content: \"qelvoinfo/iteminfo.xml\""));
    QVERIFY(warnings.at(2).contains("Null XML content: \"v101/Layers/conf.xml\""));
    QVERIFY(warnings.at(3).contains("Unable to read configuration: \"v101/Layers\""));
    // The title falls back to the whole file name, suffix included.
    QCOMPARE(package.m_Title, QString("notzip.tpk"));
    QVERIFY(package.readTile(5, 200, 300).isNull());
    QVERIFY(package.thumbnailData().isEmpty());
}

void TestTilePackage::notAFile()
{
    TilePackage package;
    LogCapture capture;
    QVERIFY(!package.open(packagePath("missing.tpk")));
    // The whole log is compared: a path that is not there ends the opening at once, with no
    // attempt to read descriptions.
    QCOMPARE(capture.lines(),
        QStringList("default|warning|bool TilePackage::open(const QString&) Not a file: \""
            + packagePath("missing.tpk") + '"'));
    QVERIFY(package.m_Path.isEmpty());
    // No package: reading a second time tries again; an empty path is never taken for an open package.
    QVERIFY(!package.open(packagePath("missing.tpk")));
    capture.clear();
    // m_Path is empty as well at this point, so comparing the two paths alone would report an open
    // package.
    QVERIFY(!package.open(QString()));
    QVERIFY(capture.contains("Not a file:"));
    QVERIFY(package.thumbnailData().isEmpty());
    QVERIFY(package.mapServiceInfo().isEmpty());
}

void TestTilePackage::mapNameAndDocumentInfo()
{
    TilePackage package;
    QVERIFY(package.open(packagePath("roads")));
    QCOMPARE(package.m_MapName, QString("Roads"));
    QCOMPARE(package.m_LayerDir.path(), packagePath("roads") + "/v101/Roads");
    // The document information at the top level when the contents hold none.
    QCOMPARE(package.m_Author, QString("Surveyor"));
    QCOMPARE(package.m_Comments, QString("Made for tests"));
    QCOMPARE(package.readTile(5, 200, 300), m_fixtures.tileBytes("roads", "5/200/300"));

    // A map name is one folder of the package: one leading elsewhere is not followed.
    QTemporaryDir dir;
    // These cover a relative step upwards, an absolute path, the parent folder itself and a name
    // of two levels.
    for (const char *name : { "../city", "/etc", "..", "a/b" }) {
        // The names hold slashes and dots and cannot serve as folder names themselves, so each
        // case gets a folder named by the number of its hash.
        const QString root = dir.filePath(QString::number(qHash(QByteArray(name))));
        QVERIFY(QDir().mkpath(root + "/servicedescriptions/mapserver"));
        QVERIFY(Utility::writeJson(root + "/servicedescriptions/mapserver/mapserver.json",
            QVariantMap { { "mapName", QString::fromLatin1(name) } }));
        TilePackage other;
        LogCapture capture;
        // False because the folder holds nothing but the service description; the point is that
        // the map name falls back to the default and a warning names the reason.
        QVERIFY(!other.open(root));
        QCOMPARE(other.m_MapName, QString("Layers"));
        QVERIFY(capture.contains("Ignored map name:"));
    }
}

// The texts from the side file must reach both the single fields and the map that
// packageItemInfo() returns.
void TestTilePackage::sideFileComesFirst()
{
    TilePackage package;
    QVERIFY(package.open(packagePath("sidetitle")));
    QCOMPARE(package.m_Title, QString("Side title"));
    QCOMPARE(package.m_Description, QString("Side description"));
    QCOMPARE(package.m_CopyrightText, QString("Side access"));
    QCOMPARE(package.packageItemInfo().value("title").toString(), QString("Side title"));
}

// Fills the object with a current bundle and a thumbnail, then moves it to a package that has
// neither. Anything left over from the first package would show in the checks that follow.
void TestTilePackage::anotherPathStartsFresh()
{
    TilePackage package;
    QVERIFY(package.open(packagePath("city.tpk")));
    QVERIFY(!package.readTile(5, 200, 300).isEmpty());
    QVERIFY(!package.thumbnailData().isEmpty());
    QVERIFY(!package.open(packagePath("noconf")));
    QVERIFY(!package.m_Zipped);
    QVERIFY(package.m_BundlePath.isEmpty());
    QCOMPARE(package.m_Title, QString("noconf"));
    QVERIFY(package.m_Description.isEmpty());
    QVERIFY(package.m_Author.isEmpty());
    QVERIFY(!package.m_Extent.isValid());
    QCOMPARE(package.m_Wkid, -1);
    QCOMPARE(package.m_MinLevel, 9999);
    QVERIFY(package.thumbnailData().isEmpty());

    // The failed opening in between must not keep the same object from reading a complete package,
    // this time in folder form.
    QVERIFY(package.open(packagePath("city")));
    QCOMPARE(package.readTile(5, 200, 300), m_fixtures.tileBytes("city", "5/200/300"));
}

// Checks the shared images pixel by pixel, at points chosen to lie on a grid line or clearly off
// it.
void TestTilePackage::staticTiles()
{
    TilePackage::initializeStaticTiles();
    QCOMPARE(TilePackage::m_NullTileFormat, QString("png"));
    QCOMPARE(TilePackage::m_ErrorTileFormat, QString("png"));
    QVERIFY(TilePackage::m_NullTileData.startsWith("\x89PNG"));
    QVERIFY(TilePackage::m_ErrorTileData.startsWith("\x89PNG"));

    const QImage null = TilePackage::m_NullTileImage;
    QCOMPARE(null.size(), QSize(256, 256));
    QCOMPARE(null, QImage::fromData(TilePackage::m_NullTileData));
    // A faint black grid of ten by ten cells on transparent.
    for (int at : { 0, 255 }) {
        // An alpha of 26 out of 255 is about a tenth. The border is drawn at twice the strength of
        // the inner lines, which have 13.
        QCOMPARE(qAlpha(null.pixel(at, 100)), 26);
        QCOMPARE(qAlpha(null.pixel(100, at)), 26);
    }
    // Nine inner lines divide the 256 pixels into ten cells, so neighbouring lines are 25 or 26
    // pixels apart. The other coordinate, 90, lies between the lines at 76 and 101, so a single
    // line is measured and not a crossing.
    for (int line : { 25, 50, 76, 101, 127, 153, 178, 204, 229 }) {
        QCOMPARE(qAlpha(null.pixel(line, 90)), 13);
        QCOMPARE(qAlpha(null.pixel(90, line)), 13);
        QCOMPARE(qRed(null.pixel(line, 90)), 0);
    }
    QCOMPARE(qAlpha(null.pixel(88, 88)), 0);
    // Directly beside the line at 25, which shows that the line does not spread to the next pixel.
    QCOMPARE(qAlpha(null.pixel(26, 26)), 0);

    const QImage error = TilePackage::m_ErrorTileImage;
    QCOMPARE(error.size(), QSize(256, 256));
    QCOMPARE(error.pixel(5, 5), qRgb(128, 128, 128));
    QCOMPARE(error.pixel(128, 198), qRgb(220, 20, 20)); // the dot of the question mark

    // Loaded once: the data stays as it is.
    const QByteArray before = TilePackage::m_NullTileData;
    TilePackage::initializeStaticTiles();
    // Compares addresses, not contents. The copy shares its block with the static array and keeps
    // that block alive, so data loaded a second time would have to lie at another address.
    QVERIFY(TilePackage::m_NullTileData.constData() == before.constData());
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestTilePackage)
#include "tst_tilepackage.moc"
