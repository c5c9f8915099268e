/*
 * Drives tile caches as QML objects against files written into one temporary directory. The setup
 * step writes a tile package, a raster MBTiles file and a vector one, and the thumbnail test adds
 * further files of its own. A test builds a cache from a line of QML through make, loads it with
 * loadedOrFailed, then checks the status before it reads anything else. The objects stay owned by
 * the test class until cleanup, while what a cache hands out, such as its tile info or error, is
 * owned by the test that asked for it.
 */
#include "MbTilesFixture.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlSpatialReference.h"
#include "QmlTileCache.h"
#include "QmlTileInfo.h"
#include "QmlVectorTileCache.h"
#include "QmlVectorTileSourceInfo.h"
#include "TestPaths.h"
#include "TestPython.h"
#include "TestQml.h"

#include <QFileInfo>
#include <QProcess>
#include <QQuickImageProvider>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using LoadStatus = QmlEnums::LoadStatus;

namespace {

// Starts the load and runs the event loop until it ends, for at most 20 seconds. A failed load
// also returns true, so callers still compare the status; false means just that neither end was
// reached in time.
bool loadedOrFailed(QmlLoadable *loadable)
{
    loadable->load();
    return QTest::qWaitFor(
        [loadable] {
            return loadable->loadStatus() == LoadStatus::LoadStatusLoaded
                || loadable->loadStatus() == LoadStatus::LoadStatusFailedToLoad;
        },
        20000);
}

// The shared entries have fixed consequences in the tests: zoom 0 to 2 gives the three levels
// mbTiles counts, and the name "cache" is what vectorTiles reads back from the source info.
QList<QPair<QString, QString>> metadata(const QString &format, const QString &bounds)
{
    return { { QStringLiteral("name"), QStringLiteral("cache") }, { QStringLiteral("format"), format },
        { QStringLiteral("bounds"), bounds }, { QStringLiteral("minzoom"), QStringLiteral("0") },
        { QStringLiteral("maxzoom"), QStringLiteral("2") } };
}

} // namespace

class tst_TileCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after every test function and data row, so pointers from make are valid within one row
    // and no longer.
    void cleanup() { m_objects.clear(); }
    void tilePackage();
    void pathRules();
    void mbTiles();
    void mbTilesThumbnail_data();
    void mbTilesThumbnail();
    void vectorTiles_data();
    void vectorTiles();

private:
    template<typename T>
    T *make(const QString &source);

    // Members are destroyed in reverse order: the QML objects go before the engine they were
    // created in, and the engine before the directory holding their files.
    QTemporaryDir m_dir;
    std::unique_ptr<QQmlEngine> m_engine;
    std::vector<std::unique_ptr<QObject>> m_objects;
    QString m_package;
    QString m_rasterTiles;
    QString m_vectorTiles;
};

