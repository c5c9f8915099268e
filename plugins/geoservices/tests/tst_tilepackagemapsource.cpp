/*
 * Checks the map source that serves tiles from a package file or an unpacked folder, and the
 * replies that hand those tiles to QtLocation. initTestCase() builds the fixtures once and lays
 * out copies under the names that the rows ask for. Sources come from makeSource(); fetch() runs
 * the event loop until a reply has finished and copies its outcome. Oversampling is checked by
 * calling the static function directly and then again through a reply. Tiles are given as zoom, x,
 * y in some places and as level, row, column in others, so the order has to be watched at each
 * call.
 */
#include "TilePackageGeoTiledMapReply.h"
#include "TilePackageMapSource.h"
#include "Utility.h"

#include "GeoFixtures.h"
#include "LogCapture.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtLocation/private/qgeotilespec_p.h>

#include <memory>

Q_DECLARE_METATYPE(QGeoTiledMapReply::Error)

namespace {

// The defaults are null texts and an invalid extent, so the source has to find its own, which is
// what texts() and zoomRangeAndExtent() look at. The caller owns the source and has to keep it
// alive as long as a reply made from it.
std::unique_ptr<TilePackageMapSource> makeSource(const QString &source, const QString &name = QString(),
    const QString &description = QString(), const QGeoRectangle &extent = QGeoRectangle())
{
    return std::make_unique<TilePackageMapSource>(
        QGeoMapType::CustomMap, name, description, false, false, 9, source, QString(), QString(), extent);
}

// Copy of a reply's outcome, since the reply itself is destroyed when fetch() returns. The
// defaults look like a reply without error, so a test has to check finishedOnce before the other
// fields mean anything.
struct Answer
{
    // Stays false when the reply had finished before the wait, when no finish came within 10
    // seconds, and when finished was emitted more than once.
    bool finishedOnce = false;
    QGeoTiledMapReply::Error error = QGeoTiledMapReply::NoError;
    QString errorString;
    QString format;
    QByteArray data;
    bool cached = false;
};

// A reply of the source for the tile, waited for.
Answer fetch(TilePackageMapSource *source, int zoom, int x, int y, bool oversample = true, bool debug = false)
{
    Answer answer;
    TilePackageGeoTiledMapReply reply(source, QGeoTileSpec("Pallora", 9, zoom, x, y), oversample, debug);
    QSignalSpy finished(&reply, &QGeoTiledMapReply::finished);
    // The tile is read on a later turn of the event loop.
    if (reply.isFinished() || !finished.wait(10000))
        return answer;
    // Delivers what is still posted after the first finish, so that a second one queued behind it
    // would be counted.
    QCoreApplication::sendPostedEvents();
    answer.finishedOnce = finished.count() == 1;
    answer.error = reply.error();
    answer.errorString = reply.errorString();
    answer.format = reply.mapImageFormat();
    answer.data = reply.mapImageData();
    answer.cached = reply.isCached();
    return answer;
}

} // namespace

class TestTilePackageMapSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isTilePackage_data();
    void isTilePackage();
    void texts_data();
    void texts();
    void zoomRangeAndExtent();
    void replies_data();
    void replies();
    void oversampling_data();
    void oversampling();
    void notOversampled_data();
    void notOversampled();
    void abortChangesNothing();

private:
    GeoFixtures m_fixtures;
    QTemporaryDir m_maps;
};

// A skip in this function makes QtTest skip the other test functions too, so none of them has to
// look for the tools or the fixtures itself.
void TestTilePackageMapSource::initTestCase()
{
    qRegisterMetaType<QGeoTiledMapReply::Error>();
    if (!Peers::available("zip") || !Peers::available("unzip") || !Peers::available("python3"))
        QSKIP("zip, unzip and python3 make the fixtures");
    QVERIFY2(m_fixtures.make(), qPrintable(m_fixtures.error));

    // Packages under the names the map source looks at, with side files beside some.
    QVERIFY(QFile::copy(m_fixtures.package("city.tpk"), m_maps.filePath("city.TPK")));
    // The same bytes under another suffix: isTilePackage() has to refuse this copy, so for a file
    // the name decides and not the content.
    QVERIFY(QFile::copy(m_fixtures.package("city.tpk"), m_maps.filePath("city.zip")));
    QVERIFY(QFile::copy(m_fixtures.package("city.tpk"), m_maps.filePath("typed.tpk")));
    // The side file shares the base name "typed" with its package. city.TPK gets none, so its
    // texts have to come from the package itself.
    QVERIFY(Utility::writeJson(m_maps.filePath("typed.maptype"),
        QVariantMap { { "name", "Side name" }, { "description", "Side description" },
            { "copyrightText", "Side copyright" }, { "copyrightImage", "qrc:/Terrik/ErrorTile.png" } }));
    QVERIFY(QFile::copy(m_fixtures.package("notzip.tpk"), m_maps.filePath("blank.tpk")));
    // Both folders are without files. The subfolder v101 alone makes the first count as a package.
    QVERIFY(QDir().mkpath(m_maps.filePath("folder/v101")));
    QVERIFY(QDir().mkpath(m_maps.filePath("plain")));
}

