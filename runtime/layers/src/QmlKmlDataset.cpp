/*
 * Wraps a core KML dataset for QML: it sets up the source, starts and cancels loading, and hands
 * out the root nodes. Setters check the load state first where a value is locked, then write to
 * the core and emit their change signal. Root nodes are cached in m_roots and wrapped one by one
 * as QML indexes the list. Node refresh events take a separate path: connectNotify opens a relay
 * from the core for the first listener, and disconnectNotify schedules its removal.
 */
#include "QmlKmlDataset.h"

#include "ErrorImpl.h"
#include "KmlDatasetImpl.h"
#include "KmlNetworkLinkImpl.h"
#include "KmlNodeImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlKmlNetworkLink.h"
#include "QmlKmlNode.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TerrikRuntimeLogging.h"

#include <QMetaMethod>

// Delegates with a new core dataset, so a dataset declared in QML gets the same signal wiring as a
// wrapper of an existing one.
QmlKmlDataset::QmlKmlDataset(QObject *parent)
    : QmlKmlDataset(std::make_shared<QGVImpl::KmlDatasetImpl>(), parent)
{ }

QmlKmlDataset::QmlKmlDataset(const std::shared_ptr<QGVImpl::KmlDatasetImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Without a core dataset nothing is connected; the wrapper still works and answers with
    // default values such as an empty url.
    if (m_impl) {
        QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
        connect(m_impl.get(), &QGVImpl::KmlDatasetImpl::kmlNetworkLinkMessageReceived, this,
            [this](const std::shared_ptr<QGVImpl::KmlNetworkLinkImpl> &link, const QString &message) {
                // The factory returns the general node type, so the cast restores the class the
                // signal declares. Each message makes its own wrapper.
                emit kmlNetworkLinkMessageReceived(
                    qobject_cast<QmlKmlNetworkLink *>(QmlKmlNodeFactory::create(link)), message);
            });
    }
    QmlObject::connectSignals();
}

QmlKmlDataset::~QmlKmlDataset() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlKmlDataset::rtObjectImplSP() const
{
    return m_impl;
}

void QmlKmlDataset::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlKmlDataset::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlKmlDataset::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

void QmlKmlDataset::emitLoadablePropertiesChanged()
{
    // Makes QML bindings on rootNodes read again; rootNodes() then asks the core only if m_roots
    // is still empty.
    emit rootNodesChanged();
}

QmlEnums::LoadStatus QmlKmlDataset::loadStatus() const
{
    // The cast carries the number over as it is, so the QML enum must keep the same values as the
    // core enum.
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

const QGVImpl::RemoteResourceImpl *QmlKmlDataset::rtRemoteResourceImpl() const
{
    return m_impl.get();
}

QGVImpl::RemoteResourceImpl *QmlKmlDataset::rtRemoteResourceImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlKmlDataset::rtRemoteResourceImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlKmlDataset::rtRemoteResourceImplSP() const
{
    return m_impl;
}

QUrl QmlKmlDataset::url() const
{
    return m_impl ? m_impl->url() : QUrl();
}

void QmlKmlDataset::setUrl(const QUrl &url)
{
    // The load check precedes the comparison, so a locked dataset is refused even when the given
    // url equals the current one.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_LAYER(), "void QmlKmlDataset::setUrl(const QUrl&)",
            QStringLiteral("Cannot change the KML Dataset url after the dataset is loaded")))
        return;
    if (!m_impl || m_impl->url() == url)
        return;
    m_impl->setUrl(url);
    emit urlChanged();
}

QmlCredential *QmlKmlDataset::credential() const
{
    return QmlRemoteResource::credentialOf(m_impl.get());
}

void QmlKmlDataset::setCredential(QmlCredential *credential)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_LAYER(),
            "virtual void QmlKmlDataset::setCredential(QmlCredential*)",
            QStringLiteral("Cannot change credential after the dataset is loaded")))
        return;
    // A null credential is passed on as null and so replaces the earlier one. There is no equality
    // test: each accepted call emits credentialChanged, even for the same object.
    if (m_impl)
        m_impl->setCredential(credential ? credential->rtCredentialImplSP() : nullptr);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlKmlDataset::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(m_impl.get());
}

void QmlKmlDataset::setRequestConfiguration(QmlRequestConfiguration *configuration)
{
    if (m_impl)
        m_impl->setRequestConfiguration(
            configuration ? configuration->rtRequestConfigurationImplSP() : nullptr);
    emit requestConfigurationChanged();
}

QQmlListProperty<QmlKmlNode> QmlKmlDataset::rootNodes()
{
    // Emptiness is the cache test: an empty answer is asked for again on the next read, while a
    // list of, say, 2 nodes is kept for the life of the wrapper. The returned property points at
    // m_roots itself, so it must not be used after this dataset is gone.
    if (m_roots.isEmpty() && m_impl)
        m_roots = m_impl->rootNodes();
    return QQmlListProperty<QmlKmlNode>(this, &m_roots, &QmlKmlNode::listCount, &QmlKmlNode::listAt);
}

QmlError *QmlKmlDataset::loadError() const
{
    return m_impl ? javaScriptOwned<QmlError>(m_impl->loadError()) : nullptr;
}

QQmlListProperty<QObject> QmlKmlDataset::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlKmlDataset::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlKmlDataset::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    auto *dataset = qobject_cast<QmlKmlDataset *>(list->object);
    if (!dataset)
        return;
    // Children go through the ordinary setters, so a credential appended after loading is still
    // refused. Of two credentials accepted in turn, the later one stays.
    if (auto *credential = qobject_cast<QmlCredential *>(object))
        dataset->setCredential(credential);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        dataset->setRequestConfiguration(configuration);
    // Applied or not, the object is also passed to the base list.
    QmlObject::objectAppend(list, object);
}

void QmlKmlDataset::connectNotify(const QMetaMethod &signal)
{
    // The connection handle doubles as the flag that the relay exists. Without this test a second
    // listener would add a second relay, and each event would be emitted twice.
    if (m_refreshRelay || !m_impl
        || signal != QMetaMethod::fromSignal(&QmlKmlDataset::kmlNodeRefreshStatusChanged))
        return;
    m_refreshRelay = connect(m_impl.get(), &QGVImpl::KmlDatasetImpl::kmlNodeRefreshStatusChanged, this,
        [this](const std::shared_ptr<QGVImpl::KmlNodeImpl> &node,
            Qelvo::TerrikRuntime::KmlRefreshStatus status) {
            emit kmlNodeRefreshStatusChanged(
                QmlKmlNodeFactory::create(node), static_cast<QmlEnums::KmlRefreshStatus>(status));
        });
}

void QmlKmlDataset::disconnectNotify(const QMetaMethod &signal)
{
    if (!m_refreshRelay || signal != QMetaMethod::fromSignal(&QmlKmlDataset::kmlNodeRefreshStatusChanged))
        return;
    // Counting receivers here could take a signal lock Qt holds while it calls this hook: count later.
    QMetaObject::invokeMethod(this, &QmlKmlDataset::dropUnwatchedRefreshRelay, Qt::QueuedConnection);
}

void QmlKmlDataset::dropUnwatchedRefreshRelay()
{
    // This runs later from the event loop, so a new listener may have arrived meanwhile; the relay
    // then stays.
    if (m_refreshRelay
        && !isSignalConnected(QMetaMethod::fromSignal(&QmlKmlDataset::kmlNodeRefreshStatusChanged))) {
        disconnect(m_refreshRelay);
        // An empty handle is what lets connectNotify open the relay again for the next listener.
        m_refreshRelay = QMetaObject::Connection();
    }
}
