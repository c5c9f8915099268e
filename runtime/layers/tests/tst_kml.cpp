/*
 * Loads KML and KMZ documents through the QML wrappers and the classes behind them, and checks
 * nodes, network links, icons, drawing, limits on hostile input and threading. Documents come from
 * fixtures, from text written to a temporary folder or from a local HTTP server. The usual path is
 * to set a url, call waitLoaded(), and read the node tree with elements(). Lists, parents and
 * geometries are handed out as new wrappers around shared nodes, so the tests hold them in smart
 * pointers and compare state rather than addresses.
 */
#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "GuiTicks.h"
#include "HttpTestServer.h"
#include "KmlDatasetImpl.h"
#include "KmlLayerImpl.h"
#include "KmlNodeImpl.h"
#include "KmlPlacemarkImpl.h"
#include "KmlReader.h"
#include "LayerPicture.h"
#include "PointImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlCredential.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlGeoElement.h"
#include "QmlKmlContainer.h"
#include "QmlKmlDataset.h"
#include "QmlKmlGeometry.h"
#include "QmlKmlLayer.h"
#include "QmlKmlNetworkLink.h"
#include "QmlKmlOverlays.h"
#include "QmlKmlPlacemark.h"
#include "QmlKmlViewpoint.h"
#include "QmlPoint.h"
#include "QmlTimeExtent.h"
#include "QmlTimeValue.h"
#include "ResidentMemory.h"
#include "SignalReceivers.h"
#include "TestFactory.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using LoadStatus = QmlEnums::LoadStatus;
using NodeType = QmlEnums::KmlNodeType;
using RefreshStatus = QmlEnums::KmlRefreshStatus;

namespace {

// Ends in a slash, so a file name can be appended as it is.
const QString fixtures = TestPaths::sourceDir() + QStringLiteral("/runtime/layers/tests/data/kml/");

// Starts loading and waits until the object is loaded or has failed, for at most 30 waits of a
// second each. It returns false for a failure and for a timeout alike; a test that expects a
// failure has to look at loadStatus() as well.
template<typename Loadable>
bool waitLoaded(Loadable *object)
{
    // The spy stands before load(), so a status change during the call is recorded. The loop still
    // tests the status itself first, and an object that is already loaded does not wait.
    QSignalSpy spy(object, &Loadable::loadStatusChanged);
    object->load();
    for (int i = 0; i < 30 && object->loadStatus() != LoadStatus::LoadStatusLoaded
         && object->loadStatus() != LoadStatus::LoadStatusFailedToLoad;
         ++i)
        spy.wait(1000);
    return object->loadStatus() == LoadStatus::LoadStatusLoaded;
}

// The list's elements, owned by the caller.
template<typename T>
std::vector<std::unique_ptr<T>> elements(QQmlListProperty<T> list)
{
    // Wrappers live as long as this vector. Raw pointers cast from its elements, as the tests
    // below take them, are valid only while the vector is kept in a variable.
    std::vector<std::unique_ptr<T>> result;
    for (int i = 0; i < list.count(&list); ++i)
        result.emplace_back(list.at(&list, i));
    return result;
}

// Returns nothing because QVERIFY leaves a function with a plain return. A failure ends this
// helper and marks the test as failed, but the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An 8 x 8 picture of one colour, as a KML icon.
void savePicture(const QString &path, const QColor &colour)
{
    // The whole picture has one colour, so a single pixel, such as (2, 2) in the icon tests, tells
    // which file was read.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

// ogrinfo's extent of a file's first layer ("Extent: (x1, y1) - (x2, y2)"); empty without the peer.
QList<double> ogrinfoExtent(const QString &path)
{
    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    if (ogrinfo.isEmpty())
        return {};
    QProcess process;
    // Lists a summary of the layers without their features. The pattern below matches its first
    // extent, and the four numbers come back as x min, y min, x max, y max, the order in which
    // kmlLayer() reads them.
    process.start(ogrinfo, { QStringLiteral("-so"), QStringLiteral("-al"), path });
    if (!process.waitForFinished(60000))
        return {};
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    const auto match = QRegularExpression(
        QStringLiteral("Extent: \\(([-\\d.]+), ([-\\d.]+)\\) - \\(([-\\d.]+), ([-\\d.]+)\\)"))
                           .match(output);
    if (!match.hasMatch())
        return {};
    return { match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
        match.captured(4).toDouble() };
}

} // namespace

// Qt Test calls the slots in the order they are declared here, with initTestCase() first, and
// calls a test once for each row of the slot with the same name plus _data.
class tst_Kml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void libkmlDocument_data();
    void libkmlDocument();
    void datasetSetters();
    void handMadeDocument();
    void networkLinks();
    void localIconsOfRemoteDocuments_data();
    void localIconsOfRemoteDocuments();
    void brokenInput_data();
    void brokenInput();
    void coordinateTuples_data();
    void coordinateTuples();
    void placemarkGeometry();
    void kmlLayer();
    void drawing();
    void qmlTypes();
    void largeDocumentReadsOffTheGuiThread();

private:
    // Made once in initTestCase() and kept for the whole run; kmlLayer() and qmlTypes() create
    // their QML objects with it.
    std::unique_ptr<QQmlEngine> m_engine;
};

void tst_Kml::initTestCase()
{
    // Loads the module (and registers its types) for the C++ cases too.
    m_engine = TestQml::newEngine();
    QString errors;
    // The object itself is not used further; that it can be created proves the module was found
    // and its types registered.
    std::unique_ptr<QObject> object(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.4\nKmlDataset {}", &errors));
    QVERIFY2(object, qPrintable(errors));
}

// Both files have to give the same tree, so the test has no branch for the zipped form.
void tst_Kml::libkmlDocument_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("kml") << QStringLiteral("places.kml");
    QTest::newRow("kmz") << QStringLiteral("places.kmz");
}

