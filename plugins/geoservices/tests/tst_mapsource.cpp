#include "MapSource.h"
#include "NetworkMapSource.h"
#include "TilePackage.h"

#include "LogCapture.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtLocation/private/qgeocameracapabilities_p.h>
#include <QtLocation/private/qgeotilespec_p.h>

#include <algorithm>

namespace {

// The defaults stand for an unrestricted source: negative zoom levels become 0 and 19, and an
// invalid extent intersects everything. The source has no parent, so the caller owns it and the
// tests wrap it in a scoped pointer.
MapSource *makeSource(const QString &url, double minimum = -1, double maximum = -1,
    const QGeoRectangle &extent = QGeoRectangle(), const QString &copyrightImageUrl = QString())
{
    return new MapSource(QGeoMapType::StreetMap, "Streets", "Street map", true, false, 7, url, "Copyright",
        copyrightImageUrl, extent, minimum, maximum);
}

// Same properties as makeSource, with extent and zoom range left open, because the URL tests vary
// nothing but the address. The caller owns the result.
NetworkMapSource *makeNetworkSource(const QString &url)
{
    return new NetworkMapSource(QGeoMapType::StreetMap, "Streets", "Street map", true, false, 7, url,
        "Copyright", QString(), QGeoRectangle(), -1, -1);
}

// Only the name differs between two of these types, so a comparison of them can depend on nothing
// else.
QGeoMapType mapType(const QString &name)
{
    return QGeoMapType(
        QGeoMapType::StreetMap, name, QString(), false, false, 1, "Pallora", QGeoCameraCapabilities());
}

} // namespace

class TestMapSource : public QObject
{
    Q_OBJECT

private slots:
    void mapStyle_data();
    void mapStyle();
    void construction_data();
    void construction();
    void tileUrl_data();
    void tileUrl();
    void imageFormat_data();
    void imageFormat();
    void localSources_data();
    void localSources();
    void toLocalUrl_data();
    void toLocalUrl();
    void isWebMercator();
    void intersects_data();
    void intersects();
    void compareMapType();
    void copyrightImage_data();
    void copyrightImage();
    void copyrightImageNotLocal();
};

void TestMapSource::mapStyle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style");

    // Names are matched without regard to letter case, here and in the "CUSTOMMAP" row.
    QTest::newRow("name, other letter case") << "satellitemapday" << 2;
    QTest::newRow("first row") << "StreetMap" << 1;
    QTest::newRow("last row") << "CUSTOMMAP" << 100;
    QTest::newRow("cycle map") << "CycleMap" << 10;
    QTest::newRow("number") << "7" << 7;
    // A positive number is taken as it is even if no named style has it, while 0, -3 and 128 end
    // at 100, the same value as the custom map.
    QTest::newRow("number above the named styles") << "101" << 101;
    QTest::newRow("zero") << "0" << 100;
    QTest::newRow("negative") << "-3" << 100;
    QTest::newRow("unknown name") << "Roads" << 100;
    QTest::newRow("empty") << "" << 100;
    QTest::newRow("number beyond the style type") << "128" << 100;
    // Larger than 2147483647, so the conversion to a 32-bit int cannot succeed; the result is the
    // fallback and not a wrapped number.
    QTest::newRow("number beyond int") << "99999999999" << 100;
}

void TestMapSource::mapStyle()
{
    QFETCH(QString, name);
    QFETCH(int, style);
    QCOMPARE(int(MapSource::mapStyle(name)), style);
}

void TestMapSource::construction_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("expectedMinimum");
    QTest::addColumn<double>("expectedMaximum");
    QTest::addColumn<bool>("local");

    // A negative bound is replaced by its default, 0 below and 19 above. The bounds are handled
    // separately: -0.5 to 21.5 becomes 0 to 21.5.
    QTest::newRow("negative zoom levels: 0 to 19")
        << "https://h/MapServer" << -1.0 << -1.0 << 0.0 << 19.0 << false;
    QTest::newRow("zoom range kept") << "file:///sdcard/t.tpk" << 2.0 << 13.0 << 2.0 << 13.0 << true;
    QTest::newRow("fractions") << "/sdcard/t.tpk" << -0.5 << 21.5 << 0.0 << 21.5 << true;
    // Zero is not negative, so a maximum of 0 stays 0 and does not turn into 19.
    QTest::newRow("resource") << "qrc:/maps/t.tpk" << 0.0 << 0.0 << 0.0 << 0.0 << true;
}

