#include "TilePackage.h"
#include "Utility.h"

#include "GeoFixtures.h"
#include "LogCapture.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <algorithm>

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

    GeoFixtures m_fixtures;
};

void TestTilePackage::initTestCase()
{
    if (!Peers::available("zip") || !Peers::available("unzip") || !Peers::available("python3"))
        QSKIP("zip, unzip and python3 make and check the fixtures");
    QVERIFY2(m_fixtures.make(), qPrintable(m_fixtures.error));
}

void TestTilePackage::addPackageForms()
{
    QTest::addColumn<QString>("form");
}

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

void TestTilePackage::metadata()
{
    QFETCH(QString, form);

    TilePackage package;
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
    QVERIFY(package.open(packagePath(form)));
    QCOMPARE(package.m_MinLevel, 42);
    package.m_MinLevel = minLevel;
}

void TestTilePackage::tiles_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("key");

    for (const char *form : { "city", "city.tpk", "city-stored.tpk" }) {
        for (const char *key :
            { "5/200/300", "5/201/300", "5/200/301", "5/203/300", "5/255/383", "12/4095/4096", "16/2/1" }) {
            QTest::newRow(QByteArray(form) + ' ' + key) << form << key;
        }
    }
}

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
        const int record = tile.value("record").toInt();
        if (key == "5/200/300")
            QCOMPARE(record, 28536); // 16 + 5 * (44 * 128 + 72): column-major records
        QCOMPARE(index.size(), 16 + 5 * 128 * 128 + 16);
        const auto *recordBytes = reinterpret_cast<const uchar *>(index.constData() + record);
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

void TestTilePackage::tilesInAnyOrder()
{
    QFETCH(QString, form);

    QStringList keys;
    QHash<QString, QByteArray> expected;
    const QJsonObject city = m_fixtures.manifest.value("city").toObject();
    for (auto it = city.begin(); it != city.end(); ++it) {
        if (it.value().toObject().value("kind").toString() == "tile") {
            keys.append(it.key());
            expected.insert(it.key(), m_fixtures.tileBytes("city", it.key()));
        }
    }
    QCOMPARE(keys.size(), 7);

    TilePackage package;
    QVERIFY(package.open(packagePath(form)));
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

void TestTilePackage::failingTiles_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("log"); // always logged, or empty

    for (const char *form : { "city", "city.tpk", "city-stored.tpk" }) {
        const QByteArray tag(form);
        QTest::newRow(tag + ": top bit of the length set") << form << "5/204/300" << QString();
        QTest::newRow(tag + ": length of 2 GiB - 16") << form << "5/205/300"
                                                      << "Tile length out of range: 2147483632";
        QTest::newRow(tag + ": data past the end of the bundle")
            << form << "5/206/300" << (tag == "city" ? "past the end" : "Tile data read error 10 of 1000");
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
    QTest::newRow("packet size 2e9: no index") << "packethuge"
                                               << "5/200/300" << QString();
}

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
        AllocationLimit limit(256);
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
    capture.clear();
    QVERIFY(debugPackage.readTile(level, row, column).isNull());
    QVERIFY(capture.contains(log.isEmpty() ? QString("Error getting length: Level") : log));

    // The reader goes on: a healthy tile of the same bundle still reads.
    if (key.startsWith("5/") && form.startsWith("city"))
        QCOMPARE(package.readTile(5, 201, 300), m_fixtures.tileBytes("city", "5/201/300"));
}