// Puts the imports before the source and creates the object in the shared engine. The result is
// null when the QML does not compile, after a warning with the errors, and also when the object is
// not a T.
template<typename T>
T *tst_TileCache::make(const QString &source)
{
    QString errors;
    QObject *object = TestQml::create(
        *m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n" + source.toUtf8(), &errors);
    if (!object)
        qWarning().noquote() << errors;
    // Stored before the cast, so an object of the wrong type is still released by cleanup. A null
    // entry does no harm there.
    m_objects.emplace_back(object);
    return qobject_cast<T *>(object);
}

// A failure here makes Qt Test skip the test functions, so they can rely on the three paths
// without checking them again.
void tst_TileCache::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_engine = TestQml::newEngine();
    QProcess fixtures;
    fixtures.start(TestPython::interpreter(),
        { TestPaths::sourceDir() + QStringLiteral("/plugins/geoservices/tests/data/make_fixtures.py"),
            m_dir.path() });
    // False on a timeout and also when the interpreter could not be started, so the exit code
    // below is read from a process that has ended.
    QVERIFY(fixtures.waitForFinished(120000));
    QCOMPARE(fixtures.exitCode(), 0);
    m_package = m_dir.filePath(QStringLiteral("packages/city.tpk"));
    QVERIFY(QFileInfo::exists(m_package));

    m_rasterTiles = m_dir.filePath(QStringLiteral("raster.mbtiles"));
    // The bounds are west, south, east and north in degrees, and mbTiles expects them back in that
    // order. The tile's bytes are no image: a load succeeds without decoding them, and the cache
    // then has no thumbnail.
    QString failure = MbTilesFixture::write(m_rasterTiles,
        metadata(QStringLiteral("png"), QStringLiteral("-10.5,35.25,20,60.125")),
        { { 0, 0, 0, QByteArray("not decoded here") } });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_vectorTiles = m_dir.filePath(QStringLiteral("vector.mbtiles"));
    // The length is passed because the data holds a zero byte, at which a plain C string would
    // end.
    failure = MbTilesFixture::write(m_vectorTiles,
        metadata(QStringLiteral("pbf"), QStringLiteral("-180,-85,180,85")),
        { { 1, 1, 0, QByteArray("\x1a\x00", 2) } });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_TileCache::tilePackage()
{
    auto *cache = make<QmlTileCache>(QStringLiteral("TileCache { path: '%1' }").arg(m_package));
    QVERIFY(cache);
    QCOMPARE(cache->path(), QUrl::fromLocalFile(m_package));
    // Created before the load, so the single signal counted below is the one the load causes.
    QSignalSpy formatSpy(cache, &QmlTileCache::cacheStorageFormatChanged);
    QVERIFY(loadedOrFailed(cache));
    QCOMPARE(cache->loadStatus(), LoadStatus::LoadStatusLoaded);
    QCOMPARE(formatSpy.count(), 1);
    QCOMPARE(cache->cacheStorageFormat(), QmlEnums::CacheStorageFormat::CacheStorageFormatCompact);
    QVERIFY(!cache->antialiasing());
    // The caller owns the returned object, hence the unique_ptr.
    std::unique_ptr<QmlTileInfo> info(cache->tileInfo());
    QCOMPARE(info->tileWidth(), 256);

    // The thumbnail through the module's image provider.
    QSignalSpy urlSpy(cache, &QmlTileCache::thumbnailUrlChanged);
    // The read itself announces the URL: the first one emits once, and the second, a few lines
    // down, returns the same URL in silence. In mbTiles, where there is no thumbnail, both reads
    // emit.
    const QUrl url = cache->thumbnailUrl();
    QCOMPARE(urlSpy.count(), 1);
    QCOMPARE(url.scheme(), QStringLiteral("image"));
    // QUrl keeps hosts in lower case, so the expected name is written that way.
    QCOMPARE(url.host(), QStringLiteral("terrikruntimeimageprovider"));
    QVERIFY2(url.path().endsWith(QStringLiteral("/thumbnail")), qPrintable(url.toString()));
    QCOMPARE(cache->thumbnailUrl(), url);
    QCOMPARE(urlSpy.count(), 1);
    auto *provider = static_cast<QQuickImageProvider *>(m_engine->imageProvider(url.host()));
    QVERIFY(provider);
    QSize size;
    // A URL path starts with a slash and an image id does not, so the first character is dropped
    // before the provider is asked directly, as the QML engine would do.
    const QImage thumbnail = provider->requestImage(url.path().mid(1), &size, QSize());
    QVERIFY(!thumbnail.isNull());
    QCOMPARE(size, QSize(16, 16));
    QCOMPARE(thumbnail.pixelColor(3, 3), QColor(200, 10, 10));
    // An id that differs just in the word after the cache's own part must give a null image, not
    // the thumbnail.
    QString otherId = url.path().mid(1);
    otherId.replace(QStringLiteral("thumbnail"), QStringLiteral("other"));
    QVERIFY(provider->requestImage(otherId, &size, QSize()).isNull());
}

void tst_TileCache::pathRules()
{
    auto *cache = make<QmlTileCache>(QStringLiteral("TileCache {}"));
    QSignalSpy pathSpy(cache, &QmlTileCache::pathChanged);
    cache->setPath(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("none.tpk"))));
    // The same path again is announced again: the setter does not compare, and two calls give two
    // signals.
    cache->setPath(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("none.tpk"))));
    QCOMPARE(pathSpy.count(), 2);
    QSignalSpy errorSpy(cache, &QmlTileCache::loadErrorChanged);
    QVERIFY(loadedOrFailed(cache));
    QCOMPARE(cache->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
    QCOMPARE(errorSpy.count(), 1);
    std::unique_ptr<QmlError> error(cache->loadError());
    QVERIFY2(error->message().contains(QStringLiteral("none.tpk")), qPrintable(error->message()));
    QCOMPARE(error->extendedErrorType(), QmlEnums::ExtendedErrorType::ExtendedErrorTypeFileIOError);

    // A failed cache takes another path; a loaded one keeps its own.
    cache->setPath(QUrl::fromLocalFile(m_package));
    cache->retryLoad();
    // Polled for the loaded state itself. The helper loadedOrFailed also accepts a failed status,
    // and the one left by the first attempt could end its wait too early.
    QTRY_COMPARE_WITH_TIMEOUT(cache->loadStatus(), LoadStatus::LoadStatusLoaded, 20000);
    // Cleared so that the final count of 0 covers the refused path alone.
    pathSpy.clear();
    cache->setPath(QUrl::fromLocalFile(m_rasterTiles));
    QCOMPARE(errorText(cache), QStringLiteral("Cannot set path on a TileCache after it's loaded"));
    QCOMPARE(cache->path(), QUrl::fromLocalFile(m_package));
    QCOMPARE(pathSpy.count(), 0);
}

