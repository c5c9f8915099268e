/*
 * Presents a portal item of the core to QML and keeps QML informed of changes. Simple fields pass
 * through setField(), which skips equal values, while the extent and spatial reference use
 * follow() so that later edits inside the assigned object reach the item too. The two asynchronous
 * operations share one pattern: a call sets its status to in progress, and the completion signal
 * linked in connectSignals() turns it into completed or errored. The item may be null; getters
 * then return empty, null or unknown values, and setters and operations do nothing.
 */
#include "QmlTerrikItem.h"

#include "EnvelopeImpl.h"
#include "ItemImpl.h"
#include "QmlCancelable.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPropertyConnection.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"

using TaskStatus = QmlEnums::TaskStatus;

QmlTerrikItem::QmlTerrikItem(const std::shared_ptr<QGVImpl::ItemImpl> &item, QObject *parent)
    : QmlObject(parent)
    , m_item(item)
{
    // Inside a constructor this resolves to the version of this class, even if a subclass has its
    // own, because the subclass part does not exist yet.
    connectSignals();
}

QmlTerrikItem::~QmlTerrikItem() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikItem::rtObjectImplSP() const
{
    return m_item;
}

const QGVImpl::ItemImpl *QmlTerrikItem::rtTerrikItemImpl() const
{
    return m_item.get();
}

QGVImpl::ItemImpl *QmlTerrikItem::rtTerrikItemImpl()
{
    return m_item.get();
}

const QGVImpl::ObjectImpl *QmlTerrikItem::rtObject() const
{
    return rtTerrikItemImpl();
}

QGVImpl::ObjectImpl *QmlTerrikItem::rtObject()
{
    return rtTerrikItemImpl();
}

std::shared_ptr<QGVImpl::ItemImpl> QmlTerrikItem::rtTerrikItemImplSP()
{
    return m_item;
}

std::shared_ptr<QGVImpl::ItemImpl> QmlTerrikItem::rtTerrikItemImplSP() const
{
    return m_item;
}

void QmlTerrikItem::connectSignals()
{
    QGVImpl::ItemImpl *item = rtTerrikItemImpl();
    // Without an item the base class is not connected either, as the call to it comes last.
    if (!item)
        return;
    // The earlier links are cut first, so a repeated call does not leave two links that would each
    // forward the same core signal.
    for (const QMetaObject::Connection &connection : qAsConst(m_coreConnections))
        disconnect(connection);
    // The connections are kept in the member so that the next call can find and cut them.
    m_coreConnections = {
        connect(item, &QGVImpl::ItemImpl::thumbnailUrlChanged, this, &QmlTerrikItem::thumbnailUrlChanged),
        connect(item, &QGVImpl::ItemImpl::fetchDataCompleted, this,
            [this](bool success) {
                m_fetchDataStatus = success ? TaskStatus::TaskStatusCompleted : TaskStatus::TaskStatusErrored;
                emit fetchDataStatusChanged();
            }),
        connect(item, &QGVImpl::ItemImpl::updateItemPropertiesCompleted, this,
            [this](bool success, const QString &) {
                m_updateItemPropertiesStatus
                    = success ? TaskStatus::TaskStatusCompleted : TaskStatus::TaskStatusErrored;
                emit updateItemPropertiesStatusChanged();
            }),
    };
    // The links above belong to this class alone; the base class makes its own.
    QmlObject::connectSignals();
}

// The shared body of the simple setters, given the core getter, the core setter and the signal as
// member pointers. Value has to be exactly the getter's return type, for example QString for the
// title and QStringList for the tags. Setting the title "Roads" on an item already titled "Roads"
// returns at the comparison, with neither a core call nor a signal.
template<typename Value>
void QmlTerrikItem::setField(const Value &value, Value (QGVImpl::ItemImpl::*get)() const,
    void (QGVImpl::ItemImpl::*set)(const Value &), void (QmlTerrikItem::*changed)())
{
    QGVImpl::ItemImpl *item = rtTerrikItemImpl();
    if (!item || (item->*get)() == value)
        return;
    (item->*set)(value);
    // Emitted after the core has the value, since handlers read it back through the getter.
    emit(this->*changed)();
}