void tst_Kml::libkmlDocument()
{
    QFETCH(QString, file);
    QmlKmlDataset dataset;
    dataset.setUrl(QUrl::fromLocalFile(fixtures + file));
    // Before loading the list is empty rather than an error, and loading then announces the roots
    // exactly once.
    QCOMPARE(elements(dataset.rootNodes()).size(), size_t(0));
    QSignalSpy rootsChanged(&dataset, &QmlKmlDataset::rootNodesChanged);
    QVERIFY2(waitLoaded(&dataset), qPrintable(loadErrorText(&dataset)));
    QCOMPARE(rootsChanged.count(), 1);

    auto roots = elements(dataset.rootNodes());
    QCOMPARE(roots.size(), size_t(1));
    QCOMPARE(roots.at(0)->kmlNodeType(), NodeType::KmlNodeTypeKmlDocument);
    QVERIFY(qobject_cast<QmlKmlDocument *>(roots.at(0).get()));
    // A document is also a container, and childNodes() is reached through that base.
    auto *document = qobject_cast<QmlKmlContainer *>(roots.at(0).get());
    auto folders = elements(document->childNodes());
    QCOMPARE(folders.size(), size_t(1));
    auto *folder = qobject_cast<QmlKmlFolder *>(folders.at(0).get());
    QVERIFY(folder);
    QCOMPARE(folder->name(), QStringLiteral("places"));

    // As ogrinfo reads places.kml: names, points, and depth an integer by the schema.
    const QStringList names { "Harbour", "Lighthouse", "Buoy" };
    const QList<QPointF> points { { 10.75, 59.9 }, { 10.5, 59.7 }, { 11.0, 59.5 } };
    const QList<int> depths { 12, 3, 25 };
    const QStringList kinds { "port", "light", "mark" };
    auto placemarks = elements(folder->childNodes());
    QCOMPARE(placemarks.size(), size_t(3));
    for (int i = 0; i < 3; ++i) {
        auto *placemark = qobject_cast<QmlKmlPlacemark *>(placemarks.at(i).get());
        QVERIFY(placemark);
        QCOMPARE(placemark->name(), names.at(i));
        QCOMPARE(placemark->graphicType(), QmlEnums::KmlGraphicType::KmlGraphicTypePoint);
        // geometry() makes a new object for the caller, whereas attributes() below gives the same
        // pointer on each call and must not be deleted here.
        std::unique_ptr<QmlGeometry> geometry(placemark->geometry());
        auto *point = qobject_cast<QmlPoint *>(geometry.get());
        QVERIFY(point);
        QCOMPARE(point->x(), points.at(i).x());
        QCOMPARE(point->y(), points.at(i).y());
        auto *attributes = placemark->attributes();
        QCOMPARE(placemark->attributes(), attributes);
        // Attribute values are read from the implementation to see their types: depth is compared
        // with a number and kind with a text.
        const auto *impl = placemark->rtKmlPlacemarkImpl();
        QCOMPARE(impl->attributes()->attributeValue(QStringLiteral("depth")), QVariant(depths.at(i)));
        QCOMPARE(impl->attributes()->attributeValue(QStringLiteral("kind")), QVariant(kinds.at(i)));
        auto geometries = elements(placemark->geometries());
        QCOMPARE(geometries.size(), size_t(1));
        QCOMPARE(geometries.at(0)->type(), QmlEnums::KmlGeometryType::KmlGeometryTypePoint);
    }
    // The document's extent is joined from its placemarks: x min comes from the Lighthouse and y
    // max from the Harbour, so no single point could give both.
    std::unique_ptr<QmlEnvelope> extent(document->extent());
    QVERIFY(extent);
    QCOMPARE(extent->xMin(), 10.5);
    QCOMPARE(extent->yMax(), 59.9);
}

void tst_Kml::datasetSetters()
{
    QmlKmlDataset dataset;
    const QUrl url = QUrl::fromLocalFile(fixtures + QStringLiteral("places.kml"));
    dataset.setUrl(url);
    // Created after the first setUrl(), so it counts only the second one, which sets the same url
    // and stays silent.
    QSignalSpy urlChanged(&dataset, &QmlKmlDataset::urlChanged);
    dataset.setUrl(url);
    QCOMPARE(urlChanged.count(), 0);
    QSignalSpy credentialChanged(&dataset, &QmlKmlDataset::credentialChanged);
    // Unlike the url, the credential is announced even when null replaces null.
    dataset.setCredential(nullptr);
    QCOMPARE(credentialChanged.count(), 1);
    QCOMPARE(dataset.credential(), nullptr);

    QVERIFY(waitLoaded(&dataset));
    // Once the dataset is loaded, even the url it already has is refused: the setter leaves an
    // error text and sends no signal. The credential below behaves the same way.
    dataset.setUrl(url);
    QCOMPARE(
        errorText(&dataset), QStringLiteral("Cannot change the KML Dataset url after the dataset is loaded"));
    QCOMPARE(urlChanged.count(), 0);
    QmlCredential credential;
    dataset.setCredential(&credential);
    QCOMPARE(errorText(&dataset), QStringLiteral("Cannot change credential after the dataset is loaded"));
    QCOMPARE(credentialChanged.count(), 1);

    auto roots = elements(dataset.rootNodes());
    QCOMPARE(roots.at(0)->parentNode(), nullptr);
    auto children = elements(qobject_cast<QmlKmlContainer *>(roots.at(0).get())->childNodes());
    auto *folder = children.at(0).get();
    // Each call makes a new parent wrapper, so two reads differ in address and agree in name. Code
    // that compares nodes must not rely on the pointers.
    std::unique_ptr<QmlKmlNode> parent1(folder->parentNode());
    std::unique_ptr<QmlKmlNode> parent2(folder->parentNode());
    QVERIFY(parent1 && parent2);
    QVERIFY(parent1 != parent2);
    QCOMPARE(parent1->name(), parent2->name());

    QSignalSpy visibleChanged(folder, &QmlKmlNode::visibleChanged);
    // The folder is visible from the start, so this changes nothing and sends nothing.
    folder->setVisible(true);
    QCOMPARE(visibleChanged.count(), 0);
    // Another wrapper of the same node shows the change.
    auto again = elements(qobject_cast<QmlKmlContainer *>(roots.at(0).get())->childNodes());
    // Visibility is kept in the shared node. The signal comes from this wrapper, the second
    // wrapper reads the new value, and the document counts as partly visible because its only
    // folder is hidden.
    folder->setVisible(false);
    QCOMPARE(visibleChanged.count(), 1);
    QCOMPARE(again.at(0)->visible(), false);
    QVERIFY(qobject_cast<QmlKmlContainer *>(roots.at(0).get())->partiallyVisible());
}

