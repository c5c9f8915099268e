#include "QmlPortalFolderListModel.h"

#include "QmlJavaScriptOwned.h"
#include "QmlPortalFolder.h"

QmlPortalFolderListModel::QmlPortalFolderListModel(
    const std::shared_ptr<QGVImpl::PortalFolderListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalFolderListImpl::portalFolderAdded,
        &QGVImpl::PortalFolderListImpl::portalFolderRemoved, parent)
{ }

QmlPortalFolderListModel::~QmlPortalFolderListModel() = default;

QmlPortalFolder *QmlPortalFolderListModel::get(int index) const
{
    return javaScriptOwned<QmlPortalFolder>(elementAt(index));
}

QObject *QmlPortalFolderListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPortalFolderListModel::wrapperForRow(int row, bool &created) const
{
    const auto element = elementAt(row);
    created = element != nullptr;
    return element ? new QmlPortalFolder(element, nullptr) : nullptr;
}

QVariant QmlPortalFolderListModel::roleValue(QObject *, int) const
{
    return QVariant();
}

void QmlPortalFolderListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
