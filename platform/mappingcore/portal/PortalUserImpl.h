#pragma once

#include "CoreEnums.h"
#include "LoadableImpl.h"
#include "ServiceRequest.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace QGVImpl {

class PortalFolderImpl;
class PortalFolderListImpl;
class PortalGroupListImpl;
class PortalImpl;
class PortalItemImpl;
class PortalItemListImpl;
class PortalPrivilegeListImpl;
class PortalResultImpl;

// A user of a portal. Loading reads /community/users/<username> (loading the portal first when it is not
// loaded): username, fullName, email, userDescription, access, created, modified, favoritesGroupId,
// organizationId, phone, role ("admin", "publisher", "user"), tags, thumbnailUrl, units ("metric",
// "imperial"), groups (group objects) and privileges ({realm, role, typeName}). Content comes from
// /content/users/<username>[/<folderId>] ({folders, items}); the changes go to the paths under it: addItem,
// items/<id>/delete, items/<id>/move, moveItems, createFolder, <folderId>/delete, items/<id>/share and
// unshare. Each operation ends with its completion signal, a failed one after errorOccurred.
class PortalUserImpl : public LoadableImpl
{
    Q_OBJECT

public:
    PortalUserImpl();
    ~PortalUserImpl() override;

    // Null for text that is no JSON object; the user is described but not loaded.
    static std::shared_ptr<PortalUserImpl> fromJson(
        const QString &json, const std::shared_ptr<PortalImpl> &portal);
    // Takes a portal's answer; the next load() ends at once. The portal is held weakly: it holds the user.
    void adopt(const QJsonObject &json, const std::shared_ptr<PortalImpl> &portal);

    std::shared_ptr<PortalImpl> portal() const;
    void setPortal(const std::shared_ptr<PortalImpl> &portal);
    QString username() const { return m_username; }
    void setUsername(const QString &username) { m_username = username; }

    Qelvo::TerrikRuntime::PortalAccess access() const;
    QDateTime created() const;
    QString email() const { return text("email"); }
    QString favoritesGroupId() const { return text("favoritesGroupId"); }
    QString fullName() const { return text("fullName"); }
    QDateTime modified() const;
    QString organizationId() const { return text("organizationId"); }
    QString phone() const { return text("phone"); }
    Qelvo::TerrikRuntime::PortalUserRole role() const;
    QStringList tags() const;
    QUrl thumbnailUrl() const { return QUrl(text("thumbnailUrl")); }
    Qelvo::TerrikRuntime::UnitSystem units() const;
    QString userDescription() const { return text("userDescription"); }

    std::shared_ptr<PortalFolderListImpl> folders() const { return m_folders; }
    std::shared_ptr<PortalGroupListImpl> groups() const { return m_groups; }
    std::shared_ptr<PortalItemListImpl> items() const { return m_items; }
    std::shared_ptr<PortalPrivilegeListImpl> privileges() const { return m_privileges; }

    void fetchContent();
    void fetchContentInFolder(const QString &folderId);
    void addPortalItemWithJson(const std::shared_ptr<PortalItemImpl> &item, const QString &json,
        const std::shared_ptr<PortalFolderImpl> &folder);
    // Adds item with json as its data and, when given, thumbnail (image bytes) as its thumbnail file; then
    // done with this add's error (null once stored), unless context is gone. The completion signals follow
    // as for any add.
    void addPortalItemWithJson(QObject *context, const std::shared_ptr<PortalItemImpl> &item,
        const QString &json, const std::shared_ptr<PortalFolderImpl> &folder, const QByteArray &thumbnail,
        const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &done);
    void addPortalItemWithUrl(const std::shared_ptr<PortalItemImpl> &item, const QUrl &fromUrl,
        const QString &fileName, const std::shared_ptr<PortalFolderImpl> &folder);
    void deletePortalItem(const std::shared_ptr<PortalItemImpl> &item);
    void movePortalItem(
        const std::shared_ptr<PortalItemImpl> &item, const std::shared_ptr<PortalFolderImpl> &folder);
    void movePortalItems(
        const QList<std::shared_ptr<PortalItemImpl>> &items, const std::shared_ptr<PortalFolderImpl> &folder);
    void createFolder(const QString &title);
    void deleteFolder(const std::shared_ptr<PortalFolderImpl> &folder);
    void addToFavorites(const std::shared_ptr<PortalItemImpl> &item);
    void removeFromFavorites(const std::shared_ptr<PortalItemImpl> &item);
    void fetchFavoritesStatus(const std::shared_ptr<PortalItemImpl> &item);

    QString toJson() const;
    QJsonObject unknownJson() const;
    QJsonObject unsupportedJson() const { return {}; }

signals:
    void fetchContentCompleted(bool success);
    void addPortalItemCompleted(bool success);
    // Emitted just before addPortalItemCompleted, naming the item the call was given (null for none), so
    // a caller among several adding at once knows which completion is its own.
    void addPortalItemFinished(const std::shared_ptr<QGVImpl::PortalItemImpl> &item, bool success);
    void deletePortalItemCompleted(bool success);
    void movePortalItemCompleted(bool success);
    void movePortalItemsCompleted(const QList<std::shared_ptr<QGVImpl::PortalResultImpl>> &results);
    void createFolderCompleted(bool success, const std::shared_ptr<QGVImpl::PortalFolderImpl> &folder);
    void deleteFolderCompleted(bool success);
    void addToFavoritesCompleted(bool success);
    void removeFromFavoritesCompleted(bool success);
    void fetchFavoritesStatusCompleted(bool success);

protected:
    void loadContent(const LoadDone &done) override;

private:
    using Answer = std::function<void(const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error)>;

    QString text(const char *key) const;
    void describe(const QJsonObject &json);
    void readContent(const QJsonObject &answer, bool withFolders);
    QString contentPath() const;
    // POSTs to the portal (PortalImpl::operation); a missing portal or user name is an error too.
    void send(const QString &path, const QList<QPair<QString, QString>> &form, const Answer &done,
        const QList<ServiceRequest::FilePart> &files = {});
    void addItem(const std::shared_ptr<PortalItemImpl> &item, QList<QPair<QString, QString>> form,
        const std::shared_ptr<PortalFolderImpl> &folder, const QList<ServiceRequest::FilePart> &files = {},
        const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &done = {});

    QJsonObject m_json;
    bool m_described = false;
    std::shared_ptr<PortalImpl> m_ownPortal;
    std::weak_ptr<PortalImpl> m_portal;
    QString m_username;
    std::shared_ptr<PortalFolderListImpl> m_folders;
    std::shared_ptr<PortalGroupListImpl> m_groups;
    std::shared_ptr<PortalItemListImpl> m_items;
    std::shared_ptr<PortalPrivilegeListImpl> m_privileges;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalUserImpl>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<QGVImpl::PortalResultImpl>>)
