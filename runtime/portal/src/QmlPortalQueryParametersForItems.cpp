/*
 * Adds the item criteria (group, item, owner and item types) to the base search parameters,
 * storing them in the base's core object. Each setter returns early on an equal value, so neither
 * its own signal nor queryChanged is sent. Otherwise it writes the core, emits its own signal and
 * calls criterionChanged last.
 */
#include "QmlPortalQueryParametersForItems.h"

#include "PortalQueryParametersImpl.h"

QmlPortalQueryParametersForItems::QmlPortalQueryParametersForItems(QObject *parent)
    : QmlPortalQueryParametersForItems(std::make_shared<QGVImpl::PortalQueryParametersForItemsImpl>(), parent)
{
    // Unlike group searches, item searches made by QML also announce a new query when the search
    // string changes.
    setQueryFollows(QueryFollows::CriteriaAndSearchString);
}

QmlPortalQueryParametersForItems::QmlPortalQueryParametersForItems(
    const std::shared_ptr<QGVImpl::PortalQueryParametersForItemsImpl> &impl, QObject *parent)
    : QmlPortalQueryParameters(impl, parent)
{ }

QmlPortalQueryParametersForItems::~QmlPortalQueryParametersForItems() = default;

QGVImpl::PortalQueryParametersForItemsImpl *QmlPortalQueryParametersForItems::items() const
{
    // Both constructors hand the base an items core object, so the static downcast matches the
    // real type; a new constructor must keep to this.
    return static_cast<QGVImpl::PortalQueryParametersForItemsImpl *>(rtPortalQueryParametersImplSP().get());
}

std::shared_ptr<QGVImpl::PortalQueryParametersForItemsImpl>
QmlPortalQueryParametersForItems::rtPortalQueryParametersForItemsImplSP() const
{
    return std::static_pointer_cast<QGVImpl::PortalQueryParametersForItemsImpl>(
        rtPortalQueryParametersImplSP());
}

QString QmlPortalQueryParametersForItems::groupId() const
{
    return items()->groupId();
}

void QmlPortalQueryParametersForItems::setGroupId(const QString &groupId)
{
    if (items()->groupId() == groupId)
        return;
    items()->setGroupId(groupId);
    emit groupIdChanged();
    criterionChanged();
}

QString QmlPortalQueryParametersForItems::itemId() const
{
    return items()->itemId();
}

void QmlPortalQueryParametersForItems::setItemId(const QString &itemId)
{
    if (items()->itemId() == itemId)
        return;
    items()->setItemId(itemId);
    emit itemIdChanged();
    criterionChanged();
}

QString QmlPortalQueryParametersForItems::owner() const
{
    return items()->owner();
}

void QmlPortalQueryParametersForItems::setOwner(const QString &owner)
{
    if (items()->owner() == owner)
        return;
    items()->setOwner(owner);
    emit ownerChanged();
    criterionChanged();
}

QVariantList QmlPortalQueryParametersForItems::types() const
{
    QVariantList list;
    // The const local keeps the range-for from detaching a shared QList. The values go out as
    // plain int, so script sees numbers.
    const auto types = items()->types();
    for (auto type : types)
        list.append(static_cast<int>(type));
    return list;
}

// Converts before comparing, so the stored form decides what counts as a change. With 2 and 3
// stored, writing [2, "3"] converts to the same list and does nothing.
void QmlPortalQueryParametersForItems::setTypes(const QVariantList &types)
{
    QList<Qelvo::TerrikRuntime::PortalItemType> converted;
    for (const QVariant &type : types)
        converted.append(static_cast<Qelvo::TerrikRuntime::PortalItemType>(type.toInt()));
    // List equality respects order and duplicates: [3, 2] over a stored [2, 3] is a change and
    // signals, even though it names the same types.
    if (converted == items()->types())
        return;
    items()->setTypes(converted);
    emit typesChanged();
    criterionChanged();
}
