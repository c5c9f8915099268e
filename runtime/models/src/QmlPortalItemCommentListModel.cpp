/*
 * Presents a core list of portal item comments to QML as rows with four roles. Edits, lookups and
 * loops go to the element helpers of QmlCoreListModel, and a wrapper passed in is first turned
 * into the core comment behind it. A row is read in two steps: wrapperForRow() gets a wrapper
 * through getInternal(), and roleValue() takes the asked role from that wrapper.
 */
#include "QmlPortalItemCommentListModel.h"

#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPortalItemComment.h"

QmlPortalItemCommentListModel::QmlPortalItemCommentListModel(
    const std::shared_ptr<QGVImpl::PortalItemCommentListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalItemCommentListImpl::portalItemCommentAdded,
        &QGVImpl::PortalItemCommentListImpl::portalItemCommentRemoved, parent)
{
    signalAsSequence(false);
    // The enum starts one above Qt::UserRole, which is 256, so "comment" is role 257 and "owner"
    // is 260. Delegates bind to the names given here, so renaming one breaks the QML that reads
    // it.
    addRole(CommentRole, "comment");
    addRole(CommentIdRole, "commentId");
    addRole(CreatedRole, "created");
    addRole(OwnerRole, "owner");
}

QmlPortalItemCommentListModel::~QmlPortalItemCommentListModel() = default;

void QmlPortalItemCommentListModel::append(QmlPortalItemComment *portalItemComment)
{
    if (portalItemComment)
        appendElement(portalItemComment->rtPortalItemCommentImplSP());
}

void QmlPortalItemCommentListModel::clear()
{
    clearElements();
}

QmlPortalItemComment *QmlPortalItemCommentListModel::get(int index) const
{
    return javaScriptOwned<QmlPortalItemComment>(elementAt(index));
}

void QmlPortalItemCommentListModel::insert(int index, QmlPortalItemComment *portalItemComment)
{
    if (portalItemComment)
        insertElement(index, portalItemComment->rtPortalItemCommentImplSP());
}

void QmlPortalItemCommentListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlPortalItemCommentListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlPortalItemCommentListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlPortalItemCommentListModel::contains(QmlPortalItemComment *portalItemComment) const
{
    // get() makes a new wrapper on each call, so comparing wrappers would miss a comment that is
    // in the list; the core comment is compared instead. A null argument gives false before it is
    // dereferenced.
    return portalItemComment && containsElement(portalItemComment->rtPortalItemCommentImplSP());
}

QJSValue QmlPortalItemCommentListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlPortalItemCommentListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

bool QmlPortalItemCommentListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return QAbstractListModel::setData(index, value, role);
}

QmlPortalItemComment *QmlPortalItemCommentListModel::getInternal(int index, bool &created) const
{
    created = false;
    const auto element = elementAt(index);
    if (!element)
        return nullptr;
    // Someone else's wrapper is read as it is; else a plain one is made for the call.
    if (auto *existing = qobject_cast<QmlPortalItemComment *>(QmlObject::liveOuter(element)))
        return existing;
    // Unlike the wrapper from get(), this one has no parent and is not handed to the script
    // engine, so the flag is what tells the caller that nobody else will free it.
    created = true;
    return new QmlPortalItemComment(element, nullptr);
}

QObject *QmlPortalItemCommentListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPortalItemCommentListModel::wrapperForRow(int row, bool &created) const
{
    return getInternal(row, created);
}

QVariant QmlPortalItemCommentListModel::roleValue(QObject *wrapper, int role) const
{
    // The cast is unchecked: it relies on wrapperForRow() giving out this type, and a known role
    // needs a non-null wrapper.
    const auto *w = static_cast<QmlPortalItemComment *>(wrapper);
    switch (role) {
    case CommentRole:
        return w->comment();
    case CommentIdRole:
        return w->commentId();
    case CreatedRole:
        return w->created();
    case OwnerRole:
        return w->owner();
    default:
        return QVariant();
    }
}
