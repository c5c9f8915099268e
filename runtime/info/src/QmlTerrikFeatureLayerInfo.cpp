/*
 * Serves the description of one feature layer or table to QML from a shared impl. Plain values are
 * forwarded, ids and the record limit are offered both as text and as a double, enums are
 * converted through int, and single sub-objects come back as wrappers from javaScriptOwned. The
 * five list properties go through QmlDescriptionList, which gets a pointer to a cache member of
 * this object and a lambda that fetches the impl's list. featureType() and field() are lookups by
 * name that leave the caches alone.
 */
#include "QmlTerrikFeatureLayerInfo.h"

#include "DrawingInfoImpl.h"
#include "EditFieldsInfoImpl.h"
#include "EnvelopeImpl.h"
#include "FeatureServiceCapabilitiesImpl.h"
#include "FeatureSubtypeImpl.h"
#include "FeatureTemplateImpl.h"
#include "FeatureTypeImpl.h"
#include "FieldImpl.h"
#include "LayerTimeInfoImpl.h"
#include "OwnershipBasedAccessControlInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlDrawingInfo.h"
#include "QmlEditFieldsInfo.h"
#include "QmlEnvelope.h"
#include "QmlFeatureServiceCapabilities.h"
#include "QmlFeatureSubtype.h"
#include "QmlFeatureTemplate.h"
#include "QmlFeatureType.h"
#include "QmlField.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayerTimeInfo.h"
#include "QmlNumberForms.h"
#include "QmlOwnershipBasedAccessControlInfo.h"
#include "QmlRelationshipInfo.h"
#include "RelationshipInfoImpl.h"
#include "TerrikFeatureLayerInfoImpl.h"

QmlTerrikFeatureLayerInfo::QmlTerrikFeatureLayerInfo(
    const std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // By this point m_impl is set and virtual calls resolve to this class, so code run from here
    // can use rtObjectImplSP(); neither is true while the QmlObject constructor runs.
    connectSignals();
}

QmlTerrikFeatureLayerInfo::~QmlTerrikFeatureLayerInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikFeatureLayerInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlTerrikFeatureLayerInfo::cimVersion() const
{
    return m_impl->cimVersion();
}

QUrl QmlTerrikFeatureLayerInfo::url() const
{
    return m_impl->url();
}

bool QmlTerrikFeatureLayerInfo::allowGeometryUpdates() const
{
    return m_impl->allowGeometryUpdates();
}

QmlFeatureServiceCapabilities *QmlTerrikFeatureLayerInfo::capabilities() const
{
    // A wrapper is requested on each call and not stored, so two C++ reads need not return the
    // same pointer; do not compare results by address.
    return javaScriptOwned<QmlFeatureServiceCapabilities>(m_impl->capabilities());
}

QString QmlTerrikFeatureLayerInfo::attribution() const
{
    return m_impl->attribution();
}

bool QmlTerrikFeatureLayerInfo::dataVersioned() const
{
    return m_impl->dataVersioned();
}

QVariant QmlTerrikFeatureLayerInfo::defaultSubtypeCode() const
{
    // A QVariant leaves the type of the code to the impl, so callers must not assume a number.
    return m_impl->defaultSubtypeCode();
}

bool QmlTerrikFeatureLayerInfo::defaultVisibility() const
{
    return m_impl->defaultVisibility();
}

QString QmlTerrikFeatureLayerInfo::description() const
{
    return m_impl->description();
}

QString QmlTerrikFeatureLayerInfo::displayFieldName() const
{
    return m_impl->displayFieldName();
}

QmlDrawingInfo *QmlTerrikFeatureLayerInfo::drawingInfo() const
{
    return javaScriptOwned<QmlDrawingInfo>(m_impl->drawingInfo());
}

QmlEditFieldsInfo *QmlTerrikFeatureLayerInfo::editFieldsInfo() const
{
    return javaScriptOwned<QmlEditFieldsInfo>(m_impl->editFieldsInfo());
}

