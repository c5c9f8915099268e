#include "QmlGeoprocessingMultiValue.h"

#include "GeoprocessingParameterImpl.h"
#include "QmlGeoprocessingDataFile.h"
#include "QmlUtility.h"

#include <QQmlEngine>

template<>
std::shared_ptr<QGVImpl::GeoprocessingParameterImpl>
toTypeImplSP<QGVImpl::GeoprocessingParameterImpl, QmlGeoprocessingParameter>(
    QmlGeoprocessingParameter *wrapper)
{
    return wrapper->rtGeoprocessingParameterImplSP();
}

namespace {

// The kind's wrapper over impl. An object of another class under the kind's type (only a test's bare
// parameter) still gets the kind's wrapper, which then reads the kind's defaults.
template<typename Wrapper, typename Impl>
QmlGeoprocessingParameter *gpfMake(const std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> &impl)
{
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
        return nullptr;
    }
    // parameterType() and every shared read go through the object the core handed out.
    wrapper->setGeoprocessingParameterImpl(impl);
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

QmlGeoprocessingMultiValue::QmlGeoprocessingMultiValue(QObject *parent)
    : QmlGeoprocessingParameter(std::make_shared<QGVImpl::GeoprocessingMultiValueImpl>(), parent)
{ }

QmlGeoprocessingMultiValue::QmlGeoprocessingMultiValue(
    const std::shared_ptr<QGVImpl::GeoprocessingMultiValueImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingMultiValue::~QmlGeoprocessingMultiValue() = default;

QGVImpl::GeoprocessingMultiValueImpl *QmlGeoprocessingMultiValue::rtGeoprocessingMultiValueImpl() const
{
    return implAs<QGVImpl::GeoprocessingMultiValueImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingMultiValueImpl>
QmlGeoprocessingMultiValue::rtGeoprocessingMultiValueImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingMultiValueImpl>();
}

QVariant QmlGeoprocessingMultiValue::values() const
{
    QVariantList list;
    if (const auto *impl = rtGeoprocessingMultiValueImpl()) {
        for (const auto &value : impl->values())
            list.append(QVariant::fromValue<QObject *>(QmlGeoprocessingParameterFactory::create(value)));
    }
    return list;
}

void QmlGeoprocessingMultiValue::setValues(const QVariant &values)
{
    if (auto *impl = rtGeoprocessingMultiValueImpl())
        impl->setValues(
            QmlUtility::toImplList<QGVImpl::GeoprocessingParameterImpl, QmlGeoprocessingParameter>(values));
    emit valuesChanged();
}

QmlEnums::GeoprocessingParameterType QmlGeoprocessingMultiValue::valueParameterType() const
{
    const auto *impl = rtGeoprocessingMultiValueImpl();
    return static_cast<QmlEnums::GeoprocessingParameterType>(
        impl ? impl->valueParameterType() : QGVImpl::GeoprocessingType::Unknown);
}

void QmlGeoprocessingMultiValue::setValueParameterType(QmlEnums::GeoprocessingParameterType type)
{
    auto *impl = rtGeoprocessingMultiValueImpl();
    if (!impl || impl->valueParameterType() == int(type))
        return;
    impl->setValueParameterType(int(type));
    emit valueParameterTypeChanged();
}

QQmlListProperty<QObject> QmlGeoprocessingMultiValue::multiValueObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeoprocessingMultiValue::appendMultiValueObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeoprocessingMultiValue::appendMultiValueObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *owner = qobject_cast<QmlGeoprocessingMultiValue *>(list->object);
    if (!owner || !child)
        return;
    if (qobject_cast<QmlGeoprocessingParameter *>(child)) {
        QVariantList values = owner->values().toList();
        values.append(QVariant::fromValue<QObject *>(child));
        owner->setValues(values);
    }
    QmlObject::objectAppend(list, child);
}
