/*
 * Exposes the parameters of a feature query to QML over a shared core object. Plain values are
 * compared, written and announced. Object values such as the geometry are written each time and
 * also followed: when the value emits objectChanged, its core object is fetched and applied again.
 * Object ids pass as text or as doubles, and the sort fields live in a local list that is written
 * whole to the core on each append or clear. Children declared inside the element are routed by
 * type to the matching setter.
 */
#include "QmlQueryParameters.h"

#include "QmlNumberForms.h"

#include "GeometryImpl.h"
#include "OrderByImpl.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPropertyConnection.h"
#include "QmlSpatialReference.h"
#include "QmlTimeExtent.h"
#include "QueryParametersImpl.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TimeExtentImpl.h"
#include "Utility.h"

#include <cmath>

namespace {

// Both numbers and equal; a NaN on either side is a change.
bool sameNumber(double a, double b)
{
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

// 2^63 as a double: the first value past the 64-bit range, exactly representable.
constexpr double int64Limit = 9223372036854775808.0;

} // namespace

QmlQueryParameters::QmlQueryParameters(QObject *parent)
    : QmlQueryParameters(std::make_shared<QGVImpl::QueryParametersImpl>(), parent)
{ }

QmlQueryParameters::QmlQueryParameters(
    const std::shared_ptr<QGVImpl::QueryParametersImpl> &queryParameters, QObject *parent)
    : QmlObject(parent)
    , m_queryParameters(queryParameters ? queryParameters : std::make_shared<QGVImpl::QueryParametersImpl>())
{
    // The text and number forms share one store, so a change of the ids notifies bindings on both;
    // setters need to emit only objectIdsChanged.
    connect(this, &QmlQueryParameters::objectIdsChanged, this, &QmlQueryParameters::objectIdsAsIntsChanged);
    connectSignals();
}

QmlQueryParameters::~QmlQueryParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlQueryParameters::rtObjectImplSP() const
{
    return m_queryParameters;
}

// Replaces the link for one property, or only ends it when value is null. Links are kept by
// property name on the core object, so when two wrappers share it and the second sets a geometry,
// the first wrapper's geometry is no longer followed.
void QmlQueryParameters::follow(QmlObject *value, const char *property, const std::function<void()> &reapply)
{
    // The link lives on the core object, which may outlive this wrapper: the wrapper is its context.
    QmlPropertyConnection::drop(m_queryParameters.get(), property);
    if (value) {
        QmlPropertyConnection::keep(
            m_queryParameters.get(), property, connect(value, &QmlObject::objectChanged, this, reapply));
    }
}

QmlGeometry *QmlQueryParameters::geometry() const
{
    return QmlGeometryFactory::create(m_queryParameters->geometry());
}

void QmlQueryParameters::setGeometry(QmlGeometry *geometry)
{
    // The raw pointer is usable inside the lambda because only the geometry's own objectChanged
    // runs it, and the link ends with the geometry. The core object is fetched at each run and not
    // captured, so a wrapper that has since moved to another one passes on the current one.
    follow(geometry, "geometry", [this, geometry] {
        m_queryParameters->setGeometry(geometry->rtGeometryImplSP());
        emit geometryChanged();
    });
    // Written and announced even if the same geometry is set again; null is passed on to the core.
    m_queryParameters->setGeometry(geometry ? geometry->rtGeometryImplSP() : nullptr);
    emit geometryChanged();
}

QmlSpatialReference *QmlQueryParameters::inSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_queryParameters->inSpatialReference());
}

double QmlQueryParameters::maxAllowableOffset() const
{
    return m_queryParameters->maxAllowableOffset();
}

void QmlQueryParameters::setMaxAllowableOffset(double maxAllowableOffset)
{
    // Setting NaN over a stored NaN still writes and emits, as sameNumber() matches no NaN.
    if (sameNumber(m_queryParameters->maxAllowableOffset(), maxAllowableOffset))
        return;
    m_queryParameters->setMaxAllowableOffset(maxAllowableOffset);
    emit maxAllowableOffsetChanged();
}

int QmlQueryParameters::maxFeatures() const
{
    return m_queryParameters->maxFeatures();
}

void QmlQueryParameters::setMaxFeatures(int maxFeatures)
{
    if (m_queryParameters->maxFeatures() == maxFeatures)
        return;
    m_queryParameters->setMaxFeatures(maxFeatures);
    emit maxFeaturesChanged();
}

