/*
 * Shows the description of a locator to QML by reading the core's LocatorInfoImpl on demand. Plain
 * values are fetched on each read, with an empty string, empty map, null or false when no info
 * object is held. The three attribute lists differ: they pass through attributeList(), which keeps
 * a copy in a member and builds the QML list over that copy.
 */
#include "QmlLocatorInfo.h"

#include "LocatorAttributeImpl.h"
#include "LocatorInfoImpl.h"
#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLocatorAttribute.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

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

// The QML list is built over the pointer, so cache must be a member that lives as long as this
// object, not a local. Once filled it is not replaced: if the first read gives 0 attributes and
// the second 3, those 3 stay for later reads, whatever current holds then.
QQmlListProperty<QmlLocatorAttribute> QmlLocatorInfo::attributeList(
    Attributes *cache, const Attributes &current)
{
    // A list the core gave empty is asked for again on the next read.
    if (cache->isEmpty())
        *cache = current;
    return QmlGeocodingSupport::ReadOnlyList<QmlLocatorAttribute, QGVImpl::LocatorAttributeImpl>::make(
        this, cache);
}

QQmlListProperty<QmlLocatorAttribute> QmlLocatorInfo::searchAttributes()
{
    // The core is asked on each read, even when the cache is already full and the answer goes
    // unused.
    return attributeList(&m_searchAttributes, m_info ? m_info->searchAttributes() : Attributes());
}

QQmlListProperty<QmlLocatorAttribute> QmlLocatorInfo::resultAttributes()
{
    return attributeList(&m_resultAttributes, m_info ? m_info->resultAttributes() : Attributes());
}

QQmlListProperty<QmlLocatorAttribute> QmlLocatorInfo::intersectionResultAttributes()
{
    return attributeList(
        &m_intersectionResultAttributes, m_info ? m_info->intersectionResultAttributes() : Attributes());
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
