/*
 * Shows the attachments of a feature as rows for QML and turns QML calls into add, delete, update
 * and fetch operations on it. An edit called from QML passes a busy check, goes to the feature and
 * is tracked through a status field. The feature's completion signal leads to completed(), which
 * applies the edits to the service or starts a new fetch. A fetch opens a model reset; the
 * delivered list replaces m_rows and closes it. m_resetting pairs the two halves, so that one
 * beginResetModel gets one endResetModel. Edits leave m_rows alone: only a delivered list changes
 * it.
 */
#include "QmlAttachmentListModel.h"

#include "AttachmentImpl.h"
#include "AttachmentListImpl.h"
#include "ErrorImpl.h"
#include "FileUtility.h"
#include "QmlAttachment.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlObject.h"
#include "QmlUtility.h"
#include "ServiceFeatureTableImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikRuntimeLogging.h"

#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QQmlEngine>

// Explicit specialization, so that code converting wrappers through the template reaches the core
// object an attachment wrapper holds. The wrapper is dereferenced as it is and must not be null.
template<>
std::shared_ptr<QGVImpl::AttachmentImpl> toTypeImplSP<QGVImpl::AttachmentImpl, QmlAttachment>(
    QmlAttachment *wrapper)
{
    return wrapper->rtAttachmentImplSP();
}

namespace {

// The file of a path or URL, when there is one to read: the core is given no file otherwise.
std::unique_ptr<QFile> existingFile(const QUrl &file)
{
    const QString path = QGVImpl::FileUtility::resolvedPath(file, true);
    // isFile() is false for a folder as well as for a missing path, so both end as null. The QFile
    // made below is not opened here.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    return std::make_unique<QFile>(path);
}

} // namespace

QmlAttachmentListModel::QmlAttachmentListModel(
    const std::shared_ptr<QGVImpl::TerrikFeatureImpl> &feature, QObject *parent)
    : QAbstractListModel(parent)
    , m_feature(feature)
{
    using Feature = QGVImpl::TerrikFeatureImpl;
    const auto serviceTable = m_feature
        ? std::dynamic_pointer_cast<QGVImpl::ServiceFeatureTableImpl>(m_feature->featureTable())
        : nullptr;
    // The cast alone does not decide. A table that passes it but reports another type is treated
    // like a table without a service: its edits are followed by a fetch, not by applyEdits.
    m_serviceTable = serviceTable
        && serviceTable->featureTableType()
            == Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeServiceFeatureTable;
    if (m_feature) {
        // Builds the slot for the completion of one kind of edit. The inner lambda holds its own
        // copies of this, the status pointer and the signal pointer, so it outlives afterEdit. It
        // takes no parameters, which Qt allows, and so drops the arguments of the signals.
        const auto afterEdit = [this](Status *status, void (QmlAttachmentListModel::*changed)()) {
            return [this, status, changed]() { completed(status, changed); };
        };
        connect(m_feature.get(), &Feature::deleteAttachmentCompleted, this,
            afterEdit(&m_deleteOneStatus, &QmlAttachmentListModel::deleteAttachmentStatusChanged));
        connect(m_feature.get(), &Feature::deleteAttachmentsCompleted, this,
            afterEdit(&m_deleteSeveralStatus, &QmlAttachmentListModel::deleteAttachmentsStatusChanged));
        connect(m_feature.get(), &Feature::updateAttachmentCompleted, this,
            afterEdit(&m_updateStatus, &QmlAttachmentListModel::updateAttachmentStatusChanged));
        connect(m_feature.get(), &Feature::addAttachmentCompleted, this,
            afterEdit(&m_addStatus, &QmlAttachmentListModel::addAttachmentStatusChanged));
        connect(m_feature.get(), &Feature::fetchAttachmentsCompleted, this,
            [this](const QUuid &, const Attachments &attachments) { fetched(attachments); });
        // The second half of an edit on a service table: completed() starts applyEdits and does
        // not fetch, so without this connection the rows would stay as they were before the edit.
        if (m_serviceTable) {
            connect(serviceTable.get(), &QGVImpl::ServiceFeatureTableImpl::applyEditsCompleted, this,
                [this]() { fetchAttachments(true); });
        }
        connect(
            m_feature.get(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlAttachmentListModel::setError);
    }
    // endResetModel emits modelReset, so the count is announced after every reset, also when the
    // number of rows stays the same.
    connect(this, &QAbstractItemModel::modelReset, this, &QmlAttachmentListModel::countChanged);
    m_roles = { { NameRole, "name" }, { ContentTypeRole, "contentType" }, { DataFetchedRole, "dataFetched" },
        { SizeRole, "size" }, { AttachmentUrlRole, "attachmentUrl" }, { AttachmentIdRole, "attachmentId" } };
    // Must stay behind the connects: m_autofetch is true by default, so this opens the first reset
    // at once, and its list arrives through the signal connected above.
    fetchAttachments(true);
}

QmlAttachmentListModel::~QmlAttachmentListModel() = default;

// Switching it on starts no fetch; the value is read at the next internal refresh.
void QmlAttachmentListModel::setAutofetchAttachments(bool autofetch)
{
    if (autofetch == m_autofetch)
        return;
    m_autofetch = autofetch;
    emit autofetchAttachmentsChanged();
}

// The value is read when an edit completes, not when it starts, so a change in between already
// counts for the running edit.
void QmlAttachmentListModel::setAutoApplyEdits(bool autoApplyEdits)
{
    if (autoApplyEdits == m_autoApplyEdits)
        return;
    m_autoApplyEdits = autoApplyEdits;
    emit autoApplyEditsChanged();
}

QmlError *QmlAttachmentListModel::error() const
{
    // Without a parent: a script-owned object with a parent is never collected.
    return m_error ? javaScriptOwned(new QmlError(m_error, nullptr)) : nullptr;
}

// Takes the errors of the feature as well as the busy text from refuse(). Starting or completing
// an operation does not clear it, so an old error stays readable until another call replaces it.
void QmlAttachmentListModel::setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    m_error = error;
    emit errorChanged();
}