void tst_Kml::handMadeDocument()
{
    QTemporaryDir folder;
    // One document with a case for most branches of the reader: a shared style, a tour, overlays,
    // both kinds of viewpoint, a time span, a multi-geometry and an element that KML does not
    // know.
    const QByteArray kml = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2" xmlns:gx="http://www.google.com/kml/ext/2.2">
<Document><name>hand</name>
  <Style id="radio"><ListStyle><listItemType>radioFolder</listItemType></ListStyle></Style>
  <gx:Tour><name>tour</name></gx:Tour>
  <PhotoOverlay><name>photo</name><Point><coordinates>5,6</coordinates></Point></PhotoOverlay>
  <Folder><name>views</name><styleUrl>#radio</styleUrl>
    <Placemark><name>look</name><description><![CDATA[<b>bold</b>]]></description>
      <LookAt><longitude>7</longitude><latitude>8</latitude><range>1500</range><heading>30</heading></LookAt>
      <TimeSpan><begin>2020-01-01</begin><end>2020-06-30T12:00:00Z</end></TimeSpan>
      <MultiGeometry><Point><coordinates>1,2</coordinates></Point>
        <LineString><coordinates>0,0 3,3</coordinates></LineString></MultiGeometry>
    </Placemark>
    <Placemark><name>camera</name><Camera><longitude>1</longitude><latitude>2</latitude><tilt>45</tilt></Camera>
      <Polygon><outerBoundaryIs><LinearRing><coordinates>0,0 4,0 4,4 0,0</coordinates></LinearRing></outerBoundaryIs></Polygon>
    </Placemark>
  </Folder>
  <GroundOverlay><name>ground</name><color>80ff0000</color><LatLonBox><north>10</north><south>9</south><east>21</east><west>20</west><rotation>15</rotation></LatLonBox></GroundOverlay>
  <ScreenOverlay><name>screen</name><drawOrder>3</drawOrder></ScreenOverlay>
  <UnknownThing><deep><deeper/></deep></UnknownThing>
</Document></kml>)";
    writeFile(folder.filePath(QStringLiteral("hand.kml")), kml);
    QmlKmlDataset dataset;
    dataset.setUrl(QUrl::fromLocalFile(folder.filePath(QStringLiteral("hand.kml"))));
    QVERIFY2(waitLoaded(&dataset), qPrintable(loadErrorText(&dataset)));
    auto roots = elements(dataset.rootNodes());
    auto nodes = elements(qobject_cast<QmlKmlDocument *>(roots.at(0).get())->childNodes());
    // Tour, photo overlay, folder, ground overlay and screen overlay. The Style and the unknown
    // element with its nested children give no node and do not stop the reading.
    QCOMPARE(nodes.size(), size_t(5));
    QVERIFY(qobject_cast<QmlKmlTour *>(nodes.at(0).get()));
    QCOMPARE(nodes.at(0)->kmlNodeType(), NodeType::KmlNodeTypeKmlTour);
    QVERIFY(qobject_cast<QmlKmlPhotoOverlay *>(nodes.at(1).get()));
    // Checks the bare number because QML code may see it; it is also the position of the photo
    // overlay in the list of kinds further down.
    QCOMPARE(int(nodes.at(1)->kmlNodeType()), 4);

    auto *views = qobject_cast<QmlKmlFolder *>(nodes.at(2).get());
    // The folder has no ListStyle of its own: the value comes through its styleUrl from the style
    // with id "radio".
    QCOMPARE(views->listItemType(), QmlEnums::KmlListItemType::KmlListItemTypeRadioFolder);
    auto placemarks = elements(views->childNodes());
    auto *look = qobject_cast<QmlKmlPlacemark *>(placemarks.at(0).get());
    // The balloon shows the description with its markup kept and the CDATA wrapper gone.
    QCOMPARE(look->balloonContent(), QStringLiteral("<b>bold</b>"));
    std::unique_ptr<QmlKmlViewpoint> lookAt(look->viewpoint());
    QCOMPARE(lookAt->type(), QmlEnums::KmlViewpointType::KmlViewpointTypeLookAt);
    QCOMPARE(lookAt->range(), 1500.0);
    QCOMPARE(lookAt->heading(), 30.0);
    std::unique_ptr<QmlPoint> target(lookAt->location());
    QCOMPARE(target->x(), 7.0);
    QCOMPARE(look->graphicType(), QmlEnums::KmlGraphicType::KmlGraphicTypeMultiGeometry);
    auto geometries = elements(look->geometries());
    // The parts keep document order, the point first and the line second.
    QCOMPARE(geometries.size(), size_t(2));
    QCOMPARE(geometries.at(1)->type(), QmlEnums::KmlGeometryType::KmlGeometryTypePolyline);
    {
        // The list's at() takes a pointer to the list, so it needs a named variable. Positions
        // before the start and past the end give null instead of reading out of bounds.
        auto list = look->geometries();
        QCOMPARE(list.at(&list, -1), nullptr);
        QCOMPARE(list.at(&list, 2), nullptr);
    }
    auto *camera = qobject_cast<QmlKmlPlacemark *>(placemarks.at(1).get());
    std::unique_ptr<QmlKmlViewpoint> cameraView(camera->viewpoint());
    QCOMPARE(cameraView->type(), QmlEnums::KmlViewpointType::KmlViewpointTypeCamera);
    // KML's tilt is read as the viewpoint's pitch.
    QCOMPARE(cameraView->pitch(), 45.0);
    QCOMPARE(camera->graphicType(), QmlEnums::KmlGraphicType::KmlGraphicTypePolygon);
    QCOMPARE(placemarks.at(1)->viewpoint() != nullptr, true);

    auto *ground = qobject_cast<QmlKmlGroundOverlay *>(nodes.at(3).get());
    QVERIFY(ground);
    QCOMPARE(ground->rotation(), 15.0);
    // KML writes colours as alpha, blue, green, red. So 80ff0000 is half-transparent blue, not
    // red, and QColor takes it as (0, 0, 255, 0x80).
    QCOMPARE(ground->color(), QColor(0, 0, 255, 0x80));
    // Two reads give two objects with equal content, as with the parents in datasetSetters().
    std::unique_ptr<QmlGeometry> box1(ground->geometry());
    std::unique_ptr<QmlGeometry> box2(ground->geometry());
    QVERIFY(box1 != box2);
    QVERIFY(box1->equals(box2.get()));
    // The west and north edges are those written in the LatLonBox; the rotation of 15 degrees does
    // not move them.
    std::unique_ptr<QmlEnvelope> groundExtent(ground->extent());
    QCOMPARE(groundExtent->xMin(), 20.0);
    QCOMPARE(groundExtent->yMax(), 10.0);
    auto *screen = qobject_cast<QmlKmlScreenOverlay *>(nodes.at(4).get());
    QCOMPARE(screen->drawOrder(), 3);

    // Without an IconStyle: a drawn icon with id 0.
    QCOMPARE(look->uxIconId(), 0);
    // The icon has an address even though the document names no picture, and a second read returns
    // the same one, so a binding on it stays stable.
    const QUrl icon = look->uxIconUrl();
    QVERIFY(icon.isValid());
    QCOMPARE(look->uxIconUrl(), icon);

    // Each node type has its wrapper; a type no wrapper stands for gives null.
    const QList<const char *> kinds { "QmlKmlDocument", "QmlKmlFolder", "QmlKmlNetworkLink",
        "QmlKmlPlacemark", "QmlKmlPhotoOverlay", "QmlKmlGroundOverlay", "QmlKmlScreenOverlay", "QmlKmlTour" };
    // The position of a name in the list is the number of its type, 0 to 7. The loop also tries
    // -2, -1 and 8, for which the factory has to return null. A new node type therefore needs a
    // name at its place in the list.
    for (int type = -2; type <= 8; ++type) {
        std::unique_ptr<QmlKmlNode> made(QmlKmlNodeFactory::create(QGVImpl::TestFactory::makeKmlNode(type)));
        if (type < 0 || type >= kinds.size()) {
            QVERIFY2(!made, qPrintable(QString::number(type)));
            continue;
        }
        QVERIFY(made);
        QCOMPARE(made->metaObject()->className(), kinds.at(type));
        QCOMPARE(int(made->kmlNodeType()), type);
    }
}

