/*
 * Builds a column description; the full constructor also uses the name as the first alias and
 * leaves the domain null.
 */
#include "FieldImpl.h"

#include "DomainImpl.h"

namespace QGVImpl {

FieldImpl::FieldImpl() = default;

FieldImpl::FieldImpl(
    const QString &name, Qelvo::TerrikRuntime::FieldType fieldType, bool editable, bool nullable, int length)
    : m_name(name)
    , m_alias(name)
    , m_fieldType(fieldType)
    , m_length(length)
    , m_editable(editable)
    , m_nullable(nullable)
{ }

FieldImpl::~FieldImpl() = default;

} // namespace QGVImpl
