#pragma once

#include "GraphicsOverlayImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlGraphicsOverlay;

// The graphics overlays of a view ("GraphicsOverlayListModel"), made by the view over its core list:
// append, get (the overlay's one wrapper), remove, clear, and the role graphicsOverlay.
class QmlGraphicsOverlayListModel : public QmlCoreListModel<QGVImpl::GraphicsOverlayListImpl>
{
    Q_OBJECT

public:
    enum Role { GraphicsOverlayRole = Qt::UserRole + 1 };

    QmlGraphicsOverlayListModel(
        const std::shared_ptr<QGVImpl::GraphicsOverlayListImpl> &list, QObject *parent);
    ~QmlGraphicsOverlayListModel() override;

    // Nothing for null or without a list.
    Q_INVOKABLE void append(QmlGraphicsOverlay *overlay);
    Q_INVOKABLE void clear();
    Q_INVOKABLE QmlGraphicsOverlay *get(int index) const;
    Q_INVOKABLE void remove(int index);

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
