/*
 * Lets QML set up, load and read a WMS service by forwarding to a shared WmsServiceImpl. Callers
 * set the url and credential first, then call load; loadStatus and loadError tell the outcome, and
 * serviceInfo and version are announced again through emitLoadablePropertiesChanged. Setters write
 * to the impl and then emit their signal, without comparing against the old value. Methods
 * tolerate a null impl by doing nothing to it or returning a fallback.
 */
#include "QmlWmsService.h"

#include "ErrorImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlUtility.h"
#include "QmlWmsServiceInfo.h"
#include "TerrikRuntimeLogging.h"
#include "WmsServiceImpl.h"
#include "WmsServiceInfoImpl.h"

// Delegates to the other constructor with a fresh impl, so services made in QML and wrappers of
// existing impls get their signals connected in one place.
QmlWmsService::QmlWmsService(QObject *parent)
    : QmlWmsService(std::make_shared<QGVImpl::WmsServiceImpl>(), parent)
{ }

QmlWmsService::QmlWmsService(const std::shared_ptr<QGVImpl::WmsServiceImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // The helper needs a real impl to connect to, so a null one skips this step; connectSignals
    // runs either way.
    if (m_impl)
        QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    QmlObject::connectSignals();
}

QmlWmsService::~QmlWmsService() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmsService::rtObjectImplSP() const
{
    return m_impl;
}

void QmlWmsService::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlWmsService::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlWmsService::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

const QGVImpl::RemoteResourceImpl *QmlWmsService::rtRemoteResourceImpl() const
{
    return m_impl.get();
}

QGVImpl::RemoteResourceImpl *QmlWmsService::rtRemoteResourceImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlWmsService::rtRemoteResourceImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlWmsService::rtRemoteResourceImplSP() const
{
    return m_impl;
}

void QmlWmsService::emitLoadablePropertiesChanged()
{
    // These two properties have values that loading can change, so bindings on them must be read
    // again.
    emit serviceInfoChanged();
    emit versionChanged();
}

QmlEnums::LoadStatus QmlWmsService::loadStatus() const
{
    // Converts by number, so both enums must keep the same values for the same states.
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

QUrl QmlWmsService::url() const
{
    return m_impl ? m_impl->url() : QUrl();
}

void QmlWmsService::setUrl(const QUrl &url)
{
    // Checked before the write and the signals, so a refused url leaves the impl untouched and
    // emits nothing.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SERVICE(), Q_FUNC_INFO,
            QStringLiteral("Cannot set url on WmsService after it's loaded")))
        return;
    if (m_impl)
        m_impl->setUrl(url);
    emit urlChanged();
    // version is announced along with url, so bindings read it again after the service address
    // changes.
    emit versionChanged();
}

QmlCredential *QmlWmsService::credential() const
{
    return QmlRemoteLayerSupport::credential(m_impl.get());
}

void QmlWmsService::setCredential(QmlCredential *credential)
{
    // Null is ignored without a signal, so a credential cannot be cleared through this setter.
    if (!credential)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SERVICE(), Q_FUNC_INFO,
            QStringLiteral("Cannot set credential on WmsService after it's loaded")))
        return;
    if (m_impl)
        m_impl->setCredential(credential->rtCredentialImplSP());
    emit credentialChanged();
}

QmlRequestConfiguration *QmlWmsService::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(m_impl.get());
}

void QmlWmsService::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    // No load check here, so it can be replaced at any time. Null is passed on as a null impl,
    // unlike in setCredential.
    if (m_impl)
        m_impl->setRequestConfiguration(
            requestConfiguration ? requestConfiguration->rtRequestConfigurationImplSP() : nullptr);
    emit requestConfigurationChanged();
}

QmlError *QmlWmsService::loadError() const
{
    return m_impl ? javaScriptOwned<QmlError>(m_impl->loadError()) : nullptr;
}

QmlWmsServiceInfo *QmlWmsService::serviceInfo() const
{
    return m_impl ? javaScriptOwned<QmlWmsServiceInfo>(m_impl->serviceInfo()) : nullptr;
}

QmlEnums::WmsVersion QmlWmsService::version() const
{
    // Without an impl this reports 1.3.0, since the fallback has to be a real version value.
    return m_impl ? static_cast<QmlEnums::WmsVersion>(m_impl->version())
                  : QmlEnums::WmsVersion::WmsVersionV130;
}

QVariantMap QmlWmsService::customParameters() const
{
    return m_impl ? QmlUtility::stringMapToVariantMap(m_impl->customParameters()) : QVariantMap();
}

void QmlWmsService::setCustomParameters(const QVariantMap &parameters)
{
    // The impl holds text pairs while QML works with variants, so the map is converted on the way
    // in and back again in customParameters.
    if (m_impl)
        m_impl->setCustomParameters(QmlUtility::variantMapToStringMap(parameters));
    emit customParametersChanged();
}
