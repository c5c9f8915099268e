#include "QmlLocatorInfo.h"

#include "LocatorAttributeImpl.h"
#include "LocatorInfoImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLocatorAttribute.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

namespace {

QVariantList locatorAttributeList(const QGVImpl::LocatorInfoImpl::Attributes &attributes)
{
    QVariantList list;
    for (const auto &attribute : attributes)
        list.append(QVariant::fromValue(javaScriptOwned<QmlLocatorAttribute>(attribute)));
    return list;
}

} // namespace

QmlLocatorInfo::QmlLocatorInfo(const std::shared_ptr<QGVImpl::LocatorInfoImpl> &info, QObject *parent)
    : QmlObject(parent)
    , m_info(info)
{
    connectSignals();
}

QmlLocatorInfo::~QmlLocatorInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLocatorInfo::rtObjectImplSP() const
{
    return m_info;
}

QString QmlLocatorInfo::name() const
{
    return m_info ? m_info->name() : QString();
}

QString QmlLocatorInfo::description() const
{
    return m_info ? m_info->description() : QString();
}

QString QmlLocatorInfo::version() const
{
    return m_info ? m_info->version() : QString();
}

QmlSpatialReference *QmlLocatorInfo::spatialReference() const
{
    return m_info ? javaScriptOwned<QmlSpatialReference>(m_info->spatialReference()) : nullptr;
}

QVariantList QmlLocatorInfo::searchAttributes() const
{
    return m_info ? locatorAttributeList(m_info->searchAttributes()) : QVariantList();
}

QVariantList QmlLocatorInfo::resultAttributes() const
{
    return m_info ? locatorAttributeList(m_info->resultAttributes()) : QVariantList();
}

QVariantList QmlLocatorInfo::intersectionResultAttributes() const
{
    return m_info ? locatorAttributeList(m_info->intersectionResultAttributes()) : QVariantList();
}

QVariantMap QmlLocatorInfo::properties() const
{
    return m_info ? m_info->properties() : QVariantMap();
}

bool QmlLocatorInfo::isSupportsAddresses() const
{
    return m_info && m_info->isSupportsAddresses();
}

bool QmlLocatorInfo::isSupportsPoi() const
{
    return m_info && m_info->isSupportsPoi();
}

bool QmlLocatorInfo::isSupportsSuggestions() const
{
    return m_info && m_info->isSupportsSuggestions();
}

bool QmlLocatorInfo::isSupportsIntersections() const
{
    return m_info && m_info->isSupportsIntersections();
}
