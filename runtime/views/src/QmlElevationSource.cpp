/*
 * Exposes a core elevation source to QML by forwarding calls to it and turning its load signals
 * into property notifications. The constructor registers the wrapper on the core object and
 * connects to it. Property reads go to the core each time, as no value is cached here, so the
 * signals are what keeps bindings current.
 */
#include "QmlElevationSource.h"

#include "ElevationSourceImpl.h"
#include "ErrorImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "TerrikRuntimeLogging.h"

QmlElevationSource::QmlElevationSource(
    const std::shared_ptr<QGVImpl::ElevationSourceImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // The core source must not be null: the constructor and the forwarding methods use it
    // unchecked.
    m_impl->setOuter(this);
    connect(m_impl.get(), &QGVImpl::LoadableImpl::doneLoading, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            // The error is announced first and only on failure; name and enabled are announced
            // after either outcome.
            if (error)
                emit loadErrorChanged();
            emitLoadablePropertiesChanged();
        });
    connect(m_impl.get(), &QGVImpl::LoadableImpl::loadStatusChanged, this,
        &QmlElevationSource::loadStatusChanged);
    connectSignals();
}

QmlElevationSource::~QmlElevationSource() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlElevationSource::rtObjectImplSP() const
{
    return m_impl;
}

void QmlElevationSource::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlElevationSource::load()
{
    m_impl->load();
}

void QmlElevationSource::retryLoad()
{
    m_impl->retryLoad();
}

void QmlElevationSource::emitLoadablePropertiesChanged()
{
    emit nameChanged();
    emit enabledChanged();
}

QmlEnums::LoadStatus QmlElevationSource::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

bool QmlElevationSource::enabled() const
{
    return m_impl->enabled();
}

void QmlElevationSource::setEnabled(bool enabled)
{
    // Writing the present value does nothing, so a binding that writes back what it read raises no
    // further signal.
    if (enabled == m_impl->enabled())
        return;
    m_impl->setEnabled(enabled);
    emit enabledChanged();
}

QString QmlElevationSource::name() const
{
    return m_impl->name();
}

void QmlElevationSource::setName(const QString &name)
{
    if (name == m_impl->name())
        return;
    m_impl->setName(name);
    emit nameChanged();
}

QmlEnums::ElevationSourceType QmlElevationSource::elevationSourceType() const
{
    return static_cast<QmlEnums::ElevationSourceType>(m_impl->elevationSourceType());
}

QmlError *QmlElevationSource::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

// Meant for the setters of derived kinds: on true the setter has to return without touching the
// core source.
bool QmlElevationSource::refuseWhenLoaded(const char *function, const QString &message)
{
    return QmlLoadableHelper::refuseWhenLoaded(this, QML_MAP(), function, message);
}
