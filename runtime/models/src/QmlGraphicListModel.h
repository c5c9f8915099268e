#pragma once

#include "GraphicsOverlayImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>
#include <QVariant>

#include <memory>

class QmlGraphic;

// The graphics of an overlay ("GraphicListModel"), made by the overlay over its core list. Graphics have no
// one wrapper: get() makes a new one on every call, and rows read and write through one made for the call.
// All roles are writable; the model keeps no error.
class QmlGraphicListModel : public QmlCoreListModel<QGVImpl::GraphicListImpl, QmlListModelBase>
{
    Q_OBJECT

public:
    enum Role { SelectedRole = Qt::UserRole + 1, GraphicVisibleRole, ZIndexRole, AttributesRole };

    // An empty list gives an empty model that ignores every edit.
    QmlGraphicListModel(const std::shared_ptr<QGVImpl::GraphicListImpl> &list, QObject *parent);
    ~QmlGraphicListModel() override;

    // Nothing for null or without a list.
    Q_INVOKABLE void append(QmlGraphic *graphic);
    // A script array or list of graphics, added with one core call and announced as one range of rows.
    Q_INVOKABLE void appendAll(const QVariant &graphics);
    Q_INVOKABLE void clear();
    // A new wrapper owned by the script engine; null out of range.
    Q_INVOKABLE QmlGraphic *get(int index) const;
    Q_INVOKABLE void insert(int index, QmlGraphic *graphic);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlGraphic *graphic) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void graphicAdded(int index);
    void graphicRemoved(int index);

protected:
    void emitAdded(int index) override { emit graphicAdded(index); }
    void emitRemoved(int index) override { emit graphicRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
