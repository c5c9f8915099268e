/*
 * Puts a core portal user within reach of QML. Reads go straight to the core object, and list
 * models are built over its lists on first read and then kept. An operation goes through start,
 * which refuses a second run and marks the status in progress, and then to the core object. Its
 * completion signal comes back through the lambdas made in connectSignals, which store results and
 * call finish. connectSignals has to run again whenever m_impl is replaced, as setJson does, or
 * the completions of the new core object would reach nobody.
 */
#include "QmlPortalUser.h"

#include "PortalFolderImpl.h"
#include "PortalFolderListImpl.h"
#include "PortalGroupListImpl.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemListImpl.h"
#include "PortalPrivilegeListImpl.h"
#include "PortalResultImpl.h"
#include "PortalUserImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlCancelable.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlPortal.h"
#include "QmlPortalFolder.h"
#include "QmlPortalFolderListModel.h"
#include "QmlPortalGroupListModel.h"
#include "QmlPortalItem.h"
#include "QmlPortalItemListModel.h"
#include "QmlPortalPrivilegeListModel.h"
#include "QmlPortalResult.h"
#include "QmlUtility.h"
#include "TerrikRuntimeLogging.h"

#include <QJsonArray>
#include <QJsonDocument>

// A specialization has to be declared before the first use that would otherwise instantiate the
// general template; movePortalItems converts between these same two types through toImplList.
template<>
std::shared_ptr<QGVImpl::PortalItemImpl> toTypeImplSP<QGVImpl::PortalItemImpl, QmlPortalItem>(
    QmlPortalItem *wrapper);

namespace {

// Lets a script pass null for an item: the null wrapper becomes a null shared pointer instead of
// being dereferenced.
std::shared_ptr<QGVImpl::PortalItemImpl> portalUserItemImpl(QmlPortalItem *item)
{
    return item ? item->rtPortalItemImplSP() : nullptr;
}

// Same for folders, where null is also what the toFolder arguments default to.
std::shared_ptr<QGVImpl::PortalFolderImpl> portalUserFolderImpl(QmlPortalFolder *folder)
{
    return folder ? folder->rtPortalFolderImplSP() : nullptr;
}

} // namespace

QmlPortalUser::QmlPortalUser(QObject *parent)
    : QmlPortalUser(std::make_shared<QGVImpl::PortalUserImpl>(), parent)
{ }

// impl must not be null, since it is used at once. The other constructor ends up here too, with a
// core object of its own.
QmlPortalUser::QmlPortalUser(const std::shared_ptr<QGVImpl::PortalUserImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    m_impl->setOuter(this);
    connectSignals();
}

QmlPortalUser::~QmlPortalUser() = default;

// Runs from the constructor and again from setJson. The lambdas capture this, and Qt drops a
// connection when either end is destroyed, so they do not outlast the wrapper.
void QmlPortalUser::connectSignals()
{
    // An earlier core object may live on in other shared pointers; without this its completions
    // would still change the statuses here.
    for (const auto &connection : qAsConst(m_connections))
        disconnect(connection);
    using Impl = QGVImpl::PortalUserImpl;
    m_connections = QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    // deleteLater keeps the old models alive until the event loop runs, for a handler still using
    // them. The pointers are cleared right away, because finish emits the NOTIFY signal of folders
    // and items, and a binding that reads them then must get new models, not ones about to go.
    // This happens after a failed fetch too.
    m_connections.append(connect(m_impl.get(), &Impl::fetchContentCompleted, this, [this](bool success) {
        if (m_folders)
            m_folders->deleteLater();
        if (m_items)
            m_items->deleteLater();
        m_folders = nullptr;
        m_items = nullptr;
        // A failed fetch is no success: the status says so.
        finish(m_fetchContentStatus, &QmlPortalUser::fetchContentStatusChanged, success);
    }));
    m_connections.append(connect(m_impl.get(), &Impl::addPortalItemCompleted, this, [this](bool success) {
        finish(m_addPortalItemStatus, &QmlPortalUser::addPortalItemStatusChanged, success);
    }));
    m_connections.append(connect(m_impl.get(), &Impl::deletePortalItemCompleted, this, [this](bool success) {
        finish(m_deletePortalItemStatus, &QmlPortalUser::deletePortalItemStatusChanged, success);
    }));
    m_connections.append(connect(m_impl.get(), &Impl::movePortalItemCompleted, this, [this](bool success) {
        finish(m_movePortalItemStatus, &QmlPortalUser::movePortalItemStatusChanged, success);
    }));
    m_connections.append(connect(m_impl.get(), &Impl::movePortalItemsCompleted, this,
        [this](const QList<std::shared_ptr<QGVImpl::PortalResultImpl>> &results) {
            // Stored before finish, as the status signal is also the NOTIFY of
            // movePortalItemsResults. The status ends completed even if single items were refused:
            // two items with one locked give completed and two results, one of them without
            // success.
            m_moveResults = results;
            finish(m_movePortalItemsStatus, &QmlPortalUser::movePortalItemsStatusChanged, true);
        }));
    m_connections.append(connect(m_impl.get(), &Impl::createFolderCompleted, this,
        [this](bool success, const std::shared_ptr<QGVImpl::PortalFolderImpl> &folder) {
            // Both are set before finish, whose signal tells QML to read createFolderResult again.
            // Clearing the pointer deletes nothing; it only makes the next read wrap the new
            // folder.
            m_createdFolder = folder;
            m_createFolderResult = nullptr;
            finish(m_createFolderStatus, &QmlPortalUser::createFolderStatusChanged, success);
        }));
    m_connections.append(connect(m_impl.get(), &Impl::deleteFolderCompleted, this, [this](bool success) {
        finish(m_deleteFolderStatus, &QmlPortalUser::deleteFolderStatusChanged, success);
    }));
    m_connections.append(connect(m_impl.get(), &Impl::addToFavoritesCompleted, this, [this](bool success) {
        finish(m_addToFavoritesStatus, &QmlPortalUser::addToFavoritesStatusChanged, success);
    }));
    m_connections.append(
        connect(m_impl.get(), &Impl::removeFromFavoritesCompleted, this, [this](bool success) {
            finish(m_removeFromFavoritesStatus, &QmlPortalUser::removeFromFavoritesStatusChanged, success);
        }));
    m_connections.append(
        connect(m_impl.get(), &Impl::fetchFavoritesStatusCompleted, this, [this](bool success) {
            finish(m_fetchFavoritesStatusStatus, &QmlPortalUser::fetchFavoritesStatusStatusChanged, success);
        }));
    QmlObject::connectSignals();
}

