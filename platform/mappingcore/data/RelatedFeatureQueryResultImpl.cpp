/*
 * Builds the result of a related-feature query: the related table describes the feature set in the
 * base class, and the context is kept beside it.
 */
#include "RelatedFeatureQueryResultImpl.h"

#include "RelationshipInfoImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureTableImpl.h"

namespace QGVImpl {

// The base is built before the members, so it reads the parameter, not m_relatedTable. A null
// table gives no fields, an unknown geometry type and no spatial reference, but the features are
// still passed on.
RelatedFeatureQueryResultImpl::RelatedFeatureQueryResultImpl(
    const std::shared_ptr<TerrikFeatureImpl> &feature,
    const std::shared_ptr<TerrikFeatureTableImpl> &relatedTable,
    const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo,
    const QList<std::shared_ptr<FeatureImpl>> &features, bool transferLimitExceeded)
    : FeatureQueryResultImpl(relatedTable ? relatedTable->fields() : QList<std::shared_ptr<FieldImpl>>(),
        relatedTable ? relatedTable->geometryType() : Qelvo::TerrikRuntime::GeometryType::GeometryTypeUnknown,
        relatedTable ? relatedTable->spatialReference() : nullptr, features)
    , m_feature(feature)
    , m_relatedTable(relatedTable)
    , m_relationshipInfo(relationshipInfo)
    , m_transferLimitExceeded(transferLimitExceeded)
{ }

RelatedFeatureQueryResultImpl::~RelatedFeatureQueryResultImpl() = default;

} // namespace QGVImpl
