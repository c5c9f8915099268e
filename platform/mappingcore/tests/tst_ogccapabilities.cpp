/*
 * Feeds WMS and WMTS capabilities documents to OgcCapabilities and checks what comes out. Bytes
 * from a fixture or a literal go through readWms or readWmts into a plain capabilities structure,
 * from which the service, layer and tile matrix descriptions are built. For two fixtures the
 * result is also rebuilt as JSON and compared with what the Python library owslib reads from the
 * same file. Further tests cover inheritance between nested layers, refused documents and the
 * parsing of spatial reference texts.
 */
#include "EnvelopeImpl.h"
#include "OgcCapabilities.h"
#include "SpatialReferenceImpl.h"
#include "TestPaths.h"
#include "WmsLayerImpl.h"
#include "WmsLayerInfoImpl.h"
#include "WmsServiceInfoImpl.h"
#include "WmtsLayerInfoImpl.h"
#include "WmtsServiceInfoImpl.h"
#include "WmtsTileMatrixImpl.h"
#include "WmtsTileMatrixSetImpl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::MapServiceImageFormat;
using Qelvo::TerrikRuntime::TileImageFormat;
using Qelvo::TerrikRuntime::WmsVersion;

namespace {

// Per reference, in order, a box's first x.
using WmsBoxes = QList<QPair<int, double>>;

// A fixture that cannot be opened gives empty bytes, so a wrong test data path shows up as the
// reader's message about an empty document.
QByteArray fixture(const char *name)
{
    QFile file(TestPaths::testData() + QStringLiteral("/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// owslib's reading of a fixture as JSON, or an empty object when owslib is not installed. The Debian
// package installs it for the system's python3.
const char *const owslibScript = R"(
import json, sys
kind, path = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
def code(text):
    if text.upper() == 'CRS:84':
        return 4326
    parts = text.split(':')
    return int(parts[-1]) if parts[0].upper() in ('EPSG', 'URN') and parts[-1].isdigit() else None
out = {}
if kind == 'wms':
    from owslib.wms import WebMapService
    wms = WebMapService('http://127.0.0.1/wms', version='1.3.0', xml=data)
    out['title'] = wms.identification.title
    out['keywords'] = wms.identification.keywords
    for name, layer in wms.contents.items():
        codes = sorted({c for c in (code(t) for t in layer.crsOptions) if c})
        out[name] = [layer.title, layer.abstract or '', layer.keywords, sorted(layer.styles.keys()), codes,
                     list(layer.boundingBoxWGS84 or []), bool(layer.queryable), bool(int(layer.opaque or 0)),
                     int(layer.fixedWidth or 0), int(layer.fixedHeight or 0)]
else:
    from owslib.wmts import WebMapTileService
    wmts = WebMapTileService('http://127.0.0.1/wmts', xml=data)
    out['title'] = wmts.identification.title
    out['version'] = wmts.identification.version
    for name, layer in wmts.contents.items():
        out['layer ' + name] = [layer.title, layer.abstract or '', sorted(layer.styles.keys()), layer.formats,
                                list(layer.tilematrixsetlinks.keys())]
    for name, tms in wmts.tilematrixsets.items():
        out['set ' + name] = [code(tms.crs), [[m.identifier, m.scaledenominator] for m in tms.tilematrix.values()]]
print(json.dumps(out))
)";

// The script's arguments after -c arrive as sys.argv[1] and [2], passed as a list without a shell,
// so paths need no quoting. A missing interpreter, a failed import, a timeout of 60 seconds or
// unreadable output all lead to an empty object, on which callers skip the comparison.
QJsonObject owslib(const QString &kind, const char *name)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromUtf8(owslibScript), kind,
            TestPaths::testData() + QStringLiteral("/") + QLatin1String(name) });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QJsonArray texts(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// The list is taken by value because it is sorted here. The script sorts style names, as owslib
// holds them as dictionary keys, so this side has to sort them too; keywords and tile matrix set
// names stay in their order.
QJsonArray sortedTexts(QStringList list)
{
    list.sort();
    return texts(list);
}

// Every named layer of the tree as owslib's script writes it.
void collect(const QList<std::shared_ptr<WmsLayerInfoImpl>> &layers, QJsonObject *out)
{
    // Layers without a name are left out, but their sublayers are still visited. The tree ends up
    // flat, keyed by layer name, as in owslib's contents.
    for (const auto &layer : layers) {
        if (!layer->name().isEmpty()) {
            QList<int> codes;
            for (const auto &reference : layer->spatialReferences())
                codes.append(reference->wkid());
            // The script builds a set of codes and sorts it. Sorting makes the order agree, but
            // duplicates are kept, so a reference listed twice on this side would show as a
            // difference.
            std::sort(codes.begin(), codes.end());
            QJsonArray codeArray;
            for (int code : codes)
                codeArray.append(code);
            QJsonArray box;
            // A layer without an extent keeps an empty array, which matches the script's "or []".
            // The order is west, south, east, north.
            if (const auto extent = layer->extent())
                box = { extent->xMin(), extent->yMin(), extent->xMax(), extent->yMax() };
            // The values have to follow the order of the list in the script, since arrays are
            // compared position by position.
            out->insert(layer->name(),
                QJsonArray { layer->title(), layer->description(), texts(layer->keywords()),
                    sortedTexts(layer->styles()), codeArray, box, layer->queryable(), layer->opaque(),
                    layer->fixedImageWidth(), layer->fixedImageHeight() });
        }
        collect(layer->sublayerInfos(), out);
    }
}

// Depth 2 gives l0 containing l1. All opening tags come first and then all closing tags, so each
// layer is the only child of the one before.
QByteArray nested(int depth)
{
    QByteArray document = "<WMS_Capabilities version=\"1.3.0\"><Capability>";
    for (int i = 0; i < depth; ++i)
        document += "<Layer><Name>l" + QByteArray::number(i) + "</Name>";
    for (int i = 0; i < depth; ++i)
        document += "</Layer>";
    return document + "</Capability></WMS_Capabilities>";
}

} // namespace

class TestOgcCapabilities : public QObject
{
    Q_OBJECT

private slots:
    void wms130MatchesOwslib()
    {
        WmsCapabilities capabilities;
        QString error;
        // On failure the reader's own message is printed. It is an argument of the macro and is
        // evaluated after the call has filled it.
        QVERIFY2(OgcCapabilities::readWms(fixture("wms130.xml"), &capabilities, &error), qPrintable(error));
        QCOMPARE(capabilities.version, WmsVersion::WmsVersionV130);
        const auto info = std::make_shared<WmsServiceInfoImpl>(capabilities);
        QCOMPARE(info->name(), QStringLiteral("WMS"));
        QCOMPARE(info->description(), QStringLiteral("Test service with nested layers."));
        // The unknown format is left out.
        QCOMPARE(info->imageFormats(),
            QList<MapServiceImageFormat>({ MapServiceImageFormat::MapServiceImageFormatPNG,
                MapServiceImageFormat::MapServiceImageFormatJPG,
                MapServiceImageFormat::MapServiceImageFormatGIF }));
        QCOMPARE(info->layerInfos().size(), 1);
        const auto root = info->layerInfos().first();
        QCOMPARE(root->title(), QStringLiteral("All layers"));
        QCOMPARE(root->sublayerInfos().size(), 2);
        // The inherited references are the parent's objects.
        QCOMPARE(root->sublayerInfos().at(1)->spatialReferences().first(), root->spatialReferences().first());
        QVERIFY(root->sublayerInfos().at(1)->sublayerInfos().isEmpty());

        // Everything above runs without owslib; the comparison below needs it.
        const QJsonObject peer = owslib(QStringLiteral("wms"), "wms130.xml");
        if (peer.isEmpty())
            QSKIP("owslib (python3-owslib) is not installed");
        QCOMPARE(info->title(), peer.value(QStringLiteral("title")).toString());
        QCOMPARE(QJsonArray(texts(info->keywords())), peer.value(QStringLiteral("keywords")).toArray());
        QJsonObject ours { { QStringLiteral("title"), info->title() },
            { QStringLiteral("keywords"), texts(info->keywords()) } };
        // Layers are added beside "title" and "keywords" in one object, just as the script does,
        // so the whole document can be compared in one step. The two members were checked alone
        // before, which makes a difference in them easier to read.
        collect(info->layerInfos(), &ours);
        QCOMPARE(ours, peer);
    }

