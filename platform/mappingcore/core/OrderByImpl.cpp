/*
 * Stores a sort field and its direction. A setter emits its change signal only for a different
 * value, and after the assignment, so a connected slot already reads the new one.
 */
#include "OrderByImpl.h"

namespace QGVImpl {

OrderByImpl::OrderByImpl() = default;

OrderByImpl::OrderByImpl(const QString &fieldName, Qelvo::TerrikRuntime::SortOrder sortOrder)
    : m_fieldName(fieldName)
    , m_sortOrder(sortOrder)
{ }

OrderByImpl::~OrderByImpl() = default;

void OrderByImpl::setFieldName(const QString &fieldName)
{
    if (m_fieldName == fieldName)
        return;
    m_fieldName = fieldName;
    emit fieldNameChanged();
}

void OrderByImpl::setSortOrder(Qelvo::TerrikRuntime::SortOrder sortOrder)
{
    if (m_sortOrder == sortOrder)
        return;
    m_sortOrder = sortOrder;
    emit sortOrderChanged();
}

} // namespace QGVImpl
