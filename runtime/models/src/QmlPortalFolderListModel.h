#pragma once

#include "PortalFolderListImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlPortalFolder;

// The folders of a portal user's content ("PortalFolderListModel"), made by their owner over its core list.
// This least form offers count and get; the rows have no roles yet.
class QmlPortalFolderListModel : public QmlCoreListModel<QGVImpl::PortalFolderListImpl>
{
    Q_OBJECT

public:
    // An empty list gives an empty model.
    QmlPortalFolderListModel(const std::shared_ptr<QGVImpl::PortalFolderListImpl> &list, QObject *parent);
    ~QmlPortalFolderListModel() override;

    // A new wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlPortalFolder *get(int index) const;

signals:
    void portalFolderAdded(int index);
    void portalFolderRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalFolderAdded(index); }
    void emitRemoved(int index) override { emit portalFolderRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
