/*
 * Exposes one portal connection to QML: a QObject shares a core portal object and offers its state
 * as properties. Loading runs through load, cancelLoad and retryLoad, with the outcome in
 * loadStatus and loadError. The fetch and find operations have separate status fields and change
 * signals, which start and complete take as a pair. Result properties notify with the status
 * signal of their operation, so QML reads a result again when that status changes. Fetched models
 * sit in guarded pointers, while search results are stored as core objects.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"
#include "QmlRemoteResource.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace QGVImpl {
// Forward declarations are enough because the header holds these types through shared_ptr and raw
// pointers, and copying a shared_ptr or calling get() needs no complete type. Code that calls into
// a core object must include its own header.
class PortalImpl;
class PortalQueryResultSetForGroupsImpl;
class PortalQueryResultSetForItemsImpl;
} // namespace QGVImpl

// A source file that dereferences one of these, or assigns one to a QPointer member, must include
// its header, since the conversion to QObject needs the complete type.
class QmlBasemapListModel;
class QmlCredential;
class QmlError;
class QmlPortalGroupListModel;
class QmlPortalInfo;
class QmlPortalItemListModel;
class QmlPortalQueryParametersForGroups;
class QmlPortalQueryParametersForItems;
class QmlPortalQueryResultSetForGroups;
class QmlPortalQueryResultSetForItems;
class QmlPortalUser;
class QmlRequestConfiguration;

// One connection to a portal ("Portal"), signed in with its credential when it loads. url, credential
// and loginRequired are fixed while it loads and once loaded. Each operation runs once at a time and
// reports through its status.
class QmlPortal : public QmlObject, public QmlLoadable, public QmlRemoteResource, private CreateModeOneToOne
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(bool loginRequired READ loginRequired WRITE setLoginRequired NOTIFY loginRequiredChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlPortalInfo *portalInfo READ portalInfo NOTIFY portalInfoChanged)
    Q_PROPERTY(QmlPortalUser *portalUser READ portalUser NOTIFY portalUserChanged)
    Q_PROPERTY(QmlBasemapListModel *basemaps READ basemaps NOTIFY fetchBasemapsStatusChanged)
    Q_PROPERTY(
        QmlPortalItemListModel *featuredItems READ featuredItems NOTIFY fetchFeaturedItemsStatusChanged)
    Q_PROPERTY(
        QmlPortalGroupListModel *featuredGroups READ featuredGroups NOTIFY fetchFeaturedGroupsStatusChanged)
    Q_PROPERTY(QmlPortalItemListModel *homepageFeaturedContent READ homepageFeaturedContent NOTIFY
            fetchHomepageFeaturedContentStatusChanged)
    // A new wrapper over the last completed search on every read; null before the first one.
    Q_PROPERTY(
        QmlPortalQueryResultSetForItems *findItemsResult READ findItemsResult NOTIFY findItemsStatusChanged)
    Q_PROPERTY(QmlPortalQueryResultSetForGroups *findGroupsResult READ findGroupsResult NOTIFY
            findGroupsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus findItemsStatus READ findItemsStatus NOTIFY findItemsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus findGroupsStatus READ findGroupsStatus NOTIFY findGroupsStatusChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus fetchBasemapsStatus READ fetchBasemapsStatus NOTIFY fetchBasemapsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchFeaturedItemsStatus READ fetchFeaturedItemsStatus NOTIFY
            fetchFeaturedItemsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchFeaturedGroupsStatus READ fetchFeaturedGroupsStatus NOTIFY
            fetchFeaturedGroupsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchHomepageFeaturedContentStatus READ fetchHomepageFeaturedContentStatus
            NOTIFY fetchHomepageFeaturedContentStatusChanged)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ portalObjects)

public:
    // Q_INVOKABLE puts the constructor into the meta-object, so a portal can also be made through
    // QMetaObject::newInstance; explicit stops a QObject pointer from turning into a portal
    // silently.
    Q_INVOKABLE explicit QmlPortal(QObject *parent = nullptr);
    // Wraps a core portal that already exists and shares its ownership instead of making a new
    // one.
    QmlPortal(const std::shared_ptr<QGVImpl::PortalImpl> &impl, QObject *parent);
    ~QmlPortal() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    QmlEnums::LoadStatus loadStatus() const override;
    QUrl url() const override;
    QmlCredential *credential() const override;
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;
    void emitLoadablePropertiesChanged() override;

    // The raw forms only borrow: the pointer is valid while some shared_ptr, such as m_impl, still
    // holds the portal. Code that keeps the portal beyond the current call should take the SP
    // form, which adds an owner.
    QGVImpl::PortalImpl *rtPortalImpl() { return m_impl.get(); }
    const QGVImpl::PortalImpl *rtPortalImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PortalImpl> rtPortalImplSP() { return m_impl; }
    // Constness does not pass through a shared_ptr, so even a const wrapper hands out a core
    // portal that can be changed.
    std::shared_ptr<QGVImpl::PortalImpl> rtPortalImplSP() const { return m_impl; }

    bool loginRequired() const;
    void setLoginRequired(bool loginRequired);
    void setUrl(const QUrl &url);
    QmlError *loadError() const;
    QmlPortalInfo *portalInfo() const;
    QmlPortalUser *portalUser() const;
    QmlBasemapListModel *basemaps() const;
    QmlPortalItemListModel *featuredItems() const;
    QmlPortalGroupListModel *featuredGroups() const;
    QmlPortalItemListModel *homepageFeaturedContent() const;
    QmlPortalQueryResultSetForItems *findItemsResult() const;
    QmlPortalQueryResultSetForGroups *findGroupsResult() const;
    QmlEnums::TaskStatus findItemsStatus() const { return m_findItemsStatus; }
    QmlEnums::TaskStatus findGroupsStatus() const { return m_findGroupsStatus; }
    QmlEnums::TaskStatus fetchBasemapsStatus() const { return m_fetchBasemapsStatus; }
    QmlEnums::TaskStatus fetchFeaturedItemsStatus() const { return m_fetchFeaturedItemsStatus; }
    QmlEnums::TaskStatus fetchFeaturedGroupsStatus() const { return m_fetchFeaturedGroupsStatus; }
    QmlEnums::TaskStatus fetchHomepageFeaturedContentStatus() const
    {
        return m_fetchHomepageFeaturedContentStatus;
    }
    // Backs the objects property, which Q_CLASSINFO names as the default one, so objects written
    // inside a portal element in QML land here without naming a property.
    QQmlListProperty<QObject> portalObjects();

    // The fetch methods return nothing. A caller waits for the matching status signal, checks the
    // status and then reads the model property.
    Q_INVOKABLE void fetchBasemaps();
    Q_INVOKABLE void fetchFeaturedItems();
    Q_INVOKABLE void fetchFeaturedGroups();
    Q_INVOKABLE void fetchHomepageFeaturedContent();
    // The outcome arrives in findItemsResult, not as a return value; findItemsStatusChanged tells
    // QML when to look at it.
    Q_INVOKABLE void findItems(QmlPortalQueryParametersForItems *queryParameters);
    Q_INVOKABLE void findGroups(QmlPortalQueryParametersForGroups *queryParameters);

signals:
    void credentialChanged();
    void loginRequiredChanged();
    void urlChanged();
    void loadErrorChanged();
    void loadStatusChanged();
    void portalInfoChanged();
    void portalUserChanged();
    // Notifies both fetchBasemapsStatus and basemaps, so the two must agree before it is emitted.
    // Bindings on basemaps are also evaluated again when a fetch merely starts.
    void fetchBasemapsStatusChanged();
    void fetchFeaturedItemsStatusChanged();
    void fetchFeaturedGroupsStatusChanged();
    void fetchHomepageFeaturedContentStatusChanged();
    void findItemsStatusChanged();
    void findGroupsStatusChanged();
    // The revision matches REVISION 1 on the property; QML sees the two only under a type
    // registration that includes that revision.
    Q_REVISION(1) void requestConfigurationChanged();

private:
    void connectSignals();
    // False, after the refusal, while the operation runs; else marks it in progress and signals it.
    bool start(
        QmlEnums::TaskStatus &status, void (QmlPortal::*changed)(), const char *function, const char *name);
    // Status and signal must belong to the same operation, for example m_fetchBasemapsStatus with
    // fetchBasemapsStatusChanged. A mixed pair still compiles, as the types are the same, but
    // would notify the wrong bindings. The model is a plain QObject because the operations have
    // different model types.
    void complete(QmlEnums::TaskStatus &status, void (QmlPortal::*changed)(), QObject *model);
    // Static because QQmlListProperty stores a plain function pointer; the portal has to be
    // reached through list->object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::PortalImpl> m_impl;
    // Handles of several connections, where QmlPortalGroup keeps a single one; a handle lets its
    // connection be cut on its own.
    QList<QMetaObject::Connection> m_connections;
    // One status per operation, so a running item search does not block a group search.
    QmlEnums::TaskStatus m_findItemsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_findGroupsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_fetchBasemapsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_fetchFeaturedItemsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_fetchFeaturedGroupsStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_fetchHomepageFeaturedContentStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // mutable lets the const getters fill these in. A QPointer turns null when its model is
    // destroyed elsewhere, and it does not delete the model, so the lifetime rests with another
    // owner.
    mutable QPointer<QmlBasemapListModel> m_basemaps;
    mutable QPointer<QmlPortalItemListModel> m_featuredItems;
    mutable QPointer<QmlPortalGroupListModel> m_featuredGroups;
    mutable QPointer<QmlPortalItemListModel> m_homepageFeaturedContent;
    // Holding the core set here keeps the result alive when QML drops a wrapper over it, ready for
    // the next read.
    std::shared_ptr<QGVImpl::PortalQueryResultSetForItemsImpl> m_findItemsResult;
    std::shared_ptr<QGVImpl::PortalQueryResultSetForGroupsImpl> m_findGroupsResult;
};
