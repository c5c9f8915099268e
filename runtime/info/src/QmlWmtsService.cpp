/*
 * Connects QML to a WMTS service: configure it, start loading, then read the status, error and
 * service info. Work and state belong to the shared impl, while this class guards the setters,
 * emits their signals and wraps results for the script engine. Url and credential go through a
 * load check before they are written; the request configuration does not. Without an impl, loading
 * calls do nothing and getters return fallbacks.
 */
#include "QmlWmtsService.h"

#include "ErrorImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlWmtsServiceInfo.h"
#include "TerrikRuntimeLogging.h"
#include "WmtsServiceImpl.h"
#include "WmtsServiceInfoImpl.h"

// Gives a service created from QML its own new impl, then follows the same path as wrapping an
// existing one.
QmlWmtsService::QmlWmtsService(QObject *parent)
    : QmlWmtsService(std::make_shared<QGVImpl::WmtsServiceImpl>(), parent)
{ }

QmlWmtsService::QmlWmtsService(const std::shared_ptr<QGVImpl::WmtsServiceImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Guarded because m_impl.get() may be null when a caller wraps a null pointer.
    if (m_impl)
        QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    QmlObject::connectSignals();
}

QmlWmtsService::~QmlWmtsService() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmtsService::rtObjectImplSP() const
{
    return m_impl;
}

void QmlWmtsService::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlWmtsService::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlWmtsService::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

const QGVImpl::RemoteResourceImpl *QmlWmtsService::rtRemoteResourceImpl() const
{
    // The conversion to the base type keeps null as null, so callers must be ready for a null
    // result.
    return m_impl.get();
}

QGVImpl::RemoteResourceImpl *QmlWmtsService::rtRemoteResourceImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlWmtsService::rtRemoteResourceImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlWmtsService::rtRemoteResourceImplSP() const
{
    return m_impl;
}

void QmlWmtsService::emitLoadablePropertiesChanged()
{
    // The service info is the value here that loading fills in, so QML is told to read it again.
    emit serviceInfoChanged();
}

QmlEnums::LoadStatus QmlWmtsService::loadStatus() const
{
    // The cast keeps the number and drops the type; a state added to one enum must get the same
    // number in the other.
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

QUrl QmlWmtsService::url() const
{
    return m_impl ? m_impl->url() : QUrl();
}

void QmlWmtsService::setUrl(const QUrl &url)
{
    // A refusal returns before the signal, so urlChanged is seen only for accepted writes. Setting
    // the same url again still emits it.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SERVICE(), Q_FUNC_INFO,
            QStringLiteral("Cannot set url on WmtsService after it's loaded")))
        return;
    if (m_impl)
        m_impl->setUrl(url);
    emit urlChanged();
}

QmlCredential *QmlWmtsService::credential() const
{
    return QmlRemoteLayerSupport::credential(m_impl.get());
}

void QmlWmtsService::setCredential(QmlCredential *credential)
{
    // Tested first because the credential is dereferenced below; a null argument leaves the
    // present credential in place.
    if (!credential)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SERVICE(), Q_FUNC_INFO,
            QStringLiteral("Cannot set credential on WmtsService after it's loaded")))
        return;
    // Passes a shared pointer, so the impl does not depend on how long the QML credential object
    // lives.
    if (m_impl)
        m_impl->setCredential(credential->rtCredentialImplSP());
    emit credentialChanged();
}

QmlRequestConfiguration *QmlWmtsService::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(m_impl.get());
}

void QmlWmtsService::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    if (m_impl)
        m_impl->setRequestConfiguration(
            requestConfiguration ? requestConfiguration->rtRequestConfigurationImplSP() : nullptr);
    emit requestConfigurationChanged();
}

QmlError *QmlWmtsService::loadError() const
{
    // Wraps the error the impl holds at this moment; an earlier wrapper does not turn into a newer
    // error.
    return m_impl ? javaScriptOwned<QmlError>(m_impl->loadError()) : nullptr;
}

QmlWmtsServiceInfo *QmlWmtsService::serviceInfo() const
{
    // Ownership goes to the script engine, so C++ callers should not delete the result or keep it
    // for long.
    return m_impl ? javaScriptOwned<QmlWmtsServiceInfo>(m_impl->serviceInfo()) : nullptr;
}
