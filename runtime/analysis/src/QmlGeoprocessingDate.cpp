/*
 * Lets QML read and set a date and time parameter, with the value kept in the core implementation
 * alone.
 */
#include "QmlGeoprocessingDate.h"

#include "GeoprocessingParameterImpl.h"

QmlGeoprocessingDate::QmlGeoprocessingDate(QObject *parent)
    : QmlGeoprocessingParameter(std::make_shared<QGVImpl::GeoprocessingDateImpl>(), parent)
{ }

QmlGeoprocessingDate::QmlGeoprocessingDate(
    const std::shared_ptr<QGVImpl::GeoprocessingDateImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingDate::~QmlGeoprocessingDate() = default;

QGVImpl::GeoprocessingDateImpl *QmlGeoprocessingDate::rtGeoprocessingDateImpl() const
{
    return implAs<QGVImpl::GeoprocessingDateImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingDateImpl> QmlGeoprocessingDate::rtGeoprocessingDateImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingDateImpl>();
}

QDateTime QmlGeoprocessingDate::value() const
{
    const auto *impl = rtGeoprocessingDateImpl();
    // Without an implementation this is a null QDateTime, for which isValid() is false.
    return impl ? impl->value() : QDateTime();
}

void QmlGeoprocessingDate::setValue(const QDateTime &value)
{
    auto *impl = rtGeoprocessingDateImpl();
    // QDateTime compares moments, not their spelling: with 12:00 UTC stored, 14:00 at UTC+2 is
    // equal, so it is neither written nor signalled.
    if (!impl || !(!(this->value() == value)))
        return;
    impl->setValue(value);
    emit valueChanged();
}