void TestMapSource::construction()
{
    QFETCH(QString, url);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, expectedMinimum);
    QFETCH(double, expectedMaximum);
    QFETCH(bool, local);

    // QGeoRectangle takes the top left corner first, then the bottom right one: latitudes 40 to
    // 60, longitudes -10 to 10.
    const QGeoRectangle extent(QGeoCoordinate(60, -10), QGeoCoordinate(40, 10));
    QScopedPointer<MapSource> source(makeSource(url, minimum, maximum, extent, "qrc:/c.png"));
    QVERIFY(!source->m_Debug);
    QCOMPARE(source->m_Style, QGeoMapType::StreetMap);
    QCOMPARE(source->m_Name, QString("Streets"));
    QCOMPARE(source->m_Description, QString("Street map"));
    QVERIFY(source->m_Mobile);
    QVERIFY(!source->m_Night);
    QCOMPARE(source->m_MapId, 7);
    QCOMPARE(source->m_Url, url);
    QCOMPARE(source->m_CopyrightText, QString("Copyright"));
    QCOMPARE(source->m_CopyrightImageUrl, QString("qrc:/c.png"));
    QVERIFY(source->m_CopyrightImage.isNull());
    QCOMPARE(source->m_Extent, extent);
    QCOMPARE(source->m_MinimumZoomLevel, expectedMinimum);
    QCOMPARE(source->m_MaximumZoomLevel, expectedMaximum);
    QCOMPARE(source->m_Local, local);
    QVERIFY(!source->parent());
}

void TestMapSource::tileUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("urlTemplate");
    QTest::addColumn<bool>("hasToken");
    QTest::addColumn<QString>("expected");

    // An address without placeholders is treated as a service, and "/tile/%1/%3/%2" is appended.
    // The markers have fixed meanings: %1 zoom, %2 x, %3 y, %4 token. Since the row comes before
    // the column here, zoom 5, x 10, y 12 ends in 5/12/10.
    QTest::newRow("service URL: tile, level, row, column")
        << "https://tiles.example.org/rest/services/World/MapServer"
        << "abc"
        << "https://tiles.example.org/rest/services/World/MapServer/tile/%1/%3/%2" << false
        << "https://tiles.example.org/rest/services/World/MapServer/tile/5/12/10";
    QTest::newRow("template") << "https://t.example.org/${z}/${x}/${y}.png" << QString()
                              << "https://t.example.org/%1/%2/%3.png" << false
                              << "https://t.example.org/5/10/12.png";
    QTest::newRow("token") << "https://t.example.org/${z}/${y}/${x}?token=${token}"
                           << "abc"
                           << "https://t.example.org/%1/%3/%2?token=%4" << true
                           << "https://t.example.org/5/12/10?token=abc";
    // A missing token still replaces its marker, which leaves "token=" with nothing behind it.
    QTest::newRow("empty token") << "https://t.example.org/${z}/${y}/${x}?token=${token}" << QString()
                                 << "https://t.example.org/%1/%3/%2?token=%4" << true
                                 << "https://t.example.org/5/12/10?token=";
    // The token looks like both a marker and a placeholder. It has to be inserted without being
    // expanded again, and then percent-encoded: "%" becomes %25 and the braces %7B and %7D. A
    // chain of substitutions that scanned the token again would put a tile number into it.
    QTest::newRow("token holding a marker stays as given")
        << "https://t.example.org/${z}/${y}/${x}?token=${token}"
        << "x%1y${z}"
        << "https://t.example.org/%1/%3/%2?token=%4" << true
        << "https://t.example.org/5/12/10?token=x%251y$%7Bz%7D";
    // "%2F" and "%3A" begin just like the markers %2 and %3. Replacing those blindly would turn
    // "a%2Fb" into "a10Fb".
    QTest::newRow("escapes of the template stay")
        << "https://t.example.org/a%2Fb%3A/${z}/${x}/${y}" << QString()
        << "https://t.example.org/a%2Fb%3A/%1/%2/%3" << false << "https://t.example.org/a%2Fb%3A/5/10/12";
    // Both places get the same marker, so a single zoom value fills them.
    QTest::newRow("a placeholder twice")
        << "https://t.example.org/${z}/${x}/${y}?level=${z}" << QString()
        << "https://t.example.org/%1/%2/%3?level=%1" << false << "https://t.example.org/5/10/12?level=5";
    QTest::newRow("values land where named without the zoom")
        << "https://t.example.org/${x}/${y}" << QString() << "https://t.example.org/%2/%3" << false
        << "https://t.example.org/10/12";
    // An unknown placeholder stays in the template as text; its braces appear encoded once the
    // address is a QUrl.
    QTest::newRow("placeholders are case-sensitive")
        << "https://t.example.org/${Z}/${x}/${y}" << QString() << "https://t.example.org/${Z}/%2/%3" << false
        << "https://t.example.org/$%7BZ%7D/10/12";
}

