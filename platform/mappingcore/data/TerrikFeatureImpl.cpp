/*
 * Gives a feature its load state and its attachment operations, while the table does the actual
 * work. The table answers through callbacks, which are passed on with CoreScheduler::post before
 * results are stored or signals emitted. A load is guarded by its status and an attempt number, so
 * that a late answer can be told from a current one. Adding, updating and deleting attachments all
 * go through editAttachments, which gets the bytes, has the table write, and then reports. A task
 * that cannot start returns a default-made watcher, not null.
 */
#include "TerrikFeatureImpl.h"

#include "AttachmentImpl.h"
#include "AttachmentListImpl.h"
#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureTableImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

TerrikFeatureImpl::TerrikFeatureImpl(const std::shared_ptr<TerrikFeatureTableImpl> &table,
    const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry)
    : FeatureImpl(table, attributes, geometry)
    , m_attachments(std::make_shared<AttachmentListImpl>())
{ }

TerrikFeatureImpl::~TerrikFeatureImpl() = default;

Qelvo::TerrikRuntime::FeatureObjectType TerrikFeatureImpl::featureObjectType() const
{
    return Qelvo::TerrikRuntime::FeatureObjectType::FeatureObjectTypeTerrikFeature;
}

std::shared_ptr<TerrikFeatureTableImpl> TerrikFeatureImpl::terrikTable() const
{
    // Null when the feature has no table any more or one of another kind; callers have to check.
    return std::dynamic_pointer_cast<TerrikFeatureTableImpl>(featureTable());
}

void TerrikFeatureImpl::setWhole(bool whole)
{
    // Sets the status without emitting loadStatusChanged, unlike setLoadStatus.
    m_loadStatus = whole ? LoadStatus::LoadStatusLoaded : LoadStatus::LoadStatusNotLoaded;
}

void TerrikFeatureImpl::setLoadStatus(LoadStatus status)
{
    if (m_loadStatus == status)
        return;
    m_loadStatus = status;
    emit loadStatusChanged(status);
}

void TerrikFeatureImpl::load()
{
    // Starts from the not-loaded state only. After a failure load does nothing, and retryLoad is
    // the way to try again.
    if (m_loadStatus != LoadStatus::LoadStatusNotLoaded)
        return;
    retryLoad();
}

