/*
 * Declares the read-only view of a portal's own description. Most getters are one-line lookups in
 * the kept JSON through text() and bool_(), while the basemap, extent and helper services are
 * objects built once by the constructor and shared with callers. There are no setters or change
 * signals, so a changed description means a new object.
 */
#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {

// Forward declarations are enough here, as these types appear only inside smart pointers.
class BasemapImpl;
class EnvelopeImpl;
class PortalHelperServicesImpl;
class PortalImpl;

// What a portal says of itself (the /portals/self answer). Its "name" and "id" are the organisation's;
// the other members are named after the getters. The default basemap is {"title", "url"} or a basemap
// document; the default extent {"xmin", "ymin", "xmax", "ymax", "spatialReference": {"wkid"}}.
class PortalInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // The portal is held weakly, so the caller must keep it alive.
    PortalInfoImpl(const QJsonObject &json, const std::shared_ptr<PortalImpl> &portal);
    ~PortalInfoImpl() override;

    // Null for text that is no JSON object.
    static std::shared_ptr<PortalInfoImpl> fromJson(
        const QString &json, const std::shared_ptr<PortalImpl> &portal);

    Qelvo::TerrikRuntime::PortalAccess access() const;
    bool allSsl() const { return bool_("allSSL"); }
    QString basemapGalleryGroupQuery() const { return text("basemapGalleryGroupQuery"); }
    QString bingKey() const { return text("bingKey"); }
    // The one flag that asks for true as its fallback; the others use bool_'s default of false.
    bool canSearchPublic() const { return bool_("canSearchPublic", true); }
    bool canShareBingPublic() const { return bool_("canShareBingPublic"); }
    bool canSharePublic() const { return bool_("canSharePublic"); }
    bool commentsEnabled() const { return bool_("commentsEnabled"); }
    QDateTime created() const;
    QString culture() const { return text("culture"); }
    // QUrl parses the text itself: malformed text gives an invalid QUrl, not an error.
    QUrl customBaseDomainUrl() const { return QUrl(text("customBaseDomainUrl")); }
    // Null when the JSON has no basemap members, so check before use. Callers share this one
    // object, and a change made through it is seen by the others.
    std::shared_ptr<BasemapImpl> defaultBasemap() const { return m_defaultBasemap; }
    // Null unless all four corners are numbers.
    std::shared_ptr<EnvelopeImpl> defaultExtent() const { return m_defaultExtent; }
    QStringList featuredGroupsQueries() const;
    QString featuredItemsGroupQuery() const { return text("featuredItemsGroupQuery"); }
    // Never null: a portal without helper services has an empty one.
    std::shared_ptr<PortalHelperServicesImpl> helperServices() const { return m_helperServices; }
    int homePageFeaturedContentCount() const;
    QString homePageFeaturedContentGroupQuery() const { return text("homePageFeaturedContentGroupQuery"); }
    QString ipCountryCode() const { return text("ipCountryCode"); }
    bool isPortal() const { return bool_("isPortal"); }
    QDateTime modified() const;
    QString organizationId() const { return text("id"); }
    QUrl organizationBannerUrl() const { return QUrl(text("organizationBannerUrl")); }
    QString organizationDescription() const { return text("organizationDescription"); }
    QString organizationName() const { return text("name"); }
    QString organizationSubdomain() const { return text("organizationSubdomain"); }
    // Null once the portal is gone.
    std::shared_ptr<PortalImpl> portal() const { return m_portal.lock(); }
    Qelvo::TerrikRuntime::PortalMode portalMode() const;
    QString portalName() const { return text("portalName"); }
    QUrl portalThumbnailUrl() const { return QUrl(text("portalThumbnailUrl")); }
    bool showHomePageDescription() const { return bool_("showHomePageDescription"); }
    bool supportsOAuth() const { return bool_("supportsOAuth"); }
    QUrl thumbnailUrl() const { return QUrl(text("thumbnailUrl")); }

    QString toJson() const;
    QJsonObject unknownJson() const;
    // Always empty: nothing is recorded as unsupported.
    QJsonObject unsupportedJson() const { return {}; }

private:
    QString text(const char *key) const;
    bool bool_(const char *key, bool fallback = false) const;

    // Set only by the constructor; the getters and toJson depend on it staying whole.
    QJsonObject m_json;
    // Weak, so that a portal holding its info does not form a cycle that keeps both alive.
    std::weak_ptr<PortalImpl> m_portal;
    std::shared_ptr<PortalHelperServicesImpl> m_helperServices;
    std::shared_ptr<BasemapImpl> m_defaultBasemap;
    std::shared_ptr<EnvelopeImpl> m_defaultExtent;
};

} // namespace QGVImpl

// Lets the pointer travel in a QVariant. The macro has to stand outside the namespace.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalInfoImpl>)
