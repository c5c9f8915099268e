/*
 * Tests the WMS and WMTS service classes against capabilities files served by a local HTTP server.
 * A typical test sets a url, loads through waitLoaded, checks the final status, and then walks the
 * service description and its lists. The server's records show which request was really sent,
 * which is how the added query parameters are checked. Other tests cover the module version at
 * which a QML type or property appears, the errors of failed loads, and the layer list that
 * gdalinfo gives for the same document. Returned wrappers are held in unique_ptr, since the caller
 * has to delete them.
 */
#include "HttpTestServer.h"
#include "QmlCredential.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlSpatialReference.h"
#include "QmlWmsLayerInfo.h"
#include "QmlWmsService.h"
#include "QmlWmsServiceInfo.h"
#include "QmlWmtsLayerInfo.h"
#include "QmlWmtsService.h"
#include "QmlWmtsServiceInfo.h"
#include "QmlWmtsTileMatrix.h"
#include "QmlWmtsTileMatrixSet.h"
#include "TestPaths.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// The capabilities fixtures of the mapping core's reader test.
const QString fixtures = TestPaths::sourceDir() + QStringLiteral("/platform/mappingcore/tests/data");

// True means that the load ended, not that it succeeded, so a caller has to check loadStatus next.
// False means that neither final state came within 20 seconds. It is a template because it needs
// only load and loadStatus, which both service classes have.
template<typename Service>
bool waitLoaded(Service *service)
{
    service->load();
    return QTest::qWaitFor(
        [service]() {
            const auto status = service->loadStatus();
            return status == QmlEnums::LoadStatus::LoadStatusLoaded
                || status == QmlEnums::LoadStatus::LoadStatusFailedToLoad;
        },
        20000);
}

// Every layer of the tree, depth first, as "name|title".
QStringList flatten(QQmlListProperty<QmlWmsLayerInfo> list)
{
    // A parent's line comes before those of its children. For wms130.xml the root gives "|All
    // layers" with an empty name, then come rivers, its child rivers_major, and roads.
    QStringList lines;
    for (int i = 0; i < list.count(&list); ++i) {
        std::unique_ptr<QmlWmsLayerInfo> layer(list.at(&list, i));
        lines.append(layer->name() + QLatin1Char('|') + layer->title());
        // layer must stay alive during the recursion, because the list property belongs to it.
        lines += flatten(layer->sublayerInfos());
    }
    return lines;
}

} // namespace

