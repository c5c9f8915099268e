/*
 * Tests vector tiles from the bytes up to drawn pixels. Good tiles come from ogr2ogr through the
 * fixture and are read from disk, from a local server or from an MBTiles file; malformed ones are
 * put together from small protobuf writers. Layers are loaded through the core or through QML,
 * drawn once as a picture of the whole world, and compared at pixels computed from longitude and
 * latitude. The setup step has to build the fixture before it starts the server, which serves the
 * fixture's directory.
 */
#include "ErrorImpl.h"
#include "ItemResourceCacheImpl.h"
#include "MapServiceServer.h"
#include "PointImpl.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlItemResourceCache.h"
#include "QmlLayer.h"
#include "QmlTerrikVectorTiledLayer.h"
#include "QmlVectorTileCache.h"
#include "QmlVectorTileSourceInfo.h"
#include "QmlVectorTileStyle.h"
#include "TerrikVectorTiledLayerImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestQml.h"
#include "VectorTile.h"
#include "VectorTileCacheImpl.h"
#include "VectorTileDrawStyle.h"
#include "VectorTileFixture.h"
#include "VectorTileSourceInfoImpl.h"
#include "VectorTileStyleImpl.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace QGVImpl;
using LoadStatus = QmlEnums::LoadStatus;

