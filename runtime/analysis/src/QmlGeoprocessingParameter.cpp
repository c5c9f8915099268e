#include "QmlGeoprocessingParameter.h"

#include "GeoprocessingParameterImpl.h"
#include "LinearUnitImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLinearUnit.h"

QmlGeoprocessingParameter::QmlGeoprocessingParameter(
    const std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingParameter::~QmlGeoprocessingParameter() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingParameter::rtObjectImplSP() const
{
    return m_impl;
}

const QGVImpl::GeoprocessingParameterImpl *QmlGeoprocessingParameter::rtGeoprocessingParameterImpl() const
{
    return m_impl.get();
}

QGVImpl::GeoprocessingParameterImpl *QmlGeoprocessingParameter::rtGeoprocessingParameterImpl()
{
    return m_impl.get();
}

QmlEnums::GeoprocessingParameterType QmlGeoprocessingParameter::parameterType() const
{
    const auto *impl = rtGeoprocessingParameterImpl();
    return static_cast<QmlEnums::GeoprocessingParameterType>(impl
            ? impl->parameterType()
            : int(QmlEnums::GeoprocessingParameterType::
                    GeoprocessingParameterTypeGeoprocessingUnknownParameter));
}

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
    return impl ? impl->value() : bool();
}

void QmlGeoprocessingBoolean::setValue(bool value)
{
    auto *impl = rtGeoprocessingBooleanImpl();
    if (!impl || !(this->value() != value))
        return;
    impl->setValue(value);
    emit valueChanged();
}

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
    return impl ? impl->value() : QDateTime();
}

void QmlGeoprocessingDate::setValue(const QDateTime &value)
{
    auto *impl = rtGeoprocessingDateImpl();
    if (!impl || !(!(this->value() == value)))
        return;
    impl->setValue(value);
    emit valueChanged();
}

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
    return impl ? impl->value() : double();
}

void QmlGeoprocessingDouble::setValue(double value)
{
    auto *impl = rtGeoprocessingDoubleImpl();
    if (!impl || !(!(this->value() == value)))
        return;
    impl->setValue(value);
    emit valueChanged();
}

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
    return impl ? impl->value() : qint32();
}

void QmlGeoprocessingLong::setValue(qint32 value)
{
    auto *impl = rtGeoprocessingLongImpl();
    if (!impl || !(this->value() != value))
        return;
    impl->setValue(value);
    emit valueChanged();
}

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
    if (!impl || !(this->value() != value))
        return;
    impl->setValue(value);
    emit valueChanged();
}

QmlGeoprocessingLinearUnit::QmlGeoprocessingLinearUnit(QObject *parent)
    : QmlGeoprocessingParameter(std::make_shared<QGVImpl::GeoprocessingLinearUnitImpl>(), parent)
{ }

QmlGeoprocessingLinearUnit::QmlGeoprocessingLinearUnit(
    const std::shared_ptr<QGVImpl::GeoprocessingLinearUnitImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingLinearUnit::~QmlGeoprocessingLinearUnit() = default;

QGVImpl::GeoprocessingLinearUnitImpl *QmlGeoprocessingLinearUnit::rtGeoprocessingLinearUnitImpl() const
{
    return implAs<QGVImpl::GeoprocessingLinearUnitImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingLinearUnitImpl>
QmlGeoprocessingLinearUnit::rtGeoprocessingLinearUnitImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingLinearUnitImpl>();
}

double QmlGeoprocessingLinearUnit::distance() const
{
    const auto *impl = rtGeoprocessingLinearUnitImpl();
    return impl ? impl->distance() : 0.0;
}

void QmlGeoprocessingLinearUnit::setDistance(double distance)
{
    auto *impl = rtGeoprocessingLinearUnitImpl();
    // Not equal: a NaN always counts as a change.
    if (!impl || impl->distance() == distance)
        return;
    impl->setDistance(distance);
    emit distanceChanged();
}

QmlEnums::GeoprocessingLinearUnits QmlGeoprocessingLinearUnit::unit() const
{
    const auto *impl = rtGeoprocessingLinearUnitImpl();
    return static_cast<QmlEnums::GeoprocessingLinearUnits>(impl ? impl->unit() : -1);
}

void QmlGeoprocessingLinearUnit::setUnit(QmlEnums::GeoprocessingLinearUnits unit)
{
    auto *impl = rtGeoprocessingLinearUnitImpl();
    if (!impl || impl->unit() == int(unit))
        return;
    impl->setUnit(int(unit));
    emit unitChanged();
}

QmlLinearUnit *QmlGeoprocessingLinearUnit::linearUnit() const
{
    const auto *impl = rtGeoprocessingLinearUnitImpl();
    return impl ? javaScriptOwned<QmlLinearUnit>(impl->linearUnit()) : nullptr;
}

void QmlGeoprocessingLinearUnit::setLinearUnit(QmlLinearUnit *linearUnit)
{
    if (!linearUnit)
        return;
    // A new core object: parameters that hold the former one keep it until their inputs are set again.
    setGeoprocessingParameterImpl(
        std::make_shared<QGVImpl::GeoprocessingLinearUnitImpl>(distance(), linearUnit->rtLinearUnitImplSP()));
    emit objectChanged();
    emit linearUnitChanged();
    emit distanceChanged();
    emit unitChanged();
}

QmlGeoprocessingUnknownParameter::QmlGeoprocessingUnknownParameter(
    const std::shared_ptr<QGVImpl::GeoprocessingUnknownParameterImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingUnknownParameter::~QmlGeoprocessingUnknownParameter() = default;

QGVImpl::GeoprocessingUnknownParameterImpl *
QmlGeoprocessingUnknownParameter::rtGeoprocessingUnknownParameterImpl() const
{
    return implAs<QGVImpl::GeoprocessingUnknownParameterImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingUnknownParameterImpl>
QmlGeoprocessingUnknownParameter::rtGeoprocessingUnknownParameterImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingUnknownParameterImpl>();
}
