#pragma once

#include "PortalGroupListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlPortalGroup;
class QmlError;

// Groups of a portal, a user or an item ("PortalGroupListModel"), made by their owner over its core list.
// Elements are shown, never written: the list can be rearranged, but no role is writable.
class QmlPortalGroupListModel : public QmlCoreListModel<QGVImpl::PortalGroupListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        AccessRole = Qt::UserRole + 1,
        AdminsRole,
        CreatedRole,
        GroupDescriptionRole,
        GroupIdRole,
        InvitationOnlyRole,
        ModifiedRole,
        OwnerRole,
        PhoneRole,
        SnippetRole,
        SortFieldRole,
        SortOrderRole,
        TagsRole,
        ThumbnailUrlRole,
        TitleRole,
        UsersRole,
        ViewOnlyRole,
    };

    // An empty list gives an empty model that ignores every edit.
    QmlPortalGroupListModel(const std::shared_ptr<QGVImpl::PortalGroupListImpl> &list, QObject *parent);
    ~QmlPortalGroupListModel() override;

    Q_INVOKABLE void append(QmlPortalGroup *portalGroup);
    Q_INVOKABLE void clear();
    // The element's one wrapper: the existing one, else a new one owned by the script engine; null outside
    // the list.
    Q_INVOKABLE QmlPortalGroup *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlPortalGroup *portalGroup);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlPortalGroup *portalGroup) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // No role is writable.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The wrapper that reads a row; `created` tells one made for the call, which the caller deletes.
    QmlPortalGroup *getInternal(int index, bool &created) const;

signals:
    void portalGroupAdded(int index);
    void portalGroupRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalGroupAdded(index); }
    void emitRemoved(int index) override { emit portalGroupRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
};
