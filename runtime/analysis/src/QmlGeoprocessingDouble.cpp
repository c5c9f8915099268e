/*
 * Lets QML read and set a floating-point parameter that is stored in the core implementation.
 */
#include "QmlGeoprocessingDouble.h"

#include "GeoprocessingParameterImpl.h"

QmlGeoprocessingDouble::QmlGeoprocessingDouble(QObject *parent)
    : QmlGeoprocessingParameter(std::make_shared<QGVImpl::GeoprocessingDoubleImpl>(), parent)
{ }

QmlGeoprocessingDouble::QmlGeoprocessingDouble(
    const std::shared_ptr<QGVImpl::GeoprocessingDoubleImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingDouble::~QmlGeoprocessingDouble() = default;

QGVImpl::GeoprocessingDoubleImpl *QmlGeoprocessingDouble::rtGeoprocessingDoubleImpl() const
{
    return implAs<QGVImpl::GeoprocessingDoubleImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingDoubleImpl> QmlGeoprocessingDouble::rtGeoprocessingDoubleImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingDoubleImpl>();
}

double QmlGeoprocessingDouble::value() const
{
    const auto *impl = rtGeoprocessingDoubleImpl();
    // Without an implementation the answer is 0.0, the same as for a stored zero.
    return impl ? impl->value() : double();
}

void QmlGeoprocessingDouble::setValue(double value)
{
    auto *impl = rtGeoprocessingDoubleImpl();
    // The comparison is exact: 1.0 after 1.0 is dropped, 1.0000001 is stored. NaN equals nothing,
    // not even itself, so setting NaN stores and signals each time.
    if (!impl || !(!(this->value() == value)))
        return;
    impl->setValue(value);
    emit valueChanged();
}