namespace {

// The protobuf pieces malformed tiles are made of.
QByteArray varint(quint64 value)
{
    // Seven bits go into each byte, lowest first, and the high bit is set while more follow: 300
    // becomes ac 02.
    QByteArray bytes;
    // The body runs once before the test, so that 0 is written as one zero byte and not as
    // nothing.
    do {
        uchar byte = value & 0x7f;
        value >>= 7;
        if (value)
            byte |= 0x80;
        bytes.append(char(byte));
    } while (value);
    return bytes;
}

// Writes a length-delimited field: the key is the number shifted by three with wire type 2, then
// come the payload's size and the payload. Field 1 holding "l" becomes 0a 01 6c.
QByteArray field(int number, const QByteArray &payload)
{
    return varint(quint64(number) << 3 | 2) + varint(quint64(payload.size())) + payload;
}

// Writes a varint field, whose wire type 0 leaves the low three bits of the key clear. Field 15
// with value 2 becomes 78 02.
QByteArray number(int fieldNumber, quint64 value)
{
    return varint(quint64(fieldNumber) << 3) + varint(value);
}

// Just the joined values. The key and the total length come from field, which the caller wraps
// around this.
QByteArray packed(const QList<quint32> &values)
{
    QByteArray bytes;
    for (quint32 value : values)
        bytes += varint(value);
    return bytes;
}

// Maps signed to unsigned so that small negative numbers stay short: 0, -1, 1, -10 and 10 become
// 0, 1, 2, 19 and 20. The right shift gives all ones for a negative value, which flips the bits.
quint32 zigzag(int value)
{
    // Shifted unsigned: a negative value shifted left is undefined.
    return (quint32(value) << 1) ^ quint32(value >> 31);
}

// A tile of one layer "l" (keys "k", values "v") holding one feature of the type, geometry and tags.
QByteArray tileOf(int type, const QList<quint32> &geometry, const QList<quint32> &tags = {},
    const QByteArray &layerExtra = QByteArray())
{
    // In a feature, field 3 is the type, 4 the geometry and 2 the tags. Empty tags are left out as
    // a field, which is valid; bad tags must be passed explicitly.
    const QByteArray feature = number(3, quint64(type)) + field(4, packed(geometry))
        + (tags.isEmpty() ? QByteArray() : field(2, packed(tags)));
    // In a layer, field 15 is the version, 1 the name, 2 a feature, 3 a key and 4 a value. With
    // one key and one value, the tags 0, 0 are the one valid pair. What layerExtra holds is
    // appended inside the layer, before its length is computed.
    const QByteArray layer = number(15, 2) + field(1, "l") + field(2, feature) + field(3, "k")
        + field(4, field(1, "v")) + layerExtra;
    return field(3, layer);
}

// gzip's own compression, so that the inflater is checked against another writer.
QByteArray gzip(const QByteArray &bytes)
{
    QProcess process;
    process.start(QStringLiteral("gzip"), { QStringLiteral("-c"), QStringLiteral("-9") });
    process.write(bytes);
    // Ends gzip's input. Without it gzip would wait for more until the time runs out.
    process.closeWriteChannel();
    // Also moves the pending input and output, as no event loop runs here. If gzip cannot be
    // started the result is empty.
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// An unreadable file gives an empty array, so callers check for that before they parse.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads a core object and waits up to 20 seconds. True covers failure as well as success, so the
// caller must look at the status or the error text.
bool loadedOrFailed(LoadableImpl *loadable)
{
    loadable->load();
    return QTest::qWaitFor(
        [loadable] {
            return loadable->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded
                || loadable->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad;
        },
        20000);
}

// Empty without an error. Tests compare this with an empty string after a load, so that a failure
// prints the reason and not just a wrong status.
QString coreLoadErrorText(const LoadableImpl *loadable)
{
    return loadable->loadError() ? loadable->loadError()->message() : QString();
}

// The whole world at level 0 of the fixture's tiling: one 512-pixel tile.
ViewState worldView()
{
    ViewState view;
    view.center = QPointF(0, 0);
    // Map units per pixel: the world is twice Half wide and is spread over 512 pixels.
    view.resolution = 2 * VectorTileFixture::Half / 512;
    view.pixelSize = QSize(512, 512);
    return view;
}

// What the layer draws of the view once the tiles it asks for have come.
QImage drawnWorld(TerrikVectorTiledLayerImpl &layer)
{
    const ViewState view = worldView();
    // Set up before the first request for a picture, since that is the call that asks for the
    // tiles.
    QSignalSpy drawn(&layer, &LayerImpl::drawingChanged);
    auto picture = layer.picture(view);
    // A null image stands for either no picture at all or no drawing change within ten seconds;
    // callers test for it before they read pixels.
    if (!picture || !drawn.wait(10000))
        return QImage();
    // Taken again because the first picture was made before the tiles had come.
    picture = layer.picture(view);
    QImage image(view.pixelSize, QImage::Format_ARGB32);
    // White marks what the layer left undrawn; serviceLayer relies on it at latitude 60.
    image.fill(Qt::white);
    QPainter painter(&image);
    picture->paint(painter, view);
    return image;
}

// The fixture's features in the drawn world: the square's middle, a point on the line, the point.
QPoint pixelOf(double lon, double lat)
{
    // Goes from degrees to Mercator map units and on to pixels of the world view. Longitude 0,
    // latitude 0 is the middle at 256, 256, and longitude 60 lies 60/360 of 512 pixels further
    // right, at 341.
    const QPointF map = VectorTileFixture::mercator(lon, lat);
    const ViewState view = worldView();
    return view.toPixels(map.x(), map.y()).toPoint();
}

// Compares red, green and blue separately and ignores alpha. A difference of 39 passes and 40 does
// not.
bool near(QRgb colour, QRgb wanted)
{
    return qAbs(qRed(colour) - qRed(wanted)) < 40 && qAbs(qGreen(colour) - qGreen(wanted)) < 40
        && qAbs(qBlue(colour) - qBlue(wanted)) < 40;
}

} // namespace

// Vector tiles: the MVT reader against tiles GDAL wrote, its refusals, the style reader, and the vector tiled
// layer from a local service and from a vector tile cache, as the core draws it and as QML sees it.
class tst_VectorTiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void readsGdalTiles_data();
    void readsGdalTiles();
    void refusesBadTiles_data();
    void refusesBadTiles();
    void readsStyles_data();
    void readsStyles();
    void serviceLayer();
    void serviceLayerFailures_data();
    void serviceLayerFailures();
    void cacheLayer();
    void registration_data();
    void registration();
    void declaredCaches();
    void fixedAfterLoad();
    void factory();

private:
    // The test class keeps ownership, and the pointer is valid until cleanup. It is null when the
    // source does not compile.
    QObject *make(const QByteArray &source);

    // Declared first and so destroyed last, after the objects, the engine and the server that
    // reads its files.
    VectorTileFixture m_fixture;
    std::unique_ptr<MapServiceServer> m_server;
    std::unique_ptr<QQmlEngine> m_engine;
    std::vector<std::unique_ptr<QObject>> m_objects;
};

// Skipping or failing here keeps the test functions from running, so none of them checks for the
// tools or the fixture again.
void tst_VectorTiles::initTestCase()
{
    if (!VectorTileFixture::available())
        QSKIP("ogr2ogr (gdal-bin) is needed to write the tiles");
    QString error;
    QVERIFY2(m_fixture.make(&error), qPrintable(error));
    m_server = std::make_unique<MapServiceServer>(
        QStringLiteral("vectortile_server.py"), QStringList { m_fixture.root() });
    QVERIFY(m_server->start());
    m_engine = TestQml::newEngine();
}

