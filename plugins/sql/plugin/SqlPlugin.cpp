/*
 * Registers the SQL module's types with QML and remembers the engine that initialised the module.
 * QML calls registerTypes() before initializeEngine(), which runs for an engine that imports the
 * module. The engine pointer is kept as a dynamic property of the application object, so it can be
 * looked up by name without access to this class, and it is cleared when that engine is destroyed.
 */
#include "SqlPlugin.h"

#include "CoordinateSingleton.h"
#include "ST_Extent.h"
#include "ST_Geometry.h"
#include "ST_GeometryCollection.h"
#include "ST_LineString.h"
#include "ST_MultiLineString.h"
#include "ST_MultiPoint.h"
#include "ST_MultiPolygon.h"
#include "ST_Point.h"
#include "ST_Polygon.h"
#include "ST_Projection.h"
#include "ST_Singleton.h"
#include "SqlAbstractFunction.h"
#include "SqlAggregateFunction.h"
#include "SqlDatabase.h"
#include "SqlError.h"
#include "SqlField.h"
#include "SqlFieldList.h"
#include "SqlIndex.h"
#include "SqlIndexField.h"
#include "SqlQuery.h"
#include "SqlQueryModel.h"
#include "SqlScalarFunction.h"
#include "SqlSingleton.h"
#include "SqlTable.h"
#include "SqlTableModel.h"
#include "TypeRegistration.h"

#include <QCoreApplication>
#include <QGeoCoordinate>
#include <QGeoRectangle>
#include <QQmlEngine>
#include <qqml.h>

using namespace TypeRegistration;

// Outside any namespace, as Qt's resource initialiser requires.
static void initializeModuleResources()
{
    // Refers to the resource data by name; in a static build the linker could otherwise drop it.
    Q_INIT_RESOURCE(CorvalaSqlPlugin_qmldir);
}

namespace {

const char kEngineProperty[] = "STEngine";

// Gives null when the property is unset or holds another type. The pointer is read raw after an
// exact type check, because value() would go through qobject_cast: while destroyed() is being sent
// the engine is only a plain QObject, the cast would give null, and the comparison in
// initializeEngine() would fail.
QQmlEngine *storedEngine()
{
    const QVariant value = QCoreApplication::instance()->property(kEngineProperty);
    return value.userType() == qMetaTypeId<QQmlEngine *>()
        ? *static_cast<QQmlEngine *const *>(value.constData())
        : nullptr;
}
} // namespace

SqlPlugin::SqlPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void SqlPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Sql"));

    registerValueType<QGeoCoordinate>("QGeoCoordinate");
    registerValueType<QGeoRectangle>("QGeoRectangle");

    registerValueType<ST_Extent>("ST_Extent");
    registerValueType<ST_Geometry>("ST_Geometry");
    registerValueType<ST_Point>("ST_Point");
    registerValueType<ST_LineString>("ST_LineString");
    registerValueType<ST_Polygon>("ST_Polygon");
    registerValueType<ST_MultiPoint>("ST_MultiPoint");
    registerValueType<ST_MultiLineString>("ST_MultiLineString");
    registerValueType<ST_MultiPolygon>("ST_MultiPolygon");
    registerValueType<ST_GeometryCollection>("ST_GeometryCollection");
    // What ST.projection() gives: script reads its srid and toString().
    registerValueType<ST_Projection>("ST_Projection");

    // A singleton and its uncreatable twin (which makes its enums reachable) share one name, and the
    // later registration wins: the twin goes first, the singleton after it.
    registerUncreatable<ST_Singleton>(uri, "ST");
    qmlRegisterSingletonType<ST_Singleton>(uri, kMajor, kMinor, "ST", &ST_Singleton::provider);
    registerUncreatable<SqlSingleton>(uri, "Sql");
    qmlRegisterSingletonType<SqlSingleton>(uri, kMajor, kMinor, "Sql", &SqlSingleton::provider);

    // Script cannot create the base class, but QML has to know it as the element type of
    // SqlDatabase's functions list.
    registerUncreatable<SqlAbstractFunction>(uri, "SqlAbstractFunction");
    registerCreatable<SqlScalarFunction>(uri, "SqlScalarFunction");
    registerCreatable<SqlAggregateFunction>(uri, "SqlAggregateFunction");
    registerCreatable<SqlDatabase>(uri, "SqlDatabase");
    registerUncreatable<SqlFieldList>(uri, "SqlFieldList");
    registerUncreatable<SqlIndex>(uri, "SqlIndex");
    registerUncreatable<SqlTable>(uri, "SqlTable");
    registerUncreatable<SqlTableModel>(uri, "SqlTableModel");
    registerUncreatable<SqlQuery>(uri, "SqlQuery");
    registerUncreatable<SqlQueryModel>(uri, "SqlQueryModel");

    registerValueType<SqlError>("SqlError");
    registerValueType<SqlField>("SqlField");
    registerValueType<SqlIndexField>("SqlIndexField");

    // The same order as for ST and Sql: the twin first, so that the singleton wins the name.
    registerUncreatable<CoordinateSingleton>(uri, "Coordinate");
    qmlRegisterSingletonType<CoordinateSingleton>(
        uri, kMajor, kMinor, "Coordinate", &CoordinateSingleton::provider);
}

void SqlPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // The engine that initialised the module last, until it goes away.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->setProperty(kEngineProperty, QVariant::fromValue(engine));
        // With app as context, the connection ends with the application. The property is cleared
        // only if it still names this engine: after engines A and then B, the end of A leaves B
        // stored, and the end of B clears it without bringing A back.
        QObject::connect(engine, &QObject::destroyed, app, [engine]() {
            if (storedEngine() == engine)
                QCoreApplication::instance()->setProperty(kEngineProperty, QVariant());
        });
    }

    initializeModuleResources();

    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
