/*
 * Implements two QML wrappers: the sort order of one relationship, and the definition that
 * collects such orders for a popup. The first converts its 64-bit id to and from text and double,
 * and falls back to 0 for input it cannot take. The definition keeps a list of its own beside the
 * implementation's, because its QQmlListProperty needs a QList to point at; additions and clearing
 * go to both.
 */
#include "QmlPopupRelatedFeaturesSortOrder.h"

#include "OrderByImpl.h"
#include "PopupFieldImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlOrderBy.h"

#include <cmath>

using SortOrderList = QList<std::shared_ptr<QGVImpl::PopupRelatedFeaturesSortOrderImpl>>;

QmlPopupRelatedFeaturesSortOrder::QmlPopupRelatedFeaturesSortOrder(QObject *parent)
    : QmlPopupRelatedFeaturesSortOrder(std::make_shared<QGVImpl::PopupRelatedFeaturesSortOrderImpl>(), parent)
{ }

QmlPopupRelatedFeaturesSortOrder::QmlPopupRelatedFeaturesSortOrder(
    const std::shared_ptr<QGVImpl::PopupRelatedFeaturesSortOrderImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Both id setters emit only relationshipIdChanged; this relay passes it on so that bindings to
    // relationshipIdAsInt are updated too.
    connect(this, &QmlPopupRelatedFeaturesSortOrder::relationshipIdChanged, this,
        &QmlPopupRelatedFeaturesSortOrder::relationshipIdAsIntChanged);
    connectSignals();
}

QmlPopupRelatedFeaturesSortOrder::~QmlPopupRelatedFeaturesSortOrder() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupRelatedFeaturesSortOrder::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPopupRelatedFeaturesSortOrder::relationshipId() const
{
    return QString::number(m_impl->relationshipId());
}

void QmlPopupRelatedFeaturesSortOrder::setRelationshipId(const QString &id)
{
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    // Text that is no decimal qint64 gives 0, whether it is "abc" or "9223372036854775808", one
    // past the largest value; "42" gives 42.
    m_impl->setRelationshipId(ok ? number : 0);
    emit relationshipIdChanged();
}

double QmlPopupRelatedFeaturesSortOrder::relationshipIdAsInt()
{
    const qint64 id = m_impl->relationshipId();
    const double value = double(id);
    constexpr double limit = 9223372036854775808.0; // 2^63
    // The range tests come first because converting an out-of-range double to qint64 is undefined:
    // the largest id, 2^63 - 1, rounds up to 2^63 and is caught here. The round trip then finds
    // lost digits: 9007199254740993 becomes 9007199254740992 and no longer matches.
    if (value >= limit || value < -limit || qint64(value) != id) {
        // Format 'f' with no decimals writes the double in full instead of with an exponent, so
        // that the message shows which digits changed. The rounded value is still returned.
        setError(errorWithMessage(QStringLiteral("Overflow detected on property %1: %2 truncated to %3")
                                      .arg(QStringLiteral("relationshipIdAsInt"))
                                      .arg(id)
                                      .arg(value, 0, 'f', 0)));
    }
    return value;
}

void QmlPopupRelatedFeaturesSortOrder::setRelationshipIdAsInt(double id)
{
    // A whole number within the doubles' exact integers; the six-digit text form would lose 1234567.
    constexpr double exact = 9007199254740992.0; // 2^53
    // For example, 1234567 and -5 are kept, while 12.5, NaN and 1e16 give 0. An id set this way
    // reads back through relationshipIdAsInt without an error.
    const bool whole = std::isfinite(id) && std::floor(id) == id && std::fabs(id) <= exact;
    m_impl->setRelationshipId(whole ? qint64(id) : 0);
    emit relationshipIdChanged();
}

QmlOrderBy *QmlPopupRelatedFeaturesSortOrder::orderByField() const
{
    return javaScriptOwned<QmlOrderBy>(m_impl->orderByField());
}

void QmlPopupRelatedFeaturesSortOrder::setOrderByField(QmlOrderBy *orderBy)
{
    // A null order is passed on as a null implementation; the signal follows even if the same
    // object is set again.
    m_impl->setOrderByField(orderBy ? orderBy->rtOrderByImplSP() : nullptr);
    emit orderByFieldChanged();
}

int QmlPopupRelatedFeaturesSortOrder::listCount(QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list)
{
    // The cast from a void pointer checks nothing, so data must point at a list of exactly this
    // type; sortOrder() passes m_sortOrder.
    return static_cast<SortOrderList *>(list->data)->size();
}

