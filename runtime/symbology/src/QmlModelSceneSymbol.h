#pragma once

#include "ModelSceneSymbolImpl.h"
#include "QmlEnums.h"
#include "QmlLoadForwarding.h"
#include "QmlMarkerSceneSymbol.h"
#include "QmlRemoteResource.h"

#include <QList>
#include <QQmlListProperty>
#include <QUrl>

class QmlCredential;
class QmlError;
class QmlRequestConfiguration;

// A 3D model at a point ("ModelSceneSymbol"), loaded from its URL with load(). The URL, credential, scale
// and JSON are fixed once the model loads or is loading; the marker scene properties and the request
// configuration stay changeable. A credential or request configuration declared inside it is applied at
// once; other objects are only kept.
class QmlModelSceneSymbol : public QmlMarkerSceneSymbol,
                            public QmlLoadForwarding<QmlModelSceneSymbol, QGVImpl::ModelSceneSymbolImpl>,
                            public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(float scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    // A new wrapper on every read; null for none.
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlModelSceneSymbol(QObject *parent = nullptr);
    QmlModelSceneSymbol(const std::shared_ptr<QGVImpl::ModelSceneSymbolImpl> &impl, QObject *parent);
    ~QmlModelSceneSymbol() override;

    // Null after JSON of another kind: the model properties then read empty and the setters do nothing.
    const QGVImpl::ModelSceneSymbolImpl *rtModelSceneSymbolImpl() const;
    QGVImpl::ModelSceneSymbolImpl *rtModelSceneSymbolImpl();
    std::shared_ptr<QGVImpl::ModelSceneSymbolImpl> rtModelSceneSymbolImplSP() const;
    std::shared_ptr<QGVImpl::ModelSceneSymbolImpl> rtModelSceneSymbolImplSP();

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;

    void setJson(const QJsonValue &json) override;

    Q_INVOKABLE void cancelLoad() override { QmlLoadForwarding::cancelLoad(); }
    Q_INVOKABLE void load() override { QmlLoadForwarding::load(); }
    Q_INVOKABLE void retryLoad() override { QmlLoadForwarding::retryLoad(); }
    void emitLoadablePropertiesChanged() override;

    QUrl url() const override;
    void setUrl(const QUrl &url);
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;
    float scale() const;
    void setScale(float scale);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void urlChanged();
    void credentialChanged();
    void scaleChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    Q_REVISION(1) void requestConfigurationChanged();

private:
    void connectSignals();
    QGVImpl::ModelSceneSymbolImpl *loadingCore() const override
    {
        return rtSymbolImplAs<QGVImpl::ModelSceneSymbolImpl>();
    }
};
