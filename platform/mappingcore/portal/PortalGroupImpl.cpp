/*
 * Answers a group's properties straight from the JSON it was built with, reading them on each call
 * instead of copying them into fields. The members are separate: fetchGroupUsers asks the portal
 * for them and keeps the names in two lists, which stay empty until it succeeds. The portal is
 * held weakly, so the getters work without it, but the fetch needs it alive.
 */
#include "PortalGroupImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "PortalImpl.h"
#include "PortalJson.h"

#include <QJsonDocument>
#include <QMetaEnum>
#include <QPointer>

namespace QGVImpl {

using namespace Qelvo::TerrikRuntime;

PortalGroupImpl::PortalGroupImpl() = default;

PortalGroupImpl::PortalGroupImpl(const QJsonObject &json, const std::shared_ptr<PortalImpl> &portal)
    : m_json(json)
    , m_portal(portal)
{ }

PortalGroupImpl::~PortalGroupImpl() = default;

std::shared_ptr<PortalGroupImpl> PortalGroupImpl::fromJson(
    const QString &json, const std::shared_ptr<PortalImpl> &portal)
{
    bool ok = false;
    const QJsonObject object = PortalJson::object(json, &ok);
    return ok ? std::make_shared<PortalGroupImpl>(object, portal) : nullptr;
}

QString PortalGroupImpl::text(const char *key) const
{
    return PortalJson::text(m_json, key);
}

PortalAccess PortalGroupImpl::access() const
{
    return PortalJson::access(text("access"));
}

QDateTime PortalGroupImpl::created() const
{
    return PortalJson::time(m_json, "created");
}

QDateTime PortalGroupImpl::modified() const
{
    return PortalJson::time(m_json, "modified");
}

bool PortalGroupImpl::invitationOnly() const
{
    return PortalJson::boolean(m_json, "invitationOnly");
}

bool PortalGroupImpl::viewOnly() const
{
    return PortalJson::boolean(m_json, "viewOnly");
}

QStringList PortalGroupImpl::tags() const
{
    return PortalJson::texts(m_json, "tags");
}

PortalGroupSortField PortalGroupImpl::sortField() const
{
    return static_cast<PortalGroupSortField>(PortalJson::member(QMetaEnum::fromType<PortalGroupSortField>(),
        "PortalGroupSortField", text("sortField"), int(PortalGroupSortField::PortalGroupSortFieldUnknown)));
}

PortalQuerySortOrder PortalGroupImpl::sortOrder() const
{
    // Only the exact text "desc" gives descending; "asc", "DESC" and everything else give
    // ascending.
    return text("sortOrder") == QLatin1String("desc") ? PortalQuerySortOrder::PortalQuerySortOrderDescending
                                                      : PortalQuerySortOrder::PortalQuerySortOrderAscending;
}

void PortalGroupImpl::fetchGroupUsers()
{
    const auto portal = m_portal.lock();
    // A group made by the default constructor, or one whose portal is gone, ends here. The failure
    // is posted, so it reaches the listeners by the same two signals as a failed request.
    if (!portal || groupId().isEmpty()) {
        QPointer<PortalGroupImpl> self(this);
        CoreScheduler::post(this, [self] {
            emit self->errorOccurred(
                std::make_shared<ErrorImpl>(QStringLiteral("The group has no portal or no id."),
                    ExtendedErrorType::ExtendedErrorTypeNone, QString()));
            emit self->fetchGroupUsersCompleted(false);
        });
        return;
    }
    QPointer<PortalGroupImpl> self(this);
    // The id is encoded as one path segment: "a/b" goes out as "a%2Fb" and adds no level to the
    // path.
    portal->post(this, QStringLiteral("/community/groups/%1/users").arg(PortalImpl::segment(groupId())), {},
        [self](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            // The group may have been deleted while the request ran.
            if (!self)
                return;
            if (error) {
                emit self->errorOccurred(error);
                emit self->fetchGroupUsersCompleted(false);
                return;
            }
            // A good answer replaces both lists whole; after an error the earlier names stay.
            self->m_admins = PortalJson::texts(answer, "admins");
            self->m_users = PortalJson::texts(answer, "users");
            emit self->fetchGroupUsersCompleted(true);
        });
}

QString PortalGroupImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(m_json).toJson(QJsonDocument::Compact));
}

QJsonObject PortalGroupImpl::unknownJson() const
{
    // Has to name each JSON member that has a getter. A new getter needs its key added here, or
    // its member would still be reported as unknown.
    static const QStringList known = { QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("owner"),
        QStringLiteral("snippet"), QStringLiteral("description"), QStringLiteral("access"),
        QStringLiteral("created"), QStringLiteral("modified"), QStringLiteral("invitationOnly"),
        QStringLiteral("phone"), QStringLiteral("sortField"), QStringLiteral("sortOrder"),
        QStringLiteral("tags"), QStringLiteral("thumbnailUrl"), QStringLiteral("viewOnly") };
    return PortalJson::unknown(m_json, known);
}

} // namespace QGVImpl
