/*
 * Declares the plugin class that gives Qt Location its engines. The macros in the class tie it to
 * Qt's plugin loader: the IID has to match the one Qt Location looks for, and Q_INTERFACES lets
 * the loaded object be cast to the factory interface.
 */
#pragma once

#include <QGeoServiceProviderFactory>
#include <QObject>

// The provider "Pallora": Qt Location asks it for the mapping, geocoding and routing engines. It has no
// place engine.
class TerrikGeoServices : public QObject, public QGeoServiceProviderFactory
{
    Q_OBJECT
    Q_INTERFACES(QGeoServiceProviderFactory)
    Q_PLUGIN_METADATA(
        IID "org.qt-project.qt.geoservice.serviceproviderfactory/5.0" FILE "TerrikGeoServices.json")

public:
    explicit TerrikGeoServices(QObject *parent = nullptr);

    QGeoCodingManagerEngine *createGeocodingManagerEngine(const QVariantMap &parameters,
        QGeoServiceProvider::Error *error, QString *errorString) const override;
    QGeoMappingManagerEngine *createMappingManagerEngine(const QVariantMap &parameters,
        QGeoServiceProvider::Error *error, QString *errorString) const override;
    QGeoRoutingManagerEngine *createRoutingManagerEngine(const QVariantMap &parameters,
        QGeoServiceProvider::Error *error, QString *errorString) const override;
    // Returns null for any parameters and leaves error and errorString untouched.
    QPlaceManagerEngine *createPlaceManagerEngine(const QVariantMap &parameters,
        QGeoServiceProvider::Error *error, QString *errorString) const override;
};
