/*
 * Runs WMS and WMTS layers end to end, from the QML types through HTTP to the request URLs they
 * build, and compares part of what they read with what Python's owslib finds in the same document.
 * A load test writes its documents into a temporary directory, starts a local server on that
 * directory, sets the layer's properties, loads it, waits for the end state and then inspects
 * wrappers, implementation and recorded requests. The order matters: the documents must exist
 * before the layer asks for them, and the address and layer choice must be set before loading,
 * since a loaded layer refuses to change them.
 */
#include "HttpTestServer.h"
#include "LayerPicture.h"
#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlLayer.h"
#include "QmlWmsLayer.h"
#include "QmlWmsLayerInfo.h"
#include "QmlWmsSublayer.h"
#include "QmlWmtsLayer.h"
#include "QmlWmtsLayerInfo.h"
#include "QmlWmtsTileMatrixSet.h"
#include "ResidentMemory.h"
#include "SpatialReferenceImpl.h"
#include "TestPaths.h"
#include "TestPython.h"
#include "TestQml.h"
#include "TileInfoImpl.h"
#include "TimeExtentImpl.h"
#include "TimeValueImpl.h"
#include "WmsLayerImpl.h"
#include "WmtsLayerImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace QGVImpl;

namespace {

// Initialized before main creates the application object, so sourceDir() has to work without one.
const QString fixtures = TestPaths::sourceDir() + QStringLiteral("/platform/mappingcore/tests/data");

// Starts the load and spins the event loop until the layer reaches an end state. True means the
// load ended, not that it succeeded: a failed load returns true as well, which the failure tests
// rely on, so callers must check loadStatus() themselves. False means 20 seconds passed without an
// end.
bool waitLoadEnd(QmlLayer *layer)
{
    // The load ends through events handled on this thread, so the wait below has to process
    // events; a blocking sleep would stall it.
    layer->load();
    return QTest::qWaitFor(
        [layer]() {
            const auto status = layer->loadStatus();
            return status == QmlEnums::LoadStatus::LoadStatusLoaded
                || status == QmlEnums::LoadStatus::LoadStatusFailedToLoad;
        },
        20000);
}

// What owslib (Debian's) reads of a capabilities document: one line per answer of the script.
QStringList owslib(const QString &script, const QStringList &arguments)
{
    // With -c, Python puts the script's own arguments from sys.argv[1] on, which is how the
    // scripts below index them.
    QProcess process;
    process.start(TestPython::interpreter(), QStringList { QStringLiteral("-c"), script } + arguments);
    // A failure is returned as a single line of text instead of an empty list, so the caller's
    // comparison fails and the output can show Python's own message. A process that cannot start
    // also ends here, because waitForFinished() then returns false.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return { QStringLiteral("owslib failed: ") + QString::fromUtf8(process.readAllStandardError()) };
    // Empty parts are dropped, so the newline after the last print adds no extra answer and the
    // list size equals the number of non-empty lines printed.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Copies the capabilities fixtures into dir, beside the broken documents of the failure tests.
bool writeDocuments(const QTemporaryDir &dir)
{
    // The mapserv documents are what MapServer answers for data/mapserv/two_layers.map.
    for (const char *name : { "wms130.xml", "wms111.xml", "wmts.xml", "wms_exception.xml",
             "mapserv/wms130_mapserv.xml", "mapserv/wms111_mapserv.xml" }) {
        // The copy keeps the file name without its folder: mapserv/wms130_mapserv.xml becomes
        // wms130_mapserv.xml in dir. Names must therefore differ across the fixture folders.
        // QFile::copy() does not overwrite, so a clash, or a second call with the same dir, makes
        // the function return false.
        const QString path = QLatin1String(name);
        if (!QFile::copy(fixtures + QLatin1Char('/') + path, dir.filePath(QFileInfo(path).fileName())))
            return false;
    }
    // Documents that are malformed or unusual on purpose, kept inline. In bomb.xml the entities
    // are nested, so the text multiplies at each level; in quadratic.xml one long entity is
    // repeated without nesting, which a limit on nesting or on the size of a single entity would
    // not catch. In wms_time.xml, radar inherits the time dimension of its parent, while plain is
    // a second root layer beside Weather and inherits nothing from it.
    const QList<QPair<const char *, QByteArray>> broken = {
        { "bomb.xml",
            "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a "
            "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
            "<WMS_Capabilities><Service><Title>&c;</Title></Service></WMS_Capabilities>" },
        // One entity of 4,000 characters referenced 300,000 times: 1.2 billion characters.
        { "quadratic.xml",
            "<?xml version=\"1.0\"?><!DOCTYPE WMS_Capabilities [<!ENTITY e \"" + QByteArray(4000, 'x')
                + "\">]><WMS_Capabilities version=\"1.3.0\"><Service><Title>"
                + QByteArray("&e;").repeated(300000) + "</Title></Service></WMS_Capabilities>" },
        { "cut.xml",
            "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Capability><Layer><Name>ro" },
        { "nbsp.xml", "<WMS_Capabilities><Service><Title>a&nbsp;b</Title></Service></WMS_Capabilities>" },
        { "cut_wmts.xml", "<Capabilities><Contents><Layer><ows:Identifier>x" },
        { "wms_time.xml",
            "<WMS_Capabilities "
            "version=\"1.3.0\"><Capability><Layer><Title>Weather</Title><CRS>EPSG:4326</CRS>"
            "<Dimension name=\"time\" units=\"ISO8601\">2020-01-01T00:00:00Z/2020-01-03T00:00:00Z/PT6H,"
            "2019-12-31T00:00:00Z,notatime</Dimension>"
            "<Layer><Name>radar</Name><Title>Radar</Title></Layer></Layer>"
            "<Layer><Name>plain</Name></Layer></Capability></WMS_Capabilities>" },
    };
    // The file object lives for one iteration, so its destructor flushes and closes the document
    // before the server can be asked for it. A short write counts as failure, because a document
    // cut by accident would make a failure test pass for the wrong reason.
    for (const auto &document : broken) {
        QFile file(dir.filePath(QLatin1String(document.first)));
        if (!file.open(QIODevice::WriteOnly) || file.write(document.second) != document.second.size())
            return false;
    }
    // Reached once the fixtures are copied and the inline documents are written in full; tests
    // wrap the call in QVERIFY so that they stop here instead of failing later with a misleading
    // 404.
    return true;
}

} // namespace

// WMS and WMS sublayer, WMTS layers over HTTP against the local peer's capabilities documents.
class tst_OgcLayers : public QObject
{
    Q_OBJECT

private slots:
    // Rows pair a QML source with a fragment of the expected error; a null error means that the
    // object must be created. Neighbouring rows fix the import version at which a type or property
    // appears: WmsLayer exists under 100.2 but not 100.1, WmtsLayer under 100.1 but not 100.0.
    void registration_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("WMS layer") << QByteArray("import Qelvo.TerrikRuntime 100.2\nWmsLayer {}")
                                   << QString();
        QTest::newRow("no WMS layer under 100.1")
            << QByteArray("import Qelvo.TerrikRuntime 100.1\nWmsLayer {}") << "WmsLayer is not a type";
        // The type itself is known under 100.2, so this row fails on the property alone, which
        // shows that properties are versioned separately from their type.
        QTest::newRow("no custom parameters under 100.2")
            << QByteArray("import Qelvo.TerrikRuntime 100.2\nWmsLayer { customParameters: {a: 5} }")
            << "customParameters";
        // The type name is registered, so the expected message says that it cannot be created, not
        // that it is unknown. Sublayers are obtained from a loaded WMS layer instead.
        QTest::newRow("WMS sublayer") << QByteArray("import Qelvo.TerrikRuntime 100.3\nWmsSublayer {}")
                                      << "The Terrik type WmsSublayer is not creatable";
        QTest::newRow("WMTS layer") << QByteArray("import Qelvo.TerrikRuntime 100.1\nWmtsLayer {}")
                                    << QString();
        QTest::newRow("no WMTS layer under 100.0")
            << QByteArray("import Qelvo.TerrikRuntime 100.0\nWmtsLayer {}") << "WmtsLayer is not a type";
    }

