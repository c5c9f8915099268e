/*
 * Translates QML property writes and declared child objects into changes on one shared core
 * parameters object. Plain values are compared, written and then signalled; geometry and time
 * extent also go through follow(), so a later objectChanged of the assigned wrapper applies it
 * again. The two list properties work on local copies of the core lists: an append or clear
 * changes the copy, updates the core object and then signals. objectAppend() routes children into
 * these same setters and appenders.
 */
#include "QmlStatisticsQueryParameters.h"

#include "GeometryImpl.h"
#include "OrderByImpl.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPropertyConnection.h"
#include "QmlTimeExtent.h"
#include "StatisticDefinitionImpl.h"
#include "StatisticsQueryParametersImpl.h"
#include "TimeExtentImpl.h"

QmlStatisticsQueryParameters::QmlStatisticsQueryParameters(QObject *parent)
    : QmlStatisticsQueryParameters(std::make_shared<QGVImpl::StatisticsQueryParametersImpl>(), parent)
{ }

// A null argument gets a fresh core object, so the methods can dereference m_parameters without a
// check.
QmlStatisticsQueryParameters::QmlStatisticsQueryParameters(
    const std::shared_ptr<QGVImpl::StatisticsQueryParametersImpl> &parameters, QObject *parent)
    : QmlObject(parent)
    , m_parameters(parameters ? parameters : std::make_shared<QGVImpl::StatisticsQueryParametersImpl>())
{
    connectSignals();
}

QmlStatisticsQueryParameters::~QmlStatisticsQueryParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlStatisticsQueryParameters::rtObjectImplSP() const
{
    return m_parameters;
}

void QmlStatisticsQueryParameters::follow(
    QmlObject *value, const char *property, const std::function<void()> &reapply)
{
    // The link lives on the core object, which may outlive this wrapper: the wrapper is its context.
    QmlPropertyConnection::drop(m_parameters.get(), property);
    // For a null value the work ends with the old link dropped, so a property set to null no
    // longer reacts to the object it held before.
    if (value) {
        QmlPropertyConnection::keep(
            m_parameters.get(), property, connect(value, &QmlObject::objectChanged, this, reapply));
    }
}

// The wrapper last assigned is not kept in a member; the read starts from the core geometry.
QmlGeometry *QmlStatisticsQueryParameters::geometry() const
{
    return QmlGeometryFactory::create(m_parameters->geometry());
}

void QmlStatisticsQueryParameters::setGeometry(QmlGeometry *geometry)
{
    // The lambda uses geometry unchecked: follow() connects it only for a non-null value, and Qt
    // ends the connection when that object is destroyed.
    follow(geometry, "geometry", [this, geometry] {
        m_parameters->setGeometry(geometry->rtGeometryImplSP());
        emit geometryChanged();
    });
    // Written and signalled without a comparison, so assigning the same wrapper again still
    // notifies.
    m_parameters->setGeometry(geometry ? geometry->rtGeometryImplSP() : nullptr);
    emit geometryChanged();
}

QStringList QmlStatisticsQueryParameters::groupByFieldNames() const
{
    return m_parameters->groupByFieldNames();
}

void QmlStatisticsQueryParameters::setGroupByFieldNames(const QStringList &names)
{
    // List comparison depends on order: going from [A, B] to [B, A] counts as a change and is
    // signalled.
    if (m_parameters->groupByFieldNames() == names)
        return;
    m_parameters->setGroupByFieldNames(names);
    emit groupByFieldNamesChanged();
}

QQmlListProperty<QmlOrderBy> QmlStatisticsQueryParameters::orderByFields()
{
    // An empty copy is loaded from the core object, a filled one is shown as it is. With two core
    // entries, the first read copies both, and an append then sends three back.
    if (m_orderByFields.isEmpty())
        m_orderByFields = m_parameters->orderByFields();
    return QQmlListProperty<QmlOrderBy>(this, &m_orderByFields, &QmlStatisticsQueryParameters::orderByAppend,
        &QmlOrderBy::listCount, &QmlOrderBy::listAt, &QmlStatisticsQueryParameters::orderByClear);
}

void QmlStatisticsQueryParameters::appendOrderBy(QmlOrderBy *orderBy)
{
    if (!orderBy)
        return;
    m_orderByFields.append(orderBy->rtOrderByImplSP());
    // The whole list is sent, not just the new entry: with [a] in the copy, appending b sends [a,
    // b]. Duplicates are not filtered, so appending a once more sends [a, b, a].
    m_parameters->setOrderByFields(m_orderByFields);
    emit orderByFieldsChanged();
}

void QmlStatisticsQueryParameters::orderByAppend(QQmlListProperty<QmlOrderBy> *list, QmlOrderBy *orderBy)
{
    // The callback is static and gets just the list property, so the owner is recovered from
    // list->object; an owner of another type casts to null and the call does nothing.
    if (auto *parameters = qobject_cast<QmlStatisticsQueryParameters *>(list->object))
        parameters->appendOrderBy(orderBy);
}

void QmlStatisticsQueryParameters::orderByClear(QQmlListProperty<QmlOrderBy> *list)
{
    auto *parameters = qobject_cast<QmlStatisticsQueryParameters *>(list->object);
    if (!parameters)
        return;
    // Both sides are emptied: clearing the copy alone would let the next orderByFields() read
    // bring the old entries back from the core object.
    parameters->m_orderByFields.clear();
    parameters->m_parameters->setOrderByFields({});
    emit parameters->orderByFieldsChanged();
}

