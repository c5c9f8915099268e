// Outside input as the mapping engine's catalogue: the engine is built from parameters the input makes,
// with a portal item file, a "cacheinfo.json" and a folder to scan, all in a temporary cache folder.
//
// Input parts, separated by lines "=====":
//   1. the provider parameters as a JSON object (catalogue entries under
//      "Terrik.mapping.mapTypes.mapSources"); a local "url" is taken inside the work folder, where
//      "item.pitem", "scan/" (with "b.pitem" and "sub/c.pitem") and the cache folder lie. Not an object:
//      a default set of entries naming all of them.
//   2. the portal item file (item.pitem and sub/c.pitem)
//   3. cacheinfo.json
//   4. a second portal item file (scan/b.pitem)
// The engine must come up whatever the input, record the map id of every source it accepted and find
// each of them again by its URL.
#include "FuzzSupport.h"
#include "MapSource.h"
#include "TerrikGeoTiledMappingManagerEngine.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

QTemporaryDir *workDir = nullptr;

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A local URL moved inside the work folder, so that no input makes the engine scan or read the machine.
QString confined(const QString &url)
{
    if (!MapSource::isLocalSource(url) || MapSource::isResourceUrl(QUrl(url)))
        return url;
    QString rest = url;
    const bool fileUrl = rest.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
    if (fileUrl)
        rest = rest.mid(5);
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    rest.replace(QLatin1String(".."), QLatin1String("__"));
    const QString path = workDir->path() + QLatin1Char('/') + rest;
    return fileUrl ? QUrl::fromLocalFile(path).toString() : path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!workDir) {
        workDir = new QTemporaryDir();
        qputenv("XDG_CACHE_HOME", workDir->filePath(QStringLiteral("xdg")).toLocal8Bit());
        FuzzSupport::initialize(true);
    }
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 4);
    const QString work = workDir->path();
    QDir(work + QStringLiteral("/scan")).removeRecursively();
    QDir(work + QStringLiteral("/cache")).removeRecursively();
    writeBytes(work + QStringLiteral("/item.pitem"), parts.at(1));
    writeBytes(work + QStringLiteral("/scan/sub/c.pitem"), parts.at(1));
    writeBytes(work + QStringLiteral("/scan/b.pitem"), parts.at(3));
    writeBytes(work + QStringLiteral("/cache/cacheinfo.json"), parts.at(2));

    QVariantMap parameters;
    const QJsonDocument document = QJsonDocument::fromJson(parts.at(0));
    if (document.isObject()) {
        parameters = document.object().toVariantMap();
    } else {
        parameters.insert(QStringLiteral("Terrik.mapping.mapTypes.mapSources"),
            QVariantList { QVariantMap { { QStringLiteral("url"), QStringLiteral("file:///item.pitem") } },
                QVariantMap { { QStringLiteral("url"), QStringLiteral("file:///scan") },
                    { QStringLiteral("recursive"), true } },
                QVariantMap {
                    { QStringLiteral("url"), QStringLiteral("http://127.0.0.1:1/${z}/${x}/${y}.png") } } });
        parameters.insert(QStringLiteral("Terrik.mapping.mapTypes.append"), false);
    }
    QVariantList entries;
    for (const QVariant &entry :
        parameters.value(QStringLiteral("Terrik.mapping.mapTypes.mapSources")).toList()) {
        QVariantMap map = entry.toMap();
        if (map.contains(QStringLiteral("url")))
            map.insert(QStringLiteral("url"), confined(map.value(QStringLiteral("url")).toString()));
        entries.append(map);
    }
    parameters.insert(QStringLiteral("Terrik.mapping.mapTypes.mapSources"), entries);
    parameters.insert(QStringLiteral("Terrik.mapping.cache.path"), work + QStringLiteral("/cache"));

    QGeoServiceProvider::Error error = QGeoServiceProvider::UnknownParameterError;
    QString errorString = QStringLiteral("unset");
    {
        TerrikGeoTiledMappingManagerEngine engine(parameters, &error, &errorString);
        FUZZ_CHECK(error == QGeoServiceProvider::NoError && errorString.isEmpty(), errorString);
        FUZZ_CHECK(engine.supportedMapTypes().size() == engine.mapSources().size(), QString());
        for (MapSource *source : engine.mapSources()) {
            FUZZ_CHECK(engine.mapSource(source->m_Url) == source, source->m_Url);
            FUZZ_CHECK(
                engine.getMapId(source->m_Url) == source->m_MapId || source->m_MapId < 10000, source->m_Url);
        }
        const QJsonObject cacheInfo = engine.readCacheInfo();
        FUZZ_CHECK(engine.mapSources().isEmpty() || cacheInfo.value(QStringLiteral("version")).toInt() == 1,
            QString::fromUtf8(QJsonDocument(cacheInfo).toJson()));
    }
    return 0;
}
