/*
 * Carries the inputs of a statistics query from the caller to the code that runs it. The setters
 * store what they get without checking it, comparing it or emitting a signal, so they can be
 * called in any order, and a mistake in a value is not noticed here. Geometry, order, definitions
 * and time extent are held by shared pointer: changing such an object after it was set also
 * changes what this query holds.
 */
#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

// Declarations are enough, as the members below hold these classes only through shared pointers.
class GeometryImpl;
class OrderByImpl;
class StatisticDefinitionImpl;
class TimeExtentImpl;

// A statistics query: plain values the tables read when a query starts. A new one has no definitions, no
// grouping or order, an empty where clause, no geometry (spatial relationship "intersects") and no time
// extent.
class StatisticsQueryParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    StatisticsQueryParametersImpl();
    ~StatisticsQueryParametersImpl() override;

    std::shared_ptr<GeometryImpl> geometry() const { return m_geometry; }
    // A null pointer puts back the state of having no geometry.
    void setGeometry(const std::shared_ptr<GeometryImpl> &geometry) { m_geometry = geometry; }
    QStringList groupByFieldNames() const { return m_groupByFieldNames; }
    void setGroupByFieldNames(const QStringList &names) { m_groupByFieldNames = names; }
    // The list is a copy but its entries are the same objects, so adding to the returned list does
    // not change the query while editing an entry does.
    QList<std::shared_ptr<OrderByImpl>> orderByFields() const { return m_orderByFields; }
    void setOrderByFields(const QList<std::shared_ptr<OrderByImpl>> &fields) { m_orderByFields = fields; }
    Qelvo::TerrikRuntime::SpatialRelationship spatialRelationship() const { return m_spatialRelationship; }
    void setSpatialRelationship(Qelvo::TerrikRuntime::SpatialRelationship spatialRelationship)
    {
        m_spatialRelationship = spatialRelationship;
    }
    QList<std::shared_ptr<StatisticDefinitionImpl>> statisticDefinitions() const { return m_definitions; }
    void setStatisticDefinitions(const QList<std::shared_ptr<StatisticDefinitionImpl>> &definitions)
    {
        m_definitions = definitions;
    }
    QString whereClause() const { return m_whereClause; }
    // Stored as given; its syntax is not looked at here.
    void setWhereClause(const QString &whereClause) { m_whereClause = whereClause; }
    std::shared_ptr<TimeExtentImpl> timeExtent() const { return m_timeExtent; }
    void setTimeExtent(const std::shared_ptr<TimeExtentImpl> &timeExtent) { m_timeExtent = timeExtent; }

private:
    std::shared_ptr<GeometryImpl> m_geometry;
    QStringList m_groupByFieldNames;
    QList<std::shared_ptr<OrderByImpl>> m_orderByFields;
    // The enum needs this initial value, as the defaulted constructor would otherwise leave it
    // undefined.
    Qelvo::TerrikRuntime::SpatialRelationship m_spatialRelationship
        = Qelvo::TerrikRuntime::SpatialRelationship::SpatialRelationshipIntersects;
    QList<std::shared_ptr<StatisticDefinitionImpl>> m_definitions;
    QString m_whereClause;
    std::shared_ptr<TimeExtentImpl> m_timeExtent;
};

} // namespace QGVImpl

// Lets the shared pointer travel inside a QVariant.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::StatisticsQueryParametersImpl>)
