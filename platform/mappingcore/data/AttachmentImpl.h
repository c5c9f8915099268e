#pragma once

#include "ObjectImpl.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>

namespace QGVImpl {

class TaskWatcherImpl;

// One attachment of a Terrik feature: its id, name, content type and size, and its bytes once fetched.
// fetchData() asks the attachment's source (the table: its service or its store) for the bytes and writes
// them to a file of the process's own temporary folder, whose file URL attachmentUrl() then gives. A failed
// fetch emits errorOccurred and fetchDataFailed, then fetchDataCompleted with no bytes; every started fetch
// ends with fetchDataCompleted (or its cancellation).
class AttachmentImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Hands the bytes (or an error text) to answer, once, later, on the attachment's thread.
    using Answer = std::function<void(const QByteArray &data, const QString &error)>;
    using Source = std::function<void(QObject *context, Answer answer)>;

    AttachmentImpl(
        qint64 attachmentId, const QString &name, const QString &contentType, qint64 size, Source source);
    ~AttachmentImpl() override;

    qint64 attachmentId() const { return m_attachmentId; }
    QString name() const { return m_name; }
    QString contentType() const { return m_contentType; }
    qint64 size() const { return m_size; }
    QUrl attachmentUrl() const { return m_url; }
    bool dataFetched() const { return m_fetched; }

    std::shared_ptr<TaskWatcherImpl> fetchData();

    // The folder the fetched bytes go to, made once per process and removed at its end.
    static QString temporaryFolder();

signals:
    void fetchDataCompleted(const QUuid &taskId, const QByteArray &data);
    // Emitted just before the completion of a fetch that failed.
    void fetchDataFailed(const QUuid &taskId);
    void attachmentUrlChanged();

private:
    qint64 m_attachmentId;
    QString m_name;
    QString m_contentType;
    qint64 m_size;
    Source m_source;
    QUrl m_url;
    bool m_fetched = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::AttachmentImpl>)
