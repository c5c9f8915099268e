/*
 * Tests maps, basemaps and layers that come from portal items, and saving maps back, against a
 * local HTTP server that answers from files in a temporary directory. The setup writes accounts,
 * users, items and documents there; each test makes a portal, attaches an item by id, loads it and
 * compares the layer addresses, messages or recorded requests with what was written. Since the
 * documents contain the server's own address, they can be made only once the server runs. Other
 * tests cover map service tables, the networks of a local package and a viewpoint set before its
 * map has loaded.
 */
#include "BasemapImpl.h"
#include "BookmarkImpl.h"
#include "BookmarkListImpl.h"
#include "ErrorImpl.h"
#include "FeatureLayerImpl.h"
#include "HttpTestServer.h"
#include "LayerContentImpl.h"
#include "LayerListImpl.h"
#include "MapFixtures.h"
#include "MapImpl.h"
#include "MapViewImpl.h"
#include "MobileMapPackageImpl.h"
#include "PointImpl.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlMap.h"
#include "QmlPortal.h"
#include "QmlTransportationNetworkDataset.h"
#include "QueryParametersImpl.h"
#include "RemoteResourceImpl.h"
#include "ServiceFeatureTableImpl.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikSublayerImpl.h"
#include "TestPaths.h"
#include "TrustTestServer.h"
#include "ViewpointImpl.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using WebMapLoadStatus = Qelvo::TerrikRuntime::LoadStatus;

namespace {

// Must match the account, the user file and the owner written in initTestCase, since only the
// owner may save an item.
const QString webMapOwner = QStringLiteral("alice");

// A square around the origin reaching half metres each way in Web Mercator: 5000 gives 10 km
// sides. Its centre of 0, 0 tells it apart from the viewpoints viewpointBeforeLoad sets.
QJsonObject webMapExtent(double half)
{
    return { { QStringLiteral("type"), QStringLiteral("envelope") }, { QStringLiteral("xMin"), -half },
        { QStringLiteral("yMin"), -half }, { QStringLiteral("xMax"), half }, { QStringLiteral("yMax"), half },
        { QStringLiteral("spatialReference"), QJsonObject { { QStringLiteral("wkid"), 3857 } } } };
}

// Type 1 carries an area to show, while type 0, used in viewpointBeforeLoad, carries a point and a
// scale.
QJsonObject webMapViewpoint(double half)
{
    return { { QStringLiteral("viewpointType"), 1 },
        { QStringLiteral("targetGeometry"), webMapExtent(half) } };
}

// Starts the load and runs the event loop until it has ended either way. True means ended, not
// succeeded, so callers must still check the status; false means that 20 seconds passed.
bool webMapWaitLoaded(QGVImpl::LoadableImpl *loadable)
{
    loadable->load();
    return QTest::qWaitFor(
        [loadable] {
            return loadable->loadStatus() == WebMapLoadStatus::LoadStatusLoaded
                || loadable->loadStatus() == WebMapLoadStatus::LoadStatusFailedToLoad;
        },
        20000);
}

// Lists where the layers read from, in layer order, so that two maps can be compared. A tiled
// layer gives its own address, a feature layer that of its table's service, and one without a
// service "local " and its name.
QStringList webMapUrls(const QList<std::shared_ptr<QGVImpl::LayerImpl>> &layers)
{
    QStringList urls;
    for (const auto &layer : layers) {
        const auto *remote = dynamic_cast<const QGVImpl::RemoteResourceImpl *>(layer.get());
        // A feature layer has its address on the table. The cast gives null for a local or missing
        // table, which leads to the "local" entry below.
        if (const auto features = std::dynamic_pointer_cast<QGVImpl::FeatureLayerImpl>(layer))
            remote = dynamic_cast<const QGVImpl::ServiceFeatureTableImpl *>(features->featureTable().get());
        urls << (remote ? remote->url().toString() : QStringLiteral("local ") + layer->name());
    }
    return urls;
}

// Empty for a null table or one that is not of a service, so a comparison with an address fails
// cleanly instead of crashing.
QString webMapTableUrl(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table)
{
    const auto service = std::dynamic_pointer_cast<QGVImpl::ServiceFeatureTableImpl>(table);
    return service ? service->url().toString() : QString();
}

} // namespace

// Maps, basemaps and layers of the items of the mapping portal of tests/servers/httpserver.py (over TLS, as
// sign-in needs), whose services are its feature service and tiled service.
class tst_WebMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mapOfItem_data();
    void mapOfItem();
    void saveAsThenLoad();
    void saveFailures_data();
    void saveFailures();
    void layersOfItems_data();
    void layersOfItems();
    void mapImageTables();
    void networksOfPackage();
    void viewpointBeforeLoad();

