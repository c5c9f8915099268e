#pragma once

#include "GraphicsOverlayImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlGraphic;

// The graphics of an overlay ("GraphicListModel"), made by the overlay over its core list: append, get
// (a new wrapper on every call, as graphics have no one wrapper), remove, clear, and the roles selected,
// visible and zIndex.
class QmlGraphicListModel : public QmlCoreListModel<QGVImpl::GraphicListImpl>
{
    Q_OBJECT

public:
    enum Role { SelectedRole = Qt::UserRole + 1, VisibleRole, ZIndexRole };

    QmlGraphicListModel(const std::shared_ptr<QGVImpl::GraphicListImpl> &list, QObject *parent);
    ~QmlGraphicListModel() override;

    // Nothing for null or without a list.
    Q_INVOKABLE void append(QmlGraphic *graphic);
    Q_INVOKABLE void clear();
    // A new wrapper owned by the script engine; null out of range.
    Q_INVOKABLE QmlGraphic *get(int index) const;
    Q_INVOKABLE void remove(int index);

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