void TestTilePackageMapSource::isTilePackage_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("expected");

    QTest::newRow("file with the suffix in capitals") << m_maps.filePath("city.TPK") << true;
    QTest::newRow("file URL") << QUrl::fromLocalFile(m_maps.filePath("typed.tpk")).toString() << true;
    QTest::newRow("zip file") << m_maps.filePath("city.zip") << false;
    QTest::newRow("folder holding v101") << m_maps.filePath("folder") << true;
    QTest::newRow("unpacked package") << m_fixtures.package("city") << true;
    QTest::newRow("folder without v101") << m_maps.filePath("plain") << false;
    QTest::newRow("missing path") << m_maps.filePath("missing.tpk") << false;
    QTest::newRow("https") << "https://tiles.example.org/city.tpk" << false;
}

void TestTilePackageMapSource::isTilePackage()
{
    QFETCH(QString, source);
    QFETCH(bool, expected);

    LogCapture capture;
    QCOMPARE(TilePackageMapSource::isTilePackage(source), expected);
    // A remote source is refused with a warning that names it. The local rows, refused or
    // accepted, have to leave the log empty.
    if (source.startsWith("https")) {
        QCOMPARE(capture.lines(),
            QStringList(
                "default|warning|static bool TilePackageMapSource::isTilePackage(const QString&) Non local "
                "source \""
                + source + '"'));
    } else {
        QVERIFY(capture.lines().isEmpty());
    }
}

void TestTilePackageMapSource::texts_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedDescription");
    QTest::addColumn<QString>("expectedCopyright");
    QTest::addColumn<QString>("expectedImage");

    const QString typed = m_maps.filePath("typed.tpk");
    QTest::newRow("catalogue texts first") << typed << "Given"
                                           << "Given description"
                                           << "Given"
                                           << "Given description"
                                           << "Side copyright"
                                           << "qrc:/Terrik/ErrorTile.png";
    QTest::newRow("side file next") << typed << QString() << QString() << "Side name"
                                    << "Side description"
                                    << "Side copyright"
                                    << "qrc:/Terrik/ErrorTile.png";
    QTest::newRow("package next") << m_maps.filePath("city.TPK") << QString() << QString() << "City tiles"
                                  << "Streets of the city"
                                  << "Map data: the city" << QString();
    QTest::newRow("package without titles: its file name")
        << m_maps.filePath("blank.tpk") << QString() << QString() << "blank.tpk"
        << m_maps.filePath("blank.tpk") << QString() << QString();
    // Only city.TPK was copied, so this path is missing as long as the file system tells upper
    // from lower case. A missing file gives its base name, "city", while the existing blank.tpk in
    // the row above keeps its suffix. The description is the full path in both.
    QTest::newRow("no package: base name and path")
        << m_maps.filePath("city.tpk") << QString() << QString() << "city" << m_maps.filePath("city.tpk")
        << QString() << QString();
    QTest::newRow("not local") << "https://tiles.example.org/city.tpk" << QString() << QString() << QString()
                               << QString() << QString() << QString();
}

void TestTilePackageMapSource::texts()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedDescription);
    QFETCH(QString, expectedCopyright);
    QFETCH(QString, expectedImage);

    const auto mapSource = makeSource(source, name, description);
    QCOMPARE(mapSource->m_Url, source);
    // A remote source keeps its URL but has no local path, which is why its replies report "Error
    // opening: " with nothing after it.
    QCOMPARE(mapSource->m_Path, source.startsWith("https") ? QString() : source);
    QCOMPARE(mapSource->m_Name, expectedName);
    QCOMPARE(mapSource->m_Description, expectedDescription);
    QCOMPARE(mapSource->m_CopyrightText, expectedCopyright);
    QCOMPARE(mapSource->m_CopyrightImageUrl, expectedImage);
    QVERIFY(!mapSource->m_Package.m_Debug);
    QVERIFY(!mapSource->m_Package.parent());
    if (!expectedImage.isEmpty()) {
        TilePackage::initializeStaticTiles();
        QCOMPARE(mapSource->copyrightImage().size(), QSize(256, 256));
    }
}

