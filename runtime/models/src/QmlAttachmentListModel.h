#pragma once

#include "AttachmentListImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

namespace QGVImpl {
class TerrikFeatureImpl;
} // namespace QGVImpl

class QmlAttachment;
class QmlError;

// The attachments of one Terrik feature ("AttachmentListModel"). Least form: made over the feature, it
// starts fetching the list at once; count, get and read-only roles. Editing attachments comes later.
class QmlAttachmentListModel : public QmlCoreListModel<QGVImpl::AttachmentListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool autofetchAttachments READ autofetchAttachments CONSTANT)
    Q_PROPERTY(bool autoApplyEdits READ autoApplyEdits CONSTANT)

public:
    enum Role { AttachmentUrlRole = Qt::UserRole + 1, ContentTypeRole, NameRole, SizeRole, AttachmentIdRole };

    QmlAttachmentListModel(const std::shared_ptr<QGVImpl::TerrikFeatureImpl> &feature, QObject *parent);
    ~QmlAttachmentListModel() override;

    bool autofetchAttachments() const { return m_autofetch; }
    bool autoApplyEdits() const { return m_autoApplyEdits; }
    // A new attachment wrapper owned by JavaScript; null out of range.
    Q_INVOKABLE QmlAttachment *get(int index) const;

signals:
    void attachmentAdded(int index);
    void attachmentRemoved(int index);

protected:
    void emitAdded(int index) override { emit attachmentAdded(index); }
    void emitRemoved(int index) override { emit attachmentRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }

private:
    std::shared_ptr<QGVImpl::TerrikFeatureImpl> m_feature;
    bool m_autofetch = true;
    bool m_autoApplyEdits = true;
    bool m_serviceTable = false;
};
