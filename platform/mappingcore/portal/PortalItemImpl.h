#pragma once

#include "CoreEnums.h"
#include "ItemImpl.h"
#include "ServiceRequest.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QPair>

#include <functional>
#include <memory>

namespace QGVImpl {

class NetworkRequestProgressImpl;
class PortalGroupListImpl;
class PortalImpl;
class PortalItemCommentListImpl;

// An item of a portal. Loading reads /content/items/<id> of its portal, which an item URL
// (…/home/item.html?id=<id>) also names. JSON members: id, title, snippet, description, tags,
// typeKeywords, created and modified (ms), owner, access, avgRating, numRatings, accessInformation, type
// (the type in words, "Web Map"), size (an integer, read exactly); the others are named after their
// getters (commentCount, commentsEnabled, culture, folderId, name, serviceUrl, typeName, viewCount,
// accessAndUseConstraintsHtml, thumbnailUrl, termsOfUse).
// Its operations POST to the portal: comments, groups ({admin, member, other}), addComment, addRating;
// update, share and unshare under /content/users/<owner>/items/<id>/. Each ends with its completion
// signal, a failed one after errorOccurred. A load ends as LoadableImpl's do: queued, once per attempt.
class PortalItemImpl : public ItemImpl
{
    Q_OBJECT

public:
    PortalItemImpl();
    ~PortalItemImpl() override;

    Qelvo::TerrikRuntime::ItemType itemType() const override;

    // A loaded item from a portal's answer.
    static std::shared_ptr<PortalItemImpl> fromJsonObject(
        const QJsonObject &json, const std::shared_ptr<PortalImpl> &portal);
    // Null for text that is no JSON object; the item is described but not loaded.
    static std::shared_ptr<PortalItemImpl> fromJson(
        const QString &json, const std::shared_ptr<PortalImpl> &portal);

    std::shared_ptr<PortalImpl> portal() const;
    void setPortal(const std::shared_ptr<PortalImpl> &portal);
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }

    Qelvo::TerrikRuntime::PortalAccess access() const;
    QString accessAndUseConstraintsHtml() const { return text("accessAndUseConstraintsHtml"); }
    float averageRating() const;
    int commentCount() const { return integer("commentCount"); }
    bool commentsEnabled() const;
    QString culture() const { return text("culture"); }
    QString folderId() const { return text("folderId"); }
    QString name() const { return text("name"); }
    QString owner() const { return text("owner"); }
    int ratingCount() const { return integer("numRatings"); }
    QUrl serviceUrl() const { return QUrl(text("serviceUrl")); }
    qint64 size() const;
    Qelvo::TerrikRuntime::PortalItemType type() const { return m_type; }
    void setType(Qelvo::TerrikRuntime::PortalItemType type) { m_type = type; }
    QStringList typeKeywords() const { return m_typeKeywords; }
    void setTypeKeywords(const QStringList &typeKeywords) { m_typeKeywords = typeKeywords; }
    QString typeName() const;
    int viewCount() const { return integer("viewCount"); }

    std::shared_ptr<PortalItemCommentListImpl> comments() const { return m_comments; }
    std::shared_ptr<PortalGroupListImpl> adminGroups() const { return m_adminGroups; }
    std::shared_ptr<PortalGroupListImpl> memberGroups() const { return m_memberGroups; }
    std::shared_ptr<PortalGroupListImpl> otherGroups() const { return m_otherGroups; }

    Qelvo::TerrikRuntime::LoadStatus loadStatus() const { return m_loadStatus; }
    std::shared_ptr<ErrorImpl> loadError() const { return m_loadError; }
    void load();
    void cancelLoad();
    void retryLoad();

    void fetchComments();
    void fetchGroups();
    void addRating(float rating);
    void addComment(const QString &comment);
    void updateDataWithJson(const QString &text);
    // From a file: URL the file is uploaded (a multipart form, part "file"); from http(s) the portal
    // fetches it itself (form field "url").
    void updateDataWithUrl(const QUrl &fromUrl, const QString &fileName);
    // From the portal's /content/items/<id>/data when the item has a portal and an id, else as a plain item.
    void fetchData(const QString &localPath) override;
    void shareWith(bool everyone, bool organization);
    void shareWithGroups(const QStringList &groupIds);
    void unshare();
    void unshareGroups(const QStringList &groupIds);
    void updateItemProperties() override;

    // The JSON the item was described with, with the item's own changes.
    QString toJson() const;
    QJsonObject unknownJson() const;
    QJsonObject unsupportedJson() const { return {}; }

    // Takes the fields of a portal's answer; used by loading and by the user's content.
    void describe(const QJsonObject &json);

signals:
    void loadStatusChanged(Qelvo::TerrikRuntime::LoadStatus loadStatus);
    void doneLoading(const std::shared_ptr<QGVImpl::ErrorImpl> &error);
    void fetchCommentsCompleted(bool success);
    void fetchGroupsCompleted(bool success);
    void addRatingCompleted(bool success);
    void addCommentCompleted(bool success);
    void updateDataCompleted(bool success, const QString &itemId);
    void shareWithCompleted(bool success);
    void shareWithGroupsCompleted(bool success, const QStringList &failedGroupIds);
    void unshareCompleted(bool success);
    void unshareGroupsCompleted(bool success, const QStringList &failedGroupIds);
    void fetchDataProgressChanged(const std::shared_ptr<QGVImpl::NetworkRequestProgressImpl> &progress);

private:
    using Answer = std::function<void(const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error)>;

    QString text(const char *key) const;
    int integer(const char *key) const;
    void beginLoad();
    void endLoad(int attempt, const std::shared_ptr<ErrorImpl> &error);
    void setLoadStatus(Qelvo::TerrikRuntime::LoadStatus status);
    // POSTs to the item's portal (PortalImpl::operation); without a portal or id, done gets an error later.
    void send(const QString &path, const QList<QPair<QString, QString>> &form, const Answer &done,
        const QList<ServiceRequest::FilePart> &files = {});
    QString ownerPath() const;

    QJsonObject m_json;
    std::shared_ptr<PortalImpl> m_ownPortal;
    std::weak_ptr<PortalImpl> m_portal;
    QUrl m_url;
    Qelvo::TerrikRuntime::PortalItemType m_type = Qelvo::TerrikRuntime::PortalItemType::PortalItemTypeUnknown;
    QStringList m_typeKeywords;
    Qelvo::TerrikRuntime::LoadStatus m_loadStatus = Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded;
    std::shared_ptr<ErrorImpl> m_loadError;
    int m_attempt = 0;
    std::shared_ptr<PortalItemCommentListImpl> m_comments;
    std::shared_ptr<PortalGroupListImpl> m_adminGroups;
    std::shared_ptr<PortalGroupListImpl> m_memberGroups;
    std::shared_ptr<PortalGroupListImpl> m_otherGroups;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalItemImpl>)
