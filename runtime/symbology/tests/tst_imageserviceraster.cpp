/*
 * Drives the QML image service raster from outside, by property names and invokeMethod, against a
 * local HTTP server. initTestCase writes the replies as files, then starts the server on that
 * directory and makes the QML engine, which the tests share. make() builds a raster for one URL; a
 * test then calls load, waits for loadStatus to change and looks at serviceInfo on success or
 * loadError on failure. Writes that the raster refuses are read back through its error property.
 */
#include "HttpTestServer.h"
#include "QmlImageServiceRaster.h"
#include "QmlRasterFactory.h"
#include "RasterImpl.h"
#include "TestFactory.h"
#include "TestQml.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The numbers that the loadStatus property gives when read as an int.
const int Loaded = 0;
const int Loading = 1;
const int FailedToLoad = 2;

bool writeFile(const QString &path, const QByteArray &data)
{
    // A short write counts as a failure too. The file closes when the function returns, so its
    // content is written out before the server reads it.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class tst_ImageServiceRaster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("elevation.json")),
            R"({"name": "elevation", "currentVersion": "10.81", "pixelType": 9,
                "spatialReference": {"wkid": 4326},
                "extent": {"xmin": 10, "ymin": 40, "xmax": 13, "ymax": 42},
                "rasterFunctionInfos": [{"name": "Hillshade", "description": "shaded"}]})"));
        // Well-formed JSON that holds an error object, so the load must fail on the content rather
        // than on parsing.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("token.json")),
            R"({"error": {"code": 499, "message": "Token Required"}})"));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("list.json")), "[1, 2]"));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("broken.json")), "{\"name\": "));
        m_server = std::make_unique<HttpTestServer>(QString(), m_dir.path());
        QVERIFY(m_server->start());
        m_engine = TestQml::newEngine();
    }

    void notUnder100_0()
    {
        QString errors;
        std::unique_ptr<QObject> old(
            TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.0\nImageServiceRaster {}", &errors));
        QVERIFY(!old);
        QVERIFY2(errors.contains(QLatin1String("ImageServiceRaster is not a type")), qPrintable(errors));
        // The same type under 100.1 can be created, so the failure above comes from the import
        // version and not from a type that is missing altogether.
        std::unique_ptr<QObject> raster(make(QUrl()));
        QVERIFY(raster);
        QCOMPARE(raster->property("rasterType").toInt(), 3);
    }

    // The raster factory gives an image service raster of the core one wrapper, the same at every call.
    void factoryRow()
    {
        const auto impl = QGVImpl::TestFactory::makeRaster(3);
        QVERIFY(impl);
        auto *wrapper = qobject_cast<QmlImageServiceRaster *>(QmlRasterFactory::create(impl));
        QVERIFY(wrapper);
        QCOMPARE(QmlRasterFactory::create(impl), wrapper);
        QCOMPARE(QGVImpl::TestFactory::makeRaster(1), nullptr);
        delete wrapper;
    }

    void loads()
    {
        const QUrl url = m_server->url(QStringLiteral("/files/elevation.json"));
        std::unique_ptr<QObject> raster(make(url));
        QVERIFY(raster);
        QSignalSpy urlChanged(raster.get(), SIGNAL(urlChanged()));
        // The raster already has this URL, so the write emits nothing.
        raster->setProperty("url", url);
        QCOMPARE(urlChanged.count(), 0);
        QSignalSpy info(raster.get(), SIGNAL(serviceInfoChanged()));
        QVERIFY(QMetaObject::invokeMethod(raster.get(), "load"));
        // Loading runs through the event loop, which this macro keeps turning until the status
        // matches or 15 seconds pass.
        QTRY_COMPARE_WITH_TIMEOUT(raster->property("loadStatus").toInt(), Loaded, 15000);
        QCOMPARE(info.count(), 1);
        auto *serviceInfo = raster->property("serviceInfo").value<QObject *>();
        QVERIFY(serviceInfo);
        QCOMPARE(serviceInfo->property("name").toString(), QStringLiteral("elevation"));
        // Two reads give two different objects, unlike the credential in fixedWhileLoading.
        QVERIFY(serviceInfo != raster->property("serviceInfo").value<QObject *>());
        // The request asked for the JSON form.
        bool askedJson = false;
        // The server may have recorded other requests too; one match among them is enough.
        for (const QJsonObject &request : m_server->records())
            askedJson |= request.value(QStringLiteral("path")).toString()
                == QLatin1String("/files/elevation.json?f=json");
        QVERIFY(askedJson);

        raster->setProperty("url", m_server->url(QStringLiteral("/files/other.json")));
        QCOMPARE(raster->property("url").toUrl(), url);
        QCOMPARE(errorMessage(raster.get()),
            QStringLiteral("Cannot set url on a ImageServiceRaster after it's loaded"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("path");
        // The text expected in addition to the shared beginning of the message, which failures()
        // checks for all rows.
        QTest::addColumn<QString>("reason");
        QTest::newRow("404") << "/status/404"
                             << "404";
        QTest::newRow("service error") << "/files/token.json"
                                       << "Token Required (code 499)";
        QTest::newRow("not an object") << "/files/list.json"
                                       << "not a JSON object";
        QTest::newRow("broken JSON") << "/files/broken.json"
                                     << "not JSON";
        QTest::newRow("no server") << "/drop"
                                   << "";
    }

    void failures()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        std::unique_ptr<QObject> raster(make(m_server->url(path)));
        QVERIFY(QMetaObject::invokeMethod(raster.get(), "load"));
        QTRY_COMPARE_WITH_TIMEOUT(raster->property("loadStatus").toInt(), FailedToLoad, 30000);
        auto *error = raster->property("loadError").value<QObject *>();
        QVERIFY(error);
        const QString message = error->property("message").toString();
        QVERIFY2(
            message.contains(QLatin1String("Failed to load the image service")) && message.contains(reason),
            qPrintable(message));
        QCOMPARE(raster->property("serviceInfo").value<QObject *>(), nullptr);
        // After a failed load the URL may change again.
        raster->setProperty("url", m_server->url(QStringLiteral("/files/elevation.json")));
        QCOMPARE(raster->property("url").toUrl(), m_server->url(QStringLiteral("/files/elevation.json")));
    }

    void fixedWhileLoading()
    {
        // The slow path holds the reply back, so the raster is still loading when the setters
        // below are tried. The nested Credential becomes the credential property.
        std::unique_ptr<QObject> raster(TestQml::create(*m_engine,
            QStringLiteral(
                "import Qelvo.TerrikRuntime 100.1\nImageServiceRaster { url: \"%1\"; Credential {} }")
                .arg(m_server->url(QStringLiteral("/slow?ms=20000")).toString())
                .toUtf8()));
        QVERIFY(raster);
        QVERIFY(raster->property("credential").value<QObject *>());
        QVERIFY(raster->property("credential").value<QObject *>()
            == raster->property("credential").value<QObject *>());
        QVERIFY(QMetaObject::invokeMethod(raster.get(), "load"));
        QCOMPARE(raster->property("loadStatus").toInt(), Loading);
        raster->setProperty("url", m_server->url(QStringLiteral("/files/elevation.json")));
        QCOMPARE(errorMessage(raster.get()),
            QStringLiteral("Cannot set url on a ImageServiceRaster after it's loaded"));
        QSignalSpy credential(raster.get(), SIGNAL(credentialChanged()));
        // Clearing is refused like the url write above: no signal, and the old credential stays.
        raster->setProperty("credential", QVariant::fromValue<QObject *>(nullptr));
        QCOMPARE(credential.count(), 0);
        QVERIFY(raster->property("credential").value<QObject *>());
        QCOMPARE(errorMessage(raster.get()),
            QStringLiteral("Cannot set a credential on a image service raster after it's loaded"));
        // The rendering rule has no load-state rule.
        QSignalSpy rule(raster.get(), SIGNAL(renderingRuleChanged()));
        raster->setProperty("renderingRule", QVariant::fromValue<QObject *>(nullptr));
        QCOMPARE(rule.count(), 1);
        // The test asks only that loading ends, not which status follows. Its 15 second limit is
        // shorter than the 20000 ms asked of the slow path, so the cancel has to end the load and
        // not the reply.
        QVERIFY(QMetaObject::invokeMethod(raster.get(), "cancelLoad"));
        QTRY_VERIFY_WITH_TIMEOUT(raster->property("loadStatus").toInt() != Loading, 15000);
    }

private:
    // The caller owns the object. Null means the QML did not compile or create, and the engine's
    // errors go to the log.
    QObject *make(const QUrl &url)
    {
        QString errors;
        QObject *object = TestQml::create(*m_engine,
            QStringLiteral("import Qelvo.TerrikRuntime 100.1\nImageServiceRaster { url: \"%1\" }")
                .arg(url.toString())
                .toUtf8(),
            &errors);
        if (!object)
            qWarning() << errors;
        return object;
    }

    // Empty when the object has no error, so a comparison with an expected message fails instead
    // of crashing.
    static QString errorMessage(QObject *object)
    {
        auto *error = object->property("error").value<QObject *>();
        return error ? error->property("message").toString() : QString();
    }

    // Members are destroyed in reverse order: the engine first, then the server, and last the
    // directory it serves from.
    QTemporaryDir m_dir;
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<QQmlEngine> m_engine;
};

QTEST_MAIN(tst_ImageServiceRaster)
#include "tst_imageserviceraster.moc"
