#pragma once

#include "QmlFeatureTable.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class GeoPackageFeatureTableImpl;
} // namespace QGVImpl

class QmlGeoPackage;

// A feature table of a GeoPackage ("GeoPackageFeatureTable"), made by the package's list or the table
// factory, never by QML.
class QmlGeoPackageFeatureTable : public QmlFeatureTable
{
    Q_OBJECT

    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)
    Q_PROPERTY(QmlGeoPackage *geoPackage READ geoPackage NOTIFY geoPackageChanged)

public:
    QmlGeoPackageFeatureTable(
        const std::shared_ptr<QGVImpl::GeoPackageFeatureTableImpl> &table, QObject *parent);
    ~QmlGeoPackageFeatureTable() override;

    void emitLoadablePropertiesChanged() override;

    QGVImpl::GeoPackageFeatureTableImpl *rtGeoPackageFeatureTableImpl();
    std::shared_ptr<QGVImpl::GeoPackageFeatureTableImpl> rtGeoPackageFeatureTableImplSP() const;

    QString description() const;
    QmlGeoPackage *geoPackage() const;

    // A QML list over a list of table implementations that the list's owner holds.
    using ImplList = QList<std::shared_ptr<QGVImpl::GeoPackageFeatureTableImpl>>;
    static int listCount(QQmlListProperty<QmlGeoPackageFeatureTable> *list);
    static QmlGeoPackageFeatureTable *listAt(QQmlListProperty<QmlGeoPackageFeatureTable> *list, int index);
    static void listAppend(
        QQmlListProperty<QmlGeoPackageFeatureTable> *list, QmlGeoPackageFeatureTable *table);
    static void listClear(QQmlListProperty<QmlGeoPackageFeatureTable> *list);

signals:
    void descriptionChanged();
    void geoPackageChanged();
};
