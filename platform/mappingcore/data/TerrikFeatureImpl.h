#pragma once

#include "FeatureImpl.h"

#include <QList>
#include <QUuid>

#include <functional>

class QFile;

#include <memory>

namespace QGVImpl {

class AttachmentImpl;
class AttachmentListImpl;
class ErrorImpl;
class RelationshipInfoImpl;
class TaskWatcherImpl;
class TerrikFeatureTableImpl;

// A feature of a Terrik feature table (a service's or a geodatabase's). A feature read with all its table's
// fields is Loaded; one read with fewer (a query for ids only) is NotLoaded until load() reads the rest
// through its table. Attachments and relations go through the table as well, which knows where the data is.
class TerrikFeatureImpl : public FeatureImpl, public std::enable_shared_from_this<TerrikFeatureImpl>
{
    Q_OBJECT

public:
    TerrikFeatureImpl(const std::shared_ptr<TerrikFeatureTableImpl> &table,
        const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry);
    ~TerrikFeatureImpl() override;

    Qelvo::TerrikRuntime::FeatureObjectType featureObjectType() const override;
    std::shared_ptr<TerrikFeatureTableImpl> terrikTable() const;

    Qelvo::TerrikRuntime::LoadStatus loadStatus() const { return m_loadStatus; }
    std::shared_ptr<ErrorImpl> loadError() const { return m_loadError; }
    void load();
    void cancelLoad();
    void retryLoad();
    // Set by the table as it reads the feature: with every field, or only some.
    void setWhole(bool whole);

    bool canEditAttachments() const;
    bool canUpdateGeometry() const;
    // Takes the id its table gave the feature since (a service's id for a local add); true when it changed.
    bool refreshObjectId();
    void relateFeature(const std::shared_ptr<TerrikFeatureImpl> &feature,
        const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo = nullptr);
    void unrelateFeature(const std::shared_ptr<TerrikFeatureImpl> &feature);

    // Reads the list of attachments again; fetchAttachmentsCompleted follows.
    std::shared_ptr<TaskWatcherImpl> fetchAttachments();
    int attachmentCount() const;
    // Null out of range.
    std::shared_ptr<AttachmentImpl> attachment(int index) const;
    // The list the last fetch filled; empty before one.
    std::shared_ptr<AttachmentListImpl> attachmentList() const { return m_attachments; }

    // Answers an attachment's bytes, or an error text, once.
    using ReadBytes = std::function<void(const std::function<void(const QByteArray &, const QString &)> &)>;

    // Attachment edits, written through the table. Each ends with its completion signal; one that failed
    // (no file, a file that cannot be read, a table that refuses) emits errorOccurred just before it. The
    // list is not fetched again by them. An update replaces the attachment with a new one (a new id) of the
    // file's bytes, or of the attachment's own without a file.
    std::shared_ptr<TaskWatcherImpl> addAttachment(
        QFile *file, const QString &contentType, const QString &name);
    std::shared_ptr<TaskWatcherImpl> updateAttachment(const std::shared_ptr<AttachmentImpl> &attachment,
        QFile *file, const QString &contentType, const QString &name);
    std::shared_ptr<TaskWatcherImpl> deleteAttachment(const std::shared_ptr<AttachmentImpl> &attachment);
    std::shared_ptr<TaskWatcherImpl> deleteAttachments(
        const QList<std::shared_ptr<AttachmentImpl>> &attachments);

signals:
    void loadStatusChanged(Qelvo::TerrikRuntime::LoadStatus loadStatus);
    void doneLoading(const std::shared_ptr<QGVImpl::ErrorImpl> &error);
    void fetchAttachmentsCompleted(
        const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::AttachmentImpl>> &attachments);
    void addAttachmentCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::AttachmentImpl> &attachment);
    void updateAttachmentCompleted(const QUuid &taskId);
    void deleteAttachmentCompleted(const QUuid &taskId);
    void deleteAttachmentsCompleted(const QUuid &taskId);

private:
    friend class TerrikFeatureTableImpl;
    void setLoadStatus(Qelvo::TerrikRuntime::LoadStatus status);
    void endLoad(const std::shared_ptr<ErrorImpl> &error);
    // Runs one edit through the table: first the bytes are read (read answers them, or an error text), then
    // the adds and deletes are written, then complete emits the completion.
    // complete gets the new attachment of an add that took effect, else null.
    std::shared_ptr<TaskWatcherImpl> editAttachments(const QString &name, const QString &contentType,
        const ReadBytes &read, const QList<qint64> &deletes,
        const std::function<void(const QUuid &, const std::shared_ptr<AttachmentImpl> &added)> &complete);

    Qelvo::TerrikRuntime::LoadStatus m_loadStatus = Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded;
    std::shared_ptr<ErrorImpl> m_loadError;
    int m_loadAttempt = 0;
    std::shared_ptr<AttachmentListImpl> m_attachments;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TerrikFeatureImpl>)