// Opens an operation and tells the caller whether to go on. changed points to the status signal,
// so one body serves all operations. fetchContent followed at once by fetchContentInFolder shows
// the refusal: the second finds the shared status in progress, records an error naming
// fetchContent, and does not reach the core.
bool QmlPortalUser::start(
    QmlEnums::TaskStatus &status, void (QmlPortalUser::*changed)(), const char *function, const char *name)
{
    if (status == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_PORTAL(), function, QmlCancelable::operationInProgressText(QLatin1String(name)));
        return false;
    }
    // Set before the caller starts the core operation: a completion that came at once would
    // otherwise be overwritten with in progress. A handler of the signal below that calls the same
    // operation is refused for the same reason.
    status = QmlEnums::TaskStatus::TaskStatusInProgress;
    emit(this->*changed)();
    return true;
}

void QmlPortalUser::finish(QmlEnums::TaskStatus &status, void (QmlPortalUser::*changed)(), bool success)
{
    status = success ? QmlEnums::TaskStatus::TaskStatusCompleted : QmlEnums::TaskStatus::TaskStatusErrored;
    emit(this->*changed)();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalUser::rtObjectImplSP() const
{
    return m_impl;
}

void QmlPortalUser::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlPortalUser::load()
{
    m_impl->load();
}

void QmlPortalUser::retryLoad()
{
    m_impl->retryLoad();
}

QmlEnums::LoadStatus QmlPortalUser::loadStatus() const
{
    // The cast holds only while both enumerations number their values alike; access, role and
    // units rely on the same.
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

QString QmlPortalUser::toJsonString() const
{
    return m_impl->toJson();
}

QJsonObject QmlPortalUser::unknownJsonObj() const
{
    return m_impl->unknownJson();
}

QJsonObject QmlPortalUser::unsupportedJsonObj() const
{
    return m_impl->unsupportedJson();
}

// Builds a whole new core object instead of changing the current one, and hands it the current
// portal so that the portal survives the swap.
void QmlPortalUser::setJson(const QJsonValue &json)
{
    auto replacement
        = QGVImpl::PortalUserImpl::fromJson(QGVImpl::JsonUtility::toString(json), m_impl->portal());
    if (!replacement)
        return;
    m_impl = replacement;
    m_impl->setOuter(this);
    connectSignals();
}

// Announces the values that loading can fill in. portal and username are left out, as their
// setters signal them, and folders and items follow fetchContentStatusChanged.
void QmlPortalUser::emitLoadablePropertiesChanged()
{
    emit accessChanged();
    emit createdChanged();
    emit emailChanged();
    emit favoritesGroupIdChanged();
    emit fullNameChanged();
    emit groupsChanged();
    emit modifiedChanged();
    emit organizationIdChanged();
    emit phoneChanged();
    emit privilegesChanged();
    emit roleChanged();
    emit tagsChanged();
    emit thumbnailUrlChanged();
    emit unitsChanged();
    emit userDescriptionChanged();
}

QmlError *QmlPortalUser::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

QmlEnums::PortalAccess QmlPortalUser::access() const
{
    return static_cast<QmlEnums::PortalAccess>(m_impl->access());
}

QDateTime QmlPortalUser::created() const
{
    return m_impl->created();
}

QString QmlPortalUser::email() const
{
    return m_impl->email();
}

QString QmlPortalUser::favoritesGroupId() const
{
    return m_impl->favoritesGroupId();
}

QString QmlPortalUser::fullName() const
{
    return m_impl->fullName();
}

QDateTime QmlPortalUser::modified() const
{
    return m_impl->modified();
}

QString QmlPortalUser::organizationId() const
{
    return m_impl->organizationId();
}

QString QmlPortalUser::phone() const
{
    return m_impl->phone();
}

QmlEnums::PortalUserRole QmlPortalUser::role() const
{
    return static_cast<QmlEnums::PortalUserRole>(m_impl->role());
}

QStringList QmlPortalUser::tags() const
{
    return m_impl->tags();
}

QUrl QmlPortalUser::thumbnailUrl() const
{
    return m_impl->thumbnailUrl();
}

QmlEnums::UnitSystem QmlPortalUser::units() const
{
    return static_cast<QmlEnums::UnitSystem>(m_impl->units());
}

QString QmlPortalUser::userDescription() const
{
    return m_impl->userDescription();
}

QmlPortalFolder *QmlPortalUser::createFolderResult() const
{
    if (!m_createFolderResult && m_createdFolder)
        m_createFolderResult = javaScriptOwned<QmlPortalFolder>(m_createdFolder);
    return m_createFolderResult;
}

// Builds the model on first read, and gives null as long as the core has no folder list. This
// object becomes the model's parent, which needs a non-const pointer, hence the cast in a const
// getter; groups, items and privileges work the same way.
QmlPortalFolderListModel *QmlPortalUser::folders() const
{
    if (!m_folders && m_impl->folders())
        m_folders = new QmlPortalFolderListModel(m_impl->folders(), const_cast<QmlPortalUser *>(this));
    return m_folders;
}

QmlPortalGroupListModel *QmlPortalUser::groups() const
{
    if (!m_groups && m_impl->groups())
        m_groups = new QmlPortalGroupListModel(m_impl->groups(), const_cast<QmlPortalUser *>(this));
    return m_groups;
}

QmlPortalItemListModel *QmlPortalUser::items() const
{
    if (!m_items && m_impl->items())
        m_items = new QmlPortalItemListModel(m_impl->items(), const_cast<QmlPortalUser *>(this));
    return m_items;
}

QmlPortalPrivilegeListModel *QmlPortalUser::privileges() const
{
    if (!m_privileges && m_impl->privileges())
        m_privileges
            = new QmlPortalPrivilegeListModel(m_impl->privileges(), const_cast<QmlPortalUser *>(this));
    return m_privileges;
}

// The list property reads m_moveResults in place through the two functions, so it is valid only
// while this object lives. There is no append or clear function, so QML cannot change the list.
QQmlListProperty<QmlPortalResult> QmlPortalUser::movePortalItemsResults()
{
    return QQmlListProperty<QmlPortalResult>(
        this, &m_moveResults, &QmlPortalResult::listCount, &QmlPortalResult::listAt);
}

QmlPortal *QmlPortalUser::portal() const
{
    return CreateModeOneToOne::wrapperFor<QmlPortal>(m_impl->portal());
}

void QmlPortalUser::setPortal(QmlPortal *portal)
{
    // Core objects are compared, not wrappers. Checking this before the loaded state means that
    // setting the same portal again after loading is no error; null is ignored, so a portal cannot
    // be taken away again.
    if (!portal || portal->rtPortalImplSP() == m_impl->portal())
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_PORTAL(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the portal on a portal user after it's loaded.")))
        return;
    m_impl->setPortal(portal->rtPortalImplSP());
    emit portalChanged();
}

QString QmlPortalUser::username() const
{
    return m_impl->username();
}

void QmlPortalUser::setUsername(const QString &username)
{
    // An empty name is ignored, so a name once set can be replaced but not cleared.
    if (username.isEmpty() || username == m_impl->username())
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_PORTAL(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the username on a portal user after it's loaded.")))
        return;
    m_impl->setUsername(username);
    emit usernameChanged();
}

void QmlPortalUser::fetchContent()
{
    if (start(m_fetchContentStatus, &QmlPortalUser::fetchContentStatusChanged, Q_FUNC_INFO, "fetchContent"))
        m_impl->fetchContent();
}

// Shares status and operation name with fetchContent, because both report through the same
// completion signal; the two cannot overlap.
void QmlPortalUser::fetchContentInFolder(const QString &folderId)
{
    if (start(m_fetchContentStatus, &QmlPortalUser::fetchContentStatusChanged, Q_FUNC_INFO, "fetchContent"))
        m_impl->fetchContentInFolder(folderId);
}

void QmlPortalUser::addPortalItemWithJson(
    QmlPortalItem *portalItem, const QJsonValue &json, QmlPortalFolder *toFolder)
{
    // Claimed first, so a refused call does no conversion.
    if (!start(
            m_addPortalItemStatus, &QmlPortalUser::addPortalItemStatusChanged, Q_FUNC_INFO, "addPortalItem"))
        return;
    // Only an object or an array makes a document. A map with a set to 1 becomes {"a":1} in
    // compact form, while a number, a plain string or null gives a null document and so a null
    // text.
    const QJsonDocument document = QJsonDocument::fromVariant(json.toVariant());
    const QString text
        = document.isNull() ? QString() : QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    m_impl->addPortalItemWithJson(portalUserItemImpl(portalItem), text, portalUserFolderImpl(toFolder));
}

void QmlPortalUser::addPortalItemWithUrl(
    QmlPortalItem *portalItem, const QUrl &fromUrl, const QString &fileName, QmlPortalFolder *toFolder)
{
    if (start(
            m_addPortalItemStatus, &QmlPortalUser::addPortalItemStatusChanged, Q_FUNC_INFO, "addPortalItem"))
        m_impl->addPortalItemWithUrl(
            portalUserItemImpl(portalItem), fromUrl, fileName, portalUserFolderImpl(toFolder));
}

void QmlPortalUser::deletePortalItem(QmlPortalItem *portalItem)
{
    if (start(m_deletePortalItemStatus, &QmlPortalUser::deletePortalItemStatusChanged, Q_FUNC_INFO,
            "deletePortalItem"))
        m_impl->deletePortalItem(portalUserItemImpl(portalItem));
}

void QmlPortalUser::movePortalItem(QmlPortalItem *portalItem, QmlPortalFolder *toFolder)
{
    if (start(m_movePortalItemStatus, &QmlPortalUser::movePortalItemStatusChanged, Q_FUNC_INFO,
            "movePortalItem"))
        m_impl->movePortalItem(portalUserItemImpl(portalItem), portalUserFolderImpl(toFolder));
}

void QmlPortalUser::movePortalItems(const QVariant &portalItems, QmlPortalFolder *toFolder)
{
    // An empty list must return before start: once marked in progress, an operation needs a
    // completion to end it, and none would come without a core call.
    const auto items = QmlUtility::toImplList<QGVImpl::PortalItemImpl, QmlPortalItem>(portalItems);
    if (items.isEmpty())
        return;
    // The several-item move names itself like the others.
    if (start(m_movePortalItemsStatus, &QmlPortalUser::movePortalItemsStatusChanged, Q_FUNC_INFO,
            "movePortalItems"))
        m_impl->movePortalItems(items, portalUserFolderImpl(toFolder));
}

void QmlPortalUser::createFolder(const QString &title)
{
    if (start(m_createFolderStatus, &QmlPortalUser::createFolderStatusChanged, Q_FUNC_INFO, "createFolder"))
        m_impl->createFolder(title);
}

void QmlPortalUser::deleteFolder(QmlPortalFolder *folder)
{
    if (start(m_deleteFolderStatus, &QmlPortalUser::deleteFolderStatusChanged, Q_FUNC_INFO, "deleteFolder"))
        m_impl->deleteFolder(portalUserFolderImpl(folder));
}

void QmlPortalUser::addToFavorites(QmlPortalItem *portalItem)
{
    if (start(m_addToFavoritesStatus, &QmlPortalUser::addToFavoritesStatusChanged, Q_FUNC_INFO,
            "addToFavorites"))
        m_impl->addToFavorites(portalUserItemImpl(portalItem));
}

void QmlPortalUser::removeFromFavorites(QmlPortalItem *portalItem)
{
    if (start(m_removeFromFavoritesStatus, &QmlPortalUser::removeFromFavoritesStatusChanged, Q_FUNC_INFO,
            "removeFromFavorites"))
        m_impl->removeFromFavorites(portalUserItemImpl(portalItem));
}

void QmlPortalUser::fetchFavoritesStatus(QmlPortalItem *portalItem)
{
    if (start(m_fetchFavoritesStatusStatus, &QmlPortalUser::fetchFavoritesStatusStatusChanged, Q_FUNC_INFO,
            "fetchFavoritesStatus"))
        m_impl->fetchFavoritesStatus(portalUserItemImpl(portalItem));
}
