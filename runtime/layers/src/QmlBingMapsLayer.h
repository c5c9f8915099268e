#pragma once

#include "QmlEnums.h"
#include "QmlServiceImageTiledLayer.h"

#include <memory>

namespace QGVImpl {
class BingMapsLayerImpl;
} // namespace QGVImpl

class QmlPortal;

// Bing Maps imagery and road maps ("BingMapsLayer"). Key, culture, style and portal are fixed once the
// layer loads or is loading; a portal declared inside it becomes its portal.
class QmlBingMapsLayer : public QmlServiceImageTiledLayer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QString culture READ culture WRITE setCulture NOTIFY cultureChanged)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    // The portal's one wrapper.
    Q_PROPERTY(QmlPortal *portal READ portal WRITE setPortal NOTIFY portalChanged)
    Q_PROPERTY(QmlEnums::BingMapsLayerStyle style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlBingMapsLayer(QObject *parent = nullptr);
    QmlBingMapsLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlBingMapsLayer() override;

    QGVImpl::BingMapsLayerImpl *rtBingMapsLayerImpl();
    const QGVImpl::BingMapsLayerImpl *rtBingMapsLayerImpl() const;
    std::shared_ptr<QGVImpl::BingMapsLayerImpl> rtBingMapsLayerImplSP();
    std::shared_ptr<QGVImpl::BingMapsLayerImpl> rtBingMapsLayerImplSP() const;

    QString culture() const;
    void setCulture(const QString &culture);
    QString key() const;
    void setKey(const QString &key);
    QmlPortal *portal() const;
    // Null does nothing; not compared otherwise.
    void setPortal(QmlPortal *portal);
    QmlEnums::BingMapsLayerStyle style() const;
    // Handed on unchecked.
    void setStyle(QmlEnums::BingMapsLayerStyle style);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void cultureChanged();
    void keyChanged();
    void portalChanged();
    void styleChanged();
};
