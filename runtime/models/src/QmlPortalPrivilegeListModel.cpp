#include "QmlPortalPrivilegeListModel.h"

#include "QmlJavaScriptOwned.h"
#include "QmlPortalPrivilege.h"

QmlPortalPrivilegeListModel::QmlPortalPrivilegeListModel(
    const std::shared_ptr<QGVImpl::PortalPrivilegeListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalPrivilegeListImpl::portalPrivilegeAdded,
        &QGVImpl::PortalPrivilegeListImpl::portalPrivilegeRemoved, parent)
{ }

QmlPortalPrivilegeListModel::~QmlPortalPrivilegeListModel() = default;

QmlPortalPrivilege *QmlPortalPrivilegeListModel::get(int index) const
{
    return javaScriptOwned<QmlPortalPrivilege>(elementAt(index));
}

QObject *QmlPortalPrivilegeListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPortalPrivilegeListModel::wrapperForRow(int row, bool &created) const
{
    const auto element = elementAt(row);
    created = element != nullptr;
    return element ? new QmlPortalPrivilege(element, nullptr) : nullptr;
}

QVariant QmlPortalPrivilegeListModel::roleValue(QObject *, int) const
{
    return QVariant();
}

void QmlPortalPrivilegeListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