void tst_Kml::networkLinks()
{
    QTemporaryDir folder;
    // Serves the temporary folder below /files/. It has to be started before main.kml is written,
    // because that document contains the server's addresses.
    HttpTestServer server(QString(), folder.path());
    QVERIFY(server.start());
    savePicture(folder.filePath(QStringLiteral("pin.png")), Qt::red);
    // This document has no Document element; its Folder is a root and becomes the link's child.
    writeFile(folder.filePath(QStringLiteral("child.kml")),
        "<kml><Folder><name>children</name><Placemark><name>far</name><Point><coordinates>30,40</coordinates>"
        "</Point></Placemark></Folder></kml>");
    writeFile(folder.filePath(QStringLiteral("message.kml")),
        "<kml><NetworkLinkControl><message><![CDATA[Hello & <b>welcome</b>]]></message></NetworkLinkControl>"
        "<Placemark><name>m</name></Placemark></kml>");
    // A link back to itself: it may not load its own document again.
    writeFile(folder.filePath(QStringLiteral("loop.kml")),
        "<kml><NetworkLink><name>again</name><Link><href>loop.kml</href></Link></NetworkLink></kml>");
    // A document over HTTP may not follow a local file.
    writeFile(folder.filePath(QStringLiteral("local.kml")),
        "<kml><NetworkLink><name>file</name><Link><href>file:///etc/hostname</href></Link></NetworkLink></"
        "kml>");
    // The main document is a local file whose links go to the server. All six addresses are put in
    // by one arg() call, so a percent sign inside one address is not taken for a place marker.
    const QByteArray main = QStringLiteral(R"(<kml><Document>
<Style id="s"><IconStyle><color>ff00ff00</color><Icon><href>%1</href></Icon></IconStyle></Style>
<Placemark><name>iconic</name><styleUrl>#s</styleUrl><Point><coordinates>1,1</coordinates></Point></Placemark>
<NetworkLink><name>child</name><Link><href>%2</href></Link></NetworkLink>
<NetworkLink><name>missing</name><Link><href>%3</href></Link></NetworkLink>
<NetworkLink><name>message</name><Link><href>%4</href></Link></NetworkLink>
<NetworkLink><name>loop</name><Link><href>%5</href></Link></NetworkLink>
<NetworkLink><name>local</name><Link><href>%6</href></Link></NetworkLink>
</Document></kml>)")
                                .arg(server.url(QStringLiteral("/files/pin.png")).toString(),
                                    server.url(QStringLiteral("/files/child.kml")).toString(),
                                    server.url(QStringLiteral("/status/404")).toString(),
                                    server.url(QStringLiteral("/files/message.kml")).toString(),
                                    server.url(QStringLiteral("/files/loop.kml")).toString(),
                                    server.url(QStringLiteral("/files/local.kml")).toString())
                                .toUtf8();
    writeFile(folder.filePath(QStringLiteral("main.kml")), main);

    QmlKmlDataset dataset;
    dataset.setUrl(QUrl::fromLocalFile(folder.filePath(QStringLiteral("main.kml"))));
    // Spies are set before loading starts, so a message or a refresh that comes early is counted
    // too.
    QSignalSpy messages(&dataset, &QmlKmlDataset::kmlNetworkLinkMessageReceived);
    // Receivers that come and go leave the refresh relay working for the next one.
    connectAndDestroyReceivers(&dataset, &QmlKmlDataset::kmlNodeRefreshStatusChanged);
    QSignalSpy refreshes(&dataset, &QmlKmlDataset::kmlNodeRefreshStatusChanged);
    QVERIFY(waitLoaded(&dataset));
    auto roots = elements(dataset.rootNodes());
    auto nodes = elements(qobject_cast<QmlKmlDocument *>(roots.at(0).get())->childNodes());
    // The placemark and five links; the Style is not a node.
    QCOMPARE(nodes.size(), size_t(6));

    auto *iconic = nodes.at(0).get();
    // An icon from an IconStyle has id 1, against 0 for the drawn icon in handMadeDocument(). Its
    // picture is fetched later and is announced by the signals recorded below.
    QCOMPARE(iconic->uxIconId(), 1);
    // Collects the three icon signals in the order they come. They are connected before the event
    // loop runs again, so an arrival from here on is not missed.
    QStringList order;
    QSignalSpy idChanged(iconic, &QmlKmlNode::uxIconIdChanged);
    connect(iconic, &QmlKmlNode::uxIconUrlChanged, this, [&order] { order << "url"; });
    connect(iconic, &QmlKmlNode::uxIconColorChanged, this, [&order] { order << "color"; });
    connect(iconic, &QmlKmlNode::uxIconIdChanged, this, [&order] { order << "id"; });

    // Positions follow the document, with the placemark at 0. The message link at 3 is left out
    // because it comes back through its signal.
    auto *child = qobject_cast<QmlKmlNetworkLink *>(nodes.at(1).get());
    auto *missing = qobject_cast<QmlKmlNetworkLink *>(nodes.at(2).get());
    auto *loop = qobject_cast<QmlKmlNetworkLink *>(nodes.at(4).get());
    auto *local = qobject_cast<QmlKmlNetworkLink *>(nodes.at(5).get());
    QVERIFY(child && missing && loop && local);
    QSignalSpy childNodesChanged(child, &QmlKmlNetworkLink::childNodesChanged);
    QSignalSpy missingError(missing, &QmlKmlNode::refreshErrorChanged);
    // Links are fetched on their own after the dataset itself is loaded, so each one is waited for
    // separately, and the one that fails does not disturb the others.
    QTRY_COMPARE_WITH_TIMEOUT(child->refreshStatus(), RefreshStatus::KmlRefreshStatusCompleted, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(missing->refreshStatus(), RefreshStatus::KmlRefreshStatusFailed, 20000);
    QVERIFY(childNodesChanged.count() >= 1);
    // The roots of the fetched document become children of the link, and their parent is the link
    // named "child", not the document it was found in.
    auto children = elements(child->childNodes());
    QCOMPARE(children.size(), size_t(1));
    QCOMPARE(children.at(0)->name(), QStringLiteral("children"));
    std::unique_ptr<QmlKmlNode> childParent(children.at(0)->parentNode());
    QCOMPARE(childParent->name(), QStringLiteral("child"));
    // A failed refresh is announced once, and its error text names the HTTP status.
    QCOMPARE(missingError.count(), 1);
    std::unique_ptr<QmlError> error(missing->refreshError());
    QVERIFY(error);
    QVERIFY2(error->message().contains(QStringLiteral("404")), qPrintable(error->message()));

    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 20000);
    // The signal carries the link as a wrapper and the message as text. A QSignalSpy stores only
    // the pointer, so the wrapper is deleted by hand further down.
    auto *messageLink = messages.at(0).at(0).value<QmlKmlNetworkLink *>();
    QVERIFY(messageLink);
    QCOMPARE(messageLink->name(), QStringLiteral("message"));
    // Both the ampersand and the markup come through unchanged because they stand in CDATA.
    QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("Hello & <b>welcome</b>"));
    delete messageLink;

    // The loop's own document loads; its link back to it fails.
    QTRY_COMPARE_WITH_TIMEOUT(loop->refreshStatus(), RefreshStatus::KmlRefreshStatusCompleted, 20000);
    // Here the href is relative and resolves against the address of loop.kml, so the inner link
    // points to the document that contains it. It is refused for being on its own chain, which is
    // what ends the recursion.
    auto loopChildren = elements(loop->childNodes());
    auto *inner = qobject_cast<QmlKmlNetworkLink *>(loopChildren.at(0).get());
    QVERIFY(inner);
    QTRY_COMPARE_WITH_TIMEOUT(inner->refreshStatus(), RefreshStatus::KmlRefreshStatusFailed, 20000);
    std::unique_ptr<QmlError> loopError(inner->refreshError());
    QCOMPARE(loopError->message(), QStringLiteral("The network link would load a document on its own chain"));

    // local.kml itself loads, as it comes from the server; only the link inside it, with its file:
    // address, is refused. The refusal depends on where the document came from, since main.kml is
    // a local file.
    QTRY_COMPARE_WITH_TIMEOUT(local->refreshStatus(), RefreshStatus::KmlRefreshStatusCompleted, 20000);
    auto localChildren = elements(local->childNodes());
    auto *fileLink = localChildren.at(0).get();
    QTRY_COMPARE_WITH_TIMEOUT(fileLink->refreshStatus(), RefreshStatus::KmlRefreshStatusFailed, 20000);
    std::unique_ptr<QmlError> fileError(fileLink->refreshError());
    QCOMPARE(fileError->message(),
        QStringLiteral("A document fetched over HTTP never follows a link to a local file"));

    QTRY_COMPARE_WITH_TIMEOUT(idChanged.count(), 1, 20000);
    // The id comes last, so a listener on the id finds the new url and colour already in place.
    QCOMPARE(order, QStringList({ "url", "color", "id" }));
    QCOMPARE(iconic->uxIconColor(), QColor(0, 255, 0));
    // The picture stays red as in the file. The style's green is reported beside it in
    // uxIconColor() and is not mixed into the pixels.
    QCOMPARE(iconic->rtKmlNodeImpl()->uxIcon().pixelColor(2, 2), QColor(Qt::red));

    // Every refresh step reached the dataset's listeners as a node wrapper.
    QVERIFY(refreshes.count() >= 4);
    // Each signal brought a wrapper of its own that the receiver has to delete, like the message
    // link above.
    for (const auto &arguments : qAsConst(refreshes))
        delete arguments.at(0).value<QmlKmlNode *>();
}

