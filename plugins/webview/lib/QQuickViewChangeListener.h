#pragma once

#include <QList>
#include <QPointer>
#include <QtQuick/private/qquickitemchangelistener_p.h>

class QQuickItem;
class QQuickViewController;

// Watches every ancestor of a view controller, so that a move or resize anywhere above it, or a new
// parent anywhere in the chain, places its native view again.
class QQuickViewChangeListener : public QQuickItemChangeListener
{
public:
    explicit QQuickViewChangeListener(QQuickViewController *item);
    ~QQuickViewChangeListener() override;

    void itemGeometryChanged(
        QQuickItem *item, QQuickGeometryChange change, const QRectF &oldGeometry) override;
    void itemChildRemoved(QQuickItem *item, QQuickItem *child) override;
    void itemParentChanged(QQuickItem *item, QQuickItem *parent) override;

private:
    // Registers on the item and every item above it.
    void addAncestorListeners(QQuickItem *item);
    // Unregisters from every ancestor registered so far.
    void removeAncestorListeners();
    bool isControllerOrAncestor(QQuickItem *item) const;

    QQuickViewController *m_item = nullptr;
    QList<QPointer<QQuickItem>> m_ancestors;
};
