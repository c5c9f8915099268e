/*
 * Registers the QML types of local data under one uri, each with a number and a QML name, either
 * as creatable or as uncreatable. A type that gains members later is registered again under the
 * same name with a higher number, which is then the template argument too.
 */
#include "QmlLocalDataRegistration.h"

#include "QmlFeatureCollection.h"
#include "QmlFeatureCollectionTable.h"
#include "QmlFeatureCollectionTableListModel.h"
#include "QmlGeoPackage.h"
#include "QmlGeoPackageFeatureTable.h"
#include "QmlGeoPackageRaster.h"
#include "QmlGeodatabase.h"
#include "QmlGeodatabaseFeatureTable.h"
#include "QmlRegistration.h"
#include "QmlShapefileFeatureTable.h"
#include "QmlShapefileInfo.h"
#include "QmlTransportationNetworkDataset.h"

void QmlLocalDataRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;
    R::creatable<QmlGeodatabase>(uri, 0, "Geodatabase");
    R::creatable<QmlGeodatabase, 1>(uri, 1, "Geodatabase");
    R::creatable<QmlGeodatabase, 2>(uri, 2, "Geodatabase");
    R::creatable<QmlGeodatabase, 3>(uri, 3, "Geodatabase");
    R::uncreatable<QmlGeodatabaseFeatureTable>(uri, 0, "GeodatabaseFeatureTable");
    // From 1 on an app can declare this table itself. That fits its header, where initRelatedTable
    // and relationshipInfo carry REVISION 1.
    R::creatable<QmlGeodatabaseFeatureTable, 1>(uri, 1, "GeodatabaseFeatureTable");
    R::uncreatable<QmlTransportationNetworkDataset>(uri, 0, "TransportationNetworkDataset");
    R::creatable<QmlFeatureCollection>(uri, 0, "FeatureCollection");
    R::creatable<QmlFeatureCollection, 1>(uri, 1, "FeatureCollection");
    R::creatable<QmlFeatureCollectionTable>(uri, 0, "FeatureCollectionTable");
    // Its QML name comes with the other list models.
    R::uncreatable<QmlFeatureCollectionTableListModel>(uri, 0, "FeatureCollectionTableListModel");
    R::creatable<QmlGeoPackage>(uri, 2, "GeoPackage");
    R::uncreatable<QmlGeoPackageFeatureTable>(uri, 2, "GeoPackageFeatureTable");
    R::uncreatable<QmlGeoPackageRaster>(uri, 2, "GeoPackageRaster");
    // This type starts at 2, so its first registration has no template argument; the repeat at 3
    // does.
    R::creatable<QmlShapefileFeatureTable>(uri, 2, "ShapefileFeatureTable");
    R::creatable<QmlShapefileFeatureTable, 3>(uri, 3, "ShapefileFeatureTable");
    R::uncreatable<QmlShapefileInfo>(uri, 2, "ShapefileInfo");
}