// Both rows read the same text; only the way the document is fetched differs.
void tst_Kml::localIconsOfRemoteDocuments_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("document over HTTP: no local file") << true;
    QTest::newRow("local document: its local icon") << false;
}

// A document fetched over HTTP never has the app open a local file as an icon, as it never follows a
// network link to one; a local document may.
void tst_Kml::localIconsOfRemoteDocuments()
{
    QFETCH(bool, remote);
    QTemporaryDir folder;
    HttpTestServer server(QString(), folder.path());
    QVERIFY(server.start());
    // Blue marks the local picture and red the one on the server, so a pixel shows which of them a
    // node received.
    savePicture(folder.filePath(QStringLiteral("private.png")), Qt::blue);
    savePicture(folder.filePath(QStringLiteral("pin.png")), Qt::red);
    const QString document
        = QStringLiteral(R"(<kml><Document>
<Style id="local"><IconStyle><Icon><href>%1</href></Icon></IconStyle></Style>
<Style id="remote"><IconStyle><Icon><href>%2</href></Icon></IconStyle></Style>
<Placemark><name>local</name><styleUrl>#local</styleUrl><Point><coordinates>1,1</coordinates></Point></Placemark>
<Placemark><name>remote</name><styleUrl>#remote</styleUrl><Point><coordinates>2,2</coordinates></Point></Placemark>
</Document></kml>)")
              .arg(QUrl::fromLocalFile(folder.filePath(QStringLiteral("private.png"))).toString(),
                  server.url(QStringLiteral("/files/pin.png")).toString());
    writeFile(folder.filePath(QStringLiteral("doc.kml")), document.toUtf8());

    QmlKmlDataset dataset;
    // Over HTTP the document and its remote icon come from the same server, while the other icon
    // keeps its file: address.
    dataset.setUrl(remote ? server.url(QStringLiteral("/files/doc.kml"))
                          : QUrl::fromLocalFile(folder.filePath(QStringLiteral("doc.kml"))));
    QVERIFY(waitLoaded(&dataset));
    auto roots = elements(dataset.rootNodes());
    auto nodes = elements(qobject_cast<QmlKmlDocument *>(roots.at(0).get())->childNodes());
    QCOMPARE(nodes.size(), size_t(2));
    // Local icons are read before remote ones: once the remote one is there, the local one had its turn.
    QTRY_COMPARE_WITH_TIMEOUT(
        nodes.at(1)->rtKmlNodeImpl()->uxIcon().pixelColor(2, 2), QColor(Qt::red), 20000);
    // Over HTTP any colour but blue will do, since the node may show some other icon; from a local
    // file it must be exactly the blue of the picture.
    const QColor local = nodes.at(0)->rtKmlNodeImpl()->uxIcon().pixelColor(2, 2);
    if (remote)
        QVERIFY(local != QColor(Qt::blue));
    else
        QCOMPARE(local, QColor(Qt::blue));
    if (remote) {
        // The server was asked for the document and the remote icon, nothing else.
        QStringList paths;
        // The list also fixes the order and the number of requests: the document first, then its
        // icon, each asked for once.
        for (const QJsonObject &record : server.records())
            paths << record.value(QStringLiteral("path")).toString();
        QCOMPARE(paths, QStringList({ "/files/doc.kml", "/files/pin.png" }));
    }
}

// Each row gives the bytes of a document and the exact error text. An empty text means that any
// message will do, as for the rows whose wording is left open.
void tst_Kml::brokenInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // nbsp is known from HTML, but XML predeclares only amp, lt, gt, apos and quot.
    QTest::newRow("undeclared entity")
        << QByteArray("<kml><Placemark><name>a&nbsp;b</name></Placemark></kml>")
        << QStringLiteral("Entity 'nbsp' not declared.");
    QByteArray bomb
        = "<?xml version=\"1.0\"?><!DOCTYPE kml [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    // Each of the ten entities b to k refers six times to the one before it. A single &k;
    // therefore stands for 6 to the power of 10, or 60,466,176 copies of a, from a few hundred
    // bytes of text.
    for (char name = 'b'; name <= 'k'; ++name)
        bomb += QByteArray("<!ENTITY ") + name + " \"&" + char(name - 1) + ";&" + char(name - 1) + ";&"
            + char(name - 1) + ";&" + char(name - 1) + ";&" + char(name - 1) + ";&" + char(name - 1) + ";\">";
    bomb += "]><kml><Placemark><name>&k;</name></Placemark></kml>";
    // Refused by the total bound before Qt's per-entity limit sees it.
    QTest::newRow("entity bomb") << bomb
                                 << QStringLiteral(
                                        "Entity references expand to more than 4194304 characters");
    // One entity of 4,000 characters referenced 300,000 times: 1.2 billion characters, which aborted.
    QTest::newRow("quadratic entities")
        << "<?xml version=\"1.0\"?><!DOCTYPE kml [<!ENTITY e \"" + QByteArray(4000, 'x')
            + "\">]><kml><Placemark><name>" + QByteArray("&e;").repeated(300000) + "</name></Placemark></kml>"
        << QStringLiteral("Entity references expand to more than 4194304 characters");
    // The folders are never closed, yet the depth error is expected: the limit of 100 has to act
    // while reading, before the end of the text is reached.
    QByteArray deep = "<kml>";
    for (int i = 0; i < 150; ++i)
        deep += "<Folder>";
    QTest::newRow("nesting") << deep << QStringLiteral("KML elements nest deeper than 100 levels");
    QTest::newRow("not xml") << QByteArray("just text") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("unclosed") << QByteArray("<kml><Document><name>x</name>") << QString();
}