// The extent comes from the package unless a valid one is given. QGeoCoordinate takes the latitude
// first, so the given rectangle spans latitude 10 to 5 and longitude 10 to 20, far from the
// package's corner at latitude 60.5.
void TestTilePackageMapSource::zoomRangeAndExtent()
{
    const auto city = makeSource(m_maps.filePath("city.TPK"));
    QCOMPARE(city->m_MinimumZoomLevel, 0.0);
    QCOMPARE(city->m_MaximumZoomLevel, 16.0);
    QCOMPARE(city->m_Extent, city->m_Package.m_Extent);
    QCOMPARE(city->m_Extent.topRight(), QGeoCoordinate(60.5, 10.75));
    QCOMPARE(city->m_Package.m_Path, m_maps.filePath("city.TPK"));

    const QGeoRectangle given(QGeoCoordinate(10, 10), QGeoCoordinate(5, 20));
    QCOMPARE(makeSource(m_maps.filePath("city.TPK"), QString(), QString(), given)->m_Extent, given);

    const auto noconf = makeSource(m_fixtures.package("noconf"));
    // Without a configuration the range is inverted: the minimum 9999 lies above the maximum -1,
    // so no level falls inside it.
    QCOMPARE(noconf->m_MinimumZoomLevel, 9999.0);
    QCOMPARE(noconf->m_MaximumZoomLevel, -1.0);
    // No extent in the package: none taken.
    QVERIFY(!noconf->m_Extent.isValid());
}

// In column 300 of level 5, row 200 holds an image, row 202 has length 0, row 203 holds bytes that
// are no image and row 204 fails to read. Row 203 gives the error tile, the empty and the failing
// one give the null tile, and for the reply none of these is an error. UnknownError is left for
// sources that cannot be opened.
void TestTilePackageMapSource::replies_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("tile"); // zoom/x/y
    QTest::addColumn<bool>("oversample");
    QTest::addColumn<QString>("expected"); // "tile", "null", "error tile" or an error text

    const QString city = m_fixtures.package("city.tpk");
    QTest::newRow("data tile") << city << "5/300/200" << true << "tile";
    QTest::newRow("data tile, unpacked") << m_fixtures.package("city") << "5/300/200" << true << "tile";
    QTest::newRow("GIF tile") << city << "5/301/200" << true << "tile";
    QTest::newRow("length 0, no oversampling: the null tile") << city << "5/300/202" << false << "null";
    QTest::newRow("length 0, nothing above: the null tile") << city << "5/300/202" << true << "null";
    QTest::newRow("not an image: the error tile") << city << "5/300/203" << true << "error tile";
    QTest::newRow("level of the lowest level without data") << city << "0/0/0" << true << "null";
    QTest::newRow("failing tile") << city << "5/300/204" << true << "null";
    QTest::newRow("unreadable configuration: the null tile")
        << m_fixtures.package("noconf") << "5/300/200" << true << "null";
    QTest::newRow("missing path") << m_maps.filePath("gone.tpk") << "5/300/200" << true
                                  << "Error opening: " + m_maps.filePath("gone.tpk");
    QTest::newRow("not local") << "https://tiles.example.org/city.tpk"
                               << "5/300/200" << true << "Error opening: ";
}

