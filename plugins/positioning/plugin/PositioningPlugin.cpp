#include "PositioningPlugin.h"

#include "Position.h"
#include "PositionInfo.h"
#include "PositionSource.h"
#include "PositioningSingleton.h"
#include "SatelliteInfo.h"
#include "SatelliteInfoSource.h"
#include "SatelliteListModel.h"
#include "TypeRegistration.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoSatelliteInfo>
#include <QQmlEngine>
#include <qqml.h>

using namespace TypeRegistration;

// Outside any namespace, as Qt's resource initialiser requires.
static void initializeModuleResources()
{
    Q_INIT_RESOURCE(CorvalaPositioningPlugin_qmldir);
}

PositioningPlugin::PositioningPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void PositioningPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Positioning"));

    // QML reads a coordinate only once its type is known, with or without an import of QtPositioning.
    registerValueType<QGeoCoordinate>("QGeoCoordinate");
    registerValueType<QGeoPositionInfo>("QGeoPositionInfo");
    registerValueType<QGeoSatelliteInfo>("QGeoSatelliteInfo");
    registerValueType<QList<QGeoSatelliteInfo>>("QList<QGeoSatelliteInfo>");
    registerValueType<PositionInfo>("PositionInfo");

    // One name for the singleton and its uncreatable twin: the later registration wins, so the twin
    // goes first and the singleton last, which keeps Positioning.availablePositionSources working.
    registerUncreatable<PositioningSingleton>(uri, "Positioning");
    qmlRegisterType<PositionSource>(uri, kMajor, kMinor, "PositionSource");
    qmlRegisterType<Position>(uri, kMajor, kMinor, "Position");
    qmlRegisterType<SatelliteInfoSource>(uri, kMajor, kMinor, "SatelliteInfoSource");
    registerUncreatable<SatelliteListModel>(uri, "SatelliteListModel");
    registerUncreatable<SatelliteInfo>(uri, "SatelliteInfo");
    qmlRegisterSingletonType<PositioningSingleton>(
        uri, kMajor, kMinor, "Positioning", &PositioningSingleton::singletonProvider);
}

void PositioningPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    initializeModuleResources();
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
