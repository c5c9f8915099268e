/*
 * Declares a read-only QML view over one map service sublayer. Its properties are CONSTANT, so QML
 * bindings read them without expecting a change signal, and the getters fetch from m_impl on
 * demand. The rt accessors hand the implementation object to other C++ code, while the cache
 * members back the list properties. Properties marked with a REVISION show up only for QML imports
 * that cover that revision.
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
// Declarations are enough for the shared pointers held below; the .cpp file includes the full
// types.
class DrawingInfoImpl;
class EnvelopeImpl;
class FeatureSubtypeImpl;
class FeatureTypeImpl;
class FieldImpl;
class IdInfoImpl;
class LayerTimeInfoImpl;
class MapServiceCapabilitiesImpl;
class OwnershipBasedAccessControlInfoImpl;
class RelationshipInfoImpl;
class TerrikMapServiceSublayerInfoImpl;
} // namespace QGVImpl

// Named here only in pointers and list properties, so their full headers stay out of this one.
class QmlDrawingInfo;
class QmlEnvelope;
class QmlFeatureSubtype;
class QmlFeatureType;
class QmlField;
class QmlIdInfo;
class QmlLayerTimeInfo;
class QmlMapServiceCapabilities;
class QmlOwnershipBasedAccessControlInfo;
class QmlRelationshipInfo;

// One sublayer of a map service ("TerrikMapServiceSublayerInfo"), read-only. Its lists are fixed from
// their first non-empty read; its only error is a number form's overflow.
class QmlTerrikMapServiceSublayerInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QString attribution READ attribution CONSTANT)
    Q_PROPERTY(bool canModifyLayer READ canModifyLayer CONSTANT)
    Q_PROPERTY(bool canScaleSymbols READ canScaleSymbols CONSTANT)
    Q_PROPERTY(QmlMapServiceCapabilities *capabilities READ capabilities CONSTANT)
    Q_PROPERTY(QVariant defaultSubtypeCode READ defaultSubtypeCode CONSTANT REVISION 3)
    Q_PROPERTY(bool defaultVisibility READ defaultVisibility CONSTANT)
    Q_PROPERTY(QString definitionExpression READ definitionExpression CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString displayFieldName READ displayFieldName CONSTANT)
    Q_PROPERTY(QmlDrawingInfo *drawingInfo READ drawingInfo CONSTANT)
    Q_PROPERTY(double effectiveMaxScale READ effectiveMaxScale CONSTANT)
    Q_PROPERTY(double effectiveMinScale READ effectiveMinScale CONSTANT)
    Q_PROPERTY(QmlEnvelope *extent READ extent CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureType> featureTypes READ featureTypes CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureSubtype> featureSubtypes READ featureSubtypes CONSTANT REVISION 3)
    Q_PROPERTY(QQmlListProperty<QmlField> fields READ fields CONSTANT)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType CONSTANT)
    Q_PROPERTY(bool hasAttachments READ hasAttachments CONSTANT)
    Q_PROPERTY(bool hasLabels READ hasLabels CONSTANT)
    Q_PROPERTY(bool hasM READ hasM CONSTANT)
    Q_PROPERTY(bool hasZ READ hasZ CONSTANT)
    Q_PROPERTY(bool dataVersioned READ dataVersioned CONSTANT)
    Q_PROPERTY(QString maxRecordCount READ maxRecordCount CONSTANT)
    Q_PROPERTY(double maxRecordCountAsInt READ maxRecordCountAsInt CONSTANT REVISION 3)
    Q_PROPERTY(double maxScale READ maxScale CONSTANT)
    Q_PROPERTY(double minScale READ minScale CONSTANT)
    Q_PROPERTY(QmlOwnershipBasedAccessControlInfo *ownershipBasedAccessControl READ
            ownershipBasedAccessControl CONSTANT)
    Q_PROPERTY(QmlIdInfo *parentLayerInfo READ parentLayerInfo CONSTANT)
    Q_PROPERTY(QString serviceLayerId READ serviceLayerId CONSTANT)
    Q_PROPERTY(double serviceLayerIdAsInt READ serviceLayerIdAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QString serviceLayerName READ serviceLayerName CONSTANT)
    Q_PROPERTY(QmlEnums::TerrikMapServiceSublayerType sublayerType READ sublayerType CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlIdInfo> sublayerInfos READ sublayerInfos CONSTANT)
    Q_PROPERTY(QString subtypeField READ subtypeField CONSTANT REVISION 3)
    Q_PROPERTY(bool supportsAdvancedQueries READ supportsAdvancedQueries CONSTANT)
    Q_PROPERTY(bool supportsStatistics READ supportsStatistics CONSTANT)
    Q_PROPERTY(QmlLayerTimeInfo *timeInfo READ timeInfo CONSTANT)
    Q_PROPERTY(QString typeIdFieldName READ typeIdFieldName CONSTANT)
    Q_PROPERTY(bool useStandardizedQueries READ useStandardizedQueries CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(
        QQmlListProperty<QmlRelationshipInfo> relationshipInfos READ relationshipInfos CONSTANT REVISION 2)

public:
    // Shares ownership of impl, which has to be non-null because the getters don't test for it.
    QmlTerrikMapServiceSublayerInfo(
        const std::shared_ptr<QGVImpl::TerrikMapServiceSublayerInfoImpl> &impl, QObject *parent);
    ~QmlTerrikMapServiceSublayerInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // A borrowed pointer: it stays valid only while some shared owner keeps the implementation
    // alive, so callers must not delete it.
    QGVImpl::TerrikMapServiceSublayerInfoImpl *rtTerrikMapServiceSublayerInfoImpl() { return m_impl.get(); }
    // On a const wrapper the raw pointer is const as well, unlike the shared form below.
    const QGVImpl::TerrikMapServiceSublayerInfoImpl *rtTerrikMapServiceSublayerInfoImpl() const
    {
        return m_impl.get();
    }
    // Returns a further owner, so the implementation can outlive this wrapper.
    std::shared_ptr<QGVImpl::TerrikMapServiceSublayerInfoImpl> rtTerrikMapServiceSublayerInfoImplSP()
    {
        return m_impl;
    }
    // Constness stops at the wrapper here: the shared pointer still allows changes to the
    // implementation.
    std::shared_ptr<QGVImpl::TerrikMapServiceSublayerInfoImpl> rtTerrikMapServiceSublayerInfoImplSP() const
    {
        return m_impl;
    }

    QUrl url() const;
    QString attribution() const;
    bool canModifyLayer() const;
    bool canScaleSymbols() const;
    // Comes back through javaScriptOwned, as do the other single nested objects, and isn't kept in
    // a member of this class.
    QmlMapServiceCapabilities *capabilities() const;
    // The QVariant return leaves the code's type open to whatever the implementation supplies.
    QVariant defaultSubtypeCode() const;
    bool defaultVisibility() const;
    QString definitionExpression() const;
    QString description() const;
    QString displayFieldName() const;
    QmlDrawingInfo *drawingInfo() const;
    double effectiveMaxScale() const;
    double effectiveMinScale() const;
    QmlEnvelope *extent() const;
    // The list getters are non-const because they pass this object and a cache member to the list
    // helper.
    QQmlListProperty<QmlFeatureType> featureTypes();
    QQmlListProperty<QmlFeatureSubtype> featureSubtypes();
    QQmlListProperty<QmlField> fields();
    QmlEnums::GeometryType geometryType() const;
    bool hasAttachments() const;
    bool hasLabels() const;
    bool hasM() const;
    bool hasZ() const;
    bool dataVersioned() const;
    // The text form keeps all digits, where a double holds every whole number exactly only up to
    // 2^53, or 9007199254740992.
    QString maxRecordCount() const;
    // Non-const, since the conversion helper takes this object, where an overflow shows up as an
    // error.
    double maxRecordCountAsInt();
    double maxScale() const;
    double minScale() const;
    QmlOwnershipBasedAccessControlInfo *ownershipBasedAccessControl() const;
    QmlIdInfo *parentLayerInfo() const;
    QString serviceLayerId() const;
    // Works like maxRecordCountAsInt(), with its own property name passed to the helper.
    double serviceLayerIdAsInt();
    QString serviceLayerName() const;
    QmlEnums::TerrikMapServiceSublayerType sublayerType() const;
    // Items are QmlIdInfo, the same type as parentLayerInfo(), not further objects of this class.
    QQmlListProperty<QmlIdInfo> sublayerInfos();
    QString subtypeField() const;
    bool supportsAdvancedQueries() const;
    bool supportsStatistics() const;
    QmlLayerTimeInfo *timeInfo() const;
    QString typeIdFieldName() const;
    bool useStandardizedQueries() const;
    QString version() const;
    QQmlListProperty<QmlRelationshipInfo> relationshipInfos();

    // Invokable, so QML calls it with a name as argument instead of reading a property.
    Q_INVOKABLE QmlField *field(const QString &fieldName) const;

private:
    // Set in the constructor and not reassigned afterwards.
    std::shared_ptr<QGVImpl::TerrikMapServiceSublayerInfoImpl> m_impl;
    // The caches hold implementation objects, not QML wrappers. Each belongs to one list getter,
    // which passes it by address, so it must live as long as the list properties that point to it.
    QList<std::shared_ptr<QGVImpl::FeatureTypeImpl>> m_featureTypesCache;
    QList<std::shared_ptr<QGVImpl::FeatureSubtypeImpl>> m_featureSubtypesCache;
    QList<std::shared_ptr<QGVImpl::FieldImpl>> m_fieldsCache;
    QList<std::shared_ptr<QGVImpl::IdInfoImpl>> m_sublayerInfosCache;
    QList<std::shared_ptr<QGVImpl::RelationshipInfoImpl>> m_relationshipInfosCache;
};