private:
    // Writes a file the server reads, by its path under m_dir. A failed check inside marks the
    // test as failed but returns only from this helper, not from its caller.
    void write(const QString &name, const QByteArray &bytes);
    // Needs m_server, so it can't be used before initTestCase has made the server.
    QUrl service(const QString &path) const { return m_server->url(path); }
    // A portal of the server, signed in as user (none: anonymous), loaded.
    std::unique_ptr<QmlPortal> portal(const QString &user);
    // Gives the item with only its portal and id set; whoever uses it, such as a map, has to load
    // it.
    std::shared_ptr<QGVImpl::PortalItemImpl> item(QmlPortal *portal, const QString &id);
    QJsonObject webMapDocument() const;
    // The recorded requests for one REST path, in the order the server recorded them.
    QList<QJsonObject> requests(const QString &path);

    // Declared first and so destroyed last: the server reads its answers from here until it is
    // gone.
    QTemporaryDir m_dir;
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<TrustTestServer> m_trust;
    // Portals are given a bare pointer to their credential, so the credentials are kept here for
    // the whole run, longer than the portals local to each test.
    std::vector<std::unique_ptr<QmlCredential>> m_credentials;
};

void tst_WebMap::write(const QString &name, const QByteArray &bytes)
{
    // Creates folders such as items, data and users on first use; opening a file in a missing
    // folder would fail.
    QDir().mkpath(QFileInfo(m_dir.filePath(name)).absolutePath());
    QVERIFY(MapFixtures::writeFile(m_dir.filePath(name), bytes));
}

// The web map the tests store and expect back: one tiled base layer, two operational layers, a
// viewpoint and a bookmark. The layer order matters, as mapOfItem compares it and saveAsThenLoad
// removes the layer at index 1.
QJsonObject tst_WebMap::webMapDocument() const
{
    // Ends in a slash, so the service names are appended without one.
    const QString main = service(QStringLiteral("/")).toString();
    return QJsonObject { { QStringLiteral("version"), QStringLiteral("1") },
        { QStringLiteral("spatialReference"), QJsonObject { { QStringLiteral("wkid"), 3857 } } },
        { QStringLiteral("basemap"),
            QJsonObject { { QStringLiteral("name"), QStringLiteral("Tiles") },
                { QStringLiteral("baseLayers"),
                    QJsonArray { QJsonObject { { QStringLiteral("layerType"), QStringLiteral("TiledLayer") },
                        { QStringLiteral("url"), main + QStringLiteral("TiledServer") } } } } } },
        { QStringLiteral("operationalLayers"),
            QJsonArray { QJsonObject { { QStringLiteral("layerType"), QStringLiteral("FeatureLayer") },
                             { QStringLiteral("name"), QStringLiteral("parcels") },
                             { QStringLiteral("url"), main + QStringLiteral("FeatureServer/0") } },
                QJsonObject { { QStringLiteral("layerType"), QStringLiteral("TiledLayer") },
                    { QStringLiteral("name"), QStringLiteral("tiles") },
                    { QStringLiteral("url"), main + QStringLiteral("TiledServer") } } } },
        { QStringLiteral("initialViewpoint"), webMapViewpoint(5000) },
        { QStringLiteral("bookmarks"),
            QJsonArray { QJsonObject { { QStringLiteral("name"), QStringLiteral("Harbour") },
                { QStringLiteral("viewpoint"), webMapViewpoint(700) } } } } };
}