void QmlTerrikItem::follow(QmlObject *value, const char *property, const std::function<void()> &reapply)
{
    // The link lives on the core item, which may outlive this wrapper: the wrapper is its context.
    QmlPropertyConnection::drop(rtTerrikItemImpl(), property);
    // For null, dropping the old link is all there is to do. Otherwise the new link ends by itself
    // when either the value or this wrapper is destroyed, as Qt removes connections of a destroyed
    // sender or context.
    if (value) {
        QmlPropertyConnection::keep(
            rtTerrikItemImpl(), property, connect(value, &QmlObject::objectChanged, this, reapply));
    }
}

QmlEnums::ItemType QmlTerrikItem::itemType() const
{
    const QGVImpl::ItemImpl *item = rtTerrikItemImpl();
    // The cast carries the number over unchanged, so the core enumeration and QmlEnums::ItemType
    // have to number their values alike.
    return item ? static_cast<QmlEnums::ItemType>(item->itemType()) : QmlEnums::ItemType::ItemTypeUnknown;
}

QString QmlTerrikItem::description() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->description() : QString();
}

void QmlTerrikItem::setDescription(const QString &description)
{
    setField(description, &QGVImpl::ItemImpl::description, &QGVImpl::ItemImpl::setDescription,
        &QmlTerrikItem::descriptionChanged);
}

QmlEnvelope *QmlTerrikItem::extent() const
{
    // JavaScript owns the returned wrapper and may collect it, so C++ callers should not store the
    // pointer.
    return rtTerrikItemImpl() ? javaScriptOwned<QmlEnvelope>(rtTerrikItemImpl()->extent()) : nullptr;
}

void QmlTerrikItem::setExtent(QmlEnvelope *extent)
{
    if (!rtTerrikItemImpl())
        return;
    // The lambda holds a plain pointer to extent. It can run only when extent itself emits
    // objectChanged, and assigning another extent drops this link, so edits to the former one no
    // longer reach the item.
    follow(extent, "extent", [this, extent] {
        rtTerrikItemImpl()->setExtent(extent->rtEnvelopeImplSP());
        emit extentChanged();
    });
    // Null clears the extent in the core. Unlike in setField(), nothing is compared, so each
    // assignment emits.
    rtTerrikItemImpl()->setExtent(extent ? extent->rtEnvelopeImplSP() : nullptr);
    emit extentChanged();
}

QString QmlTerrikItem::itemId() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->itemId() : QString();
}

void QmlTerrikItem::setItemId(const QString &itemId)
{
    QGVImpl::ItemImpl *item = rtTerrikItemImpl();
    // The same steps as in setField(), written out: no item or an equal id means no change and no
    // signal.
    if (!item || item->itemId() == itemId)
        return;
    item->setItemId(itemId);
    emit itemIdChanged();
}

QString QmlTerrikItem::snippet() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->snippet() : QString();
}

void QmlTerrikItem::setSnippet(const QString &snippet)
{
    setField(
        snippet, &QGVImpl::ItemImpl::snippet, &QGVImpl::ItemImpl::setSnippet, &QmlTerrikItem::snippetChanged);
}

QString QmlTerrikItem::title() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->title() : QString();
}

void QmlTerrikItem::setTitle(const QString &title)
{
    setField(title, &QGVImpl::ItemImpl::title, &QGVImpl::ItemImpl::setTitle, &QmlTerrikItem::titleChanged);
}

QString QmlTerrikItem::accessInformation() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->accessInformation() : QString();
}

void QmlTerrikItem::setAccessInformation(const QString &accessInformation)
{
    setField(accessInformation, &QGVImpl::ItemImpl::accessInformation,
        &QGVImpl::ItemImpl::setAccessInformation, &QmlTerrikItem::accessInformationChanged);
}