void tst_VectorTiles::cleanup()
{
    // The objects go before the hooks are reset, so none of them outlives the settings its test
    // made.
    m_objects.clear();
    TestHooks::reset();
}

QObject *tst_VectorTiles::make(const QByteArray &source)
{
    QString errors;
    QObject *object = TestQml::create(*m_engine, source, &errors);
    if (!object)
        qWarning().noquote() << errors;
    m_objects.emplace_back(object);
    return object;
}

// Both services hold the same three features; they differ in whether the tile files are
// compressed.
void tst_VectorTiles::readsGdalTiles_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("compressed");
    QTest::newRow("gzip") << QStringLiteral("vt") << true;
    QTest::newRow("plain") << QStringLiteral("plain") << false;
}

void tst_VectorTiles::readsGdalTiles()
{
    QFETCH(QString, service);
    QFETCH(bool, compressed);
    const QByteArray bytes = readFile(m_fixture.root(service) + QStringLiteral("/0/0/0.pbf"));
    QVERIFY(!bytes.isEmpty());
    // Every gzip stream starts with these two bytes. The check is on the fixture: it proves that
    // each row takes the path its name says.
    QCOMPARE(bytes.startsWith("\x1f\x8b"), compressed);
    VectorTile tile;
    QString error;
    QVERIFY2(VectorTile::read(bytes, &tile, &error), qPrintable(error));
    QCOMPARE(tile.layers.size(), 1);
    const VectorTile::Layer &layer = tile.layers.first();
    QCOMPARE(layer.name, QStringLiteral("places"));
    QCOMPARE(layer.features.size(), 3);

    // Tile 0/0/0 is the world: a tile unit is the world's width over the extent.
    const double unit = 2 * VectorTileFixture::Half / layer.extent;
    // Holds pointers into the tile's own features, so the loop has to go by reference and the tile
    // must stay unchanged while they are used.
    QHash<QString, const VectorTile::Feature *> byName;
    for (const auto &feature : layer.features) {
        const QVariantMap attributes = layer.attributes(feature);
        byName.insert(attributes.value(QStringLiteral("name")).toString(), &feature);
        // Part ends are running end positions in the point list, so the last one must equal the
        // number of points.
        QCOMPARE(feature.partEnds.last(), feature.points.size());
    }
    // Tile y grows downwards from the north edge while map y grows upwards, hence the subtraction:
    // the point 0, 0 maps to the world's north-west corner.
    const auto toMap = [unit](const QPoint &point) {
        return QPointF(
            -VectorTileFixture::Half + point.x() * unit, VectorTileFixture::Half - point.y() * unit);
    };
    const auto *square = byName.value(QStringLiteral("square"));
    QVERIFY(square);
    QCOMPARE(square->type, VectorTile::GeometryType::Polygon);
    QCOMPARE(layer.attributes(*square).value(QStringLiteral("rank")).toInt(), 1);
    QRectF bounds;
    // A rectangle without any size counts as null and is ignored by the union, so each point gets
    // a tiny one.
    for (const QPoint &point : square->points)
        bounds |= QRectF(toMap(point), QSizeF(0.001, 0.001));
    const QPointF corner = VectorTileFixture::mercator(20, 20);
    // The square reaches from -20 to 20 degrees both ways. Map y grows upwards, so the rectangle's
    // bottom, its largest y, is the north edge, and left and top are the negative corner. Two tile
    // units are allowed for rounding to the tile's grid.
    QVERIFY2(qAbs(bounds.right() - corner.x()) < 2 * unit && qAbs(bounds.bottom() - corner.y()) < 2 * unit
            && qAbs(bounds.left() + corner.x()) < 2 * unit && qAbs(bounds.top() + corner.y()) < 2 * unit,
        qPrintable(QStringLiteral("%1 %2 %3 %4")
                       .arg(bounds.left())
                       .arg(bounds.top())
                       .arg(bounds.right())
                       .arg(bounds.bottom())));

    const auto *road = byName.value(QStringLiteral("road"));
    QVERIFY(road);
    QCOMPARE(road->type, VectorTile::GeometryType::LineString);
    // One line in one part. Its last point is at longitude 80, again within two tile units.
    QCOMPARE(road->partEnds.size(), 1);
    QVERIFY(qAbs(toMap(road->points.last()).x() - VectorTileFixture::mercator(80, 0).x()) < 2 * unit);

    const auto *well = byName.value(QStringLiteral("well"));
    QVERIFY(well);
    QCOMPARE(well->type, VectorTile::GeometryType::Point);
    QCOMPARE(well->points.size(), 1);
    QVERIFY(qAbs(toMap(well->points.first()).x() - VectorTileFixture::mercator(-60, 0).x()) < 2 * unit);
}

