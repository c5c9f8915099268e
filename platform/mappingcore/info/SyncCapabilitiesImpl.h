/*
 * Holds what a feature service allows of synchronisation as plain flags that can be read from
 * JSON, changed through setters and written back. The setters touch only their own flag;
 * toJsonObject combines the flags with the unknown members kept from reading, so a change shows in
 * the next JSON that is written. No setter emits a signal or takes a lock.
 */
#pragma once

#include "ObjectImpl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// What a feature service allows of synchronisation. JSON: an object of booleans named after the getters
// (false when missing); other members are kept.
class SyncCapabilitiesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Public because fromJsonObject builds the object with std::make_shared. An object made this
    // way has every flag false and no unknown members.
    SyncCapabilitiesImpl();
    ~SyncCapabilitiesImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<SyncCapabilitiesImpl> fromJson(const QString &json);
    // Reads from a copy and leaves the argument unchanged.
    static std::shared_ptr<SyncCapabilitiesImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    // Returned by value, so editing the result does not change what toJson writes.
    QJsonObject unknownJson() const { return m_unknownJson; }

    bool supportsAsync() const { return m_supportsAsync; }
    void setSupportsAsync(bool value) { m_supportsAsync = value; }
    bool supportsRegisteringExistingData() const { return m_supportsRegisteringExistingData; }
    void setSupportsRegisteringExistingData(bool value) { m_supportsRegisteringExistingData = value; }
    bool supportsRollbackOnFailure() const { return m_supportsRollbackOnFailure; }
    void setSupportsRollbackOnFailure(bool value) { m_supportsRollbackOnFailure = value; }
    bool supportsSyncDirectionControl() const { return m_supportsSyncDirectionControl; }
    void setSupportsSyncDirectionControl(bool value) { m_supportsSyncDirectionControl = value; }
    bool supportsSyncModelGeodatabase() const { return m_supportsSyncModelGeodatabase; }
    void setSupportsSyncModelGeodatabase(bool value) { m_supportsSyncModelGeodatabase = value; }
    bool supportsSyncModelLayer() const { return m_supportsSyncModelLayer; }
    void setSupportsSyncModelLayer(bool value) { m_supportsSyncModelLayer = value; }
    bool supportsSyncModelNone() const { return m_supportsSyncModelNone; }
    void setSupportsSyncModelNone(bool value) { m_supportsSyncModelNone = value; }
    bool supportsAttachmentsSyncDirection() const { return m_supportsAttachmentsSyncDirection; }
    void setSupportsAttachmentsSyncDirection(bool value) { m_supportsAttachmentsSyncDirection = value; }

private:
    bool m_supportsAsync = false;
    bool m_supportsRegisteringExistingData = false;
    bool m_supportsRollbackOnFailure = false;
    bool m_supportsSyncDirectionControl = false;
    bool m_supportsSyncModelGeodatabase = false;
    bool m_supportsSyncModelLayer = false;
    bool m_supportsSyncModelNone = false;
    bool m_supportsAttachmentsSyncDirection = false;
    // Filled by fromJsonObject alone; there is no setter for it.
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

// Lets the shared pointer travel in a QVariant. The macro has to stand outside the namespace, with
// the type name fully qualified.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SyncCapabilitiesImpl>)
