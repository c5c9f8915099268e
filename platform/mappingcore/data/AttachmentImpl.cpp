/*
 * Fetches an attachment's bytes from its source and keeps them as a file. fetchData() returns a
 * watcher, while the source answers through a callback with bytes or an error text. That answer is
 * posted under the task's id; the posted step writes the file, updates the URL, emits the signals
 * and finishes the watcher last.
 */
#include "AttachmentImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "TaskWatcherImpl.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>

namespace QGVImpl {

AttachmentImpl::AttachmentImpl(
    qint64 attachmentId, const QString &name, const QString &contentType, qint64 size, Source source)
    : m_attachmentId(attachmentId)
    , m_name(name)
    , m_contentType(contentType)
    , m_size(size)
    , m_source(std::move(source))
{ }

AttachmentImpl::~AttachmentImpl() = default;

QString AttachmentImpl::temporaryFolder()
{
    // The static is made on first use and removes its folder when it is destroyed at process exit.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/pallora-attachments-XXXXXX"));
    return folder.path();
}

std::shared_ptr<TaskWatcherImpl> AttachmentImpl::fetchData()
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // Ends the watcher if the attachment is destroyed before an answer comes, since the posted
    // step then returns without finishing it.
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    QPointer<AttachmentImpl> self(this);
    const QUuid taskId = watcher->taskId();
    const auto end = [self, watcher, taskId](const QByteArray &data, const QString &error) {
        CoreScheduler::post(
            self,
            [self, watcher, taskId, data, error]() {
                // A watcher already done here was cancelled or ended early, so its answer is
                // dropped unless cancelled completions are to be delivered.
                if (!self || (watcher->isDone() && !CoreScheduler::deliverCancelled()))
                    return;
                QString why = error;
                if (why.isEmpty()) {
                    // The name comes from outside: only its plain characters reach the file system.
                    QString safe;
                    for (const QChar c : self->m_name)
                        safe += c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')
                            ? c
                            : QChar(QLatin1Char('_'));
                    // The object's address and the id keep attachments with equal names apart:
                    // address 0x1f40, id 7 and name "a b.png" give "1f40-7-a_b.png".
                    const QString path = temporaryFolder()
                        + QStringLiteral("/%1-%2-%3")
                              .arg(quintptr(self.data()), 0, 16)
                              .arg(self->m_attachmentId)
                              .arg(safe.left(100));
                    // QSaveFile puts the file in place only on commit, so a failed write leaves an
                    // earlier fetch's file whole.
                    QSaveFile file(path);
                    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
                        why = QStringLiteral("Cannot keep the attachment's data: ") + file.errorString();
                    else {
                        self->m_fetched = true;
                        const QUrl url = QUrl::fromLocalFile(path);
                        // A repeated fetch writes to the same path, so the URL stays equal and no
                        // change is signalled.
                        if (url != self->m_url) {
                            self->m_url = url;
                            emit self->attachmentUrlChanged();
                        }
                    }
                }
                if (!why.isEmpty()) {
                    emit self->errorOccurred(std::make_shared<ErrorImpl>(
                        why, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
                    emit self->fetchDataFailed(taskId);
                    emit self->fetchDataCompleted(taskId, QByteArray());
                } else {
                    emit self->fetchDataCompleted(taskId, data);
                }
                watcher->finish();
            },
            taskId);
    };
    // A missing source takes the same failure path as an error from a source.
    if (m_source)
        m_source(this, end);
    else
        end(QByteArray(), QStringLiteral("The attachment has no source to fetch its data from"));
    return watcher;
}

} // namespace QGVImpl
