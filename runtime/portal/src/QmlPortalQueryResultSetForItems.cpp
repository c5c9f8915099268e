/*
 * Serves a page of item results from a core result set fixed at construction. Query parameters are
 * wrapped for script on each read, but the item model is built once and cached, so bindings keep
 * seeing the same object. With the default constructor there is no core object, and the getters
 * return null or zero.
 */
#include "QmlPortalQueryResultSetForItems.h"

#include "PortalQueryResultSetImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPortalItemListModel.h"
#include "QmlPortalQueryParametersForItems.h"

QmlPortalQueryResultSetForItems::QmlPortalQueryResultSetForItems(QObject *parent)
    : QmlObject(parent)
{ }

QmlPortalQueryResultSetForItems::QmlPortalQueryResultSetForItems(
    const std::shared_ptr<QGVImpl::PortalQueryResultSetForItemsImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlPortalQueryResultSetForItems::~QmlPortalQueryResultSetForItems() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalQueryResultSetForItems::rtObjectImplSP() const
{
    return m_impl;
}

QmlPortalQueryParametersForItems *QmlPortalQueryResultSetForItems::queryParameters() const
{
    return m_impl ? javaScriptOwned<QmlPortalQueryParametersForItems>(m_impl->queryParameters()) : nullptr;
}

QmlPortalQueryParametersForItems *QmlPortalQueryResultSetForItems::nextQueryParameters() const
{
    return m_impl ? javaScriptOwned<QmlPortalQueryParametersForItems>(m_impl->nextQueryParameters())
                  : nullptr;
}

QmlPortalItemListModel *QmlPortalQueryResultSetForItems::itemResults() const
{
    // The order of the tests matters: a cached model skips the core entirely, and m_impl is
    // checked before it is dereferenced. As a child of the result set, the model is deleted with
    // it, so a pointer to it must not be kept longer.
    if (!m_model && m_impl && m_impl->itemResults())
        m_model = new QmlPortalItemListModel(
            m_impl->itemResults(), const_cast<QmlPortalQueryResultSetForItems *>(this));
    return m_model;
}

int QmlPortalQueryResultSetForItems::totalResults() const
{
    return m_impl ? m_impl->totalResults() : 0;
}