    void wms111()
    {
        WmsCapabilities capabilities;
        QString error;
        QVERIFY2(OgcCapabilities::readWms(fixture("wms111.xml"), &capabilities, &error), qPrintable(error));
        QCOMPARE(capabilities.version, WmsVersion::WmsVersionV111);
        const auto info = std::make_shared<WmsServiceInfoImpl>(capabilities);
        QCOMPARE(info->imageFormats(),
            QList<MapServiceImageFormat>({ MapServiceImageFormat::MapServiceImageFormatPNG,
                MapServiceImageFormat::MapServiceImageFormatTIFF }));
        // value() gives a null pointer when the list is too short, where at() would assert. The
        // checks that follow can then report a missing layer as a normal failure.
        const auto root = info->layerInfos().value(0);
        QVERIFY(root);
        const auto lakes = root->sublayerInfos().value(0);
        const auto wells = root->sublayerInfos().value(1);
        QVERIFY(lakes && wells);
        QCOMPARE(lakes->name(), QStringLiteral("lakes"));
        QVERIFY(lakes->queryable());
        QList<int> codes;
        for (const auto &reference : lakes->spatialReferences())
            codes.append(reference->wkid());
        // The codes are not sorted here: the order in which the references are listed is part of
        // what is checked.
        QCOMPARE(codes, QList<int>({ 4326, 3857, 4258 }));
        // A missing box is the parent's; an own one replaces it.
        QCOMPARE(lakes->extent()->xMin(), -20.0);
        QCOMPARE(lakes->extent()->yMax(), 40.0);
        QCOMPARE(wells->extent()->xMax(), 3.0);
        QCOMPARE(wells->extent()->spatialReference()->wkid(), 4326);

        // Only the version attribute changes, so the same body has to be readable as 1.1.0. The
        // read goes into the structure already filled above, and the new version has to replace
        // the old one.
        QByteArray old = fixture("wms111.xml");
        old.replace("version=\"1.1.1\"", "version=\"1.1.0\"");
        QVERIFY(OgcCapabilities::readWms(old, &capabilities, &error));
        QCOMPARE(capabilities.version, WmsVersion::WmsVersionV110);
    }

