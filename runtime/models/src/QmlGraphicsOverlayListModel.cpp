#include "QmlGraphicsOverlayListModel.h"

#include "QmlGraphicsOverlay.h"

QmlGraphicsOverlayListModel::QmlGraphicsOverlayListModel(
    const std::shared_ptr<QGVImpl::GraphicsOverlayListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::GraphicsOverlayListImpl::graphicsOverlayAdded,
        &QGVImpl::GraphicsOverlayListImpl::graphicsOverlayRemoved, parent)
{
    addRole(GraphicsOverlayRole, "graphicsOverlay");
}

QmlGraphicsOverlayListModel::~QmlGraphicsOverlayListModel() = default;

void QmlGraphicsOverlayListModel::append(QmlGraphicsOverlay *overlay)
{
    if (overlay)
        appendElement(overlay->rtGraphicsOverlayImplSP());
}

void QmlGraphicsOverlayListModel::clear()
{
    clearElements();
}

QmlGraphicsOverlay *QmlGraphicsOverlayListModel::get(int index) const
{
    return QmlGraphicsOverlay::wrapperFor(elementAt(index));
}

void QmlGraphicsOverlayListModel::remove(int index)
{
    removeElements(index, 1);
}

QObject *QmlGraphicsOverlayListModel::element(int row) const
{
    return get(row);
}

QObject *QmlGraphicsOverlayListModel::wrapperForRow(int row, bool &created) const
{
    created = false;
    return get(row);
}

QVariant QmlGraphicsOverlayListModel::roleValue(QObject *wrapper, int role) const
{
    if (role == GraphicsOverlayRole)
        return QVariant::fromValue(wrapper);
    return QVariant();
}

void QmlGraphicsOverlayListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