QmlEnums::SpatialRelationship QmlStatisticsQueryParameters::spatialRelationship() const
{
    // Converted by number, so the QML and core enumerations must keep equal values for equal
    // meanings.
    return static_cast<QmlEnums::SpatialRelationship>(m_parameters->spatialRelationship());
}

void QmlStatisticsQueryParameters::setSpatialRelationship(QmlEnums::SpatialRelationship spatialRelationship)
{
    if (this->spatialRelationship() == spatialRelationship)
        return;
    m_parameters->setSpatialRelationship(
        static_cast<Qelvo::TerrikRuntime::SpatialRelationship>(spatialRelationship));
    emit spatialRelationshipChanged();
}

QQmlListProperty<QmlStatisticDefinition> QmlStatisticsQueryParameters::statisticDefinitions()
{
    if (m_definitions.isEmpty())
        m_definitions = m_parameters->statisticDefinitions();
    return QQmlListProperty<QmlStatisticDefinition>(this, &m_definitions,
        &QmlStatisticsQueryParameters::definitionAppend, &QmlStatisticDefinition::listCount,
        &QmlStatisticDefinition::listAt, &QmlStatisticsQueryParameters::definitionClear);
}

void QmlStatisticsQueryParameters::appendDefinition(QmlStatisticDefinition *definition)
{
    if (!definition)
        return;
    m_definitions.append(definition->rtStatisticDefinitionImplSP());
    m_parameters->setStatisticDefinitions(m_definitions);
    emit statisticDefinitionsChanged();
}

void QmlStatisticsQueryParameters::definitionAppend(
    QQmlListProperty<QmlStatisticDefinition> *list, QmlStatisticDefinition *definition)
{
    if (auto *parameters = qobject_cast<QmlStatisticsQueryParameters *>(list->object))
        parameters->appendDefinition(definition);
}

void QmlStatisticsQueryParameters::definitionClear(QQmlListProperty<QmlStatisticDefinition> *list)
{
    auto *parameters = qobject_cast<QmlStatisticsQueryParameters *>(list->object);
    if (!parameters)
        return;
    parameters->m_definitions.clear();
    parameters->m_parameters->setStatisticDefinitions({});
    emit parameters->statisticDefinitionsChanged();
}

QString QmlStatisticsQueryParameters::whereClause() const
{
    return m_parameters->whereClause();
}

void QmlStatisticsQueryParameters::setWhereClause(const QString &whereClause)
{
    if (m_parameters->whereClause() == whereClause)
        return;
    m_parameters->setWhereClause(whereClause);
    emit whereClauseChanged();
}

QmlTimeExtent *QmlStatisticsQueryParameters::timeExtent() const
{
    return javaScriptOwned<QmlTimeExtent>(m_parameters->timeExtent());
}

void QmlStatisticsQueryParameters::setTimeExtent(QmlTimeExtent *timeExtent)
{
    // The core time extent is fetched anew at every objectChanged instead of being captured, so
    // the query gets whichever core object the wrapper holds by then.
    follow(timeExtent, "timeExtent", [this, timeExtent] {
        m_parameters->setTimeExtent(timeExtent->rtTimeExtentImplSP());
        emit timeExtentChanged();
    });
    m_parameters->setTimeExtent(timeExtent ? timeExtent->rtTimeExtentImplSP() : nullptr);
    emit timeExtentChanged();
}

QQmlListProperty<QObject> QmlStatisticsQueryParameters::objects()
{
    // Append is the one callback specific to this class; counting, access and clearing stay with
    // QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlStatisticsQueryParameters::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlStatisticsQueryParameters::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *parameters = qobject_cast<QmlStatisticsQueryParameters *>(list->object);
    if (!parameters || !child)
        return;
    // Unlike the list properties' append, the caches are not first filled from the core object.
    if (auto *geometry = qobject_cast<QmlGeometry *>(child))
        parameters->setGeometry(geometry);
    else if (auto *orderBy = qobject_cast<QmlOrderBy *>(child))
        parameters->appendOrderBy(orderBy);
    else if (auto *definition = qobject_cast<QmlStatisticDefinition *>(child))
        parameters->appendDefinition(definition);
    else if (auto *timeExtent = qobject_cast<QmlTimeExtent *>(child))
        parameters->setTimeExtent(timeExtent);
    // Reached for children of any type, including those matched above, so an applied child also
    // goes to the common object handling. A second Geometry child replaces the first, whereas
    // OrderBy children add up in the order they are appended.
    QmlObject::objectAppend(list, child);
}

QGVImpl::StatisticsQueryParametersImpl *QmlStatisticsQueryParameters::rtStatisticsQueryParametersImpl()
{
    return m_parameters.get();
}

const QGVImpl::StatisticsQueryParametersImpl *
QmlStatisticsQueryParameters::rtStatisticsQueryParametersImpl() const
{
    return m_parameters.get();
}

std::shared_ptr<QGVImpl::StatisticsQueryParametersImpl>
QmlStatisticsQueryParameters::rtStatisticsQueryParametersImplSP()
{
    return m_parameters;
}

std::shared_ptr<QGVImpl::StatisticsQueryParametersImpl>
QmlStatisticsQueryParameters::rtStatisticsQueryParametersImplSP() const
{
    return m_parameters;
}