    // WMS 1.3.0's inheritance of nested layers: styles, references and boxes add to the parent's (a box of
    // the same reference replaces it), attributes, geographic box, scale denominators and time are the
    // parent's unless stated.
    void wms130Inheritance_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<bool>("queryable");
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<int>("fixedWidth");
        QTest::addColumn<int>("fixedHeight");
        QTest::addColumn<QStringList>("styles");
        QTest::addColumn<QList<int>>("references");
        // The alias hides the comma in QPair<int, double>. QFETCH is a macro and would take that
        // comma as the end of its first argument.
        QTest::addColumn<WmsBoxes>("boxes");
        QTest::addColumn<double>("west");
        QTest::addColumn<double>("minScaleDenominator");
        QTest::addColumn<double>("maxScaleDenominator");
        QTest::addColumn<QString>("time");
        const QString year = QStringLiteral("2020-01-01/2020-12-31/P1M");
        // The root layer has no name, so the empty string finds it. Its references hold just 4326
        // although it also has a box in 3857: the two lists are read separately, and a box does
        // not add a reference.
        QTest::newRow("root") << "" << true << true << 800 << 600 << QStringList { "default" }
                              << QList<int> { 4326 } << WmsBoxes { { 4326, 35.0 }, { 3857, -1113194.0 } }
                              << -10.0 << 1000.0 << 1000000.0 << year;
        // The 3857 box begins at 0.0 here and not at the parent's -1113194.0. The replacement
        // keeps its second place, and the new 32633 box is appended. The minimum denominator rises
        // to 5000 while the maximum is inherited.
        QTest::newRow("child states nothing")
            << "rivers" << true << true << 800 << 600 << QStringList { "default", "blue" }
            << QList<int> { 4326, 32633 } << WmsBoxes { { 4326, 35.0 }, { 3857, 0.0 }, { 32633, 166021.0 } }
            << -10.0 << 5000.0 << 1000000.0 << year;
        // A width of 0 against the parent's 800 shows that a stated zero counts as a value and is
        // not mistaken for a missing attribute. The height of 600 comes down two levels from the
        // root.
        QTest::newRow("grandchild states some")
            << "rivers_major" << false << true << 0 << 600 << QStringList { "default", "blue" }
            << QList<int> { 4326, 32633 } << WmsBoxes { { 4326, 35.0 }, { 3857, 0.0 }, { 32633, 166021.0 } }
            << 0.0 << 5000.0 << 1000000.0 << year;
        // Roads is a sibling of the rivers branch, so neither the "blue" style nor the 32633
        // reference may appear here.
        QTest::newRow("child states others")
            << "roads" << false << false << 800 << 300 << QStringList { "default" } << QList<int> { 4326 }
            << WmsBoxes { { 4326, 35.0 }, { 3857, -1113194.0 } } << -10.0 << 1000.0 << 250000.0
            << "2021-06-01";
    }

