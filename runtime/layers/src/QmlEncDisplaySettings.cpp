/*
 * Gives QML the way from the chart display settings to their three groups: mariner, text group
 * visibility and viewing group settings. Each getter asks the core for its sub-object and passes
 * it to the matching wrap function, so nothing is stored here beyond the core pointer.
 */
#include "QmlEncDisplaySettings.h"

#include "EncDisplaySettingsImpl.h"
#include "EncMarinerSettingsImpl.h"
#include "EncTextGroupVisibilitySettingsImpl.h"
#include "EncViewingGroupSettingsImpl.h"
#include "QmlEncMarinerSettings.h"
#include "QmlEncTextGroupVisibilitySettings.h"
#include "QmlEncViewingGroupSettings.h"

QmlEncDisplaySettings::QmlEncDisplaySettings(
    const std::shared_ptr<QGVImpl::EncDisplaySettingsImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Must happen on construction, since the core object's link back to its wrapper is what later
    // lookups go by.
    if (m_impl)
        m_impl->setOuter(this);
}

QmlEncDisplaySettings::~QmlEncDisplaySettings() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEncDisplaySettings::rtObjectImplSP() const
{
    return m_impl;
}

QmlEncDisplaySettings *QmlEncDisplaySettings::wrap(
    const std::shared_ptr<QGVImpl::EncDisplaySettingsImpl> &impl)
{
    return wrapperFor<QmlEncDisplaySettings>(impl);
}

QmlEncMarinerSettings *QmlEncDisplaySettings::marinerSettings() const
{
    // The wrapper is looked up on every read rather than kept in a member, so this object does not
    // prolong the life of the sub-wrapper.
    return m_impl ? QmlEncMarinerSettings::wrap(m_impl->marinerSettings()) : nullptr;
}

QmlEncTextGroupVisibilitySettings *QmlEncDisplaySettings::textGroupVisibilitySettings() const
{
    return m_impl ? QmlEncTextGroupVisibilitySettings::wrap(m_impl->textGroupVisibilitySettings()) : nullptr;
}

QmlEncViewingGroupSettings *QmlEncDisplaySettings::viewingGroupSettings() const
{
    return m_impl ? QmlEncViewingGroupSettings::wrap(m_impl->viewingGroupSettings()) : nullptr;
}
