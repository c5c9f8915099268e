/*
 * Makes a statistics query configurable from QML, with the core parameters object as the store and
 * the wrappers as the way in. List callbacks and declared children meet in the private append
 * helpers, so both routes update the core object and notify alike. follow() keeps object-valued
 * properties in step with edits made inside the assigned object, and the two local lists give the
 * QML list properties storage to point at.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"
#include "QmlOrderBy.h"
#include "QmlStatisticDefinition.h"

#include <QQmlListProperty>
#include <QStringList>

#include <functional>
#include <memory>

namespace QGVImpl {
class StatisticsQueryParametersImpl;
} // namespace QGVImpl

// These two are used through pointers, so declarations suffice; the list element types are
// included in full because their ImplList aliases serve as member types.
class QmlGeometry;
class QmlTimeExtent;

// A statistics query ("StatisticsQueryParameters"). Every value lives in the core object, which a query
// reads as it is when the query starts. A Geometry, OrderBy, StatisticDefinition or TimeExtent declared
// inside is applied as if assigned; of a list element only its core object is kept, so later writes through
// its wrapper reach the query.
class QmlStatisticsQueryParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(QStringList groupByFieldNames READ groupByFieldNames WRITE setGroupByFieldNames NOTIFY
            groupByFieldNamesChanged)
    Q_PROPERTY(QQmlListProperty<QmlOrderBy> orderByFields READ orderByFields NOTIFY orderByFieldsChanged)
    Q_PROPERTY(QmlEnums::SpatialRelationship spatialRelationship READ spatialRelationship WRITE
            setSpatialRelationship NOTIFY spatialRelationshipChanged)
    Q_PROPERTY(QQmlListProperty<QmlStatisticDefinition> statisticDefinitions READ statisticDefinitions NOTIFY
            statisticDefinitionsChanged)
    Q_PROPERTY(QString whereClause READ whereClause WRITE setWhereClause NOTIFY whereClauseChanged)
    Q_PROPERTY(
        QmlTimeExtent *timeExtent READ timeExtent WRITE setTimeExtent NOTIFY timeExtentChanged REVISION 3)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlStatisticsQueryParameters(QObject *parent = nullptr);
    // Shares the given core object instead of copying it, so writes through this wrapper are
    // visible to its other holders.
    QmlStatisticsQueryParameters(
        const std::shared_ptr<QGVImpl::StatisticsQueryParametersImpl> &parameters, QObject *parent);
    ~QmlStatisticsQueryParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlGeometry *geometry() const;
    void setGeometry(QmlGeometry *geometry);
    QStringList groupByFieldNames() const;
    void setGroupByFieldNames(const QStringList &names);
    // Not const, because a read may fill m_orderByFields. The returned property points at that
    // member and at this object, so it must not outlive them.
    QQmlListProperty<QmlOrderBy> orderByFields();
    QmlEnums::SpatialRelationship spatialRelationship() const;
    void setSpatialRelationship(QmlEnums::SpatialRelationship spatialRelationship);
    QQmlListProperty<QmlStatisticDefinition> statisticDefinitions();
    QString whereClause() const;
    void setWhereClause(const QString &whereClause);
    QmlTimeExtent *timeExtent() const;
    void setTimeExtent(QmlTimeExtent *timeExtent);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    QGVImpl::StatisticsQueryParametersImpl *rtStatisticsQueryParametersImpl();
    const QGVImpl::StatisticsQueryParametersImpl *rtStatisticsQueryParametersImpl() const;
    std::shared_ptr<QGVImpl::StatisticsQueryParametersImpl> rtStatisticsQueryParametersImplSP();
    std::shared_ptr<QGVImpl::StatisticsQueryParametersImpl> rtStatisticsQueryParametersImplSP() const;

signals:
    void geometryChanged();
    void groupByFieldNamesChanged();
    void orderByFieldsChanged();
    void spatialRelationshipChanged();
    void statisticDefinitionsChanged();
    void whereClauseChanged();
    // Carries revision 3 like its property, so QML sees both only through a type registration of
    // at least that revision.
    Q_REVISION(3) void timeExtentChanged();

private:
    // Drops the link kept for the property and, for a value, follows its objectChanged with reapply.
    void follow(QmlObject *value, const char *property, const std::function<void()> &reapply);
    void appendOrderBy(QmlOrderBy *orderBy);
    void appendDefinition(QmlStatisticDefinition *definition);
    static void orderByAppend(QQmlListProperty<QmlOrderBy> *list, QmlOrderBy *orderBy);
    static void orderByClear(QQmlListProperty<QmlOrderBy> *list);
    static void definitionAppend(
        QQmlListProperty<QmlStatisticDefinition> *list, QmlStatisticDefinition *definition);
    static void definitionClear(QQmlListProperty<QmlStatisticDefinition> *list);

    // Set in the constructor and not replaced afterwards. follow() keeps its links under this
    // object and the property name, so wrappers sharing one core object also share one link per
    // property, and the latest assignment wins.
    std::shared_ptr<QGVImpl::StatisticsQueryParametersImpl> m_parameters;
    // Working copy behind the QML list. Empty can mean not loaded yet or really without entries; a
    // read settles it by asking the core object.
    QmlOrderBy::ImplList m_orderByFields;
    QmlStatisticDefinition::ImplList m_definitions;
};
