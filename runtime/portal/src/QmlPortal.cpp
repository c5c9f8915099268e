/*
 * Presents a core portal to QML: its properties are read from the core object, and its fetches and
 * searches run there. Each of these operations has a status of its own, which start() sets to in
 * progress before the core is called and which a core signal later ends. Fetched lists reach QML
 * as models that are built on first read and replaced after the next fetch, while searches keep
 * their last good result set. The URL, credential and login setting can be changed only until the
 * portal is loaded.
 */
#include "QmlPortal.h"

#include "BasemapListImpl.h"
#include "CredentialImpl.h"
#include "ErrorImpl.h"
#include "PortalGroupListImpl.h"
#include "PortalImpl.h"
#include "PortalInfoImpl.h"
#include "PortalItemListImpl.h"
#include "PortalQueryResultSetImpl.h"
#include "PortalUserImpl.h"
#include "QmlBasemapListModel.h"
#include "QmlCancelable.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlPortalGroupListModel.h"
#include "QmlPortalInfo.h"
#include "QmlPortalItemListModel.h"
#include "QmlPortalQueryParametersForGroups.h"
#include "QmlPortalQueryParametersForItems.h"
#include "QmlPortalQueryResultSetForGroups.h"
#include "QmlPortalQueryResultSetForItems.h"
#include "QmlPortalUser.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TerrikRuntimeLogging.h"

// Creates its own core portal and leaves the rest to the other constructor, so registration and
// signal connection happen in one place.
QmlPortal::QmlPortal(QObject *parent)
    : QmlPortal(std::make_shared<QGVImpl::PortalImpl>(false), parent)
{ }

QmlPortal::QmlPortal(const std::shared_ptr<QGVImpl::PortalImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Registers this object as the core portal's wrapper before the signals are connected.
    m_impl->setOuter(this);
    connectSignals();
}

QmlPortal::~QmlPortal() = default;

void QmlPortal::connectSignals()
{
    // Drops the connections of an earlier call. Without this, a second call would handle every
    // core signal twice.
    for (const auto &connection : qAsConst(m_connections))
        disconnect(connection);
    // This assignment replaces the old list of handles, so it has to come before the appends
    // below.
    m_connections = QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    m_connections.append(connect(m_impl.get(), &QGVImpl::PortalImpl::findItemsCompleted, this,
        [this](const std::shared_ptr<QGVImpl::PortalQueryResultSetForItemsImpl> &resultSet) {
            // A failed search keeps the previous result.
            if (resultSet)
                m_findItemsResult = resultSet;
            // The core reports failure as a null result set. Result and status are both stored
            // before the signal goes out, so a handler reads the new state.
            m_findItemsStatus = resultSet ? QmlEnums::TaskStatus::TaskStatusCompleted
                                          : QmlEnums::TaskStatus::TaskStatusErrored;
            emit findItemsStatusChanged();
        }));
    m_connections.append(connect(m_impl.get(), &QGVImpl::PortalImpl::findGroupsCompleted, this,
        [this](const std::shared_ptr<QGVImpl::PortalQueryResultSetForGroupsImpl> &resultSet) {
            // As with items, a null set leaves the earlier groups in place, so findGroupsResult()
            // can still return them while the status says errored.
            if (resultSet)
                m_findGroupsResult = resultSet;
            m_findGroupsStatus = resultSet ? QmlEnums::TaskStatus::TaskStatusCompleted
                                           : QmlEnums::TaskStatus::TaskStatusErrored;
            emit findGroupsStatusChanged();
        }));
    // The four list signals carry no result, so complete() is told which status, change signal and
    // cached model belong to the list.
    m_connections.append(connect(m_impl.get(), &QGVImpl::PortalImpl::basemapsChanged, this,
        [this] { complete(m_fetchBasemapsStatus, &QmlPortal::fetchBasemapsStatusChanged, m_basemaps); }));
    m_connections.append(connect(m_impl.get(), &QGVImpl::PortalImpl::featuredItemsChanged, this, [this] {
        complete(m_fetchFeaturedItemsStatus, &QmlPortal::fetchFeaturedItemsStatusChanged, m_featuredItems);
    }));
    m_connections.append(connect(m_impl.get(), &QGVImpl::PortalImpl::featuredGroupsChanged, this, [this] {
        complete(m_fetchFeaturedGroupsStatus, &QmlPortal::fetchFeaturedGroupsStatusChanged, m_featuredGroups);
    }));
    m_connections.append(
        connect(m_impl.get(), &QGVImpl::PortalImpl::homepageFeaturedContentChanged, this, [this] {
            complete(m_fetchHomepageFeaturedContentStatus,
                &QmlPortal::fetchHomepageFeaturedContentStatusChanged, m_homepageFeaturedContent);
        }));
    QmlObject::connectSignals();
}

// Shared end of the four fetches. It does not look at the old status, so a list change reported by
// the core without a fetch also sets the status to completed. The model is null if nobody has read
// the property yet.
void QmlPortal::complete(QmlEnums::TaskStatus &status, void (QmlPortal::*changed)(), QObject *model)
{
    // The next read builds a model over the core's current list.
    if (model)
        model->deleteLater();
    status = QmlEnums::TaskStatus::TaskStatusCompleted;
    emit(this->*changed)();
}

