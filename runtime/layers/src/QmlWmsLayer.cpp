/*
 * Wraps a core WMS layer for QML, both as a remote resource and as a time-aware layer. Property
 * reads and writes go to the core object; the layer infos and sublayers are also held here as
 * lists, because a QML list property needs storage that outlives the call. Most settings that
 * shape the request to the service are refused after loading, whereas custom parameters, the
 * request configuration and the refresh interval stay changeable. When loading reports new
 * properties, one method announces them together so that bindings read them again.
 */
#include "QmlWmsLayer.h"

#include "QmlCredential.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikItem.h"
#include "QmlTimeExtent.h"
#include "QmlTimeValue.h"
#include "QmlUtility.h"
#include "QmlWmsLayerInfo.h"
#include "QmlWmsSublayer.h"
#include "TerrikRuntimeLogging.h"
#include "WmsLayerImpl.h"
#include "WmsLayerInfoImpl.h"

QmlWmsLayer::QmlWmsLayer(QObject *parent)
    : QmlWmsLayer(std::make_shared<QGVImpl::WmsLayerImpl>(), parent)
{ }

// The base constructor must have stored the impl before the time signals are connected, since
// rtWmsLayerImpl() reads it from there. The impl has to be a WmsLayerImpl, as the casts below are
// unchecked.
QmlWmsLayer::QmlWmsLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlImageAdjustmentLayer(impl, parent)
{
    QmlTimeAwareProperties::connectSignals(this, rtWmsLayerImpl());
}

QmlWmsLayer::~QmlWmsLayer() = default;

QGVImpl::WmsLayerImpl *QmlWmsLayer::rtWmsLayerImpl()
{
    return static_cast<QGVImpl::WmsLayerImpl *>(rtLayerImpl());
}

