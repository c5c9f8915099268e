/*
 * Stores a code and its name, both set only at construction.
 */
#include "CodedValueImpl.h"

namespace QGVImpl {

CodedValueImpl::CodedValueImpl(const QVariant &code, const QString &name)
    : m_code(code)
    , m_name(name)
{ }

CodedValueImpl::~CodedValueImpl() = default;

} // namespace QGVImpl
