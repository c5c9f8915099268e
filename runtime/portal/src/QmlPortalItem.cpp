/*
 * Bridges a core portal item to QML: setters and operations go down to the core object, and its
 * completion signals come back as status changes. Every operation passes through start(), which
 * marks it as in progress or refuses it, and ends in finish(), called from the lambdas wired in
 * connectPortalSignals(). The core object can be swapped by setJson(), so the signal wiring is
 * kept as a list of connections that can be dropped and made anew. Comment and group models are
 * built on first read and thrown away when a new fetch completes.
 */
#include "QmlPortalItem.h"

#include "ErrorImpl.h"
#include "NetworkRequestProgressImpl.h"
#include "PortalGroupListImpl.h"
#include "PortalImpl.h"
#include "PortalItemCommentListImpl.h"
#include "PortalItemImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlCancelable.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlNetworkRequestProgress.h"
#include "QmlPortal.h"
#include "QmlPortalGroupListModel.h"
#include "QmlPortalItemCommentListModel.h"
#include "TerrikRuntimeLogging.h"

#include <QJsonDocument>

using TaskStatus = QmlEnums::TaskStatus;

// Delegates with a fresh core object, so an item created in QML has something to hold its
// properties before any portal or id is set.
QmlPortalItem::QmlPortalItem(QObject *parent)
    : QmlPortalItem(std::make_shared<QGVImpl::PortalItemImpl>(), parent)
{ }

QmlPortalItem::QmlPortalItem(const std::shared_ptr<QGVImpl::PortalItemImpl> &impl, QObject *parent)
    : QmlTerrikItem(impl, parent)
{
    // Introduces this wrapper to the core object as its outer object; setJson() has to repeat this
    // for each replacement.
    impl->setOuter(this);
    connectPortalSignals();
    // Chains the two size signals, so code that emits sizeChanged() need not emit
    // sizeAsIntChanged() too. This connects the wrapper to itself, so it survives a change of core
    // object and must be made only once, here and not in connectPortalSignals().
    connect(this, &QmlPortalItem::sizeChanged, this, &QmlPortalItem::sizeAsIntChanged);
}

// Models still cached are children of this object, so the QObject destructor deletes them; it also
// drops the connections that have this object as receiver.
QmlPortalItem::~QmlPortalItem() = default;

QGVImpl::PortalItemImpl *QmlPortalItem::portalItem() const
{
    // The cast is unchecked. It holds because the constructors and setJson() give the base class
    // nothing but a PortalItemImpl. The raw pointer is borrowed, so do not keep it across
    // setJson().
    return static_cast<QGVImpl::PortalItemImpl *>(rtTerrikItemImplSP().get());
}

std::shared_ptr<QGVImpl::PortalItemImpl> QmlPortalItem::rtPortalItemImplSP() const
{
    return std::static_pointer_cast<QGVImpl::PortalItemImpl>(rtTerrikItemImplSP());
}

