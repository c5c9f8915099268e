/*
 * Wraps one core area for QML and forwards loading to it. A request for content items goes to the
 * core and returns a task id at once; the answer arrives later through the core's
 * contentItemsCompleted signal, which fills the model, sets the status and notifies script. The
 * core pointer is never null after construction, so the methods use it unchecked. The model object
 * is kept once made, whether a read or a completion came first.
 */
#include "QmlPreplannedMapArea.h"

#include "CreateModeOneToOne.h"
#include "PortalItemImpl.h"
#include "PortalItemListImpl.h"
#include "PreplannedMapAreaImpl.h"
#include "QmlError.h"
#include "QmlGeometryFactory.h"
#include "QmlImmutablePortalItemListModel.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlPortalItem.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

QmlPreplannedMapArea::QmlPreplannedMapArea(QObject *parent)
    : QmlPreplannedMapArea(std::make_shared<QGVImpl::PreplannedMapAreaImpl>(), parent)
{ }

// A null area is replaced by a fresh core, which spares the other methods a null test.
QmlPreplannedMapArea::QmlPreplannedMapArea(
    const std::shared_ptr<QGVImpl::PreplannedMapAreaImpl> &area, QObject *parent)
    : QmlObject(parent)
    , m_area(area ? area : std::make_shared<QGVImpl::PreplannedMapAreaImpl>())
{
    connectArea();
}

QmlPreplannedMapArea::~QmlPreplannedMapArea() = default;

void QmlPreplannedMapArea::connectArea()
{
    QmlLoadableHelper::connectLoadableSignals(this, m_area.get());
    connectSignals();
    // The task id is ignored: every wrapper over the same core takes over the items, even when
    // another one asked for them. Passing this as context ends the connection when the wrapper is
    // destroyed.
    connect(m_area.get(), &QGVImpl::PreplannedMapAreaImpl::contentItemsCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::PortalItemListImpl> &items) {
            // An existing model is refilled rather than replaced, so views that already hold it
            // stay attached.
            if (m_contentModel)
                m_contentModel->updatePortalItems(items);
            else
                m_contentModel = new QmlImmutablePortalItemListModel(items, this);
            // A completion without items is a failure; the core's error says why.
            m_contentItemsStatus = items && items->size() > 0 ? QmlEnums::TaskStatus::TaskStatusCompleted
                                                              : QmlEnums::TaskStatus::TaskStatusErrored;
            // Sent last because contentItemsResult notifies through this signal too: handlers must
            // find both the new model and the new status. Three items end as completed, an empty
            // or null list as errored.
            emit contentItemsStatusChanged();
        });
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlPreplannedMapArea::rtObjectImplSP() const
{
    return m_area;
}

void QmlPreplannedMapArea::cancelLoad()
{
    m_area->cancelLoad();
}

void QmlPreplannedMapArea::load()
{
    m_area->load();
}

void QmlPreplannedMapArea::retryLoad()
{
    m_area->retryLoad();
}

// A second request while one is in progress is refused and answered with the invalid task id,
// leaving the running one alone.
QString QmlPreplannedMapArea::contentItems()
{
    if (refuseWhileInProgress(this, m_contentItemsStatus,
            operationInProgressText(QStringLiteral("contentItems")), QML_TASK(),
            "QString QmlPreplannedMapArea::contentItems()"))
        return invalidTaskId();
    const QString taskId = trackTask(
        m_area->contentItems(), &m_contentItemsStatus, [this]() { emit contentItemsStatusChanged(); });
    emit contentItemsStatusChanged();
    return taskId;
}

bool QmlPreplannedMapArea::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

// Announces only portalItem; areaOfInterest is CONSTANT and has no change signal.
void QmlPreplannedMapArea::emitLoadablePropertiesChanged()
{
    emit portalItemChanged();
}

// The cast carries the number over, so both enumerations must keep equal values for equal states.
QmlEnums::LoadStatus QmlPreplannedMapArea::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_area->loadStatus());
}

QmlGeometry *QmlPreplannedMapArea::areaOfInterest() const
{
    return javaScriptOwned(QmlGeometryFactory::create(m_area->areaOfInterest()));
}

QmlPortalItem *QmlPreplannedMapArea::portalItem() const
{
    return CreateModeOneToOne::wrapperFor<QmlPortalItem>(m_area->portalItem());
}

// Null is ignored, and a loaded area keeps its item. An accepted item is not compared with the
// current one, so setting the same item again still emits the signal.
void QmlPreplannedMapArea::setPortalItem(QmlPortalItem *portalItem)
{
    if (!portalItem)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_CORE(),
            "void QmlPreplannedMapArea::setPortalItem(QmlPortalItem*)",
            QStringLiteral("Cannot set portalItem on PreplannedMapArea after it's loaded")))
        return;
    m_area->setPortalItem(portalItem->rtPortalItemImplSP());
    emit portalItemChanged();
}

// Creates an empty model on first read, so a binding made before any request gets an object that
// the later completion fills.
QmlImmutablePortalItemListModel *QmlPreplannedMapArea::contentItemsResult()
{
    if (!m_contentModel)
        m_contentModel = new QmlImmutablePortalItemListModel(this);
    return m_contentModel;
}

QmlError *QmlPreplannedMapArea::loadError() const
{
    const auto error = m_area->loadError();
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}