QString QmlAttachmentListModel::addAttachment(
    const QUrl &file, const QString &contentType, const QString &name)
{
    if (refuse(m_addStatus, QStringLiteral("addAttachment"), Q_FUNC_INFO))
        return invalidTaskId();
    // The QFile belongs to this function and is destroyed when it returns. The feature gets the
    // raw pointer, which is null when there is no such file.
    const auto handle = existingFile(file);
    const auto watcher = m_feature ? m_feature->addAttachment(handle.get(), contentType, name) : nullptr;
    return track(watcher, &m_addStatus, &QmlAttachmentListModel::addAttachmentStatusChanged);
}

QString QmlAttachmentListModel::deleteAttachment(QmlAttachment *attachment)
{
    // Membership is checked in the feature's own list, not in m_rows. A null or foreign attachment
    // ends with the invalid id and leaves the error as it was, while a delete that is still
    // running sets the busy error.
    const auto impl = attachment ? attachment->rtAttachmentImplSP() : nullptr;
    if (!impl || !m_feature || !m_feature->attachmentList()->contains(impl))
        return invalidTaskId();
    if (refuse(m_deleteOneStatus, QStringLiteral("deleteAttachment"), Q_FUNC_INFO))
        return invalidTaskId();
    return track(m_feature->deleteAttachment(impl), &m_deleteOneStatus,
        &QmlAttachmentListModel::deleteAttachmentStatusChanged);
}

QString QmlAttachmentListModel::deleteAttachmentWithIndex(int index)
{
    // A row that exists implies a feature, since m_rows is filled only from the feature's signal;
    // m_feature is therefore used below without a test. The status is shared with
    // deleteAttachment, so the two calls block each other.
    const auto impl = attachmentAt(index);
    if (!impl)
        return invalidTaskId();
    if (refuse(m_deleteOneStatus, QStringLiteral("deleteAttachment"), Q_FUNC_INFO))
        return invalidTaskId();
    return track(m_feature->deleteAttachment(impl), &m_deleteOneStatus,
        &QmlAttachmentListModel::deleteAttachmentStatusChanged);
}

