/*
 * Keeps a popup's pending attachment edit apart from the feature's table until it is applied.
 * Additions sit in m_added, and deletions are a state on entries of m_fetched. applyChanges sends
 * both to the table, takes what succeeded out of the lists and then refetches, which rebuilds
 * m_fetched from the feature. Calls that return a task id finish later through a queued signal
 * with the same id, so a caller can compare the two.
 */
#include "PopupAttachmentManagerImpl.h"

#include "AttachmentImpl.h"
#include "AttachmentListImpl.h"
#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "PopupAttachmentImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureTableImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

namespace QGVImpl {

namespace {

std::shared_ptr<ErrorImpl> popupAttachmentError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// A plain path, a file URL or a resource (qrc:/x or :/x) as the path QFile opens.
QString popupAttachmentPath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.scheme().isEmpty())
        return url.toString();
    // Other schemes, such as https, give an empty path, which addAttachment reports as not local.
    return QString();
}

} // namespace

PopupAttachmentManagerImpl::PopupAttachmentManagerImpl(const std::shared_ptr<TerrikFeatureImpl> &feature)
    : m_feature(feature)
{
    takeFetched();
}

PopupAttachmentManagerImpl::~PopupAttachmentManagerImpl() = default;

QList<std::shared_ptr<PopupAttachmentImpl>> PopupAttachmentManagerImpl::attachments() const
{
    return m_fetched + m_added;
}

QList<std::shared_ptr<PopupAttachmentImpl>> PopupAttachmentManagerImpl::filterAttachments() const
{
    QList<std::shared_ptr<PopupAttachmentImpl>> shown;
    for (const auto &attachment : attachments()) {
        if (attachment->editState() != PopupAttachmentImpl::StateDeleted)
            shown.append(attachment);
    }
    return shown;
}

// An attachment added and then deleted has left m_added again, so it does not count as an edit.
bool PopupAttachmentManagerImpl::hasEdits() const
{
    if (!m_added.isEmpty())
        return true;
    for (const auto &attachment : m_fetched) {
        if (attachment->editState() == PopupAttachmentImpl::StateDeleted)
            return true;
    }
    return false;
}

// Keeps the edit's deletions across a new fetch: the list is made anew, the ids stay.
void PopupAttachmentManagerImpl::takeFetched()
{
    // The ids must be gathered before the list is cleared. With 4, 7 and 9 listed and 7 marked, a
    // new list of 4, 7, 9 and 12 comes back with 7 still marked. The entries are new objects, so
    // one a caller kept from before is no longer in m_fetched.
    QSet<qint64> deleted;
    for (const auto &attachment : m_fetched) {
        if (attachment->editState() == PopupAttachmentImpl::StateDeleted)
            deleted.insert(attachment->attachment()->attachmentId());
    }
    m_fetched.clear();
    if (!m_feature)
        return;
    for (const auto &attachment : m_feature->attachmentList()->elements()) {
        auto popupAttachment = std::make_shared<PopupAttachmentImpl>(attachment);
        if (deleted.contains(attachment->attachmentId()))
            popupAttachment->setEditState(PopupAttachmentImpl::StateDeleted);
        m_fetched.append(popupAttachment);
    }
}

void PopupAttachmentManagerImpl::refetch(const std::function<void(const QString &error)> &done)
{
    QPointer<PopupAttachmentManagerImpl> self(this);
    const auto watcher = m_feature ? m_feature->fetchAttachments() : nullptr;
    if (!watcher || !watcher->isValid()) {
        CoreScheduler::post(
            this, [done]() { done(QStringLiteral("The feature's attachments cannot be read")); });
        return;
    }
    const QUuid taskId = watcher->taskId();
    auto failure = std::make_shared<QString>();
    // The completion lambda disconnects both connections, its own included, whose handle exists
    // after connect returns; hence the shared holders.
    auto errors = std::make_shared<QMetaObject::Connection>();
    auto completion = std::make_shared<QMetaObject::Connection>();
    // The feature reports a failed fetch's error just before its completion.
    *errors = connect(m_feature.get(), &ObjectImpl::errorOccurred, this,
        [failure](const std::shared_ptr<ErrorImpl> &error) {
            if (error)
                *failure = error->message();
        });
    *completion = connect(m_feature.get(), &TerrikFeatureImpl::fetchAttachmentsCompleted, this,
        [self, taskId, failure, errors, completion, done, watcher](const QUuid &id) {
            if (id != taskId || !self)
                return;
            QObject::disconnect(*errors);
            QObject::disconnect(*completion);
            // After a failed fetch the old list and its marks stay as they were.
            if (failure->isEmpty())
                self->takeFetched();
            done(*failure);
        });
}

QUuid PopupAttachmentManagerImpl::fetchAttachments()
{
    const QUuid taskId = QUuid::createUuid();
    QPointer<PopupAttachmentManagerImpl> self(this);
    refetch([self, taskId](const QString &error) {
        if (!self)
            return;
        // A failure is told first by errorOccurred; the completion still follows, with the
        // unchanged list.
        if (!error.isEmpty())
            emit self->errorOccurred(popupAttachmentError(error));
        emit self->fetchAttachmentsCompleted(taskId, self->attachments());
    });
    return taskId;
}