QString QmlTerrikItem::termsOfUse() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->termsOfUse() : QString();
}

void QmlTerrikItem::setTermsOfUse(const QString &termsOfUse)
{
    setField(termsOfUse, &QGVImpl::ItemImpl::termsOfUse, &QGVImpl::ItemImpl::setTermsOfUse,
        &QmlTerrikItem::termsOfUseChanged);
}

QStringList QmlTerrikItem::tags() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->tags() : QStringList();
}

void QmlTerrikItem::setTags(const QStringList &tags)
{
    setField(tags, &QGVImpl::ItemImpl::tags, &QGVImpl::ItemImpl::setTags, &QmlTerrikItem::tagsChanged);
}

QmlSpatialReference *QmlTerrikItem::spatialReference() const
{
    return rtTerrikItemImpl() ? javaScriptOwned<QmlSpatialReference>(rtTerrikItemImpl()->spatialReference())
                              : nullptr;
}

void QmlTerrikItem::setSpatialReference(QmlSpatialReference *spatialReference)
{
    if (!rtTerrikItemImpl())
        return;
    // The property name is the key of the link on the core item. It has to differ from the
    // "extent" key, or setting one property would cut the link of the other.
    follow(spatialReference, "spatialReference", [this, spatialReference] {
        rtTerrikItemImpl()->setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
        emit spatialReferenceChanged();
    });
    rtTerrikItemImpl()->setSpatialReference(
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr);
    emit spatialReferenceChanged();
}

QDateTime QmlTerrikItem::created() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->created() : QDateTime();
}

QDateTime QmlTerrikItem::modified() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->modified() : QDateTime();
}

QUrl QmlTerrikItem::thumbnailUrl() const
{
    return rtTerrikItemImpl() ? rtTerrikItemImpl()->thumbnailUrl() : QUrl();
}

void QmlTerrikItem::setThumbnailUrl(const QUrl &thumbnailUrl)
{
    // The core's own signal reaches thumbnailUrlChanged through the link made in connectSignals.
    if (!rtTerrikItemImpl() || thumbnailUrl.isEmpty() || !thumbnailUrl.isValid())
        return;
    // Empty and invalid URLs have been turned away above, so this setter cannot clear the
    // thumbnail. An emit added here would signal the same change twice.
    rtTerrikItemImpl()->setThumbnailUrl(thumbnailUrl);
}

void QmlTerrikItem::fetchData(const QUrl &filePath)
{
    QGVImpl::ItemImpl *item = rtTerrikItemImpl();
    if (!item)
        return;
    // A true result means that a fetch is still running and this call was refused; the running one
    // and its status are left alone.
    if (QmlCancelable::refuseWhileInProgress(this, m_fetchDataStatus,
            QmlCancelable::operationInProgressText(QStringLiteral("fetchData")), QML_CORE(), Q_FUNC_INFO)) {
        return;
    }
    // Set before the core is called. If the core finished within the call, a later assignment
    // would overwrite the final status with in progress, and every further fetch would be refused.
    m_fetchDataStatus = TaskStatus::TaskStatusInProgress;
    emit fetchDataStatusChanged();
    item->fetchData(filePath.toLocalFile());
}

void QmlTerrikItem::updateItemProperties()
{
    QGVImpl::ItemImpl *item = rtTerrikItemImpl();
    if (!item)
        return;
    // Checks a status of its own, so a running fetchData() does not block an update, nor the other
    // way round.
    if (QmlCancelable::refuseWhileInProgress(this, m_updateItemPropertiesStatus,
            QmlCancelable::operationInProgressText(QStringLiteral("updateItemProperties")), QML_PORTAL(),
            Q_FUNC_INFO)) {
        return;
    }
    m_updateItemPropertiesStatus = TaskStatus::TaskStatusInProgress;
    emit updateItemPropertiesStatusChanged();
    // The outcome arrives through updateItemPropertiesCompleted, whose handler in connectSignals()
    // ends the in-progress state and so allows the next call.
    item->updateItemProperties();
}