void tst_VectorTiles::refusesBadTiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Geometry numbers are commands, count shifted by three plus the command, followed by zigzag
    // steps. 9 is one MoveTo, to 0, 0; 26 is three LineTo, by 10, 0 then 0, 10 then -10, 0; 15
    // closes the ring.
    const QList<quint32> square { 9, zigzag(0), zigzag(0), 26, zigzag(10), 0, 0, zigzag(10), zigzag(-10), 0,
        15 };
    const QByteArray good = tileOf(3, square, { 0, 0 });
    // The lengths at the front still promise the three missing bytes.
    QTest::newRow("cut short") << good.left(good.size() - 3) << QStringLiteral("truncated");
    // After the key come ten bytes that each announce another one. Ten is the most a 64-bit varint
    // can take, so the length never ends.
    QTest::newRow("varint without end")
        << QByteArray("\x1a\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 11) << QStringLiteral("truncated");
    // The low three bits are 3, the start of a group, a wire type the reader does not take.
    QTest::newRow("group") << QByteArray("\x1b", 1) << QStringLiteral("truncated or malformed");
    QTest::newRow("LineTo first") << tileOf(2, { 10, 2, 2 }) << QStringLiteral("LineTo without a part");
    // 12 is 1 shifted by three plus 4. The MoveTo before it is valid, so the refusal is about the
    // command alone.
    QTest::newRow("unknown command") << tileOf(2, { 9, 0, 0, 12, 2, 2 })
                                     << QStringLiteral("unknown geometry command 4");
    // The command announces 1000 points, which need 2000 numbers, but two follow. The count has to
    // be checked against what is there.
    QTest::newRow("count past the numbers")
        << tileOf(1, { (1000u << 3) | 1, 2, 2 }) << QStringLiteral("more numbers than there are");
    QTest::newRow("ClosePath in a line")
        << tileOf(2, { 9, 0, 0, 10, 2, 2, 15 }) << QStringLiteral("ClosePath");
    // 17 is two MoveTo. Each step decodes to 2147483647, which fits by itself, but their sum of
    // 4294967294 does not fit a signed 32-bit coordinate.
    QTest::newRow("coordinate past 32 bits")
        << tileOf(1, { 17, 0xfffffffe, 0, 0xfffffffe, 0 }) << QStringLiteral("beyond 32 bits");
    QTest::newRow("odd tags") << tileOf(3, square, { 0 }) << QStringLiteral("tags that name no key");
    // Key 0 exists, but value 1 is past the single value in the layer.
    QTest::newRow("tag past the values")
        << tileOf(3, square, { 0, 1 }) << QStringLiteral("tags that name no key");
    // Field 5 is the extent. Readers divide by it to scale coordinates, as the unit in
    // readsGdalTiles does, so 0 cannot be accepted.
    QTest::newRow("extent 0") << tileOf(3, square, {}, number(5, 0)) << QStringLiteral("extent of 0");
    QTest::newRow("no name") << field(3, number(15, 2)) << QStringLiteral("has no name");
    // Starts like gzip, so it goes to the inflater and not to the protobuf reader. The length is
    // given because of the zero byte inside.
    QTest::newRow("corrupt gzip") << QByteArray("\x1f\x8b\x08\x00garbage", 11) << QStringLiteral("gzip data");
    QTest::newRow("gzip cut short") << gzip(good).left(20) << QStringLiteral("gzip");
    // One byte over the limit once inflated, yet small while compressed, so the limit has to be
    // applied to the output.
    QTest::newRow("gzip bomb") << gzip(QByteArray(VectorTile::MaximumBytes + 1, '\0'))
                               << QStringLiteral("inflates to more than");
}

