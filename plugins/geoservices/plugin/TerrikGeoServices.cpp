/*
 * Creates the engines that Qt Location requests from this provider, handing the parameters and the
 * two error outputs on to the engine's constructor. The tile package's resources are registered
 * before each engine is built, so they are there while its constructor runs.
 */
#include "TerrikGeoServices.h"

#include "PalloraVersion.h"
#include "TerrikGeoCodingManagerEngine.h"
#include "TerrikGeoRoutingManagerEngine.h"
#include "TerrikGeoTiledMappingManagerEngine.h"
#include "TilePackage.h"

#include <QDebug>

TerrikGeoServices::TerrikGeoServices(QObject *parent)
    : QObject(parent)
{
    qInfo("Plugin: Pallora Type: geoservices Version: %s", PALLORA_VERSION);
}

QGeoCodingManagerEngine *TerrikGeoServices::createGeocodingManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString) const
{
    // Repeated in all three methods because an application may request only one kind of engine, in
    // any order. registerResources() therefore has to stand being called several times.
    TilePackage::registerResources();
    return new TerrikGeoCodingManagerEngine(parameters, error, errorString);
}

QGeoMappingManagerEngine *TerrikGeoServices::createMappingManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString) const
{
    TilePackage::registerResources();
    return new TerrikGeoTiledMappingManagerEngine(parameters, error, errorString);
}

QGeoRoutingManagerEngine *TerrikGeoServices::createRoutingManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString) const
{
    TilePackage::registerResources();
    return new TerrikGeoRoutingManagerEngine(parameters, error, errorString);
}

QPlaceManagerEngine *TerrikGeoServices::createPlaceManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString) const
{
    // A null engine is the whole answer: neither error output is written.
    Q_UNUSED(parameters)
    Q_UNUSED(error)
    Q_UNUSED(errorString)
    return nullptr;
}
