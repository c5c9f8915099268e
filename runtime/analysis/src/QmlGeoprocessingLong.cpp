/*
 * Wraps a 32-bit integer geoprocessing parameter for QML, reading and writing the value in the
 * core object that the base class holds.
 */
#include "QmlGeoprocessingLong.h"

#include "GeoprocessingParameterImpl.h"

QmlGeoprocessingLong::QmlGeoprocessingLong(QObject *parent)
    : QmlGeoprocessingParameter(std::make_shared<QGVImpl::GeoprocessingLongImpl>(), parent)
{ }

QmlGeoprocessingLong::QmlGeoprocessingLong(
    const std::shared_ptr<QGVImpl::GeoprocessingLongImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingLong::~QmlGeoprocessingLong() = default;

QGVImpl::GeoprocessingLongImpl *QmlGeoprocessingLong::rtGeoprocessingLongImpl() const
{
    return implAs<QGVImpl::GeoprocessingLongImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingLongImpl> QmlGeoprocessingLong::rtGeoprocessingLongImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingLongImpl>();
}

qint32 QmlGeoprocessingLong::value() const
{
    const auto *impl = rtGeoprocessingLongImpl();
    // Reads 0 when the core object is missing or of another class.
    return impl ? impl->value() : qint32();
}

void QmlGeoprocessingLong::setValue(qint32 value)
{
    auto *impl = rtGeoprocessingLongImpl();
    // With 7 stored, setValue(7) stops here without a signal, while setValue(8) stores 8 and emits
    // one.
    if (!impl || !(this->value() != value))
        return;
    impl->setValue(value);
    emit valueChanged();
}
