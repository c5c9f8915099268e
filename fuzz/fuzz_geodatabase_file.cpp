// A geodatabase file from outside, opened as the mapping core opens geodatabases: it loads or fails to load;
// a loaded one reads its sync values, local edits and network datasets, and each of its first tables loads,
// answers a feature query and a related-table listing, and takes an added feature inside a transaction that
// is then rolled back; at the end the geodatabase is closed. geodatabase_file_seeds.sh makes the seeds with
// the sqlite3 program.
#include "EnvelopeImpl.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FuzzSupport.h"
#include "GeodatabaseFeatureTableImpl.h"
#include "GeodatabaseImpl.h"
#include "QueryParametersImpl.h"
#include "TaskWatcherImpl.h"
#include "TransportationNetworkDatasetImpl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstddef>
#include <cstdint>

namespace {

QCoreApplication *application = nullptr;
QString filePath;

void removeFiles()
{
    for (const char *suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(filePath + QLatin1String(suffix));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    filePath = QDir::temp().filePath(
        QStringLiteral("fuzz_geodatabase_file_%1.geodatabase").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    removeFiles();
    if (!FuzzSupport::writeFile(filePath, data, size))
        return 0;

    using Qelvo::TerrikRuntime::LoadStatus;
    auto geodatabase = std::make_shared<QGVImpl::GeodatabaseImpl>();
    geodatabase->setPath(filePath);
    geodatabase->load();
    FuzzSupport::runUntil([&]() { return geodatabase->loadStatus() != LoadStatus::LoadStatusLoading; });
    if (geodatabase->loadStatus() == LoadStatus::LoadStatusLoaded) {
        (void)geodatabase->serviceUrl();
        (void)geodatabase->syncId();
        if (const auto extent = geodatabase->generateGeodatabaseExtent())
            (void)extent->isEmpty();
        (void)geodatabase->hasLocalEdits();
        for (const auto &network : geodatabase->transportationNetworkDatasets())
            (void)network->alias();
        const auto tables = geodatabase->geodatabaseFeatureTables();
        for (int i = 0; i < tables.size() && i < 3; ++i) {
            const auto table = tables.at(i);
            table->load();
            FuzzSupport::runUntil([&]() { return table->loadStatus() != LoadStatus::LoadStatusLoading; });
            if (table->loadStatus() != LoadStatus::LoadStatusLoaded)
                continue;
            (void)table->hasLocalEditsSince(QDateTime::fromSecsSinceEpoch(0));
            (void)table->relatedTables();
            int done = 0;
            QObject::connect(table.get(), &QGVImpl::FeatureTableImpl::queryFeaturesCompleted,
                [&done](const QUuid &, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result) {
                    if (result)
                        (void)result->iterator()->features();
                    ++done;
                });
            QObject::connect(
                table.get(), &QGVImpl::FeatureTableImpl::addFeatureCompleted, [&done]() { ++done; });
            table->queryFeatures(std::make_shared<QGVImpl::QueryParametersImpl>());
            geodatabase->beginTransaction();
            table->addFeature(table->createFeature());
            FuzzSupport::runUntil([&]() { return done == 2; });
            geodatabase->rollbackTransaction();
        }
    }
    geodatabase->close();
    geodatabase.reset();
    removeFiles();
    return 0;
}
