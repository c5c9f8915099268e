/*
 * Drives portal access end to end against a test server: reading portal objects, single requests,
 * item packages, and app packages with their dependencies, including how each fails. A typical
 * test fills PortalFixture with items, data and faults, creates a portal and a package in the QML
 * engine, starts the download and waits until it settles. It then compares signals, the server's
 * list of requests and the files on disk with what it expects. init() makes a new fixture and
 * engine for each row, and cleanup() takes them down in reverse order of dependence.
 */
#include "AppInfo.h"
#include "AppPackage.h"
#include "CorvalaError.h"
#include "ItemPackage.h"
#include "LogCapture.h"
#include "PortalFixture.h"
#include "PortalObject.h"
#include "PortalPackageRequest.h"
#include "PortalRequest.h"
#include "TestEngine.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QNetworkProxyFactory>
#include <QSignalSpy>
#include <QTest>

// The mapping module's portal as the framework sees it: recognised by class name, its token in the
// object held by "credentials".
class PortalCredential : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString token MEMBER token CONSTANT)

public:
    QString token;
};

class QmlPortal : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl url MEMBER url CONSTANT)
    Q_PROPERTY(QObject *credentials MEMBER credentials CONSTANT)

public:
    // The property is CONSTANT and has no change signal, so it has to be set before a PortalObject
    // is built on this portal, as portalObjects() does.
    QUrl url;
    // Borrowed, not owned: the test points it at a credential on its own stack, which must outlive
    // the portal.
    QObject *credentials = nullptr;
};

// Differs from its base in class name alone. The matching row expects it to be recognised too, so
// comparing just the object's own class name would not be enough.
class SceneQmlPortal : public QmlPortal
{
    Q_OBJECT
};

namespace {

// Returns the paths of files relative to the folder, hidden ones included. Directory iteration has
// no fixed order, so the list is sorted to make it comparable. Empty directories leave no trace in
// the result, and a folder that does not exist gives an empty list, which several tests use to
// show that nothing was written.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// Encodes a 4 by 4 image in memory. The format argument decides the encoding, so passing "JPG"
// returns JPEG bytes despite the method's name; thumbnails() checks the 4 by 4 size again after
// the download.
QByteArray pngBytes(Qt::GlobalColor colour, const char *format = "PNG")
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Milliseconds since the epoch, here a whole number of seconds, so comparing it with a file's
// modification time also works where file times have no finer resolution.
const qint64 kModified = 1600000000000; // 2020-09-13

} // namespace

class TestPortal : public QObject
{
    Q_OBJECT

private:
    // Declared before the engine and the objects: members are destroyed in reverse order, so the
    // fixture outlives both even without cleanup().
    std::unique_ptr<PortalFixture> m_fixture;
    std::unique_ptr<QQmlEngine> m_engine;
    // Owns what create() makes, until cleanup(). Tests hold plain pointers into it and must not
    // delete them.
    std::vector<std::unique_ptr<QObject>> m_objects;

    // Instantiates the type from QML instead of with new, which ties the object to m_engine;
    // errorsBelongToTheCollector() depends on that tie. The portal is assigned by property name,
    // so one template serves both package types. The returned pointer is borrowed from m_objects,
    // and it is null if the object is not a T.
    template<typename T>
    T *create(const QString &type, QObject *portal)
    {
        QQmlComponent component(m_engine.get());
        component.setData(("import Terrik.Corvala 1.0\n" + type + " {}").toUtf8(), QUrl());
        QObject *object = component.create();
        if (!object)
            qWarning() << component.errors();
        m_objects.emplace_back(object);
        object->setProperty("portal", QVariant::fromValue(portal));
        return qobject_cast<T *>(object);
    }

    // Lists the requests in the order the server recorded them, duplicates included. The query is
    // cut off, so "/items/ID?f=pjson&token=TOKEN" becomes "/items/ID" and the token does not have
    // to be repeated in each expectation.
    QStringList requestedPaths()
    {
        QStringList paths;
        for (const QJsonObject &record : m_fixture->server().records())
            paths.append(record.value("path").toString().section(QLatin1Char('?'), 0, 0));
        return paths;
    }

    // Adds an item whose data is a zip archive. With no files given, the archive holds a single
    // readme.txt, which is where the "ID/readme.txt" entries expected by thumbnails() come from.
    void addZipItem(const QString &id, const QVariantMap &extra = {}, const QVariantMap &files = {})
    {
        QVariantMap item { { "id", id }, { "title", "Item " + id }, { "type", "Code Sample" },
            { "modified", kModified } };
        // insert() replaces an existing key, so a test can override the defaults above, such as
        // the title or type, as well as add fields.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            item.insert(it.key(), it.value());
        m_fixture->addItem(item);
        m_fixture->setData(
            id, PortalFixture::zipOf(files.isEmpty() ? QVariantMap { { "readme.txt", "hello" } } : files));
    }