double QmlTerrikFeatureLayerInfo::effectiveMaxScale() const
{
    return m_impl->effectiveMaxScale();
}

double QmlTerrikFeatureLayerInfo::effectiveMinScale() const
{
    return m_impl->effectiveMinScale();
}

QmlEnvelope *QmlTerrikFeatureLayerInfo::extent() const
{
    return javaScriptOwned<QmlEnvelope>(m_impl->extent());
}

QQmlListProperty<QmlFeatureTemplate> QmlTerrikFeatureLayerInfo::featureTemplates()
{
    // The two template arguments pair the wrapper that QML sees with the impl type behind it; the
    // cache must be a list of that same impl type.
    return QmlDescriptionList<QmlFeatureTemplate, QGVImpl::FeatureTemplateImpl>::property(
        this, &m_featureTemplatesCache, [this] { return m_impl->featureTemplates(); });
}

QQmlListProperty<QmlFeatureType> QmlTerrikFeatureLayerInfo::featureTypes()
{
    // The lambda captures this and not a copy of m_impl, so it may run only while this object is
    // alive.
    return QmlDescriptionList<QmlFeatureType, QGVImpl::FeatureTypeImpl>::property(
        this, &m_featureTypesCache, [this] { return m_impl->featureTypes(); });
}

QQmlListProperty<QmlFeatureSubtype> QmlTerrikFeatureLayerInfo::featureSubtypes()
{
    return QmlDescriptionList<QmlFeatureSubtype, QGVImpl::FeatureSubtypeImpl>::property(
        this, &m_featureSubtypesCache, [this] { return m_impl->featureSubtypes(); });
}

QQmlListProperty<QmlField> QmlTerrikFeatureLayerInfo::fields()
{
    return QmlDescriptionList<QmlField, QGVImpl::FieldImpl>::property(
        this, &m_fieldsCache, [this] { return m_impl->fields(); });
}

QmlEnums::GeometryType QmlTerrikFeatureLayerInfo::geometryType() const
{
    // Converted by number: a geometry type whose value is 3 in the impl's enum becomes whichever
    // QmlEnums::GeometryType enumerator is 3, whatever its name.
    return static_cast<QmlEnums::GeometryType>(static_cast<int>(m_impl->geometryType()));
}

QString QmlTerrikFeatureLayerInfo::globalIdFieldName() const
{
    return m_impl->globalIdFieldName();
}

bool QmlTerrikFeatureLayerInfo::hasAttachments() const
{
    return m_impl->hasAttachments();
}

bool QmlTerrikFeatureLayerInfo::hasM() const
{
    return m_impl->hasM();
}

bool QmlTerrikFeatureLayerInfo::hasZ() const
{
    return m_impl->hasZ();
}

QmlEnums::TerrikFeatureLayerInfoServiceType QmlTerrikFeatureLayerInfo::serviceType() const
{
    return static_cast<QmlEnums::TerrikFeatureLayerInfoServiceType>(static_cast<int>(m_impl->serviceType()));
}

QString QmlTerrikFeatureLayerInfo::maxRecordCount() const
{
    // Text keeps every digit of a whole number, while a double is exact for all of them only up to
    // 2^53: 9007199254740993 would become 9007199254740992.
    return QString::number(m_impl->maxRecordCount());
}

double QmlTerrikFeatureLayerInfo::maxRecordCountAsInt()
{
    // The literal repeats the property's own name, so a renamed property needs it changed as well.
    return QmlNumberForms::asDouble(this, m_impl->maxRecordCount(), QStringLiteral("maxRecordCountAsInt"));
}

double QmlTerrikFeatureLayerInfo::maxScale() const
{
    return m_impl->maxScale();
}

double QmlTerrikFeatureLayerInfo::minScale() const
{
    return m_impl->minScale();
}

