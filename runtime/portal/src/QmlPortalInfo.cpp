/*
 * Reads a portal's information record from its core object. Plain values are forwarded, while
 * getters that return objects take different routes: the default basemap and the portal go through
 * CreateModeOneToOne, the extent through javaScriptOwned, and the helper services wrapper is
 * created on first read and kept. When setJson accepts its input, it puts a new core record behind
 * the same wrapper, and the forwarding getters read from that one.
 */
#include "QmlPortalInfo.h"

#include "BasemapImpl.h"
#include "EnvelopeImpl.h"
#include "PortalHelperServicesImpl.h"
#include "PortalImpl.h"
#include "PortalInfoImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlBasemap.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPortal.h"
#include "QmlPortalHelperServices.h"

// The impl must not be null, because the getters dereference it without a test.
QmlPortalInfo::QmlPortalInfo(const std::shared_ptr<QGVImpl::PortalInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlPortalInfo::~QmlPortalInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPortalInfo::toJsonString() const
{
    return m_impl->toJson();
}

QJsonObject QmlPortalInfo::unknownJsonObj() const
{
    return m_impl->unknownJson();
}

QJsonObject QmlPortalInfo::unsupportedJsonObj() const
{
    return m_impl->unsupportedJson();
}

void QmlPortalInfo::setJson(const QJsonValue &json)
{
    // Parsing works on a separate object, so the current record is untouched until the result is
    // known. The portal is passed along because JSON text cannot carry a live connection.
    auto replacement
        = QGVImpl::PortalInfoImpl::fromJson(QGVImpl::JsonUtility::toString(json), m_impl->portal());
    if (!replacement)
        return;
    // rtObjectImplSP returns m_impl, so the swap must come first for the base class to find the
    // new record when it asks for the core object.
    m_impl = replacement;
    m_impl->setOuter(this);
    // The qualified name selects the base version; this wrapper adds no connections of its own
    // here, unlike QmlPortalGroup.
    QmlObject::connectSignals();
}

QmlEnums::PortalAccess QmlPortalInfo::access() const
{
    // Converts by number, so the core enum and QmlEnums::PortalAccess must keep the same values;
    // reordering one of them would change what QML reads.
    return static_cast<QmlEnums::PortalAccess>(m_impl->access());
}

bool QmlPortalInfo::allSsl() const
{
    return m_impl->allSsl();
}

QString QmlPortalInfo::basemapGalleryGroupQuery() const
{
    return m_impl->basemapGalleryGroupQuery();
}

QString QmlPortalInfo::bingKey() const
{
    return m_impl->bingKey();
}

bool QmlPortalInfo::canSearchPublic() const
{
    return m_impl->canSearchPublic();
}

bool QmlPortalInfo::canShareBingPublic() const
{
    return m_impl->canShareBingPublic();
}

bool QmlPortalInfo::canSharePublic() const
{
    return m_impl->canSharePublic();
}

bool QmlPortalInfo::commentsEnabled() const
{
    return m_impl->commentsEnabled();
}

QDateTime QmlPortalInfo::created() const
{
    return m_impl->created();
}

QString QmlPortalInfo::culture() const
{
    return m_impl->culture();
}

QUrl QmlPortalInfo::customBaseDomainUrl() const
{
    return m_impl->customBaseDomainUrl();
}

QmlBasemap *QmlPortalInfo::defaultBasemap() const
{
    return CreateModeOneToOne::wrapperFor<QmlBasemap>(m_impl->defaultBasemap());
}

QmlEnvelope *QmlPortalInfo::defaultExtent() const
{
    return javaScriptOwned<QmlEnvelope>(m_impl->defaultExtent());
}

QStringList QmlPortalInfo::featuredGroupsQueries() const
{
    return m_impl->featuredGroupsQueries();
}

QString QmlPortalInfo::featuredItemsGroupQuery() const
{
    return m_impl->featuredItemsGroupQuery();
}

QmlPortalHelperServices *QmlPortalInfo::helperServices() const
{
    // Created on the first read and reused, so repeated reads give QML the same object. The
    // const_cast is needed because a QObject parent must be non-const. With a parent set, the
    // wrapper is deleted together with this object, and the QML engine does not collect it as
    // garbage.
    if (!m_helperServices)
        m_helperServices
            = new QmlPortalHelperServices(m_impl->helperServices(), const_cast<QmlPortalInfo *>(this));
    return m_helperServices;
}

int QmlPortalInfo::homePageFeaturedContentCount() const
{
    return m_impl->homePageFeaturedContentCount();
}

QString QmlPortalInfo::homePageFeaturedContentGroupQuery() const
{
    return m_impl->homePageFeaturedContentGroupQuery();
}

QString QmlPortalInfo::ipCountryCode() const
{
    return m_impl->ipCountryCode();
}

bool QmlPortalInfo::isPortal() const
{
    return m_impl->isPortal();
}

QDateTime QmlPortalInfo::modified() const
{
    return m_impl->modified();
}

QString QmlPortalInfo::organizationId() const
{
    return m_impl->organizationId();
}

QUrl QmlPortalInfo::organizationBannerUrl() const
{
    return m_impl->organizationBannerUrl();
}

QString QmlPortalInfo::organizationDescription() const
{
    return m_impl->organizationDescription();
}

QString QmlPortalInfo::organizationName() const
{
    return m_impl->organizationName();
}

QString QmlPortalInfo::organizationSubdomain() const
{
    return m_impl->organizationSubdomain();
}

QmlPortal *QmlPortalInfo::portal() const
{
    // No portal pointer is stored in this wrapper; the core record is asked on each read.
    return CreateModeOneToOne::wrapperFor<QmlPortal>(m_impl->portal());
}

QmlEnums::PortalMode QmlPortalInfo::portalMode() const
{
    // Another conversion by number with no range check: a value outside QmlEnums::PortalMode would
    // reach QML as it is.
    return static_cast<QmlEnums::PortalMode>(m_impl->portalMode());
}

QString QmlPortalInfo::portalName() const
{
    return m_impl->portalName();
}

QUrl QmlPortalInfo::portalThumbnailUrl() const
{
    return m_impl->portalThumbnailUrl();
}

bool QmlPortalInfo::showHomePageDescription() const
{
    return m_impl->showHomePageDescription();
}

bool QmlPortalInfo::supportsOAuth() const
{
    return m_impl->supportsOAuth();
}

QUrl QmlPortalInfo::thumbnailUrl() const
{
    return m_impl->thumbnailUrl();
}