// Runs one broken document as a plain file and then zipped, and expects a clean failure both
// times: a message, no nodes and bounded memory.
void tst_Kml::brokenInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("broken.kml")), bytes);
    QmlKmlDataset dataset;
    dataset.setUrl(QUrl::fromLocalFile(folder.filePath(QStringLiteral("broken.kml"))));
    // Takes its starting value here, so the growth measured below covers the loading alone. The
    // entity rows would pass the bound of 500 MiB by far if their text were expanded.
    const ResidentMemory memory;
    QVERIFY(!waitLoaded(&dataset));
    QVERIFY2(memory.peakGrowth() < 500 * 1024 * 1024,
        qPrintable(
            QStringLiteral("peak grew by %1 MiB").arg(ResidentMemory::megabytes(memory.peakGrowth()))));
    // waitLoaded() returns false for a timeout too; this line tells a real failure from a load
    // that hangs.
    QCOMPARE(dataset.loadStatus(), LoadStatus::LoadStatusFailedToLoad);
    const QString message = loadErrorText(&dataset);
    QVERIFY(!message.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(message, error);
    // Nothing read before the error is kept, so a document that breaks halfway does not show half
    // a tree.
    QCOMPARE(elements(dataset.rootNodes()).size(), size_t(0));

    // The same bytes in a KMZ fail alike; an archive without a document says so.
    QProcess zip;
    // zip runs inside the folder, so the archive holds broken.kml without a directory in front.
    zip.setWorkingDirectory(folder.path());
    zip.start(QStringLiteral("zip"),
        { QStringLiteral("-q"), QStringLiteral("a.kmz"), QStringLiteral("broken.kml") });
    // By now the plain file has been checked; without zip only the second half is left out.
    if (!zip.waitForFinished(30000) || zip.exitCode() != 0)
        QSKIP("zip is not installed");
    QmlKmlDataset kmz;
    kmz.setUrl(QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.kmz"))));
    QVERIFY(!waitLoaded(&kmz));
    if (!error.isEmpty())
        QCOMPARE(loadErrorText(&kmz), error);
}

void tst_Kml::coordinateTuples_data()
{
    // A line's coordinates text and its vertices as "x y z" ("-" for no altitude).
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("vertices");
    // Runs of mixed white space count as one separator, also at both ends, and 5e1 is read as 50.
    QTest::newRow("spaces, tabs, newlines")
        << QStringLiteral("\n\t 1,2\t3.5,-4\r\n  5e1,6  ") << QStringList { "1 2 -", "3.5 -4 -", "50 6 -" };
    // The escape takes exactly four hex digits, so the 3 behind it already belongs to the second
    // tuple.
    QTest::newRow("no-break space separates")
        << QStringLiteral("1,2\u00a03,4") << QStringList { "1 2 -", "3 4 -" };
    QTest::newRow("altitude kept, fourth number ignored")
        << QStringLiteral("1,2,3 4,5,6,7") << QStringList { "1 2 3", "4 5 6" };
    // A bad altitude costs only the altitude and the vertex stays. In 5,6,,9 the fourth number
    // does not move up into the empty third place.
    QTest::newRow("empty or bad altitude")
        << QStringLiteral("1,2, 3,4,x 5,6,,9") << QStringList { "1 2 -", "3 4 -", "5 6 -" };
    // Here 7 has no y, x,1 no number for x, ,3,4 and ,5 an empty x, and 1, an empty y. Only 1,2
    // and 3,4 are left.
    QTest::newRow("tuples without two numbers dropped")
        << QStringLiteral("7 1,2 x,1 ,3,4 1, ,5 3,4") << QStringList { "1 2 -", "3 4 -" };
    // 1e999 is too large for a double and counts as infinite. In 4,5,inf only the altitude is
    // lost.
    QTest::newRow("non-finite numbers dropped")
        << QStringLiteral("inf,1 1,nan 1e999,2 2,3 4,5,inf") << QStringList { "2 3 -", "4 5 -" };
}

// Calls the reader directly on bytes, without a dataset or a file, so only the parsing of
// coordinates is under test.
void tst_Kml::coordinateTuples()
{
    QFETCH(QString, text);
    QFETCH(QStringList, vertices);
    const QByteArray kml = "<kml><Placemark><LineString><coordinates>" + text.toUtf8()
        + "</coordinates></LineString></Placemark></kml>";
    const auto content = QGVImpl::KmlReader::read(kml, QUrl());
    QVERIFY2(content.error.isEmpty(), qPrintable(content.error));
    QCOMPARE(content.roots.size(), 1);
    // The placemark stands directly under kml, so it is itself the root.
    const auto placemark = std::dynamic_pointer_cast<QGVImpl::KmlPlacemarkImpl>(content.roots.first());
    QVERIFY(placemark && placemark->geometry());
    const auto &parts = placemark->geometry()->model().parts();
    QCOMPARE(parts.size(), 1);
    QStringList read;
    // An altitude that is not there is stored as NaN. It is written as "-" because NaN never
    // equals itself and could not be compared.
    for (const auto &vertex : parts.first())
        read.append(QStringLiteral("%1 %2 %3")
                        .arg(vertex.x)
                        .arg(vertex.y)
                        .arg(qIsNaN(vertex.z) ? QStringLiteral("-") : QString::number(vertex.z)));
    QCOMPARE(read, vertices);
}

// Follows a geometry that is changed after it was given to a placemark. The placemark listens to
// it until another geometry, or null, takes its place.
void tst_Kml::placemarkGeometry()
{
    auto impl = std::make_shared<QGVImpl::KmlPlacemarkImpl>();
    // Two wrappers share one implementation, so a change made through one must be seen through the
    // other.
    QmlKmlPlacemark placemark(impl, nullptr);
    QmlKmlPlacemark other(impl, nullptr);
    QSignalSpy geometryChanged(&placemark, &QmlKmlPlacemark::geometryChanged);
    // A geometry takes new JSON only while QML builds it: the point is built again.
    const auto moveTo = [](QmlPoint &point, double x) {
        point.classBegin();
        point.setJson(QJsonObject { { "type", "point" }, { "x", x }, { "y", 2.0 } });
        point.componentComplete();
    };
    // Setting the point counts as one change and moving it as a second, without another
    // setGeometry(): the placemark takes over the new x of 5.
    QmlPoint a(std::make_shared<QGVImpl::PointImpl>(1.0, 2.0), nullptr);
    placemark.setGeometry(&a);
    QCOMPARE(geometryChanged.count(), 1);
    moveTo(a, 5);
    QCOMPARE(geometryChanged.count(), 2);
    QCOMPARE(std::dynamic_pointer_cast<QGVImpl::PointImpl>(impl->geometry())->x(), 5.0);

    // Null through another wrapper clears it and drops A's link: A's changes no longer come back.
    other.setGeometry(nullptr);
    QCOMPARE(impl->geometry(), nullptr);
    moveTo(a, 6);
    QCOMPARE(impl->geometry(), nullptr);
    // Still 2: neither the clearing through the other wrapper nor the move of the dropped point is
    // announced by this one.
    QCOMPARE(geometryChanged.count(), 2);

    // Replacing has to cut the old link as clearing does: moving A afterwards leaves B's
    // implementation in place.
    QmlPoint b;
    placemark.setGeometry(&b);
    moveTo(a, 7);
    QCOMPARE(impl->geometry(), b.rtGeometryImplSP());
    std::unique_ptr<QmlGeometry> read1(placemark.geometry());
    std::unique_ptr<QmlGeometry> read2(placemark.geometry());
    QVERIFY(read1 != read2);
    // Starting from a plain QObject pointer, this finds the geo-element part of the same
    // placemark.
    QCOMPARE(QmlGeoElement::fromQObject(&placemark), static_cast<QmlGeoElement *>(&placemark));
}

// The layer's picture of a WGS 84 view (0.01 degrees to the DIP, (-2, 1.5) at the top left), painted as a
// view paints it: shown placemarks in KML's default white, points as their icons; hidden ones and those
// under a hidden folder not at all; a highlight outlined in cyan.
void tst_Kml::drawing()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("drawn.kml"));
    // Writes a closed ring from two opposite corners, with the first corner repeated at the end as
    // KML rings require.
    const auto box = [](double x0, double y0, double x1, double y1) {
        return QStringLiteral(
            "<Polygon><outerBoundaryIs><LinearRing><coordinates>%1,%2 %3,%2 %3,%4 %1,%4 %1,%2"
            "</coordinates></LinearRing></outerBoundaryIs></Polygon>")
            .arg(x0)
            .arg(y0)
            .arg(x1)
            .arg(y1)
            .toUtf8();
    };
    // A position falls on pixel ((x + 2) * 100, (1.5 - y) * 100). So the area covers 50 to 100
    // across and 200 to 250 down, the road runs at 250, the spot is at (300, 50), and the hidden
    // box has its centre at (75, 75), the folded one at (325, 225).
    writeFile(path,
        "<kml><Document><Placemark><name>area</name>" + box(-1.5, -1, -1, -0.5)
            + "</Placemark><Placemark><name>road</name><LineString><coordinates>0.5,-1 0.5,1</coordinates>"
              "</LineString></Placemark><Placemark><name>spot</name><Point><coordinates>1,1</coordinates>"
              "</Point></Placemark><Placemark><name>hidden</name><visibility>0</visibility>"
            + box(-1.5, 0.5, -1, 1)
            + "</Placemark><Folder><visibility>0</visibility><Placemark><name>folded</name>"
            + box(1, -1, 1.5, -0.5) + "</Placemark></Folder></Document></kml>");
    auto dataset = std::make_shared<QGVImpl::KmlDatasetImpl>(QUrl::fromLocalFile(path));
    auto impl = std::make_shared<QGVImpl::KmlLayerImpl>(dataset);
    // The wrapper is there for waitLoaded(); the drawing below goes straight to the
    // implementation.
    QmlKmlLayer layer(impl, nullptr);
    QVERIFY(waitLoaded(&layer));
    QStringList drawn;
    // Placemarks come in document order. "hidden" is left out by its own visibility, and "folded",
    // which is visible itself, by that of its folder.
    for (const auto &placemark : impl->drawnPlacemarks())
        drawn.append(placemark->name());
    QCOMPARE(drawn, QStringList({ "area", "road", "spot" }));

    QGVImpl::ViewState view;
    view.resolution = 0.01;
    view.pixelSize = QSize(400, 300);
    // Asks for the picture anew on each call, so it shows the state of the nodes at that moment.
    // Without a picture the image stays transparent.
    const auto paint = [&impl, &view] {
        QImage image(view.pixelSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (const auto picture = impl->picture(view)) {
            QPainter painter(&image);
            picture->paint(painter, view);
        }
        return image;
    };
    QImage image = paint();
    QCOMPARE(image.pixel(75, 225), qRgb(255, 255, 255));
    // The line of 1 DIP lies on the border of pixels 249 and 250: half of each, white.
    const QRgb line = image.pixel(250, 150);
    // The format is premultiplied, so white at half cover has each colour channel equal to its
    // alpha, near 127. The bound of 120 leaves some room for rounding.
    QVERIFY2(qAlpha(line) >= 120 && qRed(line) == qAlpha(line) && qBlue(line) == qAlpha(line),
        qPrintable(QString::number(line, 16)));
    // The placemark's drawn icon, a red pin, centred on its point.
    const QRgb spot = image.pixel(300, 50);
    QVERIFY2(
        qAlpha(spot) == 255 && qRed(spot) > 200 && qGreen(spot) < 100, qPrintable(QString::number(spot, 16)));
    // Inside the hidden box, inside the folded one, and a spot where the document has nothing.
    QCOMPARE(qAlpha(image.pixel(75, 75)), 0);
    QCOMPARE(qAlpha(image.pixel(325, 225)), 0);
    QCOMPARE(qAlpha(image.pixel(150, 150)), 0);

    std::shared_ptr<QGVImpl::KmlNodeImpl> hidden, area;
    // allNodes() is a flat list that also holds nodes inside folders and hidden ones, so both can
    // be found by name.
    for (const auto &node : dataset->allNodes()) {
        if (node->name() == QLatin1String("hidden"))
            hidden = node;
        else if (node->name() == QLatin1String("area"))
            area = node;
    }
    QVERIFY(hidden && area);
    QSignalSpy drawingChanged(impl.get(), &QGVImpl::LayerImpl::drawingChanged);
    // Three calls but two signals: highlighting a node that is highlighted already does not ask
    // for a new drawing.
    hidden->setVisible(true);
    area->setHighlighted(true);
    area->setHighlighted(true);
    QCOMPARE(drawingChanged.count(), 2);
    image = paint();
    // The formerly hidden box is now filled. Pixel (50, 225) lies on the left edge of the area and
    // shows the outline, while the middle of the area keeps its white.
    QCOMPARE(image.pixel(75, 75), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(50, 225), qRgb(0, 255, 255));
    QCOMPARE(image.pixel(75, 225), qRgb(255, 255, 255));
}