QString QmlTerrikFeatureLayerInfo::objectIdFieldName() const
{
    return m_impl->objectIdFieldName();
}

QmlOwnershipBasedAccessControlInfo *QmlTerrikFeatureLayerInfo::ownershipBasedAccessControl() const
{
    return javaScriptOwned<QmlOwnershipBasedAccessControlInfo>(m_impl->ownershipBasedAccessControl());
}

QString QmlTerrikFeatureLayerInfo::serviceLayerId() const
{
    return QString::number(m_impl->serviceLayerId());
}

double QmlTerrikFeatureLayerInfo::serviceLayerIdAsInt()
{
    return QmlNumberForms::asDouble(this, m_impl->serviceLayerId(), QStringLiteral("serviceLayerIdAsInt"));
}

QString QmlTerrikFeatureLayerInfo::serviceLayerName() const
{
    return m_impl->serviceLayerName();
}

QmlEnums::ServiceType QmlTerrikFeatureLayerInfo::serviceSourceType() const
{
    // serviceSourceType() and serviceType() come from different impl values and convert to
    // different enums, so their numbers must not be compared with each other.
    return static_cast<QmlEnums::ServiceType>(static_cast<int>(m_impl->serviceSourceType()));
}

QString QmlTerrikFeatureLayerInfo::subtypeField() const
{
    return m_impl->subtypeField();
}

bool QmlTerrikFeatureLayerInfo::supportsAdvancedQueries() const
{
    return m_impl->supportsAdvancedQueries();
}

bool QmlTerrikFeatureLayerInfo::supportsRollbackOnFailureParameter() const
{
    return m_impl->supportsRollbackOnFailureParameter();
}

bool QmlTerrikFeatureLayerInfo::supportsStatistics() const
{
    return m_impl->supportsStatistics();
}

bool QmlTerrikFeatureLayerInfo::supportsOBACForAnonymousUsers() const
{
    return m_impl->supportsOBACForAnonymousUsers();
}

bool QmlTerrikFeatureLayerInfo::supportsPagination() const
{
    return m_impl->supportsPagination();
}

bool QmlTerrikFeatureLayerInfo::supportsQueryExtent() const
{
    return m_impl->supportsQueryExtent();
}

QmlLayerTimeInfo *QmlTerrikFeatureLayerInfo::timeInfo() const
{
    return javaScriptOwned<QmlLayerTimeInfo>(m_impl->timeInfo());
}

QString QmlTerrikFeatureLayerInfo::typeIdFieldName() const
{
    return m_impl->typeIdFieldName();
}

QString QmlTerrikFeatureLayerInfo::version() const
{
    return m_impl->version();
}

double QmlTerrikFeatureLayerInfo::zDefault() const
{
    return m_impl->zDefault();
}

bool QmlTerrikFeatureLayerInfo::zDefaultsEnabled() const
{
    return m_impl->zDefaultsEnabled();
}

QQmlListProperty<QmlRelationshipInfo> QmlTerrikFeatureLayerInfo::relationshipInfos()
{
    // Cached per wrapper: another QmlTerrikFeatureLayerInfo over the same impl has a cache of its
    // own.
    return QmlDescriptionList<QmlRelationshipInfo, QGVImpl::RelationshipInfoImpl>::property(
        this, &m_relationshipInfosCache, [this] { return m_impl->relationshipInfos(); });
}

QmlFeatureType *QmlTerrikFeatureLayerInfo::featureType(const QString &name) const
{
    // Asks the impl by name and bypasses m_featureTypesCache, so it does not depend on
    // featureTypes() having been read first.
    return javaScriptOwned<QmlFeatureType>(m_impl->featureType(name));
}

QmlField *QmlTerrikFeatureLayerInfo::field(const QString &fieldName) const
{
    // The impl does the matching, so its rules on letter case and unknown names apply.
    return javaScriptOwned<QmlField>(m_impl->field(fieldName));
}
