/*
 * Gives QML a read-only view of one related-features query result. Each getter forwards to the
 * shared implementation and falls back to an unknown, null, false or empty value when there is
 * none. Objects come back in wrappers made on request, while the field list is kept in the wrapper
 * because the QML list points into it.
 */
#include "QmlRelatedFeatureQueryResult.h"

#include "FieldImpl.h"
#include "QmlFeatureQueryResult.h"
#include "QmlField.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRelationshipInfo.h"
#include "QmlSpatialReference.h"
#include "QmlTerrikFeature.h"
#include "QmlTerrikFeatureTable.h"
#include "RelatedFeatureQueryResultImpl.h"
#include "RelationshipInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureTableImpl.h"

QmlRelatedFeatureQueryResult::QmlRelatedFeatureQueryResult(
    const std::shared_ptr<QGVImpl::RelatedFeatureQueryResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_result(result)
{ }

QmlRelatedFeatureQueryResult::~QmlRelatedFeatureQueryResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRelatedFeatureQueryResult::rtObjectImplSP() const
{
    return m_result;
}

// The four feature set accessors hand out the same implementation as its base type; the raw
// pointers stay valid only while some shared pointer holds the result.
const QGVImpl::FeatureSetImpl *QmlRelatedFeatureQueryResult::rtFeatureSetImpl() const
{
    return m_result.get();
}

QGVImpl::FeatureSetImpl *QmlRelatedFeatureQueryResult::rtFeatureSetImpl()
{
    return m_result.get();
}

std::shared_ptr<QGVImpl::FeatureSetImpl> QmlRelatedFeatureQueryResult::rtFeatureSetImplSP()
{
    return m_result;
}

std::shared_ptr<QGVImpl::FeatureSetImpl> QmlRelatedFeatureQueryResult::rtFeatureSetImplSP() const
{
    return m_result;
}

QmlEnums::GeometryType QmlRelatedFeatureQueryResult::geometryType() const
{
    // The cast keeps the number as it is, so both geometry enums must number their values alike.
    return m_result ? static_cast<QmlEnums::GeometryType>(m_result->geometryType())
                    : QmlEnums::GeometryType::GeometryTypeUnknown;
}

QmlSpatialReference *QmlRelatedFeatureQueryResult::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_result ? m_result->spatialReference() : nullptr);
}

QQmlListProperty<QmlField> QmlRelatedFeatureQueryResult::fields() const
{
    // Fetched at the first read and kept. A result without fields is asked again at each read,
    // since an empty cache looks like an unfilled one.
    if (m_fields.isEmpty() && m_result)
        m_fields = m_result->fields();
    // Only count and at are passed, so QML cannot append or clear. The const_cast is needed
    // because the list takes a non-const owner.
    return QQmlListProperty<QmlField>(
        const_cast<QmlRelatedFeatureQueryResult *>(this), &m_fields, &QmlField::listCount, &QmlField::listAt);
}

QmlFeatureIterator *QmlRelatedFeatureQueryResult::iterator() const
{
    return javaScriptOwned<QmlFeatureIterator>(m_result ? m_result->iterator() : nullptr);
}

bool QmlRelatedFeatureQueryResult::transferLimitExceeded() const
{
    return m_result && m_result->transferLimitExceeded();
}

QmlTerrikFeature *QmlRelatedFeatureQueryResult::feature() const
{
    return javaScriptOwned<QmlTerrikFeature>(m_result ? m_result->feature() : nullptr);
}

QmlTerrikFeatureTable *QmlRelatedFeatureQueryResult::relatedTable() const
{
    // The table goes through the factory and not through javaScriptOwned(), unlike the other
    // objects here.
    return m_result ? QmlTerrikFeatureTableFactory::create(m_result->relatedTable()) : nullptr;
}

QmlRelationshipInfo *QmlRelatedFeatureQueryResult::relationshipInfo() const
{
    return javaScriptOwned<QmlRelationshipInfo>(m_result ? m_result->relationshipInfo() : nullptr);
}