// Fills the server's directory in two steps: accounts and users first, then, with the server
// running, the items and documents that name its address.
void tst_WebMap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    write(QStringLiteral("accounts.json"), R"({"alice": "alice-pw", "bob": "bob-pw"})");
    write(QStringLiteral("self.json"), R"({"name": "Map portal"})");
    write(QStringLiteral("users/alice.json"),
        R"({"username": "alice", "privileges": [{"realm": "portal", "role": "user", "typeName": "createItem"}]})");
    // Bob may look but not create.
    write(QStringLiteral("users/bob.json"), R"({"username": "bob", "privileges": []})");
    m_server = std::make_unique<HttpTestServer>(QString(), QString(), m_dir.path(),
        TestPaths::sourceDir() + QStringLiteral("/runtime/data/tests/data/featureservice.json"));
    QVERIFY(m_server->start());
    // One document serves two items, so harbour and bobs differ in their owner alone and a refused
    // save can't be due to the content.
    const QByteArray document = QJsonDocument(webMapDocument()).toJson(QJsonDocument::Compact);
    write(QStringLiteral("items/harbour.json"),
        R"({"id": "harbour", "title": "Harbour", "type": "Web Map", "owner": "alice"})");
    write(QStringLiteral("data/harbour"), document);
    write(QStringLiteral("items/bobs.json"),
        R"({"id": "bobs", "title": "Bob's", "type": "Web Map", "owner": "bob"})");
    write(QStringLiteral("data/bobs"), document);
    write(QStringLiteral("items/broken.json"), R"({"id": "broken", "title": "Broken", "type": "Web Map"})");
    // Cut off in the middle of an array, so it doesn't parse. The item itself is in order, which
    // puts the failure in reading its data.
    write(QStringLiteral("data/broken"), "[1, 2");
    // Writes the item of a service. The id doubles as title, and the keywords are inserted as
    // ready JSON text, so an empty string gives an empty list.
    const auto serviceItem = [this](const QString &id, const QString &type, const QString &path,
                                 const QString &keywords) {
        write(QStringLiteral("items/%1.json").arg(id),
            QStringLiteral(R"({"id": "%1", "title": "%1", "type": "%2", "url": "%3", "typeKeywords": [%4]})")
                .arg(id, type, service(path).toString(), keywords)
                .toUtf8());
    };
    // The items tiles and mapimage have the same type and address and differ in their keywords,
    // the one thing in the items that can tell a tiled from a map image service.
    serviceItem(QStringLiteral("tiles"), QStringLiteral("Map Service"), QStringLiteral("/TiledServer"),
        QStringLiteral(R"("Tiled", "Map")"));
    serviceItem(
        QStringLiteral("mapimage"), QStringLiteral("Map Service"), QStringLiteral("/TiledServer"), QString());
    serviceItem(QStringLiteral("vectortiles"), QStringLiteral("Vector Tile Service"),
        QStringLiteral("/VectorTileServer"), QString());
    serviceItem(QStringLiteral("parcels"), QStringLiteral("Feature Service"),
        QStringLiteral("/FeatureServer"), QString());
    // Names a service type but no address, for the failure in layersOfItems that shows on the
    // layer and not on the basemap.
    write(QStringLiteral("items/nourl.json"), R"({"id": "nourl", "title": "No URL", "type": "Map Service"})");
    m_trust = std::make_unique<TrustTestServer>();
}

// Waits up to 20 seconds for the portal to load. On a timeout it only warns and returns the portal
// as it is, so the test goes on and fails at its own checks.
std::unique_ptr<QmlPortal> tst_WebMap::portal(const QString &user)
{
    // Signed-in portals keep their credential in the cache under their URL, which an anonymous one must not
    // find: it is reached through another listener.
    auto portal = std::make_unique<QmlPortal>();
    portal->setUrl(m_server->url(
        QStringLiteral("/portal"), user.isEmpty() ? QStringLiteral("other") : QStringLiteral("tls")));
    if (!user.isEmpty()) {
        m_credentials.push_back(std::make_unique<QmlCredential>());
        m_credentials.back()->setUsername(user);
        // Follows the pattern in accounts.json, so a new user needs an entry there of the same
        // form.
        m_credentials.back()->setPassword(user + QStringLiteral("-pw"));
        portal->setCredential(m_credentials.back().get());
        portal->setLoginRequired(true);
    }
    portal->load();
    if (!QTest::qWaitFor(
            [&portal] { return portal->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded; }, 20000))
        qWarning() << "the portal did not load";
    return portal;
}

std::shared_ptr<QGVImpl::PortalItemImpl> tst_WebMap::item(QmlPortal *portal, const QString &id)
{
    auto item = std::make_shared<QGVImpl::PortalItemImpl>();
    item->setPortal(portal->rtPortalImplSP());
    item->setItemId(id);
    return item;
}

// Compares the whole path, without the common prefix the caller leaves out, so an update of one
// item is not counted for another.
QList<QJsonObject> tst_WebMap::requests(const QString &path)
{
    QList<QJsonObject> found;
    const auto records = m_server->records();
    for (const QJsonObject &record : records) {
        if (record.value(QStringLiteral("path")).toString() == QStringLiteral("/portal/sharing/rest") + path)
            found << record;
    }
    return found;
}

// An empty error marks a row that must load. The others name the full message, so a change of
// wording in the library has to be made here too.
void tst_WebMap::mapOfItem_data()
{
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("error");
    QTest::newRow("web map") << "harbour" << QString();
    QTest::newRow("another type") << "parcels"
                                  << "The portal item parcels is no web map but a \"Feature Service\" item.";
    // No file was written for this id, so the message quotes the portal's own answer after the
    // map's words.
    QTest::newRow("no such item")
        << "gone"
        << "The map's portal item failed to load: Item does not exist or is inaccessible.";
    QTest::newRow("data no map") << "broken"
                                 << "The data of the portal item broken is no map document.";
}

