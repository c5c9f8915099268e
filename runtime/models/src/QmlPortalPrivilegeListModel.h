#pragma once

#include "PortalPrivilegeListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlPortalPrivilege;
class QmlError;

// The privileges of a portal user ("PortalPrivilegeListModel"), made by the user over its core list.
// Elements are shown, never written: the list can be rearranged, but no role is writable.
class QmlPortalPrivilegeListModel : public QmlCoreListModel<QGVImpl::PortalPrivilegeListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        RealmRole = Qt::UserRole + 1,
        RoleRole,
        TypeRole,
        TypeNameRole,
    };

    // An empty list gives an empty model that ignores every edit.
    QmlPortalPrivilegeListModel(
        const std::shared_ptr<QGVImpl::PortalPrivilegeListImpl> &list, QObject *parent);
    ~QmlPortalPrivilegeListModel() override;

    Q_INVOKABLE void append(QmlPortalPrivilege *portalPrivilege);
    Q_INVOKABLE void clear();
    // A new wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlPortalPrivilege *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlPortalPrivilege *portalPrivilege);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlPortalPrivilege *portalPrivilege) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // No role is writable.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The wrapper that reads a row; `created` tells one made for the call, which the caller deletes.
    QmlPortalPrivilege *getInternal(int index, bool &created) const;

signals:
    void portalPrivilegeAdded(int index);
    void portalPrivilegeRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalPrivilegeAdded(index); }
    void emitRemoved(int index) override { emit portalPrivilegeRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
};