QString QmlAttachmentListModel::deleteAttachments(const QVariant &attachments)
{
    return removeAll(
        QmlUtility::toImplList<QGVImpl::AttachmentImpl, QmlAttachment>(attachments), Q_FUNC_INFO);
}

QString QmlAttachmentListModel::deleteAttachmentsWithIndex(int index, int count)
{
    if (!isRange(index, count))
        return invalidTaskId();
    return removeAll(m_rows.mid(index, count), Q_FUNC_INFO);
}

QString QmlAttachmentListModel::deleteAttachmentsWithIndex(int index)
{
    return deleteAttachmentsWithIndex(index, 1);
}

// The internal and the public fetch share the reset but not the tracking: the internal one neither
// checks m_fetchStatus nor makes a task, so a refresh after an edit is not refused while a public
// fetch runs.
QString QmlAttachmentListModel::fetchAttachments(bool internal)
{
    if (internal) {
        if (!m_autofetch)
            return invalidTaskId();
        // The reset opens before the core is asked. The other way round, a list delivered during
        // the call would be taken in first, and the reset opened afterwards would wait for a list
        // that had already come.
        beginFetch();
        const auto watcher = m_feature ? m_feature->fetchAttachments() : nullptr;
        if (!watcher || !watcher->isValid())
            endFetch();
        return invalidTaskId();
    }
    if (refuse(m_fetchStatus, QStringLiteral("fetchAttachments"), Q_FUNC_INFO))
        return invalidTaskId();
    beginFetch();
    const auto watcher = m_feature ? m_feature->fetchAttachments() : nullptr;
    // A fetch that never started, or is cancelled, delivers no list: the reset must not wait for one.
    if (!watcher || !watcher->isValid())
        endFetch();
    // When the list came first, fetched() has already closed the reset and endFetch() does
    // nothing.
    const QString taskId = trackTask(watcher, &m_fetchStatus, [this]() {
        endFetch();
        emit fetchAttachmentsStatusChanged();
    });
    emit fetchAttachmentsStatusChanged();
    return taskId;
}

QString QmlAttachmentListModel::fetchAttachments()
{
    return fetchAttachments(false);
}

QString QmlAttachmentListModel::updateAttachment(
    QmlAttachment *attachment, const QUrl &file, const QString &contentType, const QString &name)
{
    if (!attachment)
        return invalidTaskId();
    return update(attachment->rtAttachmentImplSP(), file, contentType, name, Q_FUNC_INFO);
}

QString QmlAttachmentListModel::updateAttachmentWithIndex(
    int index, const QUrl &file, const QString &contentType, const QString &name)
{
    const auto impl = attachmentAt(index);
    if (!impl)
        return invalidTaskId();
    return update(impl, file, contentType, name, Q_FUNC_INFO);
}

QmlAttachment *QmlAttachmentListModel::get(int index) const
{
    return javaScriptOwned<QmlAttachment>(attachmentAt(index));
}

// Calls the function once per row with the attachment, the row number and the model, and with
// instance as its this. An error that the callback throws or returns ends the loop and becomes the
// result; otherwise the result is undefined, also without an engine or a callable function.
QJSValue QmlAttachmentListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine || !function.isCallable())
        return QJSValue();
    // Handing the model over must not give it to the engine's collector when no ownership was ever set.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::objectOwnership(this));
    const QJSValue model = engine->newQObject(this);
    QJSValue callback = function;
    // The row count is read anew on each turn, so a callback that leads to a shorter list ends the
    // loop early instead of running past the end.
    for (int i = 0; i < rowCount(); ++i) {
        QObject *attachment = get(i);
        const QJSValue value = attachment ? engine->newQObject(attachment) : QJSValue(QJSValue::NullValue);
        const QJSValue result = callback.callWithInstance(instance, { value, QJSValue(i), model });
        if (result.isError())
            return result;
    }
    return QJSValue();
}