class TestOgcServices : public QObject
{
    Q_OBJECT

private slots:
    // A row with an empty error expects the object to be created; otherwise the error text has to
    // contain the given part.
    void registration_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        // The type name serves as row name, source and part of the message, so "WmtsLayerInfo"
        // gives the source "WmtsLayerInfo {}".
        for (const char *name : { "WmtsServiceInfo", "WmtsLayerInfo", "WmtsTileMatrix", "WmtsTileMatrixSet" })
            QTest::newRow(name)
                << "100.1" << QStringLiteral("%1 {}").arg(QLatin1String(name))
                << QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        // These are asked under 100.2, because the WMS types aren't known under 100.1, as a row
        // below checks for WmsService.
        for (const char *name : { "WmsServiceInfo", "WmsLayerInfo" })
            QTest::newRow(name)
                << "100.2" << QStringLiteral("%1 {}").arg(QLatin1String(name))
                << QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        QTest::newRow("WMTS service") << "100.1"
                                      << "WmtsService {}" << QString();
        QTest::newRow("no WMS service under 100.1") << "100.1"
                                                    << "WmsService {}"
                                                    << "WmsService is not a type";
        // This row and the next enclose the version that adds customParameters: refused under
        // 100.2, accepted under 100.3. The service itself exists in both, so the error has to name
        // the property.
        QTest::newRow("no custom parameters under 100.2") << "100.2"
                                                          << "WmsService { customParameters: {\"a\": 1} }"
                                                          << "customParameters";
        QTest::newRow("custom parameters under 100.3")
            << "100.3"
            << "WmsService { customParameters: {\"a\": 1} }" << QString();
    }

    void registration()
    {
        QFETCH(QString, version);
        QFETCH(QString, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            ("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + source).toUtf8(), QUrl());
        std::unique_ptr<QObject> object(component.create());
        // On success errorString is empty, so the text check below applies only to rows that
        // expect a failure.
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(component.errorString()));
            return;
        }
        QVERIFY(!object);
        QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
    }

    void wmsLoads()
    {
        // Declared before the service, so the server is still there when the service is destroyed.
        HttpTestServer server(QString(), fixtures);
        QVERIFY(server.start());
        QmlWmsService service;
        QSignalSpy urls(&service, &QmlWmsService::urlChanged);
        QSignalSpy versions(&service, &QmlWmsService::versionChanged);
        const QUrl url = server.url(QStringLiteral("/files/wms130.xml?map=rivers"));
        service.setUrl(url);
        // The same url again still emits both signals, so the counts below are 2 and not 1.
        service.setUrl(url);
        QCOMPARE(urls.count(), 2);
        QCOMPARE(versions.count(), 2);
        service.setCustomParameters(
            { { QStringLiteral("n"), 5 }, { QStringLiteral("a b"), QStringLiteral("x&y") } });
        // Parameter values are kept as text: the number 5 reads back as the string "5".
        QCOMPARE(service.customParameters().value(QStringLiteral("n")), QVariant(QStringLiteral("5")));

        QSignalSpy infos(&service, &QmlWmsService::serviceInfoChanged);
        QVERIFY(waitLoaded(&service));
        QCOMPARE(service.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        // The spy was made just before loading, so this counts the signals of that one load.
        QCOMPARE(infos.count(), 1);
        QCOMPARE(service.version(), QmlEnums::WmsVersion::WmsVersionV130);
        // value(0) gives an empty record when no request came, so the comparison fails instead of
        // reading out of range.
        const QString path = server.records().value(0).value(QStringLiteral("path")).toString();
        // The url's own query map=rivers stays in front, then come SERVICE and REQUEST, then the
        // custom parameters in key order. "a b" therefore precedes "n" although it was set after
        // it, and its space and ampersand are encoded as %20 and %26.
        QCOMPARE(path,
            QStringLiteral(
                "/files/wms130.xml?map=rivers&SERVICE=WMS&REQUEST=GetCapabilities&a%20b=x%26y&n=5"));

        std::unique_ptr<QmlWmsServiceInfo> info(service.serviceInfo());
        std::unique_ptr<QmlWmsServiceInfo> again(service.serviceInfo());
        // Both are held at once, so different addresses prove that each read made its own wrapper.
        QVERIFY(info && again && info.get() != again.get());
        QCOMPARE(info->title(), QStringLiteral("Rivers and roads"));
        QCOMPARE(info->imageFormats(), QVariantList({ 1, 5, 8 }));
        QCOMPARE(flatten(info->layerInfos()),
            QStringList({ "|All layers", "rivers|Rivers", "rivers_major|Major rivers", "roads|Roads" }));
        auto layers = info->layerInfos();
        std::unique_ptr<QmlWmsLayerInfo> root(layers.at(&layers, 0));
        std::unique_ptr<QmlWmsLayerInfo> rootAgain(layers.at(&layers, 0));
        QVERIFY(root.get() != rootAgain.get());
        // The wrappers differ but share one implementation, so identity has to be compared on the
        // implementation.
        QCOMPARE(root->rtWmsLayerInfoImplSP(), rootAgain->rtWmsLayerInfoImplSP());
        auto sublayers = root->sublayerInfos();
        // Index 1 counts direct children only: rivers is 0 and roads is 1, as rivers_major lies
        // below rivers.
        std::unique_ptr<QmlWmsLayerInfo> roads(sublayers.at(&sublayers, 1));
        auto none = roads->sublayerInfos();
        QCOMPARE(none.count(&none), 0);
        QCOMPARE(roads->styles(), QStringList { "default" });
        auto references = roads->spatialReferences();
        QCOMPARE(references.count(&references), 2);
        std::unique_ptr<QmlEnvelope> extent(roads->extent());
        QVERIFY(extent);

        // Fixed once loaded; a null credential is ignored without an error.
        urls.clear();
        // The refused url needs no file behind it, since the setter rejects it without a request.
        service.setUrl(server.url(QStringLiteral("/files/other.xml")));
        QCOMPARE(urls.count(), 0);
        QCOMPARE(service.url(), url);
        QCOMPARE(errorText(&service), QStringLiteral("Cannot set url on WmsService after it's loaded"));
        QmlCredential credential;
        service.setCredential(&credential);
        QCOMPARE(
            errorText(&service), QStringLiteral("Cannot set credential on WmsService after it's loaded"));
        // Made after the refused call above, so it watches the null credential alone.
        QSignalSpy credentials(&service, &QmlWmsService::credentialChanged);
        service.setCredential(nullptr);
        QCOMPARE(credentials.count(), 0);
        // The custom parameters stay writable.
        QSignalSpy parameters(&service, &QmlWmsService::customParametersChanged);
        // Unlike url and credential, this still takes effect on a loaded service and emits its
        // signal.
        service.setCustomParameters({ { QStringLiteral("k"), 1 } });
        QCOMPARE(parameters.count(), 1);
    }

    void wms111MatchesGdalinfo()
    {
        HttpTestServer server(QString(), fixtures);
        QVERIFY(server.start());
        QmlWmsService service;
        const QUrl url = server.url(QStringLiteral("/files/wms111.xml"));
        service.setUrl(url);
        QVERIFY(waitLoaded(&service));
        QCOMPARE(service.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(service.version(), QmlEnums::WmsVersion::WmsVersionV111);
        std::unique_ptr<QmlWmsServiceInfo> info(service.serviceInfo());
        QStringList ours = flatten(info->layerInfos());
        // The root layer has no name, and gdalinfo's entries are matched by their LAYERS value, so
        // it is taken out before comparing.
        ours.removeAll(QStringLiteral("|Old root"));

        if (QStandardPaths::findExecutable(QStringLiteral("gdalinfo")).isEmpty())
            QSKIP("gdalinfo (gdal-bin) is not installed");
        QProcess gdalinfo;
        // The WMS: prefix makes GDAL fetch the capabilities from the url itself, so the server has
        // to stay up until the tool ends.
        gdalinfo.start(QStringLiteral("gdalinfo"), { QStringLiteral("WMS:") + url.toString() });
        QVERIFY(gdalinfo.waitForFinished(60000));
        const QString output = QString::fromUtf8(gdalinfo.readAllStandardOutput());
        QStringList peer;
        // The back reference \1 ties a description to the name with the same number. LAYERS is
        // read up to the next ampersand, and the description up to the end of its line. An entry
        // with LAYERS=a& and the description A becomes "a|A".
        const QRegularExpression line(
            QStringLiteral("SUBDATASET_(\\d+)_NAME=.*LAYERS=([^&]*)&.*\\n\\s*SUBDATASET_\\1_DESC=(.*)"));
        auto matches = line.globalMatch(output);
        while (matches.hasNext()) {
            const auto match = matches.next();
            peer.append(match.captured(2) + QLatin1Char('|') + match.captured(3).trimmed());
        }
        // Shows the tool's whole output when nothing matched, which tells more than a comparison
        // with an empty list.
        QVERIFY2(!peer.isEmpty(), qPrintable(output));
        QCOMPARE(ours, peer);
    }

    // The error column holds just a part of the message, so the wording around it may vary.
    void wmsFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("service exception") << "/files/wms_exception.xml"
                                           << "The service is closed for maintenance.";
        QTest::newRow("not found") << "/files/none.xml"
                                   << "404";
        // A valid document of the wrong service: it is fetched without trouble and refused for its
        // root element.
        QTest::newRow("WMTS document") << "/files/wmts.xml"
                                       << "its root element is Capabilities";
    }

    void wmsFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        HttpTestServer server(QString(), fixtures);
        QVERIFY(server.start());
        QmlWmsService service;
        service.setUrl(server.url(path));
        // Made after setUrl, so only signals from the load are counted.
        QSignalSpy loadErrors(&service, &QmlWmsService::loadErrorChanged);
        QVERIFY(waitLoaded(&service));
        QCOMPARE(service.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        QCOMPARE(loadErrors.count(), 1);
        std::unique_ptr<QmlError> loadError(service.loadError());
        // The message has its own null check, because it is also built when loadError is the null
        // that made the check fail.
        QVERIFY2(loadError && loadError->message().contains(error),
            qPrintable(loadError ? loadError->message() : QString()));
        // The temporary unique_ptr deletes the wrapper if one is returned against expectation.
        QVERIFY(!std::unique_ptr<QmlWmsServiceInfo>(service.serviceInfo()));
        // After a failure the URL may change again.
        service.setUrl(server.url(QStringLiteral("/files/wms130.xml")));
        QCOMPARE(service.url(), server.url(QStringLiteral("/files/wms130.xml")));
        // The second attempt goes through retryLoad, which has to use the url set after the
        // failure.
        service.retryLoad();
        QTRY_COMPARE_WITH_TIMEOUT(service.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);
    }

    void wmtsLoads()
    {
        HttpTestServer server(QString(), fixtures);
        QVERIFY(server.start());
        QmlWmtsService service;
        const QUrl url = server.url(QStringLiteral("/files/wmts.xml"));
        service.setUrl(url);
        QSignalSpy infos(&service, &QmlWmtsService::serviceInfoChanged);
        QVERIFY(waitLoaded(&service));
        QCOMPARE(service.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(infos.count(), 1);
        // A static document is asked as it is.
        QCOMPARE(server.records().value(0).value(QStringLiteral("path")).toString(),
            QStringLiteral("/files/wmts.xml"));

        std::unique_ptr<QmlWmtsServiceInfo> info(service.serviceInfo());
        QCOMPARE(info->version(), QStringLiteral("1.0.0"));
        auto layers = info->layerInfos();
        QCOMPARE(layers.count(&layers), 2);
        std::unique_ptr<QmlWmtsLayerInfo> relief(layers.at(&layers, 0));
        QCOMPARE(relief->wmtsLayerId(), QStringLiteral("relief"));
        QCOMPARE(relief->imageFormats(), QVariantList({ 0, 4 }));
        auto layerSets = relief->tileMatrixSets();
        auto serviceSets = info->tileMatrixSets();
        // The same set is reached once through the layer and once through the service. The
        // wrappers differ, so the ids are compared.
        std::unique_ptr<QmlWmtsTileMatrixSet> viaLayer(layerSets.at(&layerSets, 1));
        std::unique_ptr<QmlWmtsTileMatrixSet> viaService(serviceSets.at(&serviceSets, 1));
        QVERIFY(viaLayer.get() != viaService.get());
        QCOMPARE(viaLayer->tileMatrixSetId(), viaService->tileMatrixSetId());
        std::unique_ptr<QmlEnvelope> extent(viaLayer->extent());
        QCOMPARE(extent->xMin(), -180.0);
        QCOMPARE(extent->yMax(), 90.0);
        std::unique_ptr<QmlSpatialReference> reference(viaLayer->spatialReference());
        QCOMPARE(reference->wkid(), 4326);
        auto matrices = viaService->tileMatrices();
        std::unique_ptr<QmlWmtsTileMatrix> first(matrices.at(&matrices, 0));
        QCOMPARE(first->tileMatrixId(), QStringLiteral("0"));
        QCOMPARE(first->scaleDenominator(), 279541132.0143589);
        // This set has a single matrix, so index 1 is already out of range.
        QVERIFY(!matrices.at(&matrices, 1));

        // As with WMS, the loaded service keeps its url and reports an error that names its own
        // type.
        service.setUrl(server.url(QStringLiteral("/files/other.xml")));
        QCOMPARE(errorText(&service), QStringLiteral("Cannot set url on WmtsService after it's loaded"));
        QCOMPARE(service.url(), url);
    }

    void wmtsAsksItsCapabilities()
    {
        HttpTestServer server(QString(), fixtures);
        QVERIFY(server.start());
        QmlWmtsService service;
        QSignalSpy urls(&service, &QmlWmtsService::urlChanged);
        // This path ends in /service and not in .xml, so the three capabilities parameters are
        // added, while /files/wmts.xml above was asked unchanged.
        service.setUrl(server.url(QStringLiteral("/files/wmts.xml/service")));
        service.setUrl(server.url(QStringLiteral("/files/wmts.xml/service")));
        QCOMPARE(urls.count(), 2);
        // Either final state will do here, as the test looks at the first request and not at the
        // loaded content.
        QVERIFY(waitLoaded(&service));
        QCOMPARE(server.records().value(0).value(QStringLiteral("path")).toString(),
            QStringLiteral("/files/wmts.xml/service?SERVICE=WMTS&REQUEST=GetCapabilities&VERSION=1.0.0"));
    }
};

// Supplies main, which runs the private slots as tests and uses the _data slots for their rows.
QTEST_MAIN(TestOgcServices)
#include "tst_ogcservices.moc"
