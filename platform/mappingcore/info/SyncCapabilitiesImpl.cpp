/*
 * Converts the synchronisation flags of a feature service between JSON and an object. Reading
 * moves eight booleans out of a copy of the source and keeps the rest as m_unknownJson; writing
 * lays the current flags over that rest. A flag added to one direction has to be added to the
 * other, or it is lost or goes out with a stale value.
 */
#include "SyncCapabilitiesImpl.h"

#include "DescriptionJson.h"

namespace QGVImpl {

SyncCapabilitiesImpl::SyncCapabilitiesImpl() = default;

SyncCapabilitiesImpl::~SyncCapabilitiesImpl() = default;

std::shared_ptr<SyncCapabilitiesImpl> SyncCapabilitiesImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<SyncCapabilitiesImpl>(json);
}

// Does not return null: an empty object gives an info with every flag false.
std::shared_ptr<SyncCapabilitiesImpl> SyncCapabilitiesImpl::fromJsonObject(const QJsonObject &source)
{
    // The takes below shrink this copy; the caller's object stays as it was.
    QJsonObject object = source;
    auto info = std::make_shared<SyncCapabilitiesImpl>();
    info->m_supportsAsync = DescriptionJson::takeBool(object, QStringLiteral("supportsAsync"));
    info->m_supportsRegisteringExistingData
        = DescriptionJson::takeBool(object, QStringLiteral("supportsRegisteringExistingData"));
    info->m_supportsRollbackOnFailure
        = DescriptionJson::takeBool(object, QStringLiteral("supportsRollbackOnFailure"));
    info->m_supportsSyncDirectionControl
        = DescriptionJson::takeBool(object, QStringLiteral("supportsSyncDirectionControl"));
    info->m_supportsSyncModelGeodatabase
        = DescriptionJson::takeBool(object, QStringLiteral("supportsSyncModelGeodatabase"));
    info->m_supportsSyncModelLayer
        = DescriptionJson::takeBool(object, QStringLiteral("supportsSyncModelLayer"));
    info->m_supportsSyncModelNone
        = DescriptionJson::takeBool(object, QStringLiteral("supportsSyncModelNone"));
    info->m_supportsAttachmentsSyncDirection
        = DescriptionJson::takeBool(object, QStringLiteral("supportsAttachmentsSyncDirection"));
    // Only what no take above has claimed is left by now, so this must stay last.
    info->m_unknownJson = object;
    return info;
}

QString SyncCapabilitiesImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject SyncCapabilitiesImpl::toJsonObject() const
{
    QJsonObject object = m_unknownJson;
    // All eight flags are written, even those the source lacked: {"supportsAsync": true, "x": 1}
    // comes back with x, supportsAsync true and seven flags false.
    object.insert(QStringLiteral("supportsAsync"), m_supportsAsync);
    object.insert(QStringLiteral("supportsRegisteringExistingData"), m_supportsRegisteringExistingData);
    object.insert(QStringLiteral("supportsRollbackOnFailure"), m_supportsRollbackOnFailure);
    object.insert(QStringLiteral("supportsSyncDirectionControl"), m_supportsSyncDirectionControl);
    object.insert(QStringLiteral("supportsSyncModelGeodatabase"), m_supportsSyncModelGeodatabase);
    object.insert(QStringLiteral("supportsSyncModelLayer"), m_supportsSyncModelLayer);
    object.insert(QStringLiteral("supportsSyncModelNone"), m_supportsSyncModelNone);
    object.insert(QStringLiteral("supportsAttachmentsSyncDirection"), m_supportsAttachmentsSyncDirection);
    return object;
}

} // namespace QGVImpl