QJSValue QmlAttachmentListModel::forEach(const QJSValue &function)
{
    return forEach(function, QJSValue());
}

bool QmlAttachmentListModel::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

int QmlAttachmentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant QmlAttachmentListModel::data(const QModelIndex &index, int role) const
{
    // Row -1 of an invalid index finds no attachment either, so it also ends in an empty QVariant.
    const auto attachment = index.parent().isValid() ? nullptr : attachmentAt(index.row());
    if (!attachment)
        return QVariant();
    switch (role) {
    case NameRole:
        return attachment->name();
    case ContentTypeRole:
        return attachment->contentType();
    case DataFetchedRole:
        return attachment->dataFetched();
    case SizeRole:
        return attachment->size();
    // The first read may return an empty URL; the later dataChanged comes from the watch that
    // fetched() sets up.
    case AttachmentUrlRole:
        // The URL comes with the data: ask for it, and tell the row when it is there.
        if (attachment->attachmentUrl().isEmpty())
            attachment->fetchData();
        return attachment->attachmentUrl();
    case AttachmentIdRole:
        return attachment->attachmentId();
    default:
        return QVariant();
    }
}

bool QmlAttachmentListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const auto attachment = index.isValid() ? attachmentAt(index.row()) : nullptr;
    const QString text = value.toString();
    if (!attachment || (role != NameRole && role != ContentTypeRole) || text.isEmpty())
        return false;
    // The core takes content type and name together, so the one not edited is sent again
    // unchanged. Setting NameRole to "plan.pdf" sends the present content type and "plan.pdf",
    // with null for the file. True means that the update was handed over, not that it is done.
    m_feature->updateAttachment(attachment, nullptr,
        role == ContentTypeRole ? text : attachment->contentType(),
        role == NameRole ? text : attachment->name());
    return true;
}

Qt::ItemFlags QmlAttachmentListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

bool QmlAttachmentListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || !isRange(row, count))
        return false;
    // There is no beginRemoveRows because m_rows does not change here. Unlike
    // deleteAttachmentsWithIndex, this path has no busy check and no task id.
    m_feature->deleteAttachments(m_rows.mid(row, count));
    return true;
}

QHash<int, QByteArray> QmlAttachmentListModel::roleNames() const
{
    return m_roles;
}

std::shared_ptr<QGVImpl::AttachmentImpl> QmlAttachmentListModel::attachmentAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

// Compares count with the rows left after index, so index and count are never added and cannot
// overflow. With 5 rows, index 3 and count 2 pass (2 <= 2), count 3 fails, and index 6 leaves -1,
// which no positive count fits.
bool QmlAttachmentListModel::isRange(int index, int count) const
{
    return m_feature && count > 0 && index >= 0 && count <= m_rows.size() - index;
}

// Must be asked before the operation starts. Only a running operation is refused; a completed one
// may start again. The function argument is the Q_FUNC_INFO of the public method, so the log names
// that method and not a shared helper.
bool QmlAttachmentListModel::refuse(Status status, const QString &operation, const char *function)
{
    if (status != Status::TaskStatusInProgress)
        return false;
    const QString message = operationInProgressText(operation);
    qCDebug(QML_MODEL).noquote() << function << message;
    setError(QmlObject::errorWithMessage(message));
    return true;
}

// The changed signal goes out here before the caller has the task id, and again when trackTask
// runs the callback. Status and signal must belong to the same operation, as nothing checks that
// they match.
QString QmlAttachmentListModel::track(const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher,
    Status *status, void (QmlAttachmentListModel::*changed)())
{
    const QString taskId = trackTask(watcher, status, [this, changed]() { emit(this->*changed)(); });
    emit(this->*changed)();
    return taskId;
}

