/*
 * Chooses the QML wrapper class for a core parameter by the type it reports. create() handles one
 * parameter, and both createMap() and the multi value's values() call it for each of their
 * elements. A wrapper is built from a cast pointer, then given the original one, and is left to
 * JavaScript to delete.
 */
#include "QmlGeoprocessingParameterFactory.h"

#include "GeoprocessingParameterImpl.h"
#include "QmlGeoprocessingBoolean.h"
#include "QmlGeoprocessingDataFile.h"
#include "QmlGeoprocessingDate.h"
#include "QmlGeoprocessingDouble.h"
#include "QmlGeoprocessingFeatures.h"
#include "QmlGeoprocessingLinearUnit.h"
#include "QmlGeoprocessingLong.h"
#include "QmlGeoprocessingMultiValue.h"
#include "QmlGeoprocessingRaster.h"
#include "QmlGeoprocessingString.h"
#include "QmlGeoprocessingUnknownParameter.h"

#include <QQmlEngine>

namespace {

// The kind's wrapper over impl. An object of another class under the kind's type (only a test's bare
// parameter) still gets the kind's wrapper, which then reads the kind's defaults.
template<typename Wrapper, typename Impl>
QmlGeoprocessingParameter *gpfMake(const std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> &impl)
{
    // A class mismatch makes the cast empty, so the wrapper has no core object until create() sets
    // one. There is no parent because the JavaScript collector does not delete a QObject that has
    // one.
    return new Wrapper(std::dynamic_pointer_cast<Impl>(impl), nullptr);
}

} // namespace

QmlGeoprocessingParameter *QmlGeoprocessingParameterFactory::create(
    const std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> &impl)
{
    if (!impl)
        return nullptr;
    using namespace QGVImpl;
    QmlGeoprocessingParameter *wrapper = nullptr;
    // The reported type decides, not the C++ class. An object that reports Long without being a
    // GeoprocessingLongImpl still gets a QmlGeoprocessingLong, whose value reads 0 while
    // parameterType() says Long.
    switch (impl->parameterType()) {
    case GeoprocessingType::Boolean:
        wrapper = gpfMake<QmlGeoprocessingBoolean, GeoprocessingBooleanImpl>(impl);
        break;
    case GeoprocessingType::DataFile:
        wrapper = gpfMake<QmlGeoprocessingDataFile, GeoprocessingDataFileImpl>(impl);
        break;
    case GeoprocessingType::Date:
        wrapper = gpfMake<QmlGeoprocessingDate, GeoprocessingDateImpl>(impl);
        break;
    case GeoprocessingType::Double:
        wrapper = gpfMake<QmlGeoprocessingDouble, GeoprocessingDoubleImpl>(impl);
        break;
    case GeoprocessingType::Features:
        wrapper = gpfMake<QmlGeoprocessingFeatures, GeoprocessingFeaturesImpl>(impl);
        break;
    case GeoprocessingType::LinearUnit:
        wrapper = gpfMake<QmlGeoprocessingLinearUnit, GeoprocessingLinearUnitImpl>(impl);
        break;
    case GeoprocessingType::Long:
        wrapper = gpfMake<QmlGeoprocessingLong, GeoprocessingLongImpl>(impl);
        break;
    case GeoprocessingType::MultiValue:
        wrapper = gpfMake<QmlGeoprocessingMultiValue, GeoprocessingMultiValueImpl>(impl);
        break;
    case GeoprocessingType::Raster:
        wrapper = gpfMake<QmlGeoprocessingRaster, GeoprocessingRasterImpl>(impl);
        break;
    case GeoprocessingType::String:
        wrapper = gpfMake<QmlGeoprocessingString, GeoprocessingStringImpl>(impl);
        break;
    case GeoprocessingType::Unknown:
        wrapper = gpfMake<QmlGeoprocessingUnknownParameter, GeoprocessingUnknownParameterImpl>(impl);
        break;
    default:
        // Nothing has been allocated at this point, so the early return leaks nothing.
        return nullptr;
    }
    // parameterType() and every shared read go through the object the core handed out.
    wrapper->setGeoprocessingParameterImpl(impl);
    // Qt passes ownership to JavaScript by itself for parentless objects returned from invoked
    // methods, but not for those read from a property, so wrappers read that way would otherwise
    // never be collected.
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

// Two reads give different wrapper objects over the same core values, so compare what they hold
// and not the objects themselves.
QVariant QmlGeoprocessingMultiValue::values() const
{
    QVariantList list;
    if (const auto *impl = rtGeoprocessingMultiValueImpl()) {
        for (const auto &value : impl->values())
            list.append(QVariant::fromValue<QObject *>(QmlGeoprocessingParameterFactory::create(value)));
    }
    return list;
}

QVariantMap QmlGeoprocessingParameterFactory::createMap(
    const QMap<QString, std::shared_ptr<QGVImpl::GeoprocessingParameterImpl>> &map)
{
    QVariantMap wrapped;
    // A value that cannot be wrapped keeps its name with a null object, so three entries in give
    // three entries out.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        wrapped.insert(it.key(), QVariant::fromValue<QObject *>(create(it.value())));
    return wrapped;
}