void TestTilePackage::bundles()
{
    for (const char *form : { "city", "city.tpk" }) {
        TilePackage package(true);
        QVERIFY(package.open(packagePath(form)));
        QVERIFY(package.m_BundlePath.isEmpty());

        // Level folders are two digits at least; bundle names four hexadecimal digits.
        QVERIFY(package.openBundle(5, 200, 300));
        QVERIFY(package.m_BundlePath.endsWith("v101/Layers/_alllayers/L05/R0080C0100.bundle"));
        QCOMPARE(package.m_BundleRow, 128);
        QCOMPARE(package.m_BundleColumn, 256);
        QCOMPARE(package.m_BundleIndex.size(), 81952);
        QVERIFY(package.openBundle(12, 4095, 4096));
        QVERIFY(package.m_BundlePath.endsWith("v101/Layers/_alllayers/L12/R0f80C1000.bundle"));

        // Two tiles of one bundle open it once; the neighbouring bundle replaces it.
        LogCapture capture;
        QVERIFY(!package.readTile(5, 200, 300).isEmpty());
        const QString first = package.m_BundlePath;
        QVERIFY(!package.readTile(5, 255, 383).isEmpty());
        QCOMPARE(package.m_BundlePath, first);
        QVERIFY(package.readTile(5, 200, 400).isNull());
        QVERIFY(package.m_BundlePath.isEmpty());
        QVERIFY(capture.contains("Error reading index data: \""
            + QString(form == QLatin1String("city") ? packagePath(form) + '/' : QString())
            + "v101/Layers/_alllayers/L05/R0080C0180.bundlx\""));
        capture.clear();
        QVERIFY(package.readTile(100, 0, 0).isNull());
        QVERIFY(capture.contains("_alllayers/L100/R0000C0000.bundlx"));

        // A tile of length 0: the empty tile the caller gives.
        QCOMPARE(package.readTile(5, 202, 300, "EMPTY"), QByteArray("EMPTY"));
        QVERIFY(package.readTile(5, 202, 300).isNull());
        QCOMPARE(package.readTile(5, 130, 260, "EMPTY"), QByteArray("EMPTY"));
        package.close();
        QVERIFY(package.m_Path.isEmpty());
        QVERIFY(package.m_BundlePath.isEmpty());
    }
}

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
    QCOMPARE(package.m_MinLevel, 9999);
    QCOMPARE(package.m_MaxLevel, -1);
    QCOMPARE(package.m_Wkid, -1);
    QCOMPARE(package.m_TileCols, -1);
    QCOMPARE(package.m_PacketSize, 0);
    QCOMPARE(package.m_Title, QString("noconf"));
    QVERIFY(!package.m_Extent.isValid());

    // Still open: opening it again succeeds without reading, and every tile is a null array.
    capture.clear();
    QVERIFY(package.open(packagePath("noconf")));
    QVERIFY(capture.lines().isEmpty());
    QVERIFY(package.readTile(5, 200, 300, "EMPTY").isNull());
    QVERIFY(package.readTile(5, 202, 300, "EMPTY").isNull());
    QVERIFY(package.readTile(0, 0, 0, "EMPTY").isNull());
}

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
    QCOMPARE(package.m_Title, QString("notzip.tpk"));
    QVERIFY(package.readTile(5, 200, 300).isNull());
    QVERIFY(package.thumbnailData().isEmpty());
}

void TestTilePackage::notAFile()
{
    TilePackage package;
    LogCapture capture;
    QVERIFY(!package.open(packagePath("missing.tpk")));
    QCOMPARE(capture.lines(),
        QStringList("default|warning|bool TilePackage::open(const QString&) Not a file: \""
            + packagePath("missing.tpk") + '"'));
    QVERIFY(package.m_Path.isEmpty());
    // No package: reading a second time tries again; an empty path is never taken for an open package.
    QVERIFY(!package.open(packagePath("missing.tpk")));
    capture.clear();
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
    for (const char *name : { "../city", "/etc", "..", "a/b" }) {
        const QString root = dir.filePath(QString::number(qHash(QByteArray(name))));
        QVERIFY(QDir().mkpath(root + "/servicedescriptions/mapserver"));
        QVERIFY(Utility::writeJson(root + "/servicedescriptions/mapserver/mapserver.json",
            QVariantMap { { "mapName", QString::fromLatin1(name) } }));
        TilePackage other;
        LogCapture capture;
        QVERIFY(!other.open(root));
        QCOMPARE(other.m_MapName, QString("Layers"));
        QVERIFY(capture.contains("Ignored map name:"));
    }
}

void TestTilePackage::sideFileComesFirst()
{
    TilePackage package;
    QVERIFY(package.open(packagePath("sidetitle")));
    QCOMPARE(package.m_Title, QString("Side title"));
    QCOMPARE(package.m_Description, QString("Side description"));
    QCOMPARE(package.m_CopyrightText, QString("Side access"));
    QCOMPARE(package.packageItemInfo().value("title").toString(), QString("Side title"));
}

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

    QVERIFY(package.open(packagePath("city")));
    QCOMPARE(package.readTile(5, 200, 300), m_fixtures.tileBytes("city", "5/200/300"));
}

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
        QCOMPARE(qAlpha(null.pixel(at, 100)), 26);
        QCOMPARE(qAlpha(null.pixel(100, at)), 26);
    }
    for (int line : { 25, 50, 76, 101, 127, 153, 178, 204, 229 }) {
        QCOMPARE(qAlpha(null.pixel(line, 90)), 13);
        QCOMPARE(qAlpha(null.pixel(90, line)), 13);
        QCOMPARE(qRed(null.pixel(line, 90)), 0);
    }
    QCOMPARE(qAlpha(null.pixel(88, 88)), 0);
    QCOMPARE(qAlpha(null.pixel(26, 26)), 0);

    const QImage error = TilePackage::m_ErrorTileImage;
    QCOMPARE(error.size(), QSize(256, 256));
    QCOMPARE(error.pixel(5, 5), qRgb(128, 128, 128));
    QCOMPARE(error.pixel(128, 198), qRgb(220, 20, 20)); // the dot of the question mark

    // Loaded once: the data stays as it is.
    const QByteArray before = TilePackage::m_NullTileData;
    TilePackage::initializeStaticTiles();
    QVERIFY(TilePackage::m_NullTileData.constData() == before.constData());
}

QTEST_GUILESS_MAIN(TestTilePackage)
#include "tst_tilepackage.moc"
