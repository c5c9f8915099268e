/*
 * Presents a geodatabase's feature table to QML, including one declared there with a related table
 * and relationship info. The base class holds the implementation, and the accessors here cast it
 * to its real type. The related table and the info can be set directly or by nesting the objects
 * in the declaration, since the append callback calls the same setters. Both setters refuse a
 * change once the table is loaded.
 */
#include "QmlGeodatabaseFeatureTable.h"

#include "GeodatabaseFeatureTableImpl.h"
#include "GeodatabaseImpl.h"
#include "QmlGeodatabase.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRelationshipInfo.h"
#include "RelationshipInfoImpl.h"
#include "TerrikRuntimeLogging.h"

// Gives the table a new implementation of its own, so the setters have something to write to.
QmlGeodatabaseFeatureTable::QmlGeodatabaseFeatureTable(QObject *parent)
    : QmlGeodatabaseFeatureTable(std::make_shared<QGVImpl::GeodatabaseFeatureTableImpl>(), parent)
{ }

QmlGeodatabaseFeatureTable::QmlGeodatabaseFeatureTable(
    const std::shared_ptr<QGVImpl::GeodatabaseFeatureTableImpl> &table, QObject *parent)
    : QmlTerrikFeatureTable(table, parent)
{ }

QmlGeodatabaseFeatureTable::~QmlGeodatabaseFeatureTable() = default;

QGVImpl::GeodatabaseFeatureTableImpl *QmlGeodatabaseFeatureTable::rtGeodatabaseFeatureTableImpl()
{
    // Nothing checks this cast at run time; it holds because both constructors hand the base class
    // a GeodatabaseFeatureTableImpl.
    return static_cast<QGVImpl::GeodatabaseFeatureTableImpl *>(rtFeatureTableImpl());
}

const QGVImpl::GeodatabaseFeatureTableImpl *QmlGeodatabaseFeatureTable::rtGeodatabaseFeatureTableImpl() const
{
    return static_cast<const QGVImpl::GeodatabaseFeatureTableImpl *>(rtFeatureTableImpl());
}

std::shared_ptr<QGVImpl::GeodatabaseFeatureTableImpl>
QmlGeodatabaseFeatureTable::rtGeodatabaseFeatureTableImplSP()
{
    return std::static_pointer_cast<QGVImpl::GeodatabaseFeatureTableImpl>(rtFeatureTableImplSP());
}

std::shared_ptr<QGVImpl::GeodatabaseFeatureTableImpl>
QmlGeodatabaseFeatureTable::rtGeodatabaseFeatureTableImplSP() const
{
    return std::static_pointer_cast<QGVImpl::GeodatabaseFeatureTableImpl>(rtFeatureTableImplSP());
}

QmlGeodatabase *QmlGeodatabaseFeatureTable::geodatabase() const
{
    const auto *impl = rtGeodatabaseFeatureTableImpl();
    // Follows the implementation to its geodatabase at each call, so this wrapper stores no
    // pointer to it.
    return impl ? CreateModeOneToOne::wrapperFor<QmlGeodatabase>(impl->geodatabase()) : nullptr;
}

QmlGeodatabaseFeatureTable *QmlGeodatabaseFeatureTable::initRelatedTable() const
{
    const auto *impl = rtGeodatabaseFeatureTableImpl();
    return impl ? CreateModeOneToOne::wrapperFor<QmlGeodatabaseFeatureTable>(impl->table()) : nullptr;
}

void QmlGeodatabaseFeatureTable::setInitRelatedTable(QmlGeodatabaseFeatureTable *table)
{
    auto *impl = rtGeodatabaseFeatureTableImpl();
    if (!impl)
        return;
    // A true result means the change was refused: the implementation keeps its table and no change
    // signal goes out.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_GEODATABASE(),
            "void QmlGeodatabaseFeatureTable::setInitRelatedTable(QmlGeodatabaseFeatureTable*)",
            QStringLiteral("Cannot set initRelatedTable on a geodatabase feature table after it's loaded")))
        return;
    // Null is allowed and passed on as null. The implementation is handed over, not the wrapper.
    impl->setTable(table ? table->rtGeodatabaseFeatureTableImplSP() : nullptr);
    emit initRelatedTableChanged();
}

