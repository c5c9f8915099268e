#pragma once

#include "PortalPrivilegeListImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlPortalPrivilege;

// The privileges of a portal user ("PortalPrivilegeListModel"), made by their owner over its core list. This
// least form offers count and get; the rows have no roles yet.
class QmlPortalPrivilegeListModel : public QmlCoreListModel<QGVImpl::PortalPrivilegeListImpl>
{
    Q_OBJECT

public:
    // An empty list gives an empty model.
    QmlPortalPrivilegeListModel(
        const std::shared_ptr<QGVImpl::PortalPrivilegeListImpl> &list, QObject *parent);
    ~QmlPortalPrivilegeListModel() override;

    // A new wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlPortalPrivilege *get(int index) const;

signals:
    void portalPrivilegeAdded(int index);
    void portalPrivilegeRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalPrivilegeAdded(index); }
    void emitRemoved(int index) override { emit portalPrivilegeRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
