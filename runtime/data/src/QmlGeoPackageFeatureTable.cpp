/*
 * Wraps one feature table of a package for QML and supplies the callbacks behind a QML list of
 * such tables. The base class holds the table, and the typed accessors cast it back down, which
 * holds because the constructor takes no other kind. The list callbacks work on the owner's list
 * of implementations and ask for a wrapper only when an element is read.
 */
#include "QmlGeoPackageFeatureTable.h"

#include "GeoPackageFeatureTableImpl.h"
#include "GeoPackageImpl.h"
#include "QmlGeoPackage.h"

QmlGeoPackageFeatureTable::QmlGeoPackageFeatureTable(
    const std::shared_ptr<QGVImpl::GeoPackageFeatureTableImpl> &table, QObject *parent)
    : QmlFeatureTable(table, parent)
{ }

QmlGeoPackageFeatureTable::~QmlGeoPackageFeatureTable() = default;

void QmlGeoPackageFeatureTable::emitLoadablePropertiesChanged()
{
    QmlFeatureTable::emitLoadablePropertiesChanged();
}

QGVImpl::GeoPackageFeatureTableImpl *QmlGeoPackageFeatureTable::rtGeoPackageFeatureTableImpl()
{
    return static_cast<QGVImpl::GeoPackageFeatureTableImpl *>(rtFeatureTableImpl());
}

std::shared_ptr<QGVImpl::GeoPackageFeatureTableImpl>
QmlGeoPackageFeatureTable::rtGeoPackageFeatureTableImplSP() const
{
    return std::static_pointer_cast<QGVImpl::GeoPackageFeatureTableImpl>(rtFeatureTableImplSP());
}

QString QmlGeoPackageFeatureTable::description() const
{
    const auto impl = rtGeoPackageFeatureTableImplSP();
    return impl ? impl->description() : QString();
}

QmlGeoPackage *QmlGeoPackageFeatureTable::geoPackage() const
{
    const auto impl = rtGeoPackageFeatureTableImplSP();
    // The package is found through the table's implementation at each call, so this class stores
    // no pointer back to it.
    return impl ? CreateModeOneToOne::wrapperFor<QmlGeoPackage>(impl->geoPackage()) : nullptr;
}

int QmlGeoPackageFeatureTable::listCount(QQmlListProperty<QmlGeoPackageFeatureTable> *list)
{
    return static_cast<ImplList *>(list->data)->size();
}

QmlGeoPackageFeatureTable *QmlGeoPackageFeatureTable::listAt(
    QQmlListProperty<QmlGeoPackageFeatureTable> *list, int index)
{
    const auto *tables = static_cast<ImplList *>(list->data);
    // With three tables the valid indexes are 0 to 2; -1 or 3 gives null and never reaches at().
    if (index < 0 || index >= tables->size())
        return nullptr;
    return CreateModeOneToOne::wrapperFor<QmlGeoPackageFeatureTable>(tables->at(index));
}

void QmlGeoPackageFeatureTable::listAppend(
    QQmlListProperty<QmlGeoPackageFeatureTable> *list, QmlGeoPackageFeatureTable *table)
{
    // The list takes the shared implementation, not the wrapper, so it does not keep the wrapper
    // alive.
    if (table)
        static_cast<ImplList *>(list->data)->append(table->rtGeoPackageFeatureTableImplSP());
}

void QmlGeoPackageFeatureTable::listClear(QQmlListProperty<QmlGeoPackageFeatureTable> *list)
{
    static_cast<ImplList *>(list->data)->clear();
}
