/*
 * Turns one JSON answer of a portal search into a page of items or groups. Both constructors work
 * alike: the two helpers read the counters, a next page's parameters are made from the given
 * query, and the result objects are then built and appended in answer order.
 */
#include "PortalQueryResultSetImpl.h"

#include "PortalGroupImpl.h"
#include "PortalItemImpl.h"
#include "PortalJson.h"

namespace QGVImpl {

namespace {

int resultSetTotal(const QJsonObject &answer)
{
    // Bounded while still 64 bits wide, so the cast cannot wrap: -5 becomes 0 and 3000000000
    // becomes INT_MAX.
    const qint64 total = PortalJson::integer(answer, "total");
    return int(qBound<qint64>(0, total, INT_MAX));
}

int resultSetNextStart(const QJsonObject &answer)
{
    // A missing field reads as -1, so it counts as the end just as an explicit -1 does; 0 and
    // values above INT_MAX end the paging too.
    const qint64 next = PortalJson::integer(answer, "nextStart", -1);
    return next >= 1 && next <= INT_MAX ? int(next) : -1;
}

} // namespace

PortalQueryResultSetForItemsImpl::PortalQueryResultSetForItemsImpl(const QJsonObject &answer,
    const std::shared_ptr<PortalQueryParametersForItemsImpl> &queryParameters,
    const std::shared_ptr<PortalImpl> &portal)
    : m_queryParameters(queryParameters)
    , m_results(std::make_shared<PortalItemListImpl>())
    , m_totalResults(resultSetTotal(answer))
{
    const int next = resultSetNextStart(answer);
    // Without a query there is nothing to copy, so m_next stays null even when the answer names a
    // further page.
    if (next >= 1 && queryParameters)
        m_next = queryParameters->page(next);
    const QJsonArray results = answer.value(QLatin1String("results")).toArray();
    for (const QJsonValue &result : results) {
        // Entries that are no objects are skipped, so the list can be shorter than the array.
        if (result.isObject())
            m_results->append(PortalItemImpl::fromJsonObject(result.toObject(), portal));
    }
}

PortalQueryResultSetForItemsImpl::~PortalQueryResultSetForItemsImpl() = default;

PortalQueryResultSetForGroupsImpl::PortalQueryResultSetForGroupsImpl(const QJsonObject &answer,
    const std::shared_ptr<PortalQueryParametersForGroupsImpl> &queryParameters,
    const std::shared_ptr<PortalImpl> &portal)
    : m_queryParameters(queryParameters)
    , m_results(std::make_shared<PortalGroupListImpl>())
    , m_totalResults(resultSetTotal(answer))
{
    const int next = resultSetNextStart(answer);
    if (next >= 1 && queryParameters)
        m_next = queryParameters->page(next);
    const QJsonArray results = answer.value(QLatin1String("results")).toArray();
    for (const QJsonValue &result : results) {
        if (result.isObject())
            m_results->append(std::make_shared<PortalGroupImpl>(result.toObject(), portal));
    }
}

PortalQueryResultSetForGroupsImpl::~PortalQueryResultSetForGroupsImpl() = default;

} // namespace QGVImpl
