#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class ErrorImpl;
class PopupAttachmentImpl;
class TerrikFeatureImpl;

// The attachments of one Terrik feature as a popup edits them: the fetched ones, the ones the edit added
// and the ones it deleted, applied to the feature's table as one edit or reverted.
//
// attachments() lists the fetched ones (Original, or Deleted while the edit removes them) and then the
// added ones; filterAttachments() leaves the deleted ones out, as a view shows them. addAttachment reads
// the file (a path, a file URL or a qrc resource) at once so that the edit does not depend on it later.
// applyChanges writes the edit through the table and fetches the list again; whatever the table refused
// (a service may take some of the edit and not the rest) stays in the edit. Every completion is queued.
class PopupAttachmentManagerImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit PopupAttachmentManagerImpl(const std::shared_ptr<TerrikFeatureImpl> &feature);
    ~PopupAttachmentManagerImpl() override;

    std::shared_ptr<TerrikFeatureImpl> feature() const { return m_feature; }
    QList<std::shared_ptr<PopupAttachmentImpl>> attachments() const;
    QList<std::shared_ptr<PopupAttachmentImpl>> filterAttachments() const;
    bool hasEdits() const;

    QUuid addAttachment(const QUrl &fileOrResourcePath, const QString &contentType, const QString &name);
    void deleteAttachment(const std::shared_ptr<PopupAttachmentImpl> &attachment);
    QUuid fetchAttachments();
    QUuid applyChanges();
    void revertChanges();

signals:
    void addAttachmentCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::PopupAttachmentImpl> &attachment);
    void fetchAttachmentsCompleted(
        const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::PopupAttachmentImpl>> &attachments);
    void revertCompleted();
    void applyChangesCompleted(const QUuid &taskId, const std::shared_ptr<QGVImpl::ErrorImpl> &error);

private:
    // Fetches the feature's list again and calls done (with an error text, empty on success) when it ends.
    void refetch(const std::function<void(const QString &error)> &done);
    void takeFetched();

    std::shared_ptr<TerrikFeatureImpl> m_feature;
    QList<std::shared_ptr<PopupAttachmentImpl>> m_fetched;
    QList<std::shared_ptr<PopupAttachmentImpl>> m_added;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(QList<std::shared_ptr<QGVImpl::PopupAttachmentImpl>>)
