/*
 * Carries the filter, ordering and paging of one related-features query as plain values, with no
 * checks of its own. ServiceFeatureTableImpl reads them when it builds a request and leaves out an
 * empty filter, a limit or offset of zero or less, and an empty order.
 */
#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

// Forward declarations are enough for the shared pointers held here, and keep both headers out of
// the files that include this one.
class OrderByImpl;
class RelationshipInfoImpl;

// A related-features query: a new one asks every relationship of the feature for all related features,
// with geometries, unordered, without limit or offset.
class RelatedQueryParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RelatedQueryParametersImpl();
    ~RelatedQueryParametersImpl() override;

    QString whereClause() const { return m_whereClause; }
    void setWhereClause(const QString &whereClause) { m_whereClause = whereClause; }
    bool isReturnGeometry() const { return m_returnGeometry; }
    void setReturnGeometry(bool returnGeometry) { m_returnGeometry = returnGeometry; }
    int maxFeatures() const { return m_maxFeatures; }
    void setMaxFeatures(int maxFeatures) { m_maxFeatures = maxFeatures; }
    int resultOffset() const { return m_resultOffset; }
    void setResultOffset(int resultOffset) { m_resultOffset = resultOffset; }
    std::shared_ptr<RelationshipInfoImpl> relationshipInfo() const { return m_relationshipInfo; }
    void setRelationshipInfo(const std::shared_ptr<RelationshipInfoImpl> &info) { m_relationshipInfo = info; }
    QList<std::shared_ptr<OrderByImpl>> orderByFields() const { return m_orderByFields; }
    void setOrderByFields(const QList<std::shared_ptr<OrderByImpl>> &fields) { m_orderByFields = fields; }

private:
    QString m_whereClause;
    bool m_returnGeometry = true;
    // Zero stands for no limit, since a request names a limit only above zero.
    int m_maxFeatures = 0;
    int m_resultOffset = 0;
    std::shared_ptr<RelationshipInfoImpl> m_relationshipInfo;
    QList<std::shared_ptr<OrderByImpl>> m_orderByFields;
};

} // namespace QGVImpl
