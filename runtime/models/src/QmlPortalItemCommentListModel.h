#pragma once

#include "PortalItemCommentListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlPortalItemComment;
class QmlError;

// The comments on a portal item ("PortalItemCommentListModel"), made by the item over its core list.
// Elements are shown, never written: the list can be rearranged, but no role is writable.
class QmlPortalItemCommentListModel : public QmlCoreListModel<QGVImpl::PortalItemCommentListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        CommentRole = Qt::UserRole + 1,
        CommentIdRole,
        CreatedRole,
        OwnerRole,
    };

    // An empty list gives an empty model that ignores every edit.
    QmlPortalItemCommentListModel(
        const std::shared_ptr<QGVImpl::PortalItemCommentListImpl> &list, QObject *parent);
    ~QmlPortalItemCommentListModel() override;

    Q_INVOKABLE void append(QmlPortalItemComment *portalItemComment);
    Q_INVOKABLE void clear();
    // A new wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlPortalItemComment *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlPortalItemComment *portalItemComment);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlPortalItemComment *portalItemComment) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // No role is writable.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The wrapper that reads a row; `created` tells one made for the call, which the caller deletes.
    QmlPortalItemComment *getInternal(int index, bool &created) const;

signals:
    void portalItemCommentAdded(int index);
    void portalItemCommentRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalItemCommentAdded(index); }
    void emitRemoved(int index) override { emit portalItemCommentRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
};
