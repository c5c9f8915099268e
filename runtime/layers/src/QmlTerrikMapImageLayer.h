/*
 * Declares the QML type for a map image layer, which joins three roles: an adjustable image layer,
 * a remote resource with credential and request settings, and a time-aware layer. Most state lives
 * in the core object. The wrapper itself keeps the sublayer model, the table cache, the item
 * connection and the state of the table-loading task. Properties and signals carry revisions, so
 * QML sees the later ones only when it imports a module version that includes them.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlImageAdjustmentLayer.h"
#include "QmlRemoteResource.h"
#include "QmlTimeAware.h"

namespace QGVImpl {
class FeatureTableImpl;
class TerrikMapImageLayerImpl;
class TimeAwareImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlFeatureTable;
class QmlRequestConfiguration;
class QmlTerrikMapServiceInfo;
class QmlTerrikSublayerListModel;

// A dynamic map service drawn as one image per view ("TerrikMapImageLayer"), with its sublayer tree.
class QmlTerrikMapImageLayer : public QmlImageAdjustmentLayer, public QmlRemoteResource, public QmlTimeAware
{
    Q_OBJECT
    Q_INTERFACES(QmlTimeAware)
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QString geodatabaseVersion READ geodatabaseVersion WRITE setGeodatabaseVersion NOTIFY
            geodatabaseVersionChanged)
    Q_PROPERTY(QmlEnums::MapServiceImageFormat imageFormat READ imageFormat WRITE setImageFormat NOTIFY
            imageFormatChanged)
    Q_PROPERTY(QmlTerrikMapServiceInfo *mapServiceInfo READ mapServiceInfo NOTIFY mapServiceInfoChanged)
    Q_PROPERTY(
        QmlTerrikSublayerListModel *mapImageSublayers READ mapImageSublayers NOTIFY mapImageSublayersChanged)
    // Service feature tables are not in this core: the list stays empty.
    Q_PROPERTY(QQmlListProperty<QmlFeatureTable> tables READ tables NOTIFY tablesChanged REVISION 3)
    Q_PROPERTY(QmlEnums::TaskStatus loadTablesAndLayersStatus READ loadTablesAndLayersStatus NOTIFY
            loadTablesAndLayersStatusChanged REVISION 3)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    // Milliseconds; the low 32 bits of the core's count.
    Q_PROPERTY(quint32 refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY
            refreshIntervalChanged REVISION 1)
    QML_TIME_AWARE_PROPERTIES(3)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlTerrikMapImageLayer(QObject *parent = nullptr);
    // Takes any LayerImpl, but the typed accessors below cast it without a check, so it has to be
    // a TerrikMapImageLayerImpl.
    QmlTerrikMapImageLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlTerrikMapImageLayer() override;

    QGVImpl::TerrikMapImageLayerImpl *rtTerrikMapImageLayerImpl();
    const QGVImpl::TerrikMapImageLayerImpl *rtTerrikMapImageLayerImpl() const;
    std::shared_ptr<QGVImpl::TerrikMapImageLayerImpl> rtTerrikMapImageLayerImplSP() const;
    // Const, yet returns a mutable object, so time properties can be written through it from const
    // code.
    QGVImpl::TimeAwareImpl *rtTimeAwareImpl() const;

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    // Both shared-pointer overloads return a mutable resource; the const one does not protect the
    // core object from changes.
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    // Signals the properties whose values depend on loading, after the base class has signalled
    // its own.
    void emitLoadablePropertiesChanged() override;

    void setUrl(const QUrl &url);
    // Ignores null and is refused once the layer has loaded.
    void setItem(QmlTerrikItem *item);
    QString geodatabaseVersion() const;
    void setGeodatabaseVersion(const QString &version);
    QmlEnums::MapServiceImageFormat imageFormat() const;
    void setImageFormat(QmlEnums::MapServiceImageFormat format);
    QmlTerrikMapServiceInfo *mapServiceInfo() const;
    // Not const, because the first call creates the model.
    QmlTerrikSublayerListModel *mapImageSublayers();
    QQmlListProperty<QmlFeatureTable> tables();
    QmlEnums::TaskStatus loadTablesAndLayersStatus() const { return m_loadTablesAndLayersStatus; }
    quint32 refreshInterval() const;
    void setRefreshInterval(quint32 interval);
    QML_TIME_AWARE_ACCESSORS

    Q_REVISION(1) Q_INVOKABLE void resetSublayers();
    // Returns the id of the started task as text, or the invalid task id when a load is already
    // running. Completion is reported through the status, not through the return value.
    Q_REVISION(3) Q_INVOKABLE QString loadTablesAndLayers();

    QQmlListProperty<QObject> objects();
    // Static because QQmlListProperty takes plain function pointers; the layer is found through
    // the list's owner object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void urlChanged();
    void credentialChanged();
    void geodatabaseVersionChanged();
    void imageFormatChanged();
    void mapServiceInfoChanged();
    void mapImageSublayersChanged();
    Q_REVISION(1) void requestConfigurationChanged();
    Q_REVISION(1) void refreshIntervalChanged();
    QML_TIME_AWARE_SIGNALS(3)
    Q_REVISION(3) void tablesChanged();
    Q_REVISION(3) void loadTablesAndLayersStatusChanged();

private:
    void connectSignals();

    // Null until mapImageSublayers() is first called. The model is a child of the layer, so it
    // needs no explicit delete.
    QmlTerrikSublayerListModel *m_sublayers = nullptr;
    // trackTask is given a pointer to this member, so the status can also change outside the
    // methods of this class.
    QmlEnums::TaskStatus m_loadTablesAndLayersStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // The task whose completion counts: a late completion of a cancelled one changes nothing.
    QUuid m_loadTablesAndLayersTask;
    // Filled by tables() and emptied when a load completes. Lists handed to QML point at this
    // member, so it must stay in place as long as the layer lives.
    QList<std::shared_ptr<QGVImpl::FeatureTableImpl>> m_tables;
    // Belongs to the item set last; setItem passes it to the helper that follows the item.
    QMetaObject::Connection m_itemConnection;
};
