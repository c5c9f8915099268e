/*
 * Shows a shared AttachmentImpl to QML and follows the fetching of its data. Property reads go to
 * the implementation and fall back to empty, zero or false without one. fetchData() starts a task
 * held in m_fetch, and the implementation's signals, matched by task id, end it.
 */
#include "QmlAttachment.h"

#include "AttachmentImpl.h"
#include "TaskWatcherImpl.h"

QmlAttachment::QmlAttachment(const std::shared_ptr<QGVImpl::AttachmentImpl> &attachment, QObject *parent)
    : QmlObject(parent)
    , m_attachment(attachment)
{
    // Without an attachment there is nothing to connect to, and the getters below do their own
    // null checks.
    if (!m_attachment)
        return;
    using Impl = QGVImpl::AttachmentImpl;
    connect(m_attachment.get(), &Impl::fetchDataFailed, this,
        [this](const QUuid &taskId) { m_fetch.markFailed(taskId); });
    connect(
        m_attachment.get(), &Impl::fetchDataCompleted, this, [this](const QUuid &taskId, const QByteArray &) {
            // Only this wrapper's running fetch ends here; another wrapper's, or a cancelled one, does not.
            if (!m_fetch.complete(taskId))
                return;
            emit dataFetchedChanged();
            emit fetchDataStatusChanged();
        });
    connect(m_attachment.get(), &Impl::attachmentUrlChanged, this, &QmlAttachment::attachmentUrlChanged);
    QmlObject::connectSignals();
}

QmlAttachment::~QmlAttachment() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlAttachment::rtObjectImplSP() const
{
    return m_attachment;
}

bool QmlAttachment::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

QString QmlAttachment::attachmentId() const
{
    return QString::number(m_attachment ? m_attachment->attachmentId() : 0);
}

double QmlAttachment::attachmentIdAsInt()
{
    // Large ids may not fit a double exactly; attachmentId() gives the exact digits as text.
    return qmlDoubleView(this, "attachmentIdAsInt", m_attachment ? m_attachment->attachmentId() : qint64(0));
}

QUrl QmlAttachment::attachmentUrl()
{
    if (!m_attachment)
        return QUrl();
    // Reading an empty URL starts the fetch as a side effect, unless one is already running. The
    // value returned may still be empty; attachmentUrlChanged then makes bindings read again.
    if (m_attachment->attachmentUrl().isEmpty()
        && m_fetch.status != QmlEnums::TaskStatus::TaskStatusInProgress)
        fetchData();
    return m_attachment->attachmentUrl();
}

QString QmlAttachment::contentType() const
{
    return m_attachment ? m_attachment->contentType() : QString();
}

bool QmlAttachment::dataFetched() const
{
    return m_attachment && m_attachment->dataFetched();
}

QString QmlAttachment::name() const
{
    return m_attachment ? m_attachment->name() : QString();
}

QString QmlAttachment::size() const
{
    return QString::number(m_attachment ? m_attachment->size() : 0);
}

double QmlAttachment::sizeAsInt()
{
    return qmlDoubleView(this, "sizeAsInt", m_attachment ? m_attachment->size() : qint64(0));
}

QString QmlAttachment::fetchData()
{
    return m_fetch.start(
        this, this, "QString QmlAttachment::fetchData()",
        QmlCancelable::operationInProgressText(QStringLiteral("fetchData")),
        [this]() { return m_attachment ? m_attachment->fetchData() : nullptr; },
        [this]() { emit fetchDataStatusChanged(); });
}
