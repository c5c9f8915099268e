/*
 * Serves the time settings of a service to QML from a shared impl. Numbers and the flag pass
 * straight through, enums are converted by their int value, and the reference, extent and interval
 * come back through javaScriptOwned as wrapper objects. Those wrappers are not stored here, so
 * their getters can be const.
 */
#include "QmlServiceTimeInfo.h"

#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"
#include "QmlTimeExtent.h"
#include "QmlTimeReference.h"
#include "QmlTimeValue.h"
#include "ServiceTimeInfoImpl.h"
#include "TimeExtentImpl.h"
#include "TimeReferenceImpl.h"
#include "TimeValueImpl.h"

QmlServiceTimeInfo::QmlServiceTimeInfo(
    const std::shared_ptr<QGVImpl::ServiceTimeInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlServiceTimeInfo::~QmlServiceTimeInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlServiceTimeInfo::rtObjectImplSP() const
{
    return m_impl;
}

int QmlServiceTimeInfo::defaultTimeInterval() const
{
    return m_impl->defaultTimeInterval();
}

int QmlServiceTimeInfo::defaultTimeWindow() const
{
    return m_impl->defaultTimeWindow();
}

bool QmlServiceTimeInfo::hasLiveData() const
{
    return m_impl->hasLiveData();
}

QmlEnums::TimeUnit QmlServiceTimeInfo::defaultTimeIntervalUnit() const
{
    // QmlEnums::TimeUnit must number its units as the impl's enum does, as nothing checks the
    // value.
    return static_cast<QmlEnums::TimeUnit>(static_cast<int>(m_impl->defaultTimeIntervalUnit()));
}

QmlEnums::TimeRelation QmlServiceTimeInfo::timeRelation() const
{
    return static_cast<QmlEnums::TimeRelation>(static_cast<int>(m_impl->timeRelation()));
}

QmlTimeReference *QmlServiceTimeInfo::timeReference() const
{
    // No pointer to the result is kept here, so C++ callers must not assume that this object keeps
    // it alive.
    return javaScriptOwned<QmlTimeReference>(m_impl->timeReference());
}

QmlTimeExtent *QmlServiceTimeInfo::timeExtent() const
{
    return javaScriptOwned<QmlTimeExtent>(m_impl->timeExtent());
}

QmlTimeValue *QmlServiceTimeInfo::defaultInterval() const
{
    return javaScriptOwned<QmlTimeValue>(m_impl->defaultInterval());
}
