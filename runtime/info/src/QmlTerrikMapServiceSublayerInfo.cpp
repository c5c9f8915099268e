/*
 * Presents the metadata of one map service sublayer to QML by forwarding reads to the shared
 * object in m_impl. Plain values pass through as they are, enums are recast by number, and nested
 * descriptions come back wrapped in a QML type. The five lists go through QmlDescriptionList,
 * which gets a cache member of this object and a lambda that fetches the source list from m_impl.
 * Two numbers are offered twice, as text and as a double.
 */
#include "QmlTerrikMapServiceSublayerInfo.h"

#include "DrawingInfoImpl.h"
#include "EnvelopeImpl.h"
#include "FeatureSubtypeImpl.h"
#include "FeatureTypeImpl.h"
#include "FieldImpl.h"
#include "IdInfoImpl.h"
#include "LayerTimeInfoImpl.h"
#include "MapServiceCapabilitiesImpl.h"
#include "OwnershipBasedAccessControlInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlDrawingInfo.h"
#include "QmlEnvelope.h"
#include "QmlFeatureSubtype.h"
#include "QmlFeatureType.h"
#include "QmlField.h"
#include "QmlIdInfo.h"
#include "QmlIdInfoFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayerTimeInfo.h"
#include "QmlMapServiceCapabilities.h"
#include "QmlNumberForms.h"
#include "QmlOwnershipBasedAccessControlInfo.h"
#include "QmlRelationshipInfo.h"
#include "RelationshipInfoImpl.h"
#include "TerrikMapServiceSublayerInfoImpl.h"

