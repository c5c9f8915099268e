/*
 * Builds a portal's description of itself from one JSON object and answers questions about it. The
 * constructor keeps the whole object and turns only the helper services, the default basemap and
 * the default extent into objects of their own. The remaining getters parse their value out of the
 * kept JSON at each call, through the PortalJson helpers, so nothing has to be prepared or kept in
 * step. toJson and unknownJson work on that same kept object.
 */
#include "PortalInfoImpl.h"

#include "BasemapImpl.h"
#include "EnvelopeImpl.h"
#include "PortalHelperServicesImpl.h"
#include "PortalImpl.h"
#include "PortalJson.h"
#include "SpatialReferenceImpl.h"

#include <QJsonDocument>

namespace QGVImpl {

using namespace Qelvo::TerrikRuntime;

namespace {

// The keys that unknownJson hands to PortalJson::unknown as known. A getter that reads a new key
// needs that key listed here too.
const QStringList portalInfoKnownKeys
    = { QStringLiteral("access"), QStringLiteral("allSSL"), QStringLiteral("basemapGalleryGroupQuery"),
          QStringLiteral("bingKey"), QStringLiteral("canSearchPublic"), QStringLiteral("canShareBingPublic"),
          QStringLiteral("canSharePublic"), QStringLiteral("commentsEnabled"), QStringLiteral("created"),
          QStringLiteral("culture"), QStringLiteral("customBaseDomainUrl"), QStringLiteral("defaultBasemap"),
          QStringLiteral("defaultExtent"), QStringLiteral("featuredGroupsQueries"),
          QStringLiteral("featuredItemsGroupQuery"), QStringLiteral("helperServices"),
          QStringLiteral("homePageFeaturedContentCount"), QStringLiteral("homePageFeaturedContentGroupQuery"),
          QStringLiteral("ipCountryCode"), QStringLiteral("isPortal"), QStringLiteral("modified"),
          QStringLiteral("id"), QStringLiteral("organizationBannerUrl"),
          QStringLiteral("organizationDescription"), QStringLiteral("name"),
          QStringLiteral("organizationSubdomain"), QStringLiteral("portalMode"), QStringLiteral("portalName"),
          QStringLiteral("portalThumbnailUrl"), QStringLiteral("showHomePageDescription"),
          QStringLiteral("supportsOAuth"), QStringLiteral("thumbnailUrl"), QStringLiteral("user") };

} // namespace

// A missing "helperServices" turns into an empty object through toObject(), which is why the
// helper services exist for any input.
PortalInfoImpl::PortalInfoImpl(const QJsonObject &json, const std::shared_ptr<PortalImpl> &portal)
    : m_json(json)
    , m_portal(portal)
    , m_helperServices(
          std::make_shared<PortalHelperServicesImpl>(json.value(QLatin1String("helperServices")).toObject()))
{
    // toObject() gives an empty object for a missing key and for a value of another type. Both
    // cases, and a literal {}, leave the default basemap null.
    const QJsonObject basemap = json.value(QLatin1String("defaultBasemap")).toObject();
    if (!basemap.isEmpty()) {
        m_defaultBasemap = std::make_shared<BasemapImpl>();
        m_defaultBasemap->setName(PortalJson::text(basemap, "title"));
        m_defaultBasemap->setUrl(PortalJson::url(basemap, "url"));
    }
    const QJsonObject extent = json.value(QLatin1String("defaultExtent")).toObject();
    const char *corners[] = { "xmin", "ymin", "xmax", "ymax" };
    bool complete = true;
    // One corner that is missing or no number, such as "xmin": "NaN" as a string, drops the whole
    // extent; a partly filled envelope is never made.
    for (const char *corner : corners)
        complete = complete && extent.value(QLatin1String(corner)).isDouble();
    if (complete) {
        const qint64 wkid
            = PortalJson::integer(extent.value(QLatin1String("spatialReference")).toObject(), "wkid");
        std::shared_ptr<SpatialReferenceImpl> reference;
        // The range check comes before the narrowing to int. With 4326 the extent gets a
        // reference; with -1 it is still made, but with a null reference.
        if (wkid > 0 && wkid < INT_MAX)
            reference = std::make_shared<SpatialReferenceImpl>(int(wkid));
        m_defaultExtent = std::make_shared<EnvelopeImpl>(PortalJson::number(extent, "xmin"),
            PortalJson::number(extent, "ymin"), PortalJson::number(extent, "xmax"),
            PortalJson::number(extent, "ymax"), reference);
    }
}

PortalInfoImpl::~PortalInfoImpl() = default;

std::shared_ptr<PortalInfoImpl> PortalInfoImpl::fromJson(
    const QString &json, const std::shared_ptr<PortalImpl> &portal)
{
    bool ok = false;
    const QJsonObject object = PortalJson::object(json, &ok);
    // Only the parse decides: a valid but empty object still gives an info object.
    return ok ? std::make_shared<PortalInfoImpl>(object, portal) : nullptr;
}

QString PortalInfoImpl::text(const char *key) const
{
    return PortalJson::text(m_json, key);
}

bool PortalInfoImpl::bool_(const char *key, bool fallback) const
{
    return PortalJson::boolean(m_json, key, fallback);
}

PortalAccess PortalInfoImpl::access() const
{
    return PortalJson::access(text("access"));
}

QDateTime PortalInfoImpl::created() const
{
    return PortalJson::time(m_json, "created");
}

QDateTime PortalInfoImpl::modified() const
{
    return PortalJson::time(m_json, "modified");
}

QStringList PortalInfoImpl::featuredGroupsQueries() const
{
    return PortalJson::texts(m_json, "featuredGroupsQueries");
}

int PortalInfoImpl::homePageFeaturedContentCount() const
{
    // Clamped while still 64 bits wide, so the cast cannot wrap: -1 gives 0 and 3000000000 gives
    // 2147483647.
    return int(qBound<qint64>(0, PortalJson::integer(m_json, "homePageFeaturedContentCount"), INT_MAX));
}

PortalMode PortalInfoImpl::portalMode() const
{
    // The comparison is exact and case-sensitive; "MultiTenant" would end up as unknown, as does
    // any other text.
    const QString mode = text("portalMode");
    if (mode == QLatin1String("multitenant"))
        return PortalMode::PortalModeMultiTenant;
    if (mode == QLatin1String("singletenant"))
        return PortalMode::PortalModeSingleTenant;
    return PortalMode::PortalModeUnknown;
}

QString PortalInfoImpl::toJson() const
{
    // Writes the kept object as it came, including members that no getter reads.
    return QString::fromUtf8(QJsonDocument(m_json).toJson(QJsonDocument::Compact));
}

QJsonObject PortalInfoImpl::unknownJson() const
{
    return PortalJson::unknown(m_json, portalInfoKnownKeys);
}

} // namespace QGVImpl
