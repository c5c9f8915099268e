#pragma once

#include "PictureMarkerSymbolImpl.h"
#include "QmlEnums.h"
#include "QmlImageSource.h"
#include "QmlLoadForwarding.h"
#include "QmlMarkerSymbol.h"
#include "QmlRemoteResource.h"

#include <QList>
#include <QQmlListProperty>
#include <QUrl>

class QmlCredential;
class QmlError;
class QmlRequestConfiguration;

// A picture marker symbol ("PictureMarkerSymbol"): a picture loaded from its URL and served to QML as `image`
// (image id "picture") once loaded. The URL, the credential and the JSON are fixed once the picture loads or
// is loading. A credential or request configuration declared inside it is applied at once; other objects are
// only kept.
class QmlPictureMarkerSymbol
    : public QmlMarkerSymbol,
      public QmlImageSource,
      public QmlLoadForwarding<QmlPictureMarkerSymbol, QGVImpl::PictureMarkerSymbolImpl>,
      public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // Empty until the picture has loaded.
    Q_PROPERTY(QUrl image READ image NOTIFY imageChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    // A new wrapper on every read; null for none.
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(float width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(float height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlPictureMarkerSymbol(QObject *parent = nullptr);
    QmlPictureMarkerSymbol(const std::shared_ptr<QGVImpl::PictureMarkerSymbolImpl> &impl, QObject *parent);
    ~QmlPictureMarkerSymbol() override;

    // Null after JSON of another kind: the properties then read empty and the setters do nothing.
    const QGVImpl::PictureMarkerSymbolImpl *rtPictureMarkerSymbolImpl() const;
    QGVImpl::PictureMarkerSymbolImpl *rtPictureMarkerSymbolImpl();
    std::shared_ptr<QGVImpl::PictureMarkerSymbolImpl> rtPictureMarkerSymbolImplSP() const;
    std::shared_ptr<QGVImpl::PictureMarkerSymbolImpl> rtPictureMarkerSymbolImplSP();

    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;

    void setJson(const QJsonValue &json) override;

    Q_INVOKABLE void cancelLoad() override { QmlLoadForwarding::cancelLoad(); }
    Q_INVOKABLE void load() override { QmlLoadForwarding::load(); }
    Q_INVOKABLE void retryLoad() override { QmlLoadForwarding::retryLoad(); }
    void emitLoadablePropertiesChanged() override;

    // Runs on Qt's image loading thread: reads the picture under the core's lock.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    QUrl url() const override;
    void setUrl(const QUrl &url);
    QUrl image();
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;
    float width() const;
    void setWidth(float value);
    float height() const;
    void setHeight(float value);
    float opacity() const;
    void setOpacity(float value);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void urlChanged();
    void imageChanged();
    void credentialChanged();
    Q_REVISION(1) void requestConfigurationChanged();
    void widthChanged();
    void heightChanged();
    void opacityChanged();
    void loadStatusChanged();
    void loadErrorChanged();

private:
    void connectLoadable();
    QGVImpl::PictureMarkerSymbolImpl *loadingCore() const override
    {
        return rtSymbolImplAs<QGVImpl::PictureMarkerSymbolImpl>();
    }

    // The core symbol whose picture the provider serves; swapped atomically, read on the loader thread.
    std::shared_ptr<QGVImpl::PictureMarkerSymbolImpl> m_servedPicture;
};
