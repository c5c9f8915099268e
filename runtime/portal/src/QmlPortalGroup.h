/*
 * Presents one portal group to QML, with its details as properties and its users as the result of
 * a fetch. The admins and users lists share their notify signal with the fetch status, so bindings
 * on them follow the progress of fetchGroupUsers. Assigning json can put another core group behind
 * the same wrapper, so QML keeps its reference to the object.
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
class PortalGroupImpl;
} // namespace QGVImpl

class QmlPortal;

// A group of a portal ("PortalGroup"): its description and, once fetched, its administrators and members.
class QmlPortalGroup : public QmlObject, public QmlJsonSerializable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlEnums::PortalAccess access READ access CONSTANT)
    Q_PROPERTY(QStringList admins READ admins NOTIFY fetchGroupUsersStatusChanged)
    Q_PROPERTY(QDateTime created READ created CONSTANT)
    Q_PROPERTY(QString groupDescription READ groupDescription CONSTANT)
    Q_PROPERTY(QString groupId READ groupId CONSTANT)
    Q_PROPERTY(bool invitationOnly READ invitationOnly CONSTANT)
    Q_PROPERTY(QDateTime modified READ modified CONSTANT)
    Q_PROPERTY(QString owner READ owner CONSTANT)
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QmlPortal *portal READ portal CONSTANT)
    Q_PROPERTY(QString snippet READ snippet CONSTANT)
    Q_PROPERTY(QmlEnums::PortalGroupSortField sortField READ sortField CONSTANT)
    Q_PROPERTY(QmlEnums::PortalQuerySortOrder sortOrder READ sortOrder CONSTANT)
    Q_PROPERTY(QStringList tags READ tags CONSTANT)
    Q_PROPERTY(QUrl thumbnailUrl READ thumbnailUrl CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList users READ users NOTIFY fetchGroupUsersStatusChanged)
    Q_PROPERTY(bool viewOnly READ viewOnly CONSTANT)
    Q_PROPERTY(QmlEnums::TaskStatus fetchGroupUsersStatus READ fetchGroupUsersStatus NOTIFY
            fetchGroupUsersStatusChanged)

public:
    // Makes its own new core group, so m_impl is set even before any JSON is assigned.
    Q_INVOKABLE explicit QmlPortalGroup(QObject *parent = nullptr);
    // Shares an existing core group; impl must not be null, since the getters dereference it.
    QmlPortalGroup(const std::shared_ptr<QGVImpl::PortalGroupImpl> &impl, QObject *parent);
    ~QmlPortalGroup() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The json, unknownJson and unsupportedJson getters are inherited; these overrides return the
    // core group's own data.
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    // Text that is no JSON object keeps the current core object and signals nothing.
    void setJson(const QJsonValue &json) override;

    // setJson can replace m_impl, so a raw pointer kept across it may dangle; ask for it again
    // instead of storing it.
    QGVImpl::PortalGroupImpl *rtPortalGroupImpl() { return m_impl.get(); }
    const QGVImpl::PortalGroupImpl *rtPortalGroupImpl() const { return m_impl.get(); }
    // A shared pointer taken before setJson keeps the old group alive but no longer follows this
    // wrapper.
    std::shared_ptr<QGVImpl::PortalGroupImpl> rtPortalGroupImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PortalGroupImpl> rtPortalGroupImplSP() const { return m_impl; }

    QmlEnums::PortalAccess access() const;
    QStringList admins() const;
    QDateTime created() const;
    QString groupDescription() const;
    QString groupId() const;
    bool invitationOnly() const;
    QDateTime modified() const;
    QString owner() const;
    QString phone() const;
    QmlPortal *portal() const;
    QString snippet() const;
    QmlEnums::PortalGroupSortField sortField() const;
    QmlEnums::PortalQuerySortOrder sortOrder() const;
    QStringList tags() const;
    QUrl thumbnailUrl() const;
    QString title() const;
    QStringList users() const;
    bool viewOnly() const;
    QmlEnums::TaskStatus fetchGroupUsersStatus() const { return m_fetchGroupUsersStatus; }

    // An accepted call emits fetchGroupUsersStatusChanged twice, first for in progress and then
    // for completed or errored, so a handler must check the status before it reads the lists.
    Q_INVOKABLE void fetchGroupUsers();

signals:
    void fetchGroupUsersStatusChanged();

private:
    // Runs in the constructor and again after setJson has put in a new core group.
    void connectSignals();

    std::shared_ptr<QGVImpl::PortalGroupImpl> m_impl;
    // Bound to one particular core group, so it is cut and replaced when m_impl changes.
    QMetaObject::Connection m_connection;
    // Goes from ready to in progress, then to completed or errored; the in-progress value is what
    // blocks another fetch.
    QmlEnums::TaskStatus m_fetchGroupUsersStatus = QmlEnums::TaskStatus::TaskStatusReady;
};
