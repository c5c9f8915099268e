/*
 * Watches a controller's parent chain through Qt Quick's private change listeners and asks the
 * controller for a new polish when something above it moves or is reparented. The polish then
 * places the native view. m_ancestors holds the registered chain, nearest parent first, so a break
 * at one index also invalidates the entries after it.
 */
#include "QQuickViewChangeListener.h"

#include "QQuickViewController.h"

#include <QtQuick/private/qquickitem_p.h>

namespace {

constexpr QQuickItemPrivate::ChangeTypes kAncestorChanges
    = QQuickItemPrivate::Geometry | QQuickItemPrivate::Children | QQuickItemPrivate::Parent;

} // namespace

QQuickViewChangeListener::QQuickViewChangeListener(QQuickViewController *item)
    : m_item(item)
{
    // The controller is watched for a new parent only; its own size changes reach it through
    // geometryChanged.
    QQuickItemPrivate::get(item)->addItemChangeListener(this, QQuickItemPrivate::Parent);
    addAncestorListeners(item->parentItem());
}

QQuickViewChangeListener::~QQuickViewChangeListener()
{
    // Qt finds a registration by listener and change types together, so the types here must equal
    // those given when it was added.
    QQuickItemPrivate::get(m_item)->removeItemChangeListener(this, QQuickItemPrivate::Parent);
    removeAncestorListeners();
}

void QQuickViewChangeListener::itemGeometryChanged(QQuickItem *, QQuickGeometryChange, const QRectF &)
{
    m_item->scheduleUpdatePolish();
}

void QQuickViewChangeListener::itemChildRemoved(QQuickItem *item, QQuickItem *child)
{
    // The chain is broken above the child: the item and everything above it are no ancestors any more.
    // The child keeps its registration and reports its new parent.
    if (!isControllerOrAncestor(child))
        return;
    // With the chain A, B, C, when B loses A the index is 1: B and C are unregistered and dropped,
    // and A stays.
    const int from = m_ancestors.indexOf(item);
    if (from < 0)
        return;
    for (int i = from; i < m_ancestors.size(); ++i) {
        if (QQuickItem *ancestor = m_ancestors.at(i))
            QQuickItemPrivate::get(ancestor)->removeItemChangeListener(this, kAncestorChanges);
    }
    m_ancestors.erase(m_ancestors.begin() + from, m_ancestors.end());
}

void QQuickViewChangeListener::itemParentChanged(QQuickItem *item, QQuickItem *parent)
{
    Q_UNUSED(item)
    Q_UNUSED(parent)
    // Qt reports the change once it is made: register on the chain as it is now.
    removeAncestorListeners();
    addAncestorListeners(m_item->parentItem());
    m_item->scheduleUpdatePolish();
}

void QQuickViewChangeListener::addAncestorListeners(QQuickItem *item)
{
    for (QQuickItem *ancestor = item; ancestor; ancestor = ancestor->parentItem()) {
        QQuickItemPrivate::get(ancestor)->addItemChangeListener(this, kAncestorChanges);
        m_ancestors.append(ancestor);
    }
}

void QQuickViewChangeListener::removeAncestorListeners()
{
    // An ancestor deleted meanwhile has turned into a null pointer and is skipped.
    for (const QPointer<QQuickItem> &ancestor : qAsConst(m_ancestors)) {
        if (ancestor)
            QQuickItemPrivate::get(ancestor)->removeItemChangeListener(this, kAncestorChanges);
    }
    m_ancestors.clear();
}

bool QQuickViewChangeListener::isControllerOrAncestor(QQuickItem *item) const
{
    if (item == m_item)
        return true;
    for (const QPointer<QQuickItem> &ancestor : m_ancestors) {
        if (ancestor == item)
            return true;
    }
    return false;
}
