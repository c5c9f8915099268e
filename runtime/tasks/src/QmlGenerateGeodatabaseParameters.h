/*
 * Declares the QML face of the parameters for generating a geodatabase. The wrapper shares
 * ownership of one core object, and its properties read from and write to that object, so several
 * wrappers over the same core see the same values. Signals come from the wrapper whose setter ran
 * or whose extent watch fired. The default property collects child objects, so a geometry or
 * spatial reference can be declared inline.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class GenerateGeodatabaseParametersImpl;
class GenerateLayerOptionImpl;
} // namespace QGVImpl

class QmlGenerateLayerOption;
class QmlGeometry;
class QmlSpatialReference;

// What the generation of a geodatabase takes ("GenerateGeodatabaseParameters"); a live view of its core
// parameters, which a job made from them shares.
class QmlGenerateGeodatabaseParameters : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlEnums::AttachmentSyncDirection attachmentSyncDirection READ attachmentSyncDirection WRITE
            setAttachmentSyncDirection NOTIFY attachmentSyncDirectionChanged)
    Q_PROPERTY(QmlGeometry *extent READ extent WRITE setExtent NOTIFY extentChanged)
    Q_PROPERTY(
        QQmlListProperty<QmlGenerateLayerOption> layerOptions READ layerOptions NOTIFY layerOptionsChanged)
    Q_PROPERTY(QmlSpatialReference *outSpatialReference READ outSpatialReference WRITE setOutSpatialReference
            NOTIFY outSpatialReferenceChanged)
    Q_PROPERTY(bool returnAttachments READ returnAttachments WRITE setReturnAttachments NOTIFY
            returnAttachmentsChanged)
    Q_PROPERTY(QmlEnums::SyncModel syncModel READ syncModel WRITE setSyncModel NOTIFY syncModelChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ parametersObjects)

public:
    Q_INVOKABLE explicit QmlGenerateGeodatabaseParameters(QObject *parent = nullptr);
    // Wraps an existing core object, or a new one if impl is null.
    QmlGenerateGeodatabaseParameters(
        const std::shared_ptr<QGVImpl::GenerateGeodatabaseParametersImpl> &impl, QObject *parent);
    ~QmlGenerateGeodatabaseParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointer is borrowed and lives only as long as some owner of the core; use the shared
    // form below to keep it.
    QGVImpl::GenerateGeodatabaseParametersImpl *rtGenerateGeodatabaseParametersImpl() const
    {
        return m_impl.get();
    }
    std::shared_ptr<QGVImpl::GenerateGeodatabaseParametersImpl> rtGenerateGeodatabaseParametersImplSP() const
    {
        return m_impl;
    }

    QmlEnums::AttachmentSyncDirection attachmentSyncDirection() const;
    void setAttachmentSyncDirection(QmlEnums::AttachmentSyncDirection direction);
    // Goes through the geometry factory on each call, so don't count on getting back the wrapper
    // that was assigned.
    QmlGeometry *extent() const;
    // Follows later changes of the geometry assigned last; no comparison with the current extent.
    void setExtent(QmlGeometry *extent);
    // Not const, because it may fill m_layerOptions. The returned property points into this object
    // and must not outlive it.
    QQmlListProperty<QmlGenerateLayerOption> layerOptions();
    QmlSpatialReference *outSpatialReference() const;
    // Takes the core reference at the time of the call; unlike the extent, no watch is set up for
    // later changes.
    void setOutSpatialReference(QmlSpatialReference *spatialReference);
    bool returnAttachments() const;
    void setReturnAttachments(bool returnAttachments);
    QmlEnums::SyncModel syncModel() const;
    void setSyncModel(QmlEnums::SyncModel syncModel);
    // Read by the "objects" property, which has no change signal.
    QQmlListProperty<QObject> parametersObjects();

signals:
    void attachmentSyncDirectionChanged();
    void extentChanged();
    void layerOptionsChanged();
    void outSpatialReferenceChanged();
    void returnAttachmentsChanged();
    void syncModelChanged();

private:
    // Static because QQmlListProperty takes plain function pointers; the owner is recovered from
    // list->object.
    static void appendLayerOption(
        QQmlListProperty<QmlGenerateLayerOption> *list, QmlGenerateLayerOption *option);
    static void clearLayerOptions(QQmlListProperty<QmlGenerateLayerOption> *list);
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);

    // Never null after construction.
    std::shared_ptr<QGVImpl::GenerateGeodatabaseParametersImpl> m_impl;
    // Local copy that QML lists point at. Whoever changes it must also write it to the core and
    // emit layerOptionsChanged.
    QList<std::shared_ptr<QGVImpl::GenerateLayerOptionImpl>> m_layerOptions;
};
