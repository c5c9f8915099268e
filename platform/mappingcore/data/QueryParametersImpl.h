/*
 * Carries the settings of one feature query from whoever fills them in to the code that runs it.
 * Setters store what they get without checking it, emit no signal and take no lock, so judging a
 * value is left to the reader. Geometry, time extent, spatial reference and sort fields are shared
 * with the caller, not copied: a later change to such an object shows in the query too.
 */
#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <limits>
#include <memory>

namespace QGVImpl {

// Enough for the shared pointers below; code that looks inside these objects includes their
// headers itself.
class GeometryImpl;
class OrderByImpl;
class SpatialReferenceImpl;
class TimeExtentImpl;

// A feature query: plain values the tables read. A new one selects everything: empty where clause, no
// geometry, no time extent, no ids, no output spatial reference, no generalisation (offset NaN), no
// feature limit (0), offset 0, geometries returned, spatial relationship "intersects", no sort fields.
class QueryParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    QueryParametersImpl();
    ~QueryParametersImpl() override;

    QString whereClause() const { return m_whereClause; }
    void setWhereClause(const QString &whereClause) { m_whereClause = whereClause; }
    int maxFeatures() const { return m_maxFeatures; }
    // A negative count is kept as given; only 0 is the default's "no limit".
    void setMaxFeatures(int maxFeatures) { m_maxFeatures = maxFeatures; }
    int resultOffset() const { return m_resultOffset; }
    void setResultOffset(int resultOffset) { m_resultOffset = resultOffset; }
    bool isReturnGeometry() const { return m_returnGeometry; }
    void setReturnGeometry(bool returnGeometry) { m_returnGeometry = returnGeometry; }
    Qelvo::TerrikRuntime::SpatialRelationship spatialRelationship() const { return m_spatialRelationship; }
    void setSpatialRelationship(Qelvo::TerrikRuntime::SpatialRelationship spatialRelationship)
    {
        m_spatialRelationship = spatialRelationship;
    }
    // NaN compares unequal even to itself, so test for "not set" with std::isnan, not with ==.
    double maxAllowableOffset() const { return m_maxAllowableOffset; }
    void setMaxAllowableOffset(double maxAllowableOffset) { m_maxAllowableOffset = maxAllowableOffset; }
    // A copy of the list: changing it does not change the query until it is set again.
    QList<qint64> objectIds() const { return m_objectIds; }
    void setObjectIds(const QList<qint64> &objectIds) { m_objectIds = objectIds; }

    std::shared_ptr<GeometryImpl> geometry() const { return m_geometry; }
    // Also changes what inSpatialReference() answers, as that is read through the geometry; null
    // clears both.
    void setGeometry(const std::shared_ptr<GeometryImpl> &geometry) { m_geometry = geometry; }
    // The geometry's spatial reference; null without geometry.
    std::shared_ptr<SpatialReferenceImpl> inSpatialReference() const;
    std::shared_ptr<SpatialReferenceImpl> outSpatialReference() const { return m_outSpatialReference; }
    void setOutSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    {
        m_outSpatialReference = spatialReference;
    }
    std::shared_ptr<TimeExtentImpl> timeExtent() const { return m_timeExtent; }
    void setTimeExtent(const std::shared_ptr<TimeExtentImpl> &timeExtent) { m_timeExtent = timeExtent; }
    QList<std::shared_ptr<OrderByImpl>> orderByFields() const { return m_orderByFields; }
    // The list is copied but its elements are shared, in the order given.
    void setOrderByFields(const QList<std::shared_ptr<OrderByImpl>> &orderByFields)
    {
        m_orderByFields = orderByFields;
    }

private:
    QString m_whereClause;
    int m_maxFeatures = 0;
    int m_resultOffset = 0;
    bool m_returnGeometry = true;
    Qelvo::TerrikRuntime::SpatialRelationship m_spatialRelationship
        = Qelvo::TerrikRuntime::SpatialRelationship::SpatialRelationshipIntersects;
    double m_maxAllowableOffset = std::numeric_limits<double>::quiet_NaN();
    QList<qint64> m_objectIds;
    std::shared_ptr<GeometryImpl> m_geometry;
    std::shared_ptr<SpatialReferenceImpl> m_outSpatialReference;
    std::shared_ptr<TimeExtentImpl> m_timeExtent;
    QList<std::shared_ptr<OrderByImpl>> m_orderByFields;
};

} // namespace QGVImpl

// Lets a QVariant hold the shared pointer. The macro specialises a global template, so it stands
// outside the namespace and takes the full name.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::QueryParametersImpl>)
