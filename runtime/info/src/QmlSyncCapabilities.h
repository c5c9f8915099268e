/*
 * Declares the QML view of the synchronisation flags of a feature service. Each flag is a CONSTANT
 * bool property whose getter asks the shared impl, and no flag is derived from another here. A new
 * flag needs three edits: the property, its getter declared below and the forwarding body in the
 * .cpp.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
// The name alone serves the shared_ptr member and the accessors' signatures; code that calls into
// the impl has to include its header.
class SyncCapabilitiesImpl;
} // namespace QGVImpl

// What a feature service allows of synchronisation ("SyncCapabilities"), read-only.
class QmlSyncCapabilities : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool supportsAsync READ supportsAsync CONSTANT)
    Q_PROPERTY(bool supportsRegisteringExistingData READ supportsRegisteringExistingData CONSTANT)
    Q_PROPERTY(bool supportsRollbackOnFailure READ supportsRollbackOnFailure CONSTANT)
    Q_PROPERTY(bool supportsSyncDirectionControl READ supportsSyncDirectionControl CONSTANT)
    Q_PROPERTY(bool supportsSyncModelGeodatabase READ supportsSyncModelGeodatabase CONSTANT)
    Q_PROPERTY(bool supportsSyncModelLayer READ supportsSyncModelLayer CONSTANT)
    Q_PROPERTY(bool supportsSyncModelNone READ supportsSyncModelNone CONSTANT)
    Q_PROPERTY(bool supportsAttachmentsSyncDirection READ supportsAttachmentsSyncDirection CONSTANT)

public:
    QmlSyncCapabilities(const std::shared_ptr<QGVImpl::SyncCapabilitiesImpl> &impl, QObject *parent);
    ~QmlSyncCapabilities() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // A borrowed pointer: do not delete it or keep it beyond the life of the impl; the SP form
    // below extends that life.
    QGVImpl::SyncCapabilitiesImpl *rtSyncCapabilitiesImpl() { return m_impl.get(); }
    const QGVImpl::SyncCapabilitiesImpl *rtSyncCapabilitiesImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SyncCapabilitiesImpl> rtSyncCapabilitiesImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::SyncCapabilitiesImpl> rtSyncCapabilitiesImplSP() const { return m_impl; }

    bool supportsAsync() const;
    bool supportsRegisteringExistingData() const;
    bool supportsRollbackOnFailure() const;
    bool supportsSyncDirectionControl() const;
    bool supportsSyncModelGeodatabase() const;
    bool supportsSyncModelLayer() const;
    bool supportsSyncModelNone() const;
    bool supportsAttachmentsSyncDirection() const;

private:
    std::shared_ptr<QGVImpl::SyncCapabilitiesImpl> m_impl;
};