void tst_VectorTiles::refusesBadTiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    VectorTile tile;
    QString error;
    QVERIFY(!VectorTile::read(bytes, &tile, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A refused tile hands out no layers, not even those read before the error.
    QVERIFY(tile.layers.isEmpty());
}

void tst_VectorTiles::readsStyles_data()
{
    QTest::addColumn<QByteArray>("json");
    // Empty for a style that has to be readable; otherwise a part of the error message.
    QTest::addColumn<QString>("reason");
    QTest::newRow("fixture") << VectorTileFixture::style() << QString();
    QTest::newRow("defaults") << QByteArray(R"({"layers": [{"type": "line"}]})") << QString();
    QTest::newRow("no json") << QByteArray("{layers") << QStringLiteral("no JSON");
    QTest::newRow("array") << QByteArray("[]") << QStringLiteral("no JSON object");
    QTest::newRow("no layers") << QByteArray(R"({"version": 8})") << QStringLiteral("no \"layers\" array");
    QTest::newRow("entry no object") << QByteArray(R"({"layers": [3]})") << QStringLiteral("entry 0");
    // Entries are counted from 0, so the second one is at fault. The valid first entry does not
    // save the style.
    QTest::newRow("unknown type") << QByteArray(R"({"layers": [{"type": "fill"}, {"type": "symbol"}]})")
                                  << QStringLiteral("entry 1 has the unknown type \"symbol\"");
    QTest::newRow("bad colour") << QByteArray(R"({"layers": [{"type": "fill", "color": "#12"}]})")
                                << QStringLiteral("\"color\" of entry 0");
    QTest::newRow("negative width") << QByteArray(R"({"layers": [{"type": "line", "width": -1}]})")
                                    << QStringLiteral("\"width\" of entry 0");
    // A number written as text is refused and not converted.
    QTest::newRow("radius text") << QByteArray(R"({"layers": [{"type": "circle", "radius": "5"}]})")
                                 << QStringLiteral("\"radius\" of entry 0");
    QTest::newRow("source layer number") << QByteArray(R"({"layers": [{"type": "fill", "sourceLayer": 1}]})")
                                         << QStringLiteral("\"sourceLayer\" of entry 0");
}

void tst_VectorTiles::readsStyles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    VectorTileDrawStyle style;
    QString error;
    const bool read = VectorTileDrawStyle::read(json, &style, &error);
    // The reason column decides both ways: a row without a reason must be read, and a row with one
    // must fail.
    QCOMPARE(read, reason.isEmpty());
    if (!read) {
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(style.entries.isEmpty());
        return;
    }
    // The tag is a plain C string; the Latin-1 wrapper makes this compare the text and not the
    // pointers.
    if (QTest::currentDataTag() == QLatin1String("defaults")) {
        QCOMPARE(style.entries.size(), 1);
        QCOMPARE(style.entries.first().color, QColor(Qt::black));
        QCOMPARE(style.entries.first().width, 1.0);
        // An entry without a source layer applies to any layer name, unlike entry 3 of the
        // fixture's style below, which is for another layer than "places".
        QVERIFY(style.entries.first().appliesTo(QStringLiteral("anything")));
        return;
    }
    QCOMPARE(style.version, QStringLiteral("8"));
    QCOMPARE(style.entries.size(), 4);
    QCOMPARE(style.entries.at(1).type, VectorTileDrawStyle::Type::Line);
    QCOMPARE(style.entries.at(1).width, 4.0);
    QCOMPARE(style.entries.at(2).radius, 6.0);
    QCOMPARE(style.entries.at(2).color.rgb(), VectorTileFixture::Circle);
    QVERIFY(!style.entries.at(3).appliesTo(QStringLiteral("places")));
}

// Loads from the local server, draws the world and counts requests. The load has to bring the
// source info and the style too, since both are read straight afterwards.
void tst_VectorTiles::serviceLayer()
{
    TerrikVectorTiledLayerImpl layer;
    layer.setUrl(m_server->url(QStringLiteral("/vt")));
    QVERIFY(loadedOrFailed(&layer));
    QCOMPARE(coreLoadErrorText(&layer), QString());
    QCOMPARE(layer.name(), QStringLiteral("Places"));
    QVERIFY(layer.sourceInfo());
    QCOMPARE(layer.sourceInfo()->name(), QStringLiteral("Places"));
    QCOMPARE(layer.sourceInfo()->defaultStyleUrl(), m_server->url(QStringLiteral("/vt/style.json")));
    QCOMPARE(layer.sourceInfo()->levelsOfDetail().size(), 3);
    QVERIFY(layer.sourceInfo()->origin());
    // The tiling starts at the world's left edge, half its width west of 0.
    QCOMPARE(layer.sourceInfo()->origin()->x(), -VectorTileFixture::Half);
    QVERIFY(layer.style());
    QCOMPARE(layer.style()->url(), m_server->url(QStringLiteral("/vt/style.json")));
    QCOMPARE(layer.style()->version(), QStringLiteral("8"));

    const QImage image = drawnWorld(layer);
    QVERIFY(!image.isNull());
    // The square in the style's fill (the "absent" layer's red entry draws nothing), the line and the point.
    QCOMPARE(image.pixel(pixelOf(0, 0)), VectorTileFixture::Fill);
    QVERIFY(near(image.pixel(pixelOf(60, 0)), VectorTileFixture::Line));
    QVERIFY(near(image.pixel(pixelOf(-60, 0)), VectorTileFixture::Circle));
    QCOMPARE(image.pixel(pixelOf(0, 60)), qRgb(255, 255, 255));
    // One request, although drawnWorld asked for the picture twice. The server is shared by the
    // tests, so one that drew this tile earlier could raise the count.
    QCOMPARE(m_server->records(QStringLiteral("/vt/tiles/0/0/0.pbf")).size(), 1);
    // A tile held is not asked for again.
    layer.picture(worldView());
    // Delivers calls that are queued by now, so that a second request made that way is not missed.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_server->records(QStringLiteral("/vt/tiles/0/0/0.pbf")).size(), 1);

    // Without a style the layer draws the plain one: a grey square.
    TerrikVectorTiledLayerImpl plain;
    plain.setUrl(m_server->url(QStringLiteral("/plain")));
    QVERIFY(loadedOrFailed(&plain));
    QCOMPARE(coreLoadErrorText(&plain), QString());
    QVERIFY(!plain.style());
    const QImage grey = drawnWorld(plain);
    QVERIFY(near(grey.pixel(pixelOf(0, 0)), VectorTileDrawStyle::plain().entries.first().color.rgb()));
}

// In the row without a URL the path is empty and the test leaves the URL unset. The last row has a
// service whose style is a file on disk: that is refused for a service, whereas cacheLayer does
// read its style from a local directory.
void tst_VectorTiles::serviceLayerFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no url") << QString() << QStringLiteral("no URL, item or vector tile cache");
    QTest::newRow("no service") << QStringLiteral("/missing") << QStringLiteral("404");
    QTest::newRow("no tile info") << QStringLiteral("/notiles") << QStringLiteral("it has no tile info");
    QTest::newRow("missing style") << QStringLiteral("/nostyle")
                                   << QStringLiteral("Failed to load the vector tile style");
    QTest::newRow("bad style") << QStringLiteral("/badstyle") << QStringLiteral("\"color\" of entry 0");
    QTest::newRow("style on disk") << QStringLiteral("/filestyle")
                                   << QStringLiteral("only http and https are supported");
}

