#pragma once

#include "PortalFolderListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlPortalFolder;
class QmlError;

// The folders of a portal user's content ("PortalFolderListModel"), made by their owner over its core list.
// Elements are shown, never written: the list can be rearranged, but no role is writable.
class QmlPortalFolderListModel : public QmlCoreListModel<QGVImpl::PortalFolderListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        CreatedRole = Qt::UserRole + 1,
        FolderIdRole,
        TitleRole,
    };

    // An empty list gives an empty model that ignores every edit.
    QmlPortalFolderListModel(const std::shared_ptr<QGVImpl::PortalFolderListImpl> &list, QObject *parent);
    ~QmlPortalFolderListModel() override;

    Q_INVOKABLE void append(QmlPortalFolder *portalFolder);
    Q_INVOKABLE void clear();
    // A new wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlPortalFolder *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlPortalFolder *portalFolder);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlPortalFolder *portalFolder) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // No role is writable.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The wrapper that reads a row; `created` tells one made for the call, which the caller deletes.
    QmlPortalFolder *getInternal(int index, bool &created) const;

signals:
    void portalFolderAdded(int index);
    void portalFolderRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalFolderAdded(index); }
    void emitRemoved(int index) override { emit portalFolderRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
};