// The pointer is stored without a check and the getters dereference it directly, so callers must
// pass a non-null impl.
QmlTerrikMapServiceSublayerInfo::QmlTerrikMapServiceSublayerInfo(
    const std::shared_ptr<QGVImpl::TerrikMapServiceSublayerInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

// Drops this wrapper's share of m_impl; the implementation object lives on while others still hold
// it.
QmlTerrikMapServiceSublayerInfo::~QmlTerrikMapServiceSublayerInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikMapServiceSublayerInfo::rtObjectImplSP() const
{
    // Converting to a pointer to the base class needs the complete derived type, which is why the
    // implementation's own header is included above.
    return m_impl;
}

QUrl QmlTerrikMapServiceSublayerInfo::url() const
{
    return m_impl->url();
}

QString QmlTerrikMapServiceSublayerInfo::attribution() const
{
    return m_impl->attribution();
}

bool QmlTerrikMapServiceSublayerInfo::canModifyLayer() const
{
    return m_impl->canModifyLayer();
}

bool QmlTerrikMapServiceSublayerInfo::canScaleSymbols() const
{
    return m_impl->canScaleSymbols();
}

QmlMapServiceCapabilities *QmlTerrikMapServiceSublayerInfo::capabilities() const
{
    // The wrapper type is named explicitly because it can't be deduced from the implementation
    // object passed in. The other nested getters follow the same pattern.
    return javaScriptOwned<QmlMapServiceCapabilities>(m_impl->capabilities());
}

QVariant QmlTerrikMapServiceSublayerInfo::defaultSubtypeCode() const
{
    return m_impl->defaultSubtypeCode();
}

bool QmlTerrikMapServiceSublayerInfo::defaultVisibility() const
{
    return m_impl->defaultVisibility();
}

QString QmlTerrikMapServiceSublayerInfo::definitionExpression() const
{
    return m_impl->definitionExpression();
}

QString QmlTerrikMapServiceSublayerInfo::description() const
{
    return m_impl->description();
}

QString QmlTerrikMapServiceSublayerInfo::displayFieldName() const
{
    return m_impl->displayFieldName();
}

QmlDrawingInfo *QmlTerrikMapServiceSublayerInfo::drawingInfo() const
{
    return javaScriptOwned<QmlDrawingInfo>(m_impl->drawingInfo());
}

// Forwarded separately from maxScale(); this class doesn't compute one from the other.
double QmlTerrikMapServiceSublayerInfo::effectiveMaxScale() const
{
    return m_impl->effectiveMaxScale();
}

double QmlTerrikMapServiceSublayerInfo::effectiveMinScale() const
{
    return m_impl->effectiveMinScale();
}

QmlEnvelope *QmlTerrikMapServiceSublayerInfo::extent() const
{
    return javaScriptOwned<QmlEnvelope>(m_impl->extent());
}

QQmlListProperty<QmlFeatureType> QmlTerrikMapServiceSublayerInfo::featureTypes()
{
    // The lambda captures this and reads m_impl when the helper runs it, so the returned property
    // must not outlive this object. The helper also gets the address of the cache member, which a
    // const method could only pass as const.
    return QmlDescriptionList<QmlFeatureType, QGVImpl::FeatureTypeImpl>::property(
        this, &m_featureTypesCache, [this] { return m_impl->featureTypes(); });
}

QQmlListProperty<QmlFeatureSubtype> QmlTerrikMapServiceSublayerInfo::featureSubtypes()
{
    return QmlDescriptionList<QmlFeatureSubtype, QGVImpl::FeatureSubtypeImpl>::property(
        this, &m_featureSubtypesCache, [this] { return m_impl->featureSubtypes(); });
}

QQmlListProperty<QmlField> QmlTerrikMapServiceSublayerInfo::fields()
{
    return QmlDescriptionList<QmlField, QGVImpl::FieldImpl>::property(
        this, &m_fieldsCache, [this] { return m_impl->fields(); });
}

QmlEnums::GeometryType QmlTerrikMapServiceSublayerInfo::geometryType() const
{
    // The casts go through int and match enumerators by value, not by name: an implementation
    // value of 2 becomes the QmlEnums enumerator equal to 2. Both enums must keep the same
    // numbering, since nothing here catches a mismatch.
    return static_cast<QmlEnums::GeometryType>(static_cast<int>(m_impl->geometryType()));
}

bool QmlTerrikMapServiceSublayerInfo::hasAttachments() const
{
    return m_impl->hasAttachments();
}

bool QmlTerrikMapServiceSublayerInfo::hasLabels() const
{
    return m_impl->hasLabels();
}

bool QmlTerrikMapServiceSublayerInfo::hasM() const
{
    return m_impl->hasM();
}

bool QmlTerrikMapServiceSublayerInfo::hasZ() const
{
    return m_impl->hasZ();
}

bool QmlTerrikMapServiceSublayerInfo::dataVersioned() const
{
    return m_impl->dataVersioned();
}

QString QmlTerrikMapServiceSublayerInfo::maxRecordCount() const
{
    // Written in base ten, so a limit of 1000 reads as the text 1000.
    return QString::number(m_impl->maxRecordCount());
}

double QmlTerrikMapServiceSublayerInfo::maxRecordCountAsInt()
{
    // The helper is given this object, on which an overflow is reported. The literal repeats the
    // property name, so a rename has to change both.
    return QmlNumberForms::asDouble(this, m_impl->maxRecordCount(), QStringLiteral("maxRecordCountAsInt"));
}

double QmlTerrikMapServiceSublayerInfo::maxScale() const
{
    return m_impl->maxScale();
}

double QmlTerrikMapServiceSublayerInfo::minScale() const
{
    return m_impl->minScale();
}

QmlOwnershipBasedAccessControlInfo *QmlTerrikMapServiceSublayerInfo::ownershipBasedAccessControl() const
{
    return javaScriptOwned<QmlOwnershipBasedAccessControlInfo>(m_impl->ownershipBasedAccessControl());
}

QmlIdInfo *QmlTerrikMapServiceSublayerInfo::parentLayerInfo() const
{
    return javaScriptOwned<QmlIdInfo>(m_impl->parentLayerInfo());
}

QString QmlTerrikMapServiceSublayerInfo::serviceLayerId() const
{
    // Text form of the same id that serviceLayerIdAsInt() gives as a double.
    return QString::number(m_impl->serviceLayerId());
}

double QmlTerrikMapServiceSublayerInfo::serviceLayerIdAsInt()
{
    return QmlNumberForms::asDouble(this, m_impl->serviceLayerId(), QStringLiteral("serviceLayerIdAsInt"));
}

QString QmlTerrikMapServiceSublayerInfo::serviceLayerName() const
{
    return m_impl->serviceLayerName();
}

QmlEnums::TerrikMapServiceSublayerType QmlTerrikMapServiceSublayerInfo::sublayerType() const
{
    // Recast by number like geometryType(), so the two sublayer type enums must stay in step.
    return static_cast<QmlEnums::TerrikMapServiceSublayerType>(static_cast<int>(m_impl->sublayerType()));
}

QQmlListProperty<QmlIdInfo> QmlTerrikMapServiceSublayerInfo::sublayerInfos()
{
    // Unlike the other four lists, this one names its own factory function,
    // QmlIdInfoFactory::create, in place of the helper's default.
    return QmlDescriptionList<QmlIdInfo, QGVImpl::IdInfoImpl, &QmlIdInfoFactory::create>::property(
        this, &m_sublayerInfosCache, [this] { return m_impl->sublayerInfos(); });
}

QString QmlTerrikMapServiceSublayerInfo::subtypeField() const
{
    return m_impl->subtypeField();
}

bool QmlTerrikMapServiceSublayerInfo::supportsAdvancedQueries() const
{
    return m_impl->supportsAdvancedQueries();
}

bool QmlTerrikMapServiceSublayerInfo::supportsStatistics() const
{
    return m_impl->supportsStatistics();
}

QmlLayerTimeInfo *QmlTerrikMapServiceSublayerInfo::timeInfo() const
{
    return javaScriptOwned<QmlLayerTimeInfo>(m_impl->timeInfo());
}

QString QmlTerrikMapServiceSublayerInfo::typeIdFieldName() const
{
    return m_impl->typeIdFieldName();
}

bool QmlTerrikMapServiceSublayerInfo::useStandardizedQueries() const
{
    return m_impl->useStandardizedQueries();
}

QString QmlTerrikMapServiceSublayerInfo::version() const
{
    return m_impl->version();
}

QQmlListProperty<QmlRelationshipInfo> QmlTerrikMapServiceSublayerInfo::relationshipInfos()
{
    return QmlDescriptionList<QmlRelationshipInfo, QGVImpl::RelationshipInfoImpl>::property(
        this, &m_relationshipInfosCache, [this] { return m_impl->relationshipInfos(); });
}

QmlField *QmlTerrikMapServiceSublayerInfo::field(const QString &fieldName) const
{
    // Asks m_impl for the field by name and doesn't consult m_fieldsCache, so it doesn't depend on
    // fields() having been read.
    return javaScriptOwned<QmlField>(m_impl->field(fieldName));
}
