/*
 * Declares a QML object that forwards attachment edits to a shared core object and caches what it
 * reads back. The usual order is initFeature, fetchAttachments, some edits, then applyChanges or
 * revertChanges. Outcomes arrive as signals, and list reads go through copies guarded by stale
 * flags.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class ErrorImpl;
class PopupAttachmentImpl;
class PopupAttachmentManagerImpl;
class TerrikFeatureImpl;
} // namespace QGVImpl

class QmlError;
class QmlPopupAttachment;
class QmlPopupAttachmentListModel;
class QmlTerrikFeature;

// The attachments of one feature, fetched, edited and applied as a unit ("PopupAttachmentManager"). Made
// by QML it has no implementation object until initFeature is accepted; the popup manager hands out one
// over its feature. At most one wrapper per implementation object.
class QmlPopupAttachmentManager : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QmlPopupAttachmentListModel *attachmentsModel READ attachmentsModel NOTIFY
            attachmentsModelChanged REVISION 1)
    Q_PROPERTY(QmlTerrikFeature *initFeature READ initFeature WRITE setInitFeature NOTIFY initFeatureChanged)
    Q_PROPERTY(QQmlListProperty<QmlPopupAttachment> attachments READ attachments NOTIFY attachmentsChanged)
    Q_PROPERTY(QQmlListProperty<QmlPopupAttachment> filterAttachments READ filterAttachments NOTIFY
            filterAttachmentsChanged)
    Q_PROPERTY(QmlError *applyChangesError READ applyChangesError NOTIFY applyChangesErrorChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchAttachmentsStatus READ fetchAttachmentsStatus NOTIFY
            fetchAttachmentsStatusChanged)

public:
    Q_INVOKABLE explicit QmlPopupAttachmentManager(QObject *parent = nullptr);
    // Adopts an existing implementation and registers itself as its outer object; initFeature is
    // then refused as already set.
    QmlPopupAttachmentManager(
        const std::shared_ptr<QGVImpl::PopupAttachmentManagerImpl> &impl, QObject *parent);
    ~QmlPopupAttachmentManager() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Null until there is an implementation. The pointer is borrowed; use the shared pointer
    // variant to keep the object alive.
    QGVImpl::PopupAttachmentManagerImpl *rtPopupAttachmentManagerImpl() { return m_impl.get(); }
    const QGVImpl::PopupAttachmentManagerImpl *rtPopupAttachmentManagerImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PopupAttachmentManagerImpl> rtPopupAttachmentManagerImplSP() const
    {
        return m_impl;
    }

    // Null until there is an implementation; afterwards one model, a QObject child of this
    // manager, for all reads.
    QmlPopupAttachmentListModel *attachmentsModel();
    QmlTerrikFeature *initFeature() const;
    // Null is ignored, and a second feature is refused with an error while the first stays.
    void setInitFeature(QmlTerrikFeature *feature);
    QQmlListProperty<QmlPopupAttachment> attachments();
    QQmlListProperty<QmlPopupAttachment> filterAttachments();
    QmlError *applyChangesError() const;
    QmlEnums::TaskStatus fetchAttachmentsStatus() const { return m_fetchStatus; }

    Q_INVOKABLE void addAttachment(
        const QUrl &fileOrResourcePath, const QString &contentType, const QString &name);
    Q_INVOKABLE void deleteAttachment(QmlPopupAttachment *popupAttachment);
    Q_INVOKABLE void fetchAttachments();
    Q_INVOKABLE void applyChanges();
    Q_INVOKABLE void revertChanges();

signals:
    // Emitted when setInitFeature creates the implementation, which is when attachmentsModel stops
    // being null.
    Q_REVISION(1) void attachmentsModelChanged();
    void initFeatureChanged();
    void attachmentsChanged();
    void filterAttachmentsChanged();
    // Emitted just before applyChangesCompleted, and only when the apply ended with an error.
    void applyChangesErrorChanged();
    void applyChangesCompleted();
    void fetchAttachmentsStatusChanged();

private:
    void connectImpl();
    // True means the call was refused and the error set.
    bool refuseUninitialized(const char *function);
    void markStale();

    std::shared_ptr<QGVImpl::PopupAttachmentManagerImpl> m_impl;
    // Null until first read; deleted through its QObject parent, this manager.
    QmlPopupAttachmentListModel *m_model = nullptr;
    QmlEnums::TaskStatus m_fetchStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // Each list has its own flag, as reading one copy refreshes that copy alone.
    bool m_attachmentsStale = false;
    bool m_filterStale = false;
    // QML list properties point straight at these two lists, so they must live as long as the
    // manager.
    QList<std::shared_ptr<QGVImpl::PopupAttachmentImpl>> m_attachments;
    QList<std::shared_ptr<QGVImpl::PopupAttachmentImpl>> m_filtered;
    std::shared_ptr<QGVImpl::TerrikFeatureImpl> m_initFeature;
    // Outcome of the last finished apply; null before the first one or when it brought no error.
    std::shared_ptr<QGVImpl::ErrorImpl> m_applyError;
};