    void wms130Inheritance()
    {
        QFETCH(QString, layer);
        QFETCH(bool, queryable);
        QFETCH(bool, opaque);
        QFETCH(int, fixedWidth);
        QFETCH(int, fixedHeight);
        QFETCH(QStringList, styles);
        QFETCH(QList<int>, references);
        QFETCH(WmsBoxes, boxes);
        QFETCH(double, west);
        QFETCH(double, minScaleDenominator);
        QFETCH(double, maxScaleDenominator);
        QFETCH(QString, time);
        WmsCapabilities capabilities;
        QString error;
        QVERIFY2(OgcCapabilities::readWms(fixture("wms130_inherit.xml"), &capabilities, &error),
            qPrintable(error));
        QCOMPARE(capabilities.layers.size(), 1);
        // A lambda cannot call itself by name unless it is held in something like std::function.
        // The search goes depth first and returns a pointer into capabilities, which therefore has
        // to stay alive and unchanged while the result is used.
        const std::function<const WmsLayerCapabilities *(const WmsLayerCapabilities &)> find
            = [&](const WmsLayerCapabilities &at) -> const WmsLayerCapabilities * {
            if (at.name == layer)
                return &at;
            for (const auto &sublayer : at.sublayers) {
                if (const auto *found = find(sublayer))
                    return found;
            }
            return nullptr;
        };
        const WmsLayerCapabilities *read = find(capabilities.layers.first());
        QVERIFY(read);
        WmsBoxes readBoxes;
        // For the root, the 4326 box begins at 35.0 while the extent's xMin is -10.0. They are
        // separate values, so the boxes are checked here and the geographic extent further down.
        for (const WmsBoundingBox &box : read->boundingBoxes)
            readBoxes.append({ box.spatialReference, box.box.xMin });
        QCOMPARE(readBoxes, boxes);
        QCOMPARE(read->minScaleDenominator, minScaleDenominator);
        QCOMPARE(read->maxScaleDenominator, maxScaleDenominator);

        // The descriptions and the sublayers made of them carry the same.
        const auto service = std::make_shared<WmsServiceInfoImpl>(capabilities);
        // The same search on the descriptions. They hold their sublayers through shared pointers,
        // so the result is returned as one and keeps the layer alive.
        const std::function<std::shared_ptr<WmsLayerInfoImpl>(const std::shared_ptr<WmsLayerInfoImpl> &)> info
            = [&](const std::shared_ptr<WmsLayerInfoImpl> &at) -> std::shared_ptr<WmsLayerInfoImpl> {
            if (at->name() == layer)
                return at;
            for (const auto &sublayer : at->sublayerInfos()) {
                if (auto found = info(sublayer))
                    return found;
            }
            return nullptr;
        };
        const auto described = info(service->layerInfos().first());
        QVERIFY(described);
        QCOMPARE(described->queryable(), queryable);
        QCOMPARE(described->opaque(), opaque);
        QCOMPARE(described->fixedImageWidth(), fixedWidth);
        QCOMPARE(described->fixedImageHeight(), fixedHeight);
        QCOMPARE(described->styles(), styles);
        QList<int> codes;
        for (const auto &reference : described->spatialReferences())
            codes.append(reference->wkid());
        QCOMPARE(codes, references);
        // Without this check a missing extent would crash the next line instead of failing the
        // test.
        QVERIFY(described->extent());
        QCOMPARE(described->extent()->xMin(), west);
        QCOMPARE(described->timeExtent(), time);
        WmsSublayerImpl sublayer(described);
        // Both limits belong to the visible range. For roads, 250000 is visible and 252500 is not,
        // 1000 is visible and 990 is not. The rows need limits above zero, since scaling a zero
        // limit would give the limit again.
        QVERIFY(sublayer.isVisibleAtScale(maxScaleDenominator));
        QVERIFY(sublayer.isVisibleAtScale(minScaleDenominator));
        QVERIFY(!sublayer.isVisibleAtScale(maxScaleDenominator * 1.01));
        QVERIFY(!sublayer.isVisibleAtScale(minScaleDenominator * 0.99));
    }