QUuid PopupAttachmentManagerImpl::addAttachment(
    const QUrl &fileOrResourcePath, const QString &contentType, const QString &name)
{
    const QUuid taskId = QUuid::createUuid();
    std::shared_ptr<PopupAttachmentImpl> added;
    QString why;
    const QString path = popupAttachmentPath(fileOrResourcePath);
    QFile file(path);
    if (path.isEmpty())
        why = QStringLiteral("Only local files can be attached: %1").arg(fileOrResourcePath.toString());
    else if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        why = QStringLiteral("The file %1 cannot be read").arg(path);
    else {
        const QByteArray data = file.readAll();
        // readAll returns what it got even when reading broke off, so the error state decides
        // whether the bytes are complete.
        if (file.error() != QFileDevice::NoError)
            why = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        else {
            // Without a name or content type the file's own stand in.
            const QString type = contentType.trimmed().isEmpty()
                ? QMimeDatabase().mimeTypeForFileNameAndData(path, data).name()
                : contentType;
            // The source of a plain path is stored as a file URL, while a path starting with a
            // colon keeps its given form.
            added = std::make_shared<PopupAttachmentImpl>(name.isEmpty() ? QFileInfo(path).fileName() : name,
                type, data,
                fileOrResourcePath.scheme().isEmpty() && !path.startsWith(QLatin1Char(':'))
                    ? QUrl::fromLocalFile(path)
                    : fileOrResourcePath);
            // Added at once, so attachments() lists it before addAttachmentCompleted arrives.
            m_added.append(added);
        }
    }
    QPointer<PopupAttachmentManagerImpl> self(this);
    CoreScheduler::post(this, [self, taskId, added, why]() {
        if (!self)
            return;
        if (!why.isEmpty())
            emit self->errorOccurred(popupAttachmentError(why));
        emit self->addAttachmentCompleted(taskId, added);
    });
    return taskId;
}

void PopupAttachmentManagerImpl::deleteAttachment(const std::shared_ptr<PopupAttachmentImpl> &attachment)
{
    if (!attachment)
        return;
    // An added one is unknown to the table, so dropping it from the list is the whole deletion.
    if (m_added.removeAll(attachment) > 0)
        return;
    // A fetched one is marked and stays listed, so that revertChanges can restore it. One from
    // before the last refetch, or from another manager, is ignored.
    if (m_fetched.contains(attachment))
        attachment->setEditState(PopupAttachmentImpl::StateDeleted);
}

void PopupAttachmentManagerImpl::revertChanges()
{
    m_added.clear();
    for (const auto &attachment : m_fetched)
        attachment->setEditState(PopupAttachmentImpl::StateOriginal);
    QPointer<PopupAttachmentManagerImpl> self(this);
    CoreScheduler::post(this, [self]() {
        if (self)
            emit self->revertCompleted();
    });
}

QUuid PopupAttachmentManagerImpl::applyChanges()
{
    const QUuid taskId = QUuid::createUuid();
    QPointer<PopupAttachmentManagerImpl> self(this);
    const auto finish = [self, taskId](const QString &error) {
        if (self)
            emit self->applyChangesCompleted(taskId, error.isEmpty() ? nullptr : popupAttachmentError(error));
    };
    const auto table = m_feature ? m_feature->terrikTable() : nullptr;
    // Without edits this succeeds without calling the table, but a missing table is an error even
    // then.
    if (!hasEdits() || !table) {
        CoreScheduler::post(this,
            [finish, table]() { finish(table ? QString() : QStringLiteral("The feature's table is gone")); });
        return taskId;
    }
    QList<TerrikStore::NewAttachment> adds;
    for (const auto &attachment : m_added)
        adds.append({ attachment->name(), attachment->contentType(), attachment->addedData() });
    QList<qint64> deletes;
    for (const auto &attachment : m_fetched) {
        if (attachment->editState() == PopupAttachmentImpl::StateDeleted)
            deletes.append(attachment->attachment()->attachmentId());
    }
    // outcome.added holds indexes into the list as sent, so a copy is kept: m_added may change
    // meanwhile. If a, b and c were sent and 0 and 2 took effect, a and c leave and b stays;
    // indexing m_added itself would go wrong once a was gone and c had moved to 1.
    const auto added = m_added;
    table->editAttachments(m_feature.get(), adds, deletes,
        [self, finish, added](const TerrikFeatureTableImpl::AttachmentEdit &outcome) {
            CoreScheduler::post(self, [self, finish, added, outcome]() {
                if (!self)
                    return;
                // Nothing took effect, so the edit stays whole and no refetch is needed; the
                // table's error text goes to the caller.
                if (outcome.added.isEmpty() && outcome.deleted.isEmpty()) {
                    finish(outcome.error);
                    return;
                }
                // What took effect leaves the edit; what the table refused stays in it, to be applied
                // again or reverted. The list, with the ids the table gave, is fetched again.
                for (const int index : outcome.added)
                    self->m_added.removeAll(added.value(index));
                // Removed here and not left to the refetch, because a failed refetch keeps
                // m_fetched and would go on listing attachments the table has deleted. erase gives
                // the next entry, so the iterator is advanced by hand just when nothing was
                // erased.
                for (auto it = self->m_fetched.begin(); it != self->m_fetched.end();) {
                    if ((*it)->editState() == PopupAttachmentImpl::StateDeleted
                        && outcome.deleted.contains((*it)->attachment()->attachmentId()))
                        it = self->m_fetched.erase(it);
                    else
                        ++it;
                }
                const QString error = outcome.error;
                // Finishing after the refetch lets a slot see the renewed list when that fetch
                // worked. The refetch's own error is dropped: the signal reports how the edit
                // went.
                self->refetch([finish, error](const QString &) { finish(error); });
            });
        });
    return taskId;
}

} // namespace QGVImpl