void tst_TileCache::mbTiles()
{
    auto *cache = make<QmlTileCache>(QStringLiteral("TileCache { path: '%1' }").arg(m_rasterTiles));
    QVERIFY(loadedOrFailed(cache));
    QCOMPARE(cache->loadStatus(), LoadStatus::LoadStatusLoaded);
    QCOMPARE(cache->cacheStorageFormat(), QmlEnums::CacheStorageFormat::CacheStorageFormatUnknown);
    // The extent is the bounds the file states.
    std::unique_ptr<QmlEnvelope> extent(cache->fullExtent());
    QCOMPARE(extent->xMin(), -10.5);
    QCOMPARE(extent->yMin(), 35.25);
    QCOMPARE(extent->xMax(), 20.0);
    QCOMPARE(extent->yMax(), 60.125);
    std::unique_ptr<QmlSpatialReference> spatialReference(extent->spatialReference());
    QCOMPARE(spatialReference->wkid(), 4326);
    std::unique_ptr<QmlTileInfo> info(cache->tileInfo());
    QQmlListProperty<QmlLevelOfDetail> levels = info->levelsOfDetail();
    // Levels 0, 1 and 2, from the file's minzoom and maxzoom. The count is a function pointer in
    // the list property and takes the list itself as its argument.
    QCOMPARE(levels.count(&levels), 3);
    // No thumbnail: the URL is built and announced on every read until there is one.
    QSignalSpy urlSpy(cache, &QmlTileCache::thumbnailUrlChanged);
    const QUrl url = cache->thumbnailUrl();
    QCOMPARE(cache->thumbnailUrl(), url);
    QCOMPARE(urlSpy.count(), 2);
}

void tst_TileCache::mbTilesThumbnail_data()
{
    QTest::addColumn<QString>("center");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QColor>("expected");

    // Layouts: 0 tiles south-west, north-east and north-west of 0, 0 on level 1, stored in that order, and
    // one on level 2; 1 only the south-west one; 2 a tile that is no image.
    QTest::newRow("the tile at the middle of the bounds") << QString() << 0 << QColor(Qt::green);
    // Longitude -100, latitude 45 on level 1 lies in the north-west tile, although the bounds do
    // not reach that far.
    QTest::newRow("the stated centre wins") << QStringLiteral("-100,45,1") << 0 << QColor(Qt::red);
    // The middle is still in the north-east, where this file has no tile, so the thumbnail falls
    // back to the blue one.
    QTest::newRow("no tile there: the level's first") << QString() << 1 << QColor(Qt::blue);
    // An invalid colour tells the test to expect a null image.
    QTest::newRow("no image") << QString() << 2 << QColor();
}

