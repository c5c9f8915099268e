// Tiles per second that a QML Map gets through the provider's tile fetcher, against Qt's osm provider on
// the same local server, the same view path and empty tile caches; then package tiles read through the
// engine's fetcher. Aim: at least 0.8 times the osm provider.
//
// Usage: bench_geo_tiles [rounds]   (offscreen; needs python3 for the local server)
#include "GeoFixtures.h"
#include "GeoQml.h"
#include "GeoTestServer.h"
#include "TerrikGeoTiledMappingManagerEngine.h"
#include "TestPaths.h"

#include <QtLocation/private/qgeotilefetcher_p.h>
#include <QtLocation/private/qgeotilespec_p.h>

#include <QElapsedTimer>
#include <QGeoCoordinate>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The zero defaults double as the answer when a map or map type could not be had, and main adds
// them to its totals harmlessly.
struct Figure
{
    int tiles = 0;
    double seconds = 0;
    // Gives 0 instead of dividing by zero when nothing was timed.
    double rate() const { return seconds > 0 ? tiles / seconds : 0; }
};

// Runs the view path on a map of `provider`; counts the server's requests under `prefix` and the time from
// each step to the last request it caused (a step ends after 400 ms without a request).
Figure runPath(GeoTestServer &server, const QString &provider, const QVariantMap &parameters,
    const QString &mapType, const QString &prefix)
{
    // A new engine and map per call, so a run does not inherit a map that already holds tiles.
    QQmlEngine engine;
    // The map has no size until the wanted type is active, so it does not ask for tiles of another
    // type first; an empty name gives it 768 pixels at once. The arg call binds to the raw text
    // alone, so percent signs in the plugin part added after it are left as they are.
    const QString qml = GeoQml::imports()
        + QStringLiteral(R"(
Map {
    property string wanted: "%1"
    width: wanted === "" || activeMapType.name === wanted ? 768 : 0
    height: width
    zoomLevel: 2
    onSupportedMapTypesChanged: {
        for (var i = 0; i < supportedMapTypes.length; ++i) {
            if (supportedMapTypes[i].name === wanted)
                activeMapType = supportedMapTypes[i];
        }
    }
    )")
              .arg(mapType)
        + QStringLiteral("plugin: ") + GeoQml::plugin(provider, parameters) + QStringLiteral("}\n");
    std::unique_ptr<QObject> map = GeoQml::create(engine, qml);
    Figure figure;
    if (!map)
        return figure;
    QElapsedTimer wait;
    wait.start();
    // Waits up to ten seconds for the wanted map type, which shows as a width other than 0. Events
    // must be processed here, or the provider could not report its types.
    while (map->property("width").toInt() == 0 && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    // Drops the requests of the starting view, so the count covers the path alone. seen starts at
    // 0 to match the emptied records.
    server.clear();
    int seen = 0;
    for (int step = 0; step < 12; ++step) {
        // Zooms 3 to 8, gone through twice, while the centre moves from (10, -40) at step 0 to
        // (48.5, 39.75) at step 11.
        const double zoom = 3 + step % 6;
        const QGeoCoordinate center(10 + step * 3.5, -40 + step * 7.25);
        map->setProperty("zoomLevel", zoom);
        map->setProperty("center", QVariant::fromValue(center));
        QElapsedTimer timer;
        timer.start();
        qint64 last = 0;
        // last is the time of the newest request noticed in this step. If that is 900 ms, the loop
        // ends near 1300 ms but 0.9 s is added below, so the quiet wait is not charged. A step
        // without requests adds 0, and 20 seconds is the upper limit.
        while (timer.elapsed() - last < 400 && timer.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const int now = server.records(prefix).size();
            if (now != seen) {
                seen = now;
                last = timer.elapsed();
            }
        }
        figure.seconds += last / 1000.0;
    }
    // seen runs on across the steps, so it is the total of requests that reached the server, not
    // of tiles drawn.
    figure.tiles = seen;
    return figure;
}

// Leaves out QML and the Map: it hands one batch of tile specs straight to the engine's fetcher
// and counts the finished signals. Without a map type the figure stays at zero.
Figure packageTiles(const QString &package, const QString &cachePath)
{
    QGeoServiceProvider::Error error;
    QString errorString;
    TerrikGeoTiledMappingManagerEngine engine(
        { { "Terrik.mapping.mapTypes.append", false }, { "Terrik.mapping.cache.path", cachePath },
            { "Terrik.mapping.mapTypes.mapSources",
                QVariantList { QVariantMap { { "url", QUrl::fromLocalFile(package).toString() } } } } },
        &error, &errorString);
    Figure figure;
    if (engine.supportedMapTypes().isEmpty())
        return figure;
    const int mapId = engine.supportedMapTypes().constFirst().mapId();
    QSet<QGeoTileSpec> specs;
    // At most 12 by 12 tiles per level: 4, 16 and 64 for zooms 1 to 3, then 144 for each of zooms
    // 4 to 7, 660 in total.
    for (int zoom = 1; zoom <= 7; ++zoom) {
        for (int x = 0; x < qMin(1 << zoom, 12); ++x) {
            for (int y = 0; y < qMin(1 << zoom, 12); ++y)
                specs.insert(QGeoTileSpec(QStringLiteral("Pallora"), mapId, zoom, x, y));
        }
    }
    // The spy must exist before the request, or early signals would go uncounted.
    QSignalSpy finished(engine.tileFetcher(), &QGeoTileFetcher::tileFinished);
    QElapsedTimer timer;
    timer.start();
    engine.tileFetcher()->updateTileRequests(specs, {});
    // A tile that does not finish keeps this loop going to the 60 second limit, and that wait then
    // counts in the seconds.
    while (finished.count() < specs.size() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    figure.seconds = timer.elapsed() / 1000.0;
    figure.tiles = finished.count();
    return figure;
}

} // namespace

int main(int argc, char **argv)
{
    // Declared before the application so that the directory is removed after it is gone.
    QTemporaryDir work;
    // Set before the application and the providers exist, so that caches placed by this variable
    // start out empty in the temporary directory.
    qputenv("XDG_CACHE_HOME", work.filePath(QStringLiteral("xdg")).toLocal8Bit());
    // A platform chosen by the caller is kept. The variable has to be set before QGuiApplication,
    // which reads it when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCoreApplication::addLibraryPath(QStringLiteral(PALLORA_PLUGIN_DIR));
    // atoi gives 0 for text that is not a number, and qMax turns that into one round.
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 4;

    GeoTestServer server(TestPaths::sourceDir() + QStringLiteral("/plugins/geoservices/tests/geoserver.py"));
    GeoFixtures fixtures;
    if (!server.start() || !fixtures.make()) {
        std::fprintf(stderr, "no local server or fixtures: %s\n", qPrintable(fixtures.error));
        return 1;
    }

    Figure ours;
    Figure osm;
    for (int round = 0; round < rounds; ++round) {
        // A directory per round, with a subdirectory per provider, so that tiles stored in one
        // round cannot spare requests in the next.
        const QString cache = work.filePath(QStringLiteral("round%1").arg(round));
        // The /t/ prefix matches the path of the tile URL, which is how runPath tells this
        // provider's requests from others.
        const auto runOurs = [&] {
            return runPath(server, QStringLiteral("Pallora"),
                { { "Terrik.mapping.mapTypes.append", false },
                    { "Terrik.mapping.cache.path", cache + "/pallora" },
                    { "Terrik.mapping.mapTypes.mapSources",
                        QVariantList { QVariantMap { { "url", server.url("/t/${z}/${x}/${y}.png") } } } } },
                QString(), QStringLiteral("/t/"));
        };
        // The custom host is used through the map type named here, so runPath has to find and
        // activate it before the path starts.
        const auto runOsm = [&] {
            return runPath(server, QStringLiteral("osm"),
                { { "osm.mapping.providersrepository.disabled", true },
                    { "osm.mapping.custom.host", server.url("/osm/") },
                    { "osm.mapping.cache.directory", cache + "/osm" } },
                QStringLiteral("Custom URL Map"), QStringLiteral("/osm/"));
        };
        // Alternating which goes first, so that neither always meets a cold server.
        Figure a;
        Figure b;
        // Even rounds start with ours, odd ones with osm; the default of four rounds gives two
        // first places each.
        if (round % 2 == 0) {
            a = runOurs();
            b = runOsm();
        } else {
            b = runOsm();
            a = runOurs();
        }
        // Sums, not averages of rates: 100 tiles in 1 s and 100 in 3 s make 50 tiles/s, so slow
        // rounds weigh by their time.
        ours.tiles += a.tiles;
        ours.seconds += a.seconds;
        osm.tiles += b.tiles;
        osm.seconds += b.seconds;
    }
    std::printf("Map tiles through the fetcher: Pallora %d tiles in %.3f s = %.1f tiles/s\n", ours.tiles,
        ours.seconds, ours.rate());
    std::printf("Map tiles through the fetcher: osm     %d tiles in %.3f s = %.1f tiles/s\n", osm.tiles,
        osm.seconds, osm.rate());
    // Prints 0.00 when osm fetched nothing. The aim is reported but does not affect the exit
    // status.
    std::printf(
        "Ratio Pallora / osm: %.2f (aim: at least 0.80)\n", osm.rate() > 0 ? ours.rate() / osm.rate() : 0.0);

    // A single pass with its own cache directory, outside the rounds and the ratio above.
    const Figure package = packageTiles(
        fixtures.package(QStringLiteral("harbour.tpk")), work.filePath(QStringLiteral("package")));
    std::printf("Package tiles through the engine (zipped, oversampled from level 0): %d tiles in %.3f s = "
                "%.1f tiles/s\n",
        package.tiles, package.seconds, package.rate());
    return 0;
}