// Called by the constructor and again by setJson(). It wires whatever core object portalItem()
// returns at that moment, so the replacement has to be in place first.
void QmlPortalItem::connectPortalSignals()
{
    // Drops the wiring to the previous core object. Without this, a late completion from an object
    // that is still alive elsewhere would change the statuses of an item that no longer shows it.
    // qAsConst keeps the loop from detaching the list.
    for (const auto &connection : qAsConst(m_portalConnections))
        disconnect(connection);
    using Impl = QGVImpl::PortalItemImpl;
    Impl *impl = portalItem();
    // This assignment discards the old handles, so it has to come before the appends below.
    m_portalConnections = QmlLoadableHelper::connectLoadableSignals(this, impl);
    // The cached model belongs to the previous result, so it is dropped on success and on failure
    // alike, and the next read of comments builds another from what the core object then holds.
    m_portalConnections.append(connect(impl, &Impl::fetchCommentsCompleted, this, [this](bool success) {
        // Deletion is deferred because QML may still be using the model while this signal is
        // handled.
        if (m_comments)
            m_comments->deleteLater();
        // The QPointer would clear itself only once the deferred deletion has run. It is cleared
        // by hand before finish(), since that emits the notify signal of comments and a handler
        // reading the property must not get the old model.
        m_comments = nullptr;
        finish(m_fetchCommentsStatus, &QmlPortalItem::fetchCommentsStatusChanged, success);
    }));
    m_portalConnections.append(connect(impl, &Impl::fetchGroupsCompleted, this, [this](bool success) {
        // One fetch fills all three group lists, so their models are dropped together.
        for (QmlPortalGroupListModel *model :
            { m_adminGroups.data(), m_memberGroups.data(), m_otherGroups.data() }) {
            if (model)
                model->deleteLater();
        }
        // Cleared before finish() for the same reason as m_comments: the three properties share
        // fetchGroupsStatusChanged as their notify signal.
        m_adminGroups = m_memberGroups = m_otherGroups = nullptr;
        finish(m_fetchGroupsStatus, &QmlPortalItem::fetchGroupsStatusChanged, success);
    }));
    m_portalConnections.append(connect(impl, &Impl::addRatingCompleted, this, [this](bool success) {
        finish(m_addRatingStatus, &QmlPortalItem::addRatingStatusChanged, success);
    }));
    m_portalConnections.append(connect(impl, &Impl::addCommentCompleted, this, [this](bool success) {
        finish(m_addCommentStatus, &QmlPortalItem::addCommentStatusChanged, success);
    }));
    // Both updateDataWithJson() and updateDataWithUrl() end here, as they share one status. The
    // string that comes with the signal is not used.
    m_portalConnections.append(
        connect(impl, &Impl::updateDataCompleted, this, [this](bool success, const QString &) {
            finish(m_updateDataStatus, &QmlPortalItem::updateDataStatusChanged, success);
        }));
    m_portalConnections.append(connect(impl, &Impl::shareWithCompleted, this, [this](bool success) {
        finish(m_shareWithStatus, &QmlPortalItem::shareWithStatusChanged, success);
    }));
    m_portalConnections.append(
        connect(impl, &Impl::shareWithGroupsCompleted, this, [this](bool success, const QStringList &failed) {
            // Stored before finish() emits, so a handler of the status change already reads the
            // ids of this run.
            m_failedToShareGroupIds = failed;
            finish(m_shareWithGroupsStatus, &QmlPortalItem::shareWithGroupsStatusChanged, success);
            emit failedToShareGroupIdsChanged();
        }));
    m_portalConnections.append(connect(impl, &Impl::unshareCompleted, this,
        [this](bool success) { finish(m_unshareStatus, &QmlPortalItem::unshareStatusChanged, success); }));
    m_portalConnections.append(
        connect(impl, &Impl::unshareGroupsCompleted, this, [this](bool success, const QStringList &failed) {
            // Same order as for sharing: the ids first, then the status, then the signal for the
            // ids.
            m_failedToUnshareGroupIds = failed;
            finish(m_unshareGroupsStatus, &QmlPortalItem::unshareGroupsStatusChanged, success);
            emit failedToUnshareGroupIdsChanged();
        }));
    m_portalConnections.append(connect(impl, &Impl::fetchDataProgressChanged, this,
        [this](const std::shared_ptr<QGVImpl::NetworkRequestProgressImpl> &progress) {
            // Shared ownership keeps the progress object alive after this signal returns, so
            // fetchDataProgress() can wrap it at any later time.
            m_progress = progress;
            emit fetchDataProgressChanged();
        }));
}

// Gate for every operation. A second call during a run records a refusal under the given function
// name and returns false, and the caller then leaves the core object alone. Ready, Completed and
// Errored all allow a new start.
bool QmlPortalItem::start(
    TaskStatus &status, void (QmlPortalItem::*changed)(), const char *function, const QString &text)
{
    if (status == TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_PORTAL(), function, text);
        return false;
    }
    // Set and announced before the caller reaches the core object. If the core object completed
    // during that very call, finish() would still have the last word.
    status = TaskStatus::TaskStatusInProgress;
    emit(this->*changed)();
    return true;
}

// Maps the outcome to Completed or Errored. The signal is emitted even if the status already had
// that value.
void QmlPortalItem::finish(TaskStatus &status, void (QmlPortalItem::*changed)(), bool success)
{
    status = success ? TaskStatus::TaskStatusCompleted : TaskStatus::TaskStatusErrored;
    emit(this->*changed)();
}

