#pragma once

#include "PortalItemListImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlPortalItem;

// The items of a portal search, a user or a portal's featured content ("PortalItemListModel"), made by their
// owner over its core list. This least form offers count and get; the rows have no roles yet.
class QmlPortalItemListModel : public QmlCoreListModel<QGVImpl::PortalItemListImpl>
{
    Q_OBJECT

public:
    // An empty list gives an empty model.
    QmlPortalItemListModel(const std::shared_ptr<QGVImpl::PortalItemListImpl> &list, QObject *parent);
    ~QmlPortalItemListModel() override;

    // The element's one wrapper: the existing one, else a new one owned by the script engine; null outside
    // the list.
    Q_INVOKABLE QmlPortalItem *get(int index) const;

signals:
    void portalItemAdded(int index);
    void portalItemRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalItemAdded(index); }
    void emitRemoved(int index) override { emit portalItemRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
