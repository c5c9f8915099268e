#pragma once

#include "QmlLayer.h"

#include <QStringList>

#include <memory>

namespace QGVImpl {
class MobileBasemapLayerImpl;
} // namespace QGVImpl

// A basemap layer the core reads from a local file ("MobileBasemapLayer"); made only by the layer factory.
class QmlMobileBasemapLayer : public QmlLayer
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path NOTIFY pathChanged)
    // The sublayers' ids as decimal texts, so that 64-bit ids keep every digit.
    Q_PROPERTY(QStringList subLayerIds READ subLayerIds NOTIFY subLayerIdsChanged)

public:
    QmlMobileBasemapLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlMobileBasemapLayer() override;

    QGVImpl::MobileBasemapLayerImpl *rtMobileBasemapLayerImpl() const;
    std::shared_ptr<QGVImpl::MobileBasemapLayerImpl> rtMobileBasemapLayerImplSP() const;

    void emitLoadablePropertiesChanged() override;

    QString path() const;
    QStringList subLayerIds() const;

signals:
    void pathChanged();
    void subLayerIdsChanged();
};
