#pragma once

#include "QmlLayer.h"
#include "QmlTimeAware.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class KmlLayerImpl;
class TimeAwareImpl;
} // namespace QGVImpl

class QmlKmlDataset;
class QmlTerrikItem;

// Shows a KML dataset or a KML item ("KmlLayer"). Dataset and item are fixed once the layer loads or is
// loading; a dataset or item declared inside it is applied at once.
class QmlKmlLayer : public QmlLayer, public QmlTimeAware
{
    Q_OBJECT
    Q_INTERFACES(QmlTimeAware)
    Q_CLASSINFO("DefaultProperty", "objects")

    // A new wrapper of the core's dataset on every read; null for none.
    Q_PROPERTY(QmlKmlDataset *dataset READ dataset WRITE setDataset NOTIFY datasetChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem NOTIFY itemChanged)
    QML_TIME_AWARE_PROPERTIES(0)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlKmlLayer(QObject *parent = nullptr);
    QmlKmlLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlKmlLayer() override;

    QGVImpl::KmlLayerImpl *rtKmlLayerImpl() const;
    std::shared_ptr<QGVImpl::KmlLayerImpl> rtKmlLayerImplSP() const;
    QGVImpl::TimeAwareImpl *rtTimeAwareImpl() const;

    QmlKmlDataset *dataset() const;
    void setDataset(QmlKmlDataset *dataset);
    void setItem(QmlTerrikItem *item);

    QML_TIME_AWARE_ACCESSORS

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void datasetChanged();
    QML_TIME_AWARE_SIGNALS(0)
};