    void wmtsMatchesOwslib()
    {
        WmtsCapabilities capabilities;
        QString error;
        QVERIFY2(OgcCapabilities::readWmts(fixture("wmts.xml"), &capabilities, &error), qPrintable(error));
        const auto info = std::make_shared<WmtsServiceInfoImpl>(capabilities);
        QCOMPARE(info->layerInfos().size(), 2);
        QCOMPARE(info->tileMatrixSets().size(), 2);
        const auto relief = info->layerInfos().first();
        QCOMPARE(relief->imageFormats(),
            QList<TileImageFormat>(
                { TileImageFormat::TileImageFormatPNG, TileImageFormat::TileImageFormatJPG }));
        // The lists hold shared pointers, so the layer has to refer to the service's own matrix
        // set objects, in the same order, and not to copies.
        QCOMPARE(relief->tileMatrixSets(), info->tileMatrixSets());
        const auto mercator = info->tileMatrixSets().at(0);
        QCOMPARE(mercator->spatialReference()->wkid(), 3857);
        QCOMPARE(
            mercator->wellKnownScaleSetId(), QStringLiteral("urn:ogc:def:wkss:OGC:1.0:GoogleMapsCompatible"));
        QCOMPARE(mercator->extent()->xMin(), -20037508.3428);
        // Latitude-first corners of EPSG:4326 become x = longitude, y = latitude.
        const auto world = info->tileMatrixSets().at(1)->extent();
        // With the axes left as the document gives them, xMin would be -90 and yMin -180. The four
        // values together show that both corners were swapped.
        QCOMPARE(world->xMin(), -180.0);
        QCOMPARE(world->xMax(), 180.0);
        QCOMPARE(world->yMin(), -90.0);
        QCOMPARE(world->yMax(), 90.0);

        const QJsonObject peer = owslib(QStringLiteral("wmts"), "wmts.xml");
        if (peer.isEmpty())
            QSKIP("owslib (python3-owslib) is not installed");
        QJsonObject ours { { QStringLiteral("title"), info->title() },
            { QStringLiteral("version"), info->version() } };
        // Indexed by the number of the TileImageFormat value, so the order has to follow the enum.
        // A format added there with a number above 4 would read past the end until it is added
        // here.
        const char *const mimes[] = { "image/png", "image/png8", "image/png24", "image/png32", "image/jpeg" };
        for (const auto &layer : info->layerInfos()) {
            QJsonArray formats;
            for (const auto format : layer->imageFormats())
                formats.append(QLatin1String(mimes[int(format)]));
            // The set names stay in the layer's order because the script lists owslib's links
            // without sorting them.
            QStringList sets;
            for (const auto &set : layer->tileMatrixSets())
                sets.append(set->id());
            // The prefixes "layer " and "set " keep the two kinds apart, so a layer and a matrix
            // set of the same name do not overwrite each other.
            ours.insert(QStringLiteral("layer ") + layer->wmtsLayerId(),
                QJsonArray { layer->title(), layer->description(), sortedTexts(layer->styles()), formats,
                    texts(sets) });
        }
        for (const auto &set : info->tileMatrixSets()) {
            QJsonArray matrices;
            // Identifier and scale denominator go in as pairs in the set's order, and the
            // denominators have to be equal as numbers, without any tolerance.
            for (const auto &matrix : set->tileMatrices())
                matrices.append(QJsonArray { matrix->id(), matrix->scaleDenominator() });
            ours.insert(
                QStringLiteral("set ") + set->id(), QJsonArray { set->spatialReference()->wkid(), matrices });
        }
        QCOMPARE(ours, peer);
    }