void tst_TileCache::mbTilesThumbnail()
{
    QFETCH(QString, center);
    QFETCH(int, layout);
    QFETCH(QColor, expected);
    // The numbers are level, row and column, with row 0 in the north: 1, 0, 1 is the upper right
    // of the four tiles on level 1.
    const MbTilesFixture::Tile northEast { 1, 0, 1, MbTilesFixture::solidPng(Qt::green, 8) };
    const MbTilesFixture::Tile southWest { 1, 1, 0, MbTilesFixture::solidPng(Qt::blue, 8) };
    const MbTilesFixture::Tile northWest { 1, 0, 0, MbTilesFixture::solidPng(Qt::red, 8) };
    const MbTilesFixture::Tile finer { 2, 0, 3, MbTilesFixture::solidPng(Qt::yellow, 8) };
    const QList<QList<MbTilesFixture::Tile>> layouts { { southWest, northEast, northWest, finer },
        { southWest }, { { 1, 0, 1, QByteArray("no image") } } };
    // Two rows share layout 0, so the name also tells whether a centre is stated. Without that
    // they would write to the same file in the shared directory.
    const QString file = m_dir.filePath(
        QStringLiteral("thumbnail-%1%2.mbtiles").arg(layout).arg(center.isEmpty() ? "" : "-centre"));
    QList<QPair<QString, QString>> entries { { QStringLiteral("format"), QStringLiteral("png") },
        { QStringLiteral("bounds"), QStringLiteral("10,10,30,40") },
        { QStringLiteral("minzoom"), QStringLiteral("1") },
        { QStringLiteral("maxzoom"), QStringLiteral("2") } };
    // Without a centre the entry is left out altogether, not written as an empty value.
    if (!center.isEmpty())
        entries.append({ QStringLiteral("center"), center });
    const QString failure = MbTilesFixture::write(file, entries, layouts.at(layout));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    auto *cache = make<QmlTileCache>(QStringLiteral("TileCache { path: '%1' }").arg(file));
    QVERIFY(loadedOrFailed(cache));
    QCOMPARE(cache->loadStatus(), LoadStatus::LoadStatusLoaded);
    const QUrl url = cache->thumbnailUrl();
    // The URL exists even in the row without an image; there it is the provider that returns
    // nothing.
    QVERIFY(!url.isEmpty());
    auto *provider = static_cast<QQuickImageProvider *>(m_engine->imageProvider(url.host()));
    QVERIFY(provider);
    QSize size;
    const QImage thumbnail = provider->requestImage(url.path().mid(1), &size, QSize());
    if (!expected.isValid()) {
        QVERIFY(thumbnail.isNull());
        return;
    }
    QCOMPARE(size, QSize(8, 8));
    QCOMPARE(thumbnail.pixelColor(4, 4), expected);
}

void tst_TileCache::vectorTiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("vector");
    // A part of the expected error message; empty in the row that loads.
    QTest::addColumn<QString>("reason");

    QTest::newRow("vector tiles") << QStringLiteral("vector.mbtiles") << true << QString();
    QTest::newRow("raster tiles") << QStringLiteral("raster.mbtiles") << false
                                  << QStringLiteral("not vector tiles");
    QTest::newRow("a tile package") << QStringLiteral("packages/city.tpk") << false
                                    << QStringLiteral("not an MBTiles file");
    QTest::newRow("no file") << QStringLiteral("none.mbtiles") << false << QStringLiteral("no such file");
}

void tst_TileCache::vectorTiles()
{
    QFETCH(QString, file);
    QFETCH(bool, vector);
    QFETCH(QString, reason);
    auto *cache = make<QmlVectorTileCache>(
        QStringLiteral("VectorTileCache { path: '%1' }").arg(m_dir.filePath(file)));
    QVERIFY(cache);
    QVERIFY(loadedOrFailed(cache));
    if (vector) {
        QCOMPARE(cache->loadStatus(), LoadStatus::LoadStatusLoaded);
        std::unique_ptr<QmlVectorTileSourceInfo> info(cache->sourceInfo());
        QCOMPARE(info->name(), QStringLiteral("cache"));
        // This is the path the cache already has. After loading, even an unchanged path is refused
        // with an error.
        cache->setPath(QUrl::fromLocalFile(m_vectorTiles));
        QCOMPARE(errorText(cache), QStringLiteral("Cannot set path on a VectorTileCache after it's loaded"));
        // A raster tile cache refuses the same file.
        auto *raster = make<QmlTileCache>(QStringLiteral("TileCache { path: '%1' }").arg(m_vectorTiles));
        QVERIFY(loadedOrFailed(raster));
        QCOMPARE(raster->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
        return;
    }
    QCOMPARE(cache->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
    // A failed cache has no source info at all, so the pointer is tested and not its contents.
    QVERIFY(!cache->sourceInfo());
    std::unique_ptr<QmlError> error(cache->loadError());
    // The message must name the file as well as the reason, and the three kinds of bad file share
    // one extended error type.
    QVERIFY2(error->message().contains(m_dir.filePath(file)), qPrintable(error->message()));
    QVERIFY2(error->message().contains(reason), qPrintable(error->message()));
    QCOMPARE(error->extendedErrorType(), QmlEnums::ExtendedErrorType::ExtendedErrorTypeFileIOError);
}

QTEST_MAIN(tst_TileCache)

#include "tst_tilecache.moc"
