#pragma once

#include "GraphicsOverlayImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlGraphicsOverlay;

// The graphics overlays of a view ("GraphicsOverlayListModel"), made by the view over its core list. Rows
// read and write through the overlays' one wrappers; one made only for a call goes with it. All roles are
// writable; the model keeps no error.
class QmlGraphicsOverlayListModel
    : public QmlCoreListModel<QGVImpl::GraphicsOverlayListImpl, QmlListModelBase>
{
    Q_OBJECT

public:
    enum Role {
        MinScaleRole = Qt::UserRole + 1,
        MaxScaleRole,
        GraphicsOverlayOpacityRole,
        GraphicsOverlayVisibleRole,
        SelectionColorRole,
        OverlayIdRole
    };

    // An empty list gives an empty model that ignores every edit.
    QmlGraphicsOverlayListModel(
        const std::shared_ptr<QGVImpl::GraphicsOverlayListImpl> &list, QObject *parent);
    ~QmlGraphicsOverlayListModel() override;

    // Nothing for null or without a list.
    Q_INVOKABLE void append(QmlGraphicsOverlay *graphicsOverlay);
    Q_INVOKABLE void clear();
    // The overlay's one wrapper; null outside the list.
    Q_INVOKABLE QmlGraphicsOverlay *get(int index) const;
    Q_INVOKABLE void insert(int index, QmlGraphicsOverlay *graphicsOverlay);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlGraphicsOverlay *graphicsOverlay) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void graphicsOverlayAdded(int index);
    void graphicsOverlayRemoved(int index);

protected:
    void emitAdded(int index) override { emit graphicsOverlayAdded(index); }
    void emitRemoved(int index) override { emit graphicsOverlayRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
