#pragma once

#include "LayerListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlError;
class QmlLayer;

// The layers of a map, scene or basemap ("LayerListModel"), made by their owner over its core list. Rows
// read and write the layers' one wrappers; the model watches layers added while not loaded.
class QmlLayerListModel : public QmlCoreListModel<QGVImpl::LayerListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        DescriptionRole,
        LayerVisibleRole,
        CanChangeVisibilityRole,
        LoadErrorRole,
        LoadStatusRole,
        LayerTypeRole,
        AttributionRole,
        ShowInLegendRole,
        LayerIdRole,
        MinScaleRole,
        MaxScaleRole,
        LayerOpacityRole
    };

    // An empty list gives an empty model that ignores every edit.
    QmlLayerListModel(const std::shared_ptr<QGVImpl::LayerListImpl> &list, QObject *parent);
    ~QmlLayerListModel() override;

    Q_INVOKABLE void append(QmlLayer *layer);
    Q_INVOKABLE void clear();
    // The layer's one wrapper: the existing one, else a new one owned by the script engine; null outside
    // the list and for layer kinds without a wrapper.
    Q_INVOKABLE QmlLayer *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlLayer *layer);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlLayer *layer) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // The layer's registered wrapper (created false), else one made for the caller (created true), who
    // deletes it when done.
    QmlLayer *getInternal(int index, bool &created) const;

signals:
    void layerAdded(int index);
    void layerRemoved(int index);

protected:
    void emitAdded(int index) override { emit layerAdded(index); }
    void emitRemoved(int index) override { emit layerRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
