/*
 * Lists the attachments of a popup attachment manager, with one wrapper per row owned by the
 * model. Signals from the manager lead to reset(), which deletes the rows and lets fill() build
 * them anew from the manager's current list. Reading data() is more than a lookup: it follows the
 * row's signals and may start a load or an image request, whose result reaches the view through
 * dataChanged. Scripts get separate wrappers from get(), so they never hold a row that a reset
 * deletes.
 */
#include "QmlPopupAttachmentListModel.h"

#include "PopupAttachmentImpl.h"
#include "PopupAttachmentManagerImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupAttachment.h"
#include "QmlPopupAttachmentManager.h"

#include <utility>

namespace {

QList<std::shared_ptr<QGVImpl::PopupAttachmentImpl>> managerList(
    const QmlPopupAttachmentManager *manager, bool filtered)
{
    // A missing manager and a manager without an implementation are treated alike, as an empty
    // list.
    const auto *impl = manager ? manager->rtPopupAttachmentManagerImpl() : nullptr;
    if (!impl)
        return {};
    return filtered ? impl->filterAttachments() : impl->attachments();
}

} // namespace

QmlPopupAttachmentListModel::QmlPopupAttachmentListModel(QmlPopupAttachmentManager *manager, QObject *parent)
    : QmlListModel(parent)
    , m_manager(manager)
{
    // These names are what a QML delegate uses to reach the values; each needs a matching case in
    // data().
    addRole(NameRole, "name");
    addRole(ContentTypeRole, "contentType");
    addRole(SizeRole, "size");
    addRole(LocalRole, "local");
    addRole(AttachmentUrlRole, "attachmentUrl");
    addRole(PopupTypeRole, "popupType");
    addRole(EditStateRole, "editState");
    addRole(ThumbnailUrlRole, "thumbnailUrl");
    addRole(FullImageUrlRole, "fullImageUrl");
    // Rows change only by a reset: count follows it.
    connect(this, &QAbstractItemModel::modelReset, this, &QmlListModel::countChanged);
    // Without a manager the model keeps its roles but stays empty.
    if (!m_manager)
        return;
    connect(
        m_manager, &QmlPopupAttachmentManager::attachmentsChanged, this, &QmlPopupAttachmentListModel::reset);
    connect(m_manager, &QmlPopupAttachmentManager::applyChangesCompleted, this,
        &QmlPopupAttachmentListModel::reset);
    // Shows what the manager already holds. The fetch comes last, when the connections above are
    // in place, so a change it causes at once is not missed.
    fill();
    m_manager->fetchAttachments();
}

QmlPopupAttachmentListModel::~QmlPopupAttachmentListModel()
{
    // The rows are created without a QObject parent, so nothing else deletes them.
    for (QmlPopupAttachment *row : m_rows)
        delete row;
}

void QmlPopupAttachmentListModel::fill()
{
    const auto list = managerList(m_manager, m_applyFilter);
    // For an empty list the last row would be 0 - 1 = -1, which is not a valid range to announce.
    // With three attachments the range is 0 to 2.
    if (list.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, list.size() - 1);
    m_rows.reserve(list.size());
    // Only appends, so m_rows must be empty on entry, as it is in the constructor and after
    // reset() has cleared it.
    for (const auto &attachment : list)
        m_rows.push_back(new QmlPopupAttachment(attachment, nullptr));
    endInsertRows();
}

void QmlPopupAttachmentListModel::reset()
{
    beginResetModel();
    // Requests of a deleted row are not followed any further.
    for (QmlPopupAttachment *row : std::exchange(m_rows, {}))
        delete row;
    endResetModel();
    // The reset ends with no rows; the new ones are then announced as an insertion of their own,
    // outside the reset.
    fill();
}

void QmlPopupAttachmentListModel::followRow(QmlPopupAttachment *attachment, const QModelIndex &index) const
{
    // Reading is const in the model interface, but the model has to be a receiver here and emit
    // its own signal.
    auto *self = const_cast<QmlPopupAttachmentListModel *>(this);
    // data() comes here on every read. Without dropping the earlier connections, ten reads would
    // leave ten copies of each and ten dataChanged signals per event.
    disconnect(attachment, nullptr, self, nullptr);
    // The captured index is a plain one that does not follow moved rows. It holds because rows go
    // away only with their wrapper, whose deletion ends these connections.
    connect(attachment, &QmlPopupAttachment::loadStatusChanged, self, [self, attachment, index] {
        if (attachment->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded)
            emit self->dataChanged(index, index, { SizeRole, LocalRole, AttachmentUrlRole });
    });
    // The URL signals are sent on success only, so a failed fetch does not make the view read
    // again and start the next request in a loop.
    connect(attachment, &QmlPopupAttachment::fullImageUrlChanged, self,
        [self, index] { emit self->dataChanged(index, index, { FullImageUrlRole }); });
    connect(attachment, &QmlPopupAttachment::thumbnailUrlChanged, self,
        [self, index] { emit self->dataChanged(index, index, { ThumbnailUrlRole }); });
}