void TestMapSource::tileUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, token);
    QFETCH(QString, urlTemplate);
    QFETCH(bool, hasToken);
    QFETCH(QString, expected);

    QScopedPointer<NetworkMapSource> source(makeNetworkSource(url));
    QCOMPARE(source->m_Url, url);
    QCOMPARE(source->m_UrlTemplate, urlTemplate);
    QCOMPARE(source->m_HasToken, hasToken);
    QVERIFY(!source->m_Local);
    // The arguments after the plugin name are map id 7, zoom 5, x 10 and y 12. The three tile
    // values differ, so a swapped row and column shows in the result.
    const QUrl tile = source->url(QGeoTileSpec("Pallora", 7, 5, 10, 12), token);
    QVERIFY(tile.isValid());
    QCOMPARE(tile.toString(), expected);
}

void TestMapSource::imageFormat_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("format");

    // The full signature is 8 bytes long; it is enough alone, and one byte less gives no format.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QTest::newRow("PNG") << png + "rest"
                         << "png";
    QTest::newRow("PNG signature alone") << png << "png";
    QTest::newRow("7 bytes of the PNG signature") << png.left(7) << QString();
    // The length is given because the data holds a zero byte: without it the array would end after
    // four bytes.
    QTest::newRow("JPEG") << QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10) << "jpg";
    QTest::newRow("GIF89a") << QByteArray("GIF89a\x01\x00") << "gif";
    QTest::newRow("GIF87a") << QByteArray("GIF87a") << "gif";
    // The three letters alone are not accepted, the version has to follow.
    QTest::newRow("GIF without version") << QByteArray("GIF") << QString();
    QTest::newRow("text") << QByteArray("hello") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestMapSource::imageFormat()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, format);
    QCOMPARE(MapSource::imageFormat(data), format);
}

void TestMapSource::localSources_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("resource");
    QTest::addColumn<QString>("path");

    // A resource URL turns into the ":/" form that QFile understands, not into a path of the file
    // system.
    QTest::newRow("resource") << "qrc:/x/y.png" << true << true << ":/x/y.png";
    // QUrl lower-cases the scheme, but the overload taking a string must give the same answer for
    // capitals.
    QTest::newRow("resource, capitals") << "QRC:/x/y.png" << true << true << ":/x/y.png";
    QTest::newRow("file URL") << "file:///sdcard/t.tpk" << true << false << "/sdcard/t.tpk";
    QTest::newRow("path") << "/sdcard/t.tpk" << true << false << "/sdcard/t.tpk";
    // Text without a scheme is parsed as a URL too, so %20 reaches the file system as a blank.
    QTest::newRow("path, decoded") << "/sdcard/my%20maps/t.tpk" << true << false << "/sdcard/my maps/t.tpk";
    // No scheme counts as local, and the path stays relative.
    QTest::newRow("relative path") << "maps/t.tpk" << true << false << "maps/t.tpk";
    QTest::newRow("https") << "https://h/t.tpk" << false << false << QString();
    QTest::newRow("other scheme") << "content://media/t.tpk" << false << false << QString();
}

