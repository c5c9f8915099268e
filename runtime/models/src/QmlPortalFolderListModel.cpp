/*
 * Shows a core list of portal folders to Qt views and scripts as rows with three read-only roles.
 * Edits unwrap the script's folder object to its core object and go to the base class. Reads run
 * the other way: the frame's data() asks wrapperForRow for a wrapper, has roleValue read one role
 * from it and deletes it if it was made for that call.
 */
#include "QmlPortalFolderListModel.h"

#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPortalFolder.h"

QmlPortalFolderListModel::QmlPortalFolderListModel(
    const std::shared_ptr<QGVImpl::PortalFolderListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalFolderListImpl::portalFolderAdded,
        &QGVImpl::PortalFolderListImpl::portalFolderRemoved, parent)
{
    signalAsSequence(false);
    // data() answers only for roles registered here, so a new role needs an entry here and a case
    // in roleValue. The numbers start after Qt::UserRole (256): created is 257, folderId 258,
    // title 259.
    addRole(CreatedRole, "created");
    addRole(FolderIdRole, "folderId");
    addRole(TitleRole, "title");
}

QmlPortalFolderListModel::~QmlPortalFolderListModel() = default;

void QmlPortalFolderListModel::append(QmlPortalFolder *portalFolder)
{
    // A script may pass null; it is dropped here because the next line dereferences the pointer.
    if (portalFolder)
        appendElement(portalFolder->rtPortalFolderImplSP());
}

void QmlPortalFolderListModel::clear()
{
    clearElements();
}

QmlPortalFolder *QmlPortalFolderListModel::get(int index) const
{
    return javaScriptOwned<QmlPortalFolder>(elementAt(index));
}

void QmlPortalFolderListModel::insert(int index, QmlPortalFolder *portalFolder)
{
    if (portalFolder)
        insertElement(index, portalFolder->rtPortalFolderImplSP());
}

void QmlPortalFolderListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlPortalFolderListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlPortalFolderListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlPortalFolderListModel::contains(QmlPortalFolder *portalFolder) const
{
    return portalFolder && containsElement(portalFolder->rtPortalFolderImplSP());
}

QJSValue QmlPortalFolderListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlPortalFolderListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

bool QmlPortalFolderListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Goes past QmlListModelBase::setData on purpose: that one returns true for any row with an
    // element, although writeRole does nothing here. Qt's own version returns false.
    return QAbstractListModel::setData(index, value, role);
}

QmlPortalFolder *QmlPortalFolderListModel::getInternal(int index, bool &created) const
{
    // Set before the early returns, so that neither null nor a borrowed wrapper is deleted by the
    // caller.
    created = false;
    const auto element = elementAt(index);
    if (!element)
        return nullptr;
    // Someone else's wrapper is read as it is; else a plain one is made for the call.
    if (auto *existing = qobject_cast<QmlPortalFolder *>(QmlObject::liveOuter(element)))
        return existing;
    created = true;
    return new QmlPortalFolder(element, nullptr);
}

QObject *QmlPortalFolderListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPortalFolderListModel::wrapperForRow(int row, bool &created) const
{
    return getInternal(row, created);
}

QVariant QmlPortalFolderListModel::roleValue(QObject *wrapper, int role) const
{
    // The cast relies on wrapperForRow, which gives out nothing but QmlPortalFolder objects.
    const auto *w = static_cast<QmlPortalFolder *>(wrapper);
    switch (role) {
    case CreatedRole:
        return w->created();
    case FolderIdRole:
        return w->folderId();
    case TitleRole:
        return w->title();
    default:
        return QVariant();
    }
}