// A map of a portal item reads the item's data as its document, with its layers, basemap, viewpoint and
// bookmarks, and loads them from their services.
void tst_WebMap::mapOfItem()
{
    QFETCH(QString, itemId);
    QFETCH(QString, error);
    // The qualified call is needed, as the variable of the same name already hides the method at
    // this point.
    const auto portal = this->portal(QString());
    QGVImpl::MapImpl map;
    map.setItem(item(portal.get(), itemId));
    QVERIFY(webMapWaitLoaded(&map));
    // The wait also ends on a failed load, so the rows that expect an error are told apart here
    // and stop after the message.
    if (!error.isEmpty()) {
        QCOMPARE(map.loadStatus(), WebMapLoadStatus::LoadStatusFailedToLoad);
        QCOMPARE(map.loadError()->message(), error);
        return;
    }
    QVERIFY2(map.loadStatus() == WebMapLoadStatus::LoadStatusLoaded,
        qPrintable(map.loadError() ? map.loadError()->message() : QString()));
    const QString main = service(QStringLiteral("/")).toString();
    QCOMPARE(webMapUrls(map.operationalLayers()->elements()),
        (QStringList { main + QStringLiteral("FeatureServer/0"), main + QStringLiteral("TiledServer") }));
    // The layers must be loaded by the time the map is, as nothing waits for them here.
    for (const auto &layer : map.operationalLayers()->elements())
        QCOMPARE(layer->loadStatus(), WebMapLoadStatus::LoadStatusLoaded);
    QCOMPARE(webMapUrls(map.basemap()->baseLayers()->elements()),
        QStringList { main + QStringLiteral("TiledServer") });
    QCOMPARE(map.basemap()->loadStatus(), WebMapLoadStatus::LoadStatusLoaded);
    QCOMPARE(map.spatialReference()->wkid(), 3857);
    QCOMPARE(map.bookmarks()->size(), 1);
    QCOMPARE(map.bookmarks()->at(0)->name(), QStringLiteral("Harbour"));
    QVERIFY(map.initialViewpoint());
}