void TestMapSource::localSources()
{
    QFETCH(QString, url);
    QFETCH(bool, local);
    QFETCH(bool, resource);
    QFETCH(QString, path);

    // The string and the QUrl overload must agree on each row.
    QCOMPARE(MapSource::isLocalSource(url), local);
    QCOMPARE(MapSource::isLocalSource(QUrl(url)), local);
    QCOMPARE(MapSource::isResourceUrl(QUrl(url)), resource);
    // Captured from here on, so the line count below belongs to toLocalFile alone.
    LogCapture capture;
    const QString localFile = MapSource::toLocalFile(QUrl(url));
    QCOMPARE(localFile, path);
    // A null string marks an address that is not local. QCOMPARE of the paths would not notice an
    // empty one in its place, since QString treats both as equal.
    QCOMPARE(localFile.isNull(), !local);
    if (local) {
        QVERIFY(capture.lines().isEmpty());
    } else {
        QCOMPARE(capture.lines().size(), 1);
        // The expected line consists of category, severity and message, and the message starts
        // with the function's signature. Changing that signature therefore changes this text.
        QCOMPARE(capture.lines().constFirst(),
            "default|warning|static QString MapSource::toLocalFile(const QUrl&) Not a local url \""
                + QUrl(url).scheme() + "\" QUrl(\"" + url + "\")");
    }
}

void TestMapSource::toLocalUrl_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    QTest::newRow("native path") << "/sdcard/t.tpk"
                                 << "file:///sdcard/t.tpk";
    // QUrl::toString shows the blank decoded, which is why no %20 is expected.
    QTest::newRow("native path with a blank") << "/sdcard/my maps/t.tpk"
                                              << "file:///sdcard/my maps/t.tpk";
    // The result has an empty host, hence three slashes. This spelling differs from "qrc:/a/b.png"
    // but must still count as local, which the test checks with isLocalSource.
    QTest::newRow("resource path") << ":/a/b.png"
                                   << "qrc:///a/b.png";
}

void TestMapSource::toLocalUrl()
{
    QFETCH(QString, path);
    QFETCH(QString, url);
    const QUrl local = MapSource::toLocalUrl(path);
    QCOMPARE(local.toString(), url);
    QVERIFY(MapSource::isLocalSource(local));
}

void TestMapSource::isWebMercator()
{
    // These three ids name the same spherical projection. Among the refused ones are 4326, plain
    // latitude and longitude, and 3395, a Mercator projection on the ellipsoid: being some
    // Mercator is not enough.
    for (int wkid : { 3857, 102100, 102113 })
        QVERIFY(MapSource::isWebMercator(wkid));
    for (int wkid : { 4326, 0, -1, 102110, 3395 })
        QVERIFY(!MapSource::isWebMercator(wkid));
}

void TestMapSource::intersects_data()
{
    QTest::addColumn<QGeoRectangle>("extent");
    QTest::addColumn<QGeoRectangle>("rectangle");
    QTest::addColumn<bool>("expected");

    const QGeoRectangle europe(QGeoCoordinate(60, -10), QGeoCoordinate(40, 20));
    const QGeoRectangle inside(QGeoCoordinate(52, 0), QGeoCoordinate(50, 2));
    // Shares the latitudes 40 to 50 with the first rectangle, so the longitudes alone keep the two
    // apart.
    const QGeoRectangle america(QGeoCoordinate(50, -120), QGeoCoordinate(30, -80));
    const QGeoRectangle point(QGeoCoordinate(0, 0), QGeoCoordinate(0, 0));

    QTest::newRow("no extent, any rectangle") << QGeoRectangle() << america << true;
    QTest::newRow("no extent, invalid rectangle") << QGeoRectangle() << QGeoRectangle() << true;
    // The point is a valid rectangle without width and height. It must not restrict the source, or
    // nothing would ever match it.
    QTest::newRow("empty extent counts as none") << point << america << true;
    QTest::newRow("overlapping") << europe << inside << true;
    QTest::newRow("disjoint") << europe << america << false;
    QTest::newRow("invalid rectangle") << europe << QGeoRectangle() << true;
    // Lies at longitude -100, far outside the extent, so true comes from the rule for empty
    // rectangles and not from geometry.
    QTest::newRow("empty rectangle") << europe
                                     << QGeoRectangle(QGeoCoordinate(0, -100), QGeoCoordinate(0, -100))
                                     << true;
}

void TestMapSource::intersects()
{
    QFETCH(QGeoRectangle, extent);
    QFETCH(QGeoRectangle, rectangle);
    QFETCH(bool, expected);
    QScopedPointer<MapSource> source(makeSource("https://h/MapServer", -1, -1, extent));
    QCOMPARE(source->intersects(rectangle), expected);
}

