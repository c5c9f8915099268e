/*
 * Lets QML read and set a true-or-false geoprocessing parameter. The value lives in the core
 * implementation held by the base class, so no copy is kept here that could go stale.
 */
#include "QmlGeoprocessingBoolean.h"

#include "GeoprocessingParameterImpl.h"

QmlGeoprocessingBoolean::QmlGeoprocessingBoolean(QObject *parent)
    : QmlGeoprocessingParameter(std::make_shared<QGVImpl::GeoprocessingBooleanImpl>(), parent)
{ }

QmlGeoprocessingBoolean::QmlGeoprocessingBoolean(
    const std::shared_ptr<QGVImpl::GeoprocessingBooleanImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingBoolean::~QmlGeoprocessingBoolean() = default;

QGVImpl::GeoprocessingBooleanImpl *QmlGeoprocessingBoolean::rtGeoprocessingBooleanImpl() const
{
    return implAs<QGVImpl::GeoprocessingBooleanImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingBooleanImpl>
QmlGeoprocessingBoolean::rtGeoprocessingBooleanImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingBooleanImpl>();
}

bool QmlGeoprocessingBoolean::value() const
{
    const auto *impl = rtGeoprocessingBooleanImpl();
    // Without an implementation the answer is bool(), which is false.
    return impl ? impl->value() : bool();
}

void QmlGeoprocessingBoolean::setValue(bool value)
{
    auto *impl = rtGeoprocessingBooleanImpl();
    // With true stored, setValue(true) neither writes nor signals, which keeps bindings that feed
    // each other from looping.
    if (!impl || !(this->value() != value))
        return;
    impl->setValue(value);
    emit valueChanged();
}