// saveAs adds a web map item with the map's document (service layers only) and the thumbnail; a new map of
// that item reads the same layers, basemap, viewpoint and bookmarks; save then updates that item's data.
void tst_WebMap::saveAsThenLoad()
{
    // Signed in as the owner, since adding an item and updating it later both need that user.
    const auto portal = this->portal(webMapOwner);
    QTemporaryDir dir;
    // A real file with one point, so the local layer can be read; the save must leave it out
    // because it is local, not because it is broken.
    const QString geoPackage = MapFixtures::writeGeoPackage(
        dir.filePath(QStringLiteral("local.gpkg")), QRectF(-10, -10, 20, 20), { QPointF(1, 1) });
    QJsonObject document = webMapDocument();
    // Qt's JSON values are copies, so the extended array has to be put back into the document to
    // take effect.
    QJsonArray layers = document.value(QStringLiteral("operationalLayers")).toArray();
    layers.append(QJsonObject { { QStringLiteral("layerType"), QStringLiteral("FeatureLayer") },
        { QStringLiteral("name"), QStringLiteral("local places") },
        { QStringLiteral("geoPackage"), geoPackage },
        { QStringLiteral("table"), QStringLiteral("places") } });
    document.insert(QStringLiteral("operationalLayers"), layers);
    QmlMap map;
    map.setJson(document);
    // An odd small size that can be recognised in the request, as 8 x 6 is checked on what
    // arrives.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("thumb.png"))));

    map.saveAs(portal.get(), QStringLiteral("Saved harbour"),
        { QStringLiteral("port"), QStringLiteral("quay") }, false, nullptr, QStringLiteral("The quays"),
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("thumb.png"))));
    // The save runs through the event loop, so it is still in progress right after the call; the
    // polling below lets it finish.
    QCOMPARE(map.saveStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
    QTRY_VERIFY_WITH_TIMEOUT(map.saveStatus() != QmlEnums::TaskStatus::TaskStatusInProgress, 20000);
    QVERIFY2(map.saveStatus() == QmlEnums::TaskStatus::TaskStatusCompleted,
        qPrintable(map.error() ? map.error()->message() : QString()));
    // The layer that could not go to the portal is named, so that a user can be told what the
    // saved map lacks.
    QCOMPARE(map.rtMapImpl()->unsavedLayers(), QStringList { QStringLiteral("local places") });

    // What the portal got: the fields, the document as JSON listing the service layers, a PNG thumbnail.
    const auto adds = requests(QStringLiteral("/content/users/alice/addItem"));
    // One request carries the whole save: the fields, the document and the thumbnail are parts of
    // it.
    QCOMPARE(adds.size(), 1);
    QHash<QString, QJsonObject> parts;
    for (const QJsonValue &part : adds.first().value(QStringLiteral("parts")).toArray())
        parts.insert(part.toObject().value(QStringLiteral("name")).toString(), part.toObject());
    // The server records the part bodies in base64, which keeps the PNG bytes intact inside its
    // JSON records; text parts are decoded from it as UTF-8.
    const auto partText = [&parts](const QString &name) {
        return QString::fromUtf8(
            QByteArray::fromBase64(parts.value(name).value(QStringLiteral("body")).toString().toLatin1()));
    };
    QCOMPARE(partText(QStringLiteral("type")), QStringLiteral("Web Map"));
    QCOMPARE(partText(QStringLiteral("title")), QStringLiteral("Saved harbour"));
    QCOMPARE(partText(QStringLiteral("tags")), QStringLiteral("port,quay"));
    QCOMPARE(parts.value(QStringLiteral("thumbnail")).value(QStringLiteral("contentType")).toString(),
        QStringLiteral("image/png"));
    // Naming the format makes the decoding fail for other image data, so the size also proves that
    // the bytes are PNG as announced.
    const QImage thumbnail = QImage::fromData(
        QByteArray::fromBase64(
            parts.value(QStringLiteral("thumbnail")).value(QStringLiteral("body")).toString().toLatin1()),
        "PNG");
    QCOMPARE(thumbnail.size(), QSize(8, 6));
    QJsonParseError parsed;
    const QJsonObject stored
        = QJsonDocument::fromJson(partText(QStringLiteral("text")).toUtf8(), &parsed).object();
    QCOMPARE(parsed.error, QJsonParseError::NoError);
    // Three layers in the map, two in the stored document: the geopackage layer is left out.
    QCOMPARE(stored.value(QStringLiteral("operationalLayers")).toArray().size(), 2);

    // After saving, the map refers to the new item, which the later save relies on to know what to
    // update.
    const auto saved = std::dynamic_pointer_cast<QGVImpl::PortalItemImpl>(map.rtMapImpl()->item());
    QVERIFY(saved);
    QVERIFY(!saved->itemId().isEmpty());
    // A map of its own with nothing but the item's id, so all it shows must have come from the
    // portal.
    QGVImpl::MapImpl again;
    again.setItem(item(portal.get(), saved->itemId()));
    QVERIFY(webMapWaitLoaded(&again));
    QCOMPARE(again.loadStatus(), WebMapLoadStatus::LoadStatusLoaded);
    // The map's list is FeatureServer/0, TiledServer and the local layer. The first two are what
    // the portal can give back, in the same order.
    QCOMPARE(webMapUrls(again.operationalLayers()->elements()),
        webMapUrls(map.rtMapImpl()->operationalLayers()->elements()).mid(0, 2));
    QCOMPARE(webMapUrls(again.basemap()->baseLayers()->elements()),
        webMapUrls(map.rtMapImpl()->basemap()->baseLayers()->elements()));
    QCOMPARE(again.bookmarks()->at(0)->name(), QStringLiteral("Harbour"));
    QCOMPARE(again.bookmarks()->at(0)->viewpoint()->toJson(),
        map.rtMapImpl()->bookmarks()->at(0)->viewpoint()->toJson());
    QCOMPARE(again.initialViewpoint()->toJson(), map.rtMapImpl()->initialViewpoint()->toJson());

    // save writes the map's item again: a layer removed since is gone from what a new map reads.
    map.rtMapImpl()->operationalLayers()->removeAt(1);
    map.save(false);
    QTRY_VERIFY_WITH_TIMEOUT(map.saveStatus() != QmlEnums::TaskStatus::TaskStatusInProgress, 20000);
    QCOMPARE(map.saveStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
    // The second save must go to the update address of the same item and not add a new one.
    QCOMPARE(requests(QStringLiteral("/content/users/alice/items/%1/update").arg(saved->itemId())).size(), 1);
    QGVImpl::MapImpl third;
    third.setItem(item(portal.get(), saved->itemId()));
    QVERIFY(webMapWaitLoaded(&third));
    QCOMPARE(webMapUrls(third.operationalLayers()->elements()),
        webMapUrls(again.operationalLayers()->elements()).mid(0, 1));
}

// An empty itemId means a saveAs of a new map, otherwise that item is loaded and saved. The fault
// is the answer the server is told to give, and an empty one lets it answer normally.
void tst_WebMap::saveFailures_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");
    QTest::newRow("save of another's item")
        << "alice"
        << "bobs" << QString() << "The map's item bobs belongs to bob: only its owner can save it.";
    QTest::newRow("save not signed in") << QString() << "harbour" << QString()
                                        << "Saving the map needs a signed-in user of its item's portal.";
    QTest::newRow("saveAs not signed in")
        << QString() << QString() << QString()
        << "Saving the map as an item needs a portal with a signed-in user.";
    QTest::newRow("saveAs without privilege")
        << "bob" << QString() << QString()
        << "You do not have permissions to access this resource or perform this operation.";
    // No expected text: the test then asks only that there is an error, whatever its wording.
    QTest::newRow("saveAs server error") << "alice" << QString() << "500" << QString();
    QTest::newRow("save portal refusal") << "alice"
                                         << "harbour"
                                         << "error:400:Item is locked."
                                         << "Item is locked.";
}