    void failures_data()
    {
        QTest::addColumn<bool>("wmts");
        QTest::addColumn<QByteArray>("document");
        // The expected text is a part of the message, so a row may give just the piece that
        // matters. An empty text means that the document has to be read successfully.
        QTest::addColumn<QString>("error");
        QTest::newRow("service exception")
            << false << fixture("wms_exception.xml") << "The service is closed for maintenance.";
        QTest::newRow("other root") << false << QByteArray("<html><body>Not here</body></html>")
                                    << "The answer is no WMS capabilities document: its root element is html";
        // A WMTS document given to the WMS reader, and the reverse in the next row: each reader
        // accepts only its own root element and names the one it found.
        QTest::newRow("WMTS read as WMS")
            << false << fixture("wmts.xml") << "its root element is Capabilities";
        QTest::newRow("WMS read as WMTS")
            << true << fixture("wms130.xml") << "its root element is WMS_Capabilities";
        QTest::newRow("OWS exception")
            << true
            << QByteArray("<ows:ExceptionReport xmlns:ows=\"http://www.opengis.net/ows/1.1\">"
                          "<ows:Exception><ows:ExceptionText>No such layer"
                          "</ows:ExceptionText></ows:Exception></ows:ExceptionReport>")
            << "No such layer";
        QTest::newRow("empty") << false << QByteArray() << "The capabilities document is empty";
        // The first 900 bytes end inside the document. What was read up to that point has to be
        // discarded, as the test expects no layers after a failure.
        QTest::newRow("cut short") << false << fixture("wms130.xml").left(900)
                                   << "The capabilities cannot be read: Premature end of document.";
        // 64 levels are the deepest nesting accepted, and 65 the first refused. The two rows pin
        // the limit from both sides.
        QTest::newRow("64 nested layers") << false << nested(64) << QString();
        QTest::newRow("65 nested layers") << false << nested(65) << "nest layers more than 64 deep";
        // Each entity consists of references to the one before, so a short document stands for a
        // text many times longer. The message is the one from Qt's XML reader, which limits how
        // far a single entity may expand.
        QTest::newRow("entity expansion")
            << false
            << QByteArray(
                   "<!DOCTYPE WMS_Capabilities [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                   "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                   "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                   "<WMS_Capabilities version=\"1.3.0\"><Service><Title>&c;</Title></Service>"
                   "</WMS_Capabilities>")
            << "Entity expands to more characters than the entity expansion limit.";
        // Here one entity of 4000 characters is referenced 300000 times: about 900 KB of input
        // would become 1.2 billion characters. No single expansion is large, so the sum has to be
        // counted; 1048 references give 4192000 characters, and the next one passes 4194304. Both
        // readers have to apply the limit.
        for (const bool wmts : { false, true }) {
            const QByteArray root = wmts ? "Capabilities" : "WMS_Capabilities";
            QTest::addRow("quadratic entities, %s", wmts ? "WMTS" : "WMS")
                << wmts
                << "<!DOCTYPE " + root + " [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><" + root
                    + "><Title>" + QByteArray("&e;").repeated(300000) + "</Title></" + root + ">"
                << "The capabilities cannot be read: Entity references expand to more than 4194304 "
                   "characters";
        }
    }