QStringList QmlQueryParameters::objectIds() const
{
    return QGVImpl::Utility::toQStringList(m_queryParameters->objectIds());
}

void QmlQueryParameters::setObjectIds(const QStringList &objectIds)
{
    // Order counts: the ids 1, 2 set over 2, 1 are written and announced.
    if (objectIds == this->objectIds())
        return;
    m_queryParameters->setObjectIds(QGVImpl::Utility::fromQStringList(objectIds));
    emit objectIdsChanged();
}

QVariantList QmlQueryParameters::objectIdsAsInts()
{
    QVariantList numbers;
    // Reading can set an error on this object, which is why the method is not const: the id
    // 9007199254740993 comes out as 9007199254740992 and is reported under its index.
    const QList<double> doubles
        = QmlNumberForms::asDoubles(this, m_queryParameters->objectIds(), QStringLiteral("objectIdsAsInts"));
    numbers.reserve(doubles.size());
    for (double number : doubles)
        numbers.append(number);
    return numbers;
}

void QmlQueryParameters::setObjectIdsAsInts(const QVariantList &objectIds)
{
    QStringList texts;
    texts.reserve(objectIds.size());
    for (int i = 0; i < objectIds.size(); ++i) {
        bool ok = false;
        const double number = objectIds.at(i).toDouble(&ok);
        // No double lies strictly between -2^63 - 1 and -2^63; NaN fails every comparison.
        if (!ok || !(number >= -int64Limit && number < int64Limit)) {
            // Only this entry is skipped; the others are still set, in their order, so later ids
            // move up one place.
            qCWarning(QML_CORE) << Q_FUNC_INFO << "Not a 64-bit id, left out: index" << i;
            continue;
        }
        // The cast drops the fraction, so 42.9 becomes "42". The range check above must stay ahead
        // of it, as casting a double outside the qint64 range is undefined.
        texts.append(QString::number(static_cast<qint64>(number)));
    }
    setObjectIds(texts);
}

QQmlListProperty<QmlOrderBy> QmlQueryParameters::orderByFields()
{
    // An empty local list is filled from the core, so fields set there before the first read show
    // up. The list property points into this wrapper, so it is valid only while the wrapper lives.
    if (m_orderByFields.isEmpty())
        m_orderByFields = m_queryParameters->orderByFields();
    // Append and clear are this class's own, as those of QmlOrderBy would change only the local
    // copy and emit nothing.
    return QQmlListProperty<QmlOrderBy>(this, &m_orderByFields, &QmlQueryParameters::orderByAppend,
        &QmlOrderBy::listCount, &QmlOrderBy::listAt, &QmlQueryParameters::orderByClear);
}

void QmlQueryParameters::appendOrderBy(QmlOrderBy *orderBy)
{
    if (!orderBy)
        return;
    m_orderByFields.append(orderBy->rtOrderByImplSP());
    m_queryParameters->setOrderByFields(m_orderByFields);
    emit orderByFieldsChanged();
}

void QmlQueryParameters::orderByAppend(QQmlListProperty<QmlOrderBy> *list, QmlOrderBy *orderBy)
{
    if (auto *queryParameters = qobject_cast<QmlQueryParameters *>(list->object))
        queryParameters->appendOrderBy(orderBy);
}

void QmlQueryParameters::orderByClear(QQmlListProperty<QmlOrderBy> *list)
{
    auto *queryParameters = qobject_cast<QmlQueryParameters *>(list->object);
    if (!queryParameters)
        return;
    // Both lists must be emptied: if the core kept its fields, the next orderByFields() read would
    // fill the local list with them again.
    queryParameters->m_orderByFields.clear();
    queryParameters->m_queryParameters->setOrderByFields({});
    emit queryParameters->orderByFieldsChanged();
}

QmlSpatialReference *QmlQueryParameters::outSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_queryParameters->outSpatialReference());
}

void QmlQueryParameters::setOutSpatialReference(QmlSpatialReference *spatialReference)
{
    follow(spatialReference, "outSpatialReference", [this, spatialReference] {
        m_queryParameters->setOutSpatialReference(spatialReference->rtSpatialReferenceImplSP());
        emit outSpatialReferenceChanged();
    });
    m_queryParameters->setOutSpatialReference(
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr);
    emit outSpatialReferenceChanged();
}