// Covers a layer with its dataset declared in QML, one that gets a dataset with times from C++,
// and one without a dataset.
void tst_Kml::kmlLayer()
{
    QTemporaryDir folder;
    const QString timed = folder.filePath(QStringLiteral("timed.kml"));
    // A span from March to April and a single moment in May. The layer's full time extent has to
    // join both, from 1 March to 1 May.
    writeFile(timed,
        "<kml><Folder><Placemark><TimeSpan><begin>2021-03-01T00:00:00Z</begin><end>2021-04-01T00:00:00Z</end>"
        "</TimeSpan><Point><coordinates>1,1</coordinates></Point></Placemark>"
        "<Placemark><TimeStamp><when>2021-05-01T00:00:00Z</when></TimeStamp><Point><coordinates>2,2</"
        "coordinates>"
        "</Point></Placemark></Folder></kml>");
    const QString places = fixtures + QStringLiteral("places.kml");
    // The dataset is declared as a plain child of the layer and has to end up as its dataset.
    std::unique_ptr<QObject> object(TestQml::create(*m_engine,
        QStringLiteral("import Qelvo.TerrikRuntime 100.4\nKmlLayer { KmlDataset { url: \"%1\" } }")
            .arg(QUrl::fromLocalFile(places).toString())
            .toUtf8()));
    auto *layer = qobject_cast<QmlKmlLayer *>(object.get());
    QVERIFY(layer);
    std::unique_ptr<QmlKmlDataset> declared(layer->dataset());
    QVERIFY(declared);
    QCOMPARE(declared->url(), QUrl::fromLocalFile(places));
    QVERIFY(waitLoaded(layer));
    std::unique_ptr<QmlEnvelope> extent(layer->fullExtent());
    QVERIFY(extent);
    const QList<double> peer = ogrinfoExtent(places);
    // ogrinfo's own reading is preferred as an independent check; the fixed numbers, the bounds of
    // the three places, stand in where the tool is not installed.
    const QList<double> expected = peer.isEmpty() ? QList<double> { 10.5, 59.5, 11.0, 59.9 } : peer;
    QCOMPARE(extent->xMin(), expected.at(0));
    QCOMPARE(extent->yMin(), expected.at(1));
    QCOMPARE(extent->xMax(), expected.at(2));
    QCOMPARE(extent->yMax(), expected.at(3));

    QSignalSpy datasetChanged(layer, &QmlKmlLayer::datasetChanged);
    // A loaded layer keeps its dataset: the call leaves an error text, sends no signal, and the
    // two reads below still find a loaded dataset.
    layer->setDataset(nullptr);
    QCOMPARE(errorText(layer), QStringLiteral("Cannot set/change the dataset on KmlLayer after it's loaded"));
    QCOMPARE(datasetChanged.count(), 0);
    std::unique_ptr<QmlKmlDataset> read1(layer->dataset());
    std::unique_ptr<QmlKmlDataset> read2(layer->dataset());
    QVERIFY(read1 && read2 && read1 != read2);
    QCOMPARE(read1->loadStatus(), LoadStatus::LoadStatusLoaded);

    QmlKmlLayer timeLayer;
    QSignalSpy timeDatasetChanged(&timeLayer, &QmlKmlLayer::datasetChanged);
    // Before loading, setting null is allowed and is announced even though there was no dataset.
    timeLayer.setDataset(nullptr);
    QCOMPARE(timeDatasetChanged.count(), 1);
    QmlKmlDataset dataset;
    dataset.setUrl(QUrl::fromLocalFile(timed));
    timeLayer.setDataset(&dataset);
    // Set before the load, because the time extent becomes known, and is announced once, while
    // loading.
    QSignalSpy fullTimeExtentChanged(&timeLayer, &QmlKmlLayer::fullTimeExtentChanged);
    QVERIFY(waitLoaded(&timeLayer));
    QCOMPARE(fullTimeExtentChanged.count(), 1);
    QVERIFY(timeLayer.supportsTimeFiltering());
    std::unique_ptr<QmlTimeExtent> timeExtent(timeLayer.fullTimeExtent());
    QVERIFY(timeExtent);
    QCOMPARE(timeExtent->startTime(), QDateTime(QDate(2021, 3, 1), QTime(0, 0), Qt::UTC));
    QCOMPARE(timeExtent->endTime(), QDateTime(QDate(2021, 5, 1), QTime(0, 0), Qt::UTC));
    QSignalSpy offsetChanged(&timeLayer, &QmlKmlLayer::timeOffsetChanged);
    QmlTimeValue offset;
    // The offset is announced on each call, even for the same object. The filtering flag below is
    // different: giving it its present value stays silent.
    timeLayer.setTimeOffset(&offset);
    timeLayer.setTimeOffset(&offset);
    QCOMPARE(offsetChanged.count(), 2);
    QSignalSpy filteringChanged(&timeLayer, &QmlKmlLayer::timeFilteringEnabledChanged);
    timeLayer.setTimeFilteringEnabled(timeLayer.timeFilteringEnabled());
    QCOMPARE(filteringChanged.count(), 0);

    // With no dataset there is nothing to read, so the layer must not reach the loaded state.
    QmlKmlLayer empty;
    QVERIFY(!waitLoaded(&empty));
}

