// A GeoPackage file from outside, opened as the feature table "cities" of the mapping core's feature store:
// it loads or fails to load, and a loaded one answers a feature query, a count and an extent, and takes an
// added feature, without failing; opened as a package, it lists its feature tables and loads its tile tables
// as rasters, or fails to load; opened as a mobile basemap, it reads its tiling from the tile matrix tables
// and draws a view of its tiles, or fails to load.
// geopackage_file_seeds.sh makes the seeds with the sqlite3 program.
#include "EnvelopeImpl.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "FuzzSupport.h"
#include "GeoPackageFeatureTableImpl.h"
#include "GeoPackageImpl.h"
#include "GeoPackageRasterImpl.h"
#include "LayerPicture.h"
#include "MobileBasemapLayerImpl.h"
#include "PointImpl.h"
#include "QueryParametersImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstddef>
#include <cstdint>

namespace {

QCoreApplication *application = nullptr;
QString filePath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    filePath = QDir::temp().filePath(
        QStringLiteral("fuzz_geopackage_file_%1.gpkg").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FuzzSupport::writeFile(filePath, data, size))
        return 0;

    auto table = std::make_shared<QGVImpl::FeatureTableImpl>(filePath, QStringLiteral("cities"));
    table->load();
    using Qelvo::TerrikRuntime::LoadStatus;
    FuzzSupport::runUntil([&]() { return table->loadStatus() != LoadStatus::LoadStatusLoading; });
    if (table->loadStatus() == LoadStatus::LoadStatusLoaded) {
        int done = 0;
        QObject::connect(table.get(), &QGVImpl::FeatureTableImpl::queryFeaturesCompleted,
            [&done](const QUuid &, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result) {
                if (result)
                    (void)result->iterator()->features();
                ++done;
            });
        QObject::connect(
            table.get(), &QGVImpl::FeatureTableImpl::queryFeatureCountCompleted, [&done]() { ++done; });
        QObject::connect(
            table.get(), &QGVImpl::FeatureTableImpl::queryExtentCompleted, [&done]() { ++done; });
        QObject::connect(table.get(), &QGVImpl::FeatureTableImpl::addFeatureCompleted, [&done]() { ++done; });
        auto parameters = std::make_shared<QGVImpl::QueryParametersImpl>();
        parameters->setWhereClause(QStringLiteral("fid > 0"));
        parameters->setGeometry(std::make_shared<QGVImpl::PointImpl>(1, 1));
        const auto everything = std::make_shared<QGVImpl::QueryParametersImpl>();
        table->queryFeatures(everything);
        table->queryFeatures(parameters);
        table->queryFeatureCount(parameters);
        table->queryExtent(everything);
        auto feature = table->createFeature();
        feature->setGeometry(std::make_shared<QGVImpl::PointImpl>(2, 3));
        table->addFeature(feature);
        FuzzSupport::runUntil([&]() { return done == 5; });
    }
    table.reset();

    // The same file as a package: its listing of feature tables from gpkg_contents.
    auto package = std::make_shared<QGVImpl::GeoPackageImpl>();
    package->setPath(filePath);
    package->load();
    FuzzSupport::runUntil([&]() { return package->loadStatus() != LoadStatus::LoadStatusLoading; });
    for (const auto &listed : package->geoPackageFeatureTables())
        (void)listed->description();
    // Its tile tables as rasters, each read through GDAL's GeoPackage driver.
    for (const auto &raster : package->geoPackageRasters()) {
        raster->load();
        FuzzSupport::runUntil([&]() { return raster->loadStatus() != LoadStatus::LoadStatusLoading; });
    }
    package.reset();

    auto basemap = std::make_shared<QGVImpl::MobileBasemapLayerImpl>(filePath);
    basemap->load();
    FuzzSupport::runUntil([&]() { return basemap->loadStatus() != LoadStatus::LoadStatusLoading; });
    if (basemap->loadStatus() == LoadStatus::LoadStatusLoaded) {
        QGVImpl::ViewState view;
        view.pixelSize = QSize(256, 256);
        if (const auto extent = basemap->fullExtent()) {
            view.center
                = QPointF((extent->xMin() + extent->xMax()) / 2, (extent->yMin() + extent->yMax()) / 2);
            view.resolution = qMax(extent->width(), extent->height()) / 256;
        }
        (void)basemap->picture(view);
        QCoreApplication::processEvents();
        (void)basemap->picture(view);
    }
    basemap.reset();
    QFile::remove(filePath);
    return 0;
}