// A save that the portal did not store ends Errored with the reason; nothing is stored.
void tst_WebMap::saveFailures()
{
    QFETCH(QString, user);
    QFETCH(QString, itemId);
    QFETCH(QString, fault);
    QFETCH(QString, error);
    const auto portal = this->portal(user);
    // The address the save would use, both to plant the fault and to look for requests. Updates go
    // under alice, the only user in the rows that saves an existing item while signed in.
    const QString path = itemId.isEmpty()
        ? QStringLiteral("/content/users/%1/addItem").arg(user)
        : QStringLiteral("/content/users/alice/items/%1/update").arg(itemId);
    // Written after the portal has loaded, so a fault can only meet the save. An empty object
    // clears what an earlier row may have left.
    write(QStringLiteral("faults.json"),
        fault.isEmpty() ? QByteArray("{}") : QJsonDocument(QJsonObject { { path, fault } }).toJson());
    // Drops the records of earlier tests, as requests would otherwise count their saves too.
    m_server->clear();
    QmlMap map;
    if (itemId.isEmpty()) {
        map.setJson(webMapDocument());
        map.saveAs(portal.get(), QStringLiteral("Refused"), {}, false);
    } else {
        map.rtMapImpl()->setItem(item(portal.get(), itemId));
        QVERIFY(webMapWaitLoaded(map.rtMapImpl()));
        map.save(false);
    }
    QTRY_VERIFY_WITH_TIMEOUT(map.saveStatus() != QmlEnums::TaskStatus::TaskStatusInProgress, 20000);
    // Reset before the checks, since a failing check returns at once and would leave the fault in
    // place for the tests that follow.
    write(QStringLiteral("faults.json"), "{}");
    QCOMPARE(map.saveStatus(), QmlEnums::TaskStatus::TaskStatusErrored);
    QVERIFY(map.error());
    if (!error.isEmpty())
        QCOMPARE(map.error()->message(), error);
    // Nothing was stored: a refused add made no item of the map, and a check done here asked the portal
    // nothing.
    if (fault.isEmpty() && (user.isEmpty() || itemId == QLatin1String("bobs")))
        QVERIFY(requests(path).isEmpty());
    if (itemId.isEmpty())
        QCOMPARE(map.rtMapImpl()->item(), nullptr);
}

// The url is a path on the test server and stays empty where no layer is to load. The error
// belongs to the basemap for parcels and to the layer for nourl.
void tst_WebMap::layersOfItems_data()
{
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("error");
    QTest::newRow("tiled map service") << "tiles"
                                       << "/TiledServer" << QString();
    QTest::newRow("map image service") << "mapimage"
                                       << "/TiledServer" << QString();
    QTest::newRow("vector tile service") << "vectortiles"
                                         << "/VectorTileServer" << QString();
    QTest::newRow("web map's basemap") << "harbour"
                                       << "/TiledServer" << QString();
    QTest::newRow("item without url")
        << "nourl" << QString()
        << "The layer's portal item gives no service to load: The portal item nourl "
           "names no service.";
    QTest::newRow("feature service") << "parcels" << QString()
                                     << "The portal item parcels (\"Feature Service\") gives no basemap.";
}

// Basemaps of portal items (a web map's basemap, a service's single layer) load their layers from the
// services the items name.
void tst_WebMap::layersOfItems()
{
    QFETCH(QString, itemId);
    QFETCH(QString, url);
    QFETCH(QString, error);
    const auto portal = this->portal(QString());
    QGVImpl::BasemapImpl basemap;
    basemap.setItem(item(portal.get(), itemId));
    QVERIFY(webMapWaitLoaded(&basemap));
    // A feature service can't serve as a basemap, so the basemap itself fails and there is no
    // layer to look at.
    if (itemId == QLatin1String("parcels")) {
        QCOMPARE(basemap.loadStatus(), WebMapLoadStatus::LoadStatusFailedToLoad);
        QCOMPARE(basemap.loadError()->message(), error);
        return;
    }
    QVERIFY2(basemap.loadStatus() == WebMapLoadStatus::LoadStatusLoaded,
        qPrintable(basemap.loadError() ? basemap.loadError()->message() : QString()));
    QCOMPARE(basemap.baseLayers()->size(), 1);
    const auto layer = basemap.baseLayers()->at(0);
    // Here the basemap loads although its one layer does not: the layer keeps its own error, and
    // the map stays usable.
    if (!error.isEmpty()) {
        QCOMPARE(layer->loadStatus(), WebMapLoadStatus::LoadStatusFailedToLoad);
        QCOMPARE(layer->loadError()->message(), error);
        return;
    }
    QVERIFY2(layer->loadStatus() == WebMapLoadStatus::LoadStatusLoaded,
        qPrintable(layer->loadError() ? layer->loadError()->message() : QString()));
    // The tiles, mapimage and harbour rows end at the same address by different ways: by keyword,
    // without one, and through the document's basemap.
    QCOMPARE(webMapUrls({ layer }), QStringList { service(url).toString() });
    QVERIFY(layer->spatialReference());
}