void TestMapSource::compareMapType()
{
    // By character code "B" (0x42) sorts before "a" (0x61), so this order holds only if letter
    // case is ignored.
    QVERIFY(MapSource::compareMapType(mapType("alpha"), mapType("Beta")));
    QVERIFY(!MapSource::compareMapType(mapType("Beta"), mapType("alpha")));
    // Names that differ in case alone are equivalent, so neither is less than the other. std::sort
    // needs such a strict ordering.
    QVERIFY(!MapSource::compareMapType(mapType("Same"), mapType("same")));

    QList<QGeoMapType> types { mapType("Streets"), mapType("aerial"), mapType("Zoo"), mapType("Ärger"),
        mapType("b") };
    std::sort(types.begin(), types.end(), &MapSource::compareMapType);
    QStringList names;
    for (const QGeoMapType &type : qAsConst(types))
        names.append(type.name());
    // Lower-cased names by UTF-16 code units: "ä" (U+00E4) after the ASCII letters.
    QCOMPARE(names, QStringList({ "aerial", "b", "Streets", "Zoo", "Ärger" }));
}

// The rows carry a kind in place of an address, because the path of the temporary directory exists
// only once the test runs.
void TestMapSource::copyrightImage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("path") << "path";
    QTest::newRow("file URL") << "file";
    QTest::newRow("resource URL") << "qrc";
    QTest::newRow("resource URL with an empty host") << "qrc3";
}

void TestMapSource::copyrightImage()
{
    QFETCH(QString, kind);

    TilePackage::initializeStaticTiles(); // registers the provider's resources
    QTemporaryDir dir;
    // 20 by 10 pixels, so that the file cannot be mistaken for the 256 by 256 resource image.
    QImage logo(20, 10, QImage::Format_ARGB32);
    logo.fill(qRgb(10, 200, 30));
    QVERIFY(logo.save(dir.filePath("logo.png")));

    QString url = dir.filePath("logo.png");
    QSize expected(20, 10);
    if (kind == "file")
        url = QUrl::fromLocalFile(url).toString();
    if (kind == "qrc" || kind == "qrc3") {
        // Both spellings of the resource address must load: the short one and the one with three
        // slashes that toLocalUrl produces.
        url = kind == "qrc" ? "qrc:/Terrik/ErrorTile.png"
                            : MapSource::toLocalUrl(":/Terrik/ErrorTile.png").toString();
        expected = QSize(256, 256);
    }
    QScopedPointer<MapSource> source(makeSource("https://h/MapServer", -1, -1, QGeoRectangle(), url));
    QImage &image = source->copyrightImage();
    QCOMPARE(image.size(), expected);
    // The caller gets a reference to the source's own image, not a copy, so it is valid no longer
    // than the source.
    QVERIFY(&image == &source->m_CopyrightImage);
    if (kind == "path" || kind == "file")
        QCOMPARE(image.pixel(3, 3), qRgb(10, 200, 30));

    // Loaded once: the file going away changes nothing.
    QFile::remove(dir.filePath("logo.png"));
    // For the path and file rows this second call can succeed only from the stored image, as the
    // file is deleted.
    QCOMPARE(source->copyrightImage().size(), expected);
}

// A remote image address is not fetched: the result is a null image and a warning. As a null image
// does not count as loaded, the next call tries again.
void TestMapSource::copyrightImageNotLocal()
{
    QScopedPointer<MapSource> source(
        makeSource("https://h/MapServer", -1, -1, QGeoRectangle(), "https://h/logo.png"));
    LogCapture capture;
    QVERIFY(source->copyrightImage().isNull());
    QVERIFY(source->copyrightImage().isNull());
    // Tried again on each call.
    QCOMPARE(capture.matching("Not a local url").size(), 2);

    // Without an image address there is nothing to try, so no warning may appear. The capture is
    // cleared first, otherwise the two earlier lines would count.
    QScopedPointer<MapSource> none(makeSource("https://h/MapServer"));
    capture.clear();
    QVERIFY(none->copyrightImage().isNull());
    QVERIFY(capture.lines().isEmpty());
}

// Runs with a core application and no window system, which is enough for QImage.
QTEST_GUILESS_MAIN(TestMapSource)
#include "tst_mapsource.moc"