// Claims one operation and tells the caller whether to go on to the core. Only a run of the same
// operation blocks it, so fetchBasemaps() and findItems() can overlap, and a completed or errored
// operation may start again.
bool QmlPortal::start(
    QmlEnums::TaskStatus &status, void (QmlPortal::*changed)(), const char *function, const char *name)
{
    if (status == QmlEnums::TaskStatus::TaskStatusInProgress) {
        // The refusal leaves the status as it is, because the first run is still going and its
        // completion will end it.
        setRefusal(QML_PORTAL(), function, QmlCancelable::operationInProgressText(QLatin1String(name)));
        return false;
    }
    // Set before the caller reaches the core. The other way round, a completion that came during
    // the core call would be overwritten and the operation would look busy from then on.
    status = QmlEnums::TaskStatus::TaskStatusInProgress;
    emit(this->*changed)();
    return true;
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortal::rtObjectImplSP() const
{
    return m_impl;
}

void QmlPortal::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlPortal::load()
{
    m_impl->load();
}

void QmlPortal::retryLoad()
{
    m_impl->retryLoad();
}

QmlEnums::LoadStatus QmlPortal::loadStatus() const
{
    // The cast is by number, so both enums must keep the same values in the same order.
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

// Both getters read straight from the core and notice no change themselves, so bindings depend on
// these signals to read them again.
void QmlPortal::emitLoadablePropertiesChanged()
{
    emit portalInfoChanged();
    emit portalUserChanged();
}

// The raw pointers do not own the core portal and are valid only while someone holds it. The
// shared pointer versions below keep it alive beyond this wrapper.
const QGVImpl::RemoteResourceImpl *QmlPortal::rtRemoteResourceImpl() const
{
    return m_impl.get();
}

QGVImpl::RemoteResourceImpl *QmlPortal::rtRemoteResourceImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlPortal::rtRemoteResourceImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlPortal::rtRemoteResourceImplSP() const
{
    return m_impl;
}

QUrl QmlPortal::url() const
{
    return m_impl->url();
}

void QmlPortal::setUrl(const QUrl &url)
{
    // An empty or unchanged URL is ignored silently, even on a loaded portal. Only a real change
    // gets as far as the refusal below.
    if (url.isEmpty() || url == m_impl->url())
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_PORTAL(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the url on a portal after it's loaded.")))
        return;
    m_impl->setUrl(url);
    emit urlChanged();
}

QmlCredential *QmlPortal::credential() const
{
    return QmlRemoteLayerSupport::credential(m_impl.get());
}

void QmlPortal::setCredential(QmlCredential *credential)
{
    // Null is ignored, so a credential cannot be cleared here. The comparison is between core
    // objects, so a second wrapper over the same credential counts as no change.
    if (!credential || credential->rtCredentialImplSP() == m_impl->credential())
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_PORTAL(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the credential on a portal after it's loaded.")))
        return;
    m_impl->setCredential(credential->rtCredentialImplSP());
    emit credentialChanged();
}

bool QmlPortal::loginRequired() const
{
    return m_impl->loginRequired();
}

void QmlPortal::setLoginRequired(bool loginRequired)
{
    // Comes before the loaded check, so a binding that writes the same value again on a loaded
    // portal causes no error.
    if (loginRequired == m_impl->loginRequired())
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_PORTAL(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the login required on a portal after it's loaded.")))
        return;
    m_impl->setLoginRequired(loginRequired);
    emit loginRequiredChanged();
}

QmlRequestConfiguration *QmlPortal::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(m_impl.get());
}

void QmlPortal::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    // Differs from the setters above: null is passed on to the core, a loaded portal is not
    // refused, and the change signal is sent even for an equal value.
    m_impl->setRequestConfiguration(
        requestConfiguration ? requestConfiguration->rtRequestConfigurationImplSP() : nullptr);
    emit requestConfigurationChanged();
}

QmlError *QmlPortal::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

QmlPortalInfo *QmlPortal::portalInfo() const
{
    // The wrapper is looked up through the one-to-one mode, as for portalUser(), and not built
    // anew for each read.
    return CreateModeOneToOne::wrapperFor<QmlPortalInfo>(m_impl->portalInfo());
}

QmlPortalUser *QmlPortal::portalUser() const
{
    return CreateModeOneToOne::wrapperFor<QmlPortalUser>(m_impl->portalUser());
}

QmlBasemapListModel *QmlPortal::basemaps() const
{
    // Built on the first read after the core has a list; until then the result is null. Later
    // reads return the cached model, so QML views keep the same object. The const_cast is needed
    // because the portal becomes the model's parent, which a const method could not offer.
    if (!m_basemaps && m_impl->basemaps())
        m_basemaps = new QmlBasemapListModel(m_impl->basemaps(), const_cast<QmlPortal *>(this));
    return m_basemaps;
}

QmlPortalItemListModel *QmlPortal::featuredItems() const
{
    if (!m_featuredItems && m_impl->featuredItems())
        m_featuredItems = new QmlPortalItemListModel(m_impl->featuredItems(), const_cast<QmlPortal *>(this));
    return m_featuredItems;
}

QmlPortalGroupListModel *QmlPortal::featuredGroups() const
{
    if (!m_featuredGroups && m_impl->featuredGroups())
        m_featuredGroups
            = new QmlPortalGroupListModel(m_impl->featuredGroups(), const_cast<QmlPortal *>(this));
    return m_featuredGroups;
}

QmlPortalItemListModel *QmlPortal::homepageFeaturedContent() const
{
    // Uses the same model class as featuredItems() but has its own cache, so completing one fetch
    // does not replace the model of the other.
    if (!m_homepageFeaturedContent && m_impl->homepageFeaturedContent()) {
        m_homepageFeaturedContent
            = new QmlPortalItemListModel(m_impl->homepageFeaturedContent(), const_cast<QmlPortal *>(this));
    }
    return m_homepageFeaturedContent;
}

QmlPortalQueryResultSetForItems *QmlPortal::findItemsResult() const
{
    // This is the result of the last search that succeeded, so it may be older than the status
    // suggests: after one good and one failed search it still gives the first set.
    return javaScriptOwned<QmlPortalQueryResultSetForItems>(m_findItemsResult);
}

QmlPortalQueryResultSetForGroups *QmlPortal::findGroupsResult() const
{
    return javaScriptOwned<QmlPortalQueryResultSetForGroups>(m_findGroupsResult);
}

void QmlPortal::fetchBasemaps()
{
    // Q_FUNC_INFO is expanded here and not inside start(), so that a refusal names this method.
    if (start(m_fetchBasemapsStatus, &QmlPortal::fetchBasemapsStatusChanged, Q_FUNC_INFO, "fetchBasemaps"))
        m_impl->fetchBasemaps();
}

void QmlPortal::fetchFeaturedItems()
{
    // The plain name goes into the "in progress" text of a refusal and has to be kept in step with
    // the method by hand.
    if (start(m_fetchFeaturedItemsStatus, &QmlPortal::fetchFeaturedItemsStatusChanged, Q_FUNC_INFO,
            "fetchFeaturedItems"))
        m_impl->fetchFeaturedItems();
}

void QmlPortal::fetchFeaturedGroups()
{
    if (start(m_fetchFeaturedGroupsStatus, &QmlPortal::fetchFeaturedGroupsStatusChanged, Q_FUNC_INFO,
            "fetchFeaturedGroups"))
        m_impl->fetchFeaturedGroups();
}

void QmlPortal::fetchHomepageFeaturedContent()
{
    if (start(m_fetchHomepageFeaturedContentStatus, &QmlPortal::fetchHomepageFeaturedContentStatusChanged,
            Q_FUNC_INFO, "fetchHomepageFeaturedContent"))
        m_impl->fetchHomepageFeaturedContent();
}

void QmlPortal::findItems(QmlPortalQueryParametersForItems *queryParameters)
{
    // Checked before start(), so that a null argument neither changes the status nor leaves an
    // operation in progress that nothing would end.
    if (!queryParameters) {
        setRefusal(QML_PORTAL(), Q_FUNC_INFO, QStringLiteral("Null query Parameters in findItems."));
        return;
    }
    if (start(m_findItemsStatus, &QmlPortal::findItemsStatusChanged, Q_FUNC_INFO, "findItems"))
        m_impl->findItems(queryParameters->rtPortalQueryParametersForItemsImplSP());
}

void QmlPortal::findGroups(QmlPortalQueryParametersForGroups *queryParameters)
{
    // Same order as in findItems(): refuse null first, then claim the operation.
    if (!queryParameters) {
        setRefusal(QML_PORTAL(), Q_FUNC_INFO, QStringLiteral("Null query Parameters in findGroups."));
        return;
    }
    if (start(m_findGroupsStatus, &QmlPortal::findGroupsStatusChanged, Q_FUNC_INFO, "findGroups"))
        m_impl->findGroups(queryParameters->rtPortalQueryParametersForGroupsImplSP());
}

QQmlListProperty<QObject> QmlPortal::portalObjects()
{
    // Only appending is special to the portal; counting, reading and clearing use the functions of
    // the base class.
    return QQmlListProperty<QObject>(this, nullptr, &QmlPortal::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlPortal::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    // QML calls this as a plain function without an object, so the portal is taken from the list
    // property. A null child or a foreign owner is ignored.
    auto *portal = qobject_cast<QmlPortal *>(list->object);
    if (!portal || !child)
        return;
    // A request configuration or credential declared inside the portal is also applied through its
    // setter, with that setter's rules: a credential added after loading is refused.
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(child))
        portal->setRequestConfiguration(configuration);
    else if (auto *credential = qobject_cast<QmlCredential *>(child))
        portal->setCredential(credential);
    // Runs for every child, including those just applied, so they count as the portal's child
    // objects too.
    QmlObject::objectAppend(list, child);
}
