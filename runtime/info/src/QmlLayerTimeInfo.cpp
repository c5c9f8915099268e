/*
 * Translates a layer's time settings into forms QML can hold. Field names and the live-data flag
 * pass through as they are, the interval length becomes text and the unit is converted by number.
 * The time reference, extent and interval value are wrapped in objects that belong to JavaScript,
 * so this class keeps no pointer to them.
 */
#include "QmlLayerTimeInfo.h"

#include "LayerTimeInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"
#include "QmlTimeExtent.h"
#include "QmlTimeReference.h"
#include "QmlTimeValue.h"
#include "TimeExtentImpl.h"
#include "TimeReferenceImpl.h"
#include "TimeValueImpl.h"

QmlLayerTimeInfo::QmlLayerTimeInfo(const std::shared_ptr<QGVImpl::LayerTimeInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlLayerTimeInfo::~QmlLayerTimeInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLayerTimeInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlLayerTimeInfo::endTimeField() const
{
    return m_impl->endTimeField();
}

bool QmlLayerTimeInfo::hasLiveData() const
{
    return m_impl->hasLiveData();
}

QString QmlLayerTimeInfo::startTimeField() const
{
    return m_impl->startTimeField();
}

QString QmlLayerTimeInfo::timeInterval() const
{
    // An interval of 10 reads as "10"; the unit is not part of the text and comes from timeUnit().
    return QString::number(m_impl->timeInterval());
}

QmlTimeReference *QmlLayerTimeInfo::timeReference() const
{
    // The template argument names the wrapper class to make over the impl.
    return javaScriptOwned<QmlTimeReference>(m_impl->timeReference());
}

QmlEnums::TimeUnit QmlLayerTimeInfo::timeUnit() const
{
    return static_cast<QmlEnums::TimeUnit>(static_cast<int>(m_impl->timeUnit()));
}

QString QmlLayerTimeInfo::trackIdField() const
{
    return m_impl->trackIdField();
}

QmlTimeExtent *QmlLayerTimeInfo::timeExtent() const
{
    return javaScriptOwned<QmlTimeExtent>(m_impl->timeExtent());
}

QmlTimeValue *QmlLayerTimeInfo::interval() const
{
    return javaScriptOwned<QmlTimeValue>(m_impl->interval());
}
