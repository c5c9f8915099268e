#include "QmlGraphicListModel.h"

#include "GraphicImpl.h"
#include "QmlGraphic.h"

#include <QQmlEngine>

QmlGraphicListModel::QmlGraphicListModel(
    const std::shared_ptr<QGVImpl::GraphicListImpl> &list, QObject *parent)
    : QmlCoreListModel(
        list, &QGVImpl::GraphicListImpl::graphicAdded, &QGVImpl::GraphicListImpl::graphicRemoved, parent)
{
    addRole(SelectedRole, "selected");
    addRole(VisibleRole, "visible");
    addRole(ZIndexRole, "zIndex");
}

QmlGraphicListModel::~QmlGraphicListModel() = default;

void QmlGraphicListModel::append(QmlGraphic *graphic)
{
    if (graphic)
        appendElement(graphic->rtGraphicImplSP());
}

void QmlGraphicListModel::clear()
{
    clearElements();
}

QmlGraphic *QmlGraphicListModel::get(int index) const
{
    const auto graphic = elementAt(index);
    if (!graphic)
        return nullptr;
    auto *wrapper = new QmlGraphic(graphic, nullptr);
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

void QmlGraphicListModel::remove(int index)
{
    removeElements(index, 1);
}

QObject *QmlGraphicListModel::element(int row) const
{
    return get(row);
}

QObject *QmlGraphicListModel::wrapperForRow(int row, bool &created) const
{
    const auto graphic = elementAt(row);
    created = graphic != nullptr;
    return graphic ? new QmlGraphic(graphic, nullptr) : nullptr;
}

QVariant QmlGraphicListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *graphic = qobject_cast<QmlGraphic *>(wrapper);
    if (!graphic)
        return QVariant();
    switch (role) {
    case SelectedRole:
        return graphic->isSelected();
    case VisibleRole:
        return graphic->isVisible();
    case ZIndexRole:
        return graphic->zIndex();
    default:
        return QVariant();
    }
}

void QmlGraphicListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *graphic = qobject_cast<QmlGraphic *>(wrapper);
    if (!graphic)
        return;
    const QVariant before = roleValue(wrapper, role);
    if (before == value)
        return;
    switch (role) {
    case SelectedRole:
        graphic->setSelected(value.toBool());
        break;
    case VisibleRole:
        graphic->setVisible(value.toBool());
        break;
    case ZIndexRole:
        graphic->setZIndex(value.toInt());
        break;
    default:
        return;
    }
    roleChanged(index, role);
}
