/*
 * Holds a duration and its unit, which QML sets while the object is being created. The setters
 * store values silently, and componentComplete() then announces those that differ from 0 and
 * unknown. Later writes are ignored, and without an implementation the reads give those same two
 * values.
 */
#include "QmlTimeValue.h"

#include "TimeValueImpl.h"

#include <cmath>

QmlTimeValue::QmlTimeValue(QObject *parent)
    : QmlObject(parent)
    , m_timeValue(std::make_shared<QGVImpl::TimeValueImpl>())
{ }

QmlTimeValue::QmlTimeValue(const std::shared_ptr<QGVImpl::TimeValueImpl> &timeValue, QObject *parent)
    : QmlObject(parent)
    , m_timeValue(timeValue)
{ }

QmlTimeValue::~QmlTimeValue() = default;

void QmlTimeValue::componentComplete()
{
    // The base class goes first, so handlers of the signals below run after its part of
    // completion.
    QmlObject::componentComplete();
    // What the declaration set is announced once, now that it is fixed.
    if (duration() != 0.0)
        emit durationChanged();
    if (unit() != QmlEnums::TimeUnit::TimeUnitUnknown)
        emit unitChanged();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlTimeValue::rtObjectImplSP() const
{
    return m_timeValue;
}

double QmlTimeValue::duration() const
{
    return m_timeValue ? m_timeValue->duration() : 0.0;
}

void QmlTimeValue::setDuration(double duration)
{
    if (!isInstantiating() || !m_timeValue)
        return;
    const double current = m_timeValue->duration();
    // A NaN on either side counts as a change and is stored; 5 over 5 is skipped.
    if (std::isnan(current) || std::isnan(duration) || current != duration)
        m_timeValue->setDuration(duration);
}

QmlEnums::TimeUnit QmlTimeValue::unit() const
{
    return m_timeValue ? static_cast<QmlEnums::TimeUnit>(m_timeValue->unit())
                       : QmlEnums::TimeUnit::TimeUnitUnknown;
}

void QmlTimeValue::setUnit(QmlEnums::TimeUnit unit)
{
    if (!isInstantiating() || !m_timeValue || this->unit() == unit)
        return;
    m_timeValue->setUnit(static_cast<Qelvo::TerrikRuntime::TimeUnit>(unit));
}