void tst_Kml::qmlTypes()
{
    QString errors;
    // The KML types belong to version 100.4 of the module, so an import of 100.3 must not know
    // them.
    std::unique_ptr<QObject> old(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.3\nKmlDataset {}", &errors));
    QVERIFY(!old);
    QVERIFY2(errors.contains(QStringLiteral("KmlDataset is not a type")), qPrintable(errors));
    // These names are known to QML, for use as property types for example, but declaring one as an
    // object has to fail with this text and not as an unknown type.
    for (const char *name : { "KmlNode", "KmlPlacemark" }) {
        std::unique_ptr<QObject> object(TestQml::create(
            *m_engine, QByteArray("import Qelvo.TerrikRuntime 100.4\n") + name + " {}", &errors));
        QVERIFY(!object);
        QVERIFY2(
            errors.contains(QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name))),
            qPrintable(errors));
    }
}

// A legal document of 300,000 placemarks (about 20 MB) is read on a worker: a 20 ms timer of this thread
// keeps ticking while it loads, and its nodes belong to this thread, so their queued signals reach them.
void tst_Kml::largeDocumentReadsOffTheGuiThread()
{
    QTemporaryDir folder;
    QByteArray kml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"
          "<Document><name>many</name>";
    constexpr int count = 300000;
    // Reserves about 21 MB at once, so the text is not copied again and again as it grows.
    kml.reserve(count * 70 + 200);
    for (int i = 0; i < count; ++i) {
        kml += "<Placemark><name>p" + QByteArray::number(i) + "</name><Point><coordinates>"
            + QByteArray::number(i % 360 - 180) + ",0</coordinates></Point></Placemark>";
    }
    kml += "</Document></kml>";
    writeFile(folder.filePath(QStringLiteral("many.kml")), kml);

    auto dataset = std::make_shared<QGVImpl::KmlDatasetImpl>(
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("many.kml"))));
    QElapsedTimer clock;
    clock.start();
    // Starts before load(), so the ticks cover the same time as the clock.
    const GuiTicks ticks;
    dataset->load();
    // Waits by running the event loop, which both the timer and the news from the worker need. It
    // relies on load() setting the loading status before it returns; otherwise the wait would end
    // at once and the next comparison would fail.
    QTRY_VERIFY_WITH_TIMEOUT(
        dataset->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoading, 60000);
    const qint64 took = clock.elapsed();
    QCOMPARE(dataset->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded);
    const auto roots = dataset->rootNodes();
    QCOMPARE(roots.size(), 1);
    // Nodes made on the worker have to be handed over to this thread. The first root and the last
    // node are checked, so that deep and late nodes are covered too.
    QCOMPARE(roots.at(0)->thread(), QThread::currentThread());
    const auto nodes = dataset->allNodes();
    // The placemarks plus the document that holds them: 300,001.
    QCOMPARE(nodes.size(), count + 1);
    QCOMPARE(nodes.last()->thread(), QThread::currentThread());
    // Compares the ticks that came with the time the load took, so a fast machine and a slow one
    // are judged by the same measure.
    QVERIFY2(ticks.keptTicking(took), qPrintable(ticks.describe(took)));
}

// Provides main() with an application object. The moc file is included below it because the test
// class is defined in this source file and not in a header.
QTEST_MAIN(tst_Kml)

#include "tst_kml.moc"