void TestTilePackageMapSource::replies()
{
    QFETCH(QString, package);
    QFETCH(QString, tile);
    QFETCH(bool, oversample);
    QFETCH(QString, expected);

    TilePackage::initializeStaticTiles();
    const auto source = makeSource(package);
    const QStringList parts = tile.split('/');
    LogCapture capture;
    const Answer answer
        = fetch(source.get(), parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), oversample);
    QVERIFY(answer.finishedOnce);

    if (expected.startsWith("Error opening")) {
        QCOMPARE(answer.error, QGeoTiledMapReply::UnknownError);
        QCOMPARE(answer.errorString, expected);
        QVERIFY(answer.data.isEmpty());
        return;
    }
    QCOMPARE(answer.error, QGeoTiledMapReply::NoError);
    QVERIFY(answer.cached);
    if (expected == "tile") {
        // Fixture keys are zoom/row/column while the tile is zoom/x/y, so the last two parts
        // change places: tile 5/300/200 has the key 5/200/300.
        const QString key = QStringLiteral("%1/%2/%3").arg(parts.at(0), parts.at(2), parts.at(1));
        const QByteArray bytes = m_fixtures.tileBytes("city", key);
        QCOMPARE(answer.data, bytes);
        QCOMPARE(answer.format, MapSource::imageFormat(bytes));
        QVERIFY(capture.lines().isEmpty());
    } else if (expected == "null") {
        QCOMPARE(answer.format, QString("png"));
        QCOMPARE(answer.data, TilePackage::m_NullTileData);
        QVERIFY(capture.matching("Empty tile:").isEmpty());
    } else {
        QCOMPARE(answer.format, QString("png"));
        QCOMPARE(answer.data, TilePackage::m_ErrorTileData);
        QVERIFY(capture.contains(
            "default|warning|void TilePackageGeoTiledMapReply::tileReady() Unrecognized tile "
            "format: \"not \" 19"));
    }

    // With debug logging, an empty tile is named (without oversampling the null tile is the data read).
    if (expected == "null" && oversample) {
        // Drops the lines of the first fetch, so that the count of 1 below belongs to the second.
        // For tile 5/300/202 the expected line ends in "5 300 202".
        capture.clear();
        const Answer again = fetch(
            source.get(), parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), oversample, true);
        QCOMPARE(again.data, TilePackage::m_NullTileData);
        QCOMPARE(
            capture
                .matching(
                    "default|warning|void TilePackageGeoTiledMapReply::tileReady() Empty tile: \"Pallora\" 9 "
                    + parts.join(' '))
                .size(),
            1);
    }
}

// The rectangle is the part of the ancestor's 256 pixels that the tile covers. One level up it is
// 256 / 2 = 128 wide; row 5 is 2 * 2 + 1 and column 3 is 1 * 2 + 1, which gives the lower right
// quarter at 128, 128. Two levels up it is 64 wide; row 11 is 2 * 4 + 3 and column 7 is 1 * 4 + 3,
// so it starts at 3 * 64 = 192.
void TestTilePackageMapSource::oversampling_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QRect>("rectangle"); // what of the ancestor 16/2/1 the tile shows

    for (const char *form : { "city", "city.tpk" }) {
        const QByteArray tag(form);
        QTest::newRow(tag + ": one level up") << form << 17 << 5 << 3 << QRect(128, 128, 128, 128);
        QTest::newRow(tag + ": two levels up") << form << 18 << 11 << 7 << QRect(192, 192, 64, 64);
        QTest::newRow(tag + ": two levels up, even row and column")
            << form << 18 << 8 << 4 << QRect(0, 0, 64, 64);
        // Eight levels up the rectangle is one pixel; nine levels up it has halved to none and is one pixel.
        QTest::newRow(tag + ": eight levels up")
            << form << 24 << 2 * 256 + 37 << 256 + 200 << QRect(200, 37, 1, 1);
        // Here 512 tiles share 256 pixels in each direction, so the offsets halve: 75 becomes 37
        // and 401 becomes 200, the same pixel as in the row for eight levels.
        QTest::newRow(tag + ": nine levels up")
            << form << 25 << 2 * 512 + 75 << 512 + 401 << QRect(200, 37, 1, 1);
    }
}

void TestTilePackageMapSource::oversampling()
{
    QFETCH(QString, form);
    QFETCH(int, level);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QRect, rectangle);

    const auto source = makeSource(m_fixtures.package(form));
    TilePackage &package = source->m_Package;
    const QByteArray bytes = TilePackageGeoTiledMapReply::oversampledTile(package, level, row, column);
    QVERIFY(bytes.startsWith("\x89PNG"));
    const QImage image = QImage::fromData(bytes, "PNG");
    QCOMPARE(image.size(), QSize(256, 256));

    // The ancestor's pixel (x, y) is red x, green y: the tile's pixels walk through the rectangle.
    for (const QPoint &at : { QPoint(0, 0), QPoint(255, 255), QPoint(128, 64), QPoint(17, 230) }) {
        const QRgb pixel = image.pixel(at);
        // Takes the centre of the tile's pixel back into the ancestor. With a rectangle at 128 of
        // width 128, pixel 128 maps to 128 + 128.5 * 0.5 - 0.5 = 191.75. Pixel 0 maps to 127.75,
        // just outside, so the checks below clamp to the rectangle: neighbouring pixels of the
        // ancestor must not bleed in.
        const double x = rectangle.x() + (at.x() + 0.5) * rectangle.width() / 256.0 - 0.5;
        const double y = rectangle.y() + (at.y() + 0.5) * rectangle.height() / 256.0 - 0.5;
        // The difference of 2 leaves room for rounding in the scaling. QRect::right() is left +
        // width - 1, so a rectangle of one pixel at 200 clamps to 200 on both sides.
        QVERIFY2(qAbs(qRed(pixel) - qBound(double(rectangle.left()), x, double(rectangle.right()))) <= 2,
            qPrintable(QString("x %1 at %2,%3").arg(qRed(pixel)).arg(at.x()).arg(at.y())));
        QVERIFY2(qAbs(qGreen(pixel) - qBound(double(rectangle.top()), y, double(rectangle.bottom()))) <= 2,
            qPrintable(QString("y %1 at %2,%3").arg(qGreen(pixel)).arg(at.x()).arg(at.y())));
        QCOMPARE(qBlue(pixel), 128);
        QCOMPARE(qAlpha(pixel), 255);
    }

    // Through a reply: the same tile, cached.
    const Answer answer = fetch(source.get(), level, column, row);
    QVERIFY(answer.finishedOnce);
    QCOMPARE(answer.format, QString("png"));
    QCOMPARE(answer.data, bytes);
    QVERIFY(answer.cached);
}