const QGVImpl::WmsLayerImpl *QmlWmsLayer::rtWmsLayerImpl() const
{
    return static_cast<const QGVImpl::WmsLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::WmsLayerImpl> QmlWmsLayer::rtWmsLayerImplSP()
{
    return std::static_pointer_cast<QGVImpl::WmsLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::WmsLayerImpl> QmlWmsLayer::rtWmsLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::WmsLayerImpl>(rtLayerImplSP());
}

QGVImpl::TimeAwareImpl *QmlWmsLayer::rtTimeAwareImpl() const
{
    // The method is const but its result is mutable, so the const added by the const accessor is
    // removed again. The conversion to the time-aware base happens on return.
    return const_cast<QGVImpl::WmsLayerImpl *>(rtWmsLayerImpl());
}

const QGVImpl::RemoteResourceImpl *QmlWmsLayer::rtRemoteResourceImpl() const
{
    // The implicit conversion to the base class needs the full definition of WmsLayerImpl, which
    // is why these overrides are defined here and not in the header.
    return rtWmsLayerImpl();
}

QGVImpl::RemoteResourceImpl *QmlWmsLayer::rtRemoteResourceImpl()
{
    return rtWmsLayerImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlWmsLayer::rtRemoteResourceImplSP()
{
    return rtWmsLayerImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlWmsLayer::rtRemoteResourceImplSP() const
{
    return rtWmsLayerImplSP();
}

QUrl QmlWmsLayer::url() const
{
    return QmlRemoteLayerSupport::url(rtRemoteResourceImpl());
}

void QmlWmsLayer::setUrl(const QUrl &url)
{
    if (refuseWhenLoaded("void QmlWmsLayer::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on WmsLayer after it's loaded")))
        return;
    // Both signals depend on the helper returning true. The version is announced along with the
    // URL, so that bindings read it again for the new address.
    if (QmlRemoteLayerSupport::setUrl(rtRemoteResourceImpl(), url)) {
        emit urlChanged();
        emit versionChanged();
    }
}

QmlCredential *QmlWmsLayer::credential() const
{
    return QmlRemoteResource::credentialOf(rtRemoteResourceImpl());
}

void QmlWmsLayer::setCredential(QmlCredential *credential)
{
    if (refuseWhenLoaded("virtual void QmlWmsLayer::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set credential on WmsLayer after it's loaded")))
        return;
    // Not compared with the current credential, so each accepted call emits, even for the same
    // object.
    QmlRemoteLayerSupport::setCredential(rtRemoteResourceImpl(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlWmsLayer::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

// Unlike the credential, this may be replaced after loading, and it emits on each call.
void QmlWmsLayer::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

void QmlWmsLayer::emitLoadablePropertiesChanged()
{
    // Names QmlLayer directly, so this is the version that runs, whatever the classes in between
    // define.
    QmlLayer::emitLoadablePropertiesChanged();
    emit preferredImageFormatChanged();
    emit layerNamesChanged();
    emit layerInfosChanged();
    // A binding that reads the list again makes sublayers() fill its copy from the core if that
    // copy was still empty.
    emit sublayersChanged();
    emit versionChanged();
    emitTimePropertiesChanged();
}

QmlEnums::MapServiceImageFormat QmlWmsLayer::preferredImageFormat() const
{
    const auto *impl = rtWmsLayerImpl();
    // The cast keeps the number, so the QML enum and the core enum must stay numbered alike.
    return impl ? static_cast<QmlEnums::MapServiceImageFormat>(impl->preferredImageFormat())
                : QmlEnums::MapServiceImageFormat::MapServiceImageFormatUnknown;
}

void QmlWmsLayer::setPreferredImageFormat(QmlEnums::MapServiceImageFormat format)
{
    if (refuseWhenLoaded("void QmlWmsLayer::setPreferredImageFormat(QmlEnums::MapServiceImageFormat)",
            QStringLiteral("Cannot set preferredImageFormat on WmsLayer after it's loaded")))
        return;
    auto *impl = rtWmsLayerImpl();
    // Compared as QML enum values through the getter, which spares a second cast.
    if (!impl || preferredImageFormat() == format)
        return;
    impl->setPreferredImageFormat(static_cast<Qelvo::TerrikRuntime::MapServiceImageFormat>(format));
    emit preferredImageFormatChanged();
}

QStringList QmlWmsLayer::layerNames() const
{
    const auto *impl = rtWmsLayerImpl();
    return impl ? impl->layerNames() : QStringList();
}

void QmlWmsLayer::setlayerNames(const QStringList &names)
{
    if (refuseWhenLoaded("void QmlWmsLayer::setlayerNames(const QStringList&)",
            QStringLiteral("Cannot set layerNames on WmsLayer after it's loaded")))
        return;
    auto *impl = rtWmsLayerImpl();
    // Order counts in this comparison, so the same names in another order are written and
    // announced.
    if (!impl || impl->layerNames() == names)
        return;
    impl->setLayerNames(names);
    emit layerNamesChanged();
}

QQmlListProperty<QmlWmsLayerInfo> QmlWmsLayer::layerInfos()
{
    // The copy is taken from the core while it is empty; once it holds entries they are kept, and
    // changes go through listAppend and listClear.
    if (m_layerInfos.isEmpty()) {
        if (const auto *impl = rtWmsLayerImpl())
            m_layerInfos = impl->layerInfos();
    }
    // Count and access work on the list behind the data pointer, while append and clear are this
    // class's own, because they must also update the core. The pointer refers to a member, so the
    // property is valid only as long as the layer lives.
    return QQmlListProperty<QmlWmsLayerInfo>(this, &m_layerInfos, &QmlWmsLayer::listAppend,
        &QmlWmsLayerInfo::listCount, &QmlWmsLayerInfo::listAt, &QmlWmsLayer::listClear);
}

void QmlWmsLayer::listAppend(QQmlListProperty<QmlWmsLayerInfo> *list, QmlWmsLayerInfo *info)
{
    auto *layer = qobject_cast<QmlWmsLayer *>(list->object);
    if (!layer || !info)
        return;
    // Added to the local copy first, then to the core's list, so a count taken by a slot of the
    // signal below already includes the new entry.
    layer->m_layerInfos.append(info->rtWmsLayerInfoImplSP());
    if (auto *impl = layer->rtWmsLayerImpl()) {
        // The core takes a whole list, so it is read, extended by one and written back: with two
        // infos there, three are set.
        auto infos = impl->layerInfos();
        infos.append(info->rtWmsLayerInfoImplSP());
        impl->setLayerInfos(infos);
    }
    emit layer->layerInfosChanged();
}

void QmlWmsLayer::listClear(QQmlListProperty<QmlWmsLayerInfo> *list)
{
    auto *layer = qobject_cast<QmlWmsLayer *>(list->object);
    if (!layer)
        return;
    // Both copies are emptied; if the core kept its entries, the next read of layerInfos() would
    // bring them back.
    layer->m_layerInfos.clear();
    if (auto *impl = layer->rtWmsLayerImpl())
        impl->setLayerInfos({});
    emit layer->layerInfosChanged();
}

QQmlListProperty<QmlWmsSublayer> QmlWmsLayer::sublayers()
{
    if (m_sublayers.isEmpty()) {
        if (const auto *impl = rtWmsLayerImpl())
            m_sublayers = impl->sublayers();
    }
    // Made without append and clear functions, so QML can read this list but not change it.
    return QQmlListProperty<QmlWmsSublayer>(
        this, &m_sublayers, &QmlWmsSublayer::listCount, &QmlWmsSublayer::listAt);
}

void QmlWmsLayer::setItem(QmlTerrikItem *item)
{
    // Null is ignored: it neither clears the current item nor emits.
    if (!item)
        return;
    if (refuseWhenLoaded("void QmlWmsLayer::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set item on WmsLayer after it's loaded")))
        return;
    // The core is updated and the signal emitted inside the callback, so their timing is up to
    // followItem.
    QmlRemoteLayerSupport::followItem(m_itemConnection, this, item, [this, item] {
        if (auto *impl = rtWmsLayerImpl())
            impl->setItem(item->rtTerrikItemImplSP());
        emit itemChanged();
    });
}

QmlEnums::WmsVersion QmlWmsLayer::version() const
{
    const auto *impl = rtWmsLayerImpl();
    // Without a core object the version reads as V130.
    return impl ? static_cast<QmlEnums::WmsVersion>(impl->version()) : QmlEnums::WmsVersion::WmsVersionV130;
}

QVariantMap QmlWmsLayer::customParameters() const
{
    const auto *impl = rtWmsLayerImpl();
    return impl ? QmlUtility::stringMapToVariantMap(impl->customParameters()) : QVariantMap();
}

void QmlWmsLayer::setCustomParameters(const QVariantMap &parameters)
{
    // Neither refused after loading nor compared, so every call emits.
    if (auto *impl = rtWmsLayerImpl())
        impl->setCustomParameters(QmlUtility::variantMapToStringMap(parameters));
    emit customParametersChanged();
}

quint32 QmlWmsLayer::refreshInterval() const
{
    const auto *impl = rtWmsLayerImpl();
    // A core count of 4294967297 reads as 1, because the upper bits are dropped.
    return impl ? static_cast<quint32>(impl->refreshInterval()) : 0;
}

void QmlWmsLayer::setRefreshInterval(quint32 interval)
{
    auto *impl = rtWmsLayerImpl();
    if (!impl || refreshInterval() == interval)
        return;
    impl->setRefreshInterval(interval);
    emit refreshIntervalChanged();
}

QQmlListProperty<QObject> QmlWmsLayer::objects()
{
    // No data pointer is passed; objectAppend finds the layer through the list's object instead.
    return QQmlListProperty<QObject>(this, nullptr, &QmlWmsLayer::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlWmsLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlWmsLayer *>(list->object);
    if (!layer || !object)
        return;
    // Objects declared inside the layer in QML are sorted by type and passed to the matching
    // setter, as if assigned to the property.
    if (auto *credential = qobject_cast<QmlCredential *>(object))
        layer->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        layer->setRequestConfiguration(configuration);
    else if (auto *item = qobject_cast<QmlTerrikItem *>(object))
        layer->setItem(item);
    // Runs for every object, matched or not, so one whose setter refused it still joins the list.
    QmlObject::objectAppend(list, object);
}
