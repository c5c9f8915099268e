#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class PortalQueryResultSetForGroupsImpl;
} // namespace QGVImpl

class QmlPortalGroupListModel;
class QmlPortalQueryParametersForGroups;

// One page of a groups search ("PortalQueryResultSetForGroups"): the results, the total and the
// parameters of this page and of the next. Without a core result set it reads as empty.
class QmlPortalQueryResultSetForGroups : public QmlObject
{
    Q_OBJECT

    // A new script-owned wrapper on every read; null when there are none.
    Q_PROPERTY(QmlPortalQueryParametersForGroups *queryParameters READ queryParameters CONSTANT)
    // The parameters of the following page; null on the last page.
    Q_PROPERTY(QmlPortalQueryParametersForGroups *nextQueryParameters READ nextQueryParameters CONSTANT)
    Q_PROPERTY(QmlPortalGroupListModel *groupResults READ groupResults CONSTANT)
    Q_PROPERTY(int totalResults READ totalResults CONSTANT)

public:
    Q_INVOKABLE explicit QmlPortalQueryResultSetForGroups(QObject *parent = nullptr);
    QmlPortalQueryResultSetForGroups(
        const std::shared_ptr<QGVImpl::PortalQueryResultSetForGroupsImpl> &impl, QObject *parent);
    ~QmlPortalQueryResultSetForGroups() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlPortalQueryParametersForGroups *queryParameters() const;
    QmlPortalQueryParametersForGroups *nextQueryParameters() const;
    // Made on the first read that finds the core's list, then kept; a child of the result set.
    QmlPortalGroupListModel *groupResults() const;
    int totalResults() const;

private:
    std::shared_ptr<QGVImpl::PortalQueryResultSetForGroupsImpl> m_impl;
    mutable QmlPortalGroupListModel *m_model = nullptr;
};
