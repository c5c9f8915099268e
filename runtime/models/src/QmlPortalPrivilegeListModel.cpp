/*
 * Presents a core list of portal privileges to QML as rows with a realm, a role, a type and a type
 * name. Edits and searches unwrap their argument to the core privilege and leave the work to
 * QmlCoreListModel. For reading, getInternal() finds or makes a wrapper for the row, and
 * roleValue() picks one value from it.
 */
#include "QmlPortalPrivilegeListModel.h"

#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPortalPrivilege.h"

QmlPortalPrivilegeListModel::QmlPortalPrivilegeListModel(
    const std::shared_ptr<QGVImpl::PortalPrivilegeListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalPrivilegeListImpl::portalPrivilegeAdded,
        &QGVImpl::PortalPrivilegeListImpl::portalPrivilegeRemoved, parent)
{
    // Removing rows tells each removed privilege, as remove() does.
    signalAsSequence(true);
    // Three names carry the portalPrivilege prefix and "typeName" does not; delegates must use
    // them exactly as written. The numbers run from 257 to 260, since Qt::UserRole is 256.
    addRole(RealmRole, "portalPrivilegeRealm");
    addRole(RoleRole, "portalPrivilegeRole");
    addRole(TypeRole, "portalPrivilegeType");
    addRole(TypeNameRole, "typeName");
}

QmlPortalPrivilegeListModel::~QmlPortalPrivilegeListModel() = default;

void QmlPortalPrivilegeListModel::append(QmlPortalPrivilege *portalPrivilege)
{
    if (portalPrivilege)
        appendElement(portalPrivilege->rtPortalPrivilegeImplSP());
}

void QmlPortalPrivilegeListModel::clear()
{
    clearElements();
}

QmlPortalPrivilege *QmlPortalPrivilegeListModel::get(int index) const
{
    // Each call wraps the core privilege anew, so two results for the same row are different
    // objects to a script. Use contains() to test membership, as it goes by the core privilege.
    return javaScriptOwned<QmlPortalPrivilege>(elementAt(index));
}

void QmlPortalPrivilegeListModel::insert(int index, QmlPortalPrivilege *portalPrivilege)
{
    if (portalPrivilege)
        insertElement(index, portalPrivilege->rtPortalPrivilegeImplSP());
}

void QmlPortalPrivilegeListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlPortalPrivilegeListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlPortalPrivilegeListModel::remove(int index)
{
    // The one-row form is the range form with a count of 1: remove(3) takes out row 3 alone.
    removeElements(index, 1);
}

bool QmlPortalPrivilegeListModel::contains(QmlPortalPrivilege *portalPrivilege) const
{
    return portalPrivilege && containsElement(portalPrivilege->rtPortalPrivilegeImplSP());
}

QJSValue QmlPortalPrivilegeListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlPortalPrivilegeListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

bool QmlPortalPrivilegeListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Calls Qt's base version, which stores nothing and returns false; the empty writeRole()
    // agrees with it.
    return QAbstractListModel::setData(index, value, role);
}

QmlPortalPrivilege *QmlPortalPrivilegeListModel::getInternal(int index, bool &created) const
{
    created = false;
    const auto element = elementAt(index);
    if (!element)
        return nullptr;
    // Someone else's wrapper is read as it is; else a plain one is made for the call.
    if (auto *existing = qobject_cast<QmlPortalPrivilege *>(QmlObject::liveOuter(element)))
        return existing;
    // Set only on this path. The existing wrapper returned above belongs to someone else, and a
    // caller that deleted it would leave that owner with a dangling pointer.
    created = true;
    return new QmlPortalPrivilege(element, nullptr);
}

QObject *QmlPortalPrivilegeListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPortalPrivilegeListModel::wrapperForRow(int row, bool &created) const
{
    return getInternal(row, created);
}

QVariant QmlPortalPrivilegeListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *w = static_cast<QmlPortalPrivilege *>(wrapper);
    switch (role) {
    case RealmRole:
        // Realm, role and type are enums and go out as integers; only the type name is readable
        // text for display.
        return static_cast<int>(w->realm());
    case RoleRole:
        return static_cast<int>(w->role());
    case TypeRole:
        return static_cast<int>(w->type());
    case TypeNameRole:
        return w->typeName();
    default:
        return QVariant();
    }
}