    void failures()
    {
        QFETCH(bool, wmts);
        QFETCH(QByteArray, document);
        QFETCH(QString, error);
        QString message;
        WmsCapabilities wms;
        WmtsCapabilities wmtsCapabilities;
        // Only the chosen reader runs, and the other structure stays as it was created.
        const bool read = wmts ? OgcCapabilities::readWmts(document, &wmtsCapabilities, &message)
                               : OgcCapabilities::readWms(document, &wms, &message);
        if (error.isEmpty()) {
            QVERIFY2(read, qPrintable(message));
            return;
        }
        QVERIFY(!read);
        // The message has to contain the expected text, so wording around it may change without
        // breaking the row.
        QVERIFY2(message.contains(error), qPrintable(message));
        // A failed read must not leave part of a layer tree behind, which a caller could take for
        // a complete result.
        QVERIFY(wms.layers.isEmpty() && wmtsCapabilities.layers.isEmpty());
    }

    // The entity is declared with an outside file as its content. Its reference adds no characters
    // and does not make the read fail, so "a" and "b" on either side join to "ab".
    void externalEntityReadsAsNothing()
    {
        const QByteArray document
            = "<!DOCTYPE WMS_Capabilities [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
              "<WMS_Capabilities version=\"1.3.0\"><Service><Title>a&secret;b</Title>"
              "</Service></WMS_Capabilities>";
        WmsCapabilities capabilities;
        QString error;
        QVERIFY2(OgcCapabilities::readWms(document, &capabilities, &error), qPrintable(error));
        QCOMPARE(capabilities.title, QStringLiteral("ab"));
    }

    void tooLarge()
    {
        QByteArray document = fixture("wms130.xml");
        // Spaces after the root element are allowed in XML, so the document stays well formed and
        // its size alone is the reason for refusing it. It exceeds the limit by the length of the
        // fixture.
        document.append(QByteArray(OgcCapabilities::maxBytes, ' '));
        WmsCapabilities capabilities;
        QString error;
        QVERIFY(!OgcCapabilities::readWms(document, &capabilities, &error));
        QCOMPARE(error, QStringLiteral("The capabilities are larger than 64 MiB"));
    }

    // A result of 0 means that the text names no usable code. The URN rows have an empty version
    // and a version of several parts before the code, so the code has to be taken from the end and
    // not from a fixed position.
    void referenceTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("longitudeFirst");
        QTest::newRow("EPSG") << "EPSG:3857" << 3857 << false;
        QTest::newRow("lower case") << "epsg:4258" << 4258 << false;
        QTest::newRow("URN") << "urn:ogc:def:crs:EPSG::4326" << 4326 << false;
        QTest::newRow("URN with version") << "urn:ogc:def:crs:EPSG:6.18:3:3857" << 3857 << false;
        QTest::newRow("URI") << "http://www.opengis.net/def/crs/EPSG/0/25832" << 25832 << false;
        // CRS:84 uses the same datum as EPSG:4326 but puts longitude first. It therefore shares
        // the code 4326, and the flag is what tells the two apart.
        QTest::newRow("CRS:84") << "CRS:84" << 4326 << true;
        QTest::newRow("CRS84 URN") << "urn:ogc:def:crs:OGC:1.3:CRS84" << 4326 << true;
        QTest::newRow("AUTO2") << "AUTO2:42001" << 0 << false;
        QTest::newRow("not a number") << "EPSG:abc" << 0 << false;
        // A sign is refused and not dropped: the result is 0 and not 4326.
        QTest::newRow("negative") << "EPSG:-4326" << 0 << false;
    }

    void referenceTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(bool, longitudeFirst);
        // The flag starts as the opposite of what is expected, so the function has to write it in
        // each row, including those where it returns 0.
        bool lonFirst = !longitudeFirst;
        QCOMPARE(OgcCapabilities::epsgCode(text, &lonFirst), code);
        QCOMPARE(lonFirst, longitudeFirst);
    }
};

// QTEST_MAIN supplies main and the application object. The moc output follows because the class
// with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestOgcCapabilities)
#include "tst_ogccapabilities.moc"
