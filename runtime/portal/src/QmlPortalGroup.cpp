/*
 * Reads a portal group from its core object and runs one asynchronous operation, the fetch of its
 * users. fetchGroupUsers marks the status as in progress, signals it and starts the core call; the
 * core's completion signal then runs the lambda in connectSignals, which sets the final status and
 * signals again. setJson swaps the core object, after which the link back to this wrapper and the
 * connection are set up anew.
 */
#include "QmlPortalGroup.h"

#include "PortalGroupImpl.h"
#include "PortalImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlCancelable.h"
#include "QmlPortal.h"
#include "TerrikRuntimeLogging.h"

QmlPortalGroup::QmlPortalGroup(QObject *parent)
    : QmlPortalGroup(std::make_shared<QGVImpl::PortalGroupImpl>(), parent)
{ }

QmlPortalGroup::QmlPortalGroup(const std::shared_ptr<QGVImpl::PortalGroupImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Must happen before a fetch can start; otherwise the completion would go unseen and the
    // status would stay in progress.
    connectSignals();
}

QmlPortalGroup::~QmlPortalGroup() = default;

void QmlPortalGroup::connectSignals()
{
    // An empty handle tests false, so the first call skips this. After a swap, the old core object
    // may live on under another owner, and its completion would otherwise still change the status
    // here.
    if (m_connection)
        disconnect(m_connection);
    // A failed fetch shows in the status only: the group does not pass on the core's errors.
    m_connection = connect(
        m_impl.get(), &QGVImpl::PortalGroupImpl::fetchGroupUsersCompleted, this, [this](bool success) {
            m_fetchGroupUsersStatus = success ? QmlEnums::TaskStatus::TaskStatusCompleted
                                              : QmlEnums::TaskStatus::TaskStatusErrored;
            emit fetchGroupUsersStatusChanged();
        });
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalGroup::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPortalGroup::toJsonString() const
{
    return m_impl->toJson();
}

QJsonObject QmlPortalGroup::unknownJsonObj() const
{
    return m_impl->unknownJson();
}

QJsonObject QmlPortalGroup::unsupportedJsonObj() const
{
    return m_impl->unsupportedJson();
}

void QmlPortalGroup::setJson(const QJsonValue &json)
{
    auto replacement
        = QGVImpl::PortalGroupImpl::fromJson(QGVImpl::JsonUtility::toString(json), m_impl->portal());
    if (!replacement)
        return;
    // The swap comes before the two calls below because both work on m_impl; connecting earlier
    // would attach to the old object again.
    m_impl = replacement;
    m_impl->setOuter(this);
    connectSignals();
}

void QmlPortalGroup::fetchGroupUsers()
{
    // A second call during a fetch is refused, not queued. A completed or failed fetch may be
    // repeated.
    if (m_fetchGroupUsersStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_PORTAL(), Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(QStringLiteral("fetchGroupUsers")));
        return;
    }
    // Set before the core call, so a completion raised during that call is the last word; set
    // afterwards, in progress would overwrite the result.
    m_fetchGroupUsersStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
    emit fetchGroupUsersStatusChanged();
    m_impl->fetchGroupUsers();
}

QmlEnums::PortalAccess QmlPortalGroup::access() const
{
    // The cast keeps the number, so both enums must give their members the same values; the same
    // holds for sortField and sortOrder.
    return static_cast<QmlEnums::PortalAccess>(m_impl->access());
}

QStringList QmlPortalGroup::admins() const
{
    return m_impl->admins();
}

QDateTime QmlPortalGroup::created() const
{
    return m_impl->created();
}

QString QmlPortalGroup::groupDescription() const
{
    return m_impl->groupDescription();
}

QString QmlPortalGroup::groupId() const
{
    return m_impl->groupId();
}

bool QmlPortalGroup::invitationOnly() const
{
    return m_impl->invitationOnly();
}

QDateTime QmlPortalGroup::modified() const
{
    return m_impl->modified();
}

QString QmlPortalGroup::owner() const
{
    return m_impl->owner();
}

QString QmlPortalGroup::phone() const
{
    return m_impl->phone();
}

QmlPortal *QmlPortalGroup::portal() const
{
    return CreateModeOneToOne::wrapperFor<QmlPortal>(m_impl->portal());
}

QString QmlPortalGroup::snippet() const
{
    return m_impl->snippet();
}

QmlEnums::PortalGroupSortField QmlPortalGroup::sortField() const
{
    return static_cast<QmlEnums::PortalGroupSortField>(m_impl->sortField());
}

QmlEnums::PortalQuerySortOrder QmlPortalGroup::sortOrder() const
{
    return static_cast<QmlEnums::PortalQuerySortOrder>(m_impl->sortOrder());
}

QStringList QmlPortalGroup::tags() const
{
    return m_impl->tags();
}

QUrl QmlPortalGroup::thumbnailUrl() const
{
    return m_impl->thumbnailUrl();
}

QString QmlPortalGroup::title() const
{
    return m_impl->title();
}

QStringList QmlPortalGroup::users() const
{
    return m_impl->users();
}

bool QmlPortalGroup::viewOnly() const
{
    return m_impl->viewOnly();
}
