#pragma once

#include "QmlLayer.h"

#include <memory>

namespace QGVImpl {
class EncLayerImpl;
} // namespace QGVImpl

class QmlEncCell;
class QmlEncEnvironmentSettings;
class QmlEncFeature;

// Shows one chart cell ("EncLayer"). The cell is fixed once the layer loads or is loading; a cell declared
// inside it becomes its cell.
class QmlEncLayer : public QmlLayer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "cell")

    // The one wrapper of the core's cell.
    Q_PROPERTY(QmlEncCell *cell READ cell WRITE setCell NOTIFY cellChanged)
    // One object for every layer of the process, not the QML singleton; both show the same settings.
    Q_PROPERTY(QmlEncEnvironmentSettings *encEnvironmentSettings READ encEnvironmentSettings CONSTANT)

public:
    explicit QmlEncLayer(QObject *parent = nullptr);
    QmlEncLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlEncLayer() override;

    QGVImpl::EncLayerImpl *rtEncLayerImpl() const;
    std::shared_ptr<QGVImpl::EncLayerImpl> rtEncLayerImplSP() const;

    QmlEncCell *cell() const;
    // Null is ignored; not compared otherwise.
    void setCell(QmlEncCell *cell);
    QmlEncEnvironmentSettings *encEnvironmentSettings() const;

    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void selectFeature(QmlEncFeature *encFeature);

signals:
    void cellChanged();
};
