/*
 * Declares the QML face of a scene layer whose content is named by a URL or an item. State is
 * split: the core layer object is reached through the rt accessors, while the status, result and
 * task id of the selection query are kept in the wrapper itself. A script starts selectedFeatures,
 * waits for selectedFeaturesStatusChanged, then reads the status and the result. Objects nested in
 * the QML element arrive through the default property, objects.
 */
#pragma once

#include "QmlLayer.h"
#include "QmlRemoteResource.h"

#include <QUuid>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class FeatureQueryResultImpl;
class TerrikSceneLayerImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlFeature;
class QmlFeatureQueryResult;
class QmlFeatureTable;
class QmlRequestConfiguration;

// The content of a scene service shown in a scene ("TerrikSceneLayer"), by URL or item, with a selection
// of features whose reading runs one at a time.
class QmlTerrikSceneLayer : public QmlLayer, public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem)
    Q_PROPERTY(QmlFeatureTable *featureTable READ featureTable NOTIFY featureTableChanged REVISION 3)
    Q_PROPERTY(QmlEnums::TaskStatus selectedFeaturesStatus READ selectedFeaturesStatus NOTIFY
            selectedFeaturesStatusChanged REVISION 3)
    Q_PROPERTY(QmlFeatureQueryResult *selectedFeaturesResult READ selectedFeaturesResult NOTIFY
            selectedFeaturesStatusChanged REVISION 3)
    // A new wrapper on every read.
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlTerrikSceneLayer(QObject *parent = nullptr);
    // Takes the base type LayerImpl, so the compiler does not check that impl is a scene layer,
    // although the accessors below hand it out as TerrikSceneLayerImpl.
    QmlTerrikSceneLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlTerrikSceneLayer() override;

    QGVImpl::TerrikSceneLayerImpl *rtTerrikSceneLayerImpl();
    const QGVImpl::TerrikSceneLayerImpl *rtTerrikSceneLayerImpl() const;
    std::shared_ptr<QGVImpl::TerrikSceneLayerImpl> rtTerrikSceneLayerImplSP();
    std::shared_ptr<QGVImpl::TerrikSceneLayerImpl> rtTerrikSceneLayerImplSP() const;

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;

    void emitLoadablePropertiesChanged() override;

    void setUrl(const QUrl &url);
    void setItem(QmlTerrikItem *item);
    QmlFeatureTable *featureTable() const;
    QmlEnums::TaskStatus selectedFeaturesStatus() const { return m_selectedFeaturesStatus; }
    QmlFeatureQueryResult *selectedFeaturesResult() const;

    Q_REVISION(3) Q_INVOKABLE void clearSelection();
    // Returns text, not the features. The outcome is read from selectedFeaturesStatus and
    // selectedFeaturesResult.
    Q_REVISION(3) Q_INVOKABLE QString selectedFeatures();
    Q_REVISION(3) Q_INVOKABLE void selectFeature(QmlFeature *feature);
    // The QVariant lets a script pass a list, so what it holds is known only at run time.
    Q_REVISION(3) Q_INVOKABLE void selectFeatures(const QVariant &features);
    Q_REVISION(3) Q_INVOKABLE void unselectFeature(QmlFeature *feature);
    Q_REVISION(3) Q_INVOKABLE void unselectFeatures(const QVariant &features);

    QQmlListProperty<QObject> objects();
    // Static because QQmlListProperty stores plain function pointers; the layer has to be found
    // through the list argument.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void urlChanged();
    void credentialChanged();
    Q_REVISION(1) void requestConfigurationChanged();
    Q_REVISION(3) void featureTableChanged();
    // Notifies for two properties, the status and the result. A change of the result needs this
    // signal too, or bindings keep the old one.
    Q_REVISION(3) void selectedFeaturesStatusChanged();

private:
    QmlEnums::TaskStatus m_selectedFeaturesStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // Empty until a result is stored, while the status above already starts as ready, so ready
    // alone does not mean that there is a result.
    std::shared_ptr<QGVImpl::FeatureQueryResultImpl> m_selectedFeaturesResult;
    // The running selectedFeatures task; only its completion counts.
    QUuid m_selectedFeaturesTask;
    QMetaObject::Connection m_itemConnection;
};
