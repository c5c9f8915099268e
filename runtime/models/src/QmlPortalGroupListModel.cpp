/*
 * Shows a core list of portal groups to Qt views and scripts as rows with read-only roles. Unlike
 * a model that makes a fresh wrapper per call, scripts get a group's one shared wrapper, through
 * CreateModeOneToOne. For views, the frame's data() takes a wrapper from wrapperForRow and passes
 * it to roleValue. Edits unwrap the group to its core object and leave the rest to the base class.
 */
#include "QmlPortalGroupListModel.h"

#include "CreateModeOneToOne.h"
#include "QmlError.h"
#include "QmlPortalGroup.h"

QmlPortalGroupListModel::QmlPortalGroupListModel(
    const std::shared_ptr<QGVImpl::PortalGroupListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalGroupListImpl::portalGroupAdded,
        &QGVImpl::PortalGroupListImpl::portalGroupRemoved, parent)
{
    signalAsSequence(false);
    // The frame's data() returns an empty value for a role that is not registered here, even if
    // roleValue has a case for it. Keep this table, the Role enum and that switch in step: access
    // is 257, one above Qt::UserRole, and viewOnly, the last, is 273.
    addRole(AccessRole, "access");
    addRole(AdminsRole, "admins");
    addRole(CreatedRole, "created");
    addRole(GroupDescriptionRole, "groupDescription");
    addRole(GroupIdRole, "groupId");
    addRole(InvitationOnlyRole, "invitationOnly");
    addRole(ModifiedRole, "modified");
    addRole(OwnerRole, "owner");
    addRole(PhoneRole, "phone");
    addRole(SnippetRole, "snippet");
    addRole(SortFieldRole, "sortField");
    addRole(SortOrderRole, "sortOrder");
    addRole(TagsRole, "tags");
    addRole(ThumbnailUrlRole, "thumbnailUrl");
    addRole(TitleRole, "title");
    addRole(UsersRole, "users");
    addRole(ViewOnlyRole, "viewOnly");
}

QmlPortalGroupListModel::~QmlPortalGroupListModel() = default;

void QmlPortalGroupListModel::append(QmlPortalGroup *portalGroup)
{
    // Null from a script is ignored, since unwrapping it would dereference the pointer.
    if (portalGroup)
        appendElement(portalGroup->rtPortalGroupImplSP());
}

void QmlPortalGroupListModel::clear()
{
    clearElements();
}

QmlPortalGroup *QmlPortalGroupListModel::get(int index) const
{
    return CreateModeOneToOne::wrapperFor<QmlPortalGroup>(elementAt(index));
}

void QmlPortalGroupListModel::insert(int index, QmlPortalGroup *portalGroup)
{
    if (portalGroup)
        insertElement(index, portalGroup->rtPortalGroupImplSP());
}

void QmlPortalGroupListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlPortalGroupListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlPortalGroupListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlPortalGroupListModel::contains(QmlPortalGroup *portalGroup) const
{
    // The null test comes first and short-circuits, so a null group is simply not contained.
    return portalGroup && containsElement(portalGroup->rtPortalGroupImplSP());
}

QJSValue QmlPortalGroupListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlPortalGroupListModel::forEach(const QJSValue &function)
{
    // The default QJSValue is undefined, so the callback gets no instance object from the caller.
    return forEachElement(function, QJSValue());
}

bool QmlPortalGroupListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Calls Qt's version, which refuses with false. The frame's version would report success for
    // an existing row while the empty writeRole changed nothing.
    return QAbstractListModel::setData(index, value, role);
}

QmlPortalGroup *QmlPortalGroupListModel::getInternal(int index, bool &created) const
{
    // Cleared first, so that a model without a list returns null and leaves the caller nothing to
    // delete.
    created = false;
    if (!hasList())
        return nullptr;
    // Is given the same wrapperFor call that get() uses, and passes created on, which tells the
    // frame whether the wrapper is its to delete after reading.
    return oneToOneWrapper<QmlPortalGroup>(
        elementAt(index),
        [](const Element &impl) { return CreateModeOneToOne::wrapperFor<QmlPortalGroup>(impl); }, created);
}

QObject *QmlPortalGroupListModel::element(int row) const
{
    // forEachElement takes its elements from here, so callbacks see the same wrapper that get()
    // returns.
    return get(row);
}

QObject *QmlPortalGroupListModel::wrapperForRow(int row, bool &created) const
{
    return getInternal(row, created);
}

QVariant QmlPortalGroupListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *w = static_cast<QmlPortalGroup *>(wrapper);
    switch (role) {
    case AccessRole:
        // Stored as a plain int, as are sortField and sortOrder below, so that views receive a
        // number and not an enum type.
        return static_cast<int>(w->access());
    case AdminsRole:
        return w->admins();
    case CreatedRole:
        return w->created();
    case GroupDescriptionRole:
        return w->groupDescription();
    case GroupIdRole:
        return w->groupId();
    case InvitationOnlyRole:
        return w->invitationOnly();
    case ModifiedRole:
        return w->modified();
    case OwnerRole:
        return w->owner();
    case PhoneRole:
        return w->phone();
    case SnippetRole:
        return w->snippet();
    case SortFieldRole:
        return static_cast<int>(w->sortField());
    case SortOrderRole:
        return static_cast<int>(w->sortOrder());
    case TagsRole:
        return w->tags();
    case ThumbnailUrlRole:
        return w->thumbnailUrl();
    case TitleRole:
        return w->title();
    case UsersRole:
        return w->users();
    case ViewOnlyRole:
        return w->viewOnly();
    // data() does not get here, because each registered role has a case above; it covers a direct
    // call with another role.
    default:
        return QVariant();
    }
}
