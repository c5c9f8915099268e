// Geodatabase generation: 100,000 points of a feature service's query answer through the mapping core's
// generation (the answer read, the features inside the extent picked with GEOS, the geodatabase written)
// against "ogr2ogr -f GPKG -spat" of the same features as GeoJSON (read, filtered by the extent, written as a
// GeoPackage). Both read the same JSON text from memory or disk and write a new file; times are the best of
// several runs, the process start of ogr2ogr included. The aim is at most 1.5 times ogr2ogr's time.
#include "EnvelopeImpl.h"
#include "FeatureServiceJson.h"
#include "GeodatabaseReplica.h"
#include "SpatialReferenceImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>

using namespace QGVImpl;

namespace {

constexpr int pointCount = 100000;
constexpr int runs = 3;

// The service's answer and the same features as GeoJSON; the extent holds about nine tenths of them.
void makeInputs(QByteArray *query, QByteArray *geoJson)
{
    QJsonArray features;
    QJsonArray geoFeatures;
    for (int i = 0; i < pointCount; ++i) {
        const double x = (i % 360) - 180.0 + 0.5;
        const double y = (i % 170) - 85.0 + 0.25;
        const QString name = QStringLiteral("site %1").arg(i);
        features.append(
            QJsonObject { { QStringLiteral("attributes"),
                              QJsonObject { { QStringLiteral("objectid"), i + 1 },
                                  { QStringLiteral("name"), name }, { QStringLiteral("visits"), i % 97 } } },
                { QStringLiteral("geometry"),
                    QJsonObject { { QStringLiteral("x"), x }, { QStringLiteral("y"), y } } } });
        geoFeatures.append(QJsonObject { { QStringLiteral("type"), QStringLiteral("Feature") },
            { QStringLiteral("properties"),
                QJsonObject { { QStringLiteral("objectid"), i + 1 }, { QStringLiteral("name"), name },
                    { QStringLiteral("visits"), i % 97 } } },
            { QStringLiteral("geometry"),
                QJsonObject { { QStringLiteral("type"), QStringLiteral("Point") },
                    { QStringLiteral("coordinates"), QJsonArray { x, y } } } } });
    }
    *query = QJsonDocument(QJsonObject { { QStringLiteral("features"), features } })
                 .toJson(QJsonDocument::Compact);
    *geoJson = QJsonDocument(QJsonObject { { QStringLiteral("type"), QStringLiteral("FeatureCollection") },
                                 { QStringLiteral("features"), geoFeatures } })
                   .toJson(QJsonDocument::Compact);
}

// Microseconds, and the features written; -1 for a failure.
qint64 coreRun(const QByteArray &query, const QString &path, int *written)
{
    QFile::remove(path);
    QElapsedTimer timer;
    timer.start();
    GeodatabaseReplica::Layer layer;
    QString error;
    if (!FeatureServiceJson::readLayer(
            R"({"id": 0, "name": "sites", "geometryType": "point", "spatialReference": {"wkid": 4326},
                "objectIdField": "objectid", "fields": [{"name": "objectid", "type": "OID"},
                {"name": "name", "type": "Text"}, {"name": "visits", "type": "Int32"}]})",
            &layer.description, &error))
        return -1;
    FeatureServiceJson::Query answer;
    if (!FeatureServiceJson::readQuery(query, &answer, &error))
        return -1;
    const auto extent = std::make_shared<EnvelopeImpl>(
        -170.0, -80.0, 170.0, 80.0, std::make_shared<SpatialReferenceImpl>(4326));
    GeodatabaseReplica::takeFeatures(&layer, answer.features, extent);
    GeodatabaseReplica::Info info;
    info.syncId = QUuid::createUuid();
    if (!GeodatabaseReplica::write(path, info, { layer }, &error)) {
        std::fprintf(stderr, "core: %s\n", qPrintable(error));
        return -1;
    }
    *written = layer.features.size();
    return timer.nsecsElapsed() / 1000;
}

qint64 peerRun(const QString &input, const QString &path)
{
    QFile::remove(path);
    QElapsedTimer timer;
    timer.start();
    QProcess ogr2ogr;
    ogr2ogr.start(QStringLiteral("ogr2ogr"),
        { QStringLiteral("-f"), QStringLiteral("GPKG"), QStringLiteral("-spat"), QStringLiteral("-170"),
            QStringLiteral("-80"), QStringLiteral("170"), QStringLiteral("80"), path, input });
    if (!ogr2ogr.waitForFinished(600000) || ogr2ogr.exitCode() != 0) {
        std::fprintf(stderr, "ogr2ogr: %s\n", ogr2ogr.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1000;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QByteArray query;
    QByteArray geoJson;
    makeInputs(&query, &geoJson);
    const QString input = dir.filePath(QStringLiteral("sites.geojson"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(geoJson) != geoJson.size())
        return 1;
    file.close();

    qint64 core = -1;
    qint64 peer = -1;
    int written = 0;
    for (int i = 0; i < runs; ++i) {
        const qint64 ours
            = coreRun(query, dir.filePath(QStringLiteral("core%1.geodatabase").arg(i)), &written);
        const qint64 theirs = peerRun(input, dir.filePath(QStringLiteral("peer%1.gpkg").arg(i)));
        if (ours < 0 || theirs < 0)
            return 1;
        core = core < 0 ? ours : std::min(core, ours);
        peer = peer < 0 ? theirs : std::min(peer, theirs);
    }
    std::printf("geodatabase generation, %d points, %d inside the extent\n", pointCount, written);
    std::printf("  core (read answer, pick by extent, write): %8.1f ms\n", core / 1000.0);
    std::printf("  ogr2ogr -f GPKG -spat (same features):     %8.1f ms\n", peer / 1000.0);
    std::printf("  ratio core / ogr2ogr: %.2f (aim at most 1.5)\n", double(core) / double(peer));
    return 0;
}