void tst_VectorTiles::serviceLayerFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    TerrikVectorTiledLayerImpl layer;
    if (!path.isEmpty())
        layer.setUrl(m_server->url(path));
    QVERIFY(loadedOrFailed(&layer));
    QCOMPARE(layer.loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad);
    QVERIFY2(coreLoadErrorText(&layer).contains(reason), qPrintable(coreLoadErrorText(&layer)));
    // A layer that failed to load gives no picture, which callers must expect.
    QVERIFY(!layer.picture(worldView()));
}

void tst_VectorTiles::cacheLayer()
{
    // The MBTiles file with the style in an item resource cache; rows stored bottom-up read as the view's.
    auto *layer
        = qobject_cast<QmlTerrikVectorTiledLayer *>(make(QStringLiteral(
            "import Qelvo.TerrikRuntime 100.2\n"
            "TerrikVectorTiledLayer { VectorTileCache { path: '%1' } ItemResourceCache { path: '%2' } }")
                                                             .arg(m_fixture.mbtiles(), m_fixture.resources())
                                                             .toUtf8()));
    QVERIFY(layer);
    // The spies are in place before the load, so the counts of 1 below show that the load
    // announces the style and the source info once each.
    QSignalSpy styleChanged(layer, &QmlTerrikVectorTiledLayer::styleChanged);
    QSignalSpy sourceInfoChanged(layer, &QmlTerrikVectorTiledLayer::sourceInfoChanged);
    // Held as a shared pointer for the load and the drawing, which go through the core while the
    // signals are watched on the QML object.
    auto impl = layer->rtTerrikVectorTiledLayerImplSP();
    QVERIFY(loadedOrFailed(impl.get()));
    QCOMPARE(coreLoadErrorText(impl.get()), QString());
    // The QML object follows the core's state and may do so a little later, so its status is
    // polled.
    QTRY_COMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoaded);
    QCOMPARE(styleChanged.count(), 1);
    QCOMPARE(sourceInfoChanged.count(), 1);
    const std::unique_ptr<QmlVectorTileStyle> style(layer->style());
    QVERIFY(style);
    QCOMPARE(style->url(), QUrl::fromLocalFile(m_fixture.resources() + QStringLiteral("/style.json")));
    const std::unique_ptr<QmlVectorTileSourceInfo> info(layer->sourceInfo());
    QVERIFY(info);
    QVERIFY(!info->name().isEmpty());
    const QImage image = drawnWorld(*impl);
    QVERIFY(!image.isNull());
    QCOMPARE(image.pixel(pixelOf(0, 0)), VectorTileFixture::Fill);
    QVERIFY(near(image.pixel(pixelOf(-60, 0)), VectorTileFixture::Circle));

    // An item resource cache without the style fails the load, saying so.
    TerrikVectorTiledLayerImpl failing;
    auto cache = std::make_shared<VectorTileCacheImpl>();
    cache->setPath(m_fixture.mbtiles());
    failing.setVectorTileCache(cache);
    // The fixture's root directory has no style.json of its own. The tiles are the same good file
    // as before, so the style alone makes this load fail.
    failing.setItemResourceCache(std::make_shared<ItemResourceCacheImpl>(m_fixture.root()));
    QVERIFY(loadedOrFailed(&failing));
    QVERIFY2(coreLoadErrorText(&failing).contains(QStringLiteral("has no readable style.json")),
        qPrintable(coreLoadErrorText(&failing)));
}

