/*
 * Draws QML maps in a visible window and judges them by the colour of grabbed pixels. The setup
 * builds the fixtures and a temporary directory first, because the data rows put their cache paths
 * and a package URL together from them. Each row then becomes a QML document on disk, with the
 * address of a freshly started server filled in, and is loaded into a view. Once two points show
 * the expected colour, the server's request records prove where the tiles came from.
 */
#include "GeoFixtures.h"
#include "GeoQml.h"
#include "GeoTestServer.h"
#include "TestPaths.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// Maps drawn in a real window: tiles of the local server and of a tile package reach the screen through
// the provider, and Qt's osm provider draws the same server's tiles as the peer.
class TestGuiGeoMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsTiles_data();
    void drawsTiles();

private:
    // Holds the tile caches and the generated QML files. It is filled in initTestCase, which Qt
    // Test runs before drawsTiles_data dereferences it.
    std::unique_ptr<QTemporaryDir> m_dir;
    GeoFixtures m_fixtures;
};

namespace {

// Allows a difference of 8 in each channel and ignores alpha: for 220, 40, 40 a red from 212 to
// 228 passes, 229 does not.
bool closeTo(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

} // namespace

void TestGuiGeoMap::initTestCase()
{
    QVERIFY2(m_fixtures.make(), qPrintable(m_fixtures.error));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestGuiGeoMap::drawsTiles_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QString>("mapType");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("requests");

    // The server's port is not known while rows are built, so the URL carries @SERVER@ until
    // drawsTiles replaces it. Each row has its own cache directory, otherwise tiles stored by one
    // row could satisfy another without a request.
    QTest::newRow("online source") << "Pallora"
                                   << QVariantMap { { "Terrik.mapping.mapTypes.append", false },
                                          { "Terrik.mapping.cache.path", m_dir->filePath("online") },
                                          { "Terrik.mapping.mapTypes.mapSources",
                                              QVariantList { QVariantMap {
                                                  { "url", "@SERVER@/t/${z}/${x}/${y}.png" } } } } }
                                   << "" << QColor(220, 40, 40) << "/t/";
    // An empty request prefix means that the server must not be contacted at all.
    QTest::newRow("tile package")
        << "Pallora"
        << QVariantMap { { "Terrik.mapping.mapTypes.append", false },
               { "Terrik.mapping.cache.path", m_dir->filePath("package") },
               { "Terrik.mapping.mapTypes.mapSources",
                   QVariantList { QVariantMap {
                       { "url", QUrl::fromLocalFile(m_fixtures.package("harbour.tpk")).toString() } } } } }
        << "" << QColor(30, 120, 200) << "";
    // The osm provider's other types ask hosts outside this machine: its custom type is made active
    // while the map has no size yet, so nothing else is ever fetched.
    QTest::newRow("osm peer") << "osm"
                              << QVariantMap { { "osm.mapping.providersrepository.disabled", true },
                                     { "osm.mapping.custom.host", "@SERVER@/osm/" },
                                     { "osm.mapping.cache.directory", m_dir->filePath("osm") } }
                              << "Custom URL Map" << QColor(220, 40, 40) << "/osm/";
}

void TestGuiGeoMap::drawsTiles()
{
    QFETCH(QString, provider);
    QFETCH(QVariantMap, parameters);
    QFETCH(QString, mapType);
    QFETCH(QColor, colour);
    QFETCH(QString, requests);

    // A server of its own: no late request of another row counts here.
    GeoTestServer server(TestPaths::sourceDir() + QStringLiteral("/plugins/geoservices/tests/geoserver.py"));
    QVERIFY(server.start());
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // The map type goes into the raw literal alone, since arg binds to it before the parts are
    // joined; percent signs in the plugin text are not touched. A row without a wanted type gets
    // its full width at once, the others keep width 0 until the active type has the wanted name.
    QString qml = GeoQml::imports()
        + QStringLiteral(R"(
Item {
    property string wanted: "%1"
    Map {
        id: map
        width: wanted === "" || activeMapType.name === wanted ? parent.width : 0
        height: width
        zoomLevel: 3
        center: QtPositioning.coordinate(20, 10)
        copyrightsVisible: false
        onSupportedMapTypesChanged: {
            for (var i = 0; i < supportedMapTypes.length; ++i) {
                if (supportedMapTypes[i].name === wanted)
                    activeMapType = supportedMapTypes[i];
            }
        }
        )")
              .arg(mapType)
        + QStringLiteral("plugin: ") + GeoQml::plugin(provider, parameters) + QStringLiteral("    }\n}\n");
    // Done on the joined text, because the placeholder sits in the plugin parameters.
    qml.replace(QStringLiteral("@SERVER@"), server.url(QString()));
    // Named after the row, so "online source" gives online_source.qml and the rows do not
    // overwrite each other.
    QFile file(m_dir->filePath(QStringLiteral("%1.qml").arg(QTest::currentDataTag()).replace(' ', '_')));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(qml.toUtf8());
    file.close();
    view.setSource(QUrl::fromLocalFile(file.fileName()));
    QVERIFY2(view.status() == QQuickView::Ready, qPrintable(qml));
    view.resize(256, 256);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Tiles arrive asynchronously, so the window is grabbed again until the colour fits or 20
    // seconds pass; the assignment inside the condition lets a failure name the last colour seen.
    // With 256-pixel tiles at zoom 3 the centre lies in tile x 4, y 3 and the point 20, 230 in
    // tile x 3, y 3, so two different tiles must be drawn.
    QColor seen;
    QTRY_VERIFY2_WITH_TIMEOUT(
        closeTo(seen = view.grabWindow().pixelColor(128, 128), colour), qPrintable(seen.name()), 20000);
    QTRY_VERIFY2_WITH_TIMEOUT(
        closeTo(seen = view.grabWindow().pixelColor(20, 230), colour), qPrintable(seen.name()), 20000);

    if (!requests.isEmpty()) {
        const QList<QJsonObject> records = server.records(requests);
        QVERIFY(!records.isEmpty());
        // Everything the map asked went to this machine's server, for tiles of zoom 3.
        QCOMPARE(server.records().size(), records.size());
        // One matching path is enough: for the prefix "/t/" it has to start with "/t/3/".
        QVERIFY(std::any_of(records.begin(), records.end(), [&requests](const QJsonObject &record) {
            return record.value("path").toString().startsWith(requests + "3/");
        }));
        if (provider == QLatin1String("Pallora"))
            QCOMPARE(records.first().value("userAgent").toString(), QStringLiteral("Pallora/3.2.79"));
    } else {
        QCOMPARE(server.records().size(), 0);
    }
}

int main(int argc, char **argv)
{
    // The variable is set before the application exists, so that cache locations looked up later
    // fall into this directory. Being declared first, the directory is also removed last, after
    // the application and the test are gone.
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
    QGuiApplication application(argc, argv);
    TestGuiGeoMap test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_geomap.moc"
