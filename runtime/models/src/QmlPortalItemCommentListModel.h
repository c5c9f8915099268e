#pragma once

#include "PortalItemCommentListImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlPortalItemComment;

// The comments of a portal item ("PortalItemCommentListModel"), made by their owner over its core list. This
// least form offers count and get; the rows have no roles yet.
class QmlPortalItemCommentListModel : public QmlCoreListModel<QGVImpl::PortalItemCommentListImpl>
{
    Q_OBJECT

public:
    // An empty list gives an empty model.
    QmlPortalItemCommentListModel(
        const std::shared_ptr<QGVImpl::PortalItemCommentListImpl> &list, QObject *parent);
    ~QmlPortalItemCommentListModel() override;

    // A new wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlPortalItemComment *get(int index) const;

signals:
    void portalItemCommentAdded(int index);
    void portalItemCommentRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalItemCommentAdded(index); }
    void emitRemoved(int index) override { emit portalItemCommentRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
