// Tiles per second fetched, decoded and drawn by the mapping core's tiled layer from a local HTTP server,
// against GDAL's WMS driver in TMS mode (gdal_translate of a <GDAL_WMS> description) on the same tiles;
// and the image tiled layer's tile-callback path (a JavaScript callback answering file paths, each file
// read and decoded) against a bare read-and-decode loop over the same files. The tiles are the 64 PNG
// tiles of level 3 of a Web Mercator grid, 256 x 256 pixels each, made in a temporary folder and served
// by Python's http.server on 127.0.0.1. Each side runs ROUNDS times with nothing cached; the best round
// counts. Aims: the tiled layer at least 0.5 x GDAL's rate, the callback path at least 0.3 x the bare loop.
//   bench_tiled_layer [ROUNDS]      (default 3)
#include "ImageTiledLayerImpl.h"
#include "LayerPicture.h"
#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "QmlImageTiledLayer.h"
#include "TerrikTiledLayerImpl.h"
#include "TestHooks.h"
#include "TileInfoImpl.h"
#include "TileKeyImpl.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJSEngine>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int level = 3;
constexpr int side = 8; // tiles per row and column at level 3
constexpr double half = 20037508.342787;

double resolutionOf(int z)
{
    return 2 * half / 256 / (1 << z);
}

// Varied content, so that decoding costs what a real tile does.
QByteArray makeTile(int row, int column, QRandomGenerator &random)
{
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < 256; ++x)
            line[x] = qRgb((x + column * 31) & 255, (y + row * 17) & 255, int(random.bounded(64)) + 96);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Python's file server on a free port of 127.0.0.1 over the folder; the port, or 0.
int startServer(QProcess &server, const QString &root)
{
    const QString script = QStringLiteral(
        "import functools, http.server, sys\n"
        "handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
        "handler.func.log_message = lambda *a: None\n"
        "server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)\n"
        "print(server.server_address[1], flush=True)\n"
        "server.serve_forever()\n");
    server.start(QStringLiteral("python3"), { QStringLiteral("-c"), script, root });
    if (!server.waitForReadyRead(30000))
        return 0;
    return server.readLine().trimmed().toInt();
}

