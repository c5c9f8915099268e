/*
 * Wraps the two label switches of a ViewLabelPropertiesImpl for QML, reading from it and emitting
 * a signal only when a write changes a value.
 */
#include "QmlViewLabelProperties.h"

#include "ViewLabelPropertiesImpl.h"

// Delegates with a fresh implementation, so m_impl is set on this path too.
QmlViewLabelProperties::QmlViewLabelProperties(QObject *parent)
    : QmlViewLabelProperties(std::make_shared<QGVImpl::ViewLabelPropertiesImpl>(), parent)
{ }

QmlViewLabelProperties::QmlViewLabelProperties(
    const std::shared_ptr<QGVImpl::ViewLabelPropertiesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlViewLabelProperties::~QmlViewLabelProperties() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlViewLabelProperties::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlViewLabelProperties::animationEnabled() const
{
    return m_impl->isAnimationEnabled();
}

void QmlViewLabelProperties::setAnimationEnabled(bool enabled)
{
    // Writing true over true stops here. The signal comes from this setter, so a change made
    // directly on the implementation does not pass through it.
    if (enabled == m_impl->isAnimationEnabled())
        return;
    m_impl->setAnimationEnabled(enabled);
    emit animationEnabledChanged();
}

bool QmlViewLabelProperties::labelingEnabled() const
{
    return m_impl->isLabelingEnabled();
}

void QmlViewLabelProperties::setLabelingEnabled(bool enabled)
{
    if (enabled == m_impl->isLabelingEnabled())
        return;
    m_impl->setLabelingEnabled(enabled);
    emit labelingEnabledChanged();
}