// Both public update calls end here and exclude each other through m_updateStatus.
QString QmlAttachmentListModel::update(const std::shared_ptr<QGVImpl::AttachmentImpl> &attachment,
    const QUrl &file, const QString &contentType, const QString &name, const char *function)
{
    if (refuse(m_updateStatus, QStringLiteral("updateAttachment"), function))
        return invalidTaskId();
    const auto handle = existingFile(file);
    const auto watcher
        = m_feature ? m_feature->updateAttachment(attachment, handle.get(), contentType, name) : nullptr;
    return track(watcher, &m_updateStatus, &QmlAttachmentListModel::updateAttachmentStatusChanged);
}

// The status is separate from that of the single delete, so one operation of each kind can run at
// the same time.
QString QmlAttachmentListModel::removeAll(const Attachments &attachments, const char *function)
{
    if (refuse(m_deleteSeveralStatus, QStringLiteral("deleteAttachments"), function))
        return invalidTaskId();
    const auto watcher = m_feature ? m_feature->deleteAttachments(attachments) : nullptr;
    return track(watcher, &m_deleteSeveralStatus, &QmlAttachmentListModel::deleteAttachmentsStatusChanged);
}

// Reached through the feature's signals without a check of which call started the edit. The
// changed signal goes out before the refresh starts, so its handlers still find the old rows. With
// autofetch off the final fetch does nothing, and the rows stay until someone fetches explicitly.
void QmlAttachmentListModel::completed(Status *status, void (QmlAttachmentListModel::*changed)())
{
    *status = Status::TaskStatusCompleted;
    emit(this->*changed)();
    const auto table = m_serviceTable
        ? std::dynamic_pointer_cast<QGVImpl::ServiceFeatureTableImpl>(m_feature->featureTable())
        : nullptr;
    // A service's feature: its edits go to the service first, and the list is fetched when they arrived.
    if (table && m_autoApplyEdits)
        table->applyEdits();
    else
        fetchAttachments(true);
}

void QmlAttachmentListModel::fetched(const Attachments &attachments)
{
    // A list can arrive without an open reset, for instance the second of two overlapping fetches;
    // it then gets a reset of its own.
    if (!m_resetting)
        beginResetModel();
    m_rows = attachments;
    // Cleared before endResetModel, because a handler of modelReset may start the next fetch. With
    // the flag still set, beginFetch() would skip opening a reset for it.
    m_resetting = false;
    endResetModel();
    m_fetchStatus = Status::TaskStatusCompleted;
    for (int i = 0; i < attachments.size(); ++i) {
        const auto attachment = attachments.at(i);
        // The lambda keeps a raw pointer and only compares it. A shared pointer held in the
        // attachment's own connection would keep the attachment alive.
        const QGVImpl::AttachmentImpl *watched = attachment.get();
        // One watch per attachment, however often it is fetched.
        disconnect(attachment.get(), &QGVImpl::AttachmentImpl::attachmentUrlChanged, this, nullptr);
        connect(attachment.get(), &QGVImpl::AttachmentImpl::attachmentUrlChanged, this, [this, watched]() {
            // The row the attachment holds now, if any.
            for (int row = 0; row < m_rows.size(); ++row) {
                // An attachment that has left the list matches no row and is ignored. During a
                // reset no dataChanged may go out, and the views read the rows again at its end
                // anyway.
                if (m_rows.at(row).get() == watched && !m_resetting)
                    emit dataChanged(index(row), index(row), { AttachmentUrlRole });
            }
        });
    }
    emit fetchAttachmentsStatusChanged();
}

// Overlapping fetches join one reset. If a public fetch starts during a refresh, the flag is
// already set and nothing is opened twice; the first list to arrive closes the reset.
void QmlAttachmentListModel::beginFetch()
{
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

// Closes a reset that got no list. m_rows still holds the previous rows, so the views show those
// again.
void QmlAttachmentListModel::endFetch()
{
    if (!m_resetting)
        return;
    m_resetting = false;
    endResetModel();
}
