/*
 * Wraps a list of geoprocessing parameters for QML. The list lives in the core object: writing
 * turns wrappers into their core objects, and reading makes new wrappers through the parameter
 * factory. Children declared in QML arrive one at a time in appendMultiValueObject(), which adds
 * the parameters among them to the values.
 */
#include "QmlGeoprocessingMultiValue.h"

#include "GeoprocessingParameterImpl.h"
#include "QmlGeoprocessingParameterFactory.h"
#include "QmlUtility.h"

#include <QQmlEngine>

// An explicit specialization has to come before any use that would instantiate the template, so it
// must stay above setValues(). The wrapper must not be null.
template<>
std::shared_ptr<QGVImpl::GeoprocessingParameterImpl>
toTypeImplSP<QGVImpl::GeoprocessingParameterImpl, QmlGeoprocessingParameter>(
    QmlGeoprocessingParameter *wrapper)
{
    return wrapper->rtGeoprocessingParameterImplSP();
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

void QmlGeoprocessingMultiValue::setValues(const QVariant &values)
{
    if (auto *impl = rtGeoprocessingMultiValueImpl())
        impl->setValues(
            QmlUtility::toImplList<QGVImpl::GeoprocessingParameterImpl, QmlGeoprocessingParameter>(values));
    // Emitted on every call, even for an equal list, as nothing is compared.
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
    // Only append differs from the generic object list. It needs no data pointer, since it finds
    // its owner through list->object.
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeoprocessingMultiValue::appendMultiValueObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeoprocessingMultiValue::appendMultiValueObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *owner = qobject_cast<QmlGeoprocessingMultiValue *>(list->object);
    if (!owner || !child)
        return;
    if (qobject_cast<QmlGeoprocessingParameter *>(child)) {
        // The whole list is read, extended and written back. The wrappers read here are new but
        // share the stored core objects, so the write puts the same objects back: with two values
        // stored, a third child gives three.
        QVariantList values = owner->values().toList();
        values.append(QVariant::fromValue<QObject *>(child));
        owner->setValues(values);
    }
    // Reached by children of other classes too, so they can be declared inside without becoming
    // values.
    QmlObject::objectAppend(list, child);
}
