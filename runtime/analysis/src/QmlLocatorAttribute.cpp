/*
 * Presents one core locator attribute to QML as constant, read-only values, each read from the
 * shared implementation object and replaced by a default when there is none.
 */
#include "QmlLocatorAttribute.h"

#include "LocatorAttributeImpl.h"

QmlLocatorAttribute::QmlLocatorAttribute(
    const std::shared_ptr<QGVImpl::LocatorAttributeImpl> &attribute, QObject *parent)
    : QmlObject(parent)
    , m_attribute(attribute)
{
    // Called from the body because m_attribute is set by then.
    connectSignals();
}

QmlLocatorAttribute::~QmlLocatorAttribute() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLocatorAttribute::rtObjectImplSP() const
{
    return m_attribute;
}

QString QmlLocatorAttribute::name() const
{
    return m_attribute ? m_attribute->name() : QString();
}

QString QmlLocatorAttribute::displayName() const
{
    return m_attribute ? m_attribute->displayName() : QString();
}

QmlEnums::LocatorAttributeType QmlLocatorAttribute::type() const
{
    // The core's numbers are those of the enumeration, passed on unchanged.
    return static_cast<QmlEnums::LocatorAttributeType>(m_attribute ? m_attribute->type() : 0);
}

bool QmlLocatorAttribute::isRequired() const
{
    // A missing attribute counts as not required; the test also guards the call after it.
    return m_attribute && m_attribute->isRequired();
}
