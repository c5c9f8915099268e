/*
 * Holds a search page once it is parsed, in one class for items and a parallel one for groups. All
 * state is set in the constructor and only read afterwards. To walk a search, a caller takes
 * nextQueryParameters() from one page, queries with it and repeats until it is null.
 */
#pragma once

#include "ObjectImpl.h"
#include "PortalGroupListImpl.h"
#include "PortalItemListImpl.h"
#include "PortalQueryParametersImpl.h"

#include <QJsonObject>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

class PortalImpl;

// One page of a search answer: {"total", "start", "num", "nextStart" (-1 at the end), "results"}. The next
// page's parameters copy the query with startIndex = nextStart; there are none when nextStart is below 1.
class PortalQueryResultSetForItemsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PortalQueryResultSetForItemsImpl(const QJsonObject &answer,
        const std::shared_ptr<PortalQueryParametersForItemsImpl> &queryParameters,
        const std::shared_ptr<PortalImpl> &portal);
    ~PortalQueryResultSetForItemsImpl() override;

    std::shared_ptr<PortalQueryParametersForItemsImpl> queryParameters() const { return m_queryParameters; }
    // Null on the last page, and also when the page was built without query parameters.
    std::shared_ptr<PortalQueryParametersForItemsImpl> nextQueryParameters() const { return m_next; }
    std::shared_ptr<PortalItemListImpl> itemResults() const { return m_results; }
    // The answer's "total" limited to 0..INT_MAX, not the length of the list: a page of 10 results
    // can report 250.
    int totalResults() const { return m_totalResults; }

private:
    // The caller's own object, shared and not copied, so later changes to it show here.
    std::shared_ptr<PortalQueryParametersForItemsImpl> m_queryParameters;
    std::shared_ptr<PortalQueryParametersForItemsImpl> m_next;
    std::shared_ptr<PortalItemListImpl> m_results;
    int m_totalResults = 0;
};

// The same page for a group search; a change to the paging rules has to be made in both classes.
class PortalQueryResultSetForGroupsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PortalQueryResultSetForGroupsImpl(const QJsonObject &answer,
        const std::shared_ptr<PortalQueryParametersForGroupsImpl> &queryParameters,
        const std::shared_ptr<PortalImpl> &portal);
    ~PortalQueryResultSetForGroupsImpl() override;

    std::shared_ptr<PortalQueryParametersForGroupsImpl> queryParameters() const { return m_queryParameters; }
    std::shared_ptr<PortalQueryParametersForGroupsImpl> nextQueryParameters() const { return m_next; }
    std::shared_ptr<PortalGroupListImpl> groupResults() const { return m_results; }
    int totalResults() const { return m_totalResults; }

private:
    std::shared_ptr<PortalQueryParametersForGroupsImpl> m_queryParameters;
    std::shared_ptr<PortalQueryParametersForGroupsImpl> m_next;
    std::shared_ptr<PortalGroupListImpl> m_results;
    int m_totalResults = 0;
};

} // namespace QGVImpl

// The macro must stand outside the namespace, hence the full names; it lets these pointers travel
// in a QVariant.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalQueryResultSetForItemsImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalQueryResultSetForGroupsImpl>)
