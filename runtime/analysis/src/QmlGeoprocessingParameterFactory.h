#pragma once

#include "QmlGeoprocessingParameter.h"

#include <QMap>
#include <QVariantMap>

// Turns a core parameter into the wrapper of its kind; a class of static members only.
class QmlGeoprocessingParameterFactory
{
public:
    QmlGeoprocessingParameterFactory() = delete;

    // A new wrapper of the parameter's type, owned by JavaScript; null for an empty pointer or a type
    // outside 0 to 10. Every call makes a new wrapper; several may share one core object.
    static QmlGeoprocessingParameter *create(
        const std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> &impl);
    // A new wrapper for every value, under its name.
    static QVariantMap createMap(
        const QMap<QString, std::shared_ptr<QGVImpl::GeoprocessingParameterImpl>> &map);
};