void QmlPortalItem::setItemId(const QString &itemId)
{
    // An empty id is ignored, so an id cannot be cleared this way. The test for an equal id comes
    // before the load check, so assigning the same id to a loaded item is a silent no-op and not a
    // refusal.
    if (itemId.isEmpty() || itemId == portalItem()->itemId())
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_PORTAL(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the item id on a portal item after it's loaded.")))
        return;
    portalItem()->setItemId(itemId);
    emit itemIdChanged();
}

void QmlPortalItem::cancelLoad()
{
    portalItem()->cancelLoad();
}

void QmlPortalItem::load()
{
    portalItem()->load();
}

void QmlPortalItem::retryLoad()
{
    portalItem()->retryLoad();
}

QString QmlPortalItem::toJsonString() const
{
    return portalItem()->toJson();
}

QJsonObject QmlPortalItem::unknownJsonObj() const
{
    return portalItem()->unknownJson();
}

QJsonObject QmlPortalItem::unsupportedJsonObj() const
{
    return portalItem()->unsupportedJson();
}

// Swaps in a new core object built from the JSON instead of changing the present one. There is no
// test for equal JSON, so each accepted write replaces the object and emits the signals.
void QmlPortalItem::setJson(const QJsonValue &json)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_PORTAL(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the json on a portal item after it's loaded.")))
        return;
    // Read before the swap, because the portal does not come from the JSON but is carried over
    // from the old core object.
    const auto portal = portalItem()->portal();
    auto replacement = QGVImpl::PortalItemImpl::fromJson(QGVImpl::JsonUtility::toString(json), portal);
    // Input that yields no item leaves a blank item on the same portal, so the earlier content is
    // gone in this case too.
    if (!replacement) {
        replacement = std::make_shared<QGVImpl::PortalItemImpl>();
        replacement->setPortal(portal);
    }
    // The order matters: connectPortalSignals() looks up the core object through the base class,
    // so wiring before this line would bind to the old one again. The base class connects its own
    // signals separately.
    replaceTerrikItemImpl(replacement);
    replacement->setOuter(this);
    QmlTerrikItem::connectSignals();
    connectPortalSignals();
    emit jsonChanged();
    emit objectChanged();
}

QmlEnums::LoadStatus QmlPortalItem::loadStatus() const
{
    // The numeric cast relies on both enums giving the same number to the same state; a value
    // added to one must be added to the other. The casts for access and type rest on the same
    // rule.
    return static_cast<QmlEnums::LoadStatus>(portalItem()->loadStatus());
}

// Announces the values that loading can fill in, those of the base class included, without
// comparing old and new. A new property read from the loaded item needs its signal here, or
// bindings to it stay stale. sizeAsIntChanged() is left out because it follows sizeChanged().
void QmlPortalItem::emitLoadablePropertiesChanged()
{
    emit accessInformationChanged();
    emit createdChanged();
    emit descriptionChanged();
    emit extentChanged();
    emit itemIdChanged();
    emit modifiedChanged();
    emit snippetChanged();
    emit spatialReferenceChanged();
    emit tagsChanged();
    emit thumbnailUrlChanged();
    emit titleChanged();
    emit accessChanged();
    emit accessAndUseConstraintsHtmlChanged();
    emit averageRatingChanged();
    emit commentCountChanged();
    emit commentsEnabledChanged();
    emit cultureChanged();
    emit folderIdChanged();
    emit nameChanged();
    emit ownerChanged();
    emit ratingCountChanged();
    emit serviceUrlChanged();
    emit sizeChanged();
    emit typeChanged();
    emit typeKeywordsChanged();
    emit typeNameChanged();
    emit viewCountChanged();
    emit urlChanged();
    emit jsonChanged();
}

QmlError *QmlPortalItem::loadError() const
{
    // Wrapped on request; this class holds no member for the error.
    return javaScriptOwned<QmlError>(portalItem()->loadError());
}

QmlEnums::PortalAccess QmlPortalItem::access() const
{
    return static_cast<QmlEnums::PortalAccess>(portalItem()->access());
}

QString QmlPortalItem::accessAndUseConstraintsHtml() const
{
    return portalItem()->accessAndUseConstraintsHtml();
}

float QmlPortalItem::averageRating() const
{
    return portalItem()->averageRating();
}

int QmlPortalItem::commentCount() const
{
    return portalItem()->commentCount();
}

bool QmlPortalItem::commentsEnabled() const
{
    return portalItem()->commentsEnabled();
}

QString QmlPortalItem::culture() const
{
    return portalItem()->culture();
}

QString QmlPortalItem::folderId() const
{
    return portalItem()->folderId();
}

QString QmlPortalItem::name() const
{
    return portalItem()->name();
}

QString QmlPortalItem::owner() const
{
    return portalItem()->owner();
}

int QmlPortalItem::ratingCount() const
{
    return portalItem()->ratingCount();
}

QUrl QmlPortalItem::serviceUrl() const
{
    return portalItem()->serviceUrl();
}

QString QmlPortalItem::typeName() const
{
    return portalItem()->typeName();
}

int QmlPortalItem::viewCount() const
{
    return portalItem()->viewCount();
}

QmlPortal *QmlPortalItem::portal() const
{
    return CreateModeOneToOne::wrapperFor<QmlPortal>(portalItem()->portal());
}

void QmlPortalItem::setPortal(QmlPortal *portal)
{
    // Compares core objects and not wrappers, since the core object is what the item stores. Null
    // is ignored, so a portal can be replaced but not removed.
    if (!portal || portal->rtPortalImplSP() == portalItem()->portal())
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_PORTAL(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the portal on a portal item after it's loaded.")))
        return;
    portalItem()->setPortal(portal->rtPortalImplSP());
    emit portalChanged();
}

QString QmlPortalItem::size() const
{
    return QString::number(portalItem()->size());
}

// Converts to double, then converts back to find out whether anything was lost. For
// 9007199254740993, which is 2^53 + 1, the double is 9007199254740992; the two differ, so an error
// is set and the rounded number is still returned.
double QmlPortalItem::sizeAsInt() const
{
    const qint64 size = portalItem()->size();
    const double number = static_cast<double>(size);
    // A double holds every integer up to 2^53; beyond, the nearest one stands in.
    if (number >= 9223372036854775808.0 || static_cast<qint64>(number) != size) {
        const QString message
            = QStringLiteral("Overflow detected on property %1: %2 truncated to %3")
                  .arg(QStringLiteral("sizeAsInt"), QString::number(size), QString::number(number, 'f', 0));
        // The getter is const because it serves a property read, yet it has to record the error on
        // the object, hence the const_cast.
        const_cast<QmlPortalItem *>(this)->setError(QmlObject::errorWithMessage(message));
    }
    return number;
}

QmlEnums::PortalItemType QmlPortalItem::type() const
{
    return static_cast<QmlEnums::PortalItemType>(portalItem()->type());
}

void QmlPortalItem::setType(QmlEnums::PortalItemType type)
{
    // No load check here or in setTypeKeywords(), so both can be changed on a loaded item; only a
    // real change is passed on and signaled.
    if (type == this->type())
        return;
    portalItem()->setType(static_cast<Qelvo::TerrikRuntime::PortalItemType>(type));
    emit typeChanged();
}

QStringList QmlPortalItem::typeKeywords() const
{
    return portalItem()->typeKeywords();
}

void QmlPortalItem::setTypeKeywords(const QStringList &typeKeywords)
{
    // List comparison respects order, so the same keywords in another order count as a change.
    if (typeKeywords == portalItem()->typeKeywords())
        return;
    portalItem()->setTypeKeywords(typeKeywords);
    emit typeKeywordsChanged();
}

QUrl QmlPortalItem::url() const
{
    return portalItem()->url();
}

void QmlPortalItem::setUrl(const QUrl &url)
{
    // As in setItemId(), an empty or equal URL returns before the load check and causes no
    // refusal.
    if (url.isEmpty() || url == portalItem()->url())
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_PORTAL(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the url on a portal item after it's loaded.")))
        return;
    portalItem()->setUrl(url);
    emit urlChanged();
}

QmlNetworkRequestProgress *QmlPortalItem::fetchDataProgress() const
{
    return javaScriptOwned<QmlNetworkRequestProgress>(m_progress);
}

QmlPortalItemCommentListModel *QmlPortalItem::comments() const
{
    // Built on first read and cached. While the core object has no list this returns null and
    // caches nothing, so a later read tries again. The model gets this object as parent, which
    // takes a const_cast in a const getter.
    if (!m_comments && portalItem()->comments())
        m_comments
            = new QmlPortalItemCommentListModel(portalItem()->comments(), const_cast<QmlPortalItem *>(this));
    return m_comments;
}

QmlPortalGroupListModel *QmlPortalItem::adminGroups() const
{
    // Follows the pattern of comments(); each of the three group models is created only when its
    // own property is read.
    if (!m_adminGroups && portalItem()->adminGroups())
        m_adminGroups
            = new QmlPortalGroupListModel(portalItem()->adminGroups(), const_cast<QmlPortalItem *>(this));
    return m_adminGroups;
}

QmlPortalGroupListModel *QmlPortalItem::memberGroups() const
{
    if (!m_memberGroups && portalItem()->memberGroups())
        m_memberGroups
            = new QmlPortalGroupListModel(portalItem()->memberGroups(), const_cast<QmlPortalItem *>(this));
    return m_memberGroups;
}

QmlPortalGroupListModel *QmlPortalItem::otherGroups() const
{
    if (!m_otherGroups && portalItem()->otherGroups())
        m_otherGroups
            = new QmlPortalGroupListModel(portalItem()->otherGroups(), const_cast<QmlPortalItem *>(this));
    return m_otherGroups;
}

void QmlPortalItem::fetchComments()
{
    if (start(m_fetchCommentsStatus, &QmlPortalItem::fetchCommentsStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(QStringLiteral("fetchComments"))))
        portalItem()->fetchComments();
}

void QmlPortalItem::fetchGroups()
{
    if (start(m_fetchGroupsStatus, &QmlPortalItem::fetchGroupsStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(QStringLiteral("fetchGroups"))))
        portalItem()->fetchGroups();
}

void QmlPortalItem::addRating(float rating)
{
    if (start(m_addRatingStatus, &QmlPortalItem::addRatingStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(QStringLiteral("addRating"))))
        portalItem()->addRating(rating);
}

void QmlPortalItem::addComment(const QString &comment)
{
    if (start(m_addCommentStatus, &QmlPortalItem::addCommentStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(QStringLiteral("addComment"))))
        portalItem()->addComment(comment);
}

void QmlPortalItem::updateDataWithJson(const QJsonValue &json)
{
    // The status is shared with updateDataWithUrl(), so either one blocks the other, and the
    // refusal text names both.
    if (!start(m_updateDataStatus, &QmlPortalItem::updateDataStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(
                QStringLiteral("updateDataWithJson or updateDataWithUrl"))))
        return;
    // A document can hold only an object or an array. A bare value such as 5 gives a null document
    // and is passed on as a null string, while an object with a set to 1 becomes {"a":1}.
    const QJsonDocument document = QJsonDocument::fromVariant(json.toVariant());
    const QString text
        = document.isNull() ? QString() : QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    portalItem()->updateDataWithJson(text);
}

void QmlPortalItem::updateDataWithUrl(const QUrl &fromUrl, const QString &fileName)
{
    if (start(m_updateDataStatus, &QmlPortalItem::updateDataStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(
                QStringLiteral("updateDataWithJson or updateDataWithUrl"))))
        portalItem()->updateDataWithUrl(fromUrl, fileName);
}

void QmlPortalItem::shareWith(bool everyone, bool organization)
{
    if (start(m_shareWithStatus, &QmlPortalItem::shareWithStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(QStringLiteral("shareWith"))))
        portalItem()->shareWith(everyone, organization);
}

void QmlPortalItem::shareWithGroups(const QStringList &groupIds)
{
    if (start(m_shareWithGroupsStatus, &QmlPortalItem::shareWithGroupsStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(QStringLiteral("shareWithGroups"))))
        portalItem()->shareWithGroups(groupIds);
}

void QmlPortalItem::unshare()
{
    if (start(m_unshareStatus, &QmlPortalItem::unshareStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(QStringLiteral("unshare"))))
        portalItem()->unshare();
}

void QmlPortalItem::unshareGroups(const QStringList &groupIds)
{
    if (start(m_unshareGroupsStatus, &QmlPortalItem::unshareGroupsStatusChanged, Q_FUNC_INFO,
            QmlCancelable::operationInProgressText(QStringLiteral("unshareGroups"))))
        portalItem()->unshareGroups(groupIds);
}

// These four functions serve a QQmlListProperty whose data pointer must be an ImplList; the cast
// from void pointer cannot check that, and the list has to outlive the property.
int QmlPortalItem::listCount(QQmlListProperty<QmlPortalItem> *list)
{
    return static_cast<ImplList *>(list->data)->size();
}

QmlPortalItem *QmlPortalItem::listAt(QQmlListProperty<QmlPortalItem> *list, int index)
{
    const auto *items = static_cast<ImplList *>(list->data);
    // Valid indexes run from 0 to size - 1: with three items, 2 is the last and 3 gives null.
    if (index < 0 || index >= items->size())
        return nullptr;
    return CreateModeOneToOne::wrapperFor<QmlPortalItem>(items->at(index));
}

void QmlPortalItem::listAppend(QQmlListProperty<QmlPortalItem> *list, QmlPortalItem *item)
{
    // Null is skipped, so the list gets no empty entries from here. What is stored is a shared
    // owner of the core object, so the entry does not depend on the wrapper staying alive.
    if (item)
        static_cast<ImplList *>(list->data)->append(item->rtPortalItemImplSP());
}

void QmlPortalItem::listClear(QQmlListProperty<QmlPortalItem> *list)
{
    static_cast<ImplList *>(list->data)->clear();
}