QmlRelationshipInfo *QmlGeodatabaseFeatureTable::relationshipInfo() const
{
    const auto *impl = rtGeodatabaseFeatureTableImpl();
    const auto info = impl ? impl->relationshipInfo() : nullptr;
    // Each read gives a new wrapper without a parent, so two reads are different objects in QML
    // even when the info is the same.
    return info ? javaScriptOwned(new QmlRelationshipInfo(info, nullptr)) : nullptr;
}

void QmlGeodatabaseFeatureTable::setRelationshipInfo(QmlRelationshipInfo *info)
{
    auto *impl = rtGeodatabaseFeatureTableImpl();
    if (!impl)
        return;
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_GEODATABASE(),
            "void QmlGeodatabaseFeatureTable::setRelationshipInfo(QmlRelationshipInfo*)",
            QStringLiteral("Cannot set relationshipInfo on a geodatabase feature table after it's loaded")))
        return;
    impl->setRelationshipInfo(info ? info->rtRelationshipInfoImplSP() : nullptr);
    // Sent for each accepted call, even if the info is the same as before.
    emit relationshipInfoChanged();
}

QQmlListProperty<QObject> QmlGeodatabaseFeatureTable::objects()
{
    // The data pointer is null because objectAppend finds its table through the list's object
    // field. Only append is special here; counting, reading and clearing use the shared functions
    // of QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeodatabaseFeatureTable::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeodatabaseFeatureTable::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *table = qobject_cast<QmlGeodatabaseFeatureTable *>(list->object);
    if (!object || !table)
        return;
    // An object sets at most one property, chosen by its class. If two related tables are nested,
    // the later one replaces the earlier.
    if (auto *related = qobject_cast<QmlGeodatabaseFeatureTable *>(object))
        table->setInitRelatedTable(related);
    else if (auto *info = qobject_cast<QmlRelationshipInfo *>(object))
        table->setRelationshipInfo(info);
    // The object goes on to the base class in any case, even if it was just used as a property
    // value or its setter refused it.
    QmlFeatureTable::objectAppend(list, object);
}

bool QmlGeodatabaseFeatureTable::hasLocalEditsSince(const QDateTime &date) const
{
    const auto *impl = rtGeodatabaseFeatureTableImpl();
    return impl && impl->hasLocalEditsSince(date);
}

int QmlGeodatabaseFeatureTable::listCount(QQmlListProperty<QmlGeodatabaseFeatureTable> *list)
{
    // Reads the owner's list at call time, so the count follows any change to it.
    return static_cast<ImplList *>(list->data)->size();
}

QmlGeodatabaseFeatureTable *QmlGeodatabaseFeatureTable::listAt(
    QQmlListProperty<QmlGeodatabaseFeatureTable> *list, int index)
{
    const auto *tables = static_cast<ImplList *>(list->data);
    // Indexes run from 0 to one below the size, so in an empty list even 0 gives null.
    if (index < 0 || index >= tables->size())
        return nullptr;
    return CreateModeOneToOne::wrapperFor<QmlGeodatabaseFeatureTable>(tables->at(index));
}

void QmlGeodatabaseFeatureTable::listAppend(
    QQmlListProperty<QmlGeodatabaseFeatureTable> *list, QmlGeodatabaseFeatureTable *table)
{
    // The list shares ownership of the table's implementation; a null table is ignored.
    if (table)
        static_cast<ImplList *>(list->data)->append(table->rtGeodatabaseFeatureTableImplSP());
}

void QmlGeodatabaseFeatureTable::listClear(QQmlListProperty<QmlGeodatabaseFeatureTable> *list)
{
    static_cast<ImplList *>(list->data)->clear();
}