void TerrikFeatureImpl::retryLoad()
{
    if (m_loadStatus == LoadStatus::LoadStatusLoaded || m_loadStatus == LoadStatus::LoadStatusLoading)
        return;
    setLoadStatus(LoadStatus::LoadStatusLoading);
    // Numbers the attempts so that an old answer is recognised. If attempt 1 is cancelled, the
    // count becomes 2 and a retry makes it 3; the answer of attempt 1 then finds 3 and is dropped.
    const int attempt = ++m_loadAttempt;
    QPointer<TerrikFeatureImpl> self(this);
    const auto table = terrikTable();
    const auto done = [self, attempt](const std::shared_ptr<ErrorImpl> &error) {
        // The status is checked as well as the number, as setWhole can change it during a load
        // without starting a new attempt.
        CoreScheduler::post(self, [self, attempt, error]() {
            if (self && self->m_loadAttempt == attempt && self->m_loadStatus == LoadStatus::LoadStatusLoading)
                self->endLoad(error);
        });
    };
    // A missing table is reported through the same path as a failed load, so the caller gets
    // doneLoading in either case.
    if (!table)
        done(std::make_shared<ErrorImpl>(QStringLiteral("The feature's table is gone"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
    else
        table->loadFeature(this, done);
}

void TerrikFeatureImpl::cancelLoad()
{
    if (m_loadStatus != LoadStatus::LoadStatusLoading)
        return;
    // Makes the running attempt outdated, so its answer is ignored when it comes. The table's work
    // is not stopped, and doneLoading is emitted within this call.
    ++m_loadAttempt;
    endLoad(std::make_shared<ErrorImpl>(QStringLiteral("Loading was cancelled"),
        Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

void TerrikFeatureImpl::endLoad(const std::shared_ptr<ErrorImpl> &error)
{
    // Stored before the status changes, so a slot on loadStatusChanged already reads the matching
    // error. A null error clears that of an earlier attempt.
    m_loadError = error;
    setLoadStatus(error ? LoadStatus::LoadStatusFailedToLoad : LoadStatus::LoadStatusLoaded);
    emit doneLoading(error);
}

bool TerrikFeatureImpl::canEditAttachments() const
{
    const auto table = terrikTable();
    return table && table->hasAttachments() && table->editable();
}

bool TerrikFeatureImpl::canUpdateGeometry() const
{
    const auto table = terrikTable();
    return table && table->canEditGeometry();
}

bool TerrikFeatureImpl::refreshObjectId()
{
    const auto table = terrikTable();
    if (!table || !isStored())
        return false;
    // The table tells which id the feature's present one now stands for. True is returned only if
    // it differs, after the feature has taken the new id.
    const qint64 now = table->currentObjectId(objectId());
    if (now == objectId())
        return false;
    setStored(now);
    return true;
}

void TerrikFeatureImpl::relateFeature(const std::shared_ptr<TerrikFeatureImpl> &feature,
    const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo)
{
    // Without a table nothing happens and no error is emitted. The last argument tells relating
    // from unrelating, which share one table method.
    if (const auto table = terrikTable())
        table->relate(this, feature, relationshipInfo, true);
}

void TerrikFeatureImpl::unrelateFeature(const std::shared_ptr<TerrikFeatureImpl> &feature)
{
    if (const auto table = terrikTable())
        table->relate(this, feature, nullptr, false);
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureImpl::fetchAttachments()
{
    const auto table = terrikTable();
    if (!table || CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // Ends the watcher if the feature goes first, since the callback below then does nothing and
    // would leave it unfinished.
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    // The callbacks hold the feature weakly and the watcher strongly: a pending answer does not
    // keep the feature alive, but its watcher stays usable.
    QPointer<TerrikFeatureImpl> self(this);
    const QUuid taskId = watcher->taskId();
    table->listAttachments(this,
        [self, watcher, taskId](const QList<std::shared_ptr<AttachmentImpl>> &list, const QString &error) {
            CoreScheduler::post(
                self,
                [self, watcher, taskId, list, error]() {
                    // Once the watcher is done, as after a cancel, the answer is dropped: the list
                    // stays as it was and no signal is emitted.
                    if (!self || watcher->isDone())
                        return;
                    // On an error the earlier list is kept. The completion signal still follows
                    // errorOccurred, so code waiting for it also hears of a failed fetch and gets
                    // the old elements.
                    if (!error.isEmpty())
                        emit self->errorOccurred(std::make_shared<ErrorImpl>(error,
                            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
                    else
                        self->m_attachments->replaceAll(list);
                    emit self->fetchAttachmentsCompleted(taskId, self->m_attachments->elements());
                    watcher->finish();
                },
                taskId);
        });
    return watcher;
}

namespace {

std::shared_ptr<ErrorImpl> attachmentError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// Reads the whole file now, while the caller's file object lives.
TerrikFeatureImpl::ReadBytes fileBytes(QFile *file)
{
    // An error is kept beside the data instead of being reported at once, so it comes out later
    // through the same callback as a result. Only one of the branches below sets it.
    QByteArray data;
    QString error;
    if (!file)
        error = QStringLiteral("No file to attach was given");
    else if (!file->isOpen() && !file->open(QIODevice::ReadOnly))
        error = QStringLiteral("The file %1 cannot be read: %2").arg(file->fileName(), file->errorString());
    else {
        // A file that was already open is read from its current position, not from its start.
        data = file->readAll();
        if (file->error() != QFileDevice::NoError)
            error
                = QStringLiteral("The file %1 cannot be read: %2").arg(file->fileName(), file->errorString());
    }
    // Holds copies of the bytes and the error, so it no longer depends on the file object.
    return [data, error](const std::function<void(const QByteArray &, const QString &)> &answer) {
        answer(data, error);
    };
}

// The attachment's own bytes, fetched from its source.
TerrikFeatureImpl::ReadBytes attachmentBytes(const std::shared_ptr<AttachmentImpl> &attachment)
{
    return [attachment](const std::function<void(const QByteArray &, const QString &)> &answer) {
        const auto fetch = attachment->fetchData();
        if (!fetch || !fetch->isValid()) {
            answer({},
                QStringLiteral("The data of attachment %1 cannot be read").arg(attachment->attachmentId()));
            return;
        }
        // The connections are made after fetchData has returned, so this counts on its signals
        // coming later than that call.
        const QUuid fetchId = fetch->taskId();
        // Goes with the attachment, should it go before its fetch ends.
        auto *context = new QObject(attachment.get());
        // Shared by the two slots. The failure slot only sets the flag and the completion slot
        // answers, so this relies on fetchDataCompleted following a failure too.
        auto failed = std::make_shared<bool>(false);
        QObject::connect(attachment.get(), &AttachmentImpl::fetchDataFailed, context,
            [failed, fetchId](const QUuid &taskId) {
                // Other fetches of the same attachment emit the same signals; the id picks out
                // this one.
                if (taskId == fetchId)
                    *failed = true;
            });
        QObject::connect(attachment.get(), &AttachmentImpl::fetchDataCompleted, context,
            [context, failed, fetchId, answer, id = attachment->attachmentId()](
                const QUuid &taskId, const QByteArray &data) {
                if (taskId != fetchId)
                    return;
                // Drops both connections once the answer is given. It is deleted later because one
                // of its own slots is still running.
                context->deleteLater();
                answer(data,
                    *failed ? QStringLiteral("The data of attachment %1 cannot be read").arg(id) : QString());
            });
    };
}

} // namespace

// Carries out every attachment change: read supplies the bytes, write hands them to the table with
// the ids to delete, and finish reports. A null read means there is nothing to add. complete also
// runs after an error, so each operation ends with its own completion signal unless the feature is
// gone or the task was cancelled.
std::shared_ptr<TaskWatcherImpl> TerrikFeatureImpl::editAttachments(const QString &name,
    const QString &contentType, const ReadBytes &read, const QList<qint64> &deletes,
    const std::function<void(const QUuid &, const std::shared_ptr<AttachmentImpl> &added)> &complete)
{
    if (!terrikTable() || CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    QPointer<TerrikFeatureImpl> self(this);
    const QUuid taskId = watcher->taskId();
    // Always on the feature's thread and after the call returned, also when the table answers at once.
    const auto finish = [self, watcher, taskId, complete](
                            const QString &error, const std::shared_ptr<AttachmentImpl> &added) {
        CoreScheduler::post(
            self,
            [self, watcher, taskId, complete, error, added]() {
                // A cancel that comes after the table was called silences the report but does not
                // take the edit back. deliverCancelled lets the report through all the same.
                if (!self || (watcher->isDone() && !CoreScheduler::deliverCancelled()))
                    return;
                if (!error.isEmpty())
                    emit self->errorOccurred(attachmentError(error));
                complete(taskId, added);
                watcher->finish();
            },
            taskId);
    };
    const auto write = [self, watcher, name, contentType, deletes, finish](
                           bool add, const QByteArray &data, const QString &error) {
        // The last point where a cancel still keeps the edit from the table; fetching the bytes
        // may have taken a while.
        if (!self || watcher->isDone())
            return;
        // Looked up again, as the table can go away while the bytes are fetched.
        const auto table = self->terrikTable();
        if (!error.isEmpty() || !table) {
            finish(error.isEmpty() ? QStringLiteral("The feature's table is gone") : error, nullptr);
            return;
        }
        QList<TerrikStore::NewAttachment> adds;
        if (add)
            adds.append({ name, contentType, data });
        // Additions and deletions go in one call, so an update hands over its new attachment
        // together with the id of the old one.
        table->editAttachments(
            self.data(), adds, deletes, [finish](const TerrikFeatureTableImpl::AttachmentEdit &outcome) {
                // value(0) gives a null pointer when nothing was added, as for a deletion.
                finish(outcome.error, outcome.addedAttachments.value(0));
            });
    };
    if (read)
        read([write](const QByteArray &data, const QString &error) { write(true, data, error); });
    else
        write(false, QByteArray(), QString());
    return watcher;
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureImpl::addAttachment(
    QFile *file, const QString &contentType, const QString &name)
{
    // Read before anything else, as the caller may delete the file object once this method
    // returns. A null file becomes an error text, which arrives through errorOccurred, followed by
    // addAttachmentCompleted.
    const ReadBytes read = fileBytes(file);
    // Without a name or content type the file's own stand in.
    const QString path = file ? file->fileName() : QString();
    // A path such as photos/oak.jpg gives the name oak.jpg.
    const QString shownName = name.isEmpty() ? QFileInfo(path).fileName() : name;
    // A content type of blanks counts as none. With a null file there is nothing to look at, and
    // the type stays as given.
    const QString type = contentType.trimmed().isEmpty() && file
        ? QMimeDatabase().mimeTypeForFile(path).name()
        : contentType;
    QPointer<TerrikFeatureImpl> self(this);
    return editAttachments(
        shownName, type, read, {}, [self](const QUuid &taskId, const std::shared_ptr<AttachmentImpl> &added) {
            // Needs no check of its own, as finish has already made sure that the feature exists.
            emit self->addAttachmentCompleted(taskId, added);
        });
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureImpl::updateAttachment(
    const std::shared_ptr<AttachmentImpl> &attachment, QFile *file, const QString &contentType,
    const QString &name)
{
    // Returns without emitting a signal.
    if (!attachment)
        return std::make_shared<TaskWatcherImpl>();
    // Without a file the attachment's present bytes are fetched and written again, which allows
    // changing just its name or content type.
    const ReadBytes read = file ? fileBytes(file) : attachmentBytes(attachment);
    QPointer<TerrikFeatureImpl> self(this);
    // An update is an addition plus the deletion of the old id, so the table receives the new
    // content as a new attachment. The added one is not passed on; the signal carries only the
    // task id.
    return editAttachments(name.isEmpty() ? attachment->name() : name,
        contentType.isEmpty() ? attachment->contentType() : contentType, read, { attachment->attachmentId() },
        [self](const QUuid &taskId, const std::shared_ptr<AttachmentImpl> &) {
            emit self->updateAttachmentCompleted(taskId);
        });
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureImpl::deleteAttachment(
    const std::shared_ptr<AttachmentImpl> &attachment)
{
    if (!attachment)
        return std::make_shared<TaskWatcherImpl>();
    QPointer<TerrikFeatureImpl> self(this);
    // The null read makes this a pure deletion, for which the name and content type are not used.
    return editAttachments(QString(), QString(), nullptr, { attachment->attachmentId() },
        [self](const QUuid &taskId, const std::shared_ptr<AttachmentImpl> &) {
            emit self->deleteAttachmentCompleted(taskId);
        });
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureImpl::deleteAttachments(
    const QList<std::shared_ptr<AttachmentImpl>> &attachments)
{
    QList<qint64> ids;
    for (const auto &attachment : attachments) {
        // Null entries are skipped. A list left empty is still sent to the table and completes
        // like any other.
        if (attachment)
            ids.append(attachment->attachmentId());
    }
    QPointer<TerrikFeatureImpl> self(this);
    return editAttachments(QString(), QString(), nullptr, ids,
        [self](const QUuid &taskId, const std::shared_ptr<AttachmentImpl> &) {
            emit self->deleteAttachmentsCompleted(taskId);
        });
}

int TerrikFeatureImpl::attachmentCount() const
{
    // Counts the list that the constructor makes empty and fetchAttachments fills. The editing
    // methods here do not change it themselves, so fetch again after an edit to see the result.
    return m_attachments->size();
}

std::shared_ptr<AttachmentImpl> TerrikFeatureImpl::attachment(int index) const
{
    return m_attachments->at(index);
}

} // namespace QGVImpl
