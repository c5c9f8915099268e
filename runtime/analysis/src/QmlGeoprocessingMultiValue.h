#pragma once

#include "QmlGeoprocessingParameter.h"

#include <QVariant>

namespace QGVImpl {
class GeoprocessingMultiValueImpl;
} // namespace QGVImpl

// A list of values of one parameter type ("GeoprocessingMultiValue"). Parameter children declared inside
// it are appended to its values.
class QmlGeoprocessingMultiValue : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(QVariant values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QmlEnums::GeoprocessingParameterType valueParameterType READ valueParameterType WRITE
            setValueParameterType NOTIFY valueParameterTypeChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ multiValueObjects)

public:
    Q_INVOKABLE explicit QmlGeoprocessingMultiValue(QObject *parent = nullptr);
    QmlGeoprocessingMultiValue(
        const std::shared_ptr<QGVImpl::GeoprocessingMultiValueImpl> &impl, QObject *parent);
    ~QmlGeoprocessingMultiValue() override;

    QGVImpl::GeoprocessingMultiValueImpl *rtGeoprocessingMultiValueImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingMultiValueImpl> rtGeoprocessingMultiValueImplSP() const;

    // New wrappers on every read, in order (null for an element the factory cannot wrap).
    QVariant values() const;
    // Keeps the order and leaves out elements that are not geoprocessing parameters.
    void setValues(const QVariant &values);
    QmlEnums::GeoprocessingParameterType valueParameterType() const;
    void setValueParameterType(QmlEnums::GeoprocessingParameterType type);

    QQmlListProperty<QObject> multiValueObjects();

signals:
    void valuesChanged();
    void valueParameterTypeChanged();

private:
    static void appendMultiValueObject(QQmlListProperty<QObject> *list, QObject *child);
};
