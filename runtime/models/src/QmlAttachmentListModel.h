#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"

#include <QAbstractListModel>
#include <QJSValue>
#include <QList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class AttachmentImpl;
class ErrorImpl;
class TerrikFeatureImpl;
} // namespace QGVImpl

class QmlAttachment;
class QmlError;

// The attachments of one Terrik feature ("AttachmentListModel"), made by the feature, and the way QML edits
// them. Rows are the list the core last fetched: every fetch resets the model from its start until the core
// delivers the list. Each edit is an operation with its own status; after it completes the list is fetched
// again (autofetchAttachments), for a feature of a service table after its edits were applied
// (autoApplyEdits).
class QmlAttachmentListModel : public QAbstractListModel, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool autofetchAttachments READ autofetchAttachments WRITE setAutofetchAttachments NOTIFY
            autofetchAttachmentsChanged)
    Q_PROPERTY(bool autoApplyEdits READ autoApplyEdits WRITE setAutoApplyEdits NOTIFY autoApplyEditsChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus addAttachmentStatus READ addAttachmentStatus NOTIFY addAttachmentStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus deleteAttachmentStatus READ deleteAttachmentStatus NOTIFY
            deleteAttachmentStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus deleteAttachmentsStatus READ deleteAttachmentsStatus NOTIFY
            deleteAttachmentsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchAttachmentsStatus READ fetchAttachmentsStatus NOTIFY
            fetchAttachmentsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus updateAttachmentStatus READ updateAttachmentStatus NOTIFY
            updateAttachmentStatusChanged)
    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        ContentTypeRole,
        DataFetchedRole,
        SizeRole,
        AttachmentUrlRole,
        AttachmentIdRole
    };

    // Starts fetching the list at once.
    QmlAttachmentListModel(const std::shared_ptr<QGVImpl::TerrikFeatureImpl> &feature, QObject *parent);
    ~QmlAttachmentListModel() override;

    int count() const { return rowCount(); }
    bool autofetchAttachments() const { return m_autofetch; }
    void setAutofetchAttachments(bool autofetch);
    bool autoApplyEdits() const { return m_autoApplyEdits; }
    void setAutoApplyEdits(bool autoApplyEdits);
    QmlEnums::TaskStatus addAttachmentStatus() const { return m_addStatus; }
    QmlEnums::TaskStatus deleteAttachmentStatus() const { return m_deleteOneStatus; }
    QmlEnums::TaskStatus deleteAttachmentsStatus() const { return m_deleteSeveralStatus; }
    QmlEnums::TaskStatus fetchAttachmentsStatus() const { return m_fetchStatus; }
    QmlEnums::TaskStatus updateAttachmentStatus() const { return m_updateStatus; }
    // A new error object on every read, owned by the script engine; null without an error.
    QmlError *error() const;
    void setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

    // Each answers the operation's task id, or the invalid one when nothing started. A file that does not
    // exist is not handed to the core, which then reports the failure.
    Q_INVOKABLE QString addAttachment(const QUrl &file, const QString &contentType, const QString &name);
    // Only an attachment of this model's list.
    Q_INVOKABLE QString deleteAttachment(QmlAttachment *attachment);
    Q_INVOKABLE QString deleteAttachmentWithIndex(int index);
    Q_INVOKABLE QString deleteAttachments(const QVariant &attachments);
    Q_INVOKABLE QString deleteAttachmentsWithIndex(int index, int count);
    Q_INVOKABLE QString deleteAttachmentsWithIndex(int index);
    // internal: the model's own refresh, which only runs while autofetchAttachments is on and answers no
    // task.
    Q_INVOKABLE QString fetchAttachments(bool internal);
    Q_INVOKABLE QString fetchAttachments();
    Q_INVOKABLE QString updateAttachment(
        QmlAttachment *attachment, const QUrl &file, const QString &contentType, const QString &name);
    Q_INVOKABLE QString updateAttachmentWithIndex(
        int index, const QUrl &file, const QString &contentType, const QString &name);
    // A new attachment wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlAttachment *get(int index) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    QObject *qobject() override { return this; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Names (257) and content types (258) only, through an update of the attachment without a status of
    // the model's; the row changes when the list is fetched again.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Deletes the attachments, without a status of the model's; the rows go when the list is fetched again.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void autofetchAttachmentsChanged();
    void autoApplyEditsChanged();
    void addAttachmentStatusChanged();
    void deleteAttachmentStatusChanged();
    void deleteAttachmentsStatusChanged();
    void fetchAttachmentsStatusChanged();
    void updateAttachmentStatusChanged();
    void errorChanged();

private:
    using Status = QmlEnums::TaskStatus;
    using Attachments = QList<std::shared_ptr<QGVImpl::AttachmentImpl>>;

    std::shared_ptr<QGVImpl::AttachmentImpl> attachmentAt(int row) const;
    bool isRange(int index, int count) const;
    // Refused while the same operation runs: logs and sets the busy text as the error.
    bool refuse(Status status, const QString &operation, const char *function);
    QString track(const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher, Status *status,
        void (QmlAttachmentListModel::*changed)());
    QString update(const std::shared_ptr<QGVImpl::AttachmentImpl> &attachment, const QUrl &file,
        const QString &contentType, const QString &name, const char *function);
    QString removeAll(const Attachments &attachments, const char *function);
    void completed(Status *status, void (QmlAttachmentListModel::*changed)());
    void fetched(const Attachments &attachments);
    void beginFetch();
    void endFetch();

    std::shared_ptr<QGVImpl::TerrikFeatureImpl> m_feature;
    QHash<int, QByteArray> m_roles;
    // The rows as the last fetch delivered them: they change only at the end of a reset.
    Attachments m_rows;
    std::shared_ptr<QGVImpl::ErrorImpl> m_error;
    bool m_autofetch = true;
    bool m_autoApplyEdits = true;
    bool m_serviceTable = false;
    bool m_resetting = false;
    Status m_addStatus = Status::TaskStatusReady;
    Status m_deleteOneStatus = Status::TaskStatusReady;
    Status m_deleteSeveralStatus = Status::TaskStatusReady;
    Status m_fetchStatus = Status::TaskStatusReady;
    Status m_updateStatus = Status::TaskStatusReady;
};
