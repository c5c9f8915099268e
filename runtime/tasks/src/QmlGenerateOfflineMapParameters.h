/*
 * Declares the QML object that holds the settings for generating an offline map. The properties
 * are views of one shared core object, so code that takes that object works with the values set
 * from QML. Geometry and item info can be assigned as properties or written as plain children,
 * since the default property is the object list. Some properties carry a revision, which ties them
 * to later versions of the QML import.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
// A forward declaration is enough here, as the header uses the core class only through pointers.
class GenerateOfflineMapParametersImpl;
} // namespace QGVImpl

class QmlGeometry;
class QmlOfflineMapItemInfo;

// The settings of taking a map offline on demand ("GenerateOfflineMapParameters").
class QmlGenerateOfflineMapParameters : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(
        QmlGeometry *areaOfInterest READ areaOfInterest WRITE setAreaOfInterest NOTIFY areaOfInterestChanged)
    Q_PROPERTY(QmlEnums::AttachmentSyncDirection attachmentSyncDirection READ attachmentSyncDirection WRITE
            setAttachmentSyncDirection NOTIFY attachmentSyncDirectionChanged)
    Q_PROPERTY(bool includeBasemap READ includeBasemap WRITE setIncludeBasemap NOTIFY includeBasemapChanged)
    Q_PROPERTY(bool definitionExpressionFilterEnabled READ definitionExpressionFilterEnabled WRITE
            setDefinitionExpressionFilterEnabled NOTIFY definitionExpressionFilterEnabledChanged REVISION 3)
    Q_PROPERTY(bool continueOnErrors READ continueOnErrors WRITE setContinueOnErrors NOTIFY
            continueOnErrorsChanged REVISION 4)
    Q_PROPERTY(QmlOfflineMapItemInfo *itemInfo READ itemInfo WRITE setItemInfo NOTIFY itemInfoChanged)
    Q_PROPERTY(double minScale READ minScale WRITE setMinScale NOTIFY minScaleChanged)
    Q_PROPERTY(double maxScale READ maxScale WRITE setMaxScale NOTIFY maxScaleChanged)
    Q_PROPERTY(
        QmlEnums::ReturnLayerAttachmentOption returnLayerAttachmentOption READ returnLayerAttachmentOption
            WRITE setReturnLayerAttachmentOption NOTIFY returnLayerAttachmentOptionChanged)
    Q_PROPERTY(bool returnSchemaOnlyForEditableLayers READ returnSchemaOnlyForEditableLayers WRITE
            setReturnSchemaOnlyForEditableLayers NOTIFY returnSchemaOnlyForEditableLayersChanged)
    Q_PROPERTY(QmlEnums::DestinationTableRowFilter destinationTableRowFilter READ destinationTableRowFilter
            WRITE setDestinationTableRowFilter NOTIFY destinationTableRowFilterChanged REVISION 4)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ parameterObjects)

public:
    // Lets QML create the object; it delegates to the constructor below with new core parameters.
    Q_INVOKABLE explicit QmlGenerateOfflineMapParameters(QObject *parent = nullptr);
    // Wraps existing core parameters, so changes made here are seen by every other holder of the
    // same object.
    QmlGenerateOfflineMapParameters(
        const std::shared_ptr<QGVImpl::GenerateOfflineMapParametersImpl> &impl, QObject *parent);
    ~QmlGenerateOfflineMapParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::GenerateOfflineMapParametersImpl *rtGenerateOfflineMapParametersImpl() const
    {
        return m_impl.get();
    }
    // For callers that must keep the settings beyond the life of this wrapper; the raw pointer
    // above does not extend their life.
    std::shared_ptr<QGVImpl::GenerateOfflineMapParametersImpl> rtGenerateOfflineMapParametersImplSP() const
    {
        return m_impl;
    }

    QmlGeometry *areaOfInterest() const;
    // Follows later changes of the geometry assigned last; no comparison with the current area.
    void setAreaOfInterest(QmlGeometry *areaOfInterest);
    QmlEnums::AttachmentSyncDirection attachmentSyncDirection() const;
    // Like the other enum and bool setters, returns without a signal when the core already has
    // this value.
    void setAttachmentSyncDirection(QmlEnums::AttachmentSyncDirection direction);
    bool includeBasemap() const;
    void setIncludeBasemap(bool include);
    bool definitionExpressionFilterEnabled() const;
    // An unchanged value causes no signal, so a two-way binding settles instead of looping.
    void setDefinitionExpressionFilterEnabled(bool enabled);
    bool continueOnErrors() const;
    void setContinueOnErrors(bool continueOnErrors);
    // Built from the core's current info, not from a remembered QML object.
    QmlOfflineMapItemInfo *itemInfo() const;
    // Stored and announced on every call.
    void setItemInfo(QmlOfflineMapItemInfo *itemInfo);
    double minScale() const;
    // Compares with exact equality and does not check the range or the order relative to maxScale.
    void setMinScale(double scale);
    double maxScale() const;
    void setMaxScale(double scale);
    QmlEnums::ReturnLayerAttachmentOption returnLayerAttachmentOption() const;
    void setReturnLayerAttachmentOption(QmlEnums::ReturnLayerAttachmentOption option);
    bool returnSchemaOnlyForEditableLayers() const;
    void setReturnSchemaOnlyForEditableLayers(bool schemaOnly);
    QmlEnums::DestinationTableRowFilter destinationTableRowFilter() const;
    void setDestinationTableRowFilter(QmlEnums::DestinationTableRowFilter filter);

    // Backs the default property, so children written inside the QML element arrive at
    // appendParameterObject.
    QQmlListProperty<QObject> parameterObjects();

signals:
    // Emitted on each assignment and also when the assigned geometry later changes.
    void areaOfInterestChanged();
    void attachmentSyncDirectionChanged();
    void includeBasemapChanged();
    // The signal's revision must match the REVISION of its property. Otherwise an import could
    // offer the property without its change signal, or the reverse.
    Q_REVISION(3) void definitionExpressionFilterEnabledChanged();
    Q_REVISION(4) void continueOnErrorsChanged();
    void itemInfoChanged();
    void minScaleChanged();
    void maxScaleChanged();
    void returnLayerAttachmentOptionChanged();
    void returnSchemaOnlyForEditableLayersChanged();
    // Revision 4 like its property, so imports below that revision see neither.
    Q_REVISION(4) void destinationTableRowFilterChanged();

private:
    // Static because QQmlListProperty takes plain function pointers; the instance is recovered
    // from the list.
    static void appendParameterObject(QQmlListProperty<QObject> *list, QObject *child);

    // Not null after construction, which is why the accessors use it without a test.
    std::shared_ptr<QGVImpl::GenerateOfflineMapParametersImpl> m_impl;
};
