/*
 * Wraps a group's JSON object and reads the properties from it on demand, so toJson also gives
 * back members that have no getter. Admins and users do not come from that JSON: fetchGroupUsers
 * fills them, and its signal tells when. The group does not keep its portal alive.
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

class PortalImpl;

// A group of a portal. JSON: "id", "title", "owner", "snippet", "description", "access", "created",
// "modified", "invitationOnly", "phone", "sortField", "sortOrder" ("asc", "desc"), "tags", "thumbnailUrl",
// "viewOnly". fetchGroupUsers reads /community/groups/<id>/users ({admins, users}).
class PortalGroupImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PortalGroupImpl();
    PortalGroupImpl(const QJsonObject &json, const std::shared_ptr<PortalImpl> &portal);
    ~PortalGroupImpl() override;

    // Null for text that is no JSON object.
    static std::shared_ptr<PortalGroupImpl> fromJson(
        const QString &json, const std::shared_ptr<PortalImpl> &portal);

    Qelvo::TerrikRuntime::PortalAccess access() const;
    // Empty until fetchGroupUsers has succeeded.
    QStringList admins() const { return m_admins; }
    QDateTime created() const;
    QString groupDescription() const { return text("description"); }
    QString groupId() const { return text("id"); }
    bool invitationOnly() const;
    QDateTime modified() const;
    QString owner() const { return text("owner"); }
    QString phone() const { return text("phone"); }
    // Null once the portal is destroyed, or when the group was made without one.
    std::shared_ptr<PortalImpl> portal() const { return m_portal.lock(); }
    QString snippet() const { return text("snippet"); }
    Qelvo::TerrikRuntime::PortalGroupSortField sortField() const;
    Qelvo::TerrikRuntime::PortalQuerySortOrder sortOrder() const;
    QStringList tags() const;
    QUrl thumbnailUrl() const { return QUrl(text("thumbnailUrl")); }
    QString title() const { return text("title"); }
    QStringList users() const { return m_users; }
    bool viewOnly() const;

    // On failure errorOccurred comes first, then fetchGroupUsersCompleted(false).
    void fetchGroupUsers();

    QString toJson() const;
    QJsonObject unknownJson() const;
    QJsonObject unsupportedJson() const { return {}; }

signals:
    void fetchGroupUsersCompleted(bool success);

private:
    QString text(const char *key) const;

    QJsonObject m_json;
    // Weak because a portal owns lists of its groups; a shared pointer back would form a cycle,
    // and neither side would be freed.
    std::weak_ptr<PortalImpl> m_portal;
    QStringList m_admins;
    QStringList m_users;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalGroupImpl>)
