/*
 * Gives layer descriptions of different services a common set of fields, getters and JSON
 * handling. It is meant as a base class: constructor, destructor, fields and the two JSON methods
 * are protected, while outside code sees getters and the field lookup. A derived reader calls
 * readShared, takes its own members from the same object and stores the rest in m_unknownJson; a
 * derived writer starts from sharedJson and adds its own. There are no public setters, so to
 * outside code the shared part is read-only.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {

// Declarations are enough for the shared pointers below and spare users of this header the full
// classes. Code that calls into a returned object has to include that class's own header.
class DrawingInfoImpl;
class EnvelopeImpl;
class FeatureSubtypeImpl;
class FeatureTypeImpl;
class FieldImpl;
class LayerTimeInfoImpl;
class OwnershipBasedAccessControlInfoImpl;
class RelationshipInfoImpl;
class SpatialReferenceImpl;

// What a feature service's layer and a map service's sublayer describe alike, read and written the same
// way: "id" (serviceLayerId, 64-bit), "name" (serviceLayerName), "geometryType", "fields", "types",
// "subtypes", "relationships"; every other member named after its getter; "maxRecordCount" 64-bit;
// "extent" without a spatial reference takes the description's "spatialReference".
class ServiceLayerDescription
{
public:
    QUrl url() const { return m_url; }
    QString attribution() const { return m_attribution; }
    bool dataVersioned() const { return m_dataVersioned; }
    QVariant defaultSubtypeCode() const { return m_defaultSubtypeCode; }
    bool defaultVisibility() const { return m_defaultVisibility; }
    QString description() const { return m_description; }
    QString displayFieldName() const { return m_displayFieldName; }
    // May be null when the description has no such part, as may the other getters that return a
    // single pointer; test before use.
    std::shared_ptr<DrawingInfoImpl> drawingInfo() const { return m_drawingInfo; }
    double effectiveMaxScale() const { return m_effectiveMaxScale; }
    double effectiveMinScale() const { return m_effectiveMinScale; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<EnvelopeImpl> extent() const { return m_extent; }
    // The list is returned by value, so changing it leaves the description alone, but its entries
    // are the same shared objects.
    QList<std::shared_ptr<FeatureTypeImpl>> featureTypes() const { return m_featureTypes; }
    QList<std::shared_ptr<FeatureSubtypeImpl>> featureSubtypes() const { return m_featureSubtypes; }
    QList<std::shared_ptr<FieldImpl>> fields() const { return m_fields; }
    int geometryType() const { return m_geometryType; }
    bool hasAttachments() const { return m_hasAttachments; }
    bool hasM() const { return m_hasM; }
    bool hasZ() const { return m_hasZ; }
    qint64 maxRecordCount() const { return m_maxRecordCount; }
    double maxScale() const { return m_maxScale; }
    double minScale() const { return m_minScale; }
    std::shared_ptr<OwnershipBasedAccessControlInfoImpl> ownershipBasedAccessControl() const
    {
        return m_ownershipBasedAccessControl;
    }
    qint64 serviceLayerId() const { return m_serviceLayerId; }
    QString serviceLayerName() const { return m_serviceLayerName; }
    QString subtypeField() const { return m_subtypeField; }
    bool supportsAdvancedQueries() const { return m_supportsAdvancedQueries; }
    bool supportsStatistics() const { return m_supportsStatistics; }
    std::shared_ptr<LayerTimeInfoImpl> timeInfo() const { return m_timeInfo; }
    QString typeIdFieldName() const { return m_typeIdFieldName; }
    QString version() const { return m_version; }
    QList<std::shared_ptr<RelationshipInfoImpl>> relationshipInfos() const { return m_relationshipInfos; }
    QJsonObject unknownJson() const { return m_unknownJson; }

    // Null when the layer has no field of that name.
    std::shared_ptr<FieldImpl> field(const QString &fieldName) const;

protected:
    // Protected, so the class cannot be created on its own. The destructor is not virtual, and
    // being protected it also stops outside code from deleting a derived object through a pointer
    // to this base.
    ServiceLayerDescription();
    ~ServiceLayerDescription();

    // Takes the shared members out of object; what is left is for the description's own members, then
    // unknownJson.
    void readShared(QJsonObject &object);
    // unknownJson with the shared members written in.
    QJsonObject sharedJson() const;

    // The initial values below match the defaults that readShared uses for missing members, so a
    // new description equals one read from an empty object. A changed default has to be changed in
    // both places.
    QUrl m_url;
    QString m_attribution;
    bool m_dataVersioned = false;
    QVariant m_defaultSubtypeCode;
    // Visible unless the JSON says otherwise; the other flags start as false.
    bool m_defaultVisibility = true;
    QString m_description;
    QString m_displayFieldName;
    std::shared_ptr<DrawingInfoImpl> m_drawingInfo;
    double m_effectiveMaxScale = 0.0;
    double m_effectiveMinScale = 0.0;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    // Depends on m_spatialReference while being read, but is a separate object afterwards:
    // replacing the reference later does not update the extent.
    std::shared_ptr<EnvelopeImpl> m_extent;
    QList<std::shared_ptr<FeatureTypeImpl>> m_featureTypes;
    QList<std::shared_ptr<FeatureSubtypeImpl>> m_featureSubtypes;
    QList<std::shared_ptr<FieldImpl>> m_fields;
    // -1 stands for no geometry type.
    int m_geometryType = -1;
    bool m_hasAttachments = false;
    bool m_hasM = false;
    bool m_hasZ = false;
    // -1 stands for no stated limit, so test for it before using the value as a count.
    qint64 m_maxRecordCount = -1;
    double m_maxScale = 0.0;
    double m_minScale = 0.0;
    std::shared_ptr<OwnershipBasedAccessControlInfoImpl> m_ownershipBasedAccessControl;
    // -1 stands for no id; 0 is an ordinary id.
    qint64 m_serviceLayerId = -1;
    QString m_serviceLayerName;
    QString m_subtypeField;
    bool m_supportsAdvancedQueries = false;
    bool m_supportsStatistics = false;
    std::shared_ptr<LayerTimeInfoImpl> m_timeInfo;
    QString m_typeIdFieldName;
    QString m_version;
    QList<std::shared_ptr<RelationshipInfoImpl>> m_relationshipInfos;
    // To be set by the derived class after its own takes. Stored too early, it would still hold
    // that class's members, and sharedJson would write them out as unknown ones.
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl
