/*
 * Lets QML read and write the text of a string parameter. The base class keeps the core object,
 * and value and setValue reach it through the raw accessor, which they test for null before use.
 */
#include "QmlGeoprocessingString.h"

#include "GeoprocessingParameterImpl.h"

QmlGeoprocessingString::QmlGeoprocessingString(QObject *parent)
    : QmlGeoprocessingParameter(std::make_shared<QGVImpl::GeoprocessingStringImpl>(), parent)
{ }

QmlGeoprocessingString::QmlGeoprocessingString(
    const std::shared_ptr<QGVImpl::GeoprocessingStringImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingString::~QmlGeoprocessingString() = default;

QGVImpl::GeoprocessingStringImpl *QmlGeoprocessingString::rtGeoprocessingStringImpl() const
{
    return implAs<QGVImpl::GeoprocessingStringImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingStringImpl> QmlGeoprocessingString::rtGeoprocessingStringImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingStringImpl>();
}

QString QmlGeoprocessingString::value() const
{
    const auto *impl = rtGeoprocessingStringImpl();
    return impl ? impl->value() : QString();
}

void QmlGeoprocessingString::setValue(const QString &value)
{
    auto *impl = rtGeoprocessingStringImpl();
    // An equal text stops here without a signal, so a binding that writes back what it read cannot
    // loop.
    if (!impl || !(this->value() != value))
        return;
    impl->setValue(value);
    emit valueChanged();
}