    // Adds an item whose data is one plain file, not an archive. The name becomes the file name on
    // disk, which is why badNamesAreRefused() passes names with path parts through here. The bytes
    // contain the id, so a test can tell which item's data it received.
    void addTileItem(
        const QString &id, const QString &title, const QString &name = QStringLiteral("tiles.tpk"))
    {
        m_fixture->addItem({ { "id", id }, { "title", title }, { "type", "Tile Package" }, { "name", name },
            { "typeKeywords", QStringList { "Data" } }, { "modified", kModified } });
        m_fixture->setData(id, QByteArray("tile package bytes of ") + id.toUtf8());
    }

    // Runs the event loop until the download ends, for at most 30 seconds, and returns false on
    // timeout. Ready and Error both count as settled, so callers have to check which one they got.
    // Status is read by property name, which lets ItemPackage and AppPackage share the helper.
    static bool waitSettled(QObject *package)
    {
        return QTest::qWaitFor(
            [package] {
                const int status = package->property("status").toInt();
                return status == ItemPackage::Ready || status == ItemPackage::Error;
            },
            30000);
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("PalloraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_portal"));
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        // QSignalSpy keeps signal arguments as QVariants and needs the pointer type registered for
        // that; the tests later read the error back with value<CorvalaError *>().
        qRegisterMetaType<CorvalaError *>();
    }

    void init()
    {
        m_fixture = std::make_unique<PortalFixture>();
        // The server must be running before a test asks for its address. A failure here keeps the
        // test function from running.
        QVERIFY(m_fixture->start());
        m_engine = std::make_unique<QQmlEngine>();
        TestEngine::searchResourceImportsLast(m_engine.get());
    }

    void cleanup()
    {
        // Packages go first because the engine created them, then the engine, and last the fixture
        // with the server they talk to. Another order would leave live objects pointing at
        // something already destroyed.
        m_objects.clear();
        m_engine.reset();
        m_fixture.reset();
    }

    void portalObjects_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("runtime");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("warning");

        QTest::newRow("none") << "none" << false << false << "" << false << "Using default url:";
        QTest::newRow("Portal.qml") << "Portal.qml" << true << false << "TOKEN" << true << "";
        // The object has a signed-in state but is no accepted portal. The row pins the mix: the
        // state is still reported as true, while the token stays empty and the URL falls back to
        // the default.
        QTest::newRow("MyPortal.qml")
            << "MyPortal.qml" << false << false << "" << true << "Not a portal object";
        // Runtime portals take their token from the credentials object. The class above declares
        // no sign-in property, and the adapter is expected to report false even though a token
        // exists.
        QTest::newRow("QmlPortal") << "QmlPortal" << true << true << "CREDENTIAL-TOKEN" << false << "";
        QTest::newRow("subclass of QmlPortal")
            << "SceneQmlPortal" << true << true << "CREDENTIAL-TOKEN" << false << "";
    }

    void portalObjects()
    {
        QFETCH(QString, kind);
        QFETCH(bool, valid);
        QFETCH(bool, runtime);
        QFETCH(QString, token);
        QFETCH(bool, signedIn);
        QFETCH(QString, warning);

        LogCapture log;
        // Declared before the portal that points at it, and both before the adapter, so
        // destruction runs adapter, portal, credential.
        PortalCredential credential;
        credential.token = QStringLiteral("CREDENTIAL-TOKEN");
        std::unique_ptr<QmlPortal> runtimePortal;
        QObject *portal = nullptr;
        // Names ending in ".qml" are built by the fixture inside the engine, "none" leaves the
        // pointer null, and the two remaining kinds are the C++ classes from the top of the file.
        if (kind.endsWith(QLatin1String(".qml"))) {
            portal = m_fixture->createPortal(m_engine.get(), kind);
        } else if (kind != QLatin1String("none")) {
            runtimePortal.reset(kind == QLatin1String("QmlPortal") ? new QmlPortal : new SceneQmlPortal);
            runtimePortal->url = QUrl(m_fixture->portalUrl());
            runtimePortal->credentials = &credential;
            portal = runtimePortal.get();
        }

        PortalObject adapter(portal);
        QCOMPARE(adapter.isValid(), valid);
        QCOMPARE(adapter.isRuntimePortal(), runtime);
        QCOMPARE(adapter.url(), valid ? m_fixture->portalUrl() : PortalObject::kDefaultUrl);
        QCOMPARE(adapter.restUrl(), adapter.url() + QStringLiteral("/sharing/rest"));
        QCOMPARE(adapter.token(), token);
        QCOMPARE(adapter.isSignedIn(), signedIn);
        // An empty format leaves out "f" altogether. The token key stays even when the token is
        // empty, so the "none" row expects a map with one entry whose value is empty.
        QCOMPARE(adapter.defaultParams(QString()), (QVariantMap { { "token", token } }));
        QCOMPARE(adapter.defaultParams("pjson"), (QVariantMap { { "f", "pjson" }, { "token", token } }));
        if (!warning.isEmpty())
            QVERIFY(log.contains(warning));
        // Run for each row, so it also proves that accepted portals and a null portal do not log
        // this warning.
        QCOMPARE(log.contains(QStringLiteral("Not a portal object")), kind == QLatin1String("MyPortal.qml"));
        // Nothing is requested by reading a portal.
        QCOMPARE(m_fixture->server().count(), 0);
    }

    // The outcome column names the signal to expect: "map" for completed with a result map, "done"
    // for completed without arguments, and any other text is the message of an error. An error
    // object sent by the portal expects code 0, whereas an HTTP failure carries its status as the
    // code, such as 500.
    void portalRequestOutcomes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("responseType");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("code");

        QTest::newRow("json") << "/json"
                              << "json"
                              << "map" << 0;
        QTest::newRow("text") << "/text"
                              << ""
                              << "done" << 0;
        QTest::newRow("portal error object") << "/portal/sharing/rest/content/items/nothing"
                                             << "json"
                                             << "Item does not exist" << 0;
        QTest::newRow("status 500") << "/status/500"
                                    << "json"
                                    << "500 Internal Server Error" << 500;
        QTest::newRow("status 404 as text") << "/status/404"
                                            << ""
                                            << "404 Not Found" << 404;
    }

    void portalRequestOutcomes()
    {
        QFETCH(QString, path);
        QFETCH(QString, responseType);
        QFETCH(QString, outcome);
        QFETCH(int, code);

        PortalRequest request;
        request.setNetworkAccessManager(m_engine->networkAccessManager());
        request.setResponseType(responseType);
        request.setUrl(m_fixture->server().url(path));
        // completed is overloaded, so qOverload has to select each version. The spies are attached
        // before send() so that no signal can be missed.
        QSignalSpy mapSpy(&request, qOverload<const QVariantMap &>(&PortalRequest::completed));
        QSignalSpy doneSpy(&request, qOverload<>(&PortalRequest::completed));
        QSignalSpy errorSpy(&request, &PortalRequest::error);
        request.send(QVariantMap { { "token", "T" } }, QVariantMap());
        // The sum over the three spies must reach exactly 1: a request ends in one signal of one
        // kind, not in both a completion and an error.
        QTRY_COMPARE(mapSpy.count() + doneSpy.count() + errorSpy.count(), 1);

        if (outcome == QLatin1String("map")) {
            QCOMPARE(mapSpy.at(0).at(0).toMap().value("a").toInt(), 1);
        } else if (outcome == QLatin1String("done")) {
            QCOMPARE(doneSpy.count(), 1);
        } else {
            auto error = errorSpy.at(0).at(0).value<CorvalaError *>();
            QCOMPARE(error->message(), outcome);
            QCOMPARE(error->code(), code);
        }
    }

    void droppedConnectionIsAnError()
    {
        PortalRequest request;
        request.setNetworkAccessManager(m_engine->networkAccessManager());
        request.setUrl(m_fixture->server().url(QStringLiteral("/drop")));
        QSignalSpy errorSpy(&request, &PortalRequest::error);
        request.send(QVariantMap(), QVariantMap());
        QTRY_COMPARE(errorSpy.count(), 1);
        auto error = errorSpy.at(0).at(0).value<CorvalaError *>();
        // No HTTP status arrives on a dropped connection, so the test asks just for some non-zero
        // code and some text, not for particular values.
        QVERIFY(error->code() != 0);
        QVERIFY(!error->message().isEmpty());
        // Without an engine the error is the request's own, so nothing leaks.
        QCOMPARE(error->parent(), &request);
    }

    // Each row gives the item's thumbnail field, the image the server holds, the path expected
    // below the item, the files left on disk and the thumbnail value written to iteminfo.json. An
    // empty requested column means that no thumbnail request may be made.
    void thumbnails_data()
    {
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("recorded");

        const QByteArray png = pngBytes(Qt::red);
        const QByteArray jpg = pngBytes(Qt::blue, "JPG");
        // Requested under the portal's name photo.png but stored as thumbnail.png, and
        // iteminfo.json must name the stored file, not the original.
        QTest::newRow("renamed") << "thumbnail/photo.png" << png << "info/thumbnail/photo.png"
                                 << QStringList { "ID/iteminfo.json", "ID/readme.txt", "ID/thumbnail.png" }
                                 << "thumbnail/thumbnail.png";
        QTest::newRow("jpg converted")
            << "thumbnail/thumbnail.jpg" << jpg << "info/thumbnail/thumbnail.jpg"
            << QStringList { "ID/iteminfo.json", "ID/readme.txt", "ID/thumbnail.png" }
            << "thumbnail/thumbnail.png";
        // The upper-case suffix is not converted: file and record both keep thumbnail.JPG, unlike
        // the lower-case row above.
        QTest::newRow("JPG kept") << "thumbnail/thumbnail.JPG" << jpg << "info/thumbnail/thumbnail.JPG"
                                  << QStringList { "ID/iteminfo.json", "ID/readme.txt", "ID/thumbnail.JPG" }
                                  << "thumbnail/thumbnail.JPG";
        QTest::newRow("none") << "" << QByteArray() << ""
                              << QStringList { "ID/iteminfo.json", "ID/readme.txt" } << "";
        // A thumbnail the server cannot deliver does not fail the package: ready is still
        // expected, without an image file, although the record already names thumbnail.png.
        QTest::newRow("missing on the portal")
            << "thumbnail/gone.png" << QByteArray() << "info/thumbnail/gone.png"
            << QStringList { "ID/iteminfo.json", "ID/readme.txt" } << "thumbnail/thumbnail.png";
        // The text after the last dot is "/evil", which contains a path separator. Such a
        // thumbnail is neither requested nor stored, and the field stays in iteminfo.json
        // unchanged.
        QTest::newRow("suffix that is a path")
            << "thumbnail/x.png/../../../../evil" << QByteArray() << ""
            << QStringList { "ID/iteminfo.json", "ID/readme.txt" } << "thumbnail/x.png/../../../../evil";
    }

    void thumbnails()
    {
        QFETCH(QString, thumbnail);
        QFETCH(QByteArray, image);
        QFETCH(QString, requested);
        QFETCH(QStringList, files);
        QFETCH(QString, recorded);

        addZipItem(QStringLiteral("ID"), { { "thumbnail", thumbnail } });
        // Rows with an empty image register nothing, so a request for that thumbnail finds no file
        // on the server.
        if (!image.isEmpty())
            m_fixture->setInfoFile(QStringLiteral("ID"), thumbnail, image);

        const QString out = m_fixture->home() + QStringLiteral("/out");
        const QString downloads = m_fixture->home() + QStringLiteral("/downloads");
        // The test creates the downloads folder itself but not the output folder, which the
        // request has to create for the files below to appear.
        QVERIFY(QDir().mkpath(downloads));
        PortalObject adapter(m_fixture->createPortal(m_engine.get()));
        PortalPackageRequest request;
        request.setNetworkAccessManager(m_engine->networkAccessManager());
        request.setPortal(&adapter);
        request.downloadFolder = QDir(downloads);
        request.outputFolder = QDir(out);
        QStringList order;
        // Four signals append to one list, so the comparison below checks their order and that
        // each came once, which four separate spies could not show.
        connect(&request, &PortalPackageRequest::itemInfoReady, this, [&] { order << "itemInfo"; });
        connect(&request, &PortalPackageRequest::dataReady, this, [&] { order << "data"; });
        connect(&request, &PortalPackageRequest::thumbnailReady, this, [&] { order << "thumbnail"; });
        connect(&request, &PortalPackageRequest::ready, this, [&] { order << "ready"; });
        QSignalSpy errorSpy(&request, &PortalPackageRequest::error);
        request.request(QStringLiteral("ID"), false);
        // Stops on an error as well as on ready, so a failing request is reported at once and not
        // after the full 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(order.contains("ready") || errorSpy.count() > 0, 30000);

        QCOMPARE(errorSpy.count(), 0);
        QCOMPARE(order, (QStringList { "itemInfo", "data", "thumbnail", "ready" }));
        QCOMPARE(filesBelow(out), files);
        // The downloaded archive must be gone from the working folder once its contents are in the
        // output folder.
        QCOMPARE(filesBelow(downloads), QStringList());

        QStringList expectedPaths { "/portal/sharing/rest/content/items/ID",
            "/portal/sharing/rest/content/items/ID/data" };
        if (!requested.isEmpty())
            expectedPaths << "/portal/sharing/rest/content/items/ID/" + requested;
        QCOMPARE(requestedPaths(), expectedPaths);
        // Full queries are compared here, since requestedPaths() drops them: the item description
        // asks for pjson, while the data request carries the token but no format.
        QCOMPARE(m_fixture->server().records().constFirst().value("path").toString(),
            QStringLiteral("/portal/sharing/rest/content/items/ID?f=pjson&token=TOKEN"));
        QCOMPARE(m_fixture->server().records().at(1).value("path").toString(),
            QStringLiteral("/portal/sharing/rest/content/items/ID/data?token=TOKEN"));

        const QString itemInfoPath = out + QStringLiteral("/ID/iteminfo.json");
        const QVariantMap itemInfo
            = QJsonDocument::fromJson(FileUtility::readFile(itemInfoPath)).object().toVariantMap();
        QCOMPARE(itemInfo.value("thumbnail").toString(), recorded);
        QCOMPARE(itemInfo.value("title").toString(), QStringLiteral("Item ID"));
        // The file's time is the item's modified value from the portal, not the moment of the
        // download.
        QCOMPARE(QFileInfo(itemInfoPath).lastModified(), QDateTime::fromMSecsSinceEpoch(kModified));
        if (files.contains(QStringLiteral("ID/thumbnail.png")))
            QCOMPARE(QImage(out + QStringLiteral("/ID/thumbnail.png")).size(), QSize(4, 4));
    }

    void tilePackage()
    {
        addTileItem(QStringLiteral("X"), QStringLiteral("Tiles"));
        auto package
            = create<ItemPackage>(QStringLiteral("ItemPackage"), m_fixture->createPortal(m_engine.get()));
        QSignalSpy started(package, &ItemPackage::downloadStarted);
        QSignalSpy complete(package, &ItemPackage::downloadComplete);
        QVERIFY(!package->exists(QStringLiteral("X")));
        package->download(QStringLiteral("X"));
        // Read before the event loop runs again, so download() itself must set the status, not a
        // later reply.
        QCOMPARE(package->status(), ItemPackage::Downloading);
        QVERIFY(waitSettled(package));
        QCOMPARE(package->status(), ItemPackage::Ready);
        QCOMPARE(started.count(), 1);
        QCOMPARE(complete.count(), 1);
        QCOMPARE(package->title(), QStringLiteral("Tiles"));
        // The package file is stored as it came, under the item's name field, and not unpacked
        // like the zip items.
        QCOMPARE(filesBelow(m_fixture->pallora(QStringLiteral("Data"))),
            (QStringList { "X/iteminfo.json", "X/tiles.tpk" }));
        QCOMPARE(FileUtility::readFile(m_fixture->pallora(QStringLiteral("Data/X/tiles.tpk"))),
            QByteArray("tile package bytes of X"));
        QVERIFY(package->exists(QStringLiteral("X")));
        // The type and the keyword both differ in case from the stored "Tile Package" and "Data",
        // so matching has to ignore case. The next check adds a keyword the item lacks: the
        // keywords must match together, and one hit is not enough.
        QVERIFY(package->isItemTypeOf(QStringLiteral("tile package"), { "data" }, {}));
        QVERIFY(!package->isItemTypeOf(QStringLiteral("tile package"), { "Data", "Other" }, {}));
    }

    void moduleItem()
    {
        // The "module" tag is what sets this item apart from other zip items, and it changes the
        // folder that path() reports.
        addZipItem(
            QStringLiteral("M"), { { "tags", QStringList { "module" } } }, { { "qmldir", "module M" } });
        auto package
            = create<ItemPackage>(QStringLiteral("ItemPackage"), m_fixture->createPortal(m_engine.get()));
        package->download(QStringLiteral("M"));
        QVERIFY(waitSettled(package));
        QCOMPARE(package->status(), ItemPackage::Ready);
        // Unpacked in the cache, looked for among the modules.
        QCOMPARE(filesBelow(m_fixture->pallora(QStringLiteral(".cache/packages"))),
            (QStringList { "M/iteminfo.json", "M/qmldir" }));
        QCOMPARE(package->path(), m_fixture->pallora(QStringLiteral("Modules")));
        QVERIFY(!package->exists(QStringLiteral("M")));
        // exists() looks below path() and not in the cache, so it stays false after the download
        // and turns true once the folder is there, even an empty one.
        QVERIFY(QDir().mkpath(m_fixture->pallora(QStringLiteral("Modules/M"))));
        QVERIFY(package->exists(QStringLiteral("M")));
    }

    // The type keywords choose the install folder: none gives Apps, "Template" gives Templates and
    // "Tool" gives Toolbox.
    void appPackageFolders_data()
    {
        QTest::addColumn<QStringList>("typeKeywords");
        QTest::addColumn<QString>("folder");
        QTest::newRow("app") << QStringList() << "Apps";
        QTest::newRow("template") << QStringList { "Template" } << "Templates";
        QTest::newRow("tool") << QStringList { "Tool" } << "Toolbox";
    }

    void appPackageFolders()
    {
        QFETCH(QStringList, typeKeywords);
        QFETCH(QString, folder);
        addZipItem(QStringLiteral("A"), { { "typeKeywords", typeKeywords } },
            { { "appinfo.json", "{\"title\": \"App A\"}" }, { "main.qml", "import QtQuick 2.15\nItem {}" } });

        AppInfo portalApp(
            QVariantMap { { "id", "A" }, { "title", "Item A" }, { "typeKeywords", typeKeywords } });
        auto package
            = create<AppPackage>(QStringLiteral("AppPackage"), m_fixture->createPortal(m_engine.get()));
        QSignalSpy appInfoSpy(package, &AppPackage::appInfoChanged);
        package->_setAppInfo(&portalApp);
        // Setting the app info takes over the id but starts nothing, so the status is still Null
        // until download is invoked.
        QCOMPARE(package->itemId(), QStringLiteral("A"));
        QCOMPARE(package->status(), ItemPackage::Null);
        // Called by name through the meta-object. A method that could not be found would just
        // return false here and show up as a timeout in waitSettled().
        QMetaObject::invokeMethod(package, "download");
        QVERIFY(waitSettled(package));
        QCOMPARE(package->status(), ItemPackage::Ready);
        QCOMPARE(filesBelow(m_fixture->pallora(folder + QStringLiteral("/A"))),
            (QStringList { "appinfo.json", "iteminfo.json", "main.qml" }));
        // After the install the package exposes a local AppInfo for the installed folder in place
        // of the one that was set. That makes two change signals: one from _setAppInfo() and one
        // from this replacement.
        QCOMPARE(package->appInfo()->path(), m_fixture->pallora(folder + QStringLiteral("/A")));
        QVERIFY(package->appInfo()->isLocal());
        QCOMPARE(appInfoSpy.count(), 2);
        // The archive does not stay in the cache.
        QCOMPARE(filesBelow(m_fixture->pallora(QStringLiteral(".cache/packages"))), QStringList());
    }

    void appPackageDependencies()
    {
        // Three entries for three cases: D1 is already present, the second has no itemId and D2
        // has to be downloaded.
        const QString dependencies = QStringLiteral("{\"title\": \"App\", \"dependencies\": [{\"itemId\": "
                                                    "\"D1\"}, {\"name\": \"no id\"}, {\"itemId\": \"D2\"}]}");
        addZipItem(QStringLiteral("A"), {}, { { "appinfo.json", dependencies } });
        addTileItem(QStringLiteral("D1"), QStringLiteral("First"));
        addTileItem(QStringLiteral("D2"), QStringLiteral("Second"));
        // An empty folder is enough for D1 to count as installed, so no request for it may reach
        // the server.
        QVERIFY(QDir().mkpath(m_fixture->pallora(QStringLiteral("Data/D1"))));

        AppInfo portalApp(QVariantMap { { "id", "A" } });
        auto package
            = create<AppPackage>(QStringLiteral("AppPackage"), m_fixture->createPortal(m_engine.get()));
        package->_setAppInfo(&portalApp);
        QStringList messages;
        connect(
            package, &AppPackage::statusMessageChanged, this, [&] { messages << package->statusMessage(); });
        QSignalSpy progress(package, &AppPackage::progress);
        LogCapture log;
        QMetaObject::invokeMethod(package, "download");
        QVERIFY(waitSettled(package));
        QCOMPARE(package->status(), ItemPackage::Ready);
        // The number is the position in the full list, skipped entries included: D2 is third of
        // three although it is the one dependency downloaded. The two skipped entries produce no
        // message.
        QCOMPARE(messages, QStringList { "Downloading dependency 3 of 3\r\nSecond" });
        QVERIFY(log.contains(QStringLiteral("No itemId property")));
        QVERIFY(!requestedPaths().contains(QStringLiteral("/portal/sharing/rest/content/items/D1")));
        QVERIFY(requestedPaths().contains(QStringLiteral("/portal/sharing/rest/content/items/D2/data")));
        QCOMPARE(filesBelow(m_fixture->pallora(QStringLiteral("Data/D2"))),
            (QStringList { "iteminfo.json", "tiles.tpk" }));
        QVERIFY(progress.count() > 0);
        for (const QList<QVariant> &arguments : qAsConst(progress))
            QVERIFY(arguments.at(0).toInt() >= 0 && arguments.at(0).toInt() <= 100);
    }

    // Calls the progress handlers directly, so neither a portal nor a download is needed. 0.257
    // must become 25: the fraction is cut off, where rounding 25.7 would give 26.
    void progressIsAPercentage()
    {
        ItemPackage item;
        QSignalSpy itemProgress(&item, &ItemPackage::downloadProgress);
        item.onPackageProgress(0.257);
        QCOMPARE(itemProgress.constFirst(), (QList<QVariant> { 25, 0 }));
        AppPackage app;
        QSignalSpy appProgress(&app, &AppPackage::progress);
        app.onPackageProgress(0.257);
        QCOMPARE(appProgress.constFirst(), (QList<QVariant> { 25, 0 }));
    }

    // The last column counts the requests allowed before the refusal. A bad item id is known from
    // the start, so it expects 0. A bad file name arrives with the item description, so it expects
    // that 1 request, and the data must not be fetched after it.
    void badNamesAreRefused_data()
    {
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QString>("tileName");
        QTest::addColumn<int>("requests");

        QTest::newRow("../evil") << "../evil"
                                 << "" << 0;
        QTest::newRow("a/b") << "a/b"
                             << "" << 0;
        QTest::newRow("backslash") << "a\\b"
                                   << "" << 0;
        QTest::newRow("empty") << ""
                               << "" << 0;
        QTest::newRow("dot") << "."
                             << "" << 0;
        QTest::newRow("dot dot") << ".."
                                 << "" << 0;
        QTest::newRow("tile name ../x.tpk") << "T"
                                            << "../x.tpk" << 1;
        QTest::newRow("tile name a/x.tpk") << "T"
                                           << "a/x.tpk" << 1;
    }

    void badNamesAreRefused()
    {
        QFETCH(QString, itemId);
        QFETCH(QString, tileName);
        QFETCH(int, requests);
        if (!tileName.isEmpty())
            addTileItem(itemId, QStringLiteral("Tiles"), tileName);
        QObject *portal = m_fixture->createPortal(m_engine.get());
        // Taken after the items and the portal are set up, so files made by the fixture do not
        // count as written by a download.
        const QStringList before = filesBelow(m_fixture->home());

        auto item = create<ItemPackage>(QStringLiteral("ItemPackage"), portal);
        QSignalSpy itemErrors(item, &ItemPackage::downloadError);
        item->download(itemId);
        QVERIFY(waitSettled(item));
        QCOMPARE(item->status(), ItemPackage::Error);
        QCOMPARE(itemErrors.count(), 1);
        const QString name = tileName.isEmpty() ? itemId : tileName;
        QVERIFY2(itemErrors.at(0).at(0).value<CorvalaError *>()->message().contains(name),
            qPrintable(itemErrors.at(0).at(0).value<CorvalaError *>()->message()));

        // Repeats the bad ids with AppPackage, which gets its id from an AppInfo and not as an
        // argument. The tile name rows are skipped here, which also keeps their request count at
        // 1.
        if (tileName.isEmpty()) {
            auto app = create<AppPackage>(QStringLiteral("AppPackage"), portal);
            AppInfo portalApp(QVariantMap { { "id", itemId } });
            app->_setAppInfo(&portalApp);
            QMetaObject::invokeMethod(app, "download");
            QVERIFY(waitSettled(app));
            QCOMPARE(app->status(), ItemPackage::Error);
            QVERIFY(app->error()->message().contains(itemId));
        }

        // Delivers calls still queued by the downloads, so that their effects are included in the
        // counts and the file list below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_fixture->server().count(), requests);
        // Comparing the whole home folder catches a stray file anywhere below it, not just in the
        // folder where the item belongs.
        QCOMPARE(filesBelow(m_fixture->home()), before);
        QVERIFY(!QFileInfo::exists(m_fixture->pallora(QStringLiteral("x.tpk"))));
    }

    // The faults column makes the server fail at the item or the data step, and the data column
    // picks the archive: intact, plain text or damaged. An empty message means the exact wording
    // is left open, as for dropped connections, and some text is still required.
    void failuresEndInError_data()
    {
        QTest::addColumn<QVariantMap>("faults");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("message");

        QTest::newRow("item 500") << QVariantMap { { "item", "500" } } << "zip"
                                  << "500 Internal Server Error";
        QTest::newRow("item dropped") << QVariantMap { { "item", "drop" } } << "zip"
                                      << "";
        QTest::newRow("item error object") << QVariantMap { { "item", "error:M" } } << "zip"
                                           << "M";
        QTest::newRow("data 500") << QVariantMap { { "data", "500" } } << "zip"
                                  << "500 Internal Server Error";
        QTest::newRow("data dropped") << QVariantMap { { "data", "drop" } } << "zip"
                                      << "";
        // Plain text fails when the archive is opened. The damaged archive below opens normally
        // and fails later, during extraction, so the two rows expect different messages.
        QTest::newRow("not a zip") << QVariantMap() << "text"
                                   << "Error opening package: ID.zip";
        QTest::newRow("damaged zip") << QVariantMap() << "damaged"
                                     << "Error extracting from package: ID.zip";
    }

    void failuresEndInError()
    {
        QFETCH(QVariantMap, faults);
        QFETCH(QString, data);
        QFETCH(QString, message);
        addZipItem(
            QStringLiteral("ID"), {}, { { "appinfo.json", "{}" }, { "data.txt", "0123456789abcdef" } });
        if (data == QLatin1String("text")) {
            m_fixture->setData(QStringLiteral("ID"), "<html>not a zip</html>");
        } else if (data == QLatin1String("damaged")) {
            QByteArray bytes
                = PortalFixture::zipOf({ { "appinfo.json", "{}" }, { "data.txt", "0123456789abcdef" } });
            // Turns "0123456789abcdef" into "012X456789abcdef" inside the archive. Sizes and
            // directory stay valid, but the content no longer matches its CRC-32, so extraction
            // fails. This relies on zipOf() storing the text uncompressed: otherwise indexOf()
            // would return -1 and the write would land in the header at byte 2.
            bytes[bytes.indexOf("0123456789") + 3] = 'X';
            m_fixture->setData(QStringLiteral("ID"), bytes);
        }
        // Stays in force for the whole test, so the item download and the app download below meet
        // the same failure.
        m_fixture->setFaults(faults);
        QObject *portal = m_fixture->createPortal(m_engine.get());

        auto item = create<ItemPackage>(QStringLiteral("ItemPackage"), portal);
        QSignalSpy itemErrors(item, &ItemPackage::downloadError);
        item->download(QStringLiteral("ID"));
        QVERIFY(waitSettled(item));
        QCOMPARE(item->status(), ItemPackage::Error);
        QCOMPARE(itemErrors.count(), 1);
        const QString itemMessage = itemErrors.at(0).at(0).value<CorvalaError *>()->message();
        QVERIFY(!itemMessage.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(itemMessage, message);

        // The same failure once more through AppPackage, where the error is read from the object's
        // error() and not from a signal argument.
        auto app = create<AppPackage>(QStringLiteral("AppPackage"), portal);
        AppInfo portalApp(QVariantMap { { "id", "ID" } });
        app->_setAppInfo(&portalApp);
        QSignalSpy errorChanged(app, &AppPackage::errorChanged);
        QMetaObject::invokeMethod(app, "download");
        QVERIFY(waitSettled(app));
        QCOMPARE(app->status(), ItemPackage::Error);
        QVERIFY(!app->error()->message().isEmpty());
        if (!message.isEmpty())
            QCOMPARE(app->error()->message(), message);
        // A failed download must not leave its archive in the cache, whichever step failed.
        QVERIFY(!QFileInfo::exists(m_fixture->pallora(QStringLiteral(".cache/packages/ID.zip"))));
    }

    void errorsBelongToTheCollector()
    {
        m_fixture->setFaults({ { "item", "500" } });
        auto item
            = create<ItemPackage>(QStringLiteral("ItemPackage"), m_fixture->createPortal(m_engine.get()));
        // QPointer turns null when the object is deleted, so it can watch for the deletion without
        // keeping the error alive.
        QPointer<CorvalaError> error;
        connect(item, &ItemPackage::downloadError, this, [&](CorvalaError *e) { error = e; });
        item->download(QStringLiteral("ID"));
        QVERIFY(waitSettled(item));
        QVERIFY(error);
        // The package was created by QML and has an engine, so its errors go to JavaScript. They
        // must have no parent, because the collector does not delete an object that has one.
        // Compare droppedConnectionIsAnError(), where the request without an engine stays the
        // parent.
        QCOMPARE(QQmlEngine::objectOwnership(error), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(error->parent(), nullptr);
        // Once no script holds it, the engine's collector deletes it.
        m_engine->collectGarbage();
        // The collector deletes QObjects through deleteLater(), so the deferred delete events have
        // to be delivered before the pointer can turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!error);
    }

    // Uses a distinctive token and searches the captured log for it after three downloads: one
    // that succeeds with a thumbnail, one with an unreadable archive and one refused with status
    // 500. Together they pass through success, package and network error messages.
    void tokenNeverLogged()
    {
        addZipItem(QStringLiteral("ID"), { { "thumbnail", "thumbnail/photo.png" } });
        m_fixture->setInfoFile(
            QStringLiteral("ID"), QStringLiteral("thumbnail/photo.png"), pngBytes(Qt::green));
        addZipItem(QStringLiteral("BAD"));
        m_fixture->setData(QStringLiteral("BAD"), "not a zip");
        QObject *portal = m_fixture->createPortal(
            m_engine.get(), QStringLiteral("Portal.qml"), QStringLiteral("SECRET-123"));

        // Switches on debug output of the logging categories, so that messages normally hidden are
        // searched as well.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        LogCapture log;
        auto good = create<ItemPackage>(QStringLiteral("ItemPackage"), portal);
        good->download(QStringLiteral("ID"));
        QVERIFY(waitSettled(good));
        auto bad = create<ItemPackage>(QStringLiteral("ItemPackage"), portal);
        bad->download(QStringLiteral("BAD"));
        QVERIFY(waitSettled(bad));
        // Set after the first two downloads have settled, because it would make them fail at the
        // item request too.
        m_fixture->setFaults({ { "item", "500" } });
        auto failing = create<ItemPackage>(QStringLiteral("ItemPackage"), portal);
        failing->download(QStringLiteral("ID"));
        QVERIFY(waitSettled(failing));
        // Filter rules apply to the whole process. They are reset ahead of the comparisons below,
        // since a failing comparison returns from the test at once.
        QLoggingCategory::setFilterRules(QString());

        QCOMPARE(good->status(), ItemPackage::Ready);
        QCOMPARE(bad->status(), ItemPackage::Error);
        QCOMPARE(failing->status(), ItemPackage::Error);
        // The token went where the portal needs it.
        QVERIFY(m_fixture->server().records().constFirst().value("path").toString().contains(
            QLatin1String("token=SECRET-123")));
        // Guards the search that follows: with an empty log it would pass without proving
        // anything.
        QVERIFY(log.lines().size() > 20);
        QVERIFY2(log.matching(QStringLiteral("SECRET-123")).isEmpty(),
            qPrintable(log.matching("SECRET-123").join('\n')));
    }
};

QTEST_MAIN(TestPortal)

#include "tst_portal.moc"
