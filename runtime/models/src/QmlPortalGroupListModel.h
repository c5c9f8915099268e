#pragma once

#include "PortalGroupListImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlPortalGroup;

// Groups of a portal, a user or an item ("PortalGroupListModel"), made by their owner over its core list.
// This least form offers count and get; the rows have no roles yet.
class QmlPortalGroupListModel : public QmlCoreListModel<QGVImpl::PortalGroupListImpl>
{
    Q_OBJECT

public:
    // An empty list gives an empty model.
    QmlPortalGroupListModel(const std::shared_ptr<QGVImpl::PortalGroupListImpl> &list, QObject *parent);
    ~QmlPortalGroupListModel() override;

    // The element's one wrapper: the existing one, else a new one owned by the script engine; null outside
    // the list.
    Q_INVOKABLE QmlPortalGroup *get(int index) const;

signals:
    void portalGroupAdded(int index);
    void portalGroupRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalGroupAdded(index); }
    void emitRemoved(int index) override { emit portalGroupRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
