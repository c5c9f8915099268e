/*
 * Copies the four values of a locator attribute into an object that has no setters for them.
 */
#include "LocatorAttributeImpl.h"

namespace QGVImpl {

LocatorAttributeImpl::LocatorAttributeImpl(
    const QString &name, const QString &displayName, int type, bool required)
    : m_name(name)
    , m_displayName(displayName)
    , m_type(type)
    , m_required(required)
{ }

LocatorAttributeImpl::~LocatorAttributeImpl() = default;

} // namespace QGVImpl