// A map image layer's tables and its sublayers' tables are feature tables of its service that query its
// rows.
void tst_WebMap::mapImageTables()
{
    QGVImpl::TerrikMapImageLayerImpl layer;
    layer.setUrl(service(QStringLiteral("/MapServer")));
    QVERIFY(webMapWaitLoaded(&layer));
    QCOMPARE(layer.loadStatus(), WebMapLoadStatus::LoadStatusLoaded);
    // Loading the layer alone leaves the tables out; they appear once loadTablesAndLayers has
    // completed.
    QCOMPARE(layer.tables().size(), 0);
    // Made before the call, so that a signal sent early is not missed.
    QSignalSpy done(&layer, &QGVImpl::TerrikMapImageLayerImpl::loadTablesAndLayersCompleted);
    layer.loadTablesAndLayers();
    QVERIFY(done.wait(20000));
    // Counts the rows of a table: -1 for a null or unloaded table, -2 when the answer doesn't come
    // in time. Neither can equal an expected count, so the failed comparison tells the cause.
    const auto rowsOf = [](const std::shared_ptr<QGVImpl::FeatureTableImpl> &table) -> qint64 {
        if (!table || table->loadStatus() != WebMapLoadStatus::LoadStatusLoaded)
            return -1;
        auto parameters = std::make_shared<QGVImpl::QueryParametersImpl>();
        // True for each row, so the count covers the whole table.
        parameters->setWhereClause(QStringLiteral("1=1"));
        QSignalSpy counted(table.get(), &QGVImpl::FeatureTableImpl::queryFeatureCountCompleted);
        table->queryFeatureCount(parameters);
        // The count is the signal's second argument, hence index 1.
        return counted.wait(20000) ? counted.at(0).at(1).toLongLong() : -2;
    };
    QCOMPARE(layer.tables().size(), 1);
    // Table 1 stands on its own in the service while table 0 belongs to the sublayer, so the two
    // lists must not mix. Their row counts of 2 and 3 differ to show a mix-up.
    QCOMPARE(webMapTableUrl(layer.tables().at(0)), service(QStringLiteral("/MapServer/1")).toString());
    QCOMPARE(rowsOf(layer.tables().at(0)), qint64(2));
    QCOMPARE(layer.mapImageSublayers()->size(), 1);
    const auto sublayer
        = std::dynamic_pointer_cast<QGVImpl::TerrikMapImageSublayerImpl>(layer.mapImageSublayers()->at(0));
    QVERIFY(sublayer);
    QCOMPARE(webMapTableUrl(sublayer->table()), service(QStringLiteral("/MapServer/0")).toString());
    QCOMPARE(rowsOf(sublayer->table()), qint64(3));
}