    void registration()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        // The engine is declared before the object, so it is destroyed after it; swapping the two
        // would leave the object alive past its engine.
        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QObject> object(TestQml::create(*engine, source, &errors));
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(errors));
            return;
        }
        QVERIFY(!object);
        // A substring check, because the engine surrounds the message with its own text, such as a
        // position in the source.
        QVERIFY2(errors.contains(error), qPrintable(errors));
    }

    // Declared children: a credential becomes the layer's (one wrapper for every read) and stays in objects;
    // a request configuration is handed out as a new wrapper on every read.
    void declaredChildren_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("WMS") << QByteArray("WmsLayer");
        QTest::newRow("WMTS") << QByteArray("WmtsLayer");
    }

    // Both children are written without a property name and so go through the type's default
    // property. The test then reads them back by two routes: through objects, which must count
    // both, and through the typed properties.
    void declaredChildren()
    {
        QFETCH(QByteArray, type);
        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import Qelvo.TerrikRuntime 100.3\n" + type
                + " { Credential { username: 'ann' }\nRequestConfiguration { timeoutInterval: 7 } }",
            &errors));
        QVERIFY2(object, qPrintable(errors));
        auto objects = object->property("objects").value<QQmlListProperty<QObject>>();
        QCOMPARE(objects.count(&objects), 2);
        auto *credential = object->property("credential").value<QObject *>();
        QVERIFY(credential);
        QCOMPARE(credential->property("username").toString(), QStringLiteral("ann"));
        // A second read must give the very same pointer, in contrast to the request configuration
        // below, where two reads must differ.
        QCOMPARE(object->property("credential").value<QObject *>(), credential);
        auto *first = object->property("requestConfiguration").value<QObject *>();
        auto *second = object->property("requestConfiguration").value<QObject *>();
        QVERIFY(first && second && first != second);
        // Although the wrapper is new, it carries the declared value, so the declaration did reach
        // the layer's configuration.
        QCOMPARE(first->property("timeoutInterval").toInt(), 7);
    }

    // Setters before loading: the compare rules, custom parameters as text, the version announced with url.
    void wmsSetters()
    {
        // Nothing is loaded here, so the address is never contacted and the test needs no server.
        QmlWmsLayer layer;
        QStringList order;
        connect(&layer, &QmlWmsLayer::urlChanged, this, [&order] { order << QStringLiteral("url"); });
        connect(&layer, &QmlWmsLayer::versionChanged, this, [&order] { order << QStringLiteral("version"); });
        layer.setUrl(QUrl(QStringLiteral("http://127.0.0.1:1/wms")));
        layer.setUrl(QUrl(QStringLiteral("http://127.0.0.1:1/wms")));
        // The second setUrl() passes an equal URL and must stay silent. One change therefore
        // leaves exactly one url followed by one version in the list, which checks the order of
        // the signals as well as their number.
        QCOMPARE(order, QStringList({ "url", "version" }));

        QSignalSpy names(&layer, &QmlWmsLayer::layerNamesChanged);
        layer.setlayerNames({ "a", "b" });
        layer.setlayerNames({ "a", "b" });
        layer.setlayerNames({ "b", "a" });
        // Three calls, two signals: the repeat of a, b is ignored, while b, a counts as a change
        // because the order of the names is part of the value.
        QCOMPARE(names.count(), 2);

        QSignalSpy parameters(&layer, &QmlWmsLayer::customParametersChanged);
        layer.setCustomParameters({ { QStringLiteral("a"), 5 } });
        layer.setCustomParameters({ { QStringLiteral("a"), 5 } });
        // Unlike url and layerNames, custom parameters are not compared with the current value, so
        // setting the same map twice announces it twice.
        QCOMPARE(parameters.count(), 2);
        // The number 5 comes back as the text 5: values are turned into strings when set, the form
        // in which they go into a query.
        QCOMPARE(layer.customParameters(), QVariantMap({ { QStringLiteral("a"), QStringLiteral("5") } }));

        // Sublayers come from the capabilities, so before a load the list is valid but empty.
        auto sublayers = layer.sublayers();
        QCOMPARE(sublayers.count(&sublayers), 0);
    }

    // The extent is given as its lowest and highest corners, so the rectangle's top holds yMin.
    // The crs column is the name of the query parameter that carries the reference, which differs
    // between the versions, and bbox is the text expected for the fixed view in wmsLoads().
    void wmsLoads_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QmlEnums::WmsVersion>("version");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QRectF>("extent");
        QTest::addColumn<QString>("crs");
        QTest::addColumn<QString>("bbox");
        QTest::newRow("1.3.0") << "wms130.xml" << QmlEnums::WmsVersion::WmsVersionV130
                               << QStringList { "rivers", "roads" } << QStringList { "Rivers", "Roads" }
                               << QRectF(QPointF(-10, 35), QPointF(20, 60)) << "CRS"
                               << "46.5,4,47.5,6";
        // The same view as in the 1.3.0 row, with the numbers in another order: 1.1.1 writes x
        // first, giving 4,46.5,6,47.5, whereas 1.3.0 follows the axis order of EPSG:4326 and
        // starts with the latitude.
        QTest::newRow("1.1.1") << "wms111.xml" << QmlEnums::WmsVersion::WmsVersionV111
                               << QStringList { "lakes", "wells" } << QStringList { "Lakes", "Wells" }
                               << QRectF(QPointF(-20, -10), QPointF(30, 40)) << "SRS"
                               << "4,46.5,6,47.5";
        QTest::newRow("1.3.0 mapserv") << "wms130_mapserv.xml" << QmlEnums::WmsVersion::WmsVersionV130
                                       << QStringList { "roads", "towns" } << QStringList { "Roads", "Towns" }
                                       << QRectF(QPointF(-5, 40), QPointF(15, 55)) << "CRS"
                                       << "46.5,4,47.5,6";
        QTest::newRow("1.1.1 mapserv") << "wms111_mapserv.xml" << QmlEnums::WmsVersion::WmsVersionV111
                                       << QStringList { "roads", "towns" } << QStringList { "Roads", "Towns" }
                                       << QRectF(QPointF(-5, 40), QPointF(15, 55)) << "SRS"
                                       << "4,46.5,6,47.5";
    }

    // Follows one layer from its settings through the capabilities request to the GetMap URL, then
    // checks which settings are locked after loading. It runs for both protocol versions, so
    // whatever differs between them has to come from the data columns.
    void wmsLoads()
    {
        QFETCH(QString, document);
        QFETCH(QmlEnums::WmsVersion, version);
        QFETCH(QStringList, names);
        QFETCH(QStringList, titles);
        QFETCH(QRectF, extent);
        QFETCH(QString, crs);
        QFETCH(QString, bbox);
        QTemporaryDir dir;
        QVERIFY(writeDocuments(dir));
        HttpTestServer server(QString(), dir.path());
        QVERIFY(server.start());
        // Names and titles as owslib reads them from the document.
        const QStringList wanted
            = owslib(QStringLiteral("import sys\nfrom owslib.wms import WebMapService\n"
                                    "w = WebMapService('http://127.0.0.1/', version=sys.argv[2], "
                                    "xml=open(sys.argv[1], 'rb').read())\n"
                                    "for name in sys.argv[3:]:\n"
                                    "    print(w[name].name + '|' + w[name].title)\n"),
                QStringList { dir.filePath(document),
                    version == QmlEnums::WmsVersion::WmsVersionV130 ? QStringLiteral("1.3.0")
                                                                    : QStringLiteral("1.1.1") }
                    + names);
        // Both names must have been found. A failing script returns one line, so the test stops
        // here before a layer is loaded.
        QCOMPARE(wanted.size(), 2);

        QmlWmsLayer layer;
        const QUrl url = server.url(QStringLiteral("/ogc/") + document);
        layer.setUrl(url);
        layer.setlayerNames(names);
        // The value contains a space so that the checks below also cover its encoding in the
        // capabilities request and in GetMap.
        layer.setCustomParameters({ { QStringLiteral("map"), QStringLiteral("x y") } });
        // Created before the load, so that it catches the signal sent while loading; the count of
        // one shows that the list is announced as a whole and not once per sublayer.
        QSignalSpy sublayersChanged(&layer, &QmlWmsLayer::sublayersChanged);
        QVERIFY(waitLoadEnd(&layer));
        QCOMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(sublayersChanged.count(), 1);
        // The version was never set by the test, so it has to come from the load.
        QCOMPARE(layer.version(), version);
        // The first recorded request has to be the capabilities request. Its recorded path
        // includes the query, which is parsed as a URL to read the parameters back.
        const QUrlQuery asked(QUrl(server.records().value(0).value(QStringLiteral("path")).toString()));
        QCOMPARE(asked.queryItemValue(QStringLiteral("REQUEST")), QStringLiteral("GetCapabilities"));
        QCOMPARE(asked.queryItemValue(QStringLiteral("map"), QUrl::FullyDecoded), QStringLiteral("x y"));

        auto infos = layer.layerInfos();
        QCOMPARE(infos.count(&infos), 2);
        QStringList read;
        for (int i = 0; i < 2; ++i) {
            // at() makes a new info wrapper that belongs to the caller, hence the unique_ptr.
            // Sublayers below are kept by the layer and must not be deleted that way.
            std::unique_ptr<QmlWmsLayerInfo> info(infos.at(&infos, i));
            read << info->name() + QLatin1Char('|') + info->title();
        }
        // Compares name|title pairs in the order of the requested names, the same form that the
        // Python script prints.
        QCOMPARE(read, wanted);
        auto sublayers = layer.sublayers();
        QCOMPARE(sublayers.count(&sublayers), 2);
        // A sublayer's name is the title in the document, for example Rivers, and not the service
        // name rivers that goes into LAYERS.
        QCOMPARE(sublayers.at(&sublayers, 0)->name(), titles.at(0));
        QCOMPARE(sublayers.at(&sublayers, 1)->name(), titles.at(1));

        // The full extent is the union of the chosen layers' (inherited boxes included).
        std::unique_ptr<QmlEnvelope> full(layer.fullExtent());
        QVERIFY(full);
        QCOMPARE(QRectF(QPointF(full->xMin(), full->yMin()), QPointF(full->xMax(), full->yMax())), extent);

        // GetMap: the version's reference parameter and axis order, the format, the custom parameters.
        ViewState view;
        // 200 by 100 pixels at 0.01 units each cover 2 by 1 units. Around the centre (5, 47) that
        // is x from 4 to 6 and y from 46.5 to 47.5, the numbers in the bbox column.
        view.center = QPointF(5, 47);
        view.resolution = 0.01;
        view.pixelSize = QSize(200, 100);
        const QUrlQuery map(layer.rtWmsLayerImpl()->mapUrl(view));
        QCOMPARE(map.queryItemValue(QStringLiteral("REQUEST")), QStringLiteral("GetMap"));
        // The names must keep the order in which they were set, since the text is compared as a
        // whole.
        QCOMPARE(
            map.queryItemValue(QStringLiteral("LAYERS"), QUrl::FullyDecoded), names.join(QLatin1Char(',')));
        QCOMPARE(map.queryItemValue(crs, QUrl::FullyDecoded), QStringLiteral("EPSG:4326"));
        QCOMPARE(map.queryItemValue(QStringLiteral("BBOX"), QUrl::FullyDecoded), bbox);
        QCOMPARE(map.queryItemValue(QStringLiteral("WIDTH")), QStringLiteral("200"));
        QCOMPARE(
            map.queryItemValue(QStringLiteral("FORMAT"), QUrl::FullyDecoded), QStringLiteral("image/png"));
        QCOMPARE(map.queryItemValue(QStringLiteral("map"), QUrl::FullyDecoded), QStringLiteral("x y"));
        // A reference the layers do not offer draws nothing.
        view.spatialReference = std::make_shared<SpatialReferenceImpl>(2056);
        // An empty URL is how the layer says that there is nothing to request, so callers must
        // check for it before sending.
        QVERIFY(layer.rtWmsLayerImpl()->mapUrl(view).isEmpty());

        // Fixed once loaded, at every try; custom parameters stay writable.
        QSignalSpy errors(&layer, &QmlObject::errorChanged);
        // Two attempts with the same value: the refusal must be reported both times, although the
        // error text does not change in between.
        for (int i = 0; i < 2; ++i)
            layer.setUrl(server.url(QStringLiteral("/ogc/other.xml")));
        QCOMPARE(errors.count(), 2);
        // A refused setter leaves the old value in place.
        QCOMPARE(layer.url(), url);
        QCOMPARE(errorText(&layer), QStringLiteral("Cannot set url on WmsLayer after it's loaded"));
        layer.setlayerNames({ "roads" });
        QCOMPARE(errorText(&layer), QStringLiteral("Cannot set layerNames on WmsLayer after it's loaded"));
        layer.setItem(nullptr);
        // Two refused URLs and one refused name list make three. The call to setItem(nullptr) just
        // before must therefore not raise an error of its own.
        QCOMPARE(errors.count(), 3);
        QSignalSpy parameters(&layer, &QmlWmsLayer::customParametersChanged);
        layer.setCustomParameters({});
        // Still announced after loading, in contrast to the locked settings above.
        QCOMPARE(parameters.count(), 1);
    }

    // Sublayers: nested as served, one wrapper each, the first style current; what GetMap asks follows
    // their visibility and styles.
    void wmsSublayers()
    {
        QTemporaryDir dir;
        QVERIFY(writeDocuments(dir));
        HttpTestServer server(QString(), dir.path());
        QVERIFY(server.start());
        QmlWmsLayer layer;
        layer.setUrl(server.url(QStringLiteral("/ogc/wms130.xml")));
        layer.setlayerNames({ "rivers", "roads" });
        QVERIFY(waitLoadEnd(&layer));
        QCOMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        auto sublayers = layer.sublayers();
        QmlWmsSublayer *rivers = sublayers.at(&sublayers, 0);
        QVERIFY(rivers);
        // Reading the same index twice gives the same wrapper, so a style or visibility set
        // through it is still there at the next read.
        QCOMPARE(sublayers.at(&sublayers, 0), rivers);
        // Indexes just outside the range on both sides give null. With two sublayers the valid
        // ones are 0 and 1.
        QVERIFY(!sublayers.at(&sublayers, -1) && !sublayers.at(&sublayers, 2));
        QCOMPARE(rivers->currentStyle(), QStringLiteral("default"));
        auto nested = rivers->subLayerContents();
        QCOMPARE(nested.count(&nested), 1);
        QmlLayerContent *major = nested.at(&nested, 0);
        QCOMPARE(major->name(), QStringLiteral("Major rivers"));
        // The nested list is typed by the general content class, but its entries are full WMS
        // sublayers.
        QVERIFY(qobject_cast<QmlWmsSublayer *>(major));
        std::unique_ptr<QmlWmsLayerInfo> first(rivers->sublayerInfo());
        std::unique_ptr<QmlWmsLayerInfo> second(rivers->sublayerInfo());
        // Infos are the opposite of sublayers: two reads give two objects, and the caller frees
        // both.
        QVERIFY(first && second && first.get() != second.get());
        QSignalSpy styles(rivers, &QmlWmsSublayer::currentStyleChanged);
        rivers->setCurrentStyle(QStringLiteral("default"));
        rivers->setCurrentStyle(QStringLiteral("blue"));
        // Setting the style that is already current is silent; the change to blue gives the one
        // signal.
        QCOMPARE(styles.count(), 1);

        ViewState view;
        view.center = QPointF(5, 47);
        view.resolution = 0.01;
        view.pixelSize = QSize(20, 10);
        // Builds a fresh URL at each call from the layer's current state, so the checks below see
        // changes made between two calls without a reload.
        const auto ask = [&layer, &view](const char *key) {
            return QUrlQuery(layer.rtWmsLayerImpl()->mapUrl(view))
                .queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
        };
        // STYLES has one entry per entry of LAYERS, in the same order: blue for rivers and the
        // untouched default for roads.
        QCOMPARE(ask("STYLES"), QStringLiteral("blue,default"));
        // A hidden child: the parent stands for its visible descendants only.
        major->setVisible(false);
        // The only child of rivers is hidden, so nothing is left for rivers to stand for and it
        // drops out, although it is itself still visible.
        QCOMPARE(ask("LAYERS"), QStringLiteral("roads"));
        major->setVisible(true);
        rivers->setVisible(false);
        // Here the child is visible and the parent hidden, with the same result: a hidden parent
        // hides what is below it.
        QCOMPARE(ask("LAYERS"), QStringLiteral("roads"));
        rivers->setVisible(true);
        // With everything visible again, the parent's name is requested alone and the child is not
        // listed beside it.
        QCOMPARE(ask("LAYERS"), QStringLiteral("rivers,roads"));
    }

    // A time dimension (inherited here) gives the full time extent and the interval; without one the layer
    // has no time.
    void wmsTime()
    {
        QTemporaryDir dir;
        QVERIFY(writeDocuments(dir));
        HttpTestServer server(QString(), dir.path());
        QVERIFY(server.start());
        QmlWmsLayer layer;
        layer.setUrl(server.url(QStringLiteral("/ogc/wms_time.xml")));
        layer.setlayerNames({ "radar" });
        QSignalSpy extents(&layer, &QmlWmsLayer::fullTimeExtentChanged);
        QVERIFY(waitLoadEnd(&layer));
        QCOMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(extents.count(), 1);
        QVERIFY(layer.supportsTimeFiltering());
        const auto *impl = layer.rtWmsLayerImpl();
        // The dimension lists a period from 1 to 3 January 2020 and, after it, the single instant
        // 31 December 2019. The extent spans both, so its start comes from the later entry in the
        // list; the entry notatime is skipped without failing the load.
        QCOMPARE(impl->fullTimeExtent()->startTime(), QDateTime(QDate(2019, 12, 31), QTime(0, 0), Qt::UTC));
        QCOMPARE(impl->fullTimeExtent()->endTime(), QDateTime(QDate(2020, 1, 3), QTime(0, 0), Qt::UTC));
        // The period's step PT6H becomes a duration of 6 with the unit hours.
        QCOMPARE(impl->timeInterval()->duration(), 6.0);
        QCOMPARE(impl->timeInterval()->unit(), Qelvo::TerrikRuntime::TimeUnit::TimeUnitHours);

        // Loads from the same document, so the missing time is a matter of the chosen layer and
        // not of the service.
        QmlWmsLayer plain;
        plain.setUrl(server.url(QStringLiteral("/ogc/wms_time.xml")));
        plain.setlayerNames({ "plain" });
        QVERIFY(waitLoadEnd(&plain));
        QCOMPARE(plain.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QVERIFY(!plain.supportsTimeFiltering());
        // Without a dimension the extent is null, not an empty extent, so code that reads it has
        // to check first.
        QVERIFY(!plain.rtWmsLayerImpl()->fullTimeExtent());
    }

    // A layer made from layer infos of a loaded layer resolves them without names.
    void wmsFromLayerInfos()
    {
        QTemporaryDir dir;
        QVERIFY(writeDocuments(dir));
        HttpTestServer server(QString(), dir.path());
        QVERIFY(server.start());
        const QUrl url = server.url(QStringLiteral("/ogc/wms130.xml"));
        QmlWmsLayer source;
        source.setUrl(url);
        // A nested layer can be chosen directly by its name, without its parent.
        source.setlayerNames({ "rivers_major" });
        QVERIFY(waitLoadEnd(&source));
        QCOMPARE(source.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);

        QmlWmsLayer layer;
        layer.setUrl(url);
        auto sourceInfos = source.layerInfos();
        std::unique_ptr<QmlWmsLayerInfo> info(sourceInfos.at(&sourceInfos, 0));
        QSignalSpy infosChanged(&layer, &QmlWmsLayer::layerInfosChanged);
        auto infos = layer.layerInfos();
        // A null entry is ignored without a signal; the single signal counted below belongs to the
        // real info.
        infos.append(&infos, nullptr);
        infos.append(&infos, info.get());
        QCOMPARE(infosChanged.count(), 1);
        QVERIFY(waitLoadEnd(&layer));
        QCOMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        // The names were never set on this layer. Loading fills them from the given info, so
        // layerNames describes the choice whichever way it was made.
        QCOMPARE(layer.layerNames(), QStringList { "rivers_major" });
        auto sublayers = layer.sublayers();
        QCOMPARE(sublayers.count(&sublayers), 1);
        QCOMPARE(sublayers.at(&sublayers, 0)->name(), QStringLiteral("Major rivers"));
    }

    // The reason is a fragment that the error text must contain. The rows cover failures of the
    // request, of the XML, of the kind of document and of the choice of layers.
    void wmsFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("reason");
        // The layer roads exists in this document, so a single unknown name is enough to fail the
        // whole load.
        QTest::newRow("missing name") << "/ogc/wms130.xml" << QStringList { "roads", "towns" }
                                      << "the service has no layer named towns";
        QTest::newRow("no names") << "/ogc/wms130.xml" << QStringList() << "needs layer names or layer infos";
        // No document of this name is written, so the server itself answers 404.
        QTest::newRow("404") << "/ogc/none.xml" << QStringList { "roads" } << "404";
        QTest::newRow("exception") << "/ogc/wms_exception.xml" << QStringList { "roads" } << "";
        QTest::newRow("bomb") << "/ogc/bomb.xml" << QStringList { "roads" } << "entity expansion limit";
        // The file is about 900 KB of references, but expanding them would give 1.2 billion
        // characters. The limit of 4,194,304 must stop the expansion long before that.
        QTest::newRow("quadratic entities") << "/ogc/quadratic.xml" << QStringList { "roads" }
                                            << "Entity references expand to more than 4194304 characters";
        QTest::newRow("cut") << "/ogc/cut.xml" << QStringList { "roads" } << "cannot be read";
        // nbsp is an HTML entity and not one of the five that XML predefines, so without a
        // declaration the document is not well formed.
        QTest::newRow("undeclared entity")
            << "/ogc/nbsp.xml" << QStringList { "roads" } << "Entity 'nbsp' not declared";
        // This document is well formed and valid for the other service, so it must be rejected by
        // its content and not by the XML reader.
        QTest::newRow("WMTS document") << "/ogc/wmts.xml" << QStringList { "roads" } << "no WMS capabilities";
    }

    void wmsFails()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, names);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(writeDocuments(dir));
        HttpTestServer server(QString(), dir.path());
        QVERIFY(server.start());
        QmlWmsLayer layer;
        layer.setUrl(server.url(path));
        layer.setlayerNames(names);
        // Taken just before the load, so the growth measured below leaves out the documents
        // prepared above.
        const ResidentMemory memory;
        QVERIFY(waitLoadEnd(&layer));
        // Guards against a load that ends with the right error only after expanding the entities.
        // At two bytes per character, the text of quadratic.xml alone would take about 2.4 GB, far
        // above the 500 MiB allowed here.
        QVERIFY2(memory.peakGrowth() < 500 * 1024 * 1024,
            qPrintable(
                QStringLiteral("peak grew by %1 MiB").arg(ResidentMemory::megabytes(memory.peakGrowth()))));
        QCOMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        const QString text = loadErrorText(&layer);
        // Two openings are accepted, so a row may fail with either form of message, as long as the
        // text names the WMS layer.
        QVERIFY2(text.startsWith(QLatin1String("Failed to load the WMS layer"))
                || text.startsWith(QLatin1String("The WMS layer")),
            qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        // After a failed load the settings work again.
        layer.setlayerNames({ "rivers" });
        // In contrast to a loaded layer, a failed one accepts new names, so the choice can be
        // corrected on the same object.
        QCOMPARE(layer.layerNames(), QStringList { "rivers" });
    }

    void wmtsLoads()
    {
        QTemporaryDir dir;
        QVERIFY(writeDocuments(dir));
        HttpTestServer server(QString(), dir.path());
        QVERIFY(server.start());
        QmlWmtsLayer layer;
        QSignalSpy ids(&layer, &QmlWmtsLayer::wmtsLayerIdChanged);
        layer.setUrl(server.url(QStringLiteral("/ogc/wmts.xml")));
        layer.setWmtsLayerId(QStringLiteral("relief"));
        layer.setWmtsLayerId(QStringLiteral("relief"));
        layer.setTileMatrixSetId(QStringLiteral("WorldCRS84"));
        // The repeated id is equal to the current one and stays silent.
        QCOMPARE(ids.count(), 1);
        QVERIFY(waitLoadEnd(&layer));
        QCOMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);

        // As many levels as owslib lists matrices; the origin by the latitude-first rule.
        const QStringList matrices
            = owslib(QStringLiteral("import sys\nfrom owslib.wmts import WebMapTileService\n"
                                    "w = WebMapTileService('http://127.0.0.1/', "
                                    "xml=open(sys.argv[1], 'rb').read())\n"
                                    "print(len(w.tilematrixsets['WorldCRS84'].tilematrix))\n"),
                { dir.filePath(QStringLiteral("wmts.xml")) });
        const auto tileInfo = layer.rtWmtsLayerImpl()->tileInfo();
        QVERIFY(tileInfo);
        // Compared as text because the script prints the count. If the script fails, its error
        // line can never equal a number.
        QCOMPARE(QString::number(tileInfo->levelsOfDetail().size()), matrices.value(0));
        QCOMPARE(tileInfo->origin()->x(), -180.0);
        QCOMPARE(tileInfo->origin()->y(), 90.0);
        QCOMPARE(tileInfo->spatialReference()->wkid(), 4326);
        // 279541132.0143589 x 0.00028 / (2 pi 6378137 / 360): 0.703125 degrees per pixel.
        QVERIFY(qAbs(tileInfo->levelsOfDetail().first()->resolution() - 0.703125) < 1e-6);
        std::unique_ptr<QmlEnvelope> extent(layer.fullExtent());
        QCOMPARE(extent->xMin(), -180.0);
        QCOMPARE(extent->yMax(), 90.0);
        // The layer's REST template.
        QCOMPARE(layer.rtWmtsLayerImpl()->tileUrl(0, 0, 1).toString(),
            QStringLiteral("http://127.0.0.1/relief/WorldCRS84/0/0/1.png"));
        // A tile that the layer does not offer gives an empty URL instead of an address that the
        // service would refuse.
        QVERIFY(layer.rtWmtsLayerImpl()->tileUrl(1, 0, 0).isEmpty());

        std::unique_ptr<QmlWmtsLayerInfo> info(layer.layerInfo());
        std::unique_ptr<QmlWmtsLayerInfo> again(layer.layerInfo());
        QVERIFY(info && again && info.get() != again.get());
        // The two wrappers differ but share one implementation object, so equality of infos has to
        // be judged by that object and not by the wrapper's address.
        QCOMPARE(info->rtWmtsLayerInfoImplSP(), again->rtWmtsLayerInfoImplSP());

        QSignalSpy sets(&layer, &QmlWmtsLayer::tileMatrixSetIdChanged);
        layer.setTileMatrixSetId(QStringLiteral("WebMercator"));
        // A refused change sends no signal, keeps the old value and reports an error, the same
        // rule as for the WMS layer.
        QCOMPARE(sets.count(), 0);
        QCOMPARE(layer.tileMatrixSetId(), QStringLiteral("WorldCRS84"));
        QCOMPARE(
            errorText(&layer), QStringLiteral("Cannot set tileMatrixSetId on WmtsLayer after it's loaded"));

        // Another layer from this one's info and set, through the given objects.
        std::unique_ptr<QmlWmtsTileMatrixSet> set(layer.tileMatrixSet());
        QmlWmtsLayer copy;
        copy.setUrl(server.url(QStringLiteral("/ogc/wmts.xml")));
        QSignalSpy infos(&copy, &QmlWmtsLayer::layerInfoChanged);
        copy.setLayerInfo(info.get());
        copy.setLayerInfo(info.get());
        // Objects, unlike ids, are not compared with the current one: giving the same info twice
        // announces it twice.
        QCOMPARE(infos.count(), 2);
        copy.setTileMatrixSet(set.get());
        QVERIFY(waitLoadEnd(&copy));
        QCOMPARE(copy.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        // No id was set on the copy. Both ids are filled in from the info and the set that were
        // handed over.
        QCOMPARE(copy.wmtsLayerId(), QStringLiteral("relief"));
        QCOMPARE(copy.tileMatrixSetId(), QStringLiteral("WorldCRS84"));
    }

    // Without a template a tile is a KVP GetTile; the first link is the set when none is named.
    void wmtsKeyValueTiles()
    {
        QTemporaryDir dir;
        QVERIFY(writeDocuments(dir));
        HttpTestServer server(QString(), dir.path());
        QVERIFY(server.start());
        QmlWmtsLayer layer;
        layer.setUrl(server.url(QStringLiteral("/ogc/wmts.xml")));
        layer.setWmtsLayerId(QStringLiteral("streets"));
        QVERIFY(waitLoadEnd(&layer));
        QCOMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        // The set was not named before loading, so this value shows that the layer's choice is
        // written back to the property.
        QCOMPARE(layer.tileMatrixSetId(), QStringLiteral("WebMercator"));
        QCOMPARE(layer.rtWmtsLayerImpl()->tileInfo()->levelsOfDetail().size(), 2);
        // The last argument is the column: 1, 1, 0 gives TILEROW 1 and TILECOL 0.
        const QUrlQuery tile(layer.rtWmtsLayerImpl()->tileUrl(1, 1, 0));
        QCOMPARE(tile.queryItemValue(QStringLiteral("REQUEST")), QStringLiteral("GetTile"));
        QCOMPARE(tile.queryItemValue(QStringLiteral("LAYER")), QStringLiteral("streets"));
        // The test sets no style, so day is taken from the capabilities document.
        QCOMPARE(tile.queryItemValue(QStringLiteral("STYLE")), QStringLiteral("day"));
        QCOMPARE(tile.queryItemValue(QStringLiteral("TILEMATRIX")), QStringLiteral("1"));
        QCOMPARE(tile.queryItemValue(QStringLiteral("TILEROW")), QStringLiteral("1"));
        QCOMPARE(tile.queryItemValue(QStringLiteral("TILECOL")), QStringLiteral("0"));
    }

    void wmtsFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("layerId");
        QTest::addColumn<QString>("setId");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown layer") << "/ogc/wmts.xml"
                                       << "rivers"
                                       << ""
                                       << "the service has no layer rivers";
        // WorldCRS84 does exist in this document, as the relief layer uses it. The row shows that
        // a set must be linked by the chosen layer itself.
        QTest::newRow("unknown set") << "/ogc/wmts.xml"
                                     << "streets"
                                     << "WorldCRS84"
                                     << "the layer streets has no tile matrix set WorldCRS84";
        QTest::newRow("no layer id") << "/ogc/wmts.xml"
                                     << ""
                                     << ""
                                     << "needs a layer id";
        QTest::newRow("404") << "/ogc/none.xml"
                             << "relief"
                             << ""
                             << "404";
        QTest::newRow("cut") << "/ogc/cut_wmts.xml"
                             << "relief"
                             << ""
                             << "cannot be read";
        // The root element belongs to WMS, so here the expected reason is the kind of document,
        // whereas the WMS layer fails on the entity limit with the same file.
        QTest::newRow("bomb") << "/ogc/bomb.xml"
                              << "relief"
                              << ""
                              << "no WMTS capabilities";
    }

    // Passes the ids straight from the row and checks the status and the reason. The path also
    // covers a load that fails before the ids matter, as with a 404 or a cut document.
    void wmtsFails()
    {
        QFETCH(QString, path);
        QFETCH(QString, layerId);
        QFETCH(QString, setId);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(writeDocuments(dir));
        HttpTestServer server(QString(), dir.path());
        QVERIFY(server.start());
        QmlWmtsLayer layer;
        layer.setUrl(server.url(path));
        layer.setWmtsLayerId(layerId);
        layer.setTileMatrixSetId(setId);
        QVERIFY(waitLoadEnd(&layer));
        // Needed beside the wait, which would also return true for a load that succeeded.
        QCOMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        const QString text = loadErrorText(&layer);
        QVERIFY2(text.contains(reason), qPrintable(text));
    }

    // The layer factory hands out the registered wrappers of both kinds.
    void factory()
    {
        QmlWmsLayer wms;
        QmlWmtsLayer wmts;
        // An implementation that already has a wrapper gives back that wrapper. Here it lives on
        // the stack, so the result must not be deleted or put in a unique_ptr.
        QCOMPARE(QmlLayerFactory::create(wms.rtLayerImplSP()), &wms);
        QCOMPARE(QmlLayerFactory::create(wmts.rtLayerImplSP()), &wmts);
        // No wrapper exists for this implementation, so the factory makes one of the matching
        // class, and the caller owns it.
        std::unique_ptr<QmlLayer> made(QmlLayerFactory::create(std::make_shared<WmsLayerImpl>()));
        QVERIFY(qobject_cast<QmlWmsLayer *>(made.get()));
        made.reset(QmlLayerFactory::create(std::make_shared<WmtsLayerImpl>()));
        QVERIFY(qobject_cast<QmlWmtsLayer *>(made.get()));
        // Asked through the base class pointer, so this also checks that the new wrapper reports
        // its own kind.
        QCOMPARE(made->layerType(), QmlEnums::LayerType::LayerTypeWmtsLayer);
    }
};

// Supplies main with an application object, whose event loop the waits depend on, and runs the
// private slots in the order they are declared. A slot ending in _data is not a test; it fills the
// rows for the test of the same name. The moc file is included afterwards because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(tst_OgcLayers)
#include "tst_ogclayers.moc"
