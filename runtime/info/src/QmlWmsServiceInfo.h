/*
 * Declares the read-only QML wrapper for a WMS service's description. It shares the impl and keeps
 * a list of layer impls, from which layer wrappers are made on demand. The full QmlWmsLayerInfo
 * header is needed for its ImplList type, not just for the property.
 */
#pragma once

#include "QmlObject.h"
#include "QmlWmsLayerInfo.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
class WmsServiceInfoImpl;
} // namespace QGVImpl

// What a WMS says of itself ("WmsServiceInfo"), read-only.
class QmlWmsServiceInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString description READ description CONSTANT)
    // MapServiceImageFormat values in the service's order.
    Q_PROPERTY(QVariantList imageFormats READ imageFormats CONSTANT)
    Q_PROPERTY(QStringList keywords READ keywords CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlWmsLayerInfo> layerInfos READ layerInfos CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    QmlWmsServiceInfo(const std::shared_ptr<QGVImpl::WmsServiceInfoImpl> &impl, QObject *parent);
    ~QmlWmsServiceInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // For short use only; the pointer is null without an impl and carries no ownership.
    QGVImpl::WmsServiceInfoImpl *rtWmsServiceInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::WmsServiceInfoImpl> rtWmsServiceInfoImplSP() const { return m_impl; }

    QString description() const;
    QVariantList imageFormats() const;
    QStringList keywords() const;
    // Non-const because the list property refers to m_layerInfos, which a read may fill.
    QQmlListProperty<QmlWmsLayerInfo> layerInfos();
    QString name() const;
    QString title() const;

private:
    std::shared_ptr<QGVImpl::WmsServiceInfoImpl> m_impl;
    // Uses the layer class's own list type because that class's list functions cast the property
    // data to it.
    QmlWmsLayerInfo::ImplList m_layerInfos;
};