QVariant QmlPopupAttachmentListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1 and is caught here too.
    if (index.row() < 0 || index.row() >= rows())
        return QVariant();
    QmlPopupAttachment *attachment = m_rows.at(index.row());
    // Connected before any load or fetch below, so that even a result arriving within those calls
    // is reported.
    followRow(attachment, index);
    // Reading any role can start the load. Only a row not yet loaded qualifies, so a running or
    // failed load is not started again from here.
    if (m_autoLoad && attachment->loadStatus() == QmlEnums::LoadStatus::LoadStatusNotLoaded)
        attachment->load();
    switch (role) {
    case NameRole:
        return attachment->name();
    case ContentTypeRole:
        return attachment->contentType();
    case SizeRole:
        return attachment->size();
    case LocalRole:
        return attachment->local();
    case AttachmentUrlRole:
        return attachment->attachmentUrl();
    case PopupTypeRole:
        // Handed over as a plain number, which the view can carry in a QVariant without knowing
        // the enum type.
        return static_cast<int>(attachment->popupType());
    case EditStateRole:
        return static_cast<int>(attachment->editState());
    case ThumbnailUrlRole: {
        // The empty URL is answered now; the row changes when the thumbnail arrives.
        const QUrl url = attachment->thumbnailUrl();
        // A repeated read while the request runs is turned down by thumbnail() itself. After a
        // failure the URL is still empty, so the next read tries again.
        if (m_autoFetchThumbnails && url.isEmpty())
            attachment->thumbnail(m_thumbnailWidth, m_thumbnailHeight, m_thumbnailAspectRatioMode);
        return url;
    }
    case FullImageUrlRole: {
        const QUrl url = attachment->fullImageUrl();
        // Works like the thumbnail: the value read before the request is returned, and
        // fullImageUrlChanged brings the view back for the new one.
        if (m_autoFetchFullImages && url.isEmpty())
            attachment->fullImage();
        return url;
    }
    default:
        return QVariant();
    }
}

bool QmlPopupAttachmentListModel::setData(const QModelIndex &, const QVariant &, int)
{
    // Editing through the model is refused; rows mirror the manager's list and have no state to
    // write to.
    return false;
}

bool QmlPopupAttachmentListModel::removeRows(int, int, const QModelIndex &)
{
    return false;
}

void QmlPopupAttachmentListModel::setThumbnailAspectRatioMode(QmlEnums::AspectRatioMode mode)
{
    if (m_thumbnailAspectRatioMode == mode)
        return;
    // Used by the next thumbnail request. Rows that already have a URL are not asked again.
    m_thumbnailAspectRatioMode = mode;
    emit thumbnailAspectRatioModeChanged();
}

void QmlPopupAttachmentListModel::setThumbnailWidth(int width)
{
    if (m_thumbnailWidth == width)
        return;
    m_thumbnailWidth = width;
    emit thumbnailWidthChanged();
}

void QmlPopupAttachmentListModel::setThumbnailHeight(int height)
{
    if (m_thumbnailHeight == height)
        return;
    m_thumbnailHeight = height;
    emit thumbnailHeightChanged();
}

void QmlPopupAttachmentListModel::setAutoLoad(bool autoLoad)
{
    if (m_autoLoad == autoLoad)
        return;
    // Starts nothing by itself: each unloaded row is loaded when the view next reads it.
    m_autoLoad = autoLoad;
    emit autoLoadChanged();
}

void QmlPopupAttachmentListModel::setAutoFetchThumbnails(bool autoFetch)
{
    if (m_autoFetchThumbnails == autoFetch)
        return;
    // Takes effect at the next read of the thumbnail role; a view that has already read it is not
    // prompted from here.
    m_autoFetchThumbnails = autoFetch;
    emit autoFetchThumbnailsChanged();
}

void QmlPopupAttachmentListModel::setAutoFetchFullImages(bool autoFetch)
{
    if (m_autoFetchFullImages == autoFetch)
        return;
    m_autoFetchFullImages = autoFetch;
    emit autoFetchFullImagesChanged();
}

void QmlPopupAttachmentListModel::setApplyFilter(bool applyFilter)
{
    if (m_applyFilter == applyFilter)
        return;
    m_applyFilter = applyFilter;
    emit applyFilterChanged();
    // The filter selects a different list, so the rows have to be rebuilt. Handlers of the signal
    // above still see the old ones.
    reset();
}

QmlPopupAttachment *QmlPopupAttachmentListModel::get(int index) const
{
    if (index < 0 || index >= rows())
        return nullptr;
    // The manager's list of now: it may have changed without a reset yet.
    const auto attachment = managerList(m_manager, m_applyFilter).value(index);
    // Not the wrapper in m_rows, so a script can keep it past a reset. Its image request statuses
    // start at Ready, apart from those of the row.
    return attachment ? javaScriptOwned(new QmlPopupAttachment(attachment, nullptr)) : nullptr;
}

QJSValue QmlPopupAttachmentListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlPopupAttachmentListModel::forEach(const QJSValue &function)
{
    // An undefined instance stands for the omitted argument, so both overloads share one loop.
    return forEachElement(function, QJSValue());
}

QObject *QmlPopupAttachmentListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPopupAttachmentListModel::wrapperForRow(int row, bool &created) const
{
    QObject *wrapper = get(row);
    // Tells the caller whether a new wrapper was made for it; false goes together with a null
    // result, when there is nothing to take care of.
    created = wrapper != nullptr;
    return wrapper;
}
