/*
 * Declares a QML wrapper that exposes the facts held by one core portal info object as typed
 * properties. The wrapper shares ownership of that object through m_impl, and the rtPortalInfoImpl
 * accessors hand the same object to C++ code. Apart from the three JSON properties, the properties
 * are marked CONSTANT, so the QML engine expects no change signal from them and a binding keeps
 * the value it first read.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
// Incomplete here, which is enough for a std::shared_ptr member: the deleter is fixed where the
// pointer is first made, so code that includes only this header can still hold and copy it.
class PortalInfoImpl;
} // namespace QGVImpl

// Only pointers to these four classes appear below, so declarations are enough; a source that
// calls into one of them has to include its header.
class QmlBasemap;
class QmlEnvelope;
class QmlPortal;
class QmlPortalHelperServices;

// What a loaded portal says of itself ("PortalInfo"). Read only, but json can be written: it replaces the
// core object and signals nothing.
class QmlPortalInfo : public QmlObject, public QmlJsonSerializable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlEnums::PortalAccess access READ access CONSTANT)
    Q_PROPERTY(bool allSsl READ allSsl CONSTANT)
    Q_PROPERTY(QString basemapGalleryGroupQuery READ basemapGalleryGroupQuery CONSTANT)
    Q_PROPERTY(QString bingKey READ bingKey CONSTANT)
    Q_PROPERTY(bool canSearchPublic READ canSearchPublic CONSTANT)
    Q_PROPERTY(bool canShareBingPublic READ canShareBingPublic CONSTANT)
    Q_PROPERTY(bool canSharePublic READ canSharePublic CONSTANT)
    Q_PROPERTY(bool commentsEnabled READ commentsEnabled CONSTANT)
    Q_PROPERTY(QDateTime created READ created CONSTANT)
    Q_PROPERTY(QString culture READ culture CONSTANT)
    Q_PROPERTY(QUrl customBaseDomainUrl READ customBaseDomainUrl CONSTANT)
    Q_PROPERTY(QmlBasemap *defaultBasemap READ defaultBasemap CONSTANT)
    Q_PROPERTY(QmlEnvelope *defaultExtent READ defaultExtent CONSTANT)
    Q_PROPERTY(QStringList featuredGroupsQueries READ featuredGroupsQueries CONSTANT)
    Q_PROPERTY(QString featuredItemsGroupQuery READ featuredItemsGroupQuery CONSTANT)
    Q_PROPERTY(QmlPortalHelperServices *helperServices READ helperServices CONSTANT)
    Q_PROPERTY(int homePageFeaturedContentCount READ homePageFeaturedContentCount CONSTANT)
    Q_PROPERTY(QString homePageFeaturedContentGroupQuery READ homePageFeaturedContentGroupQuery CONSTANT)
    Q_PROPERTY(QString ipCountryCode READ ipCountryCode CONSTANT)
    Q_PROPERTY(bool isPortal READ isPortal CONSTANT)
    Q_PROPERTY(QDateTime modified READ modified CONSTANT)
    Q_PROPERTY(QString organizationId READ organizationId CONSTANT)
    Q_PROPERTY(QUrl organizationBannerUrl READ organizationBannerUrl CONSTANT)
    Q_PROPERTY(QString organizationDescription READ organizationDescription CONSTANT)
    Q_PROPERTY(QString organizationName READ organizationName CONSTANT)
    Q_PROPERTY(QString organizationSubdomain READ organizationSubdomain CONSTANT)
    Q_PROPERTY(QmlPortal *portal READ portal CONSTANT)
    Q_PROPERTY(QmlEnums::PortalMode portalMode READ portalMode CONSTANT)
    Q_PROPERTY(QString portalName READ portalName CONSTANT)
    Q_PROPERTY(QUrl portalThumbnailUrl READ portalThumbnailUrl CONSTANT)
    Q_PROPERTY(bool showHomePageDescription READ showHomePageDescription CONSTANT)
    Q_PROPERTY(bool supportsOAuth READ supportsOAuth CONSTANT)
    Q_PROPERTY(QUrl thumbnailUrl READ thumbnailUrl CONSTANT)

public:
    // The only constructor declared here needs a core object and is not invokable, so instances
    // come from C++ rather than from a QML element.
    QmlPortalInfo(const std::shared_ptr<QGVImpl::PortalInfoImpl> &impl, QObject *parent);
    ~QmlPortalInfo() override;

    // Returns a shared owner typed as the general ObjectImpl, for callers that handle wrappers
    // without knowing their kind.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    // Text that is no JSON object keeps the current core object.
    void setJson(const QJsonValue &json) override;

    // A borrowed pointer that m_impl keeps alive. Ask for it again after json is written, since
    // the wrapper may then hold another core object.
    QGVImpl::PortalInfoImpl *rtPortalInfoImpl() { return m_impl.get(); }
    const QGVImpl::PortalInfoImpl *rtPortalInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PortalInfoImpl> rtPortalInfoImplSP() { return m_impl; }
    // Even on a const wrapper this hands out a pointer to a core object that can be changed; only
    // the raw accessor above carries the const through.
    std::shared_ptr<QGVImpl::PortalInfoImpl> rtPortalInfoImplSP() const { return m_impl; }

    QmlEnums::PortalAccess access() const;
    bool allSsl() const;
    QString basemapGalleryGroupQuery() const;
    QString bingKey() const;
    bool canSearchPublic() const;
    bool canShareBingPublic() const;
    bool canSharePublic() const;
    bool commentsEnabled() const;
    QDateTime created() const;
    QString culture() const;
    QUrl customBaseDomainUrl() const;
    // Unlike the helper services, the basemap, the extent and the portal have no cache member in
    // this class.
    QmlBasemap *defaultBasemap() const;
    QmlEnvelope *defaultExtent() const;
    QStringList featuredGroupsQueries() const;
    QString featuredItemsGroupQuery() const;
    QmlPortalHelperServices *helperServices() const;
    int homePageFeaturedContentCount() const;
    QString homePageFeaturedContentGroupQuery() const;
    QString ipCountryCode() const;
    bool isPortal() const;
    QDateTime modified() const;
    QString organizationId() const;
    QUrl organizationBannerUrl() const;
    QString organizationDescription() const;
    QString organizationName() const;
    QString organizationSubdomain() const;
    QmlPortal *portal() const;
    QmlEnums::PortalMode portalMode() const;
    QString portalName() const;
    QUrl portalThumbnailUrl() const;
    bool showHomePageDescription() const;
    bool supportsOAuth() const;
    QUrl thumbnailUrl() const;

private:
    std::shared_ptr<QGVImpl::PortalInfoImpl> m_impl;
    // Mutable so that a const getter can assign it; null means that no helper services wrapper is
    // held yet. As a raw pointer it neither owns its target nor notices its deletion.
    mutable QmlPortalHelperServices *m_helperServices = nullptr;
};
