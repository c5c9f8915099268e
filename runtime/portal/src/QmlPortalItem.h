/*
 * Declares the QML face of a portal item: properties read from a core object, and invokable
 * operations whose progress shows in status properties. A script starts an operation, watches its
 * status signal, and reads the result from a property that shares that signal or has one of its
 * own. The base class holds the core object, and portalItem() gives it back in its exact type.
 * What this class stores itself is what the core object is not asked for: statuses, failed ids,
 * the latest progress and the cached models.
 */
#pragma once

#include "QmlJsonSerializable.h"
#include "QmlLoadable.h"
#include "QmlTerrikItem.h"

#include <QJsonValue>
#include <QPointer>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
// Only pointers to these appear here, so users of this header do not have to include the core
// headers.
class NetworkRequestProgressImpl;
class PortalItemImpl;
} // namespace QGVImpl

class QmlError;
class QmlNetworkRequestProgress;
class QmlPortal;
class QmlPortalGroupListModel;
class QmlPortalItemCommentListModel;

// An item held by a portal ("PortalItem"): loaded by its portal and id (or an item URL, or given as JSON),
// with its comments, groups, rating, sharing and data. portal, url, itemId and json are fixed while it
// loads and once loaded. Each operation runs once at a time and reports through its status.
class QmlPortalItem : public QmlTerrikItem, public QmlLoadable, public QmlJsonSerializable
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "portal")

    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QJsonValue json READ json WRITE setJson NOTIFY jsonChanged)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson NOTIFY jsonChanged)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson NOTIFY jsonChanged)
    Q_PROPERTY(QmlEnums::PortalAccess access READ access NOTIFY accessChanged)
    Q_PROPERTY(QString accessAndUseConstraintsHtml READ accessAndUseConstraintsHtml NOTIFY
            accessAndUseConstraintsHtmlChanged)
    Q_PROPERTY(float averageRating READ averageRating NOTIFY averageRatingChanged)
    Q_PROPERTY(int commentCount READ commentCount NOTIFY commentCountChanged)
    Q_PROPERTY(bool commentsEnabled READ commentsEnabled NOTIFY commentsEnabledChanged)
    Q_PROPERTY(QString culture READ culture NOTIFY cultureChanged)
    Q_PROPERTY(QString folderId READ folderId NOTIFY folderIdChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString owner READ owner NOTIFY ownerChanged)
    Q_PROPERTY(QmlPortal *portal READ portal WRITE setPortal NOTIFY portalChanged)
    Q_PROPERTY(int ratingCount READ ratingCount NOTIFY ratingCountChanged)
    Q_PROPERTY(QUrl serviceUrl READ serviceUrl NOTIFY serviceUrlChanged)
    // The byte size as decimal text, exact also beyond 2^53.
    Q_PROPERTY(QString size READ size NOTIFY sizeChanged)
    // The byte size as a number; sets an overflow error when the number cannot hold it exactly.
    Q_PROPERTY(double sizeAsInt READ sizeAsInt NOTIFY sizeAsIntChanged REVISION 3)
    Q_PROPERTY(QmlEnums::PortalItemType type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QStringList typeKeywords READ typeKeywords WRITE setTypeKeywords NOTIFY typeKeywordsChanged)
    Q_PROPERTY(QString typeName READ typeName NOTIFY typeNameChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(int viewCount READ viewCount NOTIFY viewCountChanged)
    Q_PROPERTY(
        QmlNetworkRequestProgress *fetchDataProgress READ fetchDataProgress NOTIFY fetchDataProgressChanged)
    Q_PROPERTY(QmlPortalItemCommentListModel *comments READ comments NOTIFY fetchCommentsStatusChanged)
    Q_PROPERTY(QmlPortalGroupListModel *adminGroups READ adminGroups NOTIFY fetchGroupsStatusChanged)
    Q_PROPERTY(QmlPortalGroupListModel *memberGroups READ memberGroups NOTIFY fetchGroupsStatusChanged)
    Q_PROPERTY(QmlPortalGroupListModel *otherGroups READ otherGroups NOTIFY fetchGroupsStatusChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus fetchCommentsStatus READ fetchCommentsStatus NOTIFY fetchCommentsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchGroupsStatus READ fetchGroupsStatus NOTIFY fetchGroupsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus addRatingStatus READ addRatingStatus NOTIFY addRatingStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus addCommentStatus READ addCommentStatus NOTIFY addCommentStatusChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus updateDataStatus READ updateDataStatus NOTIFY updateDataStatusChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TaskStatus shareWithStatus READ shareWithStatus NOTIFY shareWithStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus shareWithGroupsStatus READ shareWithGroupsStatus NOTIFY
            shareWithGroupsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus unshareStatus READ unshareStatus NOTIFY unshareStatusChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus unshareGroupsStatus READ unshareGroupsStatus NOTIFY unshareGroupsStatusChanged)
    Q_PROPERTY(QStringList failedToShareGroupIds READ failedToShareGroupIds NOTIFY
            failedToShareGroupIdsChanged REVISION 1)
    Q_PROPERTY(QStringList failedToUnshareGroupIds READ failedToUnshareGroupIds NOTIFY
            failedToUnshareGroupIdsChanged REVISION 1)

public:
    // Invokable, so a script can create an item through the meta-object as well as declare one in
    // QML.
    Q_INVOKABLE explicit QmlPortalItem(QObject *parent = nullptr);
    // Wraps an existing core object. The pointer must not be null, as the constructor body uses it
    // at once.
    QmlPortalItem(const std::shared_ptr<QGVImpl::PortalItemImpl> &impl, QObject *parent);
    ~QmlPortalItem() override;

    void setItemId(const QString &itemId) override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    void setJson(const QJsonValue &json) override;
    QmlEnums::LoadStatus loadStatus() const override;
    void emitLoadablePropertiesChanged() override;

    // portalItem() is const but returns a pointer that allows changes, so one helper serves both
    // overloads, and the second narrows the result for const callers.
    QGVImpl::PortalItemImpl *rtPortalItemImpl() { return portalItem(); }
    const QGVImpl::PortalItemImpl *rtPortalItemImpl() const { return portalItem(); }
    // Use this one to keep the core object beyond the current call: it shares ownership, so the
    // object survives even if json is written to this item.
    std::shared_ptr<QGVImpl::PortalItemImpl> rtPortalItemImplSP() const;

    QmlError *loadError() const;
    QmlEnums::PortalAccess access() const;
    QString accessAndUseConstraintsHtml() const;
    float averageRating() const;
    int commentCount() const;
    bool commentsEnabled() const;
    QString culture() const;
    QString folderId() const;
    QString name() const;
    QString owner() const;
    int ratingCount() const;
    QUrl serviceUrl() const;
    QString typeName() const;
    int viewCount() const;
    QmlPortal *portal() const;
    // Takes over the portal's core object and stores nothing about the wrapper that was passed in.
    void setPortal(QmlPortal *portal);
    QString size() const;
    // Reading this can set an error on the item as a side effect, so use size() where the exact
    // value matters.
    double sizeAsInt() const;
    QmlEnums::PortalItemType type() const;
    void setType(QmlEnums::PortalItemType type);
    QStringList typeKeywords() const;
    void setTypeKeywords(const QStringList &typeKeywords);
    QUrl url() const;
    void setUrl(const QUrl &url);
    QmlNetworkRequestProgress *fetchDataProgress() const;
    // Null until the core object has a comment list. The model is owned by this item and is
    // replaced after each completed fetch, so do not keep the pointer.
    QmlPortalItemCommentListModel *comments() const;
    // The three group models have the same lifetime as the comment model and are renewed together
    // by fetchGroups().
    QmlPortalGroupListModel *adminGroups() const;
    QmlPortalGroupListModel *memberGroups() const;
    QmlPortalGroupListModel *otherGroups() const;
    QmlEnums::TaskStatus fetchCommentsStatus() const { return m_fetchCommentsStatus; }
    QmlEnums::TaskStatus fetchGroupsStatus() const { return m_fetchGroupsStatus; }
    QmlEnums::TaskStatus addRatingStatus() const { return m_addRatingStatus; }
    QmlEnums::TaskStatus addCommentStatus() const { return m_addCommentStatus; }
    QmlEnums::TaskStatus updateDataStatus() const { return m_updateDataStatus; }
    QmlEnums::TaskStatus shareWithStatus() const { return m_shareWithStatus; }
    QmlEnums::TaskStatus shareWithGroupsStatus() const { return m_shareWithGroupsStatus; }
    QmlEnums::TaskStatus unshareStatus() const { return m_unshareStatus; }
    QmlEnums::TaskStatus unshareGroupsStatus() const { return m_unshareGroupsStatus; }
    // Holds the ids from the last completed run. Starting another run does not clear them, so read
    // them after the status has left in progress.
    QStringList failedToShareGroupIds() const { return m_failedToShareGroupIds; }
    QStringList failedToUnshareGroupIds() const { return m_failedToUnshareGroupIds; }

    // The operations return nothing. A refused call leaves the status as it was and sets an error
    // on the item instead.
    Q_INVOKABLE void fetchComments();
    Q_INVOKABLE void fetchGroups();
    Q_INVOKABLE void addRating(float rating);
    Q_INVOKABLE void addComment(const QString &comment);
    // The revision hides the method from QML imports older than the one it is registered for; C++
    // callers are not affected.
    Q_REVISION(1) Q_INVOKABLE void updateDataWithJson(const QJsonValue &json);
    // With the file name left out, a null string is passed to the core object.
    Q_REVISION(1)
    Q_INVOKABLE void updateDataWithUrl(const QUrl &fromUrl, const QString &fileName = QString());
    Q_INVOKABLE void shareWith(bool everyone, bool organization);
    Q_INVOKABLE void shareWithGroups(const QStringList &groupIds);
    Q_INVOKABLE void unshare();
    Q_INVOKABLE void unshareGroups(const QStringList &groupIds);

    // A script list over a list of core portal items.
    using ImplList = QList<std::shared_ptr<QGVImpl::PortalItemImpl>>;
    // Static, with the signatures that QQmlListProperty expects for its callbacks, so another
    // class can expose its ImplList as a script list.
    static int listCount(QQmlListProperty<QmlPortalItem> *list);
    // Entries are core objects, so the wrapper is looked up on each access instead of being stored
    // in the list.
    static QmlPortalItem *listAt(QQmlListProperty<QmlPortalItem> *list, int index);
    static void listAppend(QQmlListProperty<QmlPortalItem> *list, QmlPortalItem *item);
    static void listClear(QQmlListProperty<QmlPortalItem> *list);

signals:
    void portalChanged();
    void urlChanged();
    void jsonChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void accessChanged();
    void accessAndUseConstraintsHtmlChanged();
    void averageRatingChanged();
    void commentCountChanged();
    void commentsEnabledChanged();
    void cultureChanged();
    void folderIdChanged();
    void nameChanged();
    void ownerChanged();
    void ratingCountChanged();
    void serviceUrlChanged();
    void sizeChanged();
    // Carries the same revision as its property, so that both become visible to QML in the same
    // import version. The same pairing holds for the update status and the failed ids.
    Q_REVISION(3) void sizeAsIntChanged();
    void typeChanged();
    void typeKeywordsChanged();
    void typeNameChanged();
    void viewCountChanged();
    void fetchDataProgressChanged();
    // Also the notify signal of comments, so it must be emitted only once the old model has been
    // let go.
    void fetchCommentsStatusChanged();
    // Also the notify signal of the three group properties, with the same condition.
    void fetchGroupsStatusChanged();
    void addRatingStatusChanged();
    void addCommentStatusChanged();
    Q_REVISION(1) void updateDataStatusChanged();
    void shareWithStatusChanged();
    void shareWithGroupsStatusChanged();
    void unshareStatusChanged();
    void unshareGroupsStatusChanged();
    Q_REVISION(1) void failedToShareGroupIdsChanged();
    Q_REVISION(1) void failedToUnshareGroupIdsChanged();

private:
    QGVImpl::PortalItemImpl *portalItem() const;
    void connectPortalSignals();
    // Takes the status by reference and its signal as a member pointer, so one pair of helpers
    // serves all the operations. The two must belong together, or bindings to the changed status
    // are not told. The text is the message for a refusal.
    bool start(QmlEnums::TaskStatus &status, void (QmlPortalItem::*changed)(), const char *function,
        const QString &text);
    void finish(QmlEnums::TaskStatus &status, void (QmlPortalItem::*changed)(), bool success);

    // Handles for the current core object only; connectPortalSignals() empties and refills the
    // list. A connection that should outlast a swap does not belong here.
    QList<QMetaObject::Connection> m_portalConnections;
    // Null until the core object first reports progress, and replaced by each later report.
    std::shared_ptr<QGVImpl::NetworkRequestProgressImpl> m_progress;
    // Each status goes from Ready to InProgress and then to Completed or Errored. No method here
    // sets it back to Ready, so Ready means that the operation has not been started on this
    // wrapper.
    QmlEnums::TaskStatus m_fetchCommentsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_fetchGroupsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_addRatingStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_addCommentStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // One status for both ways of updating the data, which keeps them from running at the same
    // time.
    QmlEnums::TaskStatus m_updateDataStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_shareWithStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_shareWithGroupsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_unshareStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_unshareGroupsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QStringList m_failedToShareGroupIds;
    QStringList m_failedToUnshareGroupIds;
    // Mutable because the const getters fill these on first read. QPointer turns null if a model
    // is deleted elsewhere, so the getter then builds a new one instead of returning a dangling
    // pointer.
    mutable QPointer<QmlPortalItemCommentListModel> m_comments;
    mutable QPointer<QmlPortalGroupListModel> m_adminGroups;
    mutable QPointer<QmlPortalGroupListModel> m_memberGroups;
    mutable QPointer<QmlPortalGroupListModel> m_otherGroups;
};
