/*
 * Declares the QML face of a core portal user: readable properties over the core object in m_impl,
 * setters for portal and username, and asynchronous operations. An accepted call moves the status
 * property of its operation to in progress, and the matching status signal fires again when the
 * operation ends. Some properties use such a signal as their NOTIFY, so folders, items,
 * createFolderResult and movePortalItemsResults are read anew when their operation changes state.
 * Statuses and cached wrappers live here, while the user's data stays in the core object.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QJsonValue>
#include <QPointer>
#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
// Only pointers to these appear below, so the names are enough and includers are spared the core
// headers.
class PortalFolderImpl;
class PortalResultImpl;
class PortalUserImpl;
} // namespace QGVImpl

class QmlError;
class QmlPortal;
class QmlPortalFolder;
class QmlPortalFolderListModel;
class QmlPortalGroupListModel;
class QmlPortalItem;
class QmlPortalItemListModel;
class QmlPortalPrivilegeListModel;
class QmlPortalResult;

// A user of a portal ("PortalUser"): the signed-in one, or one a script names and loads. portal and
// username are fixed while it loads and once loaded. Each operation runs once at a time and reports
// through its status.
class QmlPortalUser : public QmlObject,
                      public QmlLoadable,
                      public QmlJsonSerializable,
                      private CreateModeOneToOne
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "portal")

    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlEnums::PortalAccess access READ access NOTIFY accessChanged)
    Q_PROPERTY(QDateTime created READ created NOTIFY createdChanged)
    // The folder the last createFolder made; null after a failure.
    Q_PROPERTY(QmlPortalFolder *createFolderResult READ createFolderResult NOTIFY createFolderStatusChanged)
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString favoritesGroupId READ favoritesGroupId NOTIFY favoritesGroupIdChanged)
    Q_PROPERTY(QmlPortalFolderListModel *folders READ folders NOTIFY fetchContentStatusChanged)
    Q_PROPERTY(QString fullName READ fullName NOTIFY fullNameChanged)
    Q_PROPERTY(QmlPortalGroupListModel *groups READ groups NOTIFY groupsChanged)
    Q_PROPERTY(QmlPortalItemListModel *items READ items NOTIFY fetchContentStatusChanged)
    Q_PROPERTY(QDateTime modified READ modified NOTIFY modifiedChanged)
    Q_PROPERTY(QQmlListProperty<QmlPortalResult> movePortalItemsResults READ movePortalItemsResults NOTIFY
            movePortalItemsStatusChanged REVISION 1)
    Q_PROPERTY(QString organizationId READ organizationId NOTIFY organizationIdChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY phoneChanged)
    Q_PROPERTY(QmlPortal *portal READ portal WRITE setPortal NOTIFY portalChanged)
    Q_PROPERTY(QmlPortalPrivilegeListModel *privileges READ privileges NOTIFY privilegesChanged)
    Q_PROPERTY(QmlEnums::PortalUserRole role READ role NOTIFY roleChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
    Q_PROPERTY(QUrl thumbnailUrl READ thumbnailUrl NOTIFY thumbnailUrlChanged)
    Q_PROPERTY(QmlEnums::UnitSystem units READ units NOTIFY unitsChanged)
    Q_PROPERTY(QString userDescription READ userDescription NOTIFY userDescriptionChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus fetchContentStatus READ fetchContentStatus NOTIFY fetchContentStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus addPortalItemStatus READ addPortalItemStatus NOTIFY
            addPortalItemStatusChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TaskStatus deletePortalItemStatus READ deletePortalItemStatus NOTIFY
            deletePortalItemStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus movePortalItemStatus READ movePortalItemStatus NOTIFY
            movePortalItemStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus movePortalItemsStatus READ movePortalItemsStatus NOTIFY
            movePortalItemsStatusChanged REVISION 1)
    Q_PROPERTY(
        QmlEnums::TaskStatus createFolderStatus READ createFolderStatus NOTIFY createFolderStatusChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus deleteFolderStatus READ deleteFolderStatus NOTIFY deleteFolderStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus addToFavoritesStatus READ addToFavoritesStatus NOTIFY
            addToFavoritesStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus removeFromFavoritesStatus READ removeFromFavoritesStatus NOTIFY
            removeFromFavoritesStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchFavoritesStatusStatus READ fetchFavoritesStatusStatus NOTIFY
            fetchFavoritesStatusStatusChanged)

public:
    // A user made by QML starts over a new core object; portal and username are to be set before
    // load.
    Q_INVOKABLE explicit QmlPortalUser(QObject *parent = nullptr);
    // Wraps an existing core object, which must not be null, and shares its ownership.
    QmlPortalUser(const std::shared_ptr<QGVImpl::PortalUserImpl> &impl, QObject *parent);
    ~QmlPortalUser() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    QmlEnums::LoadStatus loadStatus() const override;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    // Text that is no JSON object keeps the current core object and signals nothing.
    void setJson(const QJsonValue &json) override;
    void emitLoadablePropertiesChanged() override;

    // Raw access without a share in the ownership: the pointer is good only while m_impl stays,
    // and setJson replaces m_impl. Callers that keep the core object should take the shared
    // pointer below.
    QGVImpl::PortalUserImpl *rtPortalUserImpl() { return m_impl.get(); }
    const QGVImpl::PortalUserImpl *rtPortalUserImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PortalUserImpl> rtPortalUserImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PortalUserImpl> rtPortalUserImplSP() const { return m_impl; }

    QmlError *loadError() const;
    QmlEnums::PortalAccess access() const;
    QDateTime created() const;
    QString email() const;
    QString favoritesGroupId() const;
    QString fullName() const;
    QDateTime modified() const;
    QString organizationId() const;
    QString phone() const;
    QmlEnums::PortalUserRole role() const;
    QStringList tags() const;
    QUrl thumbnailUrl() const;
    QmlEnums::UnitSystem units() const;
    QString userDescription() const;
    QmlPortalFolder *createFolderResult() const;
    // Null until the core has a folder list. A finished fetch schedules the model for deletion and
    // the next read builds another, so C++ callers should not keep the pointer across a fetch; the
    // same goes for items.
    QmlPortalFolderListModel *folders() const;
    QmlPortalGroupListModel *groups() const;
    QmlPortalItemListModel *items() const;
    // Not const, because the list property takes pointers to this object and to m_moveResults.
    QQmlListProperty<QmlPortalResult> movePortalItemsResults();
    QmlPortal *portal() const;
    void setPortal(QmlPortal *portal);
    QmlPortalPrivilegeListModel *privileges() const;
    QString username() const;
    void setUsername(const QString &username);
    // The statuses begin as ready, and only start and finish change them: in progress, then
    // completed or errored. They stay at the last outcome until the next accepted call.
    QmlEnums::TaskStatus fetchContentStatus() const { return m_fetchContentStatus; }
    QmlEnums::TaskStatus addPortalItemStatus() const { return m_addPortalItemStatus; }
    QmlEnums::TaskStatus deletePortalItemStatus() const { return m_deletePortalItemStatus; }
    QmlEnums::TaskStatus movePortalItemStatus() const { return m_movePortalItemStatus; }
    QmlEnums::TaskStatus movePortalItemsStatus() const { return m_movePortalItemsStatus; }
    QmlEnums::TaskStatus createFolderStatus() const { return m_createFolderStatus; }
    QmlEnums::TaskStatus deleteFolderStatus() const { return m_deleteFolderStatus; }
    QmlEnums::TaskStatus addToFavoritesStatus() const { return m_addToFavoritesStatus; }
    QmlEnums::TaskStatus removeFromFavoritesStatus() const { return m_removeFromFavoritesStatus; }
    QmlEnums::TaskStatus fetchFavoritesStatusStatus() const { return m_fetchFavoritesStatusStatus; }

    Q_INVOKABLE void fetchContent();
    Q_INVOKABLE void fetchContentInFolder(const QString &folderId);
    // Revision 1 hides the method from QML imports older than the version that registers this
    // revision; C++ callers see it regardless.
    Q_REVISION(1)
    Q_INVOKABLE void addPortalItemWithJson(
        QmlPortalItem *portalItem, const QJsonValue &json, QmlPortalFolder *toFolder = nullptr);
    // With fileName left out, an upload from a local file goes under the file's own name: plan.bin
    // stays plan.bin.
    Q_REVISION(1)
    Q_INVOKABLE void addPortalItemWithUrl(QmlPortalItem *portalItem, const QUrl &fromUrl,
        const QString &fileName = QString(), QmlPortalFolder *toFolder = nullptr);
    Q_INVOKABLE void deletePortalItem(QmlPortalItem *portalItem);
    Q_INVOKABLE void movePortalItem(QmlPortalItem *portalItem, QmlPortalFolder *toFolder = nullptr);
    // portalItems is a variant so that a script can pass a list of items; an empty list does
    // nothing and leaves the status alone.
    Q_REVISION(1)
    Q_INVOKABLE void movePortalItems(const QVariant &portalItems, QmlPortalFolder *toFolder = nullptr);
    Q_INVOKABLE void createFolder(const QString &title);
    Q_INVOKABLE void deleteFolder(QmlPortalFolder *folder);
    Q_INVOKABLE void addToFavorites(QmlPortalItem *portalItem);
    Q_INVOKABLE void removeFromFavorites(QmlPortalItem *portalItem);
    // The operation is itself called fetchFavoritesStatus, hence the doubled word in the name of
    // its status. The completion brings only success or failure to this object.
    Q_INVOKABLE void fetchFavoritesStatus(QmlPortalItem *portalItem);

signals:
    void loadErrorChanged();
    void loadStatusChanged();
    void accessChanged();
    void createdChanged();
    void emailChanged();
    void favoritesGroupIdChanged();
    void fullNameChanged();
    void groupsChanged();
    void modifiedChanged();
    void organizationIdChanged();
    void phoneChanged();
    void portalChanged();
    void privilegesChanged();
    void roleChanged();
    void tagsChanged();
    void thumbnailUrlChanged();
    void unitsChanged();
    void userDescriptionChanged();
    void usernameChanged();
    // Fires twice per accepted call, on entering in progress and on the end, so a handler has to
    // look at the status. A refused call does not fire it; the other status signals behave alike.
    void fetchContentStatusChanged();
    Q_REVISION(1) void addPortalItemStatusChanged();
    void deletePortalItemStatusChanged();
    void movePortalItemStatusChanged();
    Q_REVISION(1) void movePortalItemsStatusChanged();
    void createFolderStatusChanged();
    void deleteFolderStatusChanged();
    void addToFavoritesStatusChanged();
    void removeFromFavoritesStatusChanged();
    void fetchFavoritesStatusStatusChanged();

private:
    void connectSignals();
    // status is changed in place, so it must be the field that the signal in changed announces; a
    // mismatched pair would notify the wrong property. name is the operation as the refusal text
    // shows it.
    bool start(QmlEnums::TaskStatus &status, void (QmlPortalUser::*changed)(), const char *function,
        const char *name);
    void finish(QmlEnums::TaskStatus &status, void (QmlPortalUser::*changed)(), bool success);

    // Not null at any time: the constructor uses it at once, and setJson replaces it only with an
    // object that was really made.
    std::shared_ptr<QGVImpl::PortalUserImpl> m_impl;
    // The connections from the present core object, kept so that connectSignals can cut them
    // before it makes new ones.
    QList<QMetaObject::Connection> m_connections;
    // Models are made on first read, in const getters, hence mutable. QPointer turns null if a
    // model is deleted elsewhere, and the getter then builds another instead of returning a
    // dangling pointer.
    mutable QPointer<QmlPortalFolderListModel> m_folders;
    // Unlike folders and items, groups and privileges are not dropped when a content fetch ends.
    mutable QPointer<QmlPortalGroupListModel> m_groups;
    mutable QPointer<QmlPortalItemListModel> m_items;
    mutable QPointer<QmlPortalPrivilegeListModel> m_privileges;
    // Results of the last several-item move, held as core objects in a place that
    // movePortalItemsResults can point at.
    QList<std::shared_ptr<QGVImpl::PortalResultImpl>> m_moveResults;
    // The engine owns the folder and may collect it: the pointer reads null then, and the next read makes
    // a new wrapper over the kept core folder.
    mutable QPointer<QmlPortalFolder> m_createFolderResult;
    // Keeps the core folder alive between wrappers. Each completion of createFolder replaces it, a
    // failed one included, so an older folder does not linger as the result.
    std::shared_ptr<QGVImpl::PortalFolderImpl> m_createdFolder;
    // Operations have separate statuses, so different ones may run side by side, such as a move
    // and a favorites change. Only the two content fetches and the two ways of adding an item
    // share one.
    QmlEnums::TaskStatus m_fetchContentStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_addPortalItemStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_deletePortalItemStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_movePortalItemStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_movePortalItemsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_createFolderStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_deleteFolderStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_addToFavoritesStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_removeFromFavoritesStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_fetchFavoritesStatusStatus = QmlEnums::TaskStatus::TaskStatusReady;
};
