#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class PortalQueryResultSetForItemsImpl;
} // namespace QGVImpl

class QmlPortalItemListModel;
class QmlPortalQueryParametersForItems;

// One page of a items search ("PortalQueryResultSetForItems"): the results, the total and the
// parameters of this page and of the next. Without a core result set it reads as empty.
class QmlPortalQueryResultSetForItems : public QmlObject
{
    Q_OBJECT

    // A new script-owned wrapper on every read; null when there are none.
    Q_PROPERTY(QmlPortalQueryParametersForItems *queryParameters READ queryParameters CONSTANT)
    // The parameters of the following page; null on the last page.
    Q_PROPERTY(QmlPortalQueryParametersForItems *nextQueryParameters READ nextQueryParameters CONSTANT)
    Q_PROPERTY(QmlPortalItemListModel *itemResults READ itemResults CONSTANT)
    Q_PROPERTY(int totalResults READ totalResults CONSTANT)

public:
    Q_INVOKABLE explicit QmlPortalQueryResultSetForItems(QObject *parent = nullptr);
    QmlPortalQueryResultSetForItems(
        const std::shared_ptr<QGVImpl::PortalQueryResultSetForItemsImpl> &impl, QObject *parent);
    ~QmlPortalQueryResultSetForItems() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlPortalQueryParametersForItems *queryParameters() const;
    QmlPortalQueryParametersForItems *nextQueryParameters() const;
    // Made on the first read that finds the core's list, then kept; a child of the result set.
    QmlPortalItemListModel *itemResults() const;
    int totalResults() const;

private:
    std::shared_ptr<QGVImpl::PortalQueryResultSetForItemsImpl> m_impl;
    mutable QmlPortalItemListModel *m_model = nullptr;
};