// A map of a mobile map package lists the networks of the geodatabases its layers read.
void tst_WebMap::networksOfPackage()
{
    QTemporaryDir dir;
    // The geodatabase is a GeoPackage with another file ending; the statements below add the
    // tables that make it one, with a single network dataset.
    const QString geodatabase = MapFixtures::writeGeoPackage(
        dir.filePath(QStringLiteral("city.geodatabase")), QRectF(-10, -10, 20, 20), { QPointF(1, 1) });
    // The helper's text is empty on success, so a failing statement shows its message in the
    // comparison.
    QCOMPARE(
        MapFixtures::sqlite(geodatabase,
            QStringLiteral(
                "CREATE TABLE qgv_layers(table_name TEXT PRIMARY KEY, service_layer_id INTEGER, "
                "object_id_field TEXT, global_id_field TEXT, type_id_field TEXT, subtype_field TEXT, "
                "has_attachments INTEGER, description TEXT);"
                "INSERT INTO qgv_layers VALUES ('places', 0, 'fid', '', '', '', 0, '');"
                "CREATE TABLE qgv_relationships(id INTEGER, name TEXT, origin_table TEXT, "
                "destination_table TEXT, origin_key TEXT, destination_key TEXT, cardinality TEXT, "
                "composite INTEGER);"
                "CREATE TABLE qgv_geodatabase (service_url TEXT, sync_model INTEGER, sync_enabled INTEGER, "
                "sync_id TEXT, generate_extent TEXT);"
                "INSERT INTO qgv_geodatabase VALUES ('', 0, 0, '', '');"
                "CREATE TABLE qgv_network_datasets (name TEXT, alias TEXT);"
                "INSERT INTO qgv_network_datasets VALUES ('streets_nd', 'Streets');")),
        QString());
    // The layer names the geodatabase relative to the package's folder, which is how the map gets
    // from a layer to the networks.
    QVERIFY(MapFixtures::writeFile(dir.filePath(QStringLiteral("map.json")),
        R"({"version": "1", "operationalLayers": [{"layerType": "FeatureLayer", "name": "places",
            "geodatabase": "city.geodatabase", "table": "places"}]})"));
    QVERIFY(MapFixtures::writeFile(dir.filePath(QStringLiteral("package.json")),
        R"({"version": "1", "item": {"title": "City"}, "maps": ["map.json"]})"));
    auto package = std::make_shared<QGVImpl::MobileMapPackageImpl>(dir.path());
    QVERIFY(webMapWaitLoaded(package.get()));
    QCOMPARE(package->loadStatus(), WebMapLoadStatus::LoadStatusLoaded);
    QCOMPARE(package->maps().size(), 1);
    // Wraps the map the package already holds, so its link to the package's files stays.
    QmlMap map(package->maps().first(), nullptr);
    QVERIFY(webMapWaitLoaded(map.rtMapImpl()));
    QCOMPARE(map.rtMapImpl()->loadStatus(), WebMapLoadStatus::LoadStatusLoaded);
    QQmlListProperty<QmlTransportationNetworkDataset> networks = map.transportationNetworks();
    QCOMPARE(networks.count(&networks), 1);
    // The list gives out a wrapper the test owns, so it is held in a unique pointer.
    std::unique_ptr<QmlTransportationNetworkDataset> network(networks.at(&networks, 0));
    QCOMPARE(network->name(), QStringLiteral("streets_nd"));
    QCOMPARE(network->alias(), QStringLiteral("Streets"));
    // A map of no package has none.
    QCOMPARE(QGVImpl::MapImpl().transportationNetworks().size(), 0);
}

// A viewpoint set before the map has loaded (as in Component.onCompleted) is applied once the map's spatial
// reference is known, over the map's own initial viewpoint; a newer one replaces it, and the replaced one
// completes with false.
void tst_WebMap::viewpointBeforeLoad()
{
    const auto portal = this->portal(QString());
    auto map = std::make_shared<QGVImpl::MapImpl>();
    map->setItem(item(portal.get(), QStringLiteral("harbour")));
    // A core view without QML, with a size given directly so that the scale and the centre can be
    // worked out.
    QGVImpl::MapViewImpl view(400, 300);
    QSignalSpy completed(&view, &QGVImpl::GeoViewImpl::setViewpointCompleted);
    // A viewpoint of type 0 in Web Mercator metres. The centres used below differ from each other
    // and from the map's own centre of 0, 0, so the final position tells which viewpoint was
    // applied.
    const auto center = [](double x, double y) {
        return QGVImpl::ViewpointImpl::fromJson(QStringLiteral(
            R"({"viewpointType": 0, "targetScale": 50000, "targetGeometry": {"type": "point", "x": %1, "y": %2,
                "spatialReference": {"wkid": 3857}}})")
                                                    .arg(x)
                                                    .arg(y));
    };
    // No map is set yet, so this one has to wait, and the next one pushes it out.
    const auto replaced = view.setViewpoint(center(100, 200));
    const auto kept = view.setViewpoint(center(3000, -4000));
    QVERIFY(replaced && kept);
    // The replaced viewpoint is reported during the second call, before the event loop has run.
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.at(0).at(0).toBool(), false);
    // Starts the loading; the waiting viewpoint is applied once the map's spatial reference is
    // known.
    view.setMap(map);
    QVERIFY(completed.wait(20000));
    QCOMPARE(completed.count(), 2);
    QCOMPARE(completed.at(1).at(0).toBool(), true);
    const auto now = view.currentViewpoint(Qelvo::TerrikRuntime::ViewpointType::ViewpointTypeCenterAndScale);
    const auto point = std::dynamic_pointer_cast<QGVImpl::PointImpl>(now->targetGeometry());
    QVERIFY(point);
    QVERIFY(qAbs(point->x() - 3000) < 1e-6);
    QVERIFY(qAbs(point->y() + 4000) < 1e-6);
    // The task returned to the caller must end together with the signal, for code that watches the
    // task instead.
    QVERIFY(kept->isDone());
}

// Gives this test program its own main, separate from that of the scene view tests.
QTEST_MAIN(tst_WebMap)
#include "tst_webmap.moc"
