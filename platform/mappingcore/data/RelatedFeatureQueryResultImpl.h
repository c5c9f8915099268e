/*
 * Adds to a feature set where it came from: the starting feature, the related table and the
 * relationship. The features themselves go to the base class, and the members here are set once,
 * by the constructor, and then only read.
 */
#pragma once

#include "FeatureQueryResultImpl.h"

#include <QMetaType>

namespace QGVImpl {

class RelationshipInfoImpl;
class TerrikFeatureImpl;
class TerrikFeatureTableImpl;

// The features related to one feature through one relationship: a feature set of the related table.
class RelatedFeatureQueryResultImpl : public FeatureQueryResultImpl
{
    Q_OBJECT

public:
    RelatedFeatureQueryResultImpl(const std::shared_ptr<TerrikFeatureImpl> &feature,
        const std::shared_ptr<TerrikFeatureTableImpl> &relatedTable,
        const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo,
        const QList<std::shared_ptr<FeatureImpl>> &features, bool transferLimitExceeded);
    ~RelatedFeatureQueryResultImpl() override;

    std::shared_ptr<TerrikFeatureImpl> feature() const { return m_feature; }
    std::shared_ptr<TerrikFeatureTableImpl> relatedTable() const { return m_relatedTable; }
    std::shared_ptr<RelationshipInfoImpl> relationshipInfo() const { return m_relationshipInfo; }
    // Stored as the constructor was told, not worked out from the number of features.
    bool transferLimitExceeded() const { return m_transferLimitExceeded; }

private:
    // Shared ownership: the feature, table and relationship live at least as long as the result.
    std::shared_ptr<TerrikFeatureImpl> m_feature;
    std::shared_ptr<TerrikFeatureTableImpl> m_relatedTable;
    std::shared_ptr<RelationshipInfoImpl> m_relationshipInfo;
    bool m_transferLimitExceeded = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::RelatedFeatureQueryResultImpl>)
