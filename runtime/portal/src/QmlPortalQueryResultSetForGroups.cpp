/*
 * Presents a page of group results by wrapping what the core result set returns. Parameter objects
 * are handed over to script, whereas the result model is created here on demand and belongs to the
 * result set. Each property getter checks for a missing core object and returns null or zero.
 */
#include "QmlPortalQueryResultSetForGroups.h"

#include "PortalQueryResultSetImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPortalGroupListModel.h"
#include "QmlPortalQueryParametersForGroups.h"

QmlPortalQueryResultSetForGroups::QmlPortalQueryResultSetForGroups(QObject *parent)
    : QmlObject(parent)
{ }

QmlPortalQueryResultSetForGroups::QmlPortalQueryResultSetForGroups(
    const std::shared_ptr<QGVImpl::PortalQueryResultSetForGroupsImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlPortalQueryResultSetForGroups::~QmlPortalQueryResultSetForGroups() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalQueryResultSetForGroups::rtObjectImplSP() const
{
    return m_impl;
}

QmlPortalQueryParametersForGroups *QmlPortalQueryResultSetForGroups::queryParameters() const
{
    return m_impl ? javaScriptOwned<QmlPortalQueryParametersForGroups>(m_impl->queryParameters()) : nullptr;
}

QmlPortalQueryParametersForGroups *QmlPortalQueryResultSetForGroups::nextQueryParameters() const
{
    return m_impl ? javaScriptOwned<QmlPortalQueryParametersForGroups>(m_impl->nextQueryParameters())
                  : nullptr;
}

QmlPortalGroupListModel *QmlPortalQueryResultSetForGroups::groupResults() const
{
    // While the core has no list, nothing is stored and the next read tries again. Once made, the
    // same model is returned on each read. The const_cast is needed because a const getter must
    // pass itself as the model's parent, which QObject takes as non-const.
    if (!m_model && m_impl && m_impl->groupResults())
        m_model = new QmlPortalGroupListModel(
            m_impl->groupResults(), const_cast<QmlPortalQueryResultSetForGroups *>(this));
    return m_model;
}

int QmlPortalQueryResultSetForGroups::totalResults() const
{
    return m_impl ? m_impl->totalResults() : 0;
}