bool QmlQueryParameters::isReturnGeometry() const
{
    return m_queryParameters->isReturnGeometry();
}

void QmlQueryParameters::setReturnGeometry(bool returnGeometry)
{
    if (m_queryParameters->isReturnGeometry() == returnGeometry)
        return;
    m_queryParameters->setReturnGeometry(returnGeometry);
    emit returnGeometryChanged();
}

QmlEnums::SpatialRelationship QmlQueryParameters::spatialRelationship() const
{
    // Needs the same numbers in both enums, as the cast does not translate them.
    return static_cast<QmlEnums::SpatialRelationship>(m_queryParameters->spatialRelationship());
}

void QmlQueryParameters::setSpatialRelationship(QmlEnums::SpatialRelationship spatialRelationship)
{
    if (this->spatialRelationship() == spatialRelationship)
        return;
    m_queryParameters->setSpatialRelationship(
        static_cast<Qelvo::TerrikRuntime::SpatialRelationship>(spatialRelationship));
    emit spatialRelationshipChanged();
}

QString QmlQueryParameters::whereClause() const
{
    return m_queryParameters->whereClause();
}

void QmlQueryParameters::setWhereClause(const QString &whereClause)
{
    if (m_queryParameters->whereClause() == whereClause)
        return;
    m_queryParameters->setWhereClause(whereClause);
    emit whereClauseChanged();
}

int QmlQueryParameters::resultOffset() const
{
    return m_queryParameters->resultOffset();
}

void QmlQueryParameters::setResultOffset(int resultOffset)
{
    if (m_queryParameters->resultOffset() == resultOffset)
        return;
    m_queryParameters->setResultOffset(resultOffset);
    emit resultOffsetChanged();
}

QmlTimeExtent *QmlQueryParameters::timeExtent() const
{
    return javaScriptOwned<QmlTimeExtent>(m_queryParameters->timeExtent());
}

void QmlQueryParameters::setTimeExtent(QmlTimeExtent *timeExtent)
{
    follow(timeExtent, "timeExtent", [this, timeExtent] {
        m_queryParameters->setTimeExtent(timeExtent->rtTimeExtentImplSP());
        emit timeExtentChanged();
    });
    m_queryParameters->setTimeExtent(timeExtent ? timeExtent->rtTimeExtentImplSP() : nullptr);
    emit timeExtentChanged();
}

QQmlListProperty<QObject> QmlQueryParameters::objects()
{
    // Counting, reading and clearing stay with the base; clearing releases the children but leaves
    // the geometry, sort fields and other values they set.
    return QQmlListProperty<QObject>(this, nullptr, &QmlQueryParameters::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlQueryParameters::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *queryParameters = qobject_cast<QmlQueryParameters *>(list->object);
    if (!queryParameters || !child)
        return;
    // A second child of the same kind replaces the first as the value, except for sort fields,
    // which add up in the order declared.
    if (auto *geometry = qobject_cast<QmlGeometry *>(child))
        queryParameters->setGeometry(geometry);
    else if (auto *spatialReference = qobject_cast<QmlSpatialReference *>(child))
        queryParameters->setOutSpatialReference(spatialReference);
    else if (auto *orderBy = qobject_cast<QmlOrderBy *>(child))
        queryParameters->appendOrderBy(orderBy);
    else if (auto *timeExtent = qobject_cast<QmlTimeExtent *>(child))
        queryParameters->setTimeExtent(timeExtent);
    // Runs for every child, matched or not: the base makes it a child of this object, which keeps
    // a followed value alive.
    QmlObject::objectAppend(list, child);
}

QGVImpl::QueryParametersImpl *QmlQueryParameters::rtQueryParametersImpl()
{
    return m_queryParameters.get();
}

const QGVImpl::QueryParametersImpl *QmlQueryParameters::rtQueryParametersImpl() const
{
    return m_queryParameters.get();
}

std::shared_ptr<QGVImpl::QueryParametersImpl> QmlQueryParameters::rtQueryParametersImplSP()
{
    return m_queryParameters;
}

std::shared_ptr<QGVImpl::QueryParametersImpl> QmlQueryParameters::rtQueryParametersImplSP() const
{
    return m_queryParameters;
}