// An empty log marks a refusal that has to stay quiet. Otherwise the text names the ancestor and
// not the tile asked for: level 6, row 406, column 600 halves to level 5, row 203, column 300, the
// position that gives the error tile in replies_data().
void TestTilePackageMapSource::notOversampled_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("log");

    QTest::newRow("lowest level") << "city" << 0 << 0 << 0 << QString();
    QTest::newRow("no ancestor with data") << "city" << 6 << 9 << 9 << QString();
    QTest::newRow("ancestor not an image")
        << "city" << 6 << 406 << 600 << "Tile data load error: level: 5 col: 300 row: 203";
    QTest::newRow("tiles of 5000 pixels") << "bigtiles" << 17 << 5 << 3 << QString();
    // Decoded at four bytes a pixel, this ancestor would take 3.6 billion bytes, so it has to be
    // refused before its pixels are allocated.
    QTest::newRow("ancestor declaring 30000 x 30000 pixels")
        << "hugeancestor" << 17 << 5 << 3 << "Tile data load error: level: 16 col: 1 row: 2";
    QTest::newRow("no configuration") << "noconf" << 17 << 5 << 3 << QString();
}

void TestTilePackageMapSource::notOversampled()
{
    QFETCH(QString, form);
    QFETCH(int, level);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, log);

    const auto source = makeSource(m_fixtures.package(form));
    LogCapture capture;
    {
        // The braces end the limit before the log is compared and the reply is fetched, so it
        // covers the direct call alone.
        AllocationLimit limit(256);
        QVERIFY(
            TilePackageGeoTiledMapReply::oversampledTile(source->m_Package, level, row, column).isEmpty());
    }
    if (log.isEmpty()) {
        QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
    } else {
        QCOMPARE(capture.lines(),
            QStringList("default|warning|static QByteArray "
                        "TilePackageGeoTiledMapReply::oversampledTile(TilePackage&, "
                        "int, int, int) "
                + log));
    }

    TilePackage::initializeStaticTiles();
    // The reply takes x before y, so the column goes before the row here. A tile that cannot be
    // made from an ancestor is no error for it, even where a warning was logged: the null tile
    // stands in.
    const Answer answer = fetch(source.get(), level, column, row);
    QVERIFY(answer.finishedOnce);
    QCOMPARE(answer.error, QGeoTiledMapReply::NoError);
    QCOMPARE(answer.data, TilePackage::m_NullTileData);
}

// The reply is still waiting for its turn of the event loop when abort() is called. Aborting has
// to leave it unfinished and emit nothing, and the tile then arrives as usual, so a caller cannot
// count on abort() to stop the read.
void TestTilePackageMapSource::abortChangesNothing()
{
    const auto source = makeSource(m_fixtures.package("city.tpk"));
    TilePackageGeoTiledMapReply reply(source.get(), QGeoTileSpec("Pallora", 9, 5, 300, 200), true, false);
    QVERIFY(!reply.isFinished());
    QSignalSpy finished(&reply, &QGeoTiledMapReply::finished);
    QSignalSpy aborted(&reply, &QGeoTiledMapReply::aborted);
    reply.abort();
    QVERIFY(!reply.isFinished());
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply.mapImageData(), m_fixtures.tileBytes("city", "5/200/300"));
    QCOMPARE(aborted.count(), 0);
    QCOMPARE(reply.m_Source, source.get());
    QVERIFY(reply.m_Oversample);
    QVERIFY(!reply.m_Debug);
}

QTEST_MAIN(TestTilePackageMapSource)
#include "tst_tilepackagemapsource.moc"
