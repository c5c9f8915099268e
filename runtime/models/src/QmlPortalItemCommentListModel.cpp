#include "QmlPortalItemCommentListModel.h"

#include "QmlJavaScriptOwned.h"
#include "QmlPortalItemComment.h"

QmlPortalItemCommentListModel::QmlPortalItemCommentListModel(
    const std::shared_ptr<QGVImpl::PortalItemCommentListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalItemCommentListImpl::portalItemCommentAdded,
        &QGVImpl::PortalItemCommentListImpl::portalItemCommentRemoved, parent)
{ }

QmlPortalItemCommentListModel::~QmlPortalItemCommentListModel() = default;

QmlPortalItemComment *QmlPortalItemCommentListModel::get(int index) const
{
    return javaScriptOwned<QmlPortalItemComment>(elementAt(index));
}

QObject *QmlPortalItemCommentListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPortalItemCommentListModel::wrapperForRow(int row, bool &created) const
{
    const auto element = elementAt(row);
    created = element != nullptr;
    return element ? new QmlPortalItemComment(element, nullptr) : nullptr;
}

QVariant QmlPortalItemCommentListModel::roleValue(QObject *, int) const
{
    return QVariant();
}

void QmlPortalItemCommentListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
