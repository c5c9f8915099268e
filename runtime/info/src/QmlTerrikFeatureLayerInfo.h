/*
 * Declares the QML view of a feature layer's or table's description. Its state is one shared impl
 * plus five list caches; getters other than the list ones read the impl afresh on each call.
 * Properties are CONSTANT, so QML gets no change signal, and those with a REVISION appear only
 * where the type is registered for that revision. The two lookups that end the public part take a
 * name, and so are invokable methods instead of properties.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
// Names suffice because the members hold impls through shared_ptr; the .cpp includes the
// definitions, which keeps them out of every file that includes this header.
class DrawingInfoImpl;
class EditFieldsInfoImpl;
class EnvelopeImpl;
class FeatureServiceCapabilitiesImpl;
class FeatureSubtypeImpl;
class FeatureTemplateImpl;
class FeatureTypeImpl;
class FieldImpl;
class LayerTimeInfoImpl;
class OwnershipBasedAccessControlInfoImpl;
class RelationshipInfoImpl;
class TerrikFeatureLayerInfoImpl;
} // namespace QGVImpl

// Returned by pointer or as the element of a QQmlListProperty, so a declaration is enough; code
// that uses a result must include that wrapper's header.
class QmlDrawingInfo;
class QmlEditFieldsInfo;
class QmlEnvelope;
class QmlFeatureServiceCapabilities;
class QmlFeatureSubtype;
class QmlFeatureTemplate;
class QmlFeatureType;
class QmlField;
class QmlLayerTimeInfo;
class QmlOwnershipBasedAccessControlInfo;
class QmlRelationshipInfo;

// One layer or table of a feature service ("TerrikFeatureLayerInfo"), read-only. Its lists are fixed
// from their first non-empty read.
class QmlTerrikFeatureLayerInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString cimVersion READ cimVersion CONSTANT REVISION 4)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(bool allowGeometryUpdates READ allowGeometryUpdates CONSTANT)
    Q_PROPERTY(QmlFeatureServiceCapabilities *capabilities READ capabilities CONSTANT)
    Q_PROPERTY(QString attribution READ attribution CONSTANT)
    Q_PROPERTY(bool dataVersioned READ dataVersioned CONSTANT)
    Q_PROPERTY(QVariant defaultSubtypeCode READ defaultSubtypeCode CONSTANT REVISION 3)
    Q_PROPERTY(bool defaultVisibility READ defaultVisibility CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString displayFieldName READ displayFieldName CONSTANT)
    Q_PROPERTY(QmlDrawingInfo *drawingInfo READ drawingInfo CONSTANT)
    Q_PROPERTY(QmlEditFieldsInfo *editFieldsInfo READ editFieldsInfo CONSTANT)
    Q_PROPERTY(double effectiveMaxScale READ effectiveMaxScale CONSTANT)
    Q_PROPERTY(double effectiveMinScale READ effectiveMinScale CONSTANT)
    Q_PROPERTY(QmlEnvelope *extent READ extent CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureTemplate> featureTemplates READ featureTemplates CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureType> featureTypes READ featureTypes CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureSubtype> featureSubtypes READ featureSubtypes CONSTANT REVISION 3)
    Q_PROPERTY(QQmlListProperty<QmlField> fields READ fields CONSTANT)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType CONSTANT)
    Q_PROPERTY(QString globalIdFieldName READ globalIdFieldName CONSTANT)
    Q_PROPERTY(bool hasAttachments READ hasAttachments CONSTANT)
    Q_PROPERTY(bool hasM READ hasM CONSTANT)
    Q_PROPERTY(bool hasZ READ hasZ CONSTANT)
    Q_PROPERTY(QmlEnums::TerrikFeatureLayerInfoServiceType serviceType READ serviceType CONSTANT)
    Q_PROPERTY(QString maxRecordCount READ maxRecordCount CONSTANT)
    Q_PROPERTY(double maxRecordCountAsInt READ maxRecordCountAsInt CONSTANT REVISION 3)
    Q_PROPERTY(double maxScale READ maxScale CONSTANT)
    Q_PROPERTY(double minScale READ minScale CONSTANT)
    Q_PROPERTY(QString objectIdFieldName READ objectIdFieldName CONSTANT)
    Q_PROPERTY(QmlOwnershipBasedAccessControlInfo *ownershipBasedAccessControl READ
            ownershipBasedAccessControl CONSTANT)
    Q_PROPERTY(QString serviceLayerId READ serviceLayerId CONSTANT)
    Q_PROPERTY(double serviceLayerIdAsInt READ serviceLayerIdAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QString serviceLayerName READ serviceLayerName CONSTANT)
    Q_PROPERTY(QmlEnums::ServiceType serviceSourceType READ serviceSourceType CONSTANT)
    Q_PROPERTY(QString subtypeField READ subtypeField CONSTANT REVISION 3)
    Q_PROPERTY(bool supportsAdvancedQueries READ supportsAdvancedQueries CONSTANT)
    Q_PROPERTY(bool supportsRollbackOnFailureParameter READ supportsRollbackOnFailureParameter CONSTANT)
    Q_PROPERTY(bool supportsStatistics READ supportsStatistics CONSTANT)
    Q_PROPERTY(bool supportsOBACForAnonymousUsers READ supportsOBACForAnonymousUsers CONSTANT REVISION 3)
    Q_PROPERTY(bool supportsPagination READ supportsPagination CONSTANT REVISION 3)
    Q_PROPERTY(bool supportsQueryExtent READ supportsQueryExtent CONSTANT REVISION 4)
    Q_PROPERTY(QmlLayerTimeInfo *timeInfo READ timeInfo CONSTANT)
    Q_PROPERTY(QString typeIdFieldName READ typeIdFieldName CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(double zDefault READ zDefault CONSTANT)
    Q_PROPERTY(bool zDefaultsEnabled READ zDefaultsEnabled CONSTANT)
    Q_PROPERTY(
        QQmlListProperty<QmlRelationshipInfo> relationshipInfos READ relationshipInfos CONSTANT REVISION 1)

public:
    // Takes a share in impl, which must not be null: no default is created in its place and the
    // getters do not check.
    QmlTerrikFeatureLayerInfo(
        const std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl> &impl, QObject *parent);
    ~QmlTerrikFeatureLayerInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed, like the const form below: valid only while this wrapper or another shared_ptr
    // holder keeps the impl alive.
    QGVImpl::TerrikFeatureLayerInfoImpl *rtTerrikFeatureLayerInfoImpl() { return m_impl.get(); }
    const QGVImpl::TerrikFeatureLayerInfoImpl *rtTerrikFeatureLayerInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl> rtTerrikFeatureLayerInfoImplSP() { return m_impl; }
    // Const covers the wrapper alone: the returned shared_ptr still allows changes to the impl.
    // The CONSTANT properties announce no such change, and a list already cached may not show it.
    std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl> rtTerrikFeatureLayerInfoImplSP() const
    {
        return m_impl;
    }

    QString cimVersion() const;
    QUrl url() const;
    bool allowGeometryUpdates() const;
    QmlFeatureServiceCapabilities *capabilities() const;
    QString attribution() const;
    bool dataVersioned() const;
    QVariant defaultSubtypeCode() const;
    bool defaultVisibility() const;
    QString description() const;
    QString displayFieldName() const;
    QmlDrawingInfo *drawingInfo() const;
    QmlEditFieldsInfo *editFieldsInfo() const;
    // The effective scales and maxScale() and minScale() are four separate reads of the impl; no
    // order or relation between them is enforced here.
    double effectiveMaxScale() const;
    double effectiveMinScale() const;
    QmlEnvelope *extent() const;
    // The list getters are not const because they pass on the address of a cache member to be
    // filled, which a const method could give only as a pointer to const.
    QQmlListProperty<QmlFeatureTemplate> featureTemplates();
    QQmlListProperty<QmlFeatureType> featureTypes();
    QQmlListProperty<QmlFeatureSubtype> featureSubtypes();
    QQmlListProperty<QmlField> fields();
    QmlEnums::GeometryType geometryType() const;
    QString globalIdFieldName() const;
    bool hasAttachments() const;
    bool hasM() const;
    bool hasZ() const;
    QmlEnums::TerrikFeatureLayerInfoServiceType serviceType() const;
    // Use this form where exact digits matter; the AsInt form suits arithmetic in QML, where
    // numbers are doubles.
    QString maxRecordCount() const;
    double maxRecordCountAsInt();
    double maxScale() const;
    double minScale() const;
    QString objectIdFieldName() const;
    QmlOwnershipBasedAccessControlInfo *ownershipBasedAccessControl() const;
    QString serviceLayerId() const;
    // Returns a double despite its name, from the same impl value as serviceLayerId().
    double serviceLayerIdAsInt();
    QString serviceLayerName() const;
    QmlEnums::ServiceType serviceSourceType() const;
    QString subtypeField() const;
    bool supportsAdvancedQueries() const;
    bool supportsRollbackOnFailureParameter() const;
    bool supportsStatistics() const;
    bool supportsOBACForAnonymousUsers() const;
    bool supportsPagination() const;
    bool supportsQueryExtent() const;
    QmlLayerTimeInfo *timeInfo() const;
    QString typeIdFieldName() const;
    QString version() const;
    // Returned without a look at zDefaultsEnabled(), so a caller that cares whether the default
    // applies must read that flag too.
    double zDefault() const;
    bool zDefaultsEnabled() const;
    QQmlListProperty<QmlRelationshipInfo> relationshipInfos();

    // Q_INVOKABLE makes the lookup callable from QML; a plain public method that is neither a slot
    // nor a property getter would be out of its reach.
    Q_INVOKABLE QmlFeatureType *featureType(const QString &name) const;
    // Each call asks the impl again, so keep the result in a variable when it is needed
    // repeatedly.
    Q_INVOKABLE QmlField *field(const QString &fieldName) const;

private:
    // Set by the constructor and never reassigned, so the caches below cannot end up describing
    // another impl.
    std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl> m_impl;
    // Starts empty and holds impls, not wrappers. Its address is given to QmlDescriptionList, so
    // it must remain a member of this object and not become a local in the getter.
    QList<std::shared_ptr<QGVImpl::FeatureTemplateImpl>> m_featureTemplatesCache;
    QList<std::shared_ptr<QGVImpl::FeatureTypeImpl>> m_featureTypesCache;
    QList<std::shared_ptr<QGVImpl::FeatureSubtypeImpl>> m_featureSubtypesCache;
    QList<std::shared_ptr<QGVImpl::FieldImpl>> m_fieldsCache;
    // Members are destroyed in reverse order, so the caches go before m_impl; an entry dies only
    // when its last holder lets go.
    QList<std::shared_ptr<QGVImpl::RelationshipInfoImpl>> m_relationshipInfosCache;
};
