/*
 * Exposes a shared AttachmentImpl to QML as read-only properties plus one operation, fetchData.
 * The wrapper co-owns the implementation through m_attachment, while the state of the fetch sits
 * in m_fetch, which fetchDataStatus reads directly. Three notify signals cover the URL, the
 * fetched flag and the status; the remaining properties are CONSTANT, so bindings do not re-read
 * them.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlGuardedTask.h"
#include "QmlObject.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class AttachmentImpl;
} // namespace QGVImpl

// One attachment of a Terrik feature ("Attachment"). Its fetch status is the wrapper's own: each wrapper
// of one attachment starts at Ready.
class QmlAttachment : public QmlObject, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QString attachmentId READ attachmentId CONSTANT REVISION 1)
    Q_PROPERTY(double attachmentIdAsInt READ attachmentIdAsInt CONSTANT REVISION 3)
    // Reading it starts a fetch when there is no URL yet and none runs.
    Q_PROPERTY(QUrl attachmentUrl READ attachmentUrl NOTIFY attachmentUrlChanged)
    Q_PROPERTY(QString contentType READ contentType CONSTANT)
    Q_PROPERTY(bool dataFetched READ dataFetched NOTIFY dataFetchedChanged)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString size READ size CONSTANT)
    Q_PROPERTY(double sizeAsInt READ sizeAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QmlEnums::TaskStatus fetchDataStatus READ fetchDataStatus NOTIFY fetchDataStatusChanged)

public:
    QmlAttachment(const std::shared_ptr<QGVImpl::AttachmentImpl> &attachment, QObject *parent);
    ~QmlAttachment() override;

    // Defined in the source file because the conversion to ObjectImpl needs the full
    // AttachmentImpl type, which is merely forward declared here.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    QObject *qobject() override { return this; }
    // A borrowed pointer, valid while some shared owner lives; code that outlasts this wrapper
    // should take rtAttachmentImplSP instead.
    const QGVImpl::AttachmentImpl *rtAttachmentImpl() const { return m_attachment.get(); }
    QGVImpl::AttachmentImpl *rtAttachmentImpl() { return m_attachment.get(); }
    std::shared_ptr<QGVImpl::AttachmentImpl> rtAttachmentImplSP() const { return m_attachment; }

    QString attachmentId() const;
    double attachmentIdAsInt();
    QUrl attachmentUrl();
    QString contentType() const;
    bool dataFetched() const;
    QString name() const;
    QString size() const;
    double sizeAsInt();
    QmlEnums::TaskStatus fetchDataStatus() const { return m_fetch.status; }

    Q_INVOKABLE QString fetchData();

signals:
    void attachmentUrlChanged();
    void dataFetchedChanged();
    void fetchDataStatusChanged();

private:
    std::shared_ptr<QGVImpl::AttachmentImpl> m_attachment;
    // Part of the wrapper and not of the shared implementation, so two wrappers can show different
    // statuses.
    QmlGuardedTask m_fetch;
};