// A signal of revision 1 is visible from import 100.1 and one of revision 2 from 100.2. A handler
// for a signal the import does not show is a compile error, so no object is created.
void tst_VectorTiles::registration_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("works");
    QTest::newRow("100.0") << QByteArray("import Qelvo.TerrikRuntime 100.0\nTerrikVectorTiledLayer {}")
                           << true;
    QTest::newRow("revision 1 at 100.0") << QByteArray(
        "import Qelvo.TerrikRuntime 100.0\nTerrikVectorTiledLayer { onRequestConfigurationChanged: {} }")
                                         << false;
    QTest::newRow("revision 1 at 100.1") << QByteArray(
        "import Qelvo.TerrikRuntime 100.1\nTerrikVectorTiledLayer { onRequestConfigurationChanged: {} }")
                                         << true;
    QTest::newRow("revision 2 at 100.1") << QByteArray(
        "import Qelvo.TerrikRuntime 100.1\nTerrikVectorTiledLayer { onVectorTileCacheChanged: {} }")
                                         << false;
    QTest::newRow("revision 2 at 100.2") << QByteArray(
        "import Qelvo.TerrikRuntime 100.2\nTerrikVectorTiledLayer { onItemResourceCacheChanged: {} }")
                                         << true;
}

void tst_VectorTiles::registration()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, works);
    QString errors;
    // Created directly and not through make, because a null object is the expected result in two
    // rows and make would warn about it.
    std::unique_ptr<QObject> object(TestQml::create(*m_engine, source, &errors));
    QCOMPARE(bool(object), works);
    if (works)
        QVERIFY(qobject_cast<QmlTerrikVectorTiledLayer *>(object.get()));
}

void tst_VectorTiles::declaredCaches()
{
    QQmlComponent component(m_engine.get());
    component.setData(QStringLiteral("import Qelvo.TerrikRuntime 100.2\n"
                                     "TerrikVectorTiledLayer {\n"
                                     "  VectorTileCache { path: '%1' } ItemResourceCache { path: '%2' } }")
                          .arg(m_fixture.mbtiles(), m_fixture.resources())
                          .toUtf8(),
        QUrl());
    // Applied as they are appended, before the layer completes: nothing is parked.
    std::unique_ptr<QObject> object(component.beginCreate(m_engine->rootContext()));
    auto *layer = qobject_cast<QmlTerrikVectorTiledLayer *>(object.get());
    QVERIFY2(layer, qPrintable(component.errorString()));
    QVERIFY(layer->rtTerrikVectorTiledLayerImpl()->vectorTileCache());
    QVERIFY(layer->rtTerrikVectorTiledLayerImpl()->itemResourceCache());
    component.completeCreate();
    QCOMPARE(QQmlListReference(layer, "objects").count(), 2);
    const std::unique_ptr<QmlVectorTileCache> cache(layer->vectorTileCache());
    QVERIFY(cache);
    QCOMPARE(cache->path().toLocalFile(), m_fixture.mbtiles());
    const std::unique_ptr<QmlItemResourceCache> resources(layer->itemResourceCache());
    QVERIFY(resources);
    // The getter returns a wrapper of its own, but the core cache inside is the one the layer
    // uses.
    QCOMPARE(
        resources->rtItemResourceCacheImplSP(), layer->rtTerrikVectorTiledLayerImpl()->itemResourceCache());
}