// Waits until the condition holds, running the event loop; false after 60 seconds.
template<typename Condition>
bool waitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// One round of the tiled layer: load, ask for every tile of level 3, wait for all, draw them; milliseconds
// from the first request to the drawn picture, or -1.
double tiledLayerRound(const QUrl &url)
{
    auto layer = std::make_shared<QGVImpl::TerrikTiledLayerImpl>();
    layer->setUrl(url);
    layer->load();
    if (!waitFor([&] {
            return layer->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoading
                && layer->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded;
        })
        || layer->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return -1;
    int settled = 0;
    QObject::connect(layer.get(), &QGVImpl::LayerImpl::drawingChanged, [&settled] { ++settled; });
    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            layer->requestTile(std::make_shared<QGVImpl::TileKeyImpl>(level, row, column));
    if (!waitFor([&] { return settled >= side * side; }))
        return -1;
    QGVImpl::ViewState view;
    view.resolution = resolutionOf(level);
    view.pixelSize = QSize(256 * side, 256 * side);
    const auto picture = layer->picture(view);
    QImage canvas(view.pixelSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    if (picture)
        picture->paint(painter, view);
    painter.end();
    return timer.nsecsElapsed() / 1e6;
}

// One round of GDAL's WMS driver over the same tiles (gdal_translate to a GeoTIFF); milliseconds or -1.
double gdalRound(const QString &gdalTranslate, const QString &description, const QString &output)
{
    QFile::remove(output);
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(gdalTranslate,
        { QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("GTiff"), description, output });
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        std::fprintf(stderr, "gdal_translate failed: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// One round of the tile-callback path: a JavaScript callback answers each tile's file, which the layer
// reads and decodes; milliseconds.
double callbackRound(QJSEngine &engine, const QString &tiles)
{
    auto impl = std::make_shared<QGVImpl::ImageTiledLayerImpl>();
    QmlImageTiledLayer layer(impl, nullptr);
    layer.setTileCallback(
        engine.evaluate(QStringLiteral("(function(level, row, column) { return '%1/' + level + "
                                       "'/' + row + '/' + column })")
                            .arg(tiles)));
    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            impl->requestTile(std::make_shared<QGVImpl::TileKeyImpl>(level, row, column));
    const double ms = timer.nsecsElapsed() / 1e6;
    return impl->cachedTileCount() == side * side ? ms : -1;
}

double bareRound(const QString &tiles)
{
    QElapsedTimer timer;
    timer.start();
    int decoded = 0;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            QFile file(QStringLiteral("%1/%2/%3/%4").arg(tiles).arg(level).arg(row).arg(column));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QImage image;
            if (image.loadFromData(file.readAll()))
                decoded += image.convertToFormat(QImage::Format_ARGB32_Premultiplied).isNull() ? 0 : 1;
        }
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    return decoded == side * side ? ms : -1;
}

double best(double current, double round)
{
    if (round < 0)
        return current;
    return current < 0 ? round : qMin(current, round);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 3;

    QTemporaryDir dir;
    QRandomGenerator random(1234);
    const QString service = dir.filePath(QStringLiteral("svc"));
    const QString tiles = service + QStringLiteral("/tiles");
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            writeFile(QStringLiteral("%1/%2/%3/%4").arg(tiles).arg(level).arg(row).arg(column),
                makeTile(row, column, random));
    // The service's description, where GET <url> (a folder) finds it.
    const QByteArray json = QStringLiteral(
        "{\"mapName\":\"bench\",\"spatialReference\":{\"wkid\":3857},"
        "\"fullExtent\":{\"xmin\":%1,\"ymin\":%1,\"xmax\":%2,\"ymax\":%2},"
        "\"tileInfo\":{\"tileWidth\":256,\"tileHeight\":256,\"dpi\":96,\"format\":\"PNG\","
        "\"origin\":{\"x\":%1,\"y\":%2},\"levelsOfDetail\":[{\"level\":3,\"resolution\":%3,\"scale\":1}]}}")
                                .arg(-half, 0, 'f', 6)
                                .arg(half, 0, 'f', 6)
                                .arg(resolutionOf(level), 0, 'g', 17)
                                .toUtf8();
    writeFile(service + QStringLiteral("/index.html"), json);

    QProcess server;
    const int port = startServer(server, dir.path());
    if (port == 0) {
        std::fprintf(stderr, "the tile server did not start\n");
        return 1;
    }
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/svc/").arg(port));

    const QString gdalTranslate = QStandardPaths::findExecutable(QStringLiteral("gdal_translate"));
    const QString wms = dir.filePath(QStringLiteral("tms.xml"));
    writeFile(wms,
        QStringLiteral("<GDAL_WMS><Service name=\"TMS\"><ServerUrl>http://127.0.0.1:%1/svc/tiles/${z}/${y}/"
                       "${x}</ServerUrl></Service><DataWindow><UpperLeftX>%2</UpperLeftX><UpperLeftY>%3"
                       "</UpperLeftY><LowerRightX>%3</LowerRightX><LowerRightY>%2</LowerRightY><TileLevel>3"
                       "</TileLevel><TileCountX>1</TileCountX><TileCountY>1</TileCountY><YOrigin>top"
                       "</YOrigin></DataWindow><Projection>EPSG:3857</Projection><BlockSizeX>256"
                       "</BlockSizeX><BlockSizeY>256</BlockSizeY><BandsCount>3</BandsCount></GDAL_WMS>")
            .arg(port)
            .arg(-half, 0, 'f', 6)
            .arg(half, 0, 'f', 6)
            .toUtf8());

    double ours = -1;
    double gdal = -1;
    for (int round = 0; round < rounds; ++round) {
        ours = best(ours, tiledLayerRound(url));
        if (!gdalTranslate.isEmpty())
            gdal = best(gdal, gdalRound(gdalTranslate, wms, dir.filePath(QStringLiteral("out.tif"))));
    }
    const int count = side * side;
    std::printf(
        "tiled layer over HTTP: %d tiles in %.1f ms = %.0f tiles/s\n", count, ours, count / ours * 1000);
    if (gdal > 0) {
        std::printf("gdal_translate (WMS, TMS): %d tiles in %.1f ms = %.0f tiles/s\n", count, gdal,
            count / gdal * 1000);
        std::printf("ratio (ours / GDAL): %.2f (aim >= 0.5)\n", gdal / ours);
    } else {
        std::printf("gdal_translate not found: no peer figure\n");
    }

    QJSEngine engine;
    double callback = -1;
    double bare = -1;
    for (int round = 0; round < rounds; ++round) {
        callback = best(callback, callbackRound(engine, tiles));
        bare = best(bare, bareRound(tiles));
    }
    std::printf(
        "tile callback path: %d tiles in %.1f ms = %.0f tiles/s\n", count, callback, count / callback * 1000);
    std::printf(
        "bare read and decode: %d tiles in %.1f ms = %.0f tiles/s\n", count, bare, count / bare * 1000);
    std::printf("ratio (callback / bare): %.2f (aim >= 0.3)\n", bare / callback);

    server.kill();
    server.waitForFinished(5000);
    return ours > 0 && callback > 0 ? 0 : 1;
}