QmlPopupRelatedFeaturesSortOrder *QmlPopupRelatedFeaturesSortOrder::listAt(
    QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list, int index)
{
    const auto *orders = static_cast<SortOrderList *>(list->data);
    if (index < 0 || index >= orders->size() || !orders->at(index))
        return nullptr;
    return javaScriptOwned<QmlPopupRelatedFeaturesSortOrder>(orders->at(index));
}

void QmlPopupRelatedFeaturesSortOrder::listAppend(
    QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list, QmlPopupRelatedFeaturesSortOrder *item)
{
    static_cast<SortOrderList *>(list->data)->append(item->rtPopupRelatedFeaturesSortOrderImplSP());
}

void QmlPopupRelatedFeaturesSortOrder::listClear(QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list)
{
    static_cast<SortOrderList *>(list->data)->clear();
}

QmlPopupRelatedFeaturesDefinition::QmlPopupRelatedFeaturesDefinition(QObject *parent)
    : QmlPopupRelatedFeaturesDefinition(
        std::make_shared<QGVImpl::PopupRelatedFeaturesDefinitionImpl>(), parent)
{ }

QmlPopupRelatedFeaturesDefinition::QmlPopupRelatedFeaturesDefinition(
    const std::shared_ptr<QGVImpl::PopupRelatedFeaturesDefinitionImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlPopupRelatedFeaturesDefinition::~QmlPopupRelatedFeaturesDefinition() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupRelatedFeaturesDefinition::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlPopupRelatedFeaturesDefinition::showRelatedFeatures() const
{
    return m_impl->showRelatedFeatures();
}

void QmlPopupRelatedFeaturesDefinition::setShowRelatedFeatures(bool show)
{
    if (m_impl->showRelatedFeatures() == show)
        return;
    m_impl->setShowRelatedFeatures(show);
    emit showRelatedFeaturesChanged();
}

QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> QmlPopupRelatedFeaturesDefinition::sortOrder()
{
    // Takes the implementation's orders only while the local list is empty. Count and element
    // access below read that list through the data pointer, while append and clear go to the
    // definition, so that the implementation is updated and the signal sent.
    if (m_sortOrder.isEmpty())
        m_sortOrder = m_impl->sortOrder();
    return QQmlListProperty<QmlPopupRelatedFeaturesSortOrder>(this, &m_sortOrder,
        &QmlPopupRelatedFeaturesDefinition::sortOrderAppend, &QmlPopupRelatedFeaturesSortOrder::listCount,
        &QmlPopupRelatedFeaturesSortOrder::listAt, &QmlPopupRelatedFeaturesDefinition::sortOrderClear);
}

void QmlPopupRelatedFeaturesDefinition::appendSortOrder(QmlPopupRelatedFeaturesSortOrder *order)
{
    if (!order)
        return;
    m_sortOrder.append(order->rtPopupRelatedFeaturesSortOrderImplSP());
    m_impl->appendSortOrder(order->rtPopupRelatedFeaturesSortOrderImplSP());
    emit sortOrderChanged();
}

void QmlPopupRelatedFeaturesDefinition::sortOrderAppend(
    QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list, QmlPopupRelatedFeaturesSortOrder *order)
{
    if (auto *definition = qobject_cast<QmlPopupRelatedFeaturesDefinition *>(list->object))
        definition->appendSortOrder(order);
}

void QmlPopupRelatedFeaturesDefinition::sortOrderClear(
    QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list)
{
    auto *definition = qobject_cast<QmlPopupRelatedFeaturesDefinition *>(list->object);
    if (!definition)
        return;
    definition->m_sortOrder.clear();
    // The implementation must be emptied as well: otherwise the next sortOrder() would find the
    // local list empty and fill it again with the old orders.
    definition->m_impl->setSortOrder(definition->m_sortOrder);
    emit definition->sortOrderChanged();
}

QQmlListProperty<QObject> QmlPopupRelatedFeaturesDefinition::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlPopupRelatedFeaturesDefinition::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlPopupRelatedFeaturesDefinition::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *definition = qobject_cast<QmlPopupRelatedFeaturesDefinition *>(list->object);
    if (!definition || !child)
        return;
    // A child that is a sort order joins the sort orders as well; a child of whatever type then
    // goes to the base class's list.
    if (auto *order = qobject_cast<QmlPopupRelatedFeaturesSortOrder *>(child))
        definition->appendSortOrder(order);
    QmlObject::objectAppend(list, child);
}
