/*
 * Wraps the settings of a related-features query for QML. Plain values live in the implementation
 * alone, and their setters signal only a real change. The sort order is also kept here as a list
 * that QML can point into, so each edit changes this copy first, then hands the whole list to the
 * implementation and signals. Children declared inside the object are sorted by type and passed on
 * to the same places.
 */
#include "QmlRelatedQueryParameters.h"

#include "OrderByImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlOrderBy.h"
#include "QmlRelationshipInfo.h"
#include "RelatedQueryParametersImpl.h"
#include "RelationshipInfoImpl.h"

QmlRelatedQueryParameters::QmlRelatedQueryParameters(QObject *parent)
    : QmlRelatedQueryParameters(std::make_shared<QGVImpl::RelatedQueryParametersImpl>(), parent)
{ }

// The implementation must not be null: the getters and setters use it without a test.
QmlRelatedQueryParameters::QmlRelatedQueryParameters(
    const std::shared_ptr<QGVImpl::RelatedQueryParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Runs in the body, when m_impl is already set and rtObjectImplSP() returns it.
    QmlObject::connectSignals();
}

QmlRelatedQueryParameters::~QmlRelatedQueryParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRelatedQueryParameters::rtObjectImplSP() const
{
    return m_impl;
}

QQmlListProperty<QmlOrderBy> QmlRelatedQueryParameters::orderByFields()
{
    // Filled from the implementation only while empty, so entries it already had show up before
    // QML counts or appends.
    if (m_orderBy.isEmpty())
        m_orderBy = m_impl->orderByFields();
    return QQmlListProperty<QmlOrderBy>(
        this, &m_orderBy, &orderByAppend, &QmlOrderBy::listCount, &QmlOrderBy::listAt, &orderByClear);
}

void QmlRelatedQueryParameters::orderByAppend(QQmlListProperty<QmlOrderBy> *list, QmlOrderBy *orderBy)
{
    auto *self = static_cast<QmlRelatedQueryParameters *>(list->object);
    if (!orderBy)
        return;
    // The implementation takes the order as a whole, so adding a third entry hands over all three
    // again.
    self->m_orderBy.append(orderBy->rtOrderByImplSP());
    self->m_impl->setOrderByFields(self->m_orderBy);
    emit self->orderByFieldsChanged();
}

void QmlRelatedQueryParameters::orderByClear(QQmlListProperty<QmlOrderBy> *list)
{
    auto *self = static_cast<QmlRelatedQueryParameters *>(list->object);
    self->m_orderBy.clear();
    // Both copies have to be emptied; if the implementation kept its entries, the next
    // orderByFields() would find the cache empty and bring them back.
    self->m_impl->setOrderByFields({});
    emit self->orderByFieldsChanged();
}

bool QmlRelatedQueryParameters::returnGeometry() const
{
    return m_impl->isReturnGeometry();
}

void QmlRelatedQueryParameters::setReturnGeometry(bool returnGeometry)
{
    // Setting the value it already has ends here, which keeps QML bindings from being evaluated
    // again for nothing.
    if (m_impl->isReturnGeometry() == returnGeometry)
        return;
    m_impl->setReturnGeometry(returnGeometry);
    emit returnGeometryChanged();
}

QmlRelationshipInfo *QmlRelatedQueryParameters::relationshipInfo() const
{
    return javaScriptOwned<QmlRelationshipInfo>(m_impl->relationshipInfo());
}

void QmlRelatedQueryParameters::setRelationshipInfo(QmlRelationshipInfo *relationshipInfo)
{
    // Null removes the relationship. There is no comparison with the current one, so
    // relationshipInfoChanged is emitted at every call.
    m_impl->setRelationshipInfo(relationshipInfo ? relationshipInfo->rtRelationshipInfoImplSP() : nullptr);
    emit relationshipInfoChanged();
}

QString QmlRelatedQueryParameters::whereClause() const
{
    return m_impl->whereClause();
}

void QmlRelatedQueryParameters::setWhereClause(const QString &whereClause)
{
    if (m_impl->whereClause() == whereClause)
        return;
    m_impl->setWhereClause(whereClause);
    emit whereClauseChanged();
}

int QmlRelatedQueryParameters::maxFeatures() const
{
    return m_impl->maxFeatures();
}

void QmlRelatedQueryParameters::setMaxFeatures(int maxFeatures)
{
    if (m_impl->maxFeatures() == maxFeatures)
        return;
    m_impl->setMaxFeatures(maxFeatures);
    emit maxFeaturesChanged();
}

int QmlRelatedQueryParameters::resultOffset() const
{
    return m_impl->resultOffset();
}

void QmlRelatedQueryParameters::setResultOffset(int resultOffset)
{
    if (m_impl->resultOffset() == resultOffset)
        return;
    m_impl->setResultOffset(resultOffset);
    emit resultOffsetChanged();
}

QQmlListProperty<QObject> QmlRelatedQueryParameters::objects()
{
    // The data pointer is null because the children are kept by QmlObject; only the append step is
    // replaced, to look at each child's type first.
    return QQmlListProperty<QObject>(this, nullptr, &objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlRelatedQueryParameters::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *self = static_cast<QmlRelatedQueryParameters *>(list->object);
    if (!object)
        return;
    // Order entries add up in the sequence they are declared, whereas a second relationship child
    // replaces the first.
    if (auto *orderBy = qobject_cast<QmlOrderBy *>(object)) {
        self->m_orderBy.append(orderBy->rtOrderByImplSP());
        self->m_impl->setOrderByFields(self->m_orderBy);
        emit self->orderByFieldsChanged();
    } else if (auto *info = qobject_cast<QmlRelationshipInfo *>(object)) {
        self->setRelationshipInfo(info);
    }
    // Every non-null child is also kept as a plain child, whether or not its type was used above.
    QmlObject::objectAppend(list, object);
}