// Follows one layer from before its load to after it and counts the signals at each stage. A
// refused change must leave the core untouched, emit one error and no change signal.
void tst_VectorTiles::fixedAfterLoad()
{
    QmlTerrikVectorTiledLayer layer;
    QmlVectorTileCache cache;
    cache.setPath(QUrl::fromLocalFile(m_fixture.mbtiles()));
    QmlItemResourceCache resources;
    resources.setPath(QUrl::fromLocalFile(m_fixture.resources()));
    QSignalSpy cacheChanged(&layer, &QmlTerrikVectorTiledLayer::vectorTileCacheChanged);
    QSignalSpy resourcesChanged(&layer, &QmlTerrikVectorTiledLayer::itemResourceCacheChanged);
    QSignalSpy urlChanged(&layer, &QmlTerrikVectorTiledLayer::urlChanged);
    QSignalSpy errorChanged(&layer, &QmlObject::errorChanged);

    // A null cache changes nothing; the same cache twice emits twice.
    layer.setVectorTileCache(nullptr);
    QCOMPARE(cacheChanged.count(), 0);
    layer.setVectorTileCache(&cache);
    layer.setVectorTileCache(&cache);
    QCOMPARE(cacheChanged.count(), 2);
    layer.setItemResourceCache(&resources);
    QCOMPARE(resourcesChanged.count(), 1);

    layer.load();
    // The load has begun but cannot have finished, as the event loop has not run. The caches are
    // thus fixed from the start of loading, even though the message says after.
    QCOMPARE(layer.loadStatus(), LoadStatus::LoadStatusLoading);
    QmlVectorTileCache other;
    layer.setVectorTileCache(&other);
    QCOMPARE(errorText(&layer),
        QStringLiteral("Cannot set vectorTileCache on TerrikVectorTiledLayer after it's loaded"));
    QCOMPARE(layer.rtTerrikVectorTiledLayerImpl()->vectorTileCache(), cache.rtVectorTileCacheImplSP());
    // The very cache the layer already has is refused too; the setter does not compare them.
    layer.setItemResourceCache(&resources);
    QCOMPARE(errorText(&layer),
        QStringLiteral("Cannot set itemResourceCache on TerrikVectorTiledLayer after it's loaded"));
    QCOMPARE(cacheChanged.count(), 2);
    QCOMPARE(resourcesChanged.count(), 1);
    QCOMPARE(errorChanged.count(), 2);

    QTRY_COMPARE_WITH_TIMEOUT(layer.loadStatus(), LoadStatus::LoadStatusLoaded, 20000);
    // Null is ignored before the load state is looked at, so it raises no error even now and the
    // count stays at 2.
    layer.setVectorTileCache(nullptr);
    QCOMPARE(errorChanged.count(), 2);
    // The URL is never fixed.
    layer.setUrl(m_server->url(QStringLiteral("/vt")));
    QCOMPARE(urlChanged.count(), 1);
    QCOMPARE(layer.rtTerrikVectorTiledLayerImpl()->url(), m_server->url(QStringLiteral("/vt")));
    QCOMPARE(errorChanged.count(), 2);

    // Two reads of the style: two objects over the same style.
    const std::unique_ptr<QmlVectorTileStyle> first(layer.style());
    const std::unique_ptr<QmlVectorTileStyle> second(layer.style());
    QVERIFY(first && second && first != second);
    // The two wrappers share one core style, so deleting one leaves the other usable.
    QCOMPARE(first->rtVectorTileStyleImplSP(), second->rtVectorTileStyleImplSP());
}

void tst_VectorTiles::factory()
{
    const auto impl = TestFactory::makeLayer(int(QmlEnums::LayerType::LayerTypeTerrikVectorTiledLayer));
    QmlLayer *layer = QmlLayerFactory::create(impl);
    QVERIFY(qobject_cast<QmlTerrikVectorTiledLayer *>(layer));
    // The factory returns the existing wrapper for a core layer that already has one, so a layer
    // keeps one identity in QML.
    QCOMPARE(QmlLayerFactory::create(impl), layer);
    QCOMPARE(layer->layerType(), QmlEnums::LayerType::LayerTypeTerrikVectorTiledLayer);
    // The factory's result has no other owner in this test. Both calls gave the same pointer, so
    // it is deleted once.
    delete layer;
}

QTEST_MAIN(tst_VectorTiles)
#include "tst_vectortiles.moc"
