/*
 * Declares the QML dataset type, which joins three roles: a QML object with child objects,
 * something loadable, and a remote resource with url, credential and request configuration. All
 * three work on the single core dataset in m_impl, which is why the resource accessors return that
 * same object under its base type. Two private members carry state beyond it: the cached root
 * nodes and the handle of the refresh relay, which the two notify hooks keep in step with the
 * listeners.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"

#include <QQmlListProperty>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class KmlDatasetImpl;
class KmlNodeImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlError;
class QmlKmlNetworkLink;
class QmlKmlNode;
class QmlRequestConfiguration;

// A KML or KMZ document by URL ("KmlDataset"). Not one-to-one: every wrapper of a core dataset is a new
// one. url and credential are fixed while it loads or is loaded; the request configuration is not.
class QmlKmlDataset : public QmlObject, public QmlLoadable, public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    // Read from the core once, on the first read that finds it empty.
    Q_PROPERTY(QQmlListProperty<QmlKmlNode> rootNodes READ rootNodes NOTIFY rootNodesChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlKmlDataset(QObject *parent = nullptr);
    // Wraps an existing core dataset and shares ownership of it. A null pointer is accepted.
    QmlKmlDataset(const std::shared_ptr<QGVImpl::KmlDatasetImpl> &impl, QObject *parent);
    ~QmlKmlDataset() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer, valid only while something still owns the core dataset; the SP form shares
    // ownership.
    QGVImpl::KmlDatasetImpl *rtKmlDatasetImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::KmlDatasetImpl> rtKmlDatasetImplSP() const { return m_impl; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QUrl url() const override;
    // Emits urlChanged only if the core takes a different value; the same url is ignored silently.
    void setUrl(const QUrl &url);
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *configuration) override;

    QQmlListProperty<QmlKmlNode> rootNodes();
    QmlError *loadError() const;

    QQmlListProperty<QObject> objects();
    // Static because QQmlListProperty calls plain function pointers; the dataset is recovered from
    // the list's object field.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void urlChanged();
    void credentialChanged();
    void rootNodesChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void requestConfigurationChanged();
    void kmlNetworkLinkMessageReceived(QmlKmlNetworkLink *networkLink, const QString &message);
    // target is a new wrapper for each event, so comparing pointers does not tell whether two
    // events concern the same node. It is null for a node type the factory does not know.
    void kmlNodeRefreshStatusChanged(QmlKmlNode *target, QmlEnums::KmlRefreshStatus refreshStatus);

protected:
    // Qt calls the two hooks when a receiver is added or removed. Both ignore signals other than
    // kmlNodeRefreshStatusChanged.
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    // Reached through a queued call from disconnectNotify; do not call it directly from a hook.
    void dropUnwatchedRefreshRelay();

    std::shared_ptr<QGVImpl::KmlDatasetImpl> m_impl;
    // Backing store of the rootNodes property, which keeps a pointer to this member. It holds core
    // nodes, not wrappers.
    QList<std::shared_ptr<QGVImpl::KmlNodeImpl>> m_roots;
    // Each relayed event makes a node wrapper: connected only while QML listens.
    QMetaObject::Connection m_refreshRelay;
};
